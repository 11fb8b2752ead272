// The tilt control's section of the property window.
#include "editmode/AcceleroEditData.h"

#include "controls/AcceleroAngle.h"
#include "controls/Edit.h"
#include "editmode/SliderSectionTools.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace {

using networkLayer::ctrlType;
using networkLayer::texturetype;
namespace sections = editmode::sliderSections;

// The Z axis uses the slots ending in 1 and the X axis those ending in 2. Colours and images both
// go through these four names, so a changed pairing here moves both together.
constexpr texturetype kFillZ = texturetype::AXIS_FULL_1;
constexpr texturetype kBackgroundZ = texturetype::AXIS_EMPTY_1;
constexpr texturetype kFillX = texturetype::AXIS_FULL_2;
constexpr texturetype kBackgroundX = texturetype::AXIS_EMPTY_2;

// Looks the image up at each call through `editedControl`, so it follows whichever control Init
// saw last.
engine::ui::Image* part(texturetype slot)
{
    return sections::paintedImage(AcceleroEditData::editedControl.get(), ctrlType::ACCELERO, slot);
}

// The member pointer names the field to set, so one function serves range, centre and smoothing.
// With no tilt control or no input field it does nothing.
void store(const engine::Handle<engine::ui::InputField>& field, float AcceleroAngle::*value)
{
    AcceleroAngle* tilt = AcceleroEditData::editedAccelero.get();
    engine::ui::InputField* f = field.get();
    if (!tilt || !f)
        return;
    // Text that does not parse leaves the control's previous value in place; the input field keeps
    // what was typed.
    if (const auto parsed = sections::parseNumber(f->text()))
        tilt->*value = *parsed;
}

void store(const engine::Handle<engine::ui::Toggle>& toggle, bool AcceleroAngle::*value)
{
    AcceleroAngle* tilt = AcceleroEditData::editedAccelero.get();
    if (engine::ui::Toggle* t = toggle.get(); tilt && t)
        tilt->*value = t->isOn();
}

void show(const engine::Handle<engine::ui::InputField>& field, float value)
{
    // Set without notifying, so that filling the form does not run the handlers that write back to
    // the control.
    if (engine::ui::InputField* f = field.get())
        f->setTextWithoutNotify(sections::formatNumber(value));
}

} // namespace

// Must run before the other methods, which act on the two handles set here. The control type
// passed in is not used.
void AcceleroEditData::Init(ctrlType)
{
    engine::SceneObject* control = Edit::contextualMenuParent.get();
    AcceleroAngle* tilt = control ? control->getComponentInChildren<AcceleroAngle>(true) : nullptr;
    // Both handles are replaced before the early return, so after opening a control without an
    // AcceleroAngle the setters do nothing instead of changing the one edited before.
    editedAccelero = engine::Handle<AcceleroAngle>(tilt);
    editedControl = control ? control->handle() : engine::Handle<engine::SceneObject>();
    if (!tilt)
        return;
    if (auto* t = invertZ.get())
        t->setIsOnWithoutNotify(tilt->InvertZ);
    if (auto* t = invertX.get())
        t->setIsOnWithoutNotify(tilt->InvertX);
    show(rangeZ, tilt->rangeZ);
    show(centerZ, tilt->centerZ);
    show(rangeX, tilt->rangeX);
    show(centerX, tilt->centerX);
    // One field stands for both axes and shows the X value: with 0.2 for X and 0.5 for Z it shows
    // 0.2, and Z keeps 0.5 until SetSmooth runs.
    show(smooth, tilt->smoothX);
    sections::showColour(colorButtonFillZ.get(), part(kFillZ));
    sections::showColour(colorButtonBackgroundZ.get(), part(kBackgroundZ));
    sections::showColour(colorButtonFillX.get(), part(kFillX));
    sections::showColour(colorButtonBackgroundX.get(), part(kBackgroundX));
}

void AcceleroEditData::SetInvertZ()
{
    store(invertZ, &AcceleroAngle::InvertZ);
}
void AcceleroEditData::SetInvertX()
{
    store(invertX, &AcceleroAngle::InvertX);
}
void AcceleroEditData::SetRangeZ()
{
    store(rangeZ, &AcceleroAngle::rangeZ);
}
void AcceleroEditData::SetCenterZ()
{
    store(centerZ, &AcceleroAngle::centerZ);
}
void AcceleroEditData::SetRangeX()
{
    store(rangeX, &AcceleroAngle::rangeX);
}
void AcceleroEditData::SetCenterX()
{
    store(centerX, &AcceleroAngle::centerX);
}

// Writes the same field to both axes, so after a number is entered they are equal; text that does
// not parse changes neither.
void AcceleroEditData::SetSmooth()
{
    store(smooth, &AcceleroAngle::smoothX);
    store(smooth, &AcceleroAngle::smoothZ);
}

// The colour methods hand over the button along with the painted image, the same pair Init gives
// to showColour.
void AcceleroEditData::SetColorFillZ()
{
    sections::pickColour(colorButtonFillZ.get(), part(kFillZ));
}
void AcceleroEditData::SetColorBackgroundZ()
{
    sections::pickColour(colorButtonBackgroundZ.get(), part(kBackgroundZ));
}
void AcceleroEditData::SetColorFillX()
{
    sections::pickColour(colorButtonFillX.get(), part(kFillX));
}
void AcceleroEditData::SetColorBackgroundX()
{
    sections::pickColour(colorButtonBackgroundX.get(), part(kBackgroundX));
}

// The image methods pass the control and a list of slots, here a single one, where the colour
// methods pass the image itself.
void AcceleroEditData::ImageSwapFillZ()
{
    sections::pickImage(editedControl.get(), ctrlType::ACCELERO, { kFillZ });
}
void AcceleroEditData::ImageSwapBackgroundZ()
{
    sections::pickImage(editedControl.get(), ctrlType::ACCELERO, { kBackgroundZ });
}
void AcceleroEditData::ImageSwapFillX()
{
    sections::pickImage(editedControl.get(), ctrlType::ACCELERO, { kFillX });
}
void AcceleroEditData::ImageSwapBackgroundX()
{
    sections::pickImage(editedControl.get(), ctrlType::ACCELERO, { kBackgroundX });
}
