// The control sections' shared steps.
#include "editmode/SectionTools.h"

#include "controls/Edit.h"
#include "documents/base/ValueForms.h"
#include "editmode/EditTextPanel.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "project/ResourcesManager.h"
#include "project/templateGlobalManager.h"
#include "shell/DeviceCulture.h"
#include "shell/InputParsing.h"

namespace editmode::sections {

// Finds the selected control, its record and the pickers anew on each call and stores nothing, so
// the helpers follow the selection. The two pick functions hand their targets on to the text
// window or the resource picker, which do the rest. The number functions swap the device's decimal
// separator for a point and back.
engine::SceneObject* selectedControl()
{
    return Edit::contextualMenuParent.get();
}

std::shared_ptr<networkLayer::templateCtrl> selectedRecord()
{
    templateGlobalManager* registry = templateGlobalManager::TGMStatic.load();
    engine::SceneObject* control = selectedControl();
    return registry && control ? registry->getControlData(control) : nullptr;
}

// The named object in the text window's scene wins; a missing window, object or component falls
// through to RMStatic.
ResourcesManager* findResourcesManager()
{
    if (EditTextPanel* window = EditTextPanel::staticEditTextPanel.get())
        if (engine::SceneObject* o = window->object()->scene().find("ResourcesManagerGO"))
            if (auto* rm = o->getComponent<ResourcesManager>())
                return rm;
    return ResourcesManager::RMStatic.load();
}

void pickColor(engine::ui::Image* swatch, engine::ui::Graphic* target)
{
    if (EditTextPanel* window = EditTextPanel::staticEditTextPanel.get())
        window->SetImageColor(swatch, target);
}

void pickColor(engine::ui::Image* swatch, std::vector<engine::ui::Image*> images)
{
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    if (!window)
        return;
    std::vector<engine::Handle<engine::ui::Image>> list;
    // Null images are dropped here, but a list left empty is still passed on.
    for (engine::ui::Image* i : images)
        if (i)
            list.emplace_back(i);
    window->SetImageColor(swatch, nullptr, std::move(list));
}

void pickImage(ResourcesManager* picker, const std::vector<ImageSlot>& targets)
{
    auto record = selectedRecord();
    std::vector<ResourcesManager::ImageTextureBlock> blocks;
    // Targets without an image are skipped first, so a list of nulls counts as empty below and
    // opens no picker.
    for (const ImageSlot& t : targets)
        if (t.image)
            blocks.emplace_back(t.image, t.slot);
    if (!picker || !record || blocks.empty()) {
        engine::logWarning("No image to pick for the selected control.");
        return;
    }
    picker->activateWindow(std::move(record), std::move(blocks));
}

std::optional<float> parseNumber(std::string_view text)
{
    const std::string& separator = shell::deviceDecimalSeparator();
    std::string t(text);
    // With a separator of ",", "1,5" becomes "1.5", while "1.5" and "1.000,5" fail for their
    // point. Without this check a group separator would be read as a decimal point.
    if (separator != ".") {
        // A point is no decimal separator there, and group separators are not taken.
        if (t.find('.') != std::string::npos)
            return std::nullopt;
        for (std::size_t at = t.find(separator); at != std::string::npos; at = t.find(separator, at + 1))
            t.replace(at, separator.size(), ".");
    }
    return shell::parseFloat(t);
}

std::string formatNumber(float value)
{
    std::string t = documents::formatFloat(value);
    const std::string& separator = shell::deviceDecimalSeparator();
    // Only the first point is replaced, so 2.5 becomes "2,5" and text without a point stays as it
    // is.
    if (separator != ".")
        if (std::size_t at = t.find('.'); at != std::string::npos)
            t.replace(at, 1, separator);
    return t;
}

} // namespace editmode::sections
