// The key-name table: display texts and kinds of keyboard keys and mouse buttons, and their conversions.
#pragma once

#include "actions/model/inputTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace networkLayer {

// The kind of a row; the key pickers offer MODIFIER, USUAL, MOUSE and REMOTE rows only.
enum class keyType : int32_t {
    NULL_ = 0,
    USUAL = 1,
    REMOTE = 2,
    LANGUAGE_CONTROL = 3,
    MODIFIER = 4,
    OTHER = 5,
    MOUSE = 6,
    NOT_FUNCTIONAL = 7,
};

// One row of the table.
struct stringKey {
    Keys key;
    std::string_view str;
    keyType type;

    constexpr stringKey(Keys keyArg, std::string_view strArg, keyType typeArg)
        : key(keyArg)
        , str(strArg)
        , type(typeArg)
    { }
};

// The 170 rows in ascending key code, except that the three modifier-flag rows stand between
// the ENTER and PAUSE rows. Some codes have two rows and some texts two codes: every lookup
// takes the first match.
extern const std::array<stringKey, 170> stringKeys;

// The text of the first row with that code; "None" when no row has it (combined values have none).
std::string keyToString(Keys key);
// The code of the first row with exactly that text; None when no row has it.
Keys stringToKey(std::string_view str);
// The texts a key picker offers: MODIFIER, then USUAL, then MOUSE, then REMOTE rows, each in table order.
std::vector<std::string> getKeysNames();
// The texts of the MODIFIER rows in table order.
std::vector<std::string> getModifierKeysNames();

// "None", "Left", "Right", "Middle", "Previous" (XButton1), "Next" (XButton2); no text for any
// other value, combinations included.
std::optional<std::string> mouseButtonToString(MouseButtons MB);
// The reverse for those six texts, compared exactly; None for any other text.
MouseButtons stringToMouseButton(std::string_view str);

} // namespace networkLayer
