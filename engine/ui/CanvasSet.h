// The canvases of a scene in drawing order, with their graphics, clips and groups.
#pragma once

#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Canvas;
}

namespace engine::ui {

class Graphic;

// One hit of a UI raycast.
struct RaycastResult {
    engine::SceneObject* object { nullptr };
    Graphic* graphic { nullptr };
    engine::Canvas* canvas { nullptr };
    int32_t sortingOrder { 0 };
    // Position of the canvas in drawing order and of the graphic within it.
    int canvasIndex { 0 };
    int depth { 0 };
};

// Built from the scene when first needed in a frame, and again after a graphic or mask
// was enabled or disabled and after each layout pass, so its bounds match what is on the
// screen: input, early in the frame, sees the previous frame's layout, as drawn. Main
// thread only.
class CanvasSet {
public:
    struct GraphicEntry {
        engine::Handle<Graphic> graphic;
        int32_t clip { -1 };
        bool raycastable { true };
        // Hit only while it faces the screen (its canvas's raycaster asks for that).
        bool ignoreReversed { false };
        float alpha { 1.0f };
        // Screen bounds of the graphic's rect when the set was built, for a quick reject.
        engine::render::Rect bounds;
        // The object's rect and local-to-screen matrix when the set was built, which
        // drawing uses rather than climbing to the root again for every graphic.
        engine::Rect rect;
        glm::mat4 world { 1.0f };
        bool hasRect { false };
    };
    struct CanvasEntry {
        engine::Handle<engine::Canvas> canvas;
        int32_t sortingOrder { 0 };
        std::vector<GraphicEntry> graphics;
    };

    static void invalidate();
    static const CanvasSet& of(engine::Scene& scene);

    const std::vector<CanvasEntry>& canvases() const { return canvases_; }
    // Screen-space clip rects, already intersected with the clips around them.
    const std::vector<engine::render::Rect>& clips() const { return clips_; }
    // Root canvases, in hierarchy order.
    const std::vector<engine::Handle<engine::Canvas>>& roots() const { return roots_; }

private:
    void build(engine::Scene& scene);

    std::vector<CanvasEntry> canvases_;
    std::vector<engine::render::Rect> clips_;
    std::vector<engine::Handle<engine::Canvas>> roots_;
};

// Every hit at a screen point, front-most first: canvases from the top down, and within a
// canvas later graphics first. Graphics under a group that blocks no raycasts, outside a
// mask, below their sprite's alpha threshold, or in a nested overriding canvas without a
// raycaster are not hit; rotated rects are tested in
// their own plane.
std::vector<RaycastResult> raycastAll(engine::Scene& scene, glm::vec2 screenPoint);

// Emits every canvas into the draw list in drawing order, with its clips. Gathers the
// canvases afresh, so what is drawn is where the objects are now.
void collectDrawCommands(engine::Scene& scene, engine::render::DrawList& list);

} // namespace engine::ui
