// The input-command builders.
#include "actions/InputCommandBuilders.h"

#include "documents/base/ValueForms.h"

namespace networkLayer::inputCommands {

namespace {

// Turns plain arguments into InputCommand records, without sending them or checking their ranges.
// Every builder starts from make, which sets the command number and the sending control's ID;
// fields that a kind does not use keep their defaults, so two commands built from the same
// ordinary values compare equal. Builders of tag commands go through tag instead, which carries
// the value as text next to its EMType. No state is kept between calls.
InputCommand make(InputCommandType type, std::int32_t sendingCtrlID)
{
    InputCommand c;
    c.CT = type;
    c.sendingCtrlID = sendingCtrlID;
    return c;
}

// The tag name is copied into the command, so the caller's buffer need only last for the call. The
// value comes in already formatted and is moved into place.
InputCommand tag(std::string_view EMTag, EMType type, std::string value, std::int32_t sendingCtrlID)
{
    InputCommand c = make(InputCommandType::TARVIC_PUSH_DATA, sendingCtrlID);
    c.EMTag = EMTag;
    c.EMtype = type;
    c.EMValue = std::move(value);
    return c;
}

} // namespace

InputCommand joyButton(std::int32_t joyid, std::int32_t buttonid, bool status, std::int32_t sendingCtrlID)
{
    InputCommand c = make(InputCommandType::VJOY_SET_BUTTON, sendingCtrlID);
    c.joyid = joyid;
    c.jbutton = buttonid;
    c.status = status;
    return c;
}

// Both numbers travel as floats here, whereas axisTag folds the same pair into one string.
InputCommand joyAxis(
    std::int32_t joyid, axis jaxis, float value, float originalValue, std::int32_t sendingCtrlID)
{
    InputCommand c = make(InputCommandType::VJOY_SET_AXIS, sendingCtrlID);
    c.joyid = joyid;
    c.jaxis = jaxis;
    c.value = value;
    c.originalValue = originalValue;
    return c;
}

InputCommand joyHat(std::int32_t joyid, std::int32_t povid, std::int32_t pov, std::int32_t sendingCtrlID)
{
    InputCommand c = make(InputCommandType::VJOY_SET_HAT, sendingCtrlID);
    c.joyid = joyid;
    c.povid = povid;
    c.pov = pov;
    return c;
}

InputCommand boolTag(std::string_view EMTag, bool value, EMType type, std::int32_t sendingCtrlID)
{
    return tag(EMTag, type, documents::formatBool(value), sendingCtrlID);
}

InputCommand intTag(std::string_view EMTag, std::int32_t value, EMType type, std::int32_t sendingCtrlID)
{
    return tag(EMTag, type, documents::formatInt(value), sendingCtrlID);
}

// A value of 0.5 with an original value of 1 gives "0.5;1". The order matters, since nothing in
// the text says which number is which.
InputCommand axisTag(
    std::string_view EMTag, float value, float originalValue, EMType type, std::int32_t sendingCtrlID)
{
    std::string text;
    // Room for two numbers of kMaxFloatChars characters each and the one separator, so that the
    // appends need not reallocate.
    text.reserve(2 * documents::kMaxFloatChars + 1);
    documents::appendFloat(text, value);
    text += ';';
    documents::appendFloat(text, originalValue);
    return tag(EMTag, type, std::move(text), sendingCtrlID);
}

// The text goes in unchanged: a ';' inside it is not escaped, and an empty value stays empty.
InputCommand textTag(std::string_view EMTag, std::string_view value, EMType type, std::int32_t sendingCtrlID)
{
    return tag(EMTag, type, std::string(value), sendingCtrlID);
}

InputCommand key(Keys key, bool status, std::int32_t sendingCtrlID)
{
    InputCommand c = make(InputCommandType::VIRTUAL_KEYBOARD_SIMULATE_KEY, sendingCtrlID);
    c.key = key;
    c.status = status;
    return c;
}

// Each modifier keeps its own slot and Keys::None marks an unused one; gaps are not closed up and
// duplicates are not removed.
InputCommand modifiedKey(Keys key, Keys modifier1, Keys modifier2, Keys modifier3, Keys modifier4,
    bool status, std::int32_t sendingCtrlID)
{
    InputCommand c = make(InputCommandType::VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY, sendingCtrlID);
    c.key = key;
    c.modifier1 = modifier1;
    c.modifier2 = modifier2;
    c.modifier3 = modifier3;
    c.modifier4 = modifier4;
    c.status = status;
    return c;
}

// The line end travels as a flag; no newline character is added to the text.
InputCommand typedText(std::string_view inputText, bool EOL, std::int32_t sendingCtrlID)
{
    InputCommand c = make(InputCommandType::VIRTUAL_KEYBOARD_SIMULATE_TEXT_INPUT, sendingCtrlID);
    c.inputText = inputText;
    c.inputTextEOL = EOL;
    return c;
}

// The event type is the caller's choice and is not checked, while mouseMove and mouseWheel set
// their own. Coordinates and scroll stay 0.
InputCommand mouseButton(mouseEventType type, MouseButtons MB, std::int32_t sendingCtrlID)
{
    InputCommand c = make(InputCommandType::VIRTUAL_MOUSE_SIMULATE_EVENT, sendingCtrlID);
    c.mouseType = type;
    c.mouseBtn = MB;
    return c;
}

// The coordinates are stored the same way in both modes; only the absolute flag tells them apart.
InputCommand mouseMove(float mouseX, float mouseY, bool absolute, std::int32_t sendingCtrlID)
{
    InputCommand c = make(InputCommandType::VIRTUAL_MOUSE_SIMULATE_EVENT, sendingCtrlID);
    c.mouseType = mouseEventType::MOVE;
    c.mouseX = mouseX;
    c.mouseY = mouseY;
    c.absolute = absolute;
    return c;
}

InputCommand mouseWheel(std::int32_t scroll, std::int32_t sendingCtrlID)
{
    InputCommand c = make(InputCommandType::VIRTUAL_MOUSE_SIMULATE_EVENT, sendingCtrlID);
    c.mouseType = mouseEventType::WHEEL;
    c.scroll = scroll;
    return c;
}

InputCommand mouseButtonTag(
    std::string_view EMTag, mouseEventType type, MouseButtons MB, std::int32_t sendingCtrlID)
{
    // The enumerators' numbers go into the text, so renumbering mouseEventType or MouseButtons
    // changes what is sent. A type numbered 2 with a button numbered 1 gives "2;1".
    return tag(EMTag, EMType::MOUSE_BUTTON,
        documents::formatInt(static_cast<std::int32_t>(type)) + ";"
            + documents::formatInt(static_cast<std::int32_t>(MB)),
        sendingCtrlID);
}

InputCommand mouseMoveTag(
    std::string_view EMTag, float mouseX, float mouseY, bool absolute, std::int32_t sendingCtrlID)
{
    // Coordinates 0.25 and 0.5 with absolute set give "0.25;0.5;True".
    std::string text;
    documents::appendFloat(text, mouseX);
    text += ';';
    documents::appendFloat(text, mouseY);
    text += ';';
    text += documents::formatBool(absolute);
    return tag(EMTag, EMType::MOUSE_COORDINATES, std::move(text), sendingCtrlID);
}

// The EMType is fixed here, as in the other two mouse tag builders, so a caller cannot pair a
// scroll count with another type.
InputCommand wheelTag(std::string_view EMTag, std::int32_t scroll, std::int32_t sendingCtrlID)
{
    return tag(EMTag, EMType::MOUSE_SCROLL, documents::formatInt(scroll), sendingCtrlID);
}

} // namespace networkLayer::inputCommands
