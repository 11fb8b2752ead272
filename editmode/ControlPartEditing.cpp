// The pickers and number forms the per-type sections share.
#include "editmode/ControlPartEditing.h"

#include "controls/Edit.h"
#include "documents/base/ValueForms.h"
#include "editmode/EditTextPanel.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "project/ResourcesManager.h"
#include "project/templateGlobalManager.h"
#include "shell/DeviceCulture.h"
#include "shell/InputParsing.h"

namespace editmode {

namespace {

// Swaps every `from` in `text` for `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // With an empty `from`, find would match at every position and the loop below would not end,
    // so that case returns the text as it is.
    if (from.empty() || from == to)
        return text;
    // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
    // again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

EditTextPanel* window()
{
    EditTextPanel* w = EditTextPanel::staticEditTextPanel.get();
    if (!w)
        engine::logWarning("No property window stands to pick a colour in.");
    return w;
}

} // namespace

std::shared_ptr<networkLayer::templateCtrl> selectedRecord()
{
    // Looked up afresh on each call, so the answer follows the current selection; callers must
    // handle null.
    templateGlobalManager* registry = templateGlobalManager::TGMStatic.load();
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    return registry && selected ? registry->getControlData(selected) : nullptr;
}

void showColourOf(engine::ui::Image* swatch, const engine::ui::Graphic* from)
{
    if (swatch && from)
        swatch->setColor(from->color());
}

void pickColourFor(engine::ui::Image* swatch, engine::ui::Graphic* image)
{
    if (EditTextPanel* w = window())
        w->SetImageColor(swatch, image);
}

void pickTextColourFor(engine::ui::Image* swatch, engine::ui::Text* label)
{
    if (EditTextPanel* w = window())
        w->SetEditedTextColor(swatch, label);
}

void pickImageFor(networkLayer::texturetype slot, const std::vector<engine::ui::Image*>& images)
{
    // Everything is checked before the picker opens, and the log line names the first thing found
    // lacking: picker, then record, then images.
    ResourcesManager* picker = ResourcesManager::RMStatic.load();
    auto record = selectedRecord();
    if (!picker || !record || images.empty()) {
        engine::logWarning(!picker ? "No image picker stands to choose an image in."
                : !record          ? "The selected control has no record to take an image."
                                   : "The selected control has no image for that part.");
        return;
    }
    // Each image is paired with the same slot, so one choice reaches all the images of that part.
    std::vector<ResourcesManager::ImageTextureBlock> targets;
    for (engine::ui::Image* image : images)
        targets.emplace_back(image, slot);
    picker->activateWindow(std::move(record), std::move(targets));
}

std::optional<float> parseCultureFloat(std::string_view text)
{
    // On a device that writes ',', "3,5" becomes "3.5" for the parser. A '.' already in the text
    // passes unchanged, whereas readCultureFloat refuses it on such a device.
    return shell::parseFloat(replaced(std::string(text), shell::deviceDecimalSeparator(), "."));
}

std::string formatCultureFloat(float value)
{
    // The reverse of parseCultureFloat: 2.5 is written "2,5" where the separator is ','.
    return replaced(documents::formatFloat(value), ".", shell::deviceDecimalSeparator());
}

} // namespace editmode
