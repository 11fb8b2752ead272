// Layout group and fitter arithmetic.
#include "engine/ui/LayoutMath.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Turns the children's size requests and a group's settings into positions and sizes, and into the
// totals that the group reports to its own parent. Placing and measuring both pass each child
// through effective() first, so they work from the same view of it. The aspect and anchor helpers
// at the end are independent of the group functions. Nothing here keeps state between calls.
float finiteOr(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}

float flexibleOf(const LayoutSizes& c, const AxisSettings& s)
{
    const float flex = std::max(0.0f, finiteOr(c.flexible, 0));
    // Forced expansion raises the weight to at least 1, so a child asking for 0 still gets a
    // share, while one asking for 3 keeps 3.
    return s.forceExpand ? std::max(flex, 1.0f) : flex;
}

// The sizes the group works with: its own view of a child that it does not size.
LayoutSizes effective(const LayoutSizes& c, float current, const AxisSettings& s)
{
    LayoutSizes e;
    if (s.controlSize) {
        e.min = std::max(0.0f, finiteOr(c.min, 0));
        // Preferred never falls below min; the std::clamp in layoutAcrossAxis() needs that order.
        e.preferred = std::max(e.min, finiteOr(c.preferred, 0));
    } else {
        e.min = e.preferred = std::max(0.0f, finiteOr(current, 0));
    }
    e.flexible = flexibleOf(c, s);
    return e;
}

float currentAt(std::span<const float> sizes, std::size_t i)
{
    // A missing entry counts as size 0, so the list of current sizes may be shorter than the
    // children.
    return i < sizes.size() ? sizes[i] : 0.0f;
}

} // namespace

std::vector<AxisPlacement> layoutAlongAxis(std::span<const LayoutSizes> children,
    std::span<const float> currentSizes, float groupSize, const AxisSettings& s)
{
    std::vector<AxisPlacement> out(children.size());
    if (children.empty())
        return out;
    groupSize = std::max(0.0f, finiteOr(groupSize, 0));
    const float spacing = finiteOr(s.spacing, 0);
    // The count is unsigned, so the early return for no children must come first or the
    // subtraction would wrap.
    float totalMin = s.paddingStart + s.paddingEnd + spacing * static_cast<float>(children.size() - 1);
    float totalPreferred = totalMin;
    float totalFlexible = 0;
    std::vector<LayoutSizes> eff;
    eff.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        eff.push_back(effective(children[i], currentAt(currentSizes, i), s));
        totalMin += eff.back().min;
        totalPreferred += eff.back().preferred;
        totalFlexible += eff.back().flexible;
    }
    // Two children of min 50 and preferred 100 with spacing 10 total 110 and 210. A group of 160
    // gives (160 - 110) / 100 = 0.5, so each slot is 75. When the totals are equal the division is
    // skipped.
    const float minToPreferred = totalPreferred > totalMin
        ? std::clamp((groupSize - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f)
        : 0.0f;
    // With the same children weighted 1 and 3, a group of 250 has 40 to spare, 10 per unit of
    // weight, which makes slots of 110 and 130.
    const float perFlexible = groupSize > totalPreferred && totalFlexible > 0
        ? (groupSize - totalPreferred) / totalFlexible
        : 0.0f;
    float pos = s.paddingStart;
    // Flexible children would use up the spare space, so the run as a whole shifts only when there
    // are none.
    if (totalFlexible == 0 && groupSize > totalPreferred)
        pos += (groupSize - totalPreferred) * std::clamp(finiteOr(s.alignment, 0), 0.0f, 1.0f);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const LayoutSizes& e = eff[i];
        const float slot = e.min + (e.preferred - e.min) * minToPreferred + e.flexible * perFlexible;
        const float size = s.controlSize ? slot : currentAt(currentSizes, i);
        // An uncontrolled child keeps its size and is aligned inside its slot: size 100 in a slot
        // of 150 at 0.5 moves 25.
        out[i] = { pos + (slot - size) * s.alignment, size };
        pos += slot + spacing;
    }
    return out;
}

