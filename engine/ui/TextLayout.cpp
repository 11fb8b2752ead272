// Greedy word wrapping over SDL2_ttf metrics; words wider than the line are broken between
// code points.
#include "engine/ui/TextLayout.h"

#include "engine/ui/Utf8.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace engine::ui {

// Turns a raw string and its settings into placed lines. layoutText cleans the string through
// displayText, sanitises the rectangle and hands over to layoutAt, which picks a face, lets wrap
// cut the lines and measure them, then drops lines that do not fit and applies the anchor. Best
// fit runs that same pass for several sizes and keeps the largest that fits. The preferred sizes
// also go through layoutText, with changed settings, so they follow the same rules as the real
// layout. Without a face, widths count as 0 and heights fall back to the font size.
float anchorFactorX(TextAnchor anchor)
{
    // Anchors are numbered row by row, three to a row: LowerCenter is 7, 7 % 3 = 1, which gives
    // 0.5. Renumbering the enum breaks both factors.
    return static_cast<float>(static_cast<int32_t>(anchor) % 3) * 0.5f;
}
float anchorFactorY(TextAnchor anchor)
{
    // The row is the quotient: 7 / 3 = 2 gives 1, the bottom.
    return static_cast<float>(static_cast<int32_t>(anchor) / 3) * 0.5f;
}

namespace {

int32_t clampedSize(int32_t size)
{
    return std::clamp(size, FontLibrary::kMinSize, FontLibrary::kMaxSize);
}

TTF_Font* faceFor(const TextSettings& settings, int32_t size)
{
    return FontLibrary::instance().font(settings.font, settings.style, clampedSize(size));
}

float widthOf(TTF_Font* face, const std::string& s)
{
    // Without a face each width is 0, so no word counts as too wide and only line breaks split the
    // text.
    if (!face || s.empty())
        return 0;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(face, s.c_str(), &w, &h) != 0)
        return 0;
    return static_cast<float>(w);
}

// Whether a tag starting at `pos` (at '<') is one of ours; sets its length.
bool richTag(std::string_view s, std::size_t pos, std::size_t& length)
{
    static constexpr std::array<std::string_view, 4> plain { "<b>", "</b>", "<i>", "</i>" };
    for (auto tag : plain)
        if (s.substr(pos, tag.size()) == tag) {
            length = tag.size();
            return true;
        }
    // The closing forms share this list but end in '>', so they match whole; the opening forms
    // still need a value.
    static constexpr std::array<std::string_view, 4> valued { "<color=", "<size=", "</color>", "</size>" };
    for (auto tag : valued) {
        if (s.substr(pos, tag.size()) != tag)
            continue;
        if (tag.back() == '>') {
            length = tag.size();
            return true;
        }
        const std::size_t close = s.find('>', pos + tag.size());
        // A value runs to the next '>' but never across another tag or a line break.
        if (close == std::string_view::npos || close - pos > 64)
            return false;
        // For "<size=20>" at 0, close is 8, the value is "20" and the length 9. An empty value, as
        // in "<size=>", leaves the tag as plain text.
        const auto value = s.substr(pos + tag.size(), close - pos - tag.size());
        if (value.empty() || value.find_first_of("<\n") != std::string_view::npos)
            return false;
        length = close - pos + 1;
        return true;
    }
    return false;
}

// lines and widths run in parallel, one width per line. brokeWord tells best fit that a word had
// to be split at this size.
struct Wrapped {
    std::vector<std::string> lines;
    std::vector<float> widths;
    bool brokeWord = false;
};

