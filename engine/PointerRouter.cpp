// The pointer state machines and handler lookup.
#include "engine/PointerRouter.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/HitTester.h"
#include "engine/SceneObject.h"

#include <algorithm>

namespace engine {

namespace {

// The active and enabled components of object that implement Handler.
template <class Handler> std::vector<Handle<Component>> handlersOn(SceneObject* object)
{
    // Handles rather than pointers, since a handler called early in the list may destroy a
    // component further down.
    std::vector<Handle<Component>> out;
    if (!object || !object->activeInHierarchy())
        return out;
    for (int i = 0; i < object->componentCount(); ++i) {
        Component* c = object->component(i);
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c))
            out.emplace_back(c);
    }
    return out;
}

// Starts at from itself and walks up to the root. Objects that are inactive, or whose matching
// components are all disabled, are passed over; a null from gives null.
template <class Handler> SceneObject* nearestWith(SceneObject* from)
{
    for (auto* o = from; o; o = o->parent())
        if (!handlersOn<Handler>(o).empty())
            return o;
    return nullptr;
}

// Calls fn(handler, event) on every Handler component of object; each gets its start first.
template <class Handler, class Fn> void deliver(SceneObject* object, const char* name, Fn fn)
{
    // The list is fixed before the first call, so a component added by one of these handlers does
    // not get the current event.
    for (auto& h : handlersOn<Handler>(object)) {
        Component* c = h.get();
        if (!c || !c->scene().prepareForEvent(*c))
            continue;
        Scene::guarded(c, name, [&] { fn(*dynamic_cast<Handler*>(c)); });
    }
}

// The right and middle mouse buttons share the mouse with the left one, which alone
// tracks hovering so that enter and exit come once.
bool tracksHover(int pointerId)
{
    return pointerId >= 0 || pointerId == mouseLeftPointer;
}

PointerButton buttonOf(int pointerId)
{
    if (pointerId == mouseRightPointer)
        return PointerButton::Right;
    if (pointerId == mouseMiddlePointer)
        return PointerButton::Middle;
    return PointerButton::Left;
}

} // namespace

PointerRouter::PointerRouter(Engine& engine)
    : engine(engine)
{ }

PointerRouter::State& PointerRouter::stateFor(int pointerId)
{
    // The state outlives a press: up and cancel leave it in the map, and the next down reads its
    // lastPress, clickTime and clickCount to count multiple clicks.
    auto [it, added] = pointers.try_emplace(pointerId);
    if (added) {
        it->second.data.pointerId = pointerId;
        it->second.data.button = buttonOf(pointerId);
        // A new mouse button starts where the mouse already is.
        if (isMousePointer(pointerId))
            for (auto& [id, s] : pointers)
                if (id != pointerId && isMousePointer(id)) {
                    // Without this the first press of the right button would report a delta
                    // measured from the origin.
                    it->second.data.position = s.data.position;
                    break;
                }
    }
    return it->second;
}

const PointerEvent* PointerRouter::pointer(int pointerId) const
{
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second.data;
}

bool PointerRouter::isPressed(int pointerId) const
{
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.pressed;
}

bool PointerRouter::anyPressed() const
{
    for (const auto& [id, state] : pointers)
        if (state.pressed)
            return true;
    return false;
}

bool PointerRouter::isPointerOverObject(int pointerId) const
{
    auto it = pointers.find(pointerId);
    // front() is the object hit itself, as the chain is stored from the hit upward. The right and
    // middle buttons keep an empty chain, so they answer false.
    return it != pointers.end() && !it->second.hovered.empty() && it->second.hovered.front();
}

SceneObject* PointerRouter::hitAt(glm::vec2 position)
{
    auto* tester = engine.hitTester();
    // Without a hit tester every position counts as empty space.
    return tester ? tester->hitTest(position) : nullptr;
}

