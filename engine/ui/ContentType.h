// Input-field content types and the check applied to every typed character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::ui {

enum class ContentType : int32_t {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
};

// Whether `value` names a content type; values from documents are checked with it.
bool isContentType(int32_t value);

// Whether the type hides what is typed behind the mask character.
bool masksInput(ContentType type);

// The character to insert when `ch` is typed at byte offset `caret` of `text`, or 0 when
// the content type refuses it. Only typing is checked: text set from code is taken as is.
char32_t validateTypedChar(ContentType type, std::string_view text, std::size_t caret, char32_t ch);

} // namespace engine::ui
