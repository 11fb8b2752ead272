// The editors' templates hold every named part their windows look up, once and of its kind.
#include "editors/EditorTemplates.h"

#include "tests/editors/EditorsScene.h"
#include "tests/support/TemplateWalk.h"

#include <gtest/gtest.h>

TEST(EditorTemplates, EveryNamedPartIsUniqueAndOfItsKind)
{
    uitest::ShellScene s;
    edtest::installInto(s);
    auto& p = s.prefabs();
    uitest::expectNamedPartsUniqueAndOfTheirKind(s.scene(),
        { &p.ListSelectorShadingPanel, &p.EMTagsSelectorShadingPanel, &p.SelectorActivatorShadingPanel });
    s.step();
}
