// Test fixture: a loaded project with the simple action panel built under an action section.
#pragma once

#include "actions/ISelectorDialog.h"
#include "actions/model/actionBlock.h"
#include "editors/SimpleActionPanelLayout.h"
#include "editors/panelActionsScript.h"
#include "shell/SelectorScript.h"
#include "tests/editors/EditorsScene.h"
#include "tests/support/DefaultBlockDoubles.h"
#include "tests/support/MacroEditorDouble.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace paneltest {

using networkLayer::ctrlType;

// A block read from the inner XML of an "actionBlock" element; fails the test when it does
// not read.
inline std::shared_ptr<networkLayer::actionBlock> blockXml(std::int32_t ID, const std::string& inner)
{
    pugi::xml_document doc;
    const std::string text = "<actionBlock ID=\"" + std::to_string(ID) + "\">" + inner + "</actionBlock>";
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    auto block = networkLayer::actionBlock::FromXml(&doc);
    EXPECT_TRUE(block) << text;
    return block;
}

// The text of the first attribute or element the XPath selects in the block's document.
inline std::string at(const networkLayer::actionBlock& block, const std::string& xpath)
{
    auto doc = block.ToXml();
    pugi::xpath_node n = doc->select_node(xpath.c_str());
    if (n.attribute())
        return n.attribute().value();
    return n.node() ? n.node().text().get() : "(none)";
}
inline std::size_t count(const networkLayer::actionBlock& block, const std::string& xpath)
{
    return block.ToXml()->select_nodes(xpath.c_str()).size();
}

class PanelScene : public uitest::ProjectScene {
public:
    PanelScene()
    {
        edtest::installInto(*this);
        prefabs().macroShadingPanel = testsupport::fakeMacroEditorTemplate();
        networkLayer::ISelectorDialog::instance.install(selector);
        engine::SceneObject* section = scene().build([&] {
            engine::SceneObject* o = scene().createUiObject("commandParam", &canvas());
            o->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
            o->rectTransform()->setSizeDelta(glm::vec2(0));
            return o;
        });
        panel_ = editors::buildSimpleActionPanel(scene(), section);
        step();
    }
    ~PanelScene() override { networkLayer::ISelectorDialog::instance.install(nullptr); }

    editors::panelActionsScript& panel() { return *panel_; }
    engine::SceneObject& root() { return *panel_->object(); }

    // Loads the project and shows the control of that ID in the panel.
    void loadAndShow(std::shared_ptr<networkLayer::template_> project, std::int32_t ID)
    {
        load(std::move(project));
        step();
        show(ID);
    }
    void show(std::int32_t ID)
    {
        panel_->resetDisplay(record(ID));
        step();
    }
    std::shared_ptr<networkLayer::templateCtrl> record(std::int32_t ID)
    {
        engine::SceneObject* GO = nullptr;
        std::shared_ptr<networkLayer::templateCtrl> ctrl;
        manager().getControlData(ID, GO, ctrl);
        return ctrl;
    }
    std::shared_ptr<networkLayer::actionBlock> block(std::int32_t ID) { return manager().getActionBlock(ID); }

    bool shown(const std::string& name)
    {
        engine::SceneObject* o = part(root(), name);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& name)
    {
        engine::SceneObject* o = part(root(), name);
        auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "(no text)";
    }
    // The names of the widgets of the form "<stem>N" that are shown, in a fixed order.
    std::vector<std::string> shownWidgets(int block)
    {
        std::vector<std::string> out;
        const std::string n = std::to_string(block);
        for (const char* stem :
            { "extButton", "joystickButton", "axisButton", "buttonButton", "POVButton", "ButtonChangeKey",
                "ButtonChangeModifierKey", "InputFieldChangeText", "ToggleChangeTextEOL" })
            if (shown(stem + n))
                out.push_back(stem);
        return out;
    }
    std::vector<std::string> shownTop()
    {
        std::vector<std::string> out;
        for (const char* name : { "editMacroButton", "removeMacroButton", "setNewActionButton" })
            if (shown(name))
                out.push_back(name);
        return out;
    }

    // The entry of a picker list (by its list's name and the entry's name).
    engine::SceneObject* entry(const std::string& list, const std::string& name)
    {
        engine::SceneObject* l = part(root(), list);
        return l ? l->findChild(name) : nullptr;
    }
    engine::ui::Toggle* entryToggle(const std::string& list, const std::string& name)
    {
        engine::SceneObject* e = entry(list, name);
        return e ? e->getComponent<engine::ui::Toggle>() : nullptr;
    }
    // Taps the opener, then the entry in the list it shows.
    testing::AssertionResult choose(
        const std::string& opener, const std::string& list, const std::string& name)
    {
        if (auto r = click(root(), opener); !r)
            return r;
        step();
        engine::SceneObject* e = entry(list, name);
        if (!e)
            return testing::AssertionFailure() << "no entry " << name << " in " << list;
        auto r = clickObject(*e);
        step();
        return r;
    }

    // The picker window made last with that component, or null.
    template <class T> T* lastWindow()
    {
        T* found = nullptr;
        for (engine::SceneObject* o : canvas().children())
            if (!o->isDestroyPending() && o->activeSelf())
                if (T* t = o->getComponent<T>())
                    found = t;
        return found;
    }
    // Switches on the rows of the selector that bear these texts, in this order, then Select.
    testing::AssertionResult pick(shell::SelectorScript& picker, const std::vector<std::string>& names)
    {
        picker.resetSelection();
        for (const std::string& name : names) {
            bool found = false;
            for (auto* row : picker.rows())
                if (row->text == name) {
                    row->setIsOn(true);
                    found = true;
                }
            if (!found)
                return testing::AssertionFailure() << "no row " << name;
        }
        picker.SelectClick();
        step(2);
        return testing::AssertionSuccess();
    }

    std::shared_ptr<testsupport::ScriptedSelector> selector {
        std::make_shared<testsupport::ScriptedSelector>()
    };

private:
    editors::panelActionsScript* panel_ { nullptr };
};

} // namespace paneltest
