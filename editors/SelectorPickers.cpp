// The editors' way into the shared pickers.
#include "editors/SelectorPickers.h"

#include "engine/Log.h"
#include "shell/InputParsing.h"
#include "shell/PrefabManager.h"

namespace editors {

// Both openers instantiate a prefab, look for the picker script on the new object and pass the
// caller's callback on to it. A missing prefab manager, a failed instantiation and a prefab
// without the script all end in one branch, which logs and returns null, so callers must test the
// pointer.
shell::SelectorScript* openPicker(engine::Scene& scene, const std::string& title,
    const std::vector<std::string>& entries, const std::vector<std::string>& selected,
    shell::SelectorScript::Callback callback, shell::SelectorScript::selectionMode mode)
{
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    engine::SceneObject* root = prefabs ? prefabs->SelectorShadingPanel.instantiate(scene) : nullptr;
    auto* picker = root ? root->getComponent<shell::SelectorScript>() : nullptr;
    if (!picker) {
        engine::logError("No picker template: \"" + title + "\" cannot be asked.");
        // An instance without the script would stay in the scene with nothing to drive it, so it
        // goes before null is returned.
        if (root)
            root->destroy();
        return nullptr;
    }
    picker->loadSelector(title, entries, selected, std::move(callback), nullptr, mode);
    return picker;
}

EMTagsSelectorScript* openEMTagPicker(engine::Scene& scene, EMTagsSelectorScript::Callback callback)
{
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    engine::SceneObject* root = prefabs ? prefabs->EMTagsSelectorShadingPanel.instantiate(scene) : nullptr;
    auto* picker = root ? root->getComponent<EMTagsSelectorScript>() : nullptr;
    if (!picker) {
        engine::logError("No EM-tag picker template: the tag cannot be chosen.");
        if (root)
            root->destroy();
        return nullptr;
    }
    picker->LoadControl(std::move(callback));
    return picker;
}

std::vector<std::string> numberEntries(int n)
{
    std::vector<std::string> out;
    // A negative n cast to size_t would become a huge number and make reserve throw, so it counts
    // as zero. The loop adds nothing either, and the result is empty.
    out.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 1; i <= n; ++i)
        out.push_back(shell::formatD(i));
    return out;
}

} // namespace editors
