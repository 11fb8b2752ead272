// Row and column layout over the shared axis arithmetic.
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {

// Holds the settings of a row or column and runs it in two steps per axis. calculate() gathers the
// children's requests into sizes_, which a parent group reads, and place() later shares out the
// extent the group really got. A rebuild finishes both steps for width before starting on height,
// so heights can follow the new widths. The setters only store a value and mark the group;
// children move when the rebuild runs.
LayoutGroup::LayoutGroup(Axis axis)
    : axis_(axis)
{ }

void LayoutGroup::markDirty()
{
    LayoutRebuilder::markObject(object());
}

void LayoutGroup::setPadding(RectOffset value)
{
    padding_ = value;
    markDirty();
}
void LayoutGroup::setSpacing(float value)
{
    spacing_ = value;
    markDirty();
}
void LayoutGroup::setChildAlignment(TextAnchor value)
{
    childAlignment_ = value;
    markDirty();
}
void LayoutGroup::setChildControlWidth(bool value)
{
    control_[0] = value;
    markDirty();
}
void LayoutGroup::setChildControlHeight(bool value)
{
    control_[1] = value;
    markDirty();
}
void LayoutGroup::setChildForceExpandWidth(bool value)
{
    expand_[0] = value;
    markDirty();
}
void LayoutGroup::setChildForceExpandHeight(bool value)
{
    expand_[1] = value;
    markDirty();
}

std::vector<engine::RectTransform*> LayoutGroup::layoutChildren() const
{
    return LayoutRebuilder::layoutChildren(*object());
}

AxisSettings LayoutGroup::settingsFor(int axis) const
{
    AxisSettings s;
    if (axis == 0) {
        s.paddingStart = padding_.left;
        s.paddingEnd = padding_.right;
        s.alignment = anchorFactorX(childAlignment_);
    } else {
        s.paddingStart = padding_.top;
        s.paddingEnd = padding_.bottom;
        s.alignment = anchorFactorY(childAlignment_);
    }
    // Spacing counts only along axis_; the functions for the other axis never read it.
    s.spacing = spacing_;
    s.controlSize = control_[axis];
    s.forceExpand = expand_[axis];
    return s;
}

void LayoutGroup::calculate(int axis)
{
    std::vector<LayoutSizes> children;
    for (auto* rt : layoutChildren()) {
        LayoutSizes s = LayoutRebuilder::sizesOf(*rt, axis);
        // A child the group does not size counts at its current extent. The measuring functions
        // take that extent from preferred, so it must be written there before the push. The
        // flexible weight stays as asked.
        if (!control_[axis])
            s.min = s.preferred = rt->rect().size[axis];
        children.push_back(s);
    }
    const AxisSettings s = settingsFor(axis);
    sizes_[axis] = axis == static_cast<int>(axis_) ? groupSizesAlongAxis(children, s)
                                                   : groupSizesAcrossAxis(children, s);
}

void LayoutGroup::place(int axis)
{
    auto* own = object()->rectTransform();
    if (!own)
        return;
    // sizes, current and placed all follow this order, so index i means the same child in each of
    // them.
    const auto children = layoutChildren();
    std::vector<LayoutSizes> sizes;
    std::vector<float> current;
    for (auto* rt : children) {
        sizes.push_back(LayoutRebuilder::sizesOf(*rt, axis));
        current.push_back(rt->rect().size[axis]);
    }
    const AxisSettings s = settingsFor(axis);
    const float size = own->rect().size[axis];
    const auto placed = axis == static_cast<int>(axis_) ? layoutAlongAxis(sizes, current, size, s)
                                                        : layoutAcrossAxis(sizes, current, size, s);
    // Positions are distances from the left or top padding side, so the inset must be taken from
    // that same edge.
    const auto edge = axis == 0 ? engine::RectTransform::Edge::Left : engine::RectTransform::Edge::Top;
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->setInsetAndSizeFromParentEdge(edge, placed[i].position, placed[i].size);
}

void LayoutGroup::calculateLayoutInputHorizontal()
{
    calculate(0);
}
void LayoutGroup::calculateLayoutInputVertical()
{
    calculate(1);
}
void LayoutGroup::setLayoutHorizontal()
{
    place(0);
}
void LayoutGroup::setLayoutVertical()
{
    place(1);
}

void LayoutGroup::onEnable()
{
    markDirty();
}

void LayoutGroup::onDisable()
{
    // The parent chain may have laid this group out; it must look again.
    LayoutRebuilder::markParent(*object());
}

void LayoutGroup::lateUpdate()
{
    // The call also updates lastChildren_, so one change in the children marks the group once, not
    // on every frame.
    LayoutRebuilder::markWhenChildrenChange(*object(), lastChildren_);
}

void LayoutGroup::onRectTransformDimensionsChange()
{
    // A new extent changes the space to share out, so the children must be placed again.
    markDirty();
}

} // namespace engine::ui
