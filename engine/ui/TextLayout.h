// Measuring, wrapping and placing the lines of a text inside a rectangle.
#pragma once

#include "engine/ui/FontLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// Horizontal and vertical factors of an anchor: 0 left/top, 0.5 centre, 1 right/bottom.
float anchorFactorX(TextAnchor anchor);
float anchorFactorY(TextAnchor anchor);

enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };

struct TextSettings {
    std::string font { "Arial" };
    FontStyle style { FontStyle::Normal };
    int32_t size { 14 };
    float lineSpacing { 1.0f };
    bool richText { true };
    TextAnchor alignment { TextAnchor::UpperLeft };
    HorizontalWrapMode horizontalOverflow { HorizontalWrapMode::Wrap };
    VerticalWrapMode verticalOverflow { VerticalWrapMode::Truncate };
    bool bestFit { false };
    int32_t bestFitMin { 10 };
    int32_t bestFitMax { 40 };
};

// One placed line; x and y are measured from the rectangle's top-left corner, y down to
// the line's top. The text holds what is drawn (rich-text tags removed).
struct TextLine {
    std::string text;
    float x { 0 };
    float y { 0 };
    float width { 0 };
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    int32_t fontSize { 0 };
    float lineHeight { 0 };
    float ascent { 0 };
    // Extent of all lines before vertical truncation.
    float width { 0 };
    float height { 0 };
};

// Bounds on the work one text may cause: longer texts are laid out up to kMaxBytes (cut
// on a code-point boundary), and at most kMaxLines lines are produced.
constexpr std::size_t kMaxTextBytes = 64 * 1024;
constexpr std::size_t kMaxTextLines = 4096;

// Removes the rich-text tags a text may carry (<b>, <i>, <color=..>, <size=..> and their
// closing forms); anything that is not such a tag stays as it is.
std::string stripRichText(std::string_view text);

// Turns any text into what layout works on: valid UTF-8 (bad bytes become U+FFFD), at
// most kMaxTextBytes, tags removed when rich text is on.
std::string displayText(std::string_view text, bool richText);

// Lays `text` out in a rectangle of the given size. Invalid UTF-8 is repaired first.
TextLayoutResult layoutText(
    std::string_view text, const TextSettings& settings, float rectWidth, float rectHeight);

// Width of the widest line with no wrapping, and the height when wrapped at `width`.
float preferredTextWidth(std::string_view text, const TextSettings& settings);
float preferredTextHeight(std::string_view text, const TextSettings& settings, float width);

// Width of one line of already sanitised text at the given font.
float measureLine(std::string_view line, const TextSettings& settings, int32_t size);

} // namespace engine::ui
