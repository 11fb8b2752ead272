// Parsing of what the user types into the dialogs, always with the "en-US" rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// A 32-bit integer in integer style: white space before and after, one leading '+' or '-',
// then decimal digits. No group separators, no decimal point; out of range fails.
std::optional<int32_t> parseInt32(std::string_view text);

// A 32-bit float in float style: white space before and after, a leading sign, digits with
// one optional '.' and an optional exponent. No group separators. Results that are not
// finite (overflow, "NaN", "Infinity") fail: the dialogs only hand on usable numbers.
std::optional<float> parseFloat(std::string_view text);

// A mail address; `address` is "user@host".
struct MailAddress {
    std::string address;
    std::string user;
    std::string host;
    friend bool operator==(const MailAddress&, const MailAddress&) = default;
};

// A mail address that is the whole text: a local part (dot-atom or quoted string), '@' and a
// domain (dot-atom or [literal]). Display names, comments and surrounding white space fail.
std::optional<MailAddress> parseMailAddress(std::string_view text);

// An integer written with format "D" in "en-US".
std::string formatD(int64_t value);

} // namespace shell
