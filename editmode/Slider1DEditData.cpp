// The one-axis slider's section of the property window.
#include "editmode/Slider1DEditData.h"

#include "controls/Edit.h"
#include "controls/sliderExtendedFunctions.h"
#include "editmode/SliderSectionTools.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace {

using networkLayer::ctrlType;
using networkLayer::texturetype;
namespace sections = editmode::sliderSections;

} // namespace

// Loads the selected slider's settings into the section's widgets and writes edits back to the
// live slider. InitSlider1D stores handles to the control and its slider; the setters and image
// swaps use those and not the current selection. It therefore has to run before any edit and again
// after each change of selection.
void Slider1DEditData::Init(ctrlType)
{
    InitSlider1D();
}

// Without a slider the slider handle is emptied, so the setters do nothing, and the widgets keep
// their old contents.
void Slider1DEditData::InitSlider1D()
{
    engine::SceneObject* control = Edit::contextualMenuParent.get();
    auto* slider = control ? control->getComponentInChildren<sliderExtendedFunctions>(true) : nullptr;
    editedSlider = engine::Handle<sliderExtendedFunctions>(slider);
    editedControl = control ? control->handle() : engine::Handle<engine::SceneObject>();
    if (!slider)
        return;
    // The widgets are filled without change events, so opening does not write the values back.
    if (auto* t = springToCenter.get())
        t->setIsOnWithoutNotify(slider->springToCenter);
    // Shown as a percentage: 0.25 appears as 25.
    if (auto* f = springCenter.get())
        f->setTextWithoutNotify(sections::formatNumber(slider->springCenterX * 100));
    if (auto* f = springForce.get())
        f->setTextWithoutNotify(sections::formatNumber(slider->springForce));
    // The swatches read the same three texture slots that the ImageSwap methods below replace.
    sections::showColour(buttonImageHandleColor.get(),
        sections::paintedImage(control, ctrlType::SLIDER_1D, texturetype::HANDLE_1));
    sections::showColour(buttonImageFillColor.get(),
        sections::paintedImage(control, ctrlType::SLIDER_1D, texturetype::FOREGROUND));
    sections::showColour(buttonImageBackgroundColor.get(),
        sections::paintedImage(control, ctrlType::SLIDER_1D, texturetype::BACKGROUND));
}

void Slider1DEditData::SetSpringToCenter()
{
    sliderExtendedFunctions* slider = editedSlider.get();
    engine::ui::Toggle* t = springToCenter.get();
    if (slider && t)
        slider->springToCenter = t->isOn();
}

void Slider1DEditData::SetSpringCenter()
{
    sliderExtendedFunctions* slider = editedSlider.get();
    engine::ui::InputField* f = springCenter.get();
    if (!slider || !f)
        return;
    // Back from percent to a fraction: 25 gives 0.25, and 150 is held at 1. Text that does not
    // parse leaves the slider unchanged.
    if (const auto value = sections::parseNumber(f->text()))
        slider->springCenterX = std::clamp(*value / 100, 0.0f, 1.0f);
}

void Slider1DEditData::SetSpringForce()
{
    sliderExtendedFunctions* slider = editedSlider.get();
    engine::ui::InputField* f = springForce.get();
    if (!slider || !f)
        return;
    // Taken as typed, without the percent scaling of the centre.
    if (const auto value = sections::parseNumber(f->text()))
        slider->springForce = *value;
}

void Slider1DEditData::ImageSwapHandle()
{
    // Passes the control itself, not the slider part found inside it.
    sections::pickImage(editedControl.get(), ctrlType::SLIDER_1D, { texturetype::HANDLE_1 });
}

void Slider1DEditData::ImageSwapFill()
{
    sections::pickImage(editedControl.get(), ctrlType::SLIDER_1D, { texturetype::FOREGROUND });
}

void Slider1DEditData::ImageSwapBackground()
{
    sections::pickImage(editedControl.get(), ctrlType::SLIDER_1D, { texturetype::BACKGROUND });
}
