// Number and boolean texts of command attributes and tag values, in the "en-US" forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace networkLayer::commandText {

// Decimal digits, "-" before a negative value.
std::string formatInt(int64_t value);
// At most 7 significant digits, no trailing zeros; exponent form ("1E-05") below 0.0001
// or from 10^7 on; "NaN", "Infinity", "-Infinity".
std::string formatFloat(float value);
// "True" or "False".
std::string formatBool(bool value);

// Optional white space around, one optional sign, decimal digits, within 32 bits.
std::optional<int32_t> parseInt(std::string_view text);
// Optional white space around, optional sign, digits with an optional ".", optional
// exponent; "NaN", "Infinity" and "-Infinity" too. Values beyond float's range do not parse.
std::optional<float> parseFloat(std::string_view text);
// "true" or "false" in any letter case, optional white space around.
std::optional<bool> parseBool(std::string_view text);

} // namespace networkLayer::commandText
