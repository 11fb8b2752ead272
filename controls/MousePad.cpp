// The mouse pad's senders and the pairing of its button presses with their releases.
#include "controls/MousePad.h"

#include "actions/actionBlockRunner.h"
#include "actions/triggerArgs.h"
#include "controls/Edit.h"
#include "controls/LiveControlProject.h"
#include "engine/Log.h"

namespace {
using networkLayer::actionTrigger;
using networkLayer::triggerArgs;
} // namespace

// Turns the pad's input into PRESSED, RELEASED and VALUE_CHANGED triggers on the control's action
// block. The senders go through run(), which takes the record, cached in ctrl after the first
// successful lookup, and looks the block up afresh for each event. heldButtons holds one bit per
// button with a release still owed; sendButton() sets and clears it, and releaseIfHeld() reads it.
// The relays only pass toolkit button events on to the pad.
networkLayer::templateCtrl* MousePad::record()
{
    if (!ctrl)
        resetCtrl();
    if (!ctrl) {
        engine::logError("Error cannot get control data!");
        return nullptr;
    }
    return ctrl.get();
}

void MousePad::resetCtrl()
{
    // With no project yet, ctrl ends up null, and the next call that needs the record tries again.
    LiveControlProject* project = LiveControlProject::instance;
    auto found = project ? project->recordOf(object()) : nullptr;
    // The registry answers an unregistered object with a detached record of type NULL_.
    ctrl = found && found->type != networkLayer::ctrlType::NULL_ ? std::move(found) : nullptr;
}

std::int32_t MousePad::getCtrlID()
{
    // Looks the record up as record() does, but logs nothing when there is none and answers -1.
    if (!ctrl)
        resetCtrl();
    return ctrl ? ctrl->ID : -1;
}

void MousePad::run(actionTrigger trigger, std::shared_ptr<triggerArgs> args)
{
    networkLayer::templateCtrl* c = record();
    if (!c)
        return;
    LiveControlProject* project = LiveControlProject::instance;
    // A missing project or block drops the event without a log entry.
    if (auto block = project ? project->actionBlockOf(c->actionBlockID) : nullptr)
        networkLayer::actionBlockRunner::raise(std::move(block), trigger, std::move(args));
}

void MousePad::sendButton(mouseEventType type, MouseButtons MB)
{
    const auto bit = static_cast<std::int32_t>(MB);
    if (type == mouseEventType::BUTTON_UP) {
        // Owed releases go out in edit mode too; a release with no press sent is dropped.
        if (!held(MB))
            return;
        // Cleared before the block runs, so a second BUTTON_UP arriving meanwhile finds nothing
        // owed.
        heldButtons &= ~bit;
        run(actionTrigger::RELEASED, triggerArgs::getMouseButtonArgs(type, MB));
        return;
    }
    // BUTTON_CLICK passes here but leaves heldButtons alone, so no release is owed for it.
    if (Edit::editMode || (type != mouseEventType::BUTTON_DOWN && type != mouseEventType::BUTTON_CLICK))
        return;
    if (type == mouseEventType::BUTTON_DOWN) {
        // Without a record nothing is sent, and no release is owed.
        if (!record())
            return;
        // Works only while the MouseButtons values are distinct bits; otherwise one button's
        // release would clear another's.
        heldButtons |= bit;
    }
    run(actionTrigger::PRESSED, triggerArgs::getMouseButtonArgs(type, MB));
}

void MousePad::releaseIfHeld(MouseButtons MB)
{
    if (held(MB))
        sendButton(mouseEventType::BUTTON_UP, MB);
}

void MousePad::sendMove(float X, float Y, bool absoluteArg)
{
    if (!Edit::editMode)
        run(actionTrigger::VALUE_CHANGED, triggerArgs::getMouseMoveArgs(X, Y, absoluteArg));
}

void MousePad::sendScroll(std::int32_t scroll, bool)
{
    if (!Edit::editMode)
        run(actionTrigger::VALUE_CHANGED, triggerArgs::getMouseScrollArgs(scroll));
}

void MousePad::onDisable()
{
    // A button missing from this list would stay held after the pad is disabled.
    for (MouseButtons MB : { MouseButtons::Left, MouseButtons::Middle, MouseButtons::Right,
             MouseButtons::XButton1, MouseButtons::XButton2 })
        releaseIfHeld(MB);
}

void MousePadButtonRelay::onPointerDown(engine::PointerEvent&)
{
    if (MousePad* p = pad.get(); p && down)
        (p->*down)();
}

void MousePadButtonRelay::onPointerUp(engine::PointerEvent&)
{
    if (MousePad* p = pad.get(); p && up)
        (p->*up)();
}
