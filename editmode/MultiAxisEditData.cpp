// The three-axis slider's section of the property window.
#include "editmode/MultiAxisEditData.h"

#include "controls/Edit.h"
#include "controls/MultiAxisSlider.h"
#include "editmode/SliderSectionTools.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"
#include "project/controlImageTable.h"

namespace {

using networkLayer::ctrlType;
using networkLayer::texturetype;
using S = texturetype;
namespace sections = editmode::sliderSections;

// Edits the three-axis slider found under the selected control. InitMultiAxis stores the slider
// and the control and fills the widgets; the other handlers work on those stored handles, so it
// has to run before them. Spring settings are written straight to the slider, while colours and
// images are reached through texture slots on the control. The three slot tables and the two
// button arrays are all indexed by axis, from 0 to 2, so their orders must agree.
constexpr std::array<texturetype, 3> kFills { S::AXIS_FULL_1, S::AXIS_FULL_2, S::AXIS_FULL_3 };
constexpr std::array<texturetype, 3> kBackgrounds { S::AXIS_EMPTY_1, S::AXIS_EMPTY_2, S::AXIS_EMPTY_3 };
constexpr std::array<texturetype, 3> kZeros { S::AXIS_ZERO_1, S::AXIS_ZERO_2, S::AXIS_ZERO_3 };

// Depends on editedControl, so it gives the parts of the control bound by the last InitMultiAxis,
// even if the selection has changed since.
engine::ui::Image* part(texturetype slot)
{
    return sections::paintedImage(MultiAxisEditData::editedControl.get(), ctrlType::MULTI_AXIS_SLIDER, slot);
}

// Guards each use of an axis number as an index: 0, 1 and 2 pass, while -1 and 3 are refused.
bool isAxis(int axis)
{
    return axis >= 0 && axis < 3;
}

// Several slots may be given, so that one choice of image covers them all, as ImageSwapZeros does.
void pick(std::initializer_list<texturetype> slots)
{
    sections::pickImage(MultiAxisEditData::editedControl.get(), ctrlType::MULTI_AXIS_SLIDER, slots);
}

} // namespace

// The array is built from the handles on each call, so it reflects the buttons as they are now;
// entry 0 belongs to axis 1.
std::array<engine::ui::Image*, 3> MultiAxisEditData::fillButtons() const
{
    return { axis1FillColorButton.get(), axis2FillColorButton.get(), axis3FillColorButton.get() };
}

std::array<engine::ui::Image*, 3> MultiAxisEditData::backgroundButtons() const
{
    return { axis1BackgroundButton.get(), axis2BackgroundButton.get(), axis3BackgroundButton.get() };
}

void MultiAxisEditData::start()
{
    if (engine::SceneObject* holder = scene().find("ResourcesManagerGO"))
        RM = engine::Handle<ResourcesManager>(holder->getComponent<ResourcesManager>());
}

void MultiAxisEditData::Init(ctrlType)
{
    InitMultiAxis();
}

void MultiAxisEditData::InitMultiAxis()
{
    engine::SceneObject* control = Edit::contextualMenuParent.get();
    MultiAxisSlider* slider = control ? control->getComponentInChildren<MultiAxisSlider>(true) : nullptr;
    multiAxisSliderScript = engine::Handle<MultiAxisSlider>(slider);
    // Must be set before the swatches are filled, because part() reads it. It is stored even when
    // no slider is found, and emptied when nothing is selected.
    editedControl = control ? control->handle() : engine::Handle<engine::SceneObject>();
    if (!slider)
        return;
    // The widgets are filled without notifying, so showing the stored values does not write them
    // back to the slider.
    if (auto* t = springToCenter.get())
        t->setIsOnWithoutNotify(slider->springToCenter);
    if (auto* f = springForce.get())
        f->setTextWithoutNotify(sections::formatNumber(slider->springForce));
    sections::showColour(handleColorButton.get(), part(S::HANDLE_1));
    sections::showColour(backgroundColorButton.get(), part(S::BACKGROUND));
    // One swatch stands for the zero marks of all three axes and shows the colour of the first.
    sections::showColour(ZerosColorButton.get(), part(S::AXIS_ZERO_1));
    for (int i = 0; i < 3; ++i) {
        sections::showColour(fillButtons()[i], part(kFills[i]));
        sections::showColour(backgroundButtons()[i], part(kBackgrounds[i]));
    }
}

void MultiAxisEditData::SetSpringToCenter()
{
    MultiAxisSlider* slider = multiAxisSliderScript.get();
    if (engine::ui::Toggle* t = springToCenter.get(); slider && t)
        slider->springToCenter = t->isOn();
}

void MultiAxisEditData::SetSpringForce()
{
    MultiAxisSlider* slider = multiAxisSliderScript.get();
    engine::ui::InputField* f = springForce.get();
    if (!slider || !f)
        return;
    // Text that does not parse leaves the slider's force at its last value.
    if (const auto value = sections::parseNumber(f->text()))
        slider->springForce = *value;
}

void MultiAxisEditData::SethandleColor()
{
    sections::pickColour(handleColorButton.get(), part(S::HANDLE_1));
}

void MultiAxisEditData::SetBackgroundColor()
{
    sections::pickColour(backgroundColorButton.get(), part(S::BACKGROUND));
}

void MultiAxisEditData::SetAxisFillColor(int axis)
{
    // An axis out of range returns before the arrays are indexed, and no picker opens.
    if (!isAxis(axis))
        return;
    engine::ui::Image* button = fillButtons()[axis];
    sections::raiseRow(button);
    sections::pickColour(button, part(kFills[axis]));
}

void MultiAxisEditData::SetAxisBackgroundColor(int axis)
{
    if (!isAxis(axis))
        return;
    engine::ui::Image* button = backgroundButtons()[axis];
    sections::raiseRow(button);
    sections::pickColour(button, part(kBackgrounds[axis]));
}

void MultiAxisEditData::SetZerosColor()
{
    // The images of all three zero slots are gathered, since a single colour choice is meant for
    // every axis. The first axis's image goes along as the main one, matching the swatch filled by
    // InitMultiAxis.
    std::vector<engine::ui::Image*> zeros;
    for (texturetype slot : kZeros)
        for (engine::ui::Image* image :
            project::controlImages(editedControl.get(), ctrlType::MULTI_AXIS_SLIDER, slot))
            zeros.push_back(image);
    sections::pickColour(ZerosColorButton.get(), part(S::AXIS_ZERO_1), zeros);
}

void MultiAxisEditData::ImageSwapHandle()
{
    pick({ S::HANDLE_1 });
}
void MultiAxisEditData::ImageSwapBackground()
{
    pick({ S::BACKGROUND });
}

void MultiAxisEditData::ImageSwapFill(int axis)
{
    // Axis 1, for example, picks for AXIS_FULL_2, as the slot names count from 1.
    if (isAxis(axis))
        pick({ kFills[axis] });
}

void MultiAxisEditData::ImageSwapBackgroundAxis(int axis)
{
    if (isAxis(axis))
        pick({ kBackgrounds[axis] });
}

void MultiAxisEditData::ImageSwapZeros()
{
    // All three slots go into one call, so the zero marks share one picker, just as they share one
    // colour swatch.
    pick({ S::AXIS_ZERO_1, S::AXIS_ZERO_2, S::AXIS_ZERO_3 });
}
