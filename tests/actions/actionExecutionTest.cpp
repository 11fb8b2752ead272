// The commands an action builds, by action type, output mode and control kind.
#include "actions/model/action.h"
#include "actions/triggerArgs.h"
#include "connection/commandData.h"
#include "tests/actions/engineFixture.h"

#include <functional>
#include <ostream>

namespace networkLayer {

// Field by field, for the table below.
bool operator==(const commandData& a, const commandData& b)
{
    // Lives in the namespace of commandData so that argument-dependent lookup finds it when
    // GoogleTest compares vectors. Floats are compared exactly, which holds because the expected
    // values are written with the same literals as the inputs. A field added to commandData must
    // be added here, or a difference in it goes unnoticed.
    return a.CT == b.CT && a.joyid == b.joyid && a.jbutton == b.jbutton && a.status == b.status
        && a.jaxis == b.jaxis && a.value == b.value && a.originalValue == b.originalValue
        && a.povid == b.povid && a.pov == b.pov && a.EMTag == b.EMTag && a.EMValue == b.EMValue
        && a.EMtype == b.EMtype && a.key == b.key && a.modifier1 == b.modifier1 && a.modifier2 == b.modifier2
        && a.modifier3 == b.modifier3 && a.modifier4 == b.modifier4 && a.inputText == b.inputText
        && a.inputTextEOL == b.inputTextEOL && a.mouseType == b.mouseType && a.mouseBtn == b.mouseBtn
        && a.scroll == b.scroll && a.mouseX == b.mouseX && a.mouseY == b.mouseY && a.absolute == b.absolute
        && a.sendingCtrlID == b.sendingCtrlID;
}

// GoogleTest finds this by the same lookup and uses it for failure messages. It prints a
// selection: modifiers, the line-end flag, scroll and mouse coordinates are compared but not
// shown, so two commands may look equal in a message and still differ.
void PrintTo(const commandData& c, std::ostream* out)
{
    *out << "{CT " << static_cast<int>(c.CT) << ", ctrl " << c.sendingCtrlID << ", joy " << c.joyid
         << ", button " << c.jbutton << ", status " << c.status << ", axis " << static_cast<int>(c.jaxis)
         << ", value " << c.value << "/" << c.originalValue << ", hat " << c.povid << ":" << c.pov << ", tag "
         << c.EMTag << "=" << c.EMValue << " kind " << static_cast<int>(c.EMtype) << ", key "
         << static_cast<int>(c.key) << ", text " << c.inputText << ", mouse " << static_cast<int>(c.mouseType)
         << "}";
}

} // namespace networkLayer

using namespace networkLayer;

namespace {

using T = commands::commandType;

// Fields that fill leaves alone keep their defaults, so each expected command also states that the
// action wrote nothing else.
commandData command(T type, int id, std::function<void(commandData&)> fill)
{
    commandData c;
    c.CT = type;
    c.sendingCtrlID = id;
    fill(c);
    return c;
}

commandData button(int joy, int number, bool status, int id)
{
    return command(T::VJOY_SET_BUTTON, id, [&](commandData& c) {
        c.joyid = joy;
        c.jbutton = number;
        c.status = status;
    });
}

// value is what the curves made of the input and original is what the control sent; both are equal
// when nothing was shaped.
commandData joyAxis(int joy, axis a, float value, float original, int id)
{
    return command(T::VJOY_SET_AXIS, id, [&](commandData& c) {
        c.joyid = joy;
        c.jaxis = a;
        c.value = value;
        c.originalValue = original;
    });
}

// The value travels as text, for an axis as the shaped and the original value joined by a
// semicolon: 0.5 shaped from 0.25 gives "0.5;0.25".
commandData tag(const char* name, EMType type, const char* value, int id)
{
    return command(T::TARVIC_PUSH_DATA, id, [&](commandData& c) {
        c.EMTag = name;
        c.EMtype = type;
        c.EMValue = value;
    });
}

// An action with every output field filled in, so that a row shows which fields it reads.
action configured(actionType type, joyCtrlMode mode)
{
    action a;
    a.type = type;
    a.jctrlMode = mode;
    // The three joystick numbers, axes and tags all differ, so a value sent to the wrong output
    // shows up as a mismatch.
    a.joyid1 = 1;
    a.joyid2 = 2;
    a.joyid3 = 3;
    a.jbutton = 9;
    a.povid = 4;
    a.jaxis1 = axis::X;
    a.jaxis2 = axis::Y;
    a.jaxis3 = axis::SL0;
    a.EMTag1 = "t1";
    a.EMTag2 = "t2";
    a.EMTag3 = "t3";
    a.key = static_cast<Keys>(65);
    a.modifier1 = Keys::Shift;
    a.modifier2 = Keys::Control;
    a.modifier3 = Keys::Alt;
    a.modifier4 = static_cast<Keys>(91);
    a.inputText = "hi";
    a.inputTextEOL = true;
    // Differs from the other input values in the literal rows' events, so the result can only come
    // from the action.
    a.valueLiteral1 = 0.25f;
    return a;
}

// Gives new arguments on each call. Shaped and original differ, so a row fails if the action mixes
// them up.
std::shared_ptr<triggerArgs> shapedSlider()
{
    auto args = triggerArgs::getSliderArgs(0.25f, 7);
    args->changeSliderValue1(0.5f); // as the block's curves would
    return args;
}

} // namespace

