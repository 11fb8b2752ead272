// The section column's height, taken from its layout group.
#include "editmode/SectionColumnFitter.h"

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ui/LayoutGroup.h"

#include <cmath>

// Has the layout group measure its sections late in the frame, then copies the preferred height to
// the rect and leaves the width alone.
void SectionColumnFitter::lateUpdate()
{
    auto* column = getComponent<engine::ui::VerticalLayoutGroup>();
    engine::RectTransform* rt = rectTransform();
    if (!column || !rt)
        return;
    column->calculateLayoutInputVertical();
    const float height = column->layoutSizes(1).preferred;
    // An unchanged height is not set again.
    if (std::isfinite(height) && height >= 0 && rt->sizeDelta().y != height)
        rt->setSizeDelta({ rt->sizeDelta().x, height });
}
