// A mask changes what the canvases hold, so it invalidates them.
#include "engine/ui/RectMask2D.h"

#include "engine/ui/CanvasSet.h"

namespace engine::ui {

void RectMask2D::onEnable()
{
    CanvasSet::invalidate();
}
void RectMask2D::onDisable()
{
    CanvasSet::invalidate();
}

} // namespace engine::ui
