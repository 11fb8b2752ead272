// The UI layout model: a rectangle placed by anchors in its parent's rectangle.
#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

namespace engine {

// An axis-aligned rectangle in some local space: min corner and size.
struct Rect {
    glm::vec2 min { 0.0f };
    glm::vec2 size { 0.0f };

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    bool contains(glm::vec2 p) const
    {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Layout units are those of the root canvas; anchors and pivots are fractions in 0..1
// from the bottom left. The anchored position and size delta are the stored state; the
// rect, the local x/y and the offsets follow from them and the parent's rect whenever
// they are read, so a parent's resize moves its children without a layout pass. A rect
// without a parent rect lays itself out in a zero-sized rect at its parent's origin.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    glm::vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(glm::vec2 v) { assignShape(anchorMin_, v); }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(glm::vec2 v) { assignShape(anchorMax_, v); }
    void setAnchors(glm::vec2 min, glm::vec2 max)
    {
        assignShape(anchorMin_, min), assignShape(anchorMax_, max);
    }
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 v) { assignShape(pivot_, v); }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(glm::vec2 v) { assign(anchoredPosition_, v); }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 v) { assignShape(sizeDelta_, v); }

    // Distances of the lower-left and upper-right corners from their anchors.
    glm::vec2 offsetMin() const;
    void setOffsetMin(glm::vec2 v);
    glm::vec2 offsetMax() const;
    void setOffsetMax(glm::vec2 v);

    // The rectangle in this object's own space (the pivot at the origin). Kept from the last
    // call until the scene's geometry changes, so reading every rect of a deep tree costs
    // one computation per rect rather than one walk to the root for each.
    Rect rect() const;
    glm::vec2 size() const { return rect().size; }
    // Where the pivot sits in the parent's space when the anchored position is zero.
    glm::vec2 anchorReference() const;
    // The same two for a given parent rect (an empty one when the parent has no
    // RectTransform), so that a walk down the tree finds each in constant time instead of
    // climbing to the root for every object.
    Rect rectIn(const Rect& parent) const;
    glm::vec2 anchorReferenceIn(const Rect& parent) const;

    // Bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> localCorners() const;
    std::array<glm::vec3, 4> worldCorners() const;

    void setSizeWithCurrentAnchors(Axis axis, float size);
    void setInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Maps a screen point (backbuffer pixels, origin bottom left) onto this rect's plane,
    // in its local space. Empty when the plane is edge-on to the screen.
    std::optional<glm::vec2> screenPointToLocalPoint(glm::vec2 screenPoint) const;
    glm::vec2 worldToScreenPoint(glm::vec3 world) const { return glm::vec2(world); }
    bool containsScreenPoint(glm::vec2 screenPoint) const;

    // The parent's rect, or none when the parent has no RectTransform (or there is no parent).
    RectTransform* parentRect() const;

    // Fired by the layout stage when the rect's size has changed since the last frame,
    // after the components' onRectTransformDimensionsChange.
    Signal<> sizeChanged;

    // Compares the current size with the one last seen; true (and remembers it) when it
    // changed. The first look only records the size.
    bool takeSizeChange();

protected:
    void onAttached() override;
    void onDetached() override;

private:
    friend class Transform;

    // Setters mark the redraw only when a value really changes: the layout stage sets the
    // same values every frame.
    void assign(glm::vec2& field, glm::vec2 value)
    {
        if (field != value) {
            field = value;
            markForRedraw();
        }
    }
    struct State {
        glm::vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
        friend bool operator==(const State&, const State&) = default;
    };
    State state() const { return { anchorMin_, anchorMax_, anchoredPosition_, sizeDelta_ }; }
    // The same for the fields a rect's size follows from.
    void assignShape(glm::vec2& field, glm::vec2 value)
    {
        if (field != value) {
            field = value;
            shapeChanged();
            markForRedraw();
        }
    }
    void markIfChanged(const State& before)
    {
        if (!(state() == before)) {
            shapeChanged();
            markForRedraw();
        }
    }
    void shapeChanged() const;

    glm::vec2 anchorMin_ { 0.5f };
    glm::vec2 anchorMax_ { 0.5f };
    glm::vec2 pivot_ { 0.5f };
    glm::vec2 anchoredPosition_ { 0.0f };
    glm::vec2 sizeDelta_ { 100.0f };
    std::optional<glm::vec2> lastSize;
    mutable Rect cachedRect;
    // The scene's geometry version the cached rect was computed at; 0 is never current.
    mutable std::uint64_t cachedVersion { 0 };
};

// Screen-point conversion as a free function, under the name the panel code uses.
bool screenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, glm::vec2& local);

} // namespace engine
