// templateGlobalManager, the control factory for the tilt control (type 10) and the mouse pad (type 15).
#include "controls/AcceleroAngle.h"
#include "controls/MousePad.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "project/controlImageTable.h"
#include "project/recordNumbers.h"
#include "project/templateGlobalManager.h"

#include <string>

using networkLayer::ctrlType;
using networkLayer::templateCtrl;
using networkLayer::texturetype;
using Color = documents::Color;

namespace {

// Carries the tilt control and the mouse pad between a templateCtrl record and their live scene
// objects, in both directions. The load methods lay the control out, paint its images and set its
// component; the getDataOf methods start from commonControlData and read the same values back. The
// tilt control's images are matched by bar and object name against controlImageTable, while the
// mouse pad goes through its component's handles and the kMouseButtons table. Loading and saving
// share these lookups, so a part painted from a record field is saved to that same field.
Color toColor(glm::vec4 v)
{
    return { v.r, v.g, v.b, v.a };
}

// The tilt control's bars; which slot and record colour each image of a bar takes is the image
// table's.
const char* const kZBar = "SliderZ";
// Both bar names must equal the `within` strings of the ACCELERO rows and the slider names in
// acceleroTemplate. If one differs, the bar's images are neither painted nor saved.
const char* const kXBar = "SliderX";

// Gives null for an image under the bar that has no row, which the callers skip. For example
// "Fill" below "SliderX" gives the row with AcceleroXFill and slot AXIS_FULL_2.
const project::controlImagePart* partOf(const char* bar, const std::string& name)
{
    return project::controlImageTable::findNamed(ctrlType::ACCELERO, bar, name.c_str());
}

// A missing bar is logged and gives an empty list, so the callers' loops pass over it and still
// handle the other bar and the tilt settings.
std::vector<engine::ui::Image*> barImages(engine::SceneObject* control, const char* bar)
{
    engine::SceneObject* o = control->findPart(bar);
    if (!o) {
        engine::logError("Object " + control->name() + " has no part named " + bar);
        return {};
    }
    return o->getComponentsInChildren<engine::ui::Image>(true);
}

using project::setIfFinite;

// One mouse button: the pad's member, its record colours and texts, and its texture slot.
struct MouseButtonPart {
    engine::Handle<engine::ui::Button> MousePad::*button;
    Color templateCtrl::*color;
    Color templateCtrl::*textColor;
    templateCtrl::Text templateCtrl::*text;
    texturetype slot;
};
// Loading and saving both walk this table, so the five entries of a row must belong to the same
// button.
const MouseButtonPart kMouseButtons[] = {
    { &MousePad::LeftButton, &templateCtrl::mouseLeftButtonColor, &templateCtrl::mouseLeftButtonTextColor,
        &templateCtrl::mouseButtonLeftText, texturetype::MOUSE_BUTTON_LEFT },
    { &MousePad::MiddleButton, &templateCtrl::mouseMiddleButtonColor,
        &templateCtrl::mouseMiddleButtonTextColor, &templateCtrl::mouseButtonMiddleText,
        texturetype::MOUSE_BUTTON_MIDDLE },
    { &MousePad::RightButton, &templateCtrl::mouseRightButtonColor, &templateCtrl::mouseRightButtonTextColor,
        &templateCtrl::mouseButtonRightText, texturetype::MOUSE_BUTTON_RIGHT },
    { &MousePad::X1Button, &templateCtrl::mouseX1ButtonColor, &templateCtrl::mouseX1ButtonTextColor,
        &templateCtrl::mouseButtonX1Text, texturetype::MOUSE_BUTTON_X1 },
    { &MousePad::X2Button, &templateCtrl::mouseX2ButtonColor, &templateCtrl::mouseX2ButtonTextColor,
        &templateCtrl::mouseButtonX2Text, texturetype::MOUSE_BUTTON_X2 },
};

// Looks on the button's own object only, and gives null when the pad's handle is empty or that
// object has no image.
engine::ui::Image* buttonImage(const MousePad& pad, const MouseButtonPart& part)
{
    engine::ui::Button* b = (pad.*(part.button)).get();
    return b ? b->object()->getComponent<engine::ui::Image>() : nullptr;
}

// The button's label: the first text below it.
engine::ui::Text* buttonLabel(const MousePad& pad, const MouseButtonPart& part)
{
    engine::ui::Button* b = (pad.*(part.button)).get();
    return b ? b->object()->getComponentInChildren<engine::ui::Text>(true) : nullptr;
}

// Gives null after logging when there is no MousePad. Both callers then still do the common part,
// the layout or the common record data.
MousePad* mousePadOf(engine::SceneObject* GO)
{
    auto* pad = GO->getComponentInChildren<MousePad>(true);
    if (!pad)
        engine::logError("Object " + GO->name() + " has no MousePad");
    return pad;
}

} // namespace

