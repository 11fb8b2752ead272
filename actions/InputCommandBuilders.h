// The builders of every input command an action makes, with the tag-value text forms.
#pragma once

#include "actions/InputCommand.h"

#include <string>
#include <string_view>

namespace networkLayer::inputCommands {

// Declares one builder per kind of input command, each returning a filled InputCommand by value
// for the caller to pass on. Joystick, keyboard and mouse builders fill typed fields, while those
// ending in Tag put their value into text under a tag name. Each takes the sending control's ID
// last.
InputCommand joyButton(std::int32_t joyid, std::int32_t buttonid, bool status, std::int32_t sendingCtrlID);
InputCommand joyAxis(
    std::int32_t joyid, axis jaxis, float value, float originalValue, std::int32_t sendingCtrlID);
// povid and pov are both plain integers side by side, so swapping them compiles without complaint.
InputCommand joyHat(std::int32_t joyid, std::int32_t povid, std::int32_t pov, std::int32_t sendingCtrlID);
// Tag values: "True"/"False"; integers in "D" form; floats in the 7-digit general form.
InputCommand boolTag(std::string_view EMTag, bool value, EMType type, std::int32_t sendingCtrlID);
// The caller picks the EMType here and in the other general tag builders; the mouse ones fix their
// own.
InputCommand intTag(std::string_view EMTag, std::int32_t value, EMType type, std::int32_t sendingCtrlID);
// "value;originalValue".
InputCommand axisTag(
    std::string_view EMTag, float value, float originalValue, EMType type, std::int32_t sendingCtrlID);
InputCommand textTag(std::string_view EMTag, std::string_view value, EMType type, std::int32_t sendingCtrlID);
// One call describes one key state, so a press and its release take two commands.
InputCommand key(Keys key, bool status, std::int32_t sendingCtrlID);
InputCommand modifiedKey(Keys key, Keys modifier1, Keys modifier2, Keys modifier3, Keys modifier4,
    bool status, std::int32_t sendingCtrlID);
// The view is copied into the command and may end after the call.
InputCommand typedText(std::string_view inputText, bool EOL, std::int32_t sendingCtrlID);
InputCommand mouseButton(mouseEventType type, MouseButtons MB, std::int32_t sendingCtrlID);
InputCommand mouseMove(float mouseX, float mouseY, bool absolute, std::int32_t sendingCtrlID);
InputCommand mouseWheel(std::int32_t scroll, std::int32_t sendingCtrlID);
// "type;button", both in "D" form.
InputCommand mouseButtonTag(
    std::string_view EMTag, mouseEventType type, MouseButtons MB, std::int32_t sendingCtrlID);
// "x;y;True|False".
InputCommand mouseMoveTag(
    std::string_view EMTag, float mouseX, float mouseY, bool absolute, std::int32_t sendingCtrlID);
// The count is sent as integer text, sign included.
InputCommand wheelTag(std::string_view EMTag, std::int32_t scroll, std::int32_t sendingCtrlID);

} // namespace networkLayer::inputCommands
