// Test fixture helpers: the shell scene with the editors' templates installed.
#pragma once

#include "editors/EditorTemplates.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/support/ShellScene.h"

#include <string>
#include <vector>

namespace edtest {

// Installs the editors' templates into a scene's registry, as the app does.
inline void installInto(uitest::ShellScene& s)
{
    editors::installEditorTemplates(s.prefabs());
}

inline std::vector<std::string> numbered(int n, const std::string& stem = "Entry ")
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(stem + std::to_string(i));
    return out;
}

inline std::vector<std::string> texts(const std::vector<shell::ToggleSelectorScript*>& rows)
{
    std::vector<std::string> out;
    for (auto* row : rows)
        out.push_back(row->text);
    return out;
}

inline bool isOpen(engine::Component* window)
{
    return window && window->object()->activeInHierarchy() && !window->object()->isDestroyPending();
}

} // namespace edtest
