// Every registered template holds the named parts its window or row looks up.
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/InputWindowScript.h"
#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"
#include "shell/ToggleSelectorScript.h"
#include "shell/quantityWindowScript.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>

namespace {

bool hasKind(engine::SceneObject& o, shell::TemplatePart::Kind kind)
{
    using K = shell::TemplatePart::Kind;
    switch (kind) {
    case K::Text:
        return o.getComponent<engine::ui::Text>() != nullptr;
    case K::Button:
        return o.getComponent<engine::ui::Button>() != nullptr;
    case K::InputField:
        return o.getComponent<engine::ui::InputField>() != nullptr;
    case K::Slider:
        return o.getComponent<engine::ui::Slider>() != nullptr;
    case K::Toggle:
        return o.getComponent<engine::ui::Toggle>() != nullptr;
    }
    return false;
}

int countNamed(engine::SceneObject& o, const std::string& name)
{
    int n = o.name() == name ? 1 : 0;
    for (auto* c : o.children())
        n += countNamed(*c, name);
    return n;
}

} // namespace

TEST(ShellTemplates, EveryNamedPartIsUniqueAndOfItsKind)
{
    uitest::ShellScene s;
    const auto templates = s.prefabs().templates();
    ASSERT_EQ(templates.size(), 8u);
    for (const shell::ObjectTemplate* t : templates) {
        engine::SceneObject* root = t->instantiate(s.scene());
        ASSERT_NE(root, nullptr) << t->name;
        EXPECT_EQ(root->parent(), nullptr) << "a template makes a new root";
        for (const auto& part : t->parts) {
            engine::SceneObject* found = root->findPart(part.name);
            ASSERT_NE(found, nullptr) << t->name << "/" << part.name;
            EXPECT_TRUE(hasKind(*found, part.kind)) << t->name << "/" << part.name;
            EXPECT_EQ(countNamed(*root, part.name), 1) << t->name << "/" << part.name;
        }
        root->destroy();
    }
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
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->getComponent<engine::ui::Toggle>(), nullptr);
    EXPECT_EQ(shell::PrefabManager::PMStatic.get(), &p);
}
