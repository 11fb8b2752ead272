// The control event bridge: joins a live control's object to its record and action block.
#pragma once

#include "actions/triggerArgs.h"
#include "controls/ControlEditTarget.h"
#include "controls/DragPanel.h"
#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/SceneObject.h"
#include "engine/Signal.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace shell {
struct ObjectTemplate;
}

// The part of a context menu that takes the record of a mesh holder or switch position
// it was opened for (the menu's ContextualMenuManager implements it).
class IContextualMenuInit {
public:
    virtual ~IContextualMenuInit() = default;
    virtual void setExternalInit(std::shared_ptr<networkLayer::templateCtrl> ctrl) = 0;
};

// One on every control template. ctrlData is the very record the registry (or the palette)
// holds for the object, shared, so a change made through either is seen through the other.
// The statics are written on the main thread and read from any thread (runs on the
// sequential thread test editMode), hence atomic.
//
// In play mode presses, releases and the value events of the control's parts run the
// control's block, looked up when the event happens; in edit mode a press fills the
// assignment panel, answers a pick, or (secondary button) opens the context menu.
//
// A touch has no secondary button: in edit mode a primary press held still on the control
// for menuHoldSeconds opens the same menu at the press point. The hold is watched on the
// main thread, frame by frame; a release, a cancel, a move past the drag threshold, a drag,
// pick mode, edit mode ending or the control going ends the wait. The press that opened a
// menu this way begins no drag (pressOpenedMenu).
//
// Every PRESSED queued for a push or safety button is paired with one RELEASED: at the
// release, even when edit mode came on meanwhile (the block run waits for play mode), or
// once when the held control is disabled, so the PC never keeps a button down.
class Edit : public engine::Component,
             public engine::PointerDownHandler,
             public engine::PointerUpHandler,
             public ControlEditTarget {
public:
    using PointerCallback = std::function<void(engine::PointerEvent&)>;

    std::shared_ptr<networkLayer::templateCtrl> ctrlData;

    // False: nothing is sent, and presses go to the two overrides instead.
    bool enableStandardRequesting { true };
    PointerCallback OnPointerDownOverride;
    PointerCallback OnPointerUpOverride;
    // The context menu window; none: a secondary press opens no menu.
    std::shared_ptr<const shell::ObjectTemplate> menuCont;
    // Selected instead of this object when the context menu opens.
    engine::Handle<engine::SceneObject> targetedContexMenuParent;
    engine::Handle<engine::SceneObject> canvas;
    // The control's drag handle, set in the object template: the root's, a switch's strip.
    engine::Handle<DragPanel> controlDragPanel;
    // A safety button's PRESSED went out and its RELEASED is owed.
    bool safetyButtonPressed { false };
    // Set by the safety-button part: presses count only while it is unlocked.
    std::function<bool()> safetyButtonActive;

    static inline std::atomic<bool> editMode { false };
    // The next click on a control hands its identifier to pickCallback.
    static inline std::atomic<bool> pickMode { false };
    // The control whose context menu or property window is open; main thread only.
    static inline engine::Handle<engine::SceneObject> contextualMenuParent;

    // How long a primary press is held still before it opens the context menu.
    static constexpr double menuHoldSeconds = 0.6;
    // True while the press of that pointer which opened a menu by being held is still down;
    // the drag handles then begin no drag for it. Main thread.
    static bool pressOpenedMenu(int pointerId) { return menuHoldPointer() == pointerId; }

    static void setPickCallback(std::function<void(std::int32_t)> callback)
    {
        std::lock_guard lock(pickCallbackLock());
        pickCallbackSlot() = std::move(callback);
    }
    static std::function<void(std::int32_t)> pickCallback()
    {
        std::lock_guard lock(pickCallbackLock());
        return pickCallbackSlot();
    }

    void start() override;
    void onDisable() override;

    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
    // The forms the drag handle and a control's inner parts hand presses to.
    void OnPointerDown(engine::PointerEvent& event) override { onPointerDown(event); }
    void OnPointerUp(engine::PointerEvent& event) override { onPointerUp(event); }

    void OnValueChanged(float value);
    void OnValueChangedOn2DSlider(float positionX, float positionY);
    void OnValueChangedOnToggle(bool value);
    void OnValueChangedOnPOV(std::int32_t value, bool outerRing);
    void OnPOVCenter();
    void OnValueChangedOnMultiAxis(float value1, float value2, float value3);
    void OnValueChangedOnAccelero(float xVal, float zVal);
    void OnValueChangedPad8(std::int32_t value);
    void OnAcceleroSliderPointerDown() { }

    void SetContextualMenuParent(engine::PointerEvent& event);

    // True between a queued PRESSED of a push button and its RELEASED.
    bool pushReleaseOwed() const { return pushPressed; }

private:
    void subscribe();
    void editModePointerDown(engine::PointerEvent& event);
    void openContextMenu(engine::PointerEvent& event);
    void stopHold();
    // Waits for the press to be held still long enough, then opens the menu.
    engine::Routine watchHold(engine::PointerEvent press);
    bool holdStillOn(const engine::PointerEvent& press);
    // Checks 2 to 4 of a value handler: the record is there, of that type, and in play mode.
    bool valueEventAllowed(networkLayer::ctrlType type);
    // Looks the block up now and runs or queues it; false when there is none.
    bool raise(networkLayer::actionTrigger trigger, std::shared_ptr<networkLayer::triggerArgs> args);
    void releasePush();

    bool pushPressed { false };
    std::vector<engine::ScopedConnection> connections;
    // The menu of the newest secondary press; its placement step skips a menu gone meanwhile.
    engine::Handle<engine::SceneObject> openMenu;
    engine::RoutineId holdRoutine { 0 };

    static constexpr int noPointer = -1000;
    static int& menuHoldPointer()
    {
        static int pointer = noPointer;
        return pointer;
    }

    static std::mutex& pickCallbackLock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::function<void(std::int32_t)>& pickCallbackSlot()
    {
        static std::function<void(std::int32_t)> slot;
        return slot;
    }
};
