// The safety button: a push button behind a slide lock, with auto-lock, one-press lock and
// repeat while held.
#pragma once

#include "actions/IUpdatable.h"
#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/ui/Selectable.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {
class RectTransform;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace ui
} // namespace engine

// On the control's object, next to its Edit bridge, which sends PRESSED only while
// buttonActive and RELEASED only after a PRESSED it sent. Positions are local to safetyBtnRT,
// whose pivot is its top-left corner. A locked button is unlocked by pressing its middle
// third and sliding the handle to an end; it locks again when the handle is slid back across,
// a delay after the last release (never while the face is held), or after one press. A
// button held when it is disabled (its screen switched away) is released, so its repeat
// stops. The handle springs, and the button repeats, from update(): both ask for frames.
//
// Main thread only.
class SafetyButton : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::DragHandler,
                     public engine::EndDragHandler,
                     public networkLayer::IUpdatable {
public:
    // Set in the object template.
    engine::Handle<engine::RectTransform> safetyBtnRT;
    engine::Handle<engine::RectTransform> handleRT;
    engine::Handle<engine::ui::Image> unlockedImage, lockedImage;
    engine::Handle<engine::ui::Image> unlockLeftImage, unlockRightImage, lockLeftImage, lockRightImage;
    engine::Handle<engine::ui::Text> txt;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;

    float autoLockDelay { 3 };
    float springForce { 10 };
    bool autoLock { false };
    bool oneClickLock { false };
    bool buttonActive { false };
    bool pointerDownOnHandler { false };
    engine::ui::ColorBlock buttonColors;
    bool repeatPressedTrigger { false };
    float repeatPressedTriggerDelay { 0 };
    float rPTDRemainigTime { 0 };
    std::shared_ptr<networkLayer::templateCtrl> ctrlData;

    bool buttonPressed() const { return pressed; }
    bool handleShown() const;
    glm::vec2 handlePosition() const;
    bool unlockedAt(bool right) const { return right ? unlockedAtRight : unlockedAtLeft; }

    void BlockRayCast();

    void start() override;
    void update() override;
    void onDisable() override;
    void onPointerDown(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
    void onEndDrag(engine::PointerEvent& event) override { onPointerUp(event); }

    void SilentUpdate(const networkLayer::UpdatableArgs& args) override;
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override { SilentUpdate(args); }

private:
    float pointerX(const engine::PointerEvent& event) const;
    glm::vec2 size() const;
    void lock();
    void showLocked(bool locked);
    void setHandle(glm::vec2 p);
    void showHandle(bool shown);
    void release();
    void repeat();

    double timeStamp { 0 };
    glm::vec2 springOrigin { 0.0f };
    bool unlockedAtRight { false };
    bool unlockedAtLeft { false };
    bool onDrag_ { false };
    bool atCenter { false };
    bool autoLockReq { false };
    bool clicLockReq { false };
    glm::vec4 oldUnlockedImageColor { 1.0f };
    bool restoreUnlockedImageOnPointerUp { false };
    bool pressed { false };
};

// On the handle: a press there, its drag and its release belong to the lock, never to the
// bridge. (Taking the drag here too keeps the routing from ending the press when the drag
// begins.)
class SafetyButtonHandle : public engine::Component,
                           public engine::PointerDownHandler,
                           public engine::PointerUpHandler,
                           public engine::DragHandler,
                           public engine::EndDragHandler {
public:
    engine::Handle<SafetyButton> safetyButtonScript;
    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onEndDrag(engine::PointerEvent& event) override { onPointerUp(event); }
};

// Makes a toolkit button interactable exactly while its own object is enabled.
class SafetyButtonInteractable : public engine::Component {
public:
    engine::Handle<engine::ui::Button> safetyButton;
    void onEnable() override;
    void onDisable() override;
};
