// action (actions/model/action.h), what one action does for an event: the input commands by type, mode and
// control kind, and the set steps that change other controls on the main thread.
#include "actions/IUpdatable.h"
#include "actions/actionServices.h"
#include "actions/controlManager.h"
#include "actions/model/NotSupportedError.h"
#include "actions/model/action.h"
#include "actions/triggerArgs.h"
#include "engine/Log.h"
#include "link/multiThreadManager.h"

#include <string>

namespace networkLayer {

namespace {

using commandList = std::vector<commandData>;
using cm = controlManager;

// Set steps that run inline can bounce between controls that set each other (a slider that
// sets a slider that sets the first one); a chain deeper than this is cut.
constexpr int maxInlineSetDepth = 8;
// Counts the set steps nested on the current thread's call stack. Each thread has its own count,
// so no lock is needed, and a step that is queued instead of run inline adds nothing to the depth
// of the step that queued it.
thread_local int inlineSetDepth = 0;

// Raises the depth for one scope and lowers it on every way out, early returns and exceptions
// included. A copy would lower the count twice for one rise, so copying is deleted.
struct depthGuard {
    depthGuard() { ++inlineSetDepth; }
    ~depthGuard() { --inlineSetDepth; }
    depthGuard(const depthGuard&) = delete;
    depthGuard& operator=(const depthGuard&) = delete;
};

// Appends one command for each of the first `count` axes, pairing value i and original value i
// with destination i. `count` must stay within 0 to 3 because the arrays hold three entries;
// axisCount returns nothing outside that range. With a count of 2 in tag mode, EMTag1 and EMTag2
// get a command and EMTag3 is left alone.
void axes(commandList& out, const action& a, const triggerArgs& r, int count)
{
    const std::int32_t id = r.ctrlID();
    const float values[] = { r.valueFloat1(), r.valueFloat2(), r.valueFloat3() };
    const float originals[] = { r.originalValueFloat1(), r.originalValueFloat2(), r.originalValueFloat3() };
    if (a.jctrlMode == joyCtrlMode::VJOY) {
        const std::int32_t joys[] = { a.joyid1, a.joyid2, a.joyid3 };
        const axis axisIds[] = { a.jaxis1, a.jaxis2, a.jaxis3 };
        for (int i = 0; i < count; ++i)
            out.push_back(cm::getControlChange(joys[i], axisIds[i], values[i], originals[i], id));
    } else {
        // Pointers spare copying the strings; they point into `a`, which outlives the loop.
        const std::string* tags[] = { &a.EMTag1, &a.EMTag2, &a.EMTag3 };
        for (int i = 0; i < count; ++i)
            out.push_back(cm::getControlChange(*tags[i], values[i], originals[i], EMType::AXIS, id));
    }
}

// Tells sendValue how many of the event's three values are to be sent. Control types without axes
// give 0, which makes axes() append nothing, so the caller needs no check of its own.
int axisCount(const triggerArgs& r)
{
    switch (r.type()) {
    case ctrlType::SLIDER_1D:
        return 1;
    case ctrlType::SLIDER_2D:
        return r.slider2DThirdAxis() ? 3 : 2;
    case ctrlType::MULTI_AXIS_SLIDER:
        return 3;
    case ctrlType::ACCELERO:
        return 2;
    default:
        return 0;
    }
}

// Turns the current value of the event's control into commands, choosing first by the action's
// mode and then by control type. A POV gives two commands, a slider one per axis, and a mouse pad
// at most one. Modes without a case, such as the keyboard, return an empty list.
commandList sendValue(const action& a, const triggerArgs& r)
{
    commandList out;
    const std::int32_t id = r.ctrlID();
    switch (a.jctrlMode) {
    case joyCtrlMode::VJOY:
        if (r.type() == ctrlType::POV) {
            // Both builder calls take four arguments, and the type of the third picks the
            // overload: a bool makes a button command, an int32_t a hat command. Changing the type
            // of either value would silently change the kind of command. The button and the hat
            // may sit on different joysticks, joyid2 and joyid1.
            out.push_back(cm::getControlChange(a.joyid2, a.jbutton, r.POVFast(), id));
            out.push_back(cm::getControlChange(a.joyid1, a.povid, r.povValue(), id));
        } else {
            axes(out, a, r, axisCount(r));
        }
        break;
    case joyCtrlMode::TARVIC:
        if (r.type() == ctrlType::POV) {
            out.push_back(cm::getControlChange(a.EMTag1, r.POVFast(), EMType::BUTTON, id));
            out.push_back(cm::getControlChange(a.EMTag2, r.povValue(), EMType::POV, id));
        } else if (r.type() == ctrlType::MOUSE_PAD) {
            // Only wheel and move events carry a value here. Button events of the pad fall through
            // both tests and send nothing, as sendButton builds those.
            if (r.mouseType() == mouseEventType::WHEEL)
                out.push_back(cm::getControlChange(a.EMTag1, r.scroll(), id));
            else if (r.mouseType() == mouseEventType::MOVE)
                out.push_back(cm::getControlChange(a.EMTag1, r.mouseX(), r.mouseY(), r.absolute(), id));
        } else {
            axes(out, a, r, axisCount(r));
        }
        break;
    case joyCtrlMode::MOUSE:
        if (r.mouseType() == mouseEventType::WHEEL)
            out.push_back(cm::getControlChange(r.scroll(), id));
        else if (r.mouseType() == mouseEventType::MOVE)
            out.push_back(cm::getControlChange(r.mouseX(), r.mouseY(), r.absolute(), id));
        break;
    default:
        break;
    }
    return out;
}

// Builds at most one command for a press or a release. The mouse pad is handled before the mode
// switch because its commands carry the event type and mouse button instead of `pressed`; in
// joystick or keyboard mode a pad therefore sends nothing.
commandList sendButton(const action& a, const triggerArgs& r, bool pressed)
{
    const std::int32_t id = r.ctrlID();
    if (r.type() == ctrlType::MOUSE_PAD) {
        // The pad's own event type goes out for presses and releases alike.
        if (a.jctrlMode == joyCtrlMode::TARVIC)
            return { cm::getControlChange(a.EMTag1, r.mouseType(), r.mouseButton(), id) };
        if (a.jctrlMode == joyCtrlMode::MOUSE)
            return { cm::getControlChange(r.mouseType(), r.mouseButton(), id) };
        return {};
    }
    switch (a.jctrlMode) {
    case joyCtrlMode::VJOY:
        return { cm::getControlChange(a.joyid1, a.jbutton, pressed, id) };
    case joyCtrlMode::TARVIC:
        return { cm::getControlChange(a.EMTag1, pressed, EMType::BUTTON, id) };
    case joyCtrlMode::KEYBOARD:
        return { cm::getControlChange(a.key, pressed, id) };
    default:
        // A mouse-mode action on another control names no mouse button: nothing to send.
        return {};
    }
}

// One queued change of a target control, resolved by ID when it runs.
struct setStep {
    actionType type;
    std::int32_t target;
    updatableComponent component;
    UpdatableArgs update;
    std::int32_t origin = -1; // SET_VALUE_OF_CONTROL reads the origin when the step runs
    ctrlType kind = ctrlType::NULL_;