// Layout and painting come before the search for AcceleroAngle, so a control without that
// component still gets its place and its images.
void templateGlobalManager::loadAccelero(engine::SceneObject* accelero, templateCtrl& c)
{
    layoutControl(accelero, c);
    for (const char* bar : { kZBar, kXBar })
        for (engine::ui::Image* img : barImages(accelero, bar))
            if (const project::controlImagePart* part = partOf(bar, img->object()->name()))
                paintImage(img, c.*(part->color), c, part->slot);
    auto* tilt = accelero->getComponentInChildren<AcceleroAngle>(true);
    if (!tilt) {
        engine::logError("Object " + accelero->name() + " has no AcceleroAngle");
        return;
    }
    setIfFinite(tilt->rangeX, c.AcceleroXRange, c, "AcceleroXRange");
    setIfFinite(tilt->centerX, c.AcceleroXCenter, c, "AcceleroXCenter");
    setIfFinite(tilt->smoothX, c.AcceleroXSmooth, c, "AcceleroXSmooth");
    tilt->InvertX = c.AcceleroXInvert;
    setIfFinite(tilt->rangeZ, c.AcceleroZRange, c, "AcceleroZRange");
    setIfFinite(tilt->centerZ, c.AcceleroZCenter, c, "AcceleroZCenter");
    setIfFinite(tilt->smoothZ, c.AcceleroZSmooth, c, "AcceleroZSmooth");
    tilt->InvertZ = c.AcceleroZInvert;
}

// When several images share a part's name, the last one read decides the saved colour. Without an
// AcceleroAngle the tilt fields stay as commonControlData left them.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfAccelero(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = commonControlData(GOI, ids, ctrlType::ACCELERO);
    engine::SceneObject* GO = GOI.GO.get();
    // The bars come in the opposite order to loadAccelero, which changes nothing: the rows of the
    // two bars name different record fields.
    for (const char* bar : { kXBar, kZBar })
        for (engine::ui::Image* img : barImages(GO, bar))
            if (const project::controlImagePart* part = partOf(bar, img->object()->name()))
                (*c).*(part->color) = toColor(img->color());
    if (auto* tilt = GO->getComponentInChildren<AcceleroAngle>(true)) {
        c->AcceleroXRange = tilt->rangeX;
        c->AcceleroXCenter = tilt->centerX;
        c->AcceleroXSmooth = tilt->smoothX;
        c->AcceleroXInvert = tilt->InvertX;
        c->AcceleroZRange = tilt->rangeZ;
        c->AcceleroZCenter = tilt->centerZ;
        c->AcceleroZSmooth = tilt->smoothZ;
        c->AcceleroZInvert = tilt->InvertZ;
    }
    return c;
}

void templateGlobalManager::loadMousePad(engine::SceneObject* btn, templateCtrl& c)
{
    MousePad* pad = mousePadOf(btn);
    if (pad) {
        pad->absolute = c.mouseAbsolute;
        paintImage(pad->background.get(), c.backgroundColor, c, texturetype::BACKGROUND);
        paintImage(pad->PadImage.get(), c.foregroundColor, c, texturetype::FOREGROUND);
        paintImage(pad->scrollBar.get(), c.mouseScrollBarColor, c, texturetype::HANDLE_1);
        for (const MouseButtonPart& part : kMouseButtons)
            paintImage(buttonImage(*pad, part), c.*(part.color), c, part.slot);
    }
    // The layout is done even without a MousePad. Label colours and texts are set after it, so the
    // record's values for each button are the last ones written.
    layoutControl(btn, c);
    if (!pad)
        return;
    for (const MouseButtonPart& part : kMouseButtons)
        if (engine::ui::Text* label = buttonLabel(*pad, part)) {
            const Color color = c.*(part.textColor);
            label->setColor({ color.r, color.g, color.b, color.a });
        }
    // A record without a text for the button replaces the caption the template gave, such as "L",
    // instead of leaving it.
    for (const MouseButtonPart& part : kMouseButtons)
        if (engine::ui::Text* label = buttonLabel(*pad, part))
            label->setText((c.*(part.text)).value_or(""));
}

templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfMousePad(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = commonControlData(GOI, ids, ctrlType::MOUSE_PAD);
    MousePad* pad = mousePadOf(GOI.GO.get());
    if (!pad)
        return c;
    c->mouseAbsolute = pad->absolute;
    // A null image leaves the record's colour as it was, so a pad lacking a part keeps what
    // commonControlData put there.
    const auto read = [](const engine::ui::Image* img, Color& out) {
        if (img)
            out = toColor(img->color());
    };
    read(pad->background.get(), c->backgroundColor);
    read(pad->PadImage.get(), c->foregroundColor);
    read(pad->scrollBar.get(), c->mouseScrollBarColor);
    for (const MouseButtonPart& part : kMouseButtons) {
        read(buttonImage(*pad, part), (*c).*(part.color));
        if (const engine::ui::Text* label = buttonLabel(*pad, part)) {
            (*c).*(part.textColor) = toColor(label->color());
            (*c).*(part.text) = label->text();
        }
    }
    return c;
}
