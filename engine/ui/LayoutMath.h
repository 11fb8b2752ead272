// The arithmetic of layout groups and fitters, free of scene objects so it can be tested alone.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace engine::ui {

// What one layout item asks for along one axis.
struct LayoutSizes {
    float min { 0 };
    float preferred { 0 };
    float flexible { 0 };
};

// Where one child lands along one axis: its distance from the group's start edge (left,
// or top for the vertical axis) and its size.
struct AxisPlacement {
    float position { 0 };
    float size { 0 };
};

struct AxisSettings {
    float paddingStart { 0 };
    float paddingEnd { 0 };
    float spacing { 0 };
    // 0 start, 0.5 middle, 1 end, from the child alignment.
    float alignment { 0 };
    bool controlSize { true };
    bool forceExpand { true };
};

// Children placed one after the other along the group's axis. `currentSizes` are the
// children's sizes now, kept when the group does not control sizes. The children share
// the space between their minimum and preferred sizes in proportion, then extra space by
// their flexible weights; with no flexible child the run is aligned as a whole.
std::vector<AxisPlacement> layoutAlongAxis(std::span<const LayoutSizes> children,
    std::span<const float> currentSizes, float groupSize, const AxisSettings& settings);

// Children placed across the group's axis, each on its own.
std::vector<AxisPlacement> layoutAcrossAxis(std::span<const LayoutSizes> children,
    std::span<const float> currentSizes, float groupSize, const AxisSettings& settings);

// The group's own sizes, for a parent group to lay it out.
LayoutSizes groupSizesAlongAxis(std::span<const LayoutSizes> children, const AxisSettings& settings);
LayoutSizes groupSizesAcrossAxis(std::span<const LayoutSizes> children, const AxisSettings& settings);

enum class AspectMode : int32_t {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4,
};

// The size an aspect fitter gives its rectangle. A ratio that is not a positive finite
// number, and zero or invalid sizes, leave `ownSize` unchanged, so no NaN or infinite
// size can come out.
glm::vec2 aspectFittedSize(AspectMode mode, float ratio, glm::vec2 ownSize, glm::vec2 parentSize);

// Anchors with the offsets folded in, relative to a parent of `parentSize`; an axis along
// which the parent has no usable size keeps its anchors and offsets.
struct AnchorFold {
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 offsetMin;
    glm::vec2 offsetMax;
};
AnchorFold foldOffsetsIntoAnchors(
    glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax, glm::vec2 parentSize);

} // namespace engine::ui
