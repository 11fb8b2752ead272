// Test helpers: whether a template's named part carries the component its kind names.
#pragma once

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/PrefabManager.h"

#include <gtest/gtest.h>
#include <string>

namespace uitest {

// Makes each template in a live scene and holds the result against the part list the template
// declares. A lookup by name finds the object, a component query chosen by the part's kind tests
// it, and a recursive count over the whole tree rules out a second object of that name. The fatal
// assertions return from the checking function only, so its caller runs on after one.
inline bool hasKind(engine::SceneObject& o, shell::TemplatePart::Kind kind)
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
    case K::ToggleGroupPanel:
        return o.getComponent<engine::ui::ToggleGroup>() != nullptr;
    }
    // Reached only for a value outside the listed kinds; with no default label, a compiler can
    // warn when a new kind has no case.
    return false;
}

inline int countNamed(engine::SceneObject& o, const std::string& name)
{
    // The starting object counts too, so a root sharing its name with one child gives 2.
    int n = o.name() == name ? 1 : 0;
    for (auto* c : o.children())
        n += countNamed(*c, name);
    return n;
}

// Makes each template and checks that every part it names is there once, of its kind.
inline void expectNamedPartsUniqueAndOfTheirKind(
    engine::Scene& scene, const std::vector<const shell::ObjectTemplate*>& templates)
{
    for (const shell::ObjectTemplate* t : templates) {
        engine::SceneObject* root = t->instantiate(scene);
        ASSERT_NE(root, nullptr) << t->name;
        EXPECT_EQ(root->parent(), nullptr) << "a template makes a new root";
        for (const auto& part : t->parts) {
            engine::SceneObject* found = root->findPart(part.name);
            // Fatal because found is dereferenced below.
            ASSERT_NE(found, nullptr) << t->name << "/" << part.name;
            EXPECT_TRUE(hasKind(*found, part.kind)) << t->name << "/" << part.name;
            EXPECT_EQ(countNamed(*root, part.name), 1) << t->name << "/" << part.name;
        }
        root->destroy();
    }
}

} // namespace uitest
