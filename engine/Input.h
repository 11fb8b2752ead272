// Polled input state: what went down, went up and is held this frame.
#pragma once

#include "engine/InputEvents.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class Platform;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId { 0 };
    glm::vec2 position { 0.0f };
    // Movement since the previous frame.
    glm::vec2 deltaPosition { 0.0f };
    TouchPhase phase { TouchPhase::Began };
    // This frame's edges, added up over the frame like the mouse buttons': a tap that went
    // down and up within one frame keeps phase Began and has both set.
    bool wentDown { false };
    bool wentUp { false };
    // Off the screen now (wentUp, and not pressed again since); canceled when it was
    // taken away rather than lifted.
    bool lifted { false };
    bool canceled { false };
};

// The engine feeds it every input event of the frame, at the start of the input stage,
// so components read the same state all frame long. A touch that ended stays listed,
// lifted, for the frame it ended in: with phase Ended or Canceled, or still Began when
// it also went down in that frame.
class Input {
public:
    explicit Input(const Platform& platform);

    bool getKey(KeyCode key) const { return held(key); }
    bool getKeyDown(KeyCode key) const { return keyBit(down, key); }
    bool getKeyUp(KeyCode key) const { return keyBit(up, key); }
    bool anyKey() const;
    bool anyKeyDown() const { return anyDown; }
    // The text typed this frame.
    const std::string& inputString() const { return typed; }

    // 0 left, 1 right, 2 middle.
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mouse; }
    glm::vec2 mouseScrollDelta() const { return scroll; }

    const std::vector<Touch>& touches() const { return touchList; }
    int touchCount() const { return static_cast<int>(touchList.size()); }
    const Touch* touch(int fingerId) const;

    bool isHandheld() const;
    glm::vec3 acceleration() const;

    // Engine side: forget this frame's edges, then apply the frame's events in order.
    void beginFrame();
    void apply(const InputEvent& event);

private:
    static constexpr std::size_t keyCount = static_cast<std::size_t>(KeyCode::Count);
    using KeyBits = std::array<bool, keyCount>;
    static bool keyBit(const KeyBits& bits, KeyCode key);
    bool held(KeyCode key) const { return keyBit(holding, key); }
    void releaseEverything();
    static void lift(Touch& touch, bool canceled);

    const Platform& platform;
    KeyBits holding {};
    KeyBits down {};
    KeyBits up {};
    bool anyDown { false };
    std::string typed;
    std::array<bool, 3> mouseHeld {};
    std::array<bool, 3> mouseDown {};
    std::array<bool, 3> mouseUp {};
    glm::vec2 mouse { 0.0f };
    glm::vec2 scroll { 0.0f };
    std::vector<Touch> touchList;
};

} // namespace engine
