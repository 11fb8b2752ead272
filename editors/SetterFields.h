// Which field parts a setter row shows for a setter type on a control type, and their names.
#pragma once

#include "actions/model/actionEnums.h"
#include "documents/base/DocumentEnums.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace editors {

// The field parts of a setter row, every one of which the fields table decides.
enum class SetterPart {
    EMTag1,
    EMTag2,
    EMTag3,
    Joyid1,
    Joyid2,
    Joyid3,
    JButton1,
    JButton2,
    Jaxis1,
    Jaxis2,
    Jaxis3,
    Povid,
    Key1,
    ModifierKey1,
    InputText1,
    UseOriginal1,
    UseOriginal2,
    UseOriginal3,
};

inline constexpr std::size_t setterPartCount = 18;

// The scene-object name of each part, in SetterPart order.
extern const std::array<std::string_view, setterPartCount> setterPartNames;

// The parts shown for the pair; none for a pair the table does not list, whose row keeps
// the visibility it had. An inventory setter (which only the inventory editor makes) shows
// its tag whatever the control; a type beyond the known ones shows nothing.
std::optional<std::vector<SetterPart>> setterFieldsShown(
    networkLayer::setterType type, networkLayer::ctrlType CT);

} // namespace editors
