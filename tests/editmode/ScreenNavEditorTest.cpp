// The go-to-screen section: what it shows at opening and what its toggles write.
#include "controls/buttonExtFunctions.h"
#include "editmode/ScreenNavEditParam.h"
#include "engine/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "shell/WidgetBuilders.h"
#include "tests/support/EditModeScene.h"

#include <gtest/gtest.h>

namespace {

// The section is built on a bare holder instead of a whole property window. A test writes values
// to the button's component, calls Init to have them shown, then works the toggles and reads the
// component again.
class ScreenNavEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::SceneObject* holder = s.scene().build([&] {
            engine::SceneObject* o
                = shell::widgets::panel(s.scene(), "Section", &s.canvas(), { 0.6f, 0.5f }, { 0.95f, 0.7f });
            shell::widgets::windowLayer(*o, 20);
            return o;
        });
        section = buildScreenNavSection(s.scene(), holder);
        s.step();
        // Init reads the control selected here, so the selection has to come first. Init itself is
        // left to each test, which sets the button's values beforehand.
        select(edittest::EditModeScene::buttonID);
    }
    void select(std::int32_t ID) { Edit::contextualMenuParent = s.control(ID); }
    buttonExtFunctions* ext()
    {
        return s.control(edittest::EditModeScene::buttonID)->getComponentInChildren<buttonExtFunctions>(true);
    }
    // In screen order from index 0, so the third entry stands for screen 3.
    std::vector<bool> numbersOn()
    {
        std::vector<bool> out;
        for (auto& t : section->ScreenNumToggle)
            out.push_back(t->isOn());
        return out;
    }
    // True only if every number can be used; a single locked toggle makes it false.
    bool numbersEditable()
    {
        bool all = true;
        for (auto& t : section->ScreenNumToggle)
            all = all && t->isInteractable();
        return all;
    }
    // The selection is static and would outlast the scene, leaving the next test with a control
    // that is gone.
    void TearDown() override { Edit::contextualMenuParent = nullptr; }

    edittest::EditModeScene s;
    ScreenNavEditParam* section { nullptr };
};

TEST_F(ScreenNavEditor, InitShowsTheButtonsSwitchAndScreen)
{
    struct Case {
        bool nav;
        std::int32_t toScreen;
        std::vector<bool> on;
    };
    // A number is lit only for screens 1 to 6, so -1 and 7 light none. With the switch off the
    // screen is still shown, as for 6, but the numbers are locked.
    const std::vector<Case> cases {
        { true, 3, { false, false, true, false, false, false } },
        { false, 6, { false, false, false, false, false, true } },
        { true, -1, { false, false, false, false, false, false } },
        { true, 7, { false, false, false, false, false, false } },
        { true, 1, { true, false, false, false, false, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toScreen);
        ext()->ScreenNavToggle = c.nav;
        ext()->ToScreen = c.toScreen;
        section->Init();
        EXPECT_EQ(section->ScreenNavToggle->isOn(), c.nav);
        EXPECT_EQ(numbersEditable(), c.nav);
        EXPECT_EQ(numbersOn(), c.on);
        EXPECT_EQ(ext()->ToScreen, c.toScreen) << "showing writes nothing";
    }
}

TEST_F(ScreenNavEditor, TheTogglesWriteTheButtonsSwitchAndScreen)
{
    // Starts with the switch off and no screen chosen, so each value checked below comes from a
    // click. Switching off at the end only locks the numbers: the chosen screen 2 is kept for when
    // the switch goes on again.
    ext()->ScreenNavToggle = false;
    ext()->ToScreen = -1;
    section->Init();
    ASSERT_TRUE(s.click(*section->object(), "ScreenNavToggle"));
    EXPECT_TRUE(ext()->ScreenNavToggle);
    EXPECT_TRUE(numbersEditable());
    ASSERT_TRUE(s.click(*section->object(), "ScreenNumToggle5"));
    EXPECT_EQ(ext()->ToScreen, 5);
    ASSERT_TRUE(s.click(*section->object(), "ScreenNumToggle2"));
    EXPECT_EQ(ext()->ToScreen, 2) << "turning 5 off on the way leaves 2";
    ASSERT_TRUE(s.click(*section->object(), "ScreenNavToggle"));
    EXPECT_FALSE(ext()->ScreenNavToggle);
    EXPECT_FALSE(numbersEditable());
    EXPECT_EQ(ext()->ToScreen, 2);
}

TEST_F(ScreenNavEditor, TheSwitchTakesEffectForAPushButtonOrAMeshHolderOnly)
{
    using networkLayer::ctrlType;
    auto record = s.manager().getControlData(s.control(edittest::EditModeScene::buttonID));
    ASSERT_NE(record, nullptr);
    const ctrlType kept = record->type;
    for (auto [type, takes] :
        { std::pair { ctrlType::BUTTON, true }, std::pair { ctrlType::MESH_HOLDER, true },
            std::pair { ctrlType::TOGGLE_BUTTON, false }, std::pair { ctrlType::PANEL, false } }) {
        SCOPED_TRACE(static_cast<int>(type));
        // The type is changed both in the record and in the argument of Init, so that the two
        // agree whichever of them the section consults.
        record->type = type;
        // Put back before each Init, so that the toggle opens off and switching it on is a real
        // change; for the refused types the value then has to stay false and the numbers locked.
        ext()->ScreenNavToggle = false;
        section->Init(type);
        section->ScreenNavToggle->setIsOn(true);
        EXPECT_EQ(ext()->ScreenNavToggle, takes);
        EXPECT_EQ(numbersEditable(), takes);
    }
    record->type = kept;
    // Nothing selected: the opening leaves the section as it was and says why.
    Edit::contextualMenuParent = nullptr;
    section->Init();
    EXPECT_TRUE(s.logged("no screen switch"));
}

} // namespace