void PointerRouter::setSelected(SceneObject* object)
{
    if (selected_.get() == object)
        return;
    Handle<SceneObject> previous = selected_;
    // Changed before either handler runs, so onDeselect already sees the new selection and can
    // replace it. A null object just clears the selection.
    selected_ = Handle<SceneObject>(object);
    if (auto* p = previous.get())
        deliver<DeselectHandler>(p, "onDeselect", [](DeselectHandler& h) { h.onDeselect(); });
    // A deselect handler may have chosen another selection; that one stands.
    if (auto* s = selected_.get(); s && s == object)
        deliver<SelectHandler>(s, "onSelect", [](SelectHandler& h) { h.onSelect(); });
}

void PointerRouter::handle(const InputEvent& event)
{
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, PointerDown>) {
                down(e.pointerId, e.position);
            } else if constexpr (std::is_same_v<E, PointerMove>) {
                if (isMousePointer(e.pointerId)) {
                    // One mouse: every button's state moves, the left one at least (hover).
                    stateFor(mouseLeftPointer);
                    for (auto& [id, s] : pointers)
                        if (isMousePointer(id))
                            move(s, e.position);
                } else if (auto it = pointers.find(e.pointerId); it != pointers.end() && it->second.pressed) {
                    // A touch that is not down is ignored, so moves that still arrive after its
                    // cancel have no effect.
                    move(it->second, e.position);
                }
            } else if constexpr (std::is_same_v<E, PointerUp>) {
                if (auto it = pointers.find(e.pointerId); it != pointers.end())
                    up(it->second, e.position);
            } else if constexpr (std::is_same_v<E, PointerCancel>) {
                if (auto it = pointers.find(e.pointerId); it != pointers.end())
                    cancel(it->second);
            } else if constexpr (std::is_same_v<E, FocusLost>) {
                // Pointers that are not pressed are left as they are, so the mouse keeps its hover
                // chain.
                for (auto& [id, s] : pointers)
                    cancel(s);
            } else if constexpr (std::is_same_v<E, Scroll>) {
                scroll(e.delta);
            }
        },
        event);
}

