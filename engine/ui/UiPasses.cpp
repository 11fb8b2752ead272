// The UI's layout stage.
#include "engine/ui/UiPasses.h"

#include "engine/ui/CanvasSet.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {

void runUiLayoutPass(engine::Engine& engine)
{
    (void)engine;
    LayoutRebuilder::runPass();
    // Rects may have moved; the next raycast or drawing gathers the canvases again.
    CanvasSet::invalidate();
}

void installUiPasses(engine::Engine& engine)
{
    engine.setLayoutPass([](engine::Engine& e) { runUiLayoutPass(e); });
}

} // namespace engine::ui
