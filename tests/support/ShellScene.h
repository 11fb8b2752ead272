// Test fixture: the UI scene plus the shell's template registry, with dialog helpers.
#pragma once

#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"
#include "tests/support/UiScene.h"

#include <vector>

namespace uitest {

class ShellScene : public UiScene {
public:
    explicit ShellScene(glm::ivec2 screen = { 1280, 800 });

    shell::PrefabManager& prefabs() { return *prefabs_; }

    // Open message boxes under "Canvas", oldest first; boxes asked to go are left out.
    std::vector<shell::MessageBoxScript*> messageBoxes();
    shell::MessageBoxScript* topMessageBox();
    static std::string messageOf(shell::MessageBoxScript& box);

    // Clicks the button of the top box that gives `result`, then steps past its removal.
    testing::AssertionResult answer(shell::MessageBoxScript::MessageBoxResult result);

    // Makes a window from a template (a new root, as callers do) and returns its component.
    template <class T> T* open(const shell::ObjectTemplate& objectTemplate)
    {
        engine::SceneObject* root = objectTemplate.instantiate(scene());
        return root ? root->getComponent<T>() : nullptr;
    }

private:
    shell::PrefabManager* prefabs_ { nullptr };
};

} // namespace uitest
