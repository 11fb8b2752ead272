// The widget rectangle report written at each drawn frame when TARVIC_SCENE_DUMP names a file.
#include "app/SceneDump.h"

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace app {

namespace {

// Each break or tab is swapped one for one, so "Play\r\nnow" becomes "Play", two spaces, "now"; a
// raw one would split the report's fields or lines.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Walks depth first, a parent's line before its children's. An inactive object ends its whole
// branch, while an active one without a usable selectable writes no line but still adds its name
// to the path and has its children visited.
void dumpObject(engine::Scene& scene, engine::SceneObject& object, const std::string& parentPath,
    glm::ivec2 screen, std::ostringstream& out)
{
    if (!object.activeInHierarchy())
        return;
    const std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    auto* selectable = object.getComponent<engine::ui::Selectable>();
    if (selectable && selectable->isActiveAndEnabled() && object.rectTransform()) {
        const auto corners = object.rectTransform()->worldCorners();
        // Corners 0 and 2 are opposite; sorting them keeps width and height from going negative on
        // a mirrored widget. Corners (100, 900) and (300, 1000) on a screen 1080 high are written
        // as 100 80 200 100.
        const glm::vec2 low = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
        const glm::vec2 high = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
        const glm::vec2 centre = (low + high) * 0.5f;
        const auto hits = engine::ui::raycastAll(scene, centre);
        // Only the front hit counts, and one on a descendant, such as the label, counts for the
        // widget.
        const bool hit = !hits.empty() && hits.front().object && hits.front().object->isChildOf(&object);
        const auto* label = object.getComponentInChildren<engine::ui::Text>();
        const auto* toggle = object.getComponent<engine::ui::Toggle>();
        // The engine counts y up from the bottom; the window counts it down from the top.
        out << path << '\t' << std::lround(low.x) << ' ' << std::lround(screen.y - high.y) << ' '
            << std::lround(high.x - low.x) << ' ' << std::lround(high.y - low.y) << '\t' << (hit ? 1 : 0)
            << '\t' << (toggle ? (toggle->isOn() ? "on" : "off") : "-") << '\t'
            << (label ? oneLine(label->text()) : std::string()) << '\n';
    }
    for (int i = 0; i < object.childCount(); ++i)
        dumpObject(scene, *object.child(i), path, screen, out);
}

} // namespace

void writeSceneDump(
    engine::Scene& scene, glm::ivec2 screen, long long frame, const std::filesystem::path& path)
{
    // Shared by both failures below and never reset: after one warning, later frames still try to
    // write but stay silent.
    static bool failed = false;
    std::ostringstream out;
    out << "frame " << frame << ' ' << screen.x << ' ' << screen.y << '\n';
    for (int i = 0; i < scene.rootCount(); ++i)
        dumpObject(scene, *scene.rootObject(i), std::string(), screen, out);
    std::filesystem::path partial = path;
    partial += ".part";
    {
        // The enclosing block closes the stream, flushing its buffer, before the rename.
        std::ofstream file(partial, std::ios::trunc);
        file << out.str();
        if (!file) {
            if (!failed)
                engine::logWarning("the scene report cannot be written to " + partial.string());
            failed = true;
            // Leaves the last complete report at the final path untouched.
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error && !failed) {
        engine::logWarning("the scene report cannot be moved to " + path.string() + ": " + error.message());
        failed = true;
    }
}

} // namespace app
