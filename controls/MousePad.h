// The mouse pad: five mouse buttons, a touch area and a wheel strip that drive the PC's mouse
// through the control's action block.
#pragma once

#include "actions/model/inputTypes.h"
#include "actions/triggerArgs.h"
#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine::ui {
class Button;
class Image;
} // namespace engine::ui

class MouseZone;

// On the control's object. The three senders reach the block without the bridge: they look
// the record up on first use ("Error cannot get control data!" in the log when there is none),
// and the block by its actionBlockID when the event happens. Buttons and moves run on the
// sequential thread, wheel steps on the main thread. Nothing is sent in edit mode, but for
// the BUTTON_UP owed to a button whose BUTTON_DOWN went out: every DOWN is paired with one UP,
// at its release (edit mode or not) or, for the buttons still held, when the pad is disabled
// (its screen switched away). An UP with no DOWN before it is not sent.
//
// Main thread only.
class MousePad : public engine::Component {
public:
    using mouseEventType = networkLayer::mouseEventType;
    using MouseButtons = networkLayer::MouseButtons;

    bool absolute { false };
    // Set in the object template.
    engine::Handle<engine::ui::Button> LeftButton;
    engine::Handle<engine::ui::Button> MiddleButton;
    engine::Handle<engine::ui::Button> RightButton;
    engine::Handle<engine::ui::Button> X1Button;
    engine::Handle<engine::ui::Button> X2Button;
    engine::Handle<engine::ui::Image> background;
    engine::Handle<engine::ui::Image> PadImage;
    engine::Handle<engine::ui::Image> scrollBar;
    engine::Handle<MouseZone> mouseZone;
    std::shared_ptr<networkLayer::templateCtrl> ctrl;

    void sendButton(mouseEventType type, MouseButtons MB);
    void sendMove(float X, float Y, bool absoluteArg);
    void sendScroll(std::int32_t scroll, bool absoluteArg = false);
    // The BUTTON_UP of a button whose BUTTON_DOWN went out; nothing otherwise.
    void releaseIfHeld(MouseButtons MB);
    bool held(MouseButtons MB) const { return (heldButtons & static_cast<std::int32_t>(MB)) != 0; }

    std::int32_t getCtrlID();
    void resetCtrl();

    void buttonLeftDown() { sendButton(mouseEventType::BUTTON_DOWN, MouseButtons::Left); }
    void buttonLeftUp() { sendButton(mouseEventType::BUTTON_UP, MouseButtons::Left); }
    void buttonMiddleDown() { sendButton(mouseEventType::BUTTON_DOWN, MouseButtons::Middle); }
    void buttonMiddleUp() { sendButton(mouseEventType::BUTTON_UP, MouseButtons::Middle); }
    void buttonRightDown() { sendButton(mouseEventType::BUTTON_DOWN, MouseButtons::Right); }
    void buttonRightUp() { sendButton(mouseEventType::BUTTON_UP, MouseButtons::Right); }
    void buttonX1Down() { sendButton(mouseEventType::BUTTON_DOWN, MouseButtons::XButton1); }
    void buttonX1Up() { sendButton(mouseEventType::BUTTON_UP, MouseButtons::XButton1); }
    void buttonX2Down() { sendButton(mouseEventType::BUTTON_DOWN, MouseButtons::XButton2); }
    void buttonX2Up() { sendButton(mouseEventType::BUTTON_UP, MouseButtons::XButton2); }

    void onDisable() override;

private:
    // The record, looked up when not yet known; null (logged) when there is none.
    networkLayer::templateCtrl* record();
    void run(networkLayer::actionTrigger trigger, std::shared_ptr<networkLayer::triggerArgs> args);

    std::int32_t heldButtons { 0 };
};

// Relays a toolkit button's press and release to two of the pad's handlers; one per button.
class MousePadButtonRelay : public engine::Component,
                            public engine::PointerDownHandler,
                            public engine::PointerUpHandler {
public:
    engine::Handle<MousePad> pad;
    void (MousePad::*down)() { nullptr };
    void (MousePad::*up)() { nullptr };

    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
};
