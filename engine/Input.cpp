// Folding raw input events into per-frame state.
#include "engine/Input.h"

#include "engine/Platform.h"

#include <algorithm>

namespace engine {

namespace {

// Folds raw events into two kinds of state: what is held, which lasts until a release, and edges,
// deltas and typed text, which last one frame. beginFrame() must run before the frame's first
// apply(), because it wipes the per-frame part that apply() then builds up event by event. Pointer
// ids that map to a mouse button drive the button arrays, while other non-negative ids become
// entries in the touch list. Losing focus releases all that is held.
int mouseButtonOf(int pointerId)
{
    switch (pointerId) {
    case mouseLeftPointer:
        return 0;
    case mouseRightPointer:
        return 1;
    case mouseMiddlePointer:
        return 2;
    default:
        return -1;
    }
}

} // namespace

Input::Input(const Platform& platform)
    : platform(platform)
{ }

bool Input::keyBit(const KeyBits& bits, KeyCode key)
{
    // A negative code becomes a huge unsigned value, so the single upper bound check rejects it as
    // well.
    auto i = static_cast<std::size_t>(key);
    return i < keyCount && bits[i];
}

bool Input::anyKey() const
{
    return std::any_of(holding.begin(), holding.end(), [](bool b) { return b; })
        || std::any_of(mouseHeld.begin(), mouseHeld.end(), [](bool b) { return b; });
}

bool Input::getMouseButton(int button) const
{
    return button >= 0 && button < 3 && mouseHeld[static_cast<std::size_t>(button)];
}

bool Input::getMouseButtonDown(int button) const
{
    return button >= 0 && button < 3 && mouseDown[static_cast<std::size_t>(button)];
}

bool Input::getMouseButtonUp(int button) const
{
    return button >= 0 && button < 3 && mouseUp[static_cast<std::size_t>(button)];
}

// The pointer leads into touchList, so it may dangle once a new touch is added or beginFrame()
// removes lifted ones. A finger lifted this frame is still found.
const Touch* Input::touch(int fingerId) const
{
    for (auto& t : touchList)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

bool Input::isHandheld() const
{
    return platform.isHandheld();
}

glm::vec3 Input::acceleration() const
{
    return platform.acceleration();
}

void Input::beginFrame()
{
    down.fill(false);
    up.fill(false);
    anyDown = false;
    typed.clear();
    mouseDown.fill(false);
    mouseUp.fill(false);
    scroll = glm::vec2(0.0f);
    // A lifted touch stays listed for the rest of its frame so that pollers can see it end; it
    // goes here, at the start of the next one.
    std::erase_if(touchList, [](const Touch& t) { return t.lifted; });
    for (auto& t : touchList) {
        // A finger that sends no event this frame keeps this phase; a move or a lift replaces it.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        t.wentDown = false;
        // Can still be set on a surviving touch that was lifted and pressed again within the last
        // frame.
        t.wentUp = false;
    }
}

void Input::lift(Touch& touch, bool canceled)
{
    // The first lift wins: a focus loss after a normal release in the same frame does not turn
    // Ended into Canceled.
    if (touch.lifted)
        return;
    touch.lifted = true;
    // For a tap that starts and ends within one frame this flag is the sign of its end, since the
    // phase stays Began and the entry is gone in the next frame.
    touch.wentUp = true;
    touch.canceled = canceled;
    // A touch that began this frame still reports Began, or a poller would never see it start.
    if (!touch.wentDown)
        touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void Input::releaseEverything()
{
    // Only keys that were held get an up edge. Their late KeyUp then finds nothing held and adds
    // no second edge.
    for (std::size_t i = 0; i < keyCount; ++i)
        if (holding[i]) {
            holding[i] = false;
            up[i] = true;
        }
    for (std::size_t b = 0; b < 3; ++b)
        if (mouseHeld[b]) {
            mouseHeld[b] = false;
            mouseUp[b] = true;
        }
    for (auto& t : touchList)
        lift(t, true);
}

void Input::apply(const InputEvent& event)
{
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, PointerDown>) {
                if (int b = mouseButtonOf(e.pointerId); b >= 0) {
                    auto i = static_cast<std::size_t>(b);
                    // Edges add up over the frame: a repeated event must not undo one.
                    mouseDown[i] = mouseDown[i] || !mouseHeld[i];
                    // Set after the edge is worked out, which needs the previous state. Press,
                    // release and press in one frame leave the button held with both its down and
                    // up edges set.
                    mouseHeld[i] = true;
                    mouse = e.position;
                } else if (e.pointerId >= 0) {
                    auto it = std::find_if(touchList.begin(), touchList.end(),
                        [&](const Touch& t) { return t.fingerId == e.pointerId; });
                    // A repeated down for a finger that is still pressed matches neither branch
                    // and changes nothing, its position included.
                    if (it == touchList.end()) {
                        Touch t;
                        t.fingerId = e.pointerId;
                        t.position = e.position;
                        t.wentDown = true;
                        touchList.push_back(t);
                    } else if (it->lifted) {
                        // Lifted and pressed again within the frame: both edges stay.
                        it->position = e.position;
                        // The new press starts without movement, so the jump from the old contact
                        // point does not count as a drag.
                        it->deltaPosition = glm::vec2(0.0f);
                        it->phase = TouchPhase::Began;
                        it->wentDown = true;
                        // Without this the next beginFrame() would remove a finger that is still
                        // on the screen.
                        it->lifted = false;
                        it->canceled = false;
                    }
                }
            } else if constexpr (std::is_same_v<E, PointerMove>) {
                if (isMousePointer(e.pointerId)) {
                    mouse = e.position;
                } else {
                    for (auto& t : touchList)
                        if (t.fingerId == e.pointerId && !t.lifted) {
                            // Added before the position is replaced, so several moves sum up: from
                            // x 10 to 13 and then 18 gives 3 + 5 = 8.
                            t.deltaPosition += e.position - t.position;
                            t.position = e.position;
                            // Began outlasts moves in the same frame, so a poller still sees the
                            // start; the delta carries the movement.
                            if (t.phase != TouchPhase::Began)
                                t.phase = TouchPhase::Moved;
                        }
                }
            } else if constexpr (std::is_same_v<E, PointerUp> || std::is_same_v<E, PointerCancel>) {
                if (int b = mouseButtonOf(e.pointerId); b >= 0) {
                    auto i = static_cast<std::size_t>(b);
                    // A release without a press before it gives no edge, and an edge already set
                    // this frame stays.
                    mouseUp[i] = mouseUp[i] || mouseHeld[i];
                    mouseHeld[i] = false;
                    // A cancel leaves the mouse position as it was.
                    if constexpr (std::is_same_v<E, PointerUp>)
                        mouse = e.position;
                } else {
                    for (auto& t : touchList)
                        if (t.fingerId == e.pointerId && !t.lifted) {
                            if constexpr (std::is_same_v<E, PointerUp>) {
                                // The last stretch up to the release point counts as movement too.
                                t.deltaPosition += e.position - t.position;
                                t.position = e.position;
                                lift(t, false);
                            } else {
                                lift(t, true);
                            }
                        }
                }
            } else if constexpr (std::is_same_v<E, Scroll>) {
                scroll += e.delta;
            } else if constexpr (std::is_same_v<E, KeyDown>) {
                auto i = static_cast<std::size_t>(e.key);
                if (i < keyCount && e.key != KeyCode::None) {
                    // Auto-repeat sends further downs for a held key; only the first one makes an
                    // edge.
                    if (!holding[i]) {
                        down[i] = true;
                        anyDown = true;
                    }
                    holding[i] = true;
                }
            } else if constexpr (std::is_same_v<E, KeyUp>) {
                auto i = static_cast<std::size_t>(e.key);
                if (i < keyCount && holding[i]) {
                    holding[i] = false;
                    up[i] = true;
                }
            } else if constexpr (std::is_same_v<E, TextInput>) {
                // Several text events in one frame are joined in order of arrival.
                typed += e.text;
            } else if constexpr (std::is_same_v<E, FocusLost>) {
                releaseEverything();
            }
        },
        event);
}

} // namespace engine
