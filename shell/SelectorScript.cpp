// Picker loading, the count checks of Select, the cache and the row layout.
#include "shell/SelectorScript.h"

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/MessageBoxScript.h"
#include "shell/PickerLayout.h"
#include "shell/PrefabManager.h"
#include "shell/ToggleSelectorScript.h"

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

// A function-local static, so the map is built on first use whatever the order of static
// initialization. Keys stay after their window has gone; only resolving the handle tells whether
// one is still there.
std::map<std::string, engine::Handle<SelectorScript>>& selectorCache()
{
    static std::map<std::string, engine::Handle<SelectorScript>> cache;
    return cache;
}

constexpr glm::vec4 kBlack { 0, 0, 0, 1 };

} // namespace

// The other two overloads end here. The state is set first, then the title, rows and buttons, and
// the window is raised last, once it is ready. Rows are added and none removed, so a second call
// on the same window would append to the first set.
void SelectorScript::loadSelector(const std::string& title, const std::vector<std::string>& selectionListArg,
    const std::vector<std::string>& selectedArgs, Callback callbackArg, TextColorSetter textColorSetter,
    selectionMode SMArg)
{
    callback = std::move(callbackArg);
    selectionList = selectionListArg;
    SM = SMArg;
    closed_ = false;
    engine::SceneObject& root = *object();
    if (auto* titlePart = root.findPart("WindowTitle"))
        if (auto* t = titlePart->getComponent<engine::ui::Text>())
            t->setText(title);
    ContentPanel = engine::Handle<engine::SceneObject>(root.findPart("ContentPanel"));
    TG = engine::Handle<engine::ui::ToggleGroup>(
        ContentPanel ? ContentPanel->getComponent<engine::ui::ToggleGroup>() : nullptr);
    PrefabManager* prefabs = PrefabManager::PMStatic.get();
    // Only the rows are given up here: the buttons below are still bound and the window is still
    // raised, so the user can close it.
    if (!ContentPanel || !prefabs) {
        engine::logError("The picker \"" + title + "\" has no content panel or row template.");
    } else {
        // MULTIPLE rows get no group and switch independently; in the two single modes they share
        // the panel's group.
        engine::ui::ToggleGroup* group = SM == selectionMode::MULTIPLE ? nullptr : TG.get();
        for (const std::string& entry : selectionList) {
            engine::SceneObject* rowObject = prefabs->ToggleSelector.instantiate(root.scene());
            auto* row = rowObject ? rowObject->getComponent<ToggleSelectorScript>() : nullptr;
            // A copy without the row script is destroyed and its entry skipped; the remaining
            // entries still get rows.
            if (!row) {
                if (rowObject)
                    rowObject->destroy();
                continue;
            }
            row->LoadToggle(entry, textColorSetter ? textColorSetter(entry) : kBlack, nullptr, group);
            rowObject->setParent(ContentPanel.get(), false);
            rowObject->setAsLastSibling();
            rowObject->setActive(true);
            // Ticked last, when the row has its text, group and parent. Matching is by exact text,
            // so in MULTIPLE mode the list A, B, A with A selected ticks the first and third rows.
            // A selected string without a row is ignored.
            if (std::find(selectedArgs.begin(), selectedArgs.end(), entry) != selectedArgs.end())
                row->setIsOn(true);
        }
    }
    engine::Handle<SelectorScript> self(this);
    bindButton(root.findPart("SelectButton"), self, &SelectorScript::SelectClick);
    bindButton(root.findPart("CancelButton"), self, &SelectorScript::CancelClick);
    raiseWindow(root);
}

void SelectorScript::loadSelector(const std::string& title, const std::vector<std::string>& selectionListArg,
    Callback callbackArg, TextColorSetter textColorSetter, selectionMode SMArg)
{
    // The spelled-out vector type picks the overload above; bare braces could just as well mean
    // the one taking a single string.
    loadSelector(title, selectionListArg, std::vector<std::string> {}, std::move(callbackArg),
        std::move(textColorSetter), SMArg);
}

void SelectorScript::loadSelector(const std::string& title, const std::vector<std::string>& selectionListArg,
    const std::string& selectedArg, Callback callbackArg, TextColorSetter textColorSetter,
    selectionMode SMArg)
{
    loadSelector(title, selectionListArg, std::vector<std::string> { selectedArg }, std::move(callbackArg),
        std::move(textColorSetter), SMArg);
}

bool SelectorScript::isSelectorIsInCache(const std::string& name)
{
    return selectorCache().contains(name);
}

// Null both for a name never kept and for one whose window has been destroyed, so callers need
// only one test.
SelectorScript* SelectorScript::getSelectorInCache(const std::string& name)
{
    auto it = selectorCache().find(name);
    return it == selectorCache().end() ? nullptr : it->second.get();
}

bool SelectorScript::keepSelectorInCache(const std::string& name, bool overwrite)
{
    // Set even when the entry is refused below. That is harmless because close() also checks that
    // the cache entry points to this window.
    nameInCache = name;
    auto& cache = selectorCache();
    auto it = cache.find(name);
    if (it != cache.end() && !overwrite)
        return false;
    cache.insert_or_assign(name, engine::Handle<SelectorScript>(this));
    return true;
}

void SelectorScript::updateCallback(Callback callbackArg)
{
    callback = std::move(callbackArg);
}

std::vector<ToggleSelectorScript*> SelectorScript::rows() const
{
    std::vector<ToggleSelectorScript*> out;
    if (!ContentPanel)
        return out;
    for (int i = 0; i < ContentPanel->childCount(); ++i) {
        engine::SceneObject* child = ContentPanel->child(i);
        // Destruction is deferred, so a row on its way out can still be a child here and must not
        // be counted or ticked.
        if (child->isDestroyPending())
            continue;
        if (auto* row = child->getComponent<ToggleSelectorScript>())
            out.push_back(row);
    }
    return out;
}

