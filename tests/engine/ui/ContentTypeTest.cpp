// Per-key checks of the input-field content types.
#include "engine/ui/ContentType.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine::ui;

// Passes one typed character at a time to validateTypedChar, together with the text already there
// and the caret, and checks what comes back. The result depends on the content type and often on
// the neighbouring text.
TEST(ContentType, TypedCharactersAreCheckedPerType)
{
    struct Case {
        ContentType type;
        std::string text;
        std::size_t caret;
        char32_t typed;
        // Zero means the character is refused; otherwise this is the character to insert, which
        // may differ from the typed one.
        char32_t expected;
    };
    // Position matters for integers: a minus is accepted in an empty field, but a 3 before the
    // minus of "-1" is refused. Names change case by what precedes the caret, so b after "Jo "
    // becomes B while O after "J" becomes o. The lone surrogate 0xD800 is refused even for a
    // password.
    const Case cases[] = {
        { ContentType::IntegerNumber, "", 0, '-', '-' },
        { ContentType::IntegerNumber, "-1", 0, '-', 0 },
        { ContentType::IntegerNumber, "1", 1, '-', 0 },
        { ContentType::IntegerNumber, "1", 1, '.', 0 },
        { ContentType::IntegerNumber, "-1", 0, '3', 0 },
        { ContentType::Pin, "12", 2, 'a', 0 },
        { ContentType::DecimalNumber, "4", 1, '.', '.' },
        { ContentType::DecimalNumber, "4.2", 3, '.', 0 },
        { ContentType::DecimalNumber, "4", 1, ',', 0 },
        { ContentType::Alphanumeric, "a", 1, '_', 0 },
        { ContentType::Alphanumeric, "a", 1, 'Z', 'Z' },
        { ContentType::Name, "", 0, 'j', 'J' },
        { ContentType::Name, "J", 1, 'O', 'o' },
        { ContentType::Name, "Jo", 2, ' ', ' ' },
        { ContentType::Name, "Jo ", 3, ' ', 0 },
        { ContentType::Name, "Jo ", 3, 'b', 'B' },
        { ContentType::EmailAddress, "a@b", 3, '@', 0 },
        { ContentType::EmailAddress, "a.", 2, '.', 0 },
        { ContentType::EmailAddress, "a", 1, '+', '+' },
        { ContentType::EmailAddress, "a", 1, ' ', 0 },
        { ContentType::Standard, "", 0, U'\u00e9', U'\u00e9' },
        { ContentType::Standard, "", 0, '\n', 0 },
        { ContentType::Password, "", 0, 0xD800, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(validateTypedChar(c.type, c.text, c.caret, c.typed), c.expected)
            << static_cast<int>(c.type) << " '" << c.text << "' + " << static_cast<uint32_t>(c.typed);
}
