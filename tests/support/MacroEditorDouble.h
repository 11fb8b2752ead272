// Test double: the macro editor window, recording what the simple action panel opens it for.
#pragma once

#include "editors/IMacroEditor.h"
#include "engine/Component.h"
#include "engine/Scene.h"
#include "shell/PrefabManager.h"

#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

class FakeMacroEditor : public engine::Component, public editors::IMacroEditor {
public:
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> opened;
    std::function<void()> dataChanged;

    void loadWindow(std::shared_ptr<networkLayer::templateCtrl> ctrl) override
    {
        opened.push_back(std::move(ctrl));
    }
    void setDataChanged(std::function<void()> redraw) override { dataChanged = std::move(redraw); }
    // As the editor's OK does once it has stored its copy.
    void answerOK()
    {
        if (dataChanged)
            dataChanged();
    }
};

// A "macroShadingPanel" template whose window carries the double.
inline shell::ObjectTemplate fakeMacroEditorTemplate()
{
    shell::ObjectTemplate t;
    t.name = "macroShadingPanel";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("macroShadingPanel");
        root->addComponent<FakeMacroEditor>();
        return root;
    };
    return t;
}

} // namespace testsupport
