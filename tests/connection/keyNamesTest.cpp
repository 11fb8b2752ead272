// The key-name table: its order, its kinds, what the pickers offer and the conversions.
#include "connection/keyNames.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace networkLayer;

// Pins the key-name table and the lookups and picker lists that depend on its row order. The first
// test fixes positions and the number of rows of each kind, and the others check what that order
// leads to, such as which of two rows with the same name or code wins. The cast helper lets the
// cases be written as plain numbers, including combinations that have no row of their own.
Keys code(int32_t value)
{
    return static_cast<Keys>(value);
}

TEST(KeyNamesTest, RowsRunInAscendingCodeWithTheFlagRowsAfterEnter)
{
    ASSERT_EQ(stringKeys.size(), 170u);
    // Starts below zero so that a row with code 0 would also pass the first comparison.
    int32_t previous = -1;
    for (std::size_t i = 0; i < stringKeys.size(); ++i) {
        const stringKey& row = stringKeys[i];
        // The flag rows carry large codes, 65536 for Shift, yet sit at 11 to 13. Comparing them
        // would raise the previous value and make every later low code fail.
        if (row.type == keyType::NOT_FUNCTIONAL)
            continue;
        // Equal neighbours are allowed because rows can share a code: the Kanji and Hanja mode
        // keys both have 25.
        EXPECT_GE(static_cast<int32_t>(row.key), previous) << row.str;
        previous = static_cast<int32_t>(row.key);
    }
    EXPECT_EQ(stringKeys[10].str, "ENTER key");
    EXPECT_EQ(stringKeys[11].key, Keys::Shift);
    EXPECT_EQ(stringKeys[12].key, Keys::Control);
    EXPECT_EQ(stringKeys[13].key, Keys::Alt);
    EXPECT_EQ(stringKeys[14].str, "PAUSE key");

    std::map<keyType, int> perKind;
    for (const stringKey& row : stringKeys)
        ++perKind[row.type];
    // The counts add up to the 170 rows asserted above, so a new row must change both numbers.
    EXPECT_EQ(perKind,
        (std::map<keyType, int> { { keyType::USUAL, 99 }, { keyType::REMOTE, 17 },
            { keyType::LANGUAGE_CONTROL, 10 }, { keyType::MODIFIER, 8 }, { keyType::OTHER, 28 },
            { keyType::MOUSE, 5 }, { keyType::NOT_FUNCTIONAL, 3 } }));
    // The one USUAL row among the volume and media keys.
    EXPECT_EQ(stringKeys[std::find_if(stringKeys.begin(), stringKeys.end(),
                             [](auto& r) { return r.key == Keys::VolumeUp; })
                  - stringKeys.begin()]
                  .type,
        keyType::USUAL);
}

TEST(KeyNamesTest, PickersOfferFourKindsInOrder)
{
    const auto names = getKeysNames();
    // 129 is 8 modifier, 99 usual, 5 mouse and 17 remote rows. The groups therefore start at 0, 8,
    // 107 and 112, which the indexes below check at their edges.
    ASSERT_EQ(names.size(), 129u);
    EXPECT_EQ(names[0], "Left Windows key");
    EXPECT_EQ(names[7], "Right alt key");
    EXPECT_EQ(names[8], "BACKSPACE key");
    EXPECT_EQ(names[106], "Backslash key");
    EXPECT_EQ(names[107], "Left mouse button");
    EXPECT_EQ(names[112], "SLEEP key");
    EXPECT_EQ(names[128], "Start application2 key");
    // Two rows carry this name, codes 179 and 181, and the list keeps both.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Media play pause key"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "CANCEL Key"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "SHIFT key"), 0);

    EXPECT_EQ(getModifierKeysNames(),
        (std::vector<std::string> { "Left Windows key", "Right Windows key", "Left shift key",
            "Right shift key", "Left control key", "Right control key", "Left alt key", "Right alt key" }));
}

TEST(KeyNamesTest, LookupsTakeTheFirstMatch)
{
    // Code 16 has no row and gives "None". Control with A is 131072 + 65, which is not split into
    // its parts and so also gives "None".
    const std::pair<int32_t, const char*> toText[]
        = { { 0, "None" }, { 16, "None" }, { 25, "IME Kanji mode key" }, { 28, "IME convert key" },
              { 181, "Media play pause key" }, { 65536, "SHIFT key" },
              { static_cast<int32_t>(Keys::Control) | static_cast<int32_t>(Keys::A), "None" },
              { 254, "OEM CLEAR key" }, { 3, "CANCEL Key" } };
    for (const auto& [key, text] : toText)
        EXPECT_EQ(keyToString(code(key)), text) << key;

    // Names must match exactly, so a different case or a trailing space gives 0. The shared media
    // name resolves to 179, the earlier row.
    const std::pair<const char*, int32_t> toKey[]
        = { { "Media play pause key", 179 }, { "a key", 0 }, { "None", 0 }, { "IME Hanja mode key", 25 },
              { "CTRL key", 131072 }, { "A key", 65 }, { "A key ", 0 } };
    for (const auto& [text, key] : toKey)
        EXPECT_EQ(stringToKey(text), code(key)) << text;
}

TEST(KeyNamesTest, MouseButtonsConvertBothWays)
{
    const std::pair<MouseButtons, const char*> names[] = { { MouseButtons::None, "None" },
        { MouseButtons::Left, "Left" }, { MouseButtons::Right, "Right" }, { MouseButtons::Middle, "Middle" },
        { MouseButtons::XButton1, "Previous" }, { MouseButtons::XButton2, "Next" } };
    for (const auto& [button, text] : names) {
        EXPECT_EQ(mouseButtonToString(button), text);
        EXPECT_EQ(stringToMouseButton(text), button);
    }
    // A combination of buttons has no text at all, which differs from the "None" of no button.
    EXPECT_EQ(mouseButtonToString(static_cast<MouseButtons>(
                  static_cast<int32_t>(MouseButtons::Left) | static_cast<int32_t>(MouseButtons::Right))),
        std::nullopt);
    // Text lookup is case-sensitive and knows the display names, not the enumerator names, and
    // falls back to None.
    EXPECT_EQ(stringToMouseButton("previous"), MouseButtons::None);
    EXPECT_EQ(stringToMouseButton("XButton1"), MouseButtons::None);
}

} // namespace
