// Every registered template holds the named parts its window or row looks up.
#include "engine/ui/Toggle.h"
#include "shell/InputWindowScript.h"
#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"
#include "shell/ToggleSelectorScript.h"
#include "shell/quantityWindowScript.h"
#include "tests/support/ShellScene.h"
#include "tests/support/TemplateWalk.h"

#include <gtest/gtest.h>

// The walk gets the whole template list at once, so a template added to the list is covered
// without a new test.
TEST(ShellTemplates, EveryNamedPartIsUniqueAndOfItsKind)
{
    uitest::ShellScene s;
    const auto templates = s.prefabs().templates();
    // The count must be raised with each added template. ASSERT stops here, before the walk runs
    // on an unexpected list.
    ASSERT_EQ(templates.size(), 8u);
    uitest::expectNamedPartsUniqueAndOfTheirKind(s.scene(), templates);
    s.step();
}

TEST(ShellTemplates, RootsCarryTheirComponents)
{
    uitest::ShellScene s;
    auto& p = s.prefabs();
    EXPECT_NE(s.open<shell::MessageBoxScript>(p.MessageBoxShadingPanel), nullptr);
    EXPECT_NE(s.open<shell::InputWindowScript>(p.InputShadingPanel), nullptr);
    EXPECT_NE(s.open<shell::quantityWindowScript>(p.quantityShadingPanel), nullptr);
    auto* row = s.open<shell::ToggleSelectorScript>(p.ToggleSelector);
    // ASSERT rather than EXPECT, because the next check dereferences the row.
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->getComponent<engine::ui::Toggle>(), nullptr);
    // Compares addresses, so a manager left over from another scene would not pass.
    EXPECT_EQ(shell::PrefabManager::PMStatic.get(), &p);
}
