// The editors' templates hold every named part their windows look up, once and of its kind.
#include "editors/EditorTemplates.h"

#include "editors/SetterFields.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/editors/EditorsScene.h"
#include "tests/support/TemplateWalk.h"

#include <gtest/gtest.h>

// Checks the editors' templates by themselves, without loading a window with data. The first test
// walks the listed templates and checks that named parts are unique and of the right kind. The
// second makes single instances and checks the state they start in, which the windows build on.
TEST(EditorTemplates, EveryNamedPartIsUniqueAndOfItsKind)
{
    uitest::ShellScene s;
    edtest::installInto(s);
    auto& p = s.prefabs();
    // The templates are listed by hand, so a new one is checked only once it is added here.
    uitest::expectNamedPartsUniqueAndOfTheirKind(s.scene(),
        { &p.ListSelectorShadingPanel, &p.EMTagsSelectorShadingPanel, &p.SelectorActivatorShadingPanel,
            &p.SettersShadingPanel, &p.PanelSetter, &p.AxisValueModifierShadingPanel,
            &p.PanelValueModifier });
    s.step();
}

TEST(EditorTemplates, SubWindowPartsStartAsTheirWindowsExpect)
{
    uitest::ShellScene s;
    edtest::installInto(s);
    auto& p = s.prefabs();
    engine::SceneObject* curves = p.AxisValueModifierShadingPanel.instantiate(s.scene());
    auto toggle = [&](engine::SceneObject* root, const char* name) {
        return root->findPart(name)->getComponent<engine::ui::Toggle>();
    };
    // One axis is always chosen: axis 1 at first, and the group keeps one on.
    EXPECT_TRUE(toggle(curves, "ToggleAxis1")->isOn());
    EXPECT_FALSE(toggle(curves, "ToggleAxis2")->isOn());
    EXPECT_FALSE(toggle(curves, "ToggleAxis3")->isOn());
    // Asserted rather than expected, because the next check goes through this pointer.
    ASSERT_NE(toggle(curves, "ToggleAxis1")->group(), nullptr);
    // With switching off disallowed, a tap on the chosen toggle cannot leave the group without a
    // chosen axis.
    EXPECT_FALSE(toggle(curves, "ToggleAxis1")->group()->allowSwitchOff());
    EXPECT_EQ(toggle(curves, "ToggleAxis1")->group(), toggle(curves, "ToggleAxis3")->group());
    EXPECT_EQ(curves->findPart("AddButton")->parent(), curves->findPart("ContentPanel"));
    engine::SceneObject* row = p.PanelValueModifier.instantiate(s.scene());
    for (const char* lock :
        { "ToggleLockActiveZone", "ToggleLockRangeZone", "ToggleLockOffsetZone", "ToggleLockPowerFactor" })
        EXPECT_FALSE(toggle(row, lock)->isOn()) << lock;
    engine::SceneObject* setterRow = p.PanelSetter.instantiate(s.scene());
    // Every setter part starts inactive, so a row shows just the parts that are switched on for it
    // later.
    for (std::string_view name : editors::setterPartNames)
        EXPECT_FALSE(setterRow->findPart(name)->activeSelf()) << name;
    // Destroyed objects go at the end of the frame, so a step follows.
    for (auto* o : { curves, row, setterRow })
        o->destroy();
    s.step();
}