std::vector<AxisPlacement> layoutAcrossAxis(std::span<const LayoutSizes> children,
    std::span<const float> currentSizes, float groupSize, const AxisSettings& s)
{
    std::vector<AxisPlacement> out(children.size());
    const float inner = std::max(0.0f, finiteOr(groupSize, 0) - s.paddingStart - s.paddingEnd);
    const float alignment = std::clamp(finiteOr(s.alignment, 0), 0.0f, 1.0f);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const LayoutSizes e = effective(children[i], currentAt(currentSizes, i), s);
        float size = currentAt(currentSizes, i);
        // A flexible child fills the inner space but never goes below its min; others stop at
        // preferred. With inner 200, min 20 and preferred 80 the size is 80, and alignment 0.5
        // puts it 60 past the padding.
        if (s.controlSize)
            size = e.flexible > 0 ? std::max(e.min, inner) : std::clamp(inner, e.min, e.preferred);
        out[i] = { s.paddingStart + (inner - size) * alignment, size };
    }
    return out;
}

LayoutSizes groupSizesAlongAxis(std::span<const LayoutSizes> children, const AxisSettings& s)
{
    LayoutSizes g;
    g.min = g.preferred = s.paddingStart + s.paddingEnd
        + (children.empty() ? 0 : finiteOr(s.spacing, 0) * static_cast<float>(children.size() - 1));
    for (const LayoutSizes& c : children) {
        // Preferred doubles as the current size here, which is where LayoutGroup::calculate() puts
        // the extent of a child it does not size.
        const LayoutSizes e = effective(c, c.preferred, s);
        g.min += e.min;
        g.preferred += e.preferred;
        g.flexible += e.flexible;
    }
    return g;
}

LayoutSizes groupSizesAcrossAxis(std::span<const LayoutSizes> children, const AxisSettings& s)
{
    LayoutSizes g;
    for (const LayoutSizes& c : children) {
        const LayoutSizes e = effective(c, c.preferred, s);
        // Children overlap on this axis, so the largest request decides instead of the sum;
        // padding is added once, afterwards.
        g.min = std::max(g.min, e.min);
        g.preferred = std::max(g.preferred, e.preferred);
        g.flexible = std::max(g.flexible, e.flexible);
    }
    g.min += s.paddingStart + s.paddingEnd;
    g.preferred += s.paddingStart + s.paddingEnd;
    return g;
}

glm::vec2 aspectFittedSize(AspectMode mode, float ratio, glm::vec2 own, glm::vec2 parent)
{
    auto usable = [](float v) { return std::isfinite(v) && v > 0; };
    if (!usable(ratio))
        return own;
    switch (mode) {
    case AspectMode::None:
        return own;
    case AspectMode::WidthControlsHeight:
        return std::isfinite(own.x) ? glm::vec2(own.x, own.x / ratio) : own;
    case AspectMode::HeightControlsWidth:
        return std::isfinite(own.y) ? glm::vec2(own.y * ratio, own.y) : own;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        if (!std::isfinite(parent.x) || !std::isfinite(parent.y) || parent.x < 0 || parent.y < 0)
            return own;
        // Handled before the division by parent.y below.
        if (parent.x == 0 || parent.y == 0)
            return mode == AspectMode::FitInParent ? glm::vec2(0) : own;
        const bool parentWider = parent.x / parent.y > ratio;
        // For a 200 by 100 parent and ratio 1, fitting goes by height and gives 100 by 100, while
        // enveloping goes by width and gives 200 by 200.
        const bool byHeight = mode == AspectMode::FitInParent ? parentWider : !parentWider;
        return byHeight ? glm::vec2(parent.y * ratio, parent.y) : glm::vec2(parent.x, parent.x / ratio);
    }
    }
    return own;
}

AnchorFold foldOffsetsIntoAnchors(
    glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax, glm::vec2 parentSize)
{
    AnchorFold f { anchorMin, anchorMax, offsetMin, offsetMax };
    for (int axis = 0; axis < 2; ++axis) {
        const float size = parentSize[axis];
        if (!std::isfinite(size) || size == 0)
            continue;
        // The edge stays where it was: in a parent 200 wide, anchor 0 with offset 20 becomes
        // anchor 0.1 with offset 0.
        f.anchorMin[axis] = anchorMin[axis] + offsetMin[axis] / size;
        f.anchorMax[axis] = anchorMax[axis] + offsetMax[axis] / size;
        f.offsetMin[axis] = 0;
        f.offsetMax[axis] = 0;
    }
    return f;
}

} // namespace engine::ui
