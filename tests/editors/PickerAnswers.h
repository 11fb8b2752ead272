// Test helpers: the front picker under "Canvas" and answering it through its rows and buttons.
#pragma once

#include "engine/ui/Text.h"
#include "shell/SelectorScript.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace edtest {

// The front-most open component T among the children of "Canvas", or null.
template <class T> T* frontWindow(uitest::ShellScene& s)
{
    engine::SceneObject& canvas = s.canvas();
    for (int i = canvas.childCount() - 1; i >= 0; --i) {
        engine::SceneObject* o = canvas.child(i);
        if (!o->activeInHierarchy() || o->isDestroyPending())
            continue;
        if (auto* t = o->getComponent<T>())
            return t;
    }
    return nullptr;
}

inline std::string titleOf(shell::SelectorScript& picker)
{
    engine::SceneObject* title = picker.object()->findPart("WindowTitle");
    auto* text = title ? title->getComponent<engine::ui::Text>() : nullptr;
    return text ? text->text() : std::string();
}

inline std::vector<std::string> entriesOf(shell::SelectorScript& picker)
{
    std::vector<std::string> out;
    for (auto* row : picker.rows())
        out.push_back(row->text);
    return out;
}

// Switches the rows of `choices` on (in the order given) and presses Select, then steps a
// frame. Fails when no picker is open or the press does not reach Select.
inline testing::AssertionResult choose(uitest::ShellScene& s, const std::vector<std::string>& choices)
{
    auto* picker = frontWindow<shell::SelectorScript>(s);
    if (!picker)
        return testing::AssertionFailure() << "no picker is open";
    for (const std::string& c : choices)
        picker->select(c);
    auto clicked = s.click(*picker->object(), "SelectButton");
    s.step();
    return clicked;
}

} // namespace edtest
