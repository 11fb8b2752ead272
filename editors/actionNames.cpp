// The name tables of the macro editor and its action rows.
#include "editors/actionNames.h"

#include "actions/model/NotSupportedError.h"

#include <array>
#include <cstdint>

namespace editors {

using networkLayer::actionTrigger;
using networkLayer::actionType;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;
using networkLayer::NotSupportedError;

namespace {

// Indexed by the trigger's value.
constexpr std::array<const char*, 11> kTriggerNames { "NONE", "PRESSED", "RELEASED", "VALUE CHANGED",
    "VALUE MORE THAN", "VALUE LESS THAN", "VALUE BETWEEN", "ALWAYS", "POV CENTER CLICK",
    "VALUE EQUALS INTEGER", "MOUSE SCROLL CHANGED" };

// Indexed by the type's value: the picker's name and the button's label.
struct typeNames {
    const char* pick;
    const char* label;
};
constexpr std::array<typeNames, 13> kTypeNames { {
    { "NONE", "NONE" },
    { "SEND PRESSED", "SEND PRESSED" },
    { "SEND RELEASED", "SEND RELEASED" },
    { "SEND VALUE", "SEND VALUE" },
    { "SEND LITERAL VALUE", "SEND LITERAL VALUE" },
    { "SET PRESSED", "SET PRESSED" },
    { "SET RELEASED", "SET RELEASED" },
    { "SET VALUE LITERAL", "SET LITERAL VALUE" },
    { "SET VALUE OF CONTROL", "SET VALUE OF CONTROL" },
    { "SET TEXT LITERAL", "SET TEXT LITERAL" },
    { "SEND MODIFIED KEY", "SEND MODIFIED KEY" },
    { "RELEASE MODIFIED KEY", "RELEASE MODIFIED KEY" },
    { "SEND TEXT LITERAL", "SEND TEXT LITERAL" },
} };

constexpr std::array<const char*, 9> kAxisNames { "NONE", "X", "Y", "Z", "RX", "RY", "RZ", "Slider", "Dial" };

} // namespace

std::vector<std::string> getAllTriggerStrings()
{
    return { "NONE", "PRESSED", "RELEASED", "VALUE CHANGED", "VALUE MORE THAN", "VALUE LESS THAN",
        "VALUE BETWEEN", "VALUE EQUALS INTEGER", "ALWAYS", "POV CENTER CLICK" };
}

actionTrigger getActionTriggerFromString(const std::string& name)
{
    for (std::size_t i = 0; i < kTriggerNames.size(); ++i)
        if (name == kTriggerNames[i])
            return static_cast<actionTrigger>(i);
    throw NotSupportedError("Current trigger not supported");
}

std::string triggerName(actionTrigger trigger)
{
    const auto v = static_cast<std::int32_t>(trigger);
    if (v < 0 || v >= static_cast<std::int32_t>(kTriggerNames.size()))
        throw NotSupportedError("Current trigger not supported");
    return kTriggerNames[static_cast<std::size_t>(v)];
}

std::string convertANTriggerTypeToString(actionTrigger trigger)
{
    return "Trigger: " + triggerName(trigger);
}

std::string convertActionTypeToString(actionType type)
{
    const auto v = static_cast<std::int32_t>(type);
    if (v < 0 || v >= static_cast<std::int32_t>(kTypeNames.size()))
        throw NotSupportedError("Action type not supported.");
    return std::string("Type: ") + kTypeNames[static_cast<std::size_t>(v)].label;
}

actionType getActionFromString(const std::string& name)
{
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == kTypeNames[i].pick)
            return static_cast<actionType>(i);
    throw NotSupportedError("Action type not supported");
}

std::vector<std::string> getAllActionTypeString(ctrlType CT, joyCtrlMode mode)
{
    std::vector<std::string> names { "NONE", "SEND PRESSED", "SEND RELEASED" };
    switch (CT) {
    case ctrlType::SLIDER_1D:
    case ctrlType::SLIDER_2D:
    case ctrlType::POV:
    case ctrlType::MULTI_AXIS_SLIDER:
    case ctrlType::MOUSE_PAD:
        names.emplace_back("SEND VALUE");
        break;
    default:
        break;
    }
    if (CT == ctrlType::MOUSE_PAD)
        return names;
    for (const char* n : { "SEND LITERAL VALUE", "SET PRESSED", "SET RELEASED", "SET VALUE LITERAL",
             "SET VALUE OF CONTROL", "SET TEXT LITERAL" })
        names.emplace_back(n);
    if (mode == joyCtrlMode::KEYBOARD) {
        for (const char* n : { "SEND MODIFIED KEY", "RELEASE MODIFIED KEY", "SEND TEXT LITERAL" })
            names.emplace_back(n);
    } else if (mode == joyCtrlMode::TARVIC) {
        names.emplace_back("SEND TEXT LITERAL");
    }
    return names;
}

std::vector<std::string> getAllJCtrlModeString(ctrlType CT)
{
    std::vector<std::string> names { "VIRTUAL JOYSTICK", "TARVIC", "KEYBOARD" };
    if (CT == ctrlType::MOUSE_PAD)
        names.emplace_back("MOUSE");
    return names;
}

joyCtrlMode getJCtrlModeFromString(const std::string& name)
{
    if (name == "NULL")
        return joyCtrlMode::NULL_;
    if (name == "VIRTUAL JOYSTICK")
        return joyCtrlMode::VJOY;
    if (name == "TARVIC")
        return joyCtrlMode::TARVIC;
    if (name == "KEYBOARD")
        return joyCtrlMode::KEYBOARD;
    if (name == "MOUSE")
        return joyCtrlMode::MOUSE;
    throw NotSupportedError("Action type not supported");
}

std::optional<std::string> defaultSelected(networkLayer::templateType bits, ctrlType CT)
{
    const auto b = static_cast<std::int32_t>(bits);
    if ((b & 4) != 0)
        return std::string(CT == ctrlType::MOUSE_PAD ? "MOUSE" : "KEYBOARD");
    if ((b & 1) != 0)
        return std::string("VIRTUAL JOYSTICK");
    if ((b & 2) != 0)
        return std::string("TARVIC");
    return std::nullopt;
}

std::string convertAxisToString(networkLayer::axis a)
{
    const auto v = static_cast<std::int32_t>(a);
    if (v < 0 || v >= static_cast<std::int32_t>(kAxisNames.size()))
        throw NotSupportedError("Axis not supported.");
    return std::string("Axis: ") + kAxisNames[static_cast<std::size_t>(v)];
}

std::vector<std::string> getAllAxisStrings()
{
    return { kAxisNames.begin() + 1, kAxisNames.end() };
}

networkLayer::axis axisFromString(const std::string& name)
{
    for (std::size_t i = 1; i < kAxisNames.size(); ++i)
        if (name == kAxisNames[i])
            return static_cast<networkLayer::axis>(i);
    return networkLayer::axis::NULL_;
}

} // namespace editors
