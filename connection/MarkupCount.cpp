// Counting a block's tree nodes by a single pass over its markup, for every encoding the parser reads.
#include "connection/MarkupCount.h"

#include "connection/commandType.h"
#include "documents/base/ValueForms.h"

#include <string>
#include <string_view>

namespace networkLayer::commands {

namespace {

// The block's code units as characters: one, two or four bytes each, in either byte order.
template <std::size_t Width, bool BigEndian> struct unitView {
    const uint8_t* data;
    std::size_t count;

    std::size_t size() const { return count; }
    char32_t operator[](std::size_t i) const
    {
        const uint8_t* p = data + i * Width;
        if constexpr (Width == 1)
            return p[0];
        else if constexpr (Width == 2)
            return BigEndian ? char32_t(p[0] << 8 | p[1]) : char32_t(p[1] << 8 | p[0]);
        else
            return BigEndian ? char32_t(p[0]) << 24 | char32_t(p[1]) << 16 | char32_t(p[2]) << 8 | p[3]
                             : char32_t(p[3]) << 24 | char32_t(p[2]) << 16 | char32_t(p[1]) << 8 | p[0];
    }
};

// The parser's own idea of white space, which decides whether text becomes a node.
bool isSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <class Units> class scanner {
public:
    // Without a fixed limit, the limit is the cap of the first element's command.
    scanner(const Units& u, std::optional<std::size_t> fixedLimit)
        : u(u)
        , n(u.size())
        , fixedLimit(fixedLimit)
    { }

    markupCount run()
    {
        std::size_t limit = fixedLimit.value_or(maxNodesFor(std::nullopt));
        bool inText = false;
        while (i < n && out.nodes <= limit) {
            const char32_t c = u[i];
            if (c != '<') {
                // A run of text between two pieces of markup is one node, unless it is all
                // white space, which the parser drops.
                if (!inText && !isSpace(c)) {
                    ++out.nodes;
                    inText = true;
                }
                ++i;
                continue;
            }
            inText = false;
            if (startsWith(i, "<!--")) {
                i = after(i + 4, "-->");
            } else if (startsWith(i, "<![CDATA[")) {
                ++out.nodes;
                i = after(i + 9, "]]>");
            } else if (startsWith(i, "<?")) {
                // A declaration keeps its pseudo-attributes as nodes; counting every '='
                // of any instruction covers that.
                const std::size_t end = after(i + 2, "?>");
                ++out.nodes;
                for (std::size_t k = i; k < end; ++k)
                    if (u[k] == '=')
                        ++out.nodes;
                i = end;
            } else if (startsWith(i, "</")) {
                i = after(i + 2, ">");
            } else if (startsWith(i, "<!")) {
                // A document type: what it holds becomes no node, but reading on from just
                // inside it can only count more, never less.
                i += 2;
            } else {
                const bool first = !rootSeen;
                rootSeen = true;
                startTag(first);
                if (first && !fixedLimit)
                    limit = maxNodesFor(out.commandNumber);
            }
        }
        return out;
    }

private:
    bool startsWith(std::size_t at, std::string_view text) const
    {
        if (n - at < text.size())
            return false;
        for (std::size_t k = 0; k < text.size(); ++k)
            if (u[at + k] != static_cast<unsigned char>(text[k]))
                return false;
        return true;
    }
    // The position just past the next `text` from `at`, or the end.
    std::size_t after(std::size_t at, std::string_view text) const
    {
        for (; at < n && n - at >= text.size(); ++at)
            if (startsWith(at, text))
                return at + text.size();
        return n;
    }
    bool sameText(std::size_t from, std::size_t to, std::string_view text) const
    {
        return to - from == text.size() && startsWith(from, text);
    }
    static bool endsName(char32_t c) { return isSpace(c) || c == '>' || c == '/' || c == '<' || c == '='; }

    // An element's start tag from its '<': the element and each attribute are nodes. Values
    // are skipped to their closing quote, as the parser reads them, so a '<' or '>' inside
    // one is no markup.
    void startTag(bool first)
    {
        ++out.nodes;
        const std::size_t nameFrom = ++i;
        while (i < n && !endsName(u[i]))
            ++i;
        const bool command = first && sameText(nameFrom, i, "command");
        std::size_t attributeFrom = i;
        std::size_t attributeTo = i;
        while (i < n) {
            const char32_t c = u[i];
            if (c == '>') {
                ++i;
                return;
            }
            if (c == '<')
                return; // the parser stops at this fault; the rest is read as markup again
            if (c == '"' || c == '\'') {
                i = after(i + 1, c == '"' ? "\"" : "'");
                continue;
            }
            if (c == '=') {
                ++out.nodes;
                ++i;
                while (i < n && isSpace(u[i]))
                    ++i;
                if (i < n && (u[i] == '"' || u[i] == '\'')) {
                    const std::size_t valueFrom = i + 1;
                    i = after(valueFrom, u[i] == '"' ? "\"" : "'");
                    if (command && !out.commandNumber && sameText(attributeFrom, attributeTo, "commandType"))
                        out.commandNumber = number(valueFrom, i - 1);
                }
                continue;
            }
            if (!isSpace(c) && c != '/') {
                attributeFrom = i;
                while (i < n && !endsName(u[i]))
                    ++i;
                attributeTo = i;
                continue;
            }
            ++i;
        }
    }

    // A value written as plain characters (no references) read as the command number.
    std::optional<int32_t> number(std::size_t from, std::size_t to) const
    {
        if (to < from || to - from > 32)
            return std::nullopt;
        std::string text;
        for (std::size_t k = from; k < to; ++k) {
            const char32_t c = u[k];
            if (c > 0x7F || c == '&')
                return std::nullopt;
            // The parser turns white space in a value into spaces.
            text.push_back(isSpace(c) ? ' ' : static_cast<char>(c));
        }
        return documents::parseInt(text);
    }

    const Units& u;
    const std::size_t n;
    const std::optional<std::size_t> fixedLimit;
    std::size_t i = 0;
    bool rootSeen = false;
    markupCount out;
};

template <std::size_t Width, bool BigEndian>
markupCount scanAs(std::span<const uint8_t> bytes, std::size_t skip, std::optional<std::size_t> limit)
{
    const unitView<Width, BigEndian> units { bytes.data() + skip, (bytes.size() - skip) / Width };
    return scanner<unitView<Width, BigEndian>>(units, limit).run();
}

markupCount scan(std::span<const uint8_t> bytes, std::optional<std::size_t> limit)
{
    // The parser's own guess, which a count must follow exactly, since the wrong unit width
    // could hide a '<': a byte-order mark, else the pattern of zero bytes around the first
    // '<'; anything else, and a block under four bytes, is read a byte at a time, which suits
    // UTF-8 and every 8-bit encoding alike, since '<' is one byte in all of them.
    if (bytes.size() < 4)
        return scanAs<1, false>(bytes, 0, limit);
    const uint8_t b0 = bytes[0], b1 = bytes[1], b2 = bytes[2], b3 = bytes[3];
    if (b0 == 0 && b1 == 0 && b2 == 0xFE && b3 == 0xFF)
        return scanAs<4, true>(bytes, 4, limit);
    if (b0 == 0xFF && b1 == 0xFE && b2 == 0 && b3 == 0)
        return scanAs<4, false>(bytes, 4, limit);
    if (b0 == 0xFE && b1 == 0xFF)
        return scanAs<2, true>(bytes, 2, limit);
    if (b0 == 0xFF && b1 == 0xFE)
        return scanAs<2, false>(bytes, 2, limit);
    if (b0 == 0 && b1 == 0 && b2 == 0 && b3 == '<')
        return scanAs<4, true>(bytes, 0, limit);
    if (b0 == '<' && b1 == 0 && b2 == 0 && b3 == 0)
        return scanAs<4, false>(bytes, 0, limit);
    if (b0 == 0 && b1 == '<')
        return scanAs<2, true>(bytes, 0, limit);
    if (b0 == '<' && b1 == 0)
        return scanAs<2, false>(bytes, 0, limit);
    return scanAs<1, false>(bytes, 0, limit);
}

} // namespace

markupCount countMarkup(std::span<const uint8_t> bytes)
{
    return scan(bytes, std::nullopt);
}

std::size_t countNodes(std::string_view text, std::size_t limit)
{
    return scanAs<1, false>({ reinterpret_cast<const uint8_t*>(text.data()), text.size() }, 0, limit).nodes;
}

std::size_t maxNodesFor(std::optional<int32_t> commandNumber)
{
    // A node costs the parser about 40 to 64 bytes, so these caps bound a block's tree to
    // tens of megabytes. A project of 500 controls with their action blocks (1.6 MB of text)
    // is about 95,000 nodes; a setter command written in full is 22.
    if (!commandNumber)
        return 4'096;
    switch (static_cast<commandType>(*commandNumber)) {
    case commandType::PROJECT_UPLOAD:
    case commandType::CTRL_TEMPLATE_UPLOAD:
    case commandType::RESOURCE_UPLOAD:
        return 1'000'000;
    case commandType::SETTERS_PUSH:
        return 250'000;
    case commandType::GAME_LIST:
    case commandType::PROJECT_LIST:
        return 100'000;
    default:
        return 4'096;
    }
}

} // namespace networkLayer::commands