// Each row runs one action on one event and lists all commands it must build, in order; an empty
// list means that the combination sends nothing. What is sent depends on three things together:
// the action type, the output mode and the kind of control.
TEST(ActionCommands, DecisionTable)
{
    using A = actionType;
    using M = joyCtrlMode;
    // Passed to the controls that take an id. The mouse events take none, and their rows expect 0.
    const int id = 7;
    auto buttonDown = triggerArgs::getButtonArgs(true, id);
    auto buttonUp = triggerArgs::getButtonArgs(false, id);
    // The text rows expect these floats in short form, "0.1" and not a longer expansion of the
    // nearest binary value.
    auto pad2D = triggerArgs::getSlider2DArgs(0.1f, 0.2f, id);
    // Same factory with a third value. Only this form makes the action use its third output; the
    // two-value form stops after two commands.
    auto pad3D = triggerArgs::getSlider2DArgs(0.1f, 0.2f, 0.3f, id);
    auto multi = triggerArgs::getMultiAxisArgs(0.1f, 0.2f, 0.3f, id);
    auto tilt = triggerArgs::getAcceleroArgs(0.4f, 0.6f, id);
    // The angle and the pressed state go to different commands: the state to a button, the angle
    // to the hat or the POV tag.
    auto hat = triggerArgs::getPOVArgs(9000, true, id);
    auto mouseDown = triggerArgs::getMouseButtonArgs(mouseEventType::BUTTON_DOWN, MouseButtons::Left);
    auto mouseUp = triggerArgs::getMouseButtonArgs(mouseEventType::BUTTON_UP, MouseButtons::Right);
    auto wheel = triggerArgs::getMouseScrollArgs(-1);
    auto move = triggerArgs::getMouseMoveArgs(0.5f, 0.25f, false);
    // Has no output as a value: the row that uses it expects an empty list.
    auto pad8 = triggerArgs::getPad8Args(3, id);

    struct row {
        const char* what;
        // Held by value, so each row owns its configuration and later changes to the source don't
        // reach it.
        action a;
        std::shared_ptr<triggerArgs> args;
        std::vector<commandData> expected;
    };
    // Text goes to each tag that is filled in, so an empty tag must be skipped without ending the
    // search. With the first and third cleared, the second is still sent.
    action onlyTag2 = configured(A::SEND_TEXT_INPUT, M::TARVIC);
    onlyTag2.EMTag1.clear();
    onlyTag2.EMTag3.clear();
    // Copied after the first and third tags were cleared, so clearing the second leaves none.
    action noTags = onlyTag2;
    noTags.EMTag2.clear();

    const row rows[] = {
        { "none", configured(A::NONE, M::VJOY), buttonDown, {} },
        { "press vjoy", configured(A::SEND_PRESSED, M::VJOY), buttonDown, { button(1, 9, true, id) } },
        { "press tarvic", configured(A::SEND_PRESSED, M::TARVIC), buttonDown,
            { tag("t1", EMType::BUTTON, "True", id) } },
        { "press keyboard", configured(A::SEND_PRESSED, M::KEYBOARD), buttonDown,
            { command(T::VIRTUAL_KEYBOARD_SIMULATE_KEY, id,
                [](commandData& c) {
                    c.key = static_cast<Keys>(65);
                    // The release row further down fills in only the key and leaves status at its
                    // default, which is how the two differ.
                    c.status = true;
                }) } },
        { "press in mode NULL", configured(A::SEND_PRESSED, M::NULL_), buttonDown, {} },
        { "press mouse mode on a button", configured(A::SEND_PRESSED, M::MOUSE), buttonDown, {} },
        { "release vjoy", configured(A::SEND_RELEASED, M::VJOY), buttonUp, { button(1, 9, false, id) } },
        { "release tarvic", configured(A::SEND_RELEASED, M::TARVIC), buttonUp,
            { tag("t1", EMType::BUTTON, "False", id) } },
        { "release keyboard", configured(A::SEND_RELEASED, M::KEYBOARD), buttonUp,
            { command(T::VIRTUAL_KEYBOARD_SIMULATE_KEY, id,
                [](commandData& c) { c.key = static_cast<Keys>(65); }) } },
        { "release mouse mode on a button", configured(A::SEND_RELEASED, M::MOUSE), buttonUp, {} },
        { "mouse button tag", configured(A::SEND_PRESSED, M::TARVIC), mouseDown,
            { tag("t1", EMType::MOUSE_BUTTON, "3;1048576", 0) } },
        { "mouse button, release action sends the pad's event", configured(A::SEND_RELEASED, M::MOUSE),
            mouseDown,
            { command(T::VIRTUAL_MOUSE_SIMULATE_EVENT, 0,
                [](commandData& c) {
                    // The action is of the release type, yet a button-down event is sent: in mouse
                    // mode the event decides, not the action type.
                    c.mouseType = mouseEventType::BUTTON_DOWN;
                    c.mouseBtn = MouseButtons::Left;
                }) } },
        { "mouse up", configured(A::SEND_PRESSED, M::MOUSE), mouseUp,
            { command(T::VIRTUAL_MOUSE_SIMULATE_EVENT, 0,
                [](commandData& c) {
                    // The reverse case, a press action that passes on a button-up event, with the
                    // button taken from the event as well.
                    c.mouseType = mouseEventType::BUTTON_UP;
                    c.mouseBtn = MouseButtons::Right;
                }) } },
        { "mouse button in vjoy", configured(A::SEND_PRESSED, M::VJOY), mouseDown, {} },
        { "slider vjoy", configured(A::SEND_VALUE, M::VJOY), shapedSlider(),
            { joyAxis(1, axis::X, 0.5f, 0.25f, id) } },
        { "slider tarvic", configured(A::SEND_VALUE, M::TARVIC), shapedSlider(),
            { tag("t1", EMType::AXIS, "0.5;0.25", id) } },
        { "slider keyboard", configured(A::SEND_VALUE, M::KEYBOARD), shapedSlider(), {} },
        { "2D without third axis", configured(A::SEND_VALUE, M::VJOY), pad2D,
            { joyAxis(1, axis::X, 0.1f, 0.1f, id), joyAxis(2, axis::Y, 0.2f, 0.2f, id) } },
        { "2D with third axis", configured(A::SEND_VALUE, M::VJOY), pad3D,
            { joyAxis(1, axis::X, 0.1f, 0.1f, id), joyAxis(2, axis::Y, 0.2f, 0.2f, id),
                joyAxis(3, axis::SL0, 0.3f, 0.3f, id) } },
        { "2D tarvic", configured(A::SEND_VALUE, M::TARVIC), pad2D,
            { tag("t1", EMType::AXIS, "0.1;0.1", id), tag("t2", EMType::AXIS, "0.2;0.2", id) } },
        { "multi-axis", configured(A::SEND_VALUE, M::TARVIC), multi,
            { tag("t1", EMType::AXIS, "0.1;0.1", id), tag("t2", EMType::AXIS, "0.2;0.2", id),
                tag("t3", EMType::AXIS, "0.3;0.3", id) } },
        { "tilt", configured(A::SEND_VALUE, M::VJOY), tilt,
            { joyAxis(1, axis::X, 0.4f, 0.4f, id), joyAxis(2, axis::Y, 0.6f, 0.6f, id) } },
        { "hat vjoy: fast button then hat", configured(A::SEND_VALUE, M::VJOY), hat,
            { button(2, 9, true, id),
                command(T::VJOY_SET_HAT, id,
                    [](commandData& c) {
                        // The hat uses the first joystick number, while the button sent before it
                        // uses the second. The order of the two commands is part of the
                        // expectation.
                        c.joyid = 1;
                        c.povid = 4;
                        // The angle comes from the event; povid above comes from the action.
                        c.pov = 9000;
                    }) } },
        { "hat tarvic", configured(A::SEND_VALUE, M::TARVIC), hat,
            { tag("t1", EMType::BUTTON, "True", id), tag("t2", EMType::POV, "9000", id) } },
        { "wheel tarvic", configured(A::SEND_VALUE, M::TARVIC), wheel,
            { tag("t1", EMType::MOUSE_SCROLL, "-1", 0) } },
        { "move tarvic", configured(A::SEND_VALUE, M::TARVIC), move,
            { tag("t1", EMType::MOUSE_COORDINATES, "0.5;0.25;False", 0) } },
        { "wheel mouse", configured(A::SEND_VALUE, M::MOUSE), wheel,
            { command(T::VIRTUAL_MOUSE_SIMULATE_EVENT, 0,
                [](commandData& c) {
                    c.mouseType = mouseEventType::WHEEL;
                    // The sign is kept, so the direction of the wheel survives.
                    c.scroll = -1;
                }) } },
        { "move mouse", configured(A::SEND_VALUE, M::MOUSE), move,
            { command(T::VIRTUAL_MOUSE_SIMULATE_EVENT, 0,
                [](commandData& c) {
                    c.mouseType = mouseEventType::MOVE;
                    // The coordinates are passed on unchanged, without going through a curve.
                    c.mouseX = 0.5f;
                    c.mouseY = 0.25f;
                }) } },
        { "value of a button", configured(A::SEND_VALUE, M::VJOY), buttonDown, {} },
        { "value of an 8-way pad", configured(A::SEND_VALUE, M::TARVIC), pad8, {} },
        { "value of a slider in mouse mode", configured(A::SEND_VALUE, M::MOUSE), shapedSlider(), {} },
        { "literal vjoy", configured(A::SEND_LITERAL_VALUE, M::VJOY), buttonDown,
            { joyAxis(1, axis::X, 0.25f, 0.25f, id) } },
        { "literal tarvic", configured(A::SEND_LITERAL_VALUE, M::TARVIC), hat,
            { tag("t1", EMType::AXIS, "0.25;0.25", id) } },
        { "modified key pressed", configured(A::SEND_MODIFIED_KEY_PRESSED, M::KEYBOARD), buttonUp,
            { command(T::VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY, id,
                [](commandData& c) {
                    c.key = static_cast<Keys>(65);
                    c.modifier1 = Keys::Shift;
                    c.modifier2 = Keys::Control;
                    c.modifier3 = Keys::Alt;
                    c.modifier4 = static_cast<Keys>(91);
                    // The event here is a released button, so the pressed state comes from the
                    // action type alone.
                    c.status = true;
                }) } },
        { "modified key released", configured(A::SEND_MODIFIED_KEY_RELEASED, M::KEYBOARD), buttonDown,
            { command(T::VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY, id,
                [](commandData& c) {
                    // Again the event is the opposite one, a pressed button, and status stays at
                    // its default. All four modifiers are sent with the release as well.
                    c.key = static_cast<Keys>(65);
                    c.modifier1 = Keys::Shift;
                    c.modifier2 = Keys::Control;
                    c.modifier3 = Keys::Alt;
                    c.modifier4 = static_cast<Keys>(91);
                }) } },
        { "modified key in vjoy", configured(A::SEND_MODIFIED_KEY_PRESSED, M::VJOY), buttonDown, {} },
        { "text keyboard", configured(A::SEND_TEXT_INPUT, M::KEYBOARD), buttonDown,
            { command(T::VIRTUAL_KEYBOARD_SIMULATE_TEXT_INPUT, id,
                [](commandData& c) {
                    c.inputText = "hi";
                    // Only the keyboard command carries the line-end flag. The tag rows below
                    // leave it at its default although the action has it set.
                    c.inputTextEOL = true;
                }) } },
        { "text tarvic, all tags", configured(A::SEND_TEXT_INPUT, M::TARVIC), buttonDown,
            { tag("t1", EMType::TEXT, "hi", id), tag("t2", EMType::TEXT, "hi", id),
                tag("t3", EMType::TEXT, "hi", id) } },
        { "text tarvic, only the second tag", onlyTag2, buttonDown, { tag("t2", EMType::TEXT, "hi", id) } },
        { "text tarvic, no tag", noTags, buttonDown, {} },
        { "text in mode NULL", configured(A::SEND_TEXT_INPUT, M::NULL_), buttonDown, {} },
    };
    // Vectors are compared element by element, so a command that is missing, extra or out of order
    // fails its row.
    for (const row& r : rows)
        EXPECT_EQ(r.a.execute(*r.args), r.expected) << r.what;
}