void SelectorScript::resetSelection()
{
    // While the group forbids switching off, it would hold on to its last ticked row, so the rule
    // is lifted for the loop and put back afterwards.
    if (TG)
        TG->setAllowSwitchOff(true);
    for (auto* row : rows())
        row->setIsOn(false);
    if (TG)
        TG->setAllowSwitchOff(false);
}

void SelectorScript::select(const std::string& str)
{
    // Rows already on are not cleared here; for a fresh choice call resetSelection() first, as
    // showKeySelector() does.
    for (auto* row : rows())
        if (row->text == str)
            row->setIsOn(true);
}

void SelectorScript::ActiveWindow()
{
    // Makes Select and Cancel answer again after a close. The rows keep the ticks they had.
    closed_ = false;
    object()->setActive(true);
    object()->setAsLastSibling();
}

void SelectorScript::SelectClick()
{
    if (closed_)
        return;
    if (callback) {
        std::vector<std::string> chosen;
        for (auto* row : rows())
            if (row->isOn())
                chosen.push_back(row->text);
        // Null means the count suits the mode. Otherwise the window and its callback stay as they
        // are, so the user can correct the ticks and press Select again.
        const char* refusal = countRefusal(
            chosen.size(), SM == selectionMode::SINGLE_NULLABLE, SM == selectionMode::MULTIPLE);
        if (refusal) {
            MessageBoxScript::open(
                object()->scene(), nullptr, refusal, MessageBoxScript::MessageBoxButtons::OK);
            return;
        }
        // Closed first: the callback may show this same cached window again.
        Callback cb = std::move(callback);
        // Cleared by hand because a moved-from function has no guaranteed state. The local copy
        // survives close(), and a new callback set during the call is not wiped afterwards.
        callback = nullptr;
        close();
        cb(std::move(chosen));
        return;
    }
    close();
}

void SelectorScript::CancelClick()
{
    if (!closed_)
        close();
}

void SelectorScript::close()
{
    closed_ = true;
    // The name alone is not enough. If window A is kept under a name and B then overwrites it, A
    // is destroyed on closing while B is only hidden.
    if (nameInCache && getSelectorInCache(*nameInCache) == this) {
        callback = nullptr;
        object()->setActive(false);
    } else {
        object()->destroy();
    }
}

void SelectorScript::start()
{
    if (auto* c = getComponent<engine::Canvas>())
        c->setOverrideSorting(true);
}

void SelectorScript::update()
{
    if (initialized)
        return;
    // The first update raises the count from 0 to 1 and returns; the second lays out, and later
    // ones stop at the test above. The flag is set after chooseLayout(), so a resize notice raised
    // during the layout does not start another round.
    if (numberOfUpdate < 1) {
        ++numberOfUpdate;
        return;
    }
    chooseLayout();
    initialized = true;
}

void SelectorScript::onRectTransformDimensionsChange()
{
    // Restarts the wait, so a run of resizes ends in one layout after the last of them.
    numberOfUpdate = 0;
    initialized = false;
}

void SelectorScript::chooseLayout()
{
    engine::SceneObject* content = ContentPanel.get();
    if (!content || !content->rectTransform())
        return;
    const int n = static_cast<int>(selectionList.size());
    // Exactly maxRowsPerColumn entries still make one column; one more makes a grid.
    if (n > maxRowsPerColumn) {
        layOutAsGrid(*content, n);
    } else {
        // Removed at once, not at the end of the frame, so the grid and the vertical group never
        // arrange the same rows together.
        if (auto* grid = content->getComponent<engine::ui::GridLayoutGroup>())
            content->removeComponentImmediate(grid);
        if (!content->getComponent<engine::ui::VerticalLayoutGroup>()) {
            auto* list = content->addComponent<engine::ui::VerticalLayoutGroup>();
            list->setPadding({ 0, 0, 5, 5 });
            list->setSpacing(5);
            list->setChildAlignment(engine::ui::TextAnchor::UpperLeft);
            list->setChildControlWidth(true);
            list->setChildForceExpandWidth(true);
            // Rows take the panel's width but keep their own height: three rows of 60 with gaps of
            // 5 take 190, padding aside.
            list->setChildControlHeight(false);
            list->setChildForceExpandHeight(false);
        }
    }
    fitContentToRows(*content);
}

SelectorScript* showKeySelector(engine::Scene& scene, const std::vector<std::string>& keyNames,
    const std::string& currentKey, SelectorScript::Callback callback)
{
    // The cached window keeps the rows it was built with; `keyNames` counts only when a new one is
    // made. The old ticks are cleared before the current key is switched on.
    if (SelectorScript* cached = SelectorScript::getSelectorInCache(keySelectorName)) {
        cached->updateCallback(std::move(callback));
        cached->resetSelection();
        cached->select(currentKey);
        cached->ActiveWindow();
        return cached;
    }
    PrefabManager* prefabs = PrefabManager::PMStatic.get();
    engine::SceneObject* root = prefabs ? prefabs->SelectorLargeShadingPanel.instantiate(scene) : nullptr;
    auto* picker = root ? root->getComponent<SelectorScript>() : nullptr;
    if (!picker) {
        engine::logError("No key picker template.");
        if (root)
            root->destroy();
        return nullptr;
    }
    picker->loadSelector("Select key", keyNames, currentKey, std::move(callback), nullptr,
        SelectorScript::selectionMode::SINGLE);
    // Overwriting matters when the old window was destroyed: its key is still in the map, and
    // without it this picker would be refused and a new one built on each call.
    picker->keepSelectorInCache(keySelectorName, true);
    return picker;
}

} // namespace shell
