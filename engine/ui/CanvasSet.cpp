// Walking the scene into canvases; raycasts and drawing over them.
#include "engine/ui/CanvasSet.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentRoles.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Flattens the object tree into canvases sorted for drawing, each with its graphics and the clip,
// alpha, rect and matrix they were given on the way down. Raycasts and drawing read the same
// cached set through CanvasSet::of, raycasts from the last entry backwards and drawing from the
// first onwards. The set is rebuilt when the frame or the scene changes or after invalidate, which
// drawing calls before it reads.
struct Cache {
    engine::Scene* scene { nullptr };
    long long frame { -1 };
    bool valid { false };
    CanvasSet set;
};

// One cache serves all scenes, so asking for two scenes in turn rebuilds it each time.
Cache& cache()
{
    static Cache c;
    return c;
}

// The upright box around the four corners. A rotated rect gets a box larger than itself, so being
// inside it does not yet prove a hit.
engine::render::Rect screenBounds(const engine::RectTransform& rt)
{
    const auto corners = rt.worldCorners();
    engine::render::Rect r { glm::vec2(corners[0]), glm::vec2(corners[0]) };
    for (const auto& c : corners) {
        r.min = glm::min(r.min, glm::vec2(c));
        r.max = glm::max(r.max, glm::vec2(c));
    }
    return r;
}

bool inside(const engine::render::Rect& r, glm::vec2 p)
{
    return p.x >= r.min.x && p.y >= r.min.y && p.x <= r.max.x && p.y <= r.max.y;
}

// The rect's x and y edges on the screen turn clockwise when it was flipped over.
bool facesAway(const engine::RectTransform& rt)
{
    const auto c = rt.worldCorners();
    const glm::vec2 x(c[3] - c[0]);
    const glm::vec2 y(c[1] - c[0]);
    // With x = (10, 0) and y = (0, 5) the cross product is 50; mirrored, x = (-10, 0) gives -50. A
    // rect seen edge-on gives 0 and does not count as facing away.
    return x.x * y.y - x.y * y.x < 0.0f;
}

} // namespace

void CanvasSet::invalidate()
{
    cache().valid = false;
}

const CanvasSet& CanvasSet::of(engine::Scene& scene)
{
    Cache& c = cache();
    const long long frame = scene.engine() ? scene.engine()->time().frameCount() : -1;
    // Without an engine the frame is -1 and the set is rebuilt on every call, as nothing tells one
    // frame from the next. The reference returned is to the shared set, so a later rebuild changes
    // what it shows.
    if (!c.valid || c.scene != &scene || c.frame != frame || frame < 0) {
        c.set.build(scene);
        c.scene = &scene;
        c.frame = frame;
        c.valid = true;
    }
    return c.set;
}

void CanvasSet::build(engine::Scene& scene)
{
    canvases_.clear();
    clips_.clear();
    roots_.clear();

    // What an object hands down, passed by value so that a change reaches its descendants but not
    // its siblings. canvas and clip are indices into canvases_ and clips_, -1 for none; they stay
    // good while the vectors grow, where pointers would not.
    struct State {
        int canvas;
        int32_t clip;
        bool raycastable;
        bool ignoreReversed;
        float alpha;
        glm::mat4 world;
        // The parent's rect, empty when it has none; with it each rect and matrix below is
        // found in constant time.
        engine::Rect parentRect;
    };
    auto walk = [&](auto& self, engine::SceneObject& o, State s) -> void {
        // Returning here leaves out the whole subtree, not just this object.
        if (!o.activeInHierarchy() || o.isDestroyPending())
            return;
        // Needs the parent's rect, so it comes before s.parentRect is replaced with this object's
        // own for the children.
        s.world = s.world * o.transform().localMatrixIn(s.parentRect);
        engine::RectTransform* rt = o.rectTransform();
        const engine::Rect ownRect = rt ? rt->rectIn(s.parentRect) : engine::Rect {};
        s.parentRect = ownRect;
        // One pass over the components, through the role cache.
        engine::Canvas* canvas = nullptr;
        RectMask2D* mask = nullptr;
        GraphicRaycaster* raycaster = nullptr;
        // Filled and used before the walk goes down to the children, so one list serves all.
        static std::vector<Graphic*> graphics;
        graphics.clear();
        for (int i = 0; i < o.componentCount(); ++i) {
            engine::Component* c = o.component(i);
            if (!c->enabled())
                continue;
            const ComponentRoles& r = rolesOf(c);
            if (auto* g = r.canvasGroup) {
                // Starting again from full alpha drops what came from above: below a group of 0.5,
                // a group of 0.8 gives 0.8 here instead of 0.4.
                if (g->ignoreParentGroups) {
                    s.alpha = 1;
                    s.raycastable = true;
                }
                s.alpha *= std::isfinite(g->alpha) ? std::clamp(g->alpha, 0.0f, 1.0f) : 1.0f;
                s.raycastable = s.raycastable && g->blocksRaycasts;
            }
            if (r.canvas && !canvas)
                canvas = r.canvas;
            if (r.mask && !mask)
                mask = r.mask;
            if (r.raycaster && !raycaster)
                raycaster = r.raycaster;
            if (r.graphic)
                graphics.push_back(r.graphic);
        }
        if (canvas) {
            const bool root = s.canvas < 0;
            if (root)
                roots_.emplace_back(canvas);
            // A nested canvas that does not override sorting gets no entry; its graphics join
            // those of the canvas around it.
            if (root || canvas->overrideSorting()) {
                canvases_.push_back({ canvas, canvas->sortingOrder(), {} });
                s.canvas = static_cast<int>(canvases_.size() - 1);
                // An overriding nested canvas takes hits only with an enabled raycaster on the
                // same object.
                if (!root)
                    s.raycastable = s.raycastable && raycaster;
            }
            if (raycaster)
                s.ignoreReversed = raycaster->ignoreReversedGraphics;
        }
        if (s.canvas >= 0) {
            if (mask && rt) {
                engine::render::Rect r = screenBounds(*rt);
                if (s.clip >= 0) {
                    const auto& outer = clips_[static_cast<std::size_t>(s.clip)];
                    r.min = glm::max(r.min, outer.min);
                    // The outer max keeps masks that do not overlap from giving an inverted rect:
                    // 0..10 within 20..30 becomes 20..20, with no width.
                    r.max = glm::max(glm::min(r.max, outer.max), r.min);
                }
                clips_.push_back(r);
                // Set before the graphics are recorded, so a mask also clips those on its own
                // object.
                s.clip = static_cast<int32_t>(clips_.size() - 1);
            }
            if (!graphics.empty()) {
                engine::render::Rect bounds;
                if (rt) {
                    const engine::Rect& r = ownRect;
                    const glm::vec2 lo = r.min;
                    const glm::vec2 hi = r.max();
                    bounds.min = bounds.max = glm::vec2(s.world * glm::vec4(lo, 0, 1));
                    // The matrix may rotate or flip the rect, so all four corners are needed to
                    // find the extremes.
                    for (glm::vec2 c : { glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y) }) {
                        const glm::vec2 w(s.world * glm::vec4(c, 0, 1));
                        bounds.min = glm::min(bounds.min, w);
                        bounds.max = glm::max(bounds.max, w);
                    }
                }
                for (Graphic* g : graphics)
                    canvases_[static_cast<std::size_t>(s.canvas)].graphics.push_back({ g, s.clip,
                        s.raycastable, s.ignoreReversed, s.alpha, bounds, ownRect, s.world, rt != nullptr });
            }
        }
        // Going down after the object's own graphics are stored puts parents beneath children and
        // earlier siblings beneath later ones.
        for (int i = 0; i < o.childCount(); ++i)
            self(self, *o.child(i), s);
    };
    for (int i = 0; i < scene.rootCount(); ++i)
        walk(walk, *scene.rootObject(i),
            State { -1, -1, true, false, 1.0f, glm::mat4(1.0f), engine::Rect {} });
    // Canvases of equal order keep their hierarchy order because the sort is stable. Sorting moves
    // the entries that State::canvas points at, so it has to wait until the walk is over; clip
    // indices are not affected.
    std::stable_sort(canvases_.begin(), canvases_.end(),
        [](const CanvasEntry& a, const CanvasEntry& b) { return a.sortingOrder < b.sortingOrder; });
}

