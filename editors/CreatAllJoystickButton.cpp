// The button grid of a row block.
#include "editors/CreatAllJoystickButton.h"

#include "editors/PanelActionList.h"
#include "editors/panelActionsScript.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "project/templateGlobalManager.h"

#include <string>

namespace editors {

// Shows a grid of numbered buttons for one joystick and passes the user's choice to the panel.
// resetDisplay is the entry point: it asks reusable whether the existing entries still match count
// and are alive, calls rebuild if not, then sets the on state and colours of the entries for the
// given joystick. oldToggles ties the steps together, since the entry at index k stands for button
// k + 1.
bool CreatAllJoystickButton::reusable() const
{
    // A negative count is treated as 0, which matches the empty list rebuild leaves for it.
    if (static_cast<int>(oldToggles.size()) != std::max(count, 0))
        return false;
    for (const auto& h : oldToggles)
        if (!h || h->isDestroyPending())
            return false;
    return true;
}

void CreatAllJoystickButton::rebuild()
{
    for (auto& h : oldToggles)
        if (engine::SceneObject* o = h.get())
            o->destroy();
    oldToggles.clear();
    if (count <= 0)
        return;
    if (!joystickButtonPrefab) {
        engine::logError("The button grid has no entry template.");
        return;
    }
    auto* group = object()->getComponent<engine::ui::ToggleGroup>();
    engine::Handle<CreatAllJoystickButton> self(this);
    for (int i = 1; i <= count; ++i) {
        engine::SceneObject* entry = joystickButtonPrefab.instantiate(object()->scene());
        if (!entry)
            break;
        entry->setParent(object(), false);
        const std::string name = std::to_string(i);
        entry->setName(name);
        if (auto* label = entry->getComponentInChildren<engine::ui::Text>(true))
            label->setText(name);
        auto* toggle = entry->getComponentInChildren<engine::ui::Toggle>(true);
        if (toggle) {
            // Read from the first entry while it is still fresh; resetDisplay tints entries later
            // and needs these colours to undo that.
            if (i == 1)
                templateColors_ = toggle->colors();
            toggle->setGroup(group);
            engine::Handle<engine::ui::Toggle> handle(toggle);
            toggle->onValueChanged.addListener([self, handle](bool value) {
                CreatAllJoystickButton* grid = self.get();
                if (!grid)
                    return;
                // An entry going off, such as the current one clicked again, closes the grid
                // without telling the panel.
                if (value)
                    if (panelActionsScript* panel = grid->PAS.get())
                        if (engine::ui::Toggle* t = handle.get())
                            panel->setNewButton(t, grid->blockID);
                grid->object()->setActive(false);
            });
        }
        // Stored even when the entry has no toggle, so that later indices keep matching their
        // button numbers.
        oldToggles.push_back(entry->handle());
    }
}

void CreatAllJoystickButton::resetDisplay(int joyid, int buttonid)
{
    if (!reusable())
        rebuild();
    templateGlobalManager* TGM = templateGlobalManager::TGMStatic.load();
    for (std::size_t k = 0; k < oldToggles.size(); ++k) {
        engine::SceneObject* entry = oldToggles[k].get();
        auto* toggle = entry ? entry->getComponentInChildren<engine::ui::Toggle>(true) : nullptr;
        if (!toggle)
            continue;
        const int i = static_cast<int>(k) + 1;
        // Without notifying: the listener is for the user's choices only.
        toggle->setIsOnWithoutNotify(i == buttonid);
        const bool used = TGM && TGM->isCurrentButtonIsUsed(joyid, i).value_or(false);
        toggle->setColors(used ? outputEntryColors(usedOutputTint) : templateColors_);
    }
}

} // namespace editors
