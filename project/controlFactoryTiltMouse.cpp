// templateGlobalManager, the control factory for the tilt control (type 10) and the mouse pad (type 15).
#include "controls/AcceleroAngle.h"
#include "controls/MousePad.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "project/recordNumbers.h"
#include "project/templateGlobalManager.h"

#include <string>

using networkLayer::ctrlType;
using networkLayer::templateCtrl;
using networkLayer::texturetype;
using Color = documents::Color;

namespace {

Color toColor(glm::vec4 v)
{
    return { v.r, v.g, v.b, v.a };
}

// One bar of the tilt control: its record fields and texture slots. The Z bar takes the
// slots numbered 1, the X bar those numbered 2.
struct TiltBar {
    const char* name;
    Color templateCtrl::*background;
    Color templateCtrl::*fill;
    Color templateCtrl::*handle;
    texturetype backgroundSlot;
    texturetype fillSlot;
    texturetype handleSlot;
};
const TiltBar kZBar { "SliderZ", &templateCtrl::AcceleroZBackground, &templateCtrl::AcceleroZFill,
    &templateCtrl::AcceleroZHandle, texturetype::AXIS_EMPTY_1, texturetype::AXIS_FULL_1,
    texturetype::HANDLE_1 };
const TiltBar kXBar { "SliderX", &templateCtrl::AcceleroXBackground, &templateCtrl::AcceleroXFill,
    &templateCtrl::AcceleroXHandle, texturetype::AXIS_EMPTY_2, texturetype::AXIS_FULL_2,
    texturetype::HANDLE_2 };

// The record field of the bar's image of that name; none for other names.
Color templateCtrl::*fieldOf(const TiltBar& bar, const std::string& name, texturetype* slot = nullptr)
{
    const std::pair<const char*, std::pair<Color templateCtrl::*, texturetype>> parts[] = {
        { "Background", { bar.background, bar.backgroundSlot } },
        { "Fill", { bar.fill, bar.fillSlot } },
        { "Handle", { bar.handle, bar.handleSlot } },
    };
    for (const auto& [partName, field] : parts)
        if (name == partName) {
            if (slot)
                *slot = field.second;
            return field.first;
        }
    return nullptr;
}

std::vector<engine::ui::Image*> barImages(engine::SceneObject* control, const TiltBar& bar)
{
    engine::SceneObject* o = control->findPart(bar.name);
    if (!o) {
        engine::logError("Object " + control->name() + " has no part named " + bar.name);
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

MousePad* mousePadOf(engine::SceneObject* GO)
{
    auto* pad = GO->getComponentInChildren<MousePad>(true);
    if (!pad)
        engine::logError("Object " + GO->name() + " has no MousePad");
    return pad;
}

} // namespace

void templateGlobalManager::loadAccelero(engine::SceneObject* accelero, templateCtrl& c)
{
    layoutControl(accelero, c);
    for (const TiltBar* bar : { &kZBar, &kXBar })
        for (engine::ui::Image* img : barImages(accelero, *bar)) {
            texturetype slot {};
            if (Color templateCtrl::*field = fieldOf(*bar, img->object()->name(), &slot))
                paintImage(img, c.*field, c, slot);
        }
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

templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfAccelero(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = commonControlData(GOI, ids, ctrlType::ACCELERO);
    engine::SceneObject* GO = GOI.GO.get();
    for (const TiltBar* bar : { &kXBar, &kZBar })
        for (engine::ui::Image* img : barImages(GO, *bar))
            if (Color templateCtrl::*field = fieldOf(*bar, img->object()->name()))
                (*c).*field = toColor(img->color());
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
    layoutControl(btn, c);
    if (!pad)
        return;
    for (const MouseButtonPart& part : kMouseButtons)
        if (engine::ui::Text* label = buttonLabel(*pad, part)) {
            const Color color = c.*(part.textColor);
            label->setColor({ color.r, color.g, color.b, color.a });
        }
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
