// The UI's layout stage.
#include "engine/ui/UiPasses.h"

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
    LayoutRebuilder::runPass();
    // Rects may have moved; the next raycast or drawing gathers the canvases again.
    CanvasSet::invalidate();
}

void installUiPasses(engine::Engine& engine)
{
    engine.setLayoutPass([](engine::Engine& e) { runUiLayoutPass(e); });
}

} // namespace engine::ui