    // Runs the change, possibly long after it was queued, so it looks everything up again by ID. A
    // missing control or a std::exception from the update is logged and ends this step only; the
    // steps queued for other targets still run.
    void operator()() const
    {
        // Loaded again instead of being kept from queueSetSteps, so a waiting step neither holds
        // the old registry alive nor works on one that has been replaced.
        std::shared_ptr<IActionControls> controls = actionServices::controls();
        if (!controls)
            return;
        // The outermost step sees depth 0 and the eighth nested one sees 7, so both run; a ninth
        // would see 8 and is stopped here. Without this test, two controls that set each other
        // inline would recurse until the stack is exhausted.
        if (inlineSetDepth >= maxInlineSetDepth) {
            engine::logWarning("set action on control " + std::to_string(target)
                + ": stopped, controls set each other " + std::to_string(maxInlineSetDepth) + " levels deep");
            return;
        }
        // Taken after the depth test, so a refused step leaves the count alone, and held until the
        // end of the call so that it covers the update below.
        depthGuard guard;
        try {
            IUpdatable* updatable = controls->updatable(target, component);
            if (!updatable) {
                engine::logWarning(
                    "set action: control " + std::to_string(target) + " is gone; nothing changed");
                return;
            }
            // The call operator is const, so the origin's values are filled into a copy and the
            // stored update stays as it was queued.
            UpdatableArgs args = update;
            if (type == actionType::SET_VALUE_OF_CONTROL && !readOrigin(*controls, args)) {
                engine::logWarning(
                    "set action: origin control " + std::to_string(origin) + " is gone; nothing changed");
                return;
            }
            // Steps that this update sets off inline run inside this call, which is how the depth
            // grows.
            updatable->NoisyUpdate(args);
        } catch (const std::exception& e) {
            engine::logError("set action on control " + std::to_string(target) + ": " + e.what());
        }
    }

