// The image pick of the property window.
#include "editmode/ImageEditData.h"

#include "editmode/SectionTools.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "project/ResourcesManager.h"
#include "project/controlImageTable.h"

using networkLayer::ctrlType;
using networkLayer::texturetype;

// Finds the image that stands for a control, by its type, and opens the image pick for it under
// slot BACKGROUND. ImageSwap takes the selected control's record, makes sure the resources manager
// is known, then hands over the image chosen here.
engine::ui::Image* ImageEditData::mainImageOf(engine::SceneObject* control, ctrlType type)
{
    if (!control)
        return nullptr;
    switch (type) {
    case ctrlType::MULTI_AXIS_SLIDER:
    case ctrlType::POV:
    case ctrlType::PANEL:
        return project::controlImage(control, type, texturetype::BACKGROUND);
    // The search goes down the tree and counts inactive objects, whereas the default case looks at
    // the control's own object alone.
    case ctrlType::MULTI_SWITCH_POSITION:
        return control->getComponentInChildren<engine::ui::Image>(true);
    default:
        return control->getComponent<engine::ui::Image>();
    }
}

void ImageEditData::start()
{
    if (!RM)
        RM = engine::Handle<ResourcesManager>(editmode::sections::findResourcesManager());
}

void ImageEditData::ImageSwap()
{
    auto record = editmode::sections::selectedRecord();
    if (!record)
        return;
    // Looked up again because the manager may have been missing when start ran, or destroyed
    // since.
    if (!RM)
        RM = engine::Handle<ResourcesManager>(editmode::sections::findResourcesManager());
    editmode::sections::pickImage(RM.get(),
        { { mainImageOf(editmode::sections::selectedControl(), record->type), texturetype::BACKGROUND } });
}
