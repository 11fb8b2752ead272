// The context menu of a control in edit mode: which entries it shows, what they do, and when it closes.
#pragma once

#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "documents/resources/resource.h"
#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PeriodicTimer.h"
#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

#include <atomic>
#include <chrono>
#include <memory>

// On the root of the menu the bridge makes from Edit::menuCont. The bridge selects the
// menu; losing the selection (a press anywhere else) marks it for closing, and it closes on
// the first frame after that in which no entry is held, so an entry's action completes.
//
// Every handler runs on the main thread. The lock-ratio entry's long press is timed by a
// periodic timer whose handler only posts to the main thread; the posted item finds menu
// and control again by handle and acts only while an entry is still held. The selector's
// answer of "send to screen" finds the control by handle too, so a menu or control gone
// meanwhile makes it do nothing.
class ContextualMenuManager : public engine::Component,
                              public engine::SelectHandler,
                              public engine::DeselectHandler,
                              public IContextualMenuInit {
public:
    static constexpr std::chrono::milliseconds longPressPeriod { 1000 };
    // Made at the lock-ratio entry's first long press; tests install timers fired by hand.
    static inline engine::PeriodicTimer::Factory timerFactory;

    // The entries, set in the object template.
    engine::Handle<engine::SceneObject> EditParamButton;
    engine::Handle<engine::SceneObject> AddTemplateButton;
    engine::Handle<engine::SceneObject> DuplicateButton;
    engine::Handle<engine::SceneObject> SendBackButton;
    engine::Handle<engine::SceneObject> SendToScreenButton;
    engine::Handle<engine::SceneObject> SpacerRatio;
    engine::Handle<engine::SceneObject> Spacer;
    engine::Handle<engine::SceneObject> LockRatioToggle;
    engine::Handle<engine::SceneObject> AutoresizeChildrenToggle;
    engine::Handle<engine::SceneObject> DeleteButton;
    engine::Handle<engine::SceneObject> deleteCtrlTemplateButton;

    std::shared_ptr<networkLayer::templateCtrl> ctrl;
    engine::Handle<DragPanel> DP;
    engine::Handle<engine::RectTransform> panelRectTransform;
    bool isButtonPressed { false };
    bool destroyPending { false };
    bool loading { false };
    std::unique_ptr<engine::PeriodicTimer> pressTimer;
    bool ExternalInitReq { false };
    std::shared_ptr<networkLayer::templateCtrl> ExternalInitCtrl;

    void start() override;
    void update() override;
    void onDestroy() override;
    void onSelect() override { }
    void onDeselect() override { OnDeselect(); }

    void OnDeselect() { destroyPending = true; }
    void ExternalInit(std::shared_ptr<networkLayer::templateCtrl> record);
    void setExternalInit(std::shared_ptr<networkLayer::templateCtrl> record) override
    {
        ExternalInit(std::move(record));
    }

    // The entries' handlers.
    void CallEditPanel();
    void CallSetAsTemplate();
    void CallDuplicate();
    void CallSendToBackGRD();
    void CallSendToScreen();
    void CallLockRatio(bool on);
    void CallChildrenAutoresize(bool on);
    void CallDeleteTemplate();
    void onChildPointerDown() { isButtonPressed = true; }
    void onChildPointerUp() { isButtonPressed = false; }
    void onChildPointerDownLockRatio();

private:
    void close();
    void show(const engine::Handle<engine::SceneObject>& entry, bool shown);
    // The main-thread half of the long press: the timer's firing, posted.
    void longPressFired();
    // The control's background resource when it is an image the ratio can come from.
    std::shared_ptr<networkLayer::resource> backgroundImage() const;
    // Fits the menu's height to its shown entries.
    void fitHeight();

    // The selected control as the opening found it.
    engine::Handle<engine::SceneObject> control;
    // Raised by the timer's thread, taken by the main thread: one posted item per firing.
    std::shared_ptr<std::atomic<bool>> posted { std::make_shared<std::atomic<bool>>(false) };
};