// Splits one word that is wider than `maxWidth` into pieces that fit, at least one code
// point per piece.
void breakWord(TTF_Font* face, const std::string& word, float maxWidth, Wrapped& out)
{
    std::vector<std::size_t> ends; // byte offset after each code point
    for (std::size_t pos = 0; pos < word.size();) {
        decodeUtf8(word, pos);
        ends.push_back(std::min(pos, word.size()));
    }
    std::size_t first = 0; // index of the piece's first code point
    std::size_t startByte = 0;
    while (first < ends.size() && out.lines.size() < kMaxTextLines) {
        auto fits = [&](std::size_t count) {
            return widthOf(face, word.substr(startByte, ends[first + count - 1] - startByte)) <= maxWidth;
        };
        // Starting at one code point makes each round advance, even when that single code point is
        // wider than the line.
        std::size_t lo = 1;
        // No piece of a screen line holds more code points than this; it keeps each
        // probe short when a huge word meets a narrow rectangle.
        std::size_t hi = std::min<std::size_t>(ends.size() - first, 512);
        while (lo < hi) {
            // Rounding up is needed because lo = mid must make progress: with lo 1 and hi 2,
            // rounding down would give 1 again and never end.
            const std::size_t mid = (lo + hi + 1) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        const std::size_t endByte = ends[first + lo - 1];
        std::string piece = word.substr(startByte, endByte - startByte);
        out.widths.push_back(widthOf(face, piece));
        out.lines.push_back(std::move(piece));
        first += lo;
        startByte = endByte;
    }
}

// Splits at line breaks first, then fills lines word by word. An empty text still gives one empty
// line.
Wrapped wrap(const std::string& text, TTF_Font* face, bool wrapLines, float maxWidth)
{
    Wrapped out;
    const float spaceWidth = widthOf(face, " ");
    std::size_t paraStart = 0;
    // The <= keeps the empty line after a final break: "a\n" gives "a" and "".
    while (paraStart <= text.size() && out.lines.size() < kMaxTextLines) {
        std::size_t paraEnd = text.find('\n', paraStart);
        if (paraEnd == std::string::npos)
            paraEnd = text.size();
        std::string paragraph = text.substr(paraStart, paraEnd - paraStart);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();

        if (!wrapLines) {
            out.lines.push_back(paragraph);
            out.widths.push_back(widthOf(face, paragraph));
        } else {
            std::string line;
            float lineWidth = 0;
            bool lineHasWord = false;
            std::size_t wordStart = 0;
            while (wordStart <= paragraph.size() && out.lines.size() < kMaxTextLines) {
                std::size_t wordEnd = paragraph.find(' ', wordStart);
                if (wordEnd == std::string::npos)
                    wordEnd = paragraph.size();
                const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
                const float wordWidth = widthOf(face, word);
                const float gap = lineHasWord ? spaceWidth : 0;
                // With a limit of 100, a line of 60, a space of 5 and a word of 40 make 105, so
                // the word moves to a new line and the space between them is dropped.
                if (lineHasWord && lineWidth + gap + wordWidth > maxWidth) {
                    out.lines.push_back(line);
                    out.widths.push_back(lineWidth);
                    line.clear();
                    lineWidth = 0;
                    lineHasWord = false;
                }
                if (!lineHasWord && wordWidth > maxWidth && !word.empty()) {
                    out.brokeWord = true;
                    breakWord(face, word, maxWidth, out);
                    // The last piece starts the next line so following words can join it.
                    if (!out.lines.empty()) {
                        // If a limit of 35 meets a word of eight glyphs, each 10 wide, the pieces
                        // hold 3, 3 and 2 glyphs. The first two stay as finished lines and the
                        // last reopens as the current line with width 20.
                        line = out.lines.back();
                        lineWidth = out.widths.back();
                        out.lines.pop_back();
                        out.widths.pop_back();
                        lineHasWord = true;
                    }
                } else {
                    if (lineHasWord) {
                        line.push_back(' ');
                        // The width is summed from the parts, which saves measuring the growing
                        // line again for each word.
                        lineWidth += spaceWidth;
                    }
                    line += word;
                    lineWidth += wordWidth;
                    lineHasWord = true;
                }
                // Steps over one space only, so a run of spaces yields empty words and each space
                // in it is kept within a line.
                wordStart = wordEnd + 1;
            }
            if (out.lines.size() < kMaxTextLines) {
                out.lines.push_back(line);
                out.widths.push_back(lineWidth);
            }
        }
        paraStart = paraEnd + 1;
    }
    return out;
}

float lineHeightOf(TTF_Font* face, const TextSettings& settings, int32_t size)
{
    const float skip = face ? static_cast<float>(TTF_FontLineSkip(face)) : static_cast<float>(size);
    // Checked before the clamp because std::clamp would let a NaN through.
    const float spacing = std::isfinite(settings.lineSpacing) ? settings.lineSpacing : 1.0f;
    return skip * std::clamp(spacing, 0.0f, 100.0f);
}

TextLayoutResult layoutAt(const std::string& text, const TextSettings& settings, int32_t size,
    float rectWidth, float rectHeight, bool& brokeWord)
{
    TTF_Font* face = faceFor(settings, size);
    // A rectangle of zero width turns wrapping off; otherwise each word would be broken into
    // single code points.
    const bool wrapLines = settings.horizontalOverflow == HorizontalWrapMode::Wrap && rectWidth > 0;
    Wrapped wrapped = wrap(text, face, wrapLines, rectWidth);
    brokeWord = wrapped.brokeWord;

    TextLayoutResult result;
    result.fontSize = clampedSize(size);
    result.lineHeight = lineHeightOf(face, settings, size);
    result.ascent = face ? static_cast<float>(TTF_FontAscent(face)) : static_cast<float>(size);
    const float faceHeight = face ? static_cast<float>(TTF_FontHeight(face)) : static_cast<float>(size);
    const std::size_t n = wrapped.lines.size();
    for (float w : wrapped.widths)
        result.width = std::max(result.width, w);
    // The last line counts with its face height, not the line spacing: three lines at 20 with a
    // face height of 18 take 2 * 20 + 18 = 58.
    result.height = n == 0 ? 0 : result.lineHeight * static_cast<float>(n - 1) + faceHeight;

    std::size_t shown = n;
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        shown = 0;
        // Counts the lines whose bottom edge is still inside. In a height of 50, those three lines
        // end at 18, 38 and 58, so two are shown. The small tolerance keeps float rounding from
        // dropping a line that fits exactly.
        while (shown < n && result.lineHeight * static_cast<float>(shown) + faceHeight <= rectHeight + 0.001f)
            ++shown;
    }
    const float shownHeight = shown == 0 ? 0 : result.lineHeight * static_cast<float>(shown - 1) + faceHeight;
    // Anchors the block of shown lines: (50 - 38) * 0.5 puts a middle-aligned block at 6. With
    // overflow the difference can be negative, and the block then sticks out of the rectangle.
    const float top = (rectHeight - shownHeight) * anchorFactorY(settings.alignment);
    const float fx = anchorFactorX(settings.alignment);
    for (std::size_t i = 0; i < shown; ++i) {
        TextLine line;
        line.text = std::move(wrapped.lines[i]);
        line.width = wrapped.widths[i];
        line.x = (rectWidth - line.width) * fx;
        line.y = top + result.lineHeight * static_cast<float>(i);
        result.lines.push_back(std::move(line));
    }
    return result;
}

} // namespace

