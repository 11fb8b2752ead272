// The gauge's section of the property window.
#include "editmode/GaugeEditData.h"

#include "controls/Edit.h"
#include "controls/GaugesExtendedFunc.h"
#include "editmode/SliderSectionTools.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"

namespace {

using networkLayer::ctrlType;
using networkLayer::texturetype;
namespace sections = editmode::sliderSections;

// Fills the gauge section's two swatches and sends its colour and image picks to the gauge's
// painted parts. Init stores the selected control in a static handle, and every later pick works
// on that control instead of asking for the selection again, so Init has to run first. The images
// are looked up by slot at each use and not kept.
engine::ui::Image* part(texturetype slot)
{
    return sections::paintedImage(GaugeEditData::editedControl.get(), ctrlType::GAUGE, slot);
}

} // namespace

void GaugeEditData::Init(ctrlType)
{
    engine::SceneObject* control = Edit::contextualMenuParent.get();
    editedGO = engine::Handle<GaugesExtendedFunc>(
        control ? control->getComponentInChildren<GaugesExtendedFunc>(true) : nullptr);
    // Set before the swatches are filled, because part() reads it. With nothing selected it
    // becomes empty, which also drops the previous gauge.
    editedControl = control ? control->handle() : engine::Handle<engine::SceneObject>();
    sections::showColour(colorButtonFill.get(), part(texturetype::FOREGROUND));
    sections::showColour(colorButtonBackground.get(), part(texturetype::BACKGROUND));
}

void GaugeEditData::SetColorFill()
{
    sections::pickColour(colorButtonFill.get(), part(texturetype::FOREGROUND));
}

void GaugeEditData::SetColorBackground()
{
    sections::pickColour(colorButtonBackground.get(), part(texturetype::BACKGROUND));
}

void GaugeEditData::ImageSwapFill()
{
    sections::pickImage(editedControl.get(), ctrlType::GAUGE, { texturetype::FOREGROUND });
}

void GaugeEditData::ImageSwapBackground()
{
    sections::pickImage(editedControl.get(), ctrlType::GAUGE, { texturetype::BACKGROUND });
}
