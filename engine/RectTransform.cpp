// Anchor arithmetic and the screen-to-rect projection.
#include "engine/RectTransform.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include <cmath>

namespace engine {

// Turns stored anchors, pivot, anchored position and size delta into a rectangle around the pivot,
// and maps it to world and screen space. Reading a rect climbs to the parent's rect through
// parentRect() and caches the result under the scene's geometry version. Edits that affect shape
// raise that version through shapeChanged(), which makes cached rects in the scene stale,
// descendants' included. Attaching links the component to its object's Transform and detaching
// unlinks it, both keeping the object in place.
RectTransform* RectTransform::parentRect() const
{
    auto* p = object()->parent();
    return p ? p->rectTransform() : nullptr;
}

Rect RectTransform::rect() const
{
    const std::uint64_t version = object()->scene().geometryVersion();
    if (cachedVersion == version)
        return cachedRect;
    auto* p = parentRect();
    cachedRect = rectIn(p ? p->rect() : Rect {});
    cachedVersion = version;
    return cachedRect;
}

void RectTransform::shapeChanged() const
{
    // Setters may run before the component has an object; there is then no scene version to raise.
    if (auto* o = object())
        o->scene().geometryChanged();
}

glm::vec2 RectTransform::anchorReference() const
{
    auto* p = parentRect();
    return anchorReferenceIn(p ? p->rect() : Rect {});
}

Rect RectTransform::rectIn(const Rect& parent) const
{
    // The anchors claim a share of the parent and the delta adds to it: a parent 400 wide with
    // anchors 0 and 1 and delta -20 gives 380. Equal anchors leave just the delta.
    glm::vec2 size = parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
    return { -pivot_ * size, size };
}

glm::vec2 RectTransform::anchorReferenceIn(const Rect& parent) const
{
    return parent.min + parent.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec2 RectTransform::offsetMin() const
{
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

void RectTransform::setOffsetMin(glm::vec2 v)
{
    const State before = state();
    glm::vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    // The opposite corner must stay put, so the pivot moves by its share of the change. With pivot
    // 0.5, position 0 and delta 100, moving the minimum from -50 to -30 gives delta 80 and
    // position 10; the maximum stays 50.
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    markIfChanged(before);
}

glm::vec2 RectTransform::offsetMax() const
{
    return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::setOffsetMax(glm::vec2 v)
{
    const State before = state();
    glm::vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    markIfChanged(before);
}

std::array<glm::vec3, 4> RectTransform::localCorners() const
{
    Rect r = rect();
    glm::vec2 a = r.min;
    glm::vec2 b = r.max();
    return { glm::vec3(a.x, a.y, 0), glm::vec3(a.x, b.y, 0), glm::vec3(b.x, b.y, 0), glm::vec3(b.x, a.y, 0) };
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const
{
    auto corners = localCorners();
    glm::mat4 m = object()->transform().localToWorld();
    for (auto& c : corners)
        c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size)
{
    const State before = state();
    int i = static_cast<int>(axis);
    glm::vec2 parentSize(0.0f);
    if (auto* p = parentRect())
        parentSize = p->rect().size;
    // Solves rectIn()'s size formula for the delta: 300 wanted in a parent 400 wide with anchors 0
    // and 1 stores -100.
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    markIfChanged(before);
}

void RectTransform::setInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const State before = state();
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // Measured from the chosen edge to the pivot: Right, inset 10, size 100, pivot 0.5 gives -60,
    // so the rect spans -110 to -10 from that edge.
    anchoredPosition_[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    markIfChanged(before);
}

std::optional<glm::vec2> RectTransform::screenPointToLocalPoint(glm::vec2 screenPoint) const
{
    // The screen looks along +z onto the UI plane; intersect that ray with the rect's plane.
    glm::mat4 toWorld = object()->transform().localToWorld();
    glm::vec3 origin(toWorld[3]);
    glm::vec3 normal = glm::normalize(glm::vec3(toWorld * glm::vec4(0, 0, 1, 0)));
    glm::vec3 rayOrigin(screenPoint, 0.0f);
    glm::vec3 rayDir(0, 0, 1);
    float facing = glm::dot(rayDir, normal);
    // A zero z scale makes the normalized vector NaN, which the finite test catches before the
    // division.
    if (!std::isfinite(facing) || std::abs(facing) < 1e-6f)
        return std::nullopt;
    float t = glm::dot(origin - rayOrigin, normal) / facing;
    glm::vec3 hit = rayOrigin + rayDir * t;
    glm::vec4 local = glm::inverse(toWorld) * glm::vec4(hit, 1.0f);
    // A matrix flattened in x or y has no inverse, so its result is rejected here.
    if (!std::isfinite(local.x) || !std::isfinite(local.y))
        return std::nullopt;
    return glm::vec2(local);
}

bool RectTransform::containsScreenPoint(glm::vec2 screenPoint) const
{
    auto local = screenPointToLocalPoint(screenPoint);
    return local && rect().contains(*local);
}

bool RectTransform::takeSizeChange()
{
    glm::vec2 now = size();
    if (lastSize && *lastSize == now)
        return false;
    bool changed = lastSize.has_value();
    lastSize = now;
    return changed;
}

void RectTransform::onAttached()
{
    auto& t = object()->transform();
    if (t.rect_) {
        logWarning(
            "\"" + object()->name() + "\" already has a RectTransform; the second one lays out nothing");
        return;
    }
    // Keep the object where it was: its current local x/y becomes the anchored position.
    glm::vec3 p = t.position_;
    t.rect_ = this;
    shapeChanged();
    // The reference is subtracted because the layout adds it back: local x 30 with reference -200
    // stores 230.
    anchoredPosition_ = glm::vec2(p) - anchorReference();
}

void RectTransform::onDetached()
{
    auto& t = object()->transform();
    // A duplicate that was never linked must not unlink the first one.
    if (t.rect_ == this) {
        // Read the laid-out position while the link still exists, so the plain Transform continues
        // from it.
        t.position_ = t.localPosition();
        t.rect_ = nullptr;
        shapeChanged();
    }
}

bool screenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, glm::vec2& local)
{
    auto p = rect.screenPointToLocalPoint(screenPoint);
    if (!p)
        return false;
    // On failure the caller's value stays untouched.
    local = *p;
    return true;
}

} // namespace engine