// Compares the old chain of hovered objects with the new one and tells only those that differ.
// Going from label, button, panel to icon, button, panel, the label gets an exit and the icon an
// enter, while button and panel hear nothing. Exits run from the innermost object outward, enters
// from the outermost inward.
void PointerRouter::updateHover(State& state, SceneObject* hit)
{
    if (!tracksHover(state.data.pointerId)) {
        state.data.current = Handle<SceneObject>(hit);
        return;
    }
    std::vector<Handle<SceneObject>> chain;
    for (auto* o = hit; o; o = o->parent())
        chain.emplace_back(o);
    auto contains = [](const std::vector<Handle<SceneObject>>& list, const Handle<SceneObject>& h) {
        return std::find(list.begin(), list.end(), h) != list.end();
    };
    auto old = std::move(state.hovered);
    // Stored before any handler runs, so handlers that ask about hovering see the new chain.
    state.hovered = chain;
    state.data.current = Handle<SceneObject>(hit);
    // One copy serves all these handlers: a used flag set by one is seen by the next, but never
    // written back to the state.
    PointerEvent event = state.data;
    for (auto& h : old)
        if (auto* o = h.get(); o && !contains(chain, h))
            deliver<PointerExitHandler>(
                o, "onPointerExit", [&](PointerExitHandler& x) { x.onPointerExit(event); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto* o = it->get(); o && !contains(old, *it))
            deliver<PointerEnterHandler>(
                o, "onPointerEnter", [&](PointerEnterHandler& x) { x.onPointerEnter(event); });
}

void PointerRouter::exitAll(State& state)
{
    // A null hit makes an empty chain, so every object still hovered gets its exit.
    updateHover(state, nullptr);
}

void PointerRouter::down(int pointerId, glm::vec2 position)
{
    State& state = stateFor(pointerId);
    // A second down without an up between them first ends the old press as cancelled, so its
    // handlers still get their pointer up.
    if (state.pressed)
        cancel(state);
    auto& d = state.data;
    // A touch lands anew, and its stored position belongs to the previous touch, so the distance
    // from there is not a movement.
    d.delta = isMousePointer(pointerId) ? position - d.position : glm::vec2(0.0f);
    d.position = position;
    d.pressPosition = position;
    d.scrollDelta = glm::vec2(0.0f);
    d.dragging = false;
    d.cancelled = false;
    d.used = false;
    SceneObject* hit = hitAt(position);
    // The enter, exit, select and down handlers below may destroy the hit object, so it is read
    // from this handle again after each of those stages.
    Handle<SceneObject> hitHandle(hit);
    updateHover(state, hit);
    hit = hitHandle.get();
    d.rawPointerPress = hitHandle;

    // Pressing where nothing upward is selectable passes null and clears the selection.
    setSelected(nearestWith<SelectHandler>(hitHandle.get()));

    hit = hitHandle.get();
    SceneObject* press = nearestWith<PointerDownHandler>(hit);
    double now = engine.time().unscaledTime();
    // A press handler takes precedence over a click handler. If a child handles only presses and
    // its parent only clicks, the child becomes pointerPress and the parent gets no click on
    // release.
    SceneObject* clickTarget = press ? press : nearestWith<PointerClickHandler>(hit);
    // The time runs from the previous press, not the first, so a series goes on counting 1, 2, 3
    // as long as each gap stays below multiClickSeconds. Another target, or none, starts again at
    // 1.
    if (clickTarget && state.lastPress.get() == clickTarget && now - d.clickTime < multiClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = Handle<SceneObject>(clickTarget);
    // Kept apart from pointerPress, which endPress clears before the next press can compare it.
    state.lastPress = d.pointerPress;
    // Set before onPointerDown, so isPressed is already true inside the handlers.
    state.pressed = true;
    state.eligibleForClick = true;
    if (press) {
        PointerEvent event = d;
        deliver<PointerDownHandler>(
            press, "onPointerDown", [&](PointerDownHandler& h) { h.onPointerDown(event); });
    }
    // Looked up after the down handlers have run, so it reflects what they enabled, disabled or
    // destroyed.
    SceneObject* drag = nearestWith<DragHandler>(hitHandle.get());
    d.pointerDrag = Handle<SceneObject>(drag);
    if (drag) {
        PointerEvent event = d;
        deliver<InitializePotentialDragHandler>(drag, "onInitializePotentialDrag",
            [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(event); });
    }
}

void PointerRouter::move(State& state, glm::vec2 position)
{
    auto& d = state.data;
    d.delta = position - d.position;
    d.position = position;
    // A move to the same place is dropped while something is hovered. With an empty chain the hit
    // test runs again, since an object may have come under a resting pointer.
    if (d.delta == glm::vec2(0.0f) && !state.hovered.empty())
        return;
    updateHover(state, hitAt(position));
    if (!state.pressed)
        return;
    SceneObject* drag = d.pointerDrag.get();
    // Measured from the press and not from the last event, so slow movement adds up. If threshold
    // were 10, a press at (100, 100) would not drag at (104, 100), 4 pixels away, but would at
    // (108, 106), exactly 10 away.
    if (drag && !d.dragging && glm::length(position - d.pressPosition) >= threshold) {
        // When the drag belongs to another object, such as a list around a button, the pressed
        // object gets its up now and loses the click. An object that takes both keeps its press
        // and can still be clicked after the drag.
        if (auto* press = d.pointerPress.get(); press && press != drag) {
            PointerEvent event = d;
            deliver<PointerUpHandler>(
                press, "onPointerUp", [&](PointerUpHandler& h) { h.onPointerUp(event); });
            d.pointerPress.reset();
            state.eligibleForClick = false;
        }
        // Set before the copy is made, so onBeginDrag sees dragging as true. The same move then
        // goes on to onDrag.
        d.dragging = true;
        PointerEvent event = d;
        deliver<BeginDragHandler>(drag, "onBeginDrag", [&](BeginDragHandler& h) { h.onBeginDrag(event); });
    }
    if (d.dragging)
        if (auto* target = d.pointerDrag.get()) {
            PointerEvent event = d;
            deliver<DragHandler>(target, "onDrag", [&](DragHandler& h) { h.onDrag(event); });
        }
}

void PointerRouter::up(State& state, glm::vec2 position)
{
    auto& d = state.data;
    d.delta = position - d.position;
    d.position = position;
    // A button released after its press was cancelled only updates the position.
    if (!state.pressed)
        return;
    SceneObject* hit = hitAt(position);
    Handle<SceneObject> hitHandle(hit);
    updateHover(state, hit);
    d.current = hitHandle;
    // Up, click, drop and end of drag share this copy in that order, so each can see a used flag
    // set earlier. The state itself is cleared only after the last of them.
    PointerEvent event = d;
    if (auto* press = d.pointerPress.get()) {
        deliver<PointerUpHandler>(press, "onPointerUp", [&](PointerUpHandler& h) { h.onPointerUp(event); });
        SceneObject* clickTarget = nearestWith<PointerClickHandler>(hitHandle.get());
        // A click needs the release to find the same object that took the press. pointerPress is
        // read again because onPointerUp may have destroyed that object.
        if (state.eligibleForClick && clickTarget && clickTarget == d.pointerPress.get())
            deliver<PointerClickHandler>(
                clickTarget, "onPointerClick", [&](PointerClickHandler& h) { h.onPointerClick(event); });
    }
    if (d.dragging) {
        if (auto* drop = nearestWith<DropHandler>(hitHandle.get()))
            deliver<DropHandler>(drop, "onDrop", [&](DropHandler& h) { h.onDrop(event); });
        if (auto* drag = d.pointerDrag.get())
            deliver<EndDragHandler>(drag, "onEndDrag", [&](EndDragHandler& h) { h.onEndDrag(event); });
    }
    endPress(state);
    // A lifted finger no longer hovers over anything, whereas the mouse stays where it is and
    // keeps its chain.
    if (!isMousePointer(d.pointerId))
        exitAll(state);
}

void PointerRouter::cancel(State& state)
{
    if (!state.pressed)
        return;
    auto& d = state.data;
    // Copied into the event below, so handlers can tell this up or end of drag from a normal one;
    // neither click nor drop is sent. The next down resets it.
    d.cancelled = true;
    PointerEvent event = d;
    if (auto* press = d.pointerPress.get())
        deliver<PointerUpHandler>(press, "onPointerUp", [&](PointerUpHandler& h) { h.onPointerUp(event); });
    if (d.dragging)
        if (auto* drag = d.pointerDrag.get())
            deliver<EndDragHandler>(drag, "onEndDrag", [&](EndDragHandler& h) { h.onEndDrag(event); });
    endPress(state);
    if (!isMousePointer(d.pointerId))
        exitAll(state);
}

// Clears what belongs to one press, but leaves the click count, click time and lastPress for the
// next one.
void PointerRouter::endPress(State& state)
{
    state.pressed = false;
    state.eligibleForClick = false;
    state.data.dragging = false;
    state.data.pointerPress.reset();
    state.data.pointerDrag.reset();
}

void PointerRouter::scroll(glm::vec2 delta)
{
    State& state = stateFor(mouseLeftPointer);
    state.data.scrollDelta = delta;
    // Uses the mouse position from the last event, so a move has to arrive before the scroll it
    // belongs to.
    SceneObject* hit = hitAt(state.data.position);
    if (auto* target = nearestWith<ScrollHandler>(hit)) {
        PointerEvent event = state.data;
        // Set only in the copy, so that the hover state goes on changing through updateHover
        // alone.
        event.current = Handle<SceneObject>(hit);
        deliver<ScrollHandler>(target, "onScroll", [&](ScrollHandler& h) { h.onScroll(event); });
    }
    // Cleared so that later move and press events, which copy this data, do not carry an old
    // scroll.
    state.data.scrollDelta = glm::vec2(0.0f);
}

} // namespace engine