std::vector<RaycastResult> raycastAll(engine::Scene& scene, glm::vec2 p)
{
    std::vector<RaycastResult> hits;
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return hits;
    const CanvasSet& set = CanvasSet::of(scene);
    const auto& canvases = set.canvases();
    // Both lists are in drawing order, so walking them backwards gives the front-most hit first
    // without a sort.
    for (int ci = static_cast<int>(canvases.size()) - 1; ci >= 0; --ci) {
        const auto& entry = canvases[static_cast<std::size_t>(ci)];
        for (int gi = static_cast<int>(entry.graphics.size()) - 1; gi >= 0; --gi) {
            const auto& ge = entry.graphics[static_cast<std::size_t>(gi)];
            Graphic* g = ge.graphic.get();
            if (!ge.raycastable || !inside(ge.bounds, p))
                continue;
            // The set may be older than the latest changes, so whether the graphic still exists,
            // is enabled and wants hits is asked again here.
            if (!g || !g->raycastTarget() || !g->isActiveAndEnabled())
                continue;
            auto* rt = g->object()->rectTransform();
            if (!rt)
                continue;
            if (ge.clip >= 0 && !inside(set.clips()[static_cast<std::size_t>(ge.clip)], p))
                continue;
            if (ge.ignoreReversed && facesAway(*rt))
                continue;
            const auto local = rt->screenPointToLocalPoint(p);
            // The exact test, in the rect's own plane: it rejects points that lie in the bounding
            // box but outside a rotated rect. hitAt comes last and has the final say.
            if (!local || !rt->rect().contains(*local) || !g->hitAt(*local))
                continue;
            hits.push_back({ g->object(), g, entry.canvas.get(), entry.sortingOrder, ci, gi });
        }
    }
    return hits;
}

void collectDrawCommands(engine::Scene& scene, engine::render::DrawList& list)
{
    // The entries' rects and matrices are drawn from, so they must be today's: the layout
    // pass invalidates the set anyway, and a raycast since then may have gathered it before
    // a size-change callback moved something.
    CanvasSet::invalidate();
    const CanvasSet& set = CanvasSet::of(scene);
    for (const auto& entry : set.canvases()) {
        list.beginCanvas(entry.sortingOrder);
        for (const auto& ge : entry.graphics) {
            Graphic* g = ge.graphic.get();
            if (!g || !g->isActiveAndEnabled())
                continue;
            // One push is enough under nested masks, as each stored clip is already cut to those
            // around it.
            if (ge.clip >= 0)
                list.pushClip(set.clips()[static_cast<std::size_t>(ge.clip)]);
            // The context points into the cached set, so its rect and matrix hold only until the
            // next rebuild.
            g->emit(list, DrawContext { ge.alpha, ge.hasRect ? &ge.rect : nullptr, &ge.world });
            if (ge.clip >= 0)
                list.popClip();
        }
        list.endCanvas();
    }
}

} // namespace engine::ui
