// Hooks the UI toolkit into the engine's frame: canvas sizing and layout.
#pragma once

#include "engine/Engine.h"

namespace engine::ui {

// Sets the engine's layout pass (after the engine has sized the root canvases): runs the
// layout rebuilds marked during the frame. Drawing is collectDrawCommands (CanvasSet.h),
// called from the render pass.
void installUiPasses(engine::Engine& engine);

// One layout pass, as installUiPasses runs it each frame.
void runUiLayoutPass(engine::Engine& engine);

} // namespace engine::ui
