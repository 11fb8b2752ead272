// The EM-tag picker: loading the categories, filling the tag rows, Select and Cancel.
#include "editors/EMTagsSelectorScript.h"

#include "editors/PickerRows.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/MessageBoxScript.h"
#include "shell/PickerLayout.h"
#include "shell/SelectionWindowLayout.h"
#include "shell/ToggleSelectorScript.h"

#include <algorithm>

namespace editors {

namespace {

// Lets the user pick one EM tag by first choosing a category. LoadControl copies the categorised
// list from the template manager and makes a row per category; ticking one calls resetEMTags,
// which replaces the tag rows with those of that category. The tag rows have no callback, as
// SelectClick reads the ticked one when it is needed and hands its text to selectedCallback.
// Content is fitted in the next update, and closed_ silences the handlers once the window is
// closing.
constexpr glm::vec4 kBlack { 0, 0, 0, 1 };

engine::ui::ToggleGroup* groupOf(engine::SceneObject* panel)
{
    return panel ? panel->getComponent<engine::ui::ToggleGroup>() : nullptr;
}

} // namespace

void EMTagsSelectorScript::LoadControl(Callback selectedCallbackArg)
{
    selectedCallback = std::move(selectedCallbackArg);
    closed_ = false;
    engine::SceneObject& root = *object();
    ContentPanelCategories = engine::Handle<engine::SceneObject>(root.findPart("ContentPanelCategories"));
    TGCategories = engine::Handle<engine::ui::ToggleGroup>(groupOf(ContentPanelCategories.get()));
    ContentPanelEMTags = engine::Handle<engine::SceneObject>(root.findPart("ContentPanelEMTags"));
    TGEMTags = engine::Handle<engine::ui::ToggleGroup>(groupOf(ContentPanelEMTags.get()));
    // A copy: a project loaded while the window is open does not change what it shows.
    if (templateGlobalManager* manager = templateGlobalManager::TGMStatic.load())
        list = manager->getCategorizedEMDescriptors();
    else
        list.clear();
    // Row and button callbacks go through this handle, so one that outlives the window has no
    // effect.
    engine::Handle<EMTagsSelectorScript> self(this);
    if (!ContentPanelCategories || !ContentPanelEMTags) {
        engine::logError("The EM-tag picker has no category or tag panel.");
    } else {
        for (const auto& [category, tags] : list) {
            if (auto* row = appendRow(*ContentPanelCategories))
                row->LoadToggle(
                    category, kBlack,
                    [self](bool on, const std::string& text) {
                        if (auto* w = self.get())
                            w->categoryToggleChanged(on, text);
                    },
                    TGCategories.get());
        }
        fitPending_ = true;
    }
    shell::bindButton(root.findPart("SelectButton"), self, &EMTagsSelectorScript::SelectClick);
    shell::bindButton(root.findPart("CancelButton"), self, &EMTagsSelectorScript::CancelClick);
    shell::raiseWindow(root);
}

void EMTagsSelectorScript::categoryToggleChanged(bool on, const std::string& category)
{
    // The category going off is ignored; its tags stay until another category goes on and replaces
    // them.
    if (on && !closed_)
        resetEMTags(category);
}

void EMTagsSelectorScript::resetEMTags(const std::string& category)
{
    // Cleared before the lookup, so a category missing from the list leaves the tag panel empty
    // rather than showing the previous tags.
    ClearEMTags();
    if (!ContentPanelEMTags)
        return;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.first == category; });
    if (it == list.end())
        return;
    for (const auto& tag : it->second) {
        // A null descriptor or one without a tag still gets a row, with empty text, which
        // SelectClick refuses as a choice.
        if (auto* row = appendRow(*ContentPanelEMTags))
            row->LoadToggle(tag && tag->EMTag ? *tag->EMTag : std::string(), kBlack, nullptr, TGEMTags.get());
    }
    fitPending_ = true;
}

void EMTagsSelectorScript::ClearEMTags()
{
    engine::SceneObject* panel = ContentPanelEMTags.get();
    if (!panel)
        return;
    // Hidden at once as well, so this frame's layout and toggle group no longer count them.
    for (int i = 0; i < panel->childCount(); ++i) {
        panel->child(i)->setActive(false);
        panel->child(i)->destroy();
    }
    fitPending_ = true;
}

std::vector<shell::ToggleSelectorScript*> EMTagsSelectorScript::categoryRows() const
{
    return shell::listRows(ContentPanelCategories.get());
}

std::vector<shell::ToggleSelectorScript*> EMTagsSelectorScript::tagRows() const
{
    return shell::listRows(ContentPanelEMTags.get());
}

void EMTagsSelectorScript::SelectClick()
{
    if (closed_)
        return;
    // The rows are read from the panel at this moment, so the tag must belong to the category now
    // shown.
    shell::ToggleSelectorScript* chosen = shell::tickedRow(tagRows(), false);
    // An absent or empty tag is no choice.
    if (!chosen || chosen->text.empty())
        return;
    // The text is copied and the callback moved out before close, because both belong to the
    // window being destroyed. Calling back last means the receiver runs when this window is
    // already marked closed.
    const std::string tag = chosen->text;
    Callback cb = std::move(selectedCallback);
    selectedCallback = nullptr;
    close();
    if (cb)
        cb(tag);
}

void EMTagsSelectorScript::CancelClick()
{
    // The callback is not run, so the caller hears nothing of a cancelled choice.
    if (!closed_)
        close();
}

void EMTagsSelectorScript::close()
{
    // Set before destroy so that a further click or category change is ignored while the object is
    // going away.
    closed_ = true;
    object()->destroy();
}

void EMTagsSelectorScript::start()
{
    if (auto* c = getComponent<engine::Canvas>())
        c->setOverrideSorting(true);
}

void EMTagsSelectorScript::update()
{
    if (!fitPending_)
        return;
    // Both panels share one flag, so a change in either refits both, once for all changes since
    // the last update.
    fitPending_ = false;
    for (engine::SceneObject* panel : { ContentPanelCategories.get(), ContentPanelEMTags.get() })
        if (panel)
            shell::fitContentToRows(*panel);
}

} // namespace editors