    // Fills `args` with the origin's present state and returns false, leaving `args` untouched,
    // when the registry has no such value. `kind` is the target's type, but queueSetSteps lets
    // only targets of the origin's type through, so it describes the origin as well.
    bool readOrigin(IActionControls& controls, UpdatableArgs& args) const
    {
        switch (kind) {
        case ctrlType::TOGGLE_BUTTON:
            if (auto on = controls.toggleState(origin)) {
                args.updateBool1 = *on;
                return true;
            }
            return false;
        case ctrlType::SLIDER_1D:
            if (auto value = controls.sliderValue(origin)) {
                args.updateFloat1 = *value;
                return true;
            }
            return false;
        // Covers SLIDER_2D and MULTI_AXIS_SLIDER, the remaining types that componentFor accepts
        // for this action. All three coordinates are copied, whatever number of axes the slider
        // uses.
        default:
            if (auto position = controls.slider2DPosition(origin)) {
                args.updateFloat1 = (*position)[0];
                args.updateFloat2 = (*position)[1];
                args.updateFloat3 = (*position)[2];
                return true;
            }
            return false;
        }
    }
};

// The component a set action updates on a target of that type, or none when the action does
// not apply to it.
std::optional<updatableComponent> componentFor(actionType type, ctrlType target)
{
    // A new set action needs a case here as well as in queueSetSteps and execute; without one it
    // falls to the default and its targets are skipped.
    switch (type) {
    case actionType::SET_PRESSED:
    case actionType::SET_RELEASED:
        if (target == ctrlType::TOGGLE_BUTTON)
            return updatableComponent::toggleButtonExtendedFunctions;
        return std::nullopt;
    case actionType::SET_VALUE_LITERAL:
    case actionType::SET_VALUE_OF_CONTROL:
        if (target == ctrlType::SLIDER_1D)
            return updatableComponent::sliderExtendedFunctions;
        if (target == ctrlType::SLIDER_2D || target == ctrlType::MULTI_AXIS_SLIDER)
            return updatableComponent::Slider2D;
        // A toggle can take over another toggle's state but has no use for a literal number, so
        // SET_VALUE_LITERAL gets no component for it.
        if (type == actionType::SET_VALUE_OF_CONTROL && target == ctrlType::TOGGLE_BUTTON)
            return updatableComponent::toggleButtonExtendedFunctions;
        return std::nullopt;
    case actionType::SET_TEXT_LITERAL:
        switch (target) {
        case ctrlType::BUTTON:
            return updatableComponent::buttonExtFunctions;
        case ctrlType::TOGGLE_BUTTON:
            return updatableComponent::toggleButtonExtendedFunctions;
        case ctrlType::TEXT:
            return updatableComponent::textExtendedFunctions;
        case ctrlType::SAFETY_BUTTON:
            return updatableComponent::SafetyButton;
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

// Checks each target now and queues one step for each that fits, in the order of targetID; an ID
// listed twice gets two steps. Type checks happen here, while the origin's value is read only when
// the step runs, so a waiting step passes on the value of that later moment.
void queueSetSteps(const action& a)
{
    std::shared_ptr<IActionControls> controls = actionServices::controls();
    multiThreadManager* queues = actionServices::workQueues();
    if (!controls || !queues) {
        engine::logWarning("set action: no control registry or work queues; nothing changed");
        return;
    }
    std::optional<ctrlType> originType;
    if (a.type == actionType::SET_VALUE_OF_CONTROL) {
        // The origin's type is needed before the loop because each target is compared with it. If
        // it has none, no step is queued for any target.
        originType = controls->controlType(a.valueFromControlID);
        if (!originType)
            return;
    }
    for (std::int32_t target : a.targetID) {
        std::optional<ctrlType> targetType = controls->controlType(target);
        if (!targetType) {
            engine::logWarning("set action: no control " + std::to_string(target));
            continue;
        }
        // Values pass only between controls of the same type: with a SLIDER_1D origin, a SLIDER_2D
        // target is skipped. readOrigin relies on this when it picks its read by the target's
        // type.
        if (originType && *targetType != *originType)
            continue;
        std::optional<updatableComponent> component = componentFor(a.type, *targetType);
        if (!component)
            continue;
        // The values follow the order in which setStep declares its members, so reordering those
        // members means changing this line too. The origin ID is filled in for every action type
        // but read only for SET_VALUE_OF_CONTROL.
        setStep step { a.type, target, *component, {}, a.valueFromControlID, *targetType };
        switch (a.type) {
        case actionType::SET_PRESSED:
            step.update.updateBool1 = true;
            break;
        case actionType::SET_RELEASED:
            step.update.updateBool1 = false;
            break;
        case actionType::SET_VALUE_LITERAL:
            step.update.updateFloat1 = a.valueLiteral1;
            // A one-axis slider takes only the first literal; the other two matter only to the
            // component with several axes.
            if (*component == updatableComponent::Slider2D) {
                step.update.updateFloat2 = a.valueLiteral2;
                step.update.updateFloat3 = a.valueLiteral3;
            }
            break;
        case actionType::SET_TEXT_LITERAL:
            step.update.updateString = a.stringLiteral;
            break;
        // SET_VALUE_OF_CONTROL ends up here with an empty update, which readOrigin fills when the
        // step runs.
        default:
            break;
        }
        // Runs at once when this run is on the main thread, else in the next main-thread pass.
        queues->enqueueActionOnMainThread(std::move(step));
    }
}

} // namespace

// Returns the commands this action sends for the event, for the caller to hand over. The set
// actions return an empty list because their effect goes through the main-thread queue instead. An
// action whose mode does not fit its type also returns an empty list; that is not an error.
std::vector<commandData> action::execute(const triggerArgs& args) const
{
    const std::int32_t id = args.ctrlID();
    switch (type) {
    case actionType::NONE:
        return {};
    case actionType::SEND_PRESSED:
        return sendButton(*this, args, true);
    case actionType::SEND_RELEASED:
        return sendButton(*this, args, false);
    case actionType::SEND_VALUE:
        return sendValue(*this, args);
    case actionType::SEND_LITERAL_VALUE:
        // A literal has no separate unprocessed value, so it is passed as both value and original
        // value.
        if (jctrlMode == joyCtrlMode::VJOY)
            return { cm::getControlChange(joyid1, jaxis1, valueLiteral1, valueLiteral1, id) };
        if (jctrlMode == joyCtrlMode::TARVIC)
            return { cm::getControlChange(EMTag1, valueLiteral1, valueLiteral1, EMType::AXIS, id) };
        return {};
    case actionType::SEND_MODIFIED_KEY_PRESSED:
    case actionType::SEND_MODIFIED_KEY_RELEASED:
        if (jctrlMode != joyCtrlMode::KEYBOARD)
            return {};
        return { cm::getControlChange(key, modifier1, modifier2, modifier3, modifier4,
            type == actionType::SEND_MODIFIED_KEY_PRESSED, id) };
    case actionType::SEND_TEXT_INPUT:
        if (jctrlMode == joyCtrlMode::KEYBOARD)
            return { cm::getControlChange(inputText, inputTextEOL, id) };
        if (jctrlMode == joyCtrlMode::TARVIC) {
            commandList out;
            // The same text goes to each tag that is filled in, so up to three commands result;
            // inputTextEOL plays no part in this mode.
            for (const std::string* tag : { &EMTag1, &EMTag2, &EMTag3 })
                if (!tag->empty())
                    out.push_back(cm::getControlChange(*tag, inputText, EMType::TEXT, id));
            return out;
        }
        return {};
    case actionType::SET_PRESSED:
    case actionType::SET_RELEASED:
    case actionType::SET_VALUE_LITERAL:
    case actionType::SET_VALUE_OF_CONTROL:
    case actionType::SET_TEXT_LITERAL:
        queueSetSteps(*this);
        return {};
    }
    // Reached only by a type that has no case above, since every case returns.
    throw NotSupportedError("This action type cannot be executed!");
}

} // namespace networkLayer
