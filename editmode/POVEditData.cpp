// The hat switch's colours and images, aimed through the factory's table of painted parts.
#include "editmode/POVEditData.h"

#include "controls/Edit.h"
#include "controls/POV.h"
#include "editmode/ControlPartEditing.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "project/controlImageTable.h"

namespace {

using networkLayer::ctrlType;
using networkLayer::texturetype;

// Shows and edits the look of the hat below the selected control. POVInit finds the hat and fills
// the four swatches; after that each colour setter hands a swatch and its painted part to the
// shared colour picker, and each image setter hands over a texture slot with its images. Both
// lookups here start from Edit::contextualMenuParent on each call, so a pick goes to the control
// selected at that moment, not to the hat found by POVInit.
engine::ui::Image* partImage(texturetype slot)
{
    return project::controlImage(Edit::contextualMenuParent.get(), ctrlType::POV, slot);
}

// The image picker takes a list, whereas swatches and colour picks work on the single image that
// partImage returns.
std::vector<engine::ui::Image*> partImages(texturetype slot)
{
    return project::controlImages(Edit::contextualMenuParent.get(), ctrlType::POV, slot);
}

} // namespace

void POVEditData::POVInit()
{
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    // With nothing selected the lookup is skipped, so an empty selection and a control without a
    // hat share the one exit below.
    POV* hat = selected ? selected->getComponentInChildren<POV>(true) : nullptr;
    if (!hat) {
        engine::logWarning("The selected control has no hat switch to edit.");
        // Emptied so that the handle does not go on naming the hat of an earlier selection; the
        // swatches are not repainted.
        povScript = {};
        return;
    }
    povScript = engine::Handle<POV>(hat);
    editmode::showColourOf(handleColorButton.get(), partImage(texturetype::HANDLE_1));
    editmode::showColourOf(centerZoneColorButton.get(), partImage(texturetype::FOREGROUND));
    editmode::showColourOf(middleZoneColorButton.get(), partImage(texturetype::MIDDLEGROUND));
    editmode::showColourOf(outerZoneColorButton.get(), partImage(texturetype::BACKGROUND));
}

void POVEditData::SethandleColor()
{
    editmode::pickColourFor(handleColorButton.get(), partImage(texturetype::HANDLE_1));
}

void POVEditData::SetCenterColor()
{
    editmode::pickColourFor(centerZoneColorButton.get(), partImage(texturetype::FOREGROUND));
}

void POVEditData::SetMiddleColor()
{
    editmode::pickColourFor(middleZoneColorButton.get(), partImage(texturetype::MIDDLEGROUND));
}

void POVEditData::SetOuterColor()
{
    editmode::pickColourFor(outerZoneColorButton.get(), partImage(texturetype::BACKGROUND));
}

void POVEditData::ImageSwapHandle()
{
    editmode::pickImageFor(texturetype::HANDLE_1, partImages(texturetype::HANDLE_1));
}

void POVEditData::ImageSwapCenter()
{
    editmode::pickImageFor(texturetype::FOREGROUND, partImages(texturetype::FOREGROUND));
}

void POVEditData::ImageSwapMiddle()
{
    editmode::pickImageFor(texturetype::MIDDLEGROUND, partImages(texturetype::MIDDLEGROUND));
}

void POVEditData::ImageSwapOuter()
{
    editmode::pickImageFor(texturetype::BACKGROUND, partImages(texturetype::BACKGROUND));
}
