// setterCommand (actions/model/setterCommand.h), merging a newer setter command into the pending ones of the
// same target.
#include "actions/model/setterCommand.h"

namespace networkLayer {

bool setterCommand::sameTargetAs(const setterCommand& P) const
{
    if (P.type != type || P.sendingCtrlID != sendingCtrlID)
        return false;
    switch (type) {
    case setterType::SET_VALUE_BUTTON:
        return P.joyid == joyid && P.jbutton == jbutton;
    case setterType::SET_VALUE_AXIS:
        return P.joyid == joyid && P.jaxis == jaxis;
    case setterType::TARVIC_SET_VALUE_BUTTON:
    case setterType::TARVIC_SET_VALUE_AXIS:
    case setterType::TARVIC_SET_VALUE_POV:
        return P.EMTag == EMTag;
    case setterType::KEYBOARD_KEY:
        return P.key == key;
    case setterType::KEYBOARD_TEXT:
        return P.inputText == inputText && P.inputTextEOL == inputTextEOL;
    case setterType::KEYBOARD_MODIFIED_KEY:
        return P.key == key && P.modifier1 == modifier1 && P.modifier2 == modifier2
            && P.modifier3 == modifier3 && P.modifier4 == modifier4;
    default:
        // Every hat value counts (a hat passes through its positions), an inventory update is
        // a change of its own, and a type we do not know has no known target.
        return false;
    }
}

void setterCommand::mergeInto(setterCommand& P) const
{
    switch (type) {
    case setterType::SET_VALUE_BUTTON:
    case setterType::KEYBOARD_KEY:
    case setterType::KEYBOARD_MODIFIED_KEY:
        P.status = status;
        break;
    case setterType::SET_VALUE_AXIS:
        P.value = value;
        P.originalValue = originalValue;
        break;
    case setterType::TARVIC_SET_VALUE_BUTTON:
    case setterType::TARVIC_SET_VALUE_AXIS:
    case setterType::TARVIC_SET_VALUE_POV:
        P.EMValue = EMValue;
        break;
    default:
        break;
    }
    // A noisy update must stay noisy, or a control that acts only on noisy ones (a multi-switch)
    // misses it; and the value now comes from this record's sender, which the echo test reads.
    P.silentUpdate = P.silentUpdate && silentUpdate;
    P.updatedFrom = updatedFrom;
}

bool setterCommand::fuseWithExistingList(const std::vector<std::shared_ptr<setterCommand>>& SCList) const
{
    bool merged = false;
    for (const std::shared_ptr<setterCommand>& P : SCList)
        if (P && sameTargetAs(*P)) {
            mergeInto(*P);
            merged = true;
        }
    return merged;
}

} // namespace networkLayer