// One pass from left to right that never rescans its output, so "<<b>b>" becomes "<b>" and stays
// so. Going byte by byte is fine because '<' cannot occur inside a multi-byte UTF-8 sequence.
std::string stripRichText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = 0;
        if (text[pos] == '<' && richTag(text, pos, length)) {
            pos += length;
            continue;
        }
        out.push_back(text[pos++]);
    }
    return out;
}

std::string displayText(std::string_view text, bool richText)
{
    // The limit applies before tags are removed, so tags use up part of it.
    std::string clean = sanitizeUtf8(text, kMaxTextBytes);
    return richText ? stripRichText(clean) : clean;
}

TextLayoutResult layoutText(
    std::string_view rawText, const TextSettings& settings, float rectWidth, float rectHeight)
{
    const std::string text = displayText(rawText, settings.richText);
    if (!std::isfinite(rectWidth) || rectWidth < 0)
        rectWidth = 0;
    if (!std::isfinite(rectHeight) || rectHeight < 0)
        rectHeight = 0;
    bool brokeWord = false;
    if (!settings.bestFit)
        return layoutAt(text, settings, settings.size, rectWidth, rectHeight, brokeWord);

    // The largest size in [min, max] whose lines fit the rectangle; the minimum when none does.
    int32_t lo = clampedSize(std::min(settings.bestFitMin, settings.bestFitMax));
    // Taking min and max of both bounds accepts them in either order.
    int32_t hi = clampedSize(std::max(settings.bestFitMin, settings.bestFitMax));
    auto fits = [&](int32_t size) {
        TextSettings probe = settings;
        probe.verticalOverflow = VerticalWrapMode::Overflow;
        bool broke = false;
        TextLayoutResult r = layoutAt(text, probe, size, rectWidth, rectHeight, broke);
        // A size that splits a word is rejected, so the text shrinks before a word is broken. The
        // width test matters when lines do not wrap.
        return !broke && r.height <= rectHeight + 0.001f && r.width <= rectWidth + 0.001f;
    };
    int32_t best = lo;
    // Halves the range, relying on smaller sizes fitting whenever a larger one does. From 10 to 40
    // it tries 25, then 33 or 17, and needs at most five full layouts.
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // Lays out once more with the caller's own settings, since the probes switch truncation off.
    return layoutAt(text, settings, best, rectWidth, rectHeight, brokeWord);
}

float preferredTextWidth(std::string_view rawText, const TextSettings& settings)
{
    TextSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // With the empty rectangle passed below, best fit would always end at its minimum; the
    // preferred width is meant for the set size.
    s.bestFit = false;
    return layoutText(rawText, s, 0, 0).width;
}

// Keeps the horizontal mode, so the width only matters when the text wraps.
float preferredTextHeight(std::string_view rawText, const TextSettings& settings, float width)
{
    TextSettings s = settings;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    return layoutText(rawText, s, width, 0).height;
}

// Measures the line as given: tags are not removed and count as text.
float measureLine(std::string_view line, const TextSettings& settings, int32_t size)
{
    return widthOf(faceFor(settings, size), std::string(line));
}

} // namespace engine::ui
