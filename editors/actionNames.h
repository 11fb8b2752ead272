// The names the macro editor shows for triggers, action types, output modes and axes.
#pragma once

#include "actions/model/actionEnums.h"
#include "documents/base/DocumentEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace editors {

// The triggers offered for a new root, in picker order ("MOUSE SCROLL CHANGED" is never
// offered, though a root with it is listed and kept).
std::vector<std::string> getAllTriggerStrings();
// Throws NotSupportedError("Current trigger not supported") for a name outside the table.
networkLayer::actionTrigger getActionTriggerFromString(const std::string& name);
// "Trigger: " and the name; throws NotSupportedError("Current trigger not supported")
// outside 0 to 10.
std::string convertANTriggerTypeToString(networkLayer::actionTrigger trigger);
// The name in the lists; the same error outside 0 to 10.
std::string triggerName(networkLayer::actionTrigger trigger);

// "Type: " and the type's label; throws NotSupportedError("Action type not supported.")
// outside 0 to 12.
std::string convertActionTypeToString(networkLayer::actionType type);
// Throws NotSupportedError("Action type not supported") for a name outside the table.
networkLayer::actionType getActionFromString(const std::string& name);
// The types the picker offers for a control type and the action's current mode.
std::vector<std::string> getAllActionTypeString(networkLayer::ctrlType CT, networkLayer::joyCtrlMode mode);

// The modes the mode picker offers; a mouse pad also gets "MOUSE", the only mode in which
// the engine moves the pointer.
std::vector<std::string> getAllJCtrlModeString(networkLayer::ctrlType CT);
// "NULL", the three offered names and "MOUSE"; throws NotSupportedError("Action type not
// supported") for any other name.
networkLayer::joyCtrlMode getJCtrlModeFromString(const std::string& name);
// The mode preselected for the project's type bits; on a mouse pad "MOUSE" stands where the
// keyboard would.
std::optional<std::string> defaultSelected(networkLayer::templateType bits, networkLayer::ctrlType CT);

// "Axis: " and the name; throws NotSupportedError("Axis not supported.") outside 0 to 8.
std::string convertAxisToString(networkLayer::axis a);
// The axis picker's names, for 1 to 8.
std::vector<std::string> getAllAxisStrings();
// 1 to 8 for a picker name, NULL_ for any other text.
networkLayer::axis axisFromString(const std::string& name);

} // namespace editors
