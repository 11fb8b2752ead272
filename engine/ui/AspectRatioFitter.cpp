// Aspect fitting in the layout pass.
#include "engine/ui/AspectRatioFitter.h"

#include "engine/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

#include <cmath>

namespace engine::ui {

// Changing the mode or ratio only asks for a layout rebuild, as enabling and a size change do; the
// rect is written later, when setLayoutHorizontal and setLayoutVertical hand their axis to apply.
// It computes the whole fitted size each time but changes the size on that one axis only.
void AspectRatioFitter::setAspectMode(AspectMode mode)
{
    mode_ = mode;
    markDirty();
}

void AspectRatioFitter::setAspectRatio(float ratio)
{
    ratio_ = ratio;
    markDirty();
}

void AspectRatioFitter::markDirty()
{
    if (object())
        if (auto* rt = object()->rectTransform())
            LayoutRebuilder::markLayoutForRebuild(*rt);
}

void AspectRatioFitter::apply(int axis)
{
    auto* rt = object()->rectTransform();
    if (!rt || mode_ == AspectMode::None)
        return;
    const glm::vec2 own = rt->rect().size;
    auto* parent = rt->parentRect();
    const glm::vec2 parentSize = parent ? parent->rect().size : glm::vec2(0);
    const glm::vec2 fitted = aspectFittedSize(mode_, ratio_, own, parentSize);
    if (!std::isfinite(fitted.x) || !std::isfinite(fitted.y))
        return;
    if (mode_ == AspectMode::FitInParent || mode_ == AspectMode::EnvelopeParent) {
        if (!parent)
            return;
        rt->setAnchors(glm::vec2(0), glm::vec2(1));
        rt->setAnchoredPosition(glm::vec2(0));
        glm::vec2 delta = rt->sizeDelta();
        // Anchored to the parent's corners, a rect's sizeDelta is its size beyond the parent's:
        // 150 fitted into 200 gives -50.
        delta[axis] = fitted[axis] - parentSize[axis];
        rt->setSizeDelta(delta);
        return;
    }
    // The driven axis is height (1) or width (0); the call for the other axis changes nothing.
    const int controlled = mode_ == AspectMode::WidthControlsHeight ? 1 : 0;
    if (axis == controlled)
        rt->setSizeWithCurrentAnchors(static_cast<engine::RectTransform::Axis>(axis), fitted[axis]);
}

void AspectRatioFitter::setLayoutHorizontal()
{
    apply(0);
}
void AspectRatioFitter::setLayoutVertical()
{
    apply(1);
}

} // namespace engine::ui
