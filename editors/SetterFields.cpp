// The fields table of the setter rows.
#include "editors/SetterFields.h"

namespace editors {

using networkLayer::ctrlType;
using networkLayer::setterType;
using P = SetterPart;

// A table in code form: a setter type and a control type select the parts a row shows, and each
// part's value is the index of its scene-object name here. The two are tied by position alone:
// Povid has the value 11 and "ButtonPovid" stands at index 11. A part added to the enum needs its
// name at the same index; a name left out at the end would become an empty string_view without a
// compile error.
const std::array<std::string_view, setterPartCount> setterPartNames = { "ButtonEMTag1", "ButtonEMTag2",
    "ButtonEMTag3", "ButtonJoyid1", "ButtonJoyid2", "ButtonJoyid3", "ButtonJButton1", "ButtonJButton2",
    "ButtonJaxis1", "ButtonJaxis2", "ButtonJaxis3", "ButtonPovid", "ButtonKey1", "ButtonModifierKey1",
    "InputFieldInputText1", "ToggleUseOriginalValue1", "ToggleUseOriginalValue2", "ToggleUseOriginalValue3" };

namespace {

// The two controls that button, tag-button and keyboard setters accept; a control added here gains
// all of those pairs at once.
bool pressLike(ctrlType CT)
{
    return CT == ctrlType::TOGGLE_BUTTON || CT == ctrlType::MULTI_SWITCH_POSITION;
}

} // namespace

std::optional<std::vector<SetterPart>> setterFieldsShown(setterType type, ctrlType CT)
{
    using Parts = std::vector<SetterPart>;
    // A case either returns its list or breaks to the nullopt at the end. SET_VALUE_POV on
    // SLIDER_1D therefore gives nullopt, while NEVER gives an empty list, and callers must keep
    // the two apart.
    switch (type) {
    case setterType::NEVER:
        return Parts {};
    case setterType::SET_VALUE_BUTTON:
        if (pressLike(CT))
            return Parts { P::Joyid1, P::JButton1 };
        break;
    case setterType::SET_VALUE_AXIS:
        if (CT == ctrlType::SLIDER_1D)
            return Parts { P::Joyid1, P::Jaxis1, P::UseOriginal1 };
        if (CT == ctrlType::SLIDER_2D)
            return Parts { P::Joyid1, P::Jaxis1, P::UseOriginal1, P::Joyid2, P::Jaxis2, P::UseOriginal2 };
        if (CT == ctrlType::MULTI_AXIS_SLIDER)
            return Parts { P::Joyid1, P::Jaxis1, P::UseOriginal1, P::Joyid2, P::Jaxis2, P::UseOriginal2,
                P::Joyid3, P::Jaxis3, P::UseOriginal3 };
        break;
    case setterType::SET_VALUE_POV:
        // The second joystick id goes with JButton2, so JButton1 is not in this list.
        if (CT == ctrlType::POV)
            return Parts { P::Joyid1, P::Povid, P::Joyid2, P::JButton2 };
        break;
    case setterType::TARVIC_SET_VALUE_BUTTON:
        if (pressLike(CT))
            return Parts { P::EMTag1 };
        break;
    case setterType::TARVIC_SET_VALUE_AXIS:
        if (CT == ctrlType::SLIDER_1D)
            return Parts { P::EMTag1, P::UseOriginal1 };
        if (CT == ctrlType::SLIDER_2D)
            return Parts { P::EMTag1, P::UseOriginal1, P::EMTag2, P::UseOriginal2, P::UseOriginal3 };
        if (CT == ctrlType::MULTI_AXIS_SLIDER)
            return Parts { P::EMTag1, P::EMTag2, P::EMTag3, P::UseOriginal1, P::UseOriginal2,
                P::UseOriginal3 };
        break;
    case setterType::TARVIC_SET_VALUE_POV:
        if (CT == ctrlType::POV)
            return Parts { P::EMTag1 };
        break;
    case setterType::KEYBOARD_KEY:
        if (pressLike(CT))
            return Parts { P::Key1 };
        break;
    case setterType::KEYBOARD_TEXT:
        if (pressLike(CT))
            return Parts { P::InputText1 };
        break;
    case setterType::KEYBOARD_MODIFIED_KEY:
        if (pressLike(CT))
            return Parts { P::Key1, P::ModifierKey1 };
        break;
    case setterType::INVENTORY_BLOCKS:
        return Parts { P::EMTag1 };
    default:
        return Parts {};
    }
    return std::nullopt;
}

} // namespace editors
