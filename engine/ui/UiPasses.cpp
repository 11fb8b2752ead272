// The UI's layout stage.
#include "engine/ui/UiPasses.h"

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {

void runUiLayoutPass(engine::Engine& engine)
{
    // Canvas group fields and texture pixels change without a setter the redraw mark sees.
    static std::uint64_t texturesSeen = 0;
    const std::uint64_t textures = engine::Texture2D::changeCount();
    if (textures != texturesSeen) {
        texturesSeen = textures;
        engine.markForRedraw();
    }
    if (CanvasGroup::takeChanges())
        engine.markForRedraw();
    // When the screen changed size, the root canvases were just sized to it: the groups
    // under them hear of their new sizes before this pass, so the whole interface follows
    // in this frame rather than the next. Other size changes keep their one-frame path;
    // looking for them on every frame would cost a walk of the scene.
    static glm::ivec2 screenSeen { -1 };
    if (const glm::ivec2 screen = engine.platform().screenSize(); screen != screenSeen) {
        screenSeen = screen;
        engine.scene().runRectChanges();
    }
    LayoutRebuilder::runPass();
    // Rects may have moved; the next raycast or drawing gathers the canvases again.
    CanvasSet::invalidate();
}

void installUiPasses(engine::Engine& engine)
{
    engine.setLayoutPass([](engine::Engine& e) { runUiLayoutPass(e); });
}

} // namespace engine::ui
