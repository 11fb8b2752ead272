// The two-axis slider's section of the property window.
#include "editmode/Slider2DEditData.h"

#include "controls/Edit.h"
#include "controls/Slider2D.h"
#include "editmode/SliderSectionTools.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"
#include "project/controlImageTable.h"

#include <algorithm>

namespace {

using networkLayer::ctrlType;
using networkLayer::texturetype;
namespace sections = editmode::sliderSections;

// Looks the image up on every call, so it follows the control that InitSlider2D last stored rather
// than an image kept from an earlier selection.
engine::ui::Image* part(texturetype slot)
{
    return sections::paintedImage(Slider2DEditData::editedControl.get(), ctrlType::SLIDER_2D, slot);
}

// Returns false and leaves `out` untouched when the widget or the edited pad is missing. The Set
// operations rely on that: they call through editedSlider.get() with no check of their own once it
// has returned true.
bool toggled(const engine::Handle<engine::ui::Toggle>& toggle, bool& out)
{
    engine::ui::Toggle* t = toggle.get();
    if (!t || !Slider2DEditData::editedSlider.get())
        return false;
    out = t->isOn();
    return true;
}

// Filling the section must not raise onValueChanged, or the bound operation would write the value
// straight back to the pad.
void setOn(const engine::Handle<engine::ui::Toggle>& toggle, bool on)
{
    if (engine::ui::Toggle* t = toggle.get())
        t->setIsOnWithoutNotify(on);
}

// The rest point typed in percent on one axis.
void setRest(const engine::Handle<engine::ui::InputField>& field, void (Slider2D::*set)(float))
{
    Slider2D* pad = Slider2DEditData::editedSlider.get();
    engine::ui::InputField* f = field.get();
    if (!pad || !f)
        return;
    // Worked values: "62" stores 0.62, "150" is clamped to 1 and "-20" to 0. Text that fails to
    // parse returns before the pad is touched.
    const auto value = sections::parseNumber(f->text());
    if (!value)
        return;
    (pad->*set)(std::clamp(*value / 100, 0.0f, 1.0f));
    pad->ActualiseSliderDim();
}

} // namespace

void Slider2DEditData::start()
{
    // A scene without that object leaves RM as it was.
    if (engine::SceneObject* holder = scene().find("ResourcesManagerGO"))
        RM = engine::Handle<ResourcesManager>(holder->getComponent<ResourcesManager>());
}

// The type is ignored; the section reads whatever control is selected.
void Slider2DEditData::Init(ctrlType)
{
    InitSlider2D();
}

// Stores the static handles before the early return, so a selection without a pad clears them and
// the Set operations then do nothing. The widgets keep their previous values in that case.
void Slider2DEditData::InitSlider2D()
{
    engine::SceneObject* control = Edit::contextualMenuParent.get();
    Slider2D* pad = control ? project::slider2DPadOf(control) : nullptr;
    editedSlider = engine::Handle<Slider2D>(pad);
    slider2DScript = editedSlider;
    editedControl = control ? control->handle() : engine::Handle<engine::SceneObject>();
    if (!pad)
        return;
    setOn(springToCenter2D, pad->springToCenter());
    // The pad holds a fraction and the field a whole percent. A rest point of 0.333 shows as 33,
    // and an edit that ends with that text stores 0.33.
    if (auto* f = springCenterX.get())
        f->setTextWithoutNotify(sections::formatWhole(pad->springCenterX() * 100));
    if (auto* f = springCenterY.get())
        f->setTextWithoutNotify(sections::formatWhole(pad->springCenterY() * 100));
    // The force is shown as stored, with its decimals and without the percent scaling.
    if (auto* f = springForce2D.get())
        f->setTextWithoutNotify(sections::formatNumber(pad->springForce));
    setOn(slidingPanelOn, pad->slidingPanelOn);
    setOn(autoCenterX, pad->autoCenterOnClickX);
    setOn(autoCenterY, pad->autoCenterOnClickY);
    // A slot with no painted image leaves its swatch at the colour it had before.
    sections::showColour(handle2DButton.get(), part(texturetype::HANDLE_1));
    sections::showColour(dragAreaButton.get(), part(texturetype::FOREGROUND));
    sections::showColour(backgroud2DButton.get(), part(texturetype::BACKGROUND));
}

// The spring switch goes through the pad's setter, while the sliding panel and auto-centre flags
// below are written straight to its fields.
void Slider2DEditData::SetSpringToCenter2D()
{
    bool on = false;
    if (toggled(springToCenter2D, on))
        editedSlider.get()->setSpringToCenter(on);
}

void Slider2DEditData::SetSpringCenterX()
{
    // The member pointer picks the axis, so both axes share one parse, clamp and refresh in
    // setRest.
    setRest(springCenterX, &Slider2D::setSpringCenterX);
}
void Slider2DEditData::SetSpringCenterY()
{
    setRest(springCenterY, &Slider2D::setSpringCenterY);
}

// No clamp here, unlike the rest point: zero and negative numbers are stored as typed.
void Slider2DEditData::SetSpringForce2D()
{
    Slider2D* pad = editedSlider.get();
    engine::ui::InputField* f = springForce2D.get();
    if (!pad || !f)
        return;
    if (const auto value = sections::parseNumber(f->text()))
        pad->springForce = *value;
}

void Slider2DEditData::SetSlidingPanelOn()
{
    bool on = false;
    if (toggled(slidingPanelOn, on))
        editedSlider.get()->slidingPanelOn = on;
}

void Slider2DEditData::SetAutoCenterX()
{
    bool on = false;
    if (toggled(autoCenterX, on))
        editedSlider.get()->autoCenterOnClickX = on;
}

void Slider2DEditData::SetAutoCenterY()
{
    bool on = false;
    if (toggled(autoCenterY, on))
        editedSlider.get()->autoCenterOnClickY = on;
}

// If the slot has no painted image, the row still moves to the end but pickColour opens nothing.
void Slider2DEditData::SetHandleColor2D()
{
    sections::raiseRow(handle2DButton.get());
    sections::pickColour(handle2DButton.get(), part(texturetype::HANDLE_1));
}

void Slider2DEditData::SetDragAreaColor2D()
{
    sections::raiseRow(dragAreaButton.get());
    sections::pickColour(dragAreaButton.get(), part(texturetype::FOREGROUND));
}

void Slider2DEditData::SetBackgroundColor2D()
{
    sections::raiseRow(backgroud2DButton.get());
    sections::pickColour(backgroud2DButton.get(), part(texturetype::BACKGROUND));
}

// Passes the slot rather than an image, because pickImage collects all of the slot's images
// itself. The colour operations above work on the first image only.
void Slider2DEditData::ImageSwapHandle2D()
{
    sections::pickImage(editedControl.get(), ctrlType::SLIDER_2D, { texturetype::HANDLE_1 });
}

void Slider2DEditData::ImageSwapDragArea2D()
{
    sections::pickImage(editedControl.get(), ctrlType::SLIDER_2D, { texturetype::FOREGROUND });
}

void Slider2DEditData::ImageSwapBackground2D()
{
    sections::pickImage(editedControl.get(), ctrlType::SLIDER_2D, { texturetype::BACKGROUND });
}
