// Test fixture: a loaded project with the macro editor made once and hidden, as the action panel does.
#pragma once

#include "actions/ISelectorDialog.h"
#include "controls/Edit.h"
#include "editors/macroEditor.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/editors/EditorsScene.h"
#include "tests/support/ProjectScene.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace edtest {

// The "Control type" question of a new keyboard control, answered by the test.
class RecordingSelectorDialog : public networkLayer::ISelectorDialog {
public:
    std::vector<std::string> titles;
    std::function<void(const std::vector<std::string>&)> last;
    void loadSelector(const std::string& title, const std::vector<std::string>&,
        std::function<void(const std::vector<std::string>&)> callback, selectionMode) override
    {
        titles.push_back(title);
        last = std::move(callback);
    }
};

inline std::string blockXml(const networkLayer::actionBlock& b)
{
    auto doc = b.ToXml();
    std::ostringstream out;
    doc->save(out);
    return out.str();
}

// The label of a button part: the text of its first child.
inline std::string label(engine::SceneObject* button)
{
    if (!button || button->childCount() == 0)
        return "<none>";
    auto* t = button->child(0)->getComponent<engine::ui::Text>();
    return t ? t->text() : "<none>";
}

inline bool shown(engine::SceneObject* o)
{
    return o && o->activeInHierarchy() && !o->isDestroyPending();
}

// Types into a field as the keyboard does: focus, text, Enter. The field starts empty.
inline void typeInto(uitest::UiScene& s, engine::SceneObject* part, const std::string& text)
{
    auto* field = part->getComponent<engine::ui::InputField>();
    field->setTextWithoutNotify("");
    field->activateInputField();
    s.input().text(text);
    s.step();
    s.input().keyPress(engine::KeyCode::Enter);
    s.step();
}

struct MacroScene {
    uitest::ProjectScene s;
    std::shared_ptr<networkLayer::template_> project;
    editors::macroEditor* editor { nullptr };
    int redraws { 0 };

    // Controls get IDs and types; blocks are the project's.
    MacroScene(networkLayer::templateType bits,
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls,
        std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks = {})
    {
        installInto(s);
        Edit::editMode = true;
        project = uitest::projectOf(std::move(controls));
        project->type = bits;
        project->actionBlockList = std::move(blocks);
        s.load(project);
        s.step();
        engine::SceneObject* root = s.prefabs().macroShadingPanel.instantiate(s.scene());
        root->setParent(&s.canvas(), false);
        editor = root->getComponent<editors::macroEditor>();
        editor->setDataChanged([this] { ++redraws; });
        s.step();
    }
    ~MacroScene()
    {
        Edit::editMode = false;
        Edit::pickMode = false;
        Edit::setPickCallback(nullptr);
    }
    MacroScene(const MacroScene&) = delete;
    MacroScene& operator=(const MacroScene&) = delete;

    std::shared_ptr<networkLayer::templateCtrl> record(std::int32_t ID)
    {
        engine::SceneObject* GO = nullptr;
        std::shared_ptr<networkLayer::templateCtrl> ctrl;
        s.manager().getControlData(ID, GO, ctrl);
        return ctrl;
    }
    // Opens the editor as the action panel's edit-macro button does.
    bool open(std::int32_t ID)
    {
        editor->loadWindow(record(ID));
        if (editor->opened()) {
            engine::SceneObject* root = editor->object();
            root->setActive(true);
            root->setAsLastSibling();
        }
        s.step();
        return editor->opened();
    }
    engine::SceneObject& root() { return *editor->object(); }
    engine::SceneObject* part(std::string_view name) { return root().findPart(name); }
    // Open and not hidden for a pick.
    bool isOpen() { return shown(editor->object()) && !editor->hiddenForPick(); }
    std::shared_ptr<networkLayer::actionBlock> stored(std::int32_t ID)
    {
        return s.manager().getActionBlock(ID);
    }
    std::vector<engine::SceneObject*> nodeRows()
    {
        std::vector<engine::SceneObject*> out;
        for (auto* c : part("ContentPanelActionNodes")->children())
            if (c->name() != "ButtonAddActionNodeEmpty" && !c->isDestroyPending())
                out.push_back(c);
        return out;
    }
};

} // namespace edtest
