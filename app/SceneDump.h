// An opt-in report of where the interactive widgets are on screen, for scripts that drive the window.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>

namespace engine {
class Scene;
}

namespace app {

// Writes, to `path` (through a file beside it renamed over it, so a reader never sees half a
// report), one line per active selectable widget (buttons, toggles, fields, lists):
//   path<TAB>x y w h<TAB>hit<TAB>state<TAB>label
// where path names the objects from the root down ("Canvas/TopBar/EditButton"), x y w h is
// the widget's rectangle in drawn pixels from the window's top-left corner (rounded), hit is
// 1 when a touch at its centre reaches the widget (nothing covers it), state is "on" or "off"
// for a toggle and "-" otherwise, and label is its first text, tabs and line breaks as
// spaces. The first line is "frame N W H": the drawn frame's number and `screen`, the size
// drawn in pixels (the window's, unless a resolution level draws smaller and scales up).
// Errors are logged once and then ignored.
void writeSceneDump(
    engine::Scene& scene, glm::ivec2 screen, long long frame, const std::filesystem::path& path);

} // namespace app
