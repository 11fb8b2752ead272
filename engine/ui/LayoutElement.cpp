// Layout element values.
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutRebuilder.h"

#include <cmath>

namespace engine::ui {

// Keeps one object's explicit sizes per axis; each setter stores a value and marks the object's
// rect, and the next rebuild reads the values back through layoutSizes().
void LayoutElement::setIgnoreLayout(bool value)
{
    ignoreLayout_ = value;
    markDirty();
}

void LayoutElement::set(int index, float value)
{
    // NaN and infinity become -1, the unset value.
    values_[index] = std::isfinite(value) ? value : -1.0f;
    markDirty();
}

void LayoutElement::markDirty()
{
    if (object())
        if (auto* rt = object()->rectTransform())
            LayoutRebuilder::markLayoutForRebuild(*rt);
}

LayoutSizes LayoutElement::layoutSizes(int axis) const
{
    const int base = axis == 0 ? 0 : 3;
    return { values_[base], values_[base + 1], values_[base + 2] };
}

} // namespace engine::ui
