// actionBlock (actions/model/actionBlock.h), a block's sending actions and the setters rebuilt from them.
#include "actions/model/actionBlock.h"

#include <deque>

namespace networkLayer {

namespace {

// The types listed here decide which actions reach setterFor at all. SEND_LITERAL_VALUE counts as
// sending, so it appears in getAllSendingActions, yet setterFor has no case for it and no setter
// comes of it.
bool isSending(actionType type)
{
    switch (type) {
    case actionType::SEND_PRESSED:
    case actionType::SEND_RELEASED:
    case actionType::SEND_VALUE:
    case actionType::SEND_LITERAL_VALUE:
    case actionType::SEND_MODIFIED_KEY_PRESSED:
    case actionType::SEND_MODIFIED_KEY_RELEASED:
    case actionType::SEND_TEXT_INPUT:
        return true;
    default:
        return false;
    }
}

// One walk serves both getAllSendingActions overloads. Node cannot be deduced from the arguments,
// so callers name both types and thereby choose const or mutable pointers.
template <class Action, class Node>
void sendingActions(const std::vector<std::unique_ptr<actionNode>>& roots, std::vector<Action*>& out)
{
    // Taking from the front and adding at the back gives breadth-first order: roots A and B, with
    // C below A, are visited as A, B, C.
    std::deque<Node*> level;
    for (const auto& root : roots)
        if (root)
            level.push_back(root.get());
    while (!level.empty()) {
        Node* node = level.front();
        level.pop_front();
        for (const auto& a : node->actions)
            if (a && isSending(a->type))
                out.push_back(a.get());
        for (const auto& child : node->children)
            if (child)
                level.push_back(child.get());
    }
}

bool followsButtons(ctrlType CT)
{
    return CT == ctrlType::TOGGLE_BUTTON || CT == ctrlType::POV || CT == ctrlType::MULTI_SWITCH_POSITION;
}

// Unlike followsButtons this leaves out POV, so a hat gets no setter from modified-key or text
// actions. Its SEND_PRESSED and SEND_RELEASED actions in KEYBOARD mode still yield one.
bool takesKeyboardFeedback(ctrlType CT)
{
    return CT == ctrlType::TOGGLE_BUTTON || CT == ctrlType::MULTI_SWITCH_POSITION;
}

// Press and release of one combination give identical setters here, which lets the duplicate test
// in resetBasicSetters keep just one.
setter modifiedKey(const action& a)
{
    setter s;
    s.type = setterType::KEYBOARD_MODIFIED_KEY;
    s.key = a.key;
    s.modifier1 = a.modifier1;
    s.modifier2 = a.modifier2;
    s.modifier3 = a.modifier3;
    s.modifier4 = a.modifier4;
    return s;
}

// The setter that follows what `a` sends, for a control of type CT; NEVER for none.
setter setterFor(const action& a, ctrlType CT)
{
    // Each path that finds no match returns this setter unchanged, and the caller drops it by its
    // NEVER type.
    setter s;
    const joyCtrlMode mode = a.jctrlMode;
    switch (a.type) {
    case actionType::SEND_PRESSED:
    case actionType::SEND_RELEASED:
        if (!followsButtons(CT))
            break;
        // This test must precede the plain-key branch, which copies only the key and would lose
        // the modifiers.
        if (mode == joyCtrlMode::KEYBOARD && a.modifier1 != Keys::None)
            return modifiedKey(a);
        if (mode == joyCtrlMode::KEYBOARD) {
            s.type = setterType::KEYBOARD_KEY;
            s.key = a.key;
        } else if (mode == joyCtrlMode::TARVIC) {
            s.type = setterType::TARVIC_SET_VALUE_BUTTON;
            s.EMTag1 = a.EMTag1;
        } else if (mode == joyCtrlMode::VJOY) {
            s.type = setterType::SET_VALUE_BUTTON;
            s.joyid1 = a.joyid1;
            s.jbutton = a.jbutton;
        }
        break;
    case actionType::SEND_VALUE:
        // A one-dimensional slider fills the first axis only; the two-dimensional and multi-axis
        // types below share the setter type but carry three axes.
        if (CT == ctrlType::SLIDER_1D) {
            if (mode == joyCtrlMode::TARVIC) {
                s.type = setterType::TARVIC_SET_VALUE_AXIS;
                s.EMTag1 = a.EMTag1;
            } else if (mode == joyCtrlMode::VJOY) {
                s.type = setterType::SET_VALUE_AXIS;
                s.joyid1 = a.joyid1;
                s.jaxis1 = a.jaxis1;
            }
        } else if (CT == ctrlType::SLIDER_2D || CT == ctrlType::MULTI_AXIS_SLIDER) {
            if (mode == joyCtrlMode::TARVIC) {
                s.type = setterType::TARVIC_SET_VALUE_AXIS;
                s.EMTag1 = a.EMTag1;
                s.EMTag2 = a.EMTag2;
                s.EMTag3 = a.EMTag3;
            } else if (mode == joyCtrlMode::VJOY) {
                s.type = setterType::SET_VALUE_AXIS;
                s.joyid1 = a.joyid1;
                s.joyid2 = a.joyid2;
                s.joyid3 = a.joyid3;
                s.jaxis1 = a.jaxis1;
                s.jaxis2 = a.jaxis2;
                s.jaxis3 = a.jaxis3;
            }
        } else if (CT == ctrlType::POV) {
            if (mode == joyCtrlMode::TARVIC) {
                // A hat's value action sends the centre button under its first tag and the hat
                // value under its second; the setter listens where the action sends.
                s.type = setterType::TARVIC_SET_VALUE_POV;
                // An action with tags A and B thus gives a setter with B first and A second.
                s.EMTag1 = a.EMTag2;
                s.EMTag2 = a.EMTag1;
            } else if (mode == joyCtrlMode::VJOY) {
                s.type = setterType::SET_VALUE_POV;
                s.joyid1 = a.joyid1;
                s.povid = a.povid;
            }
        }
        break;
    case actionType::SEND_MODIFIED_KEY_PRESSED:
    case actionType::SEND_MODIFIED_KEY_RELEASED:
        // modifier1 is not tested here, so even a combination without modifiers becomes a
        // KEYBOARD_MODIFIED_KEY setter.
        if (takesKeyboardFeedback(CT) && mode == joyCtrlMode::KEYBOARD)
            return modifiedKey(a);
        break;
    case actionType::SEND_TEXT_INPUT:
        if (takesKeyboardFeedback(CT) && mode == joyCtrlMode::KEYBOARD) {
            s.type = setterType::KEYBOARD_TEXT;
            s.inputText = a.inputText;
        }
        break;
    default:
        break;
    }
    return s;
}

} // namespace

// The pointers belong to the nodes and dangle once their action or node is destroyed.
std::vector<action*> actionBlock::getAllSendingActions()
{
    std::vector<action*> out;
    sendingActions<action, actionNode>(children, out);
    return out;
}

std::vector<const action*> actionBlock::getAllSendingActions() const
{
    std::vector<const action*> out;
    sendingActions<const action, const actionNode>(children, out);
    return out;
}

// Starts from an empty list, so setters added by other means are lost too. The order follows the
// first sending action that produced each setter.
void actionBlock::resetBasicSetters(ctrlType CT)
{
    setters.clear();
    for (const action* a : std::as_const(*this).getAllSendingActions()) {
        setter s = setterFor(*a, CT);
        if (s.type == setterType::NEVER)
            continue;
        // Set before the comparison, so that the candidate carries the same flag as the setters
        // already stored.
        s.enableSetter = true;
        bool known = false;
        // Pressing and releasing button 3 of joystick 1 produce two equal candidates; the second
        // finds the first here and is dropped.
        for (const setter& present : setters)
            known = known || present.Equals(&s);
        if (!known)
            setters.push_back(std::move(s));
    }
}

} // namespace networkLayer
