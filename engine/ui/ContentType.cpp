// Per-key rules of the input-field content types.
#include "engine/ui/ContentType.h"

namespace engine::ui {

namespace {

// Decides for one typed character whether it goes in, and in what case, from the content type, the
// text so far and the caret. validateTypedChar first refuses characters no type accepts, then
// applies the rules of the type; 0 means refused. The text is UTF-8 bytes while the character is a
// whole code point, and the helpers compare only ASCII bytes of the text.
bool isDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}
bool isAsciiLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Letters beyond ASCII count as letters for names; the symbol blocks are not letters.
bool isLetter(char32_t c)
{
    return isAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
}
// Only a to z change; an accented letter keeps the case it was typed in.
char32_t upper(char32_t c)
{
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}
char32_t lower(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// After a multi-byte character this is its last byte, which never equals an ASCII character, so
// the comparisons below still work.
char previousByte(std::string_view text, std::size_t caret)
{
    return caret > 0 ? text[caret - 1] : '\0';
}

} // namespace

bool isContentType(int32_t value)
{
    return value >= 0 && value <= 9;
}

bool masksInput(ContentType type)
{
    return type == ContentType::Password || type == ContentType::Pin;
}

char32_t validateTypedChar(ContentType type, std::string_view text, std::size_t caret, char32_t ch)
{
    if (caret > text.size())
        caret = text.size();
    // Control characters, surrogates and values past the end of Unicode are refused for every
    // type.
    if (ch < 0x20 || ch == 0x7F || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return 0;
    const bool hasMinus = !text.empty() && text[0] == '-';
    switch (type) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
    case ContentType::Custom:
        return ch;
    case ContentType::IntegerNumber:
    case ContentType::Pin:
        // Nothing may go before a leading minus: at caret 0 of "-5" a digit is refused.
        if (isDigit(ch))
            return caret == 0 && hasMinus ? 0 : ch;
        return ch == '-' && caret == 0 && !hasMinus ? ch : 0;
    case ContentType::DecimalNumber:
        if (isDigit(ch))
            return caret == 0 && hasMinus ? 0 : ch;
        if (ch == '-')
            return caret == 0 && !hasMinus ? ch : 0;
        if (ch == '.')
            return text.find('.') == std::string_view::npos && !(caret == 0 && hasMinus) ? ch : 0;
        return 0;
    case ContentType::Alphanumeric:
        return isDigit(ch) || isAsciiLetter(ch) ? ch : 0;
    case ContentType::Name: {
        const char before = previousByte(text, caret);
        if (isLetter(ch)) {
            // Only the start or a space begins a word, so "mary ann" typed becomes "Mary Ann",
            // while a letter after an apostrophe is lowered.
            const bool wordStart = caret == 0 || before == ' ';
            return wordStart ? upper(ch) : lower(ch);
        }
        if (ch == ' ')
            return caret > 0 && before != ' ' && before != '\'' ? ch : 0;
        if (ch == '\'')
            return caret > 0 && before != ' ' && before != '\'' && text.find('\'') == std::string_view::npos
                ? ch
                : 0;
        return 0;
    }
    case ContentType::EmailAddress: {
        if (isDigit(ch) || isAsciiLetter(ch))
            return ch;
        if (ch == '@')
            return text.find('@') == std::string_view::npos ? ch : 0;
        if (ch == '.') {
            // Both neighbours count: in "a.b" a second dot is refused at caret 1 and at caret 2.
            const char after = caret < text.size() ? text[caret] : '\0';
            return previousByte(text, caret) != '.' && after != '.' ? ch : 0;
        }
        static constexpr std::string_view allowed = "!#$%&'*+-/=?^_`{|}~";
        // The range check comes before the cast, which would otherwise turn 0x121 into 0x21, an
        // allowed '!'.
        return ch < 0x80 && allowed.find(static_cast<char>(ch)) != std::string_view::npos ? ch : 0;
    }
    }
    return 0;
}

} // namespace engine::ui
