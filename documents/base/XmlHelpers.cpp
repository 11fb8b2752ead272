// Document creation, raw saving, loading and the attribute read styles.
#include "documents/base/XmlHelpers.h"

#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace documents {

namespace {

// Collects pugixml's output into one string.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out)
        : out(out)
    { }
    // pugixml may hand over its output in several chunks, so each is appended rather than
    // assigned.
    void write(const void* data, std::size_t size) override
    {
        out.append(static_cast<const char*>(data), size);
    }

private:
    // A reference, not a copy: the target string has to outlive the writer.
    std::string& out;
};

// Length of the valid UTF-8 sequence at `text[i]` that an XML document may hold, or 0.
std::size_t safeSequenceLength(std::string_view text, std::size_t i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    // Of the control characters below 0x20, XML 1.0 permits just tab, line feed and carriage
    // return.
    if (c < 0x80)
        return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') ? 1 : 0;
    std::size_t length;
    std::uint32_t code;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII
    // characters. That is why the overlong test below has no case for length 2.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; checking first keeps the loop from
    // reading past the view.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 after the
        // second byte and ends as 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Surrogates are not characters in UTF-8, and XML excludes U+FFFE and U+FFFF although their
    // encoding is well formed.
    if (overlong || surrogate || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF)
        return 0;
    return length;
}

// Logs the value that could not be read and `result`, the text of the value used in its place; it
// changes nothing itself. Callers are the readDirect functions.
void warnUnreadable(const pugi::xml_attribute& attribute, std::string_view result)
{
    std::string_view value = attribute.value();
    constexpr std::size_t kShown = 40;
    std::string line = "document: attribute ";
    line += attribute.name();
    line += " has the unreadable value \"";
    // Cutting at 40 bytes can split a multi-byte character, so the cut happens first and
    // makeXmlSafe then replaces the broken end.
    line += makeXmlSafe(value.substr(0, kShown));
    if (value.size() > kShown)
        line += "...";
    line += "\"; it reads as ";
    line += result;
    engine::logWarning(line);
}

// Appends without looking for an attribute of the same name, so writing a name twice on one
// element leaves two attributes. The node handle is passed by value but refers to the same element
// in the tree.
void setValue(pugi::xml_node element, const char* name, std::string_view text)
{
    element.append_attribute(name).set_value(text.data(), text.size());
}

// Attribute values as the tree's output escapes them: every control character as "&#NN;",
// and the quote, ampersand and less-than sign by name.
constexpr std::array<bool, 256> makeEscapedTable()
{
    std::array<bool, 256> table {};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    table['"'] = true;
    table['&'] = true;
    table['<'] = true;
    return table;
}

constexpr auto kEscaped = makeEscapedTable();

} // namespace

// The declaration is an ordinary child node and must come before the root element, so callers
// append the root to the returned document afterwards.
std::unique_ptr<pugi::xml_document> newDocument()
{
    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_node declaration = document->append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    return document;
}

// Serialises the node with everything below it, without indentation or line breaks. Passing a
// document from newDocument includes its declaration, since that is a node of the tree; the
// no-declaration flag just stops pugixml from supplying a default one.
std::string saveRaw(const pugi::xml_node& node)
{
    // Documents a thread writes tend to have similar sizes (the same project saved again), so
    // the last size spares the string most of its regrowth.
    static thread_local std::size_t lastSize = 0;
    std::string out;
    // Reserves an eighth more than the last result: after 8000 bytes the next call starts with
    // room for 9000. Being thread-local, the remembered size needs no lock.
    out.reserve(lastSize + lastSize / 8);
    StringWriter writer(out);
    node.print(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    lastSize = out.size();
    return out;
}

// `out` is kept larger than its content: its size is the room available and `used` is the number
// of characters written. The code below maintains used <= out.size().
XmlTextWriter::XmlTextWriter(std::size_t expectedSize)
{
    out.resize(std::max<std::size_t>(expectedSize, 256));
}

void XmlTextWriter::declaration()
{
    endStartTag();
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

// The ">" of the start tag is held back, because attributes may follow and an element without
// content is closed with "/>". Whatever adds content next calls endStartTag first.
void XmlTextWriter::openElement(const char* name)
{
    endStartTag();
    put('<');
    put(name);
    open.push_back(name);
    inStartTag = true;
}

// Valid only between openElement and the first content of that element, as nothing here checks
// that the start tag is still open. The value is escaped; the name is written as given.
void XmlTextWriter::attribute(const char* name, std::string_view value)
{
    put(' ');
    put(name);
    put("=\"");
    putEscaped(value);
    put('"');
}

// Must be paired with an earlier openElement, since the name for the end tag comes from the top of
// `open`. If the start tag is still pending, nothing was put inside, so the short form is used.
void XmlTextWriter::closeElement()
{
    if (inStartTag) {
        put("/>");
        inStartTag = false;
    } else {
        put("</");
        put(open.back());
        put('>');
    }
    open.pop_back();
}

// Copies a pugixml subtree into the output at the current position, as content of the element now
// open. It does not touch `open`, because the walk closes what it opens by following parent links.
void XmlTextWriter::node(const pugi::xml_node& top)
{
    endStartTag();
    // Elements and their attributes are walked here, without recursion (action chains run
    // thousands deep); any other kind of node is left to the tree's own output, which writes
    // it the same wherever it stands.
    auto nameOf = [](const char* name) { return *name ? name : ":anonymous"; };
    pugi::xml_node n = top;
    for (;;) {
        if (n.type() == pugi::node_element) {
            put('<');
            put(nameOf(n.name()));
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                put(' ');
                put(nameOf(a.name()));
                put("=\"");
                putEscaped(a.value());
                put('"');
            }
            // Going down leaves the end tag unwritten; the climbing loop below writes it once the
            // last child is done.
            if (pugi::xml_node child = n.first_child()) {
                put('>');
                n = child;
                continue;
            }
            put("/>");
        } else {
            std::string text;
            StringWriter writer(text);
            n.print(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
            put(text);
        }
        // Closes parents until a node with a next sibling is found. For a holding b and c, b moves
        // straight on to c; c has no sibling, so the walk climbs to a, writes its end tag and
        // stops.
        while (n != top && !n.next_sibling()) {
            n = n.parent();
            put("</");
            put(nameOf(n.name()));
            put('>');
        }
        // Tested before moving to a sibling, so that the siblings of `top` are not copied as well.
        if (n == top)
            return;
        n = n.next_sibling();
    }
}

// Hands over the text and resets the writer for another document. It does not close anything:
// elements still open at this point get no end tag, so call closeElement for them first.
std::string XmlTextWriter::take()
{
    out.resize(used);
    std::string text = std::move(out);
    // A moved-from string has an unspecified value, so it is emptied explicitly. Its size and
    // `used` must go to zero together, or the room computed in put would be wrong.
    out.clear();
    used = 0;
    open.clear();
    inStartTag = false;
    return text;
}

void XmlTextWriter::endStartTag()
{
    if (inStartTag) {
        put('>');
        inStartTag = false;
    }
}

void XmlTextWriter::put(const char* text, std::size_t size)
{
    // An empty view may carry a null pointer, which must not reach memcpy.
    if (size == 0)
        return;
    // The subtraction cannot wrap because `used` never exceeds the size. It compares the free room
    // rather than a sum, which could overflow.
    if (out.size() - used < size)
        grow(size);
    std::memcpy(out.data() + used, text, size);
    used += size;
}

void XmlTextWriter::put(char c)
{
    if (out.size() == used)
        grow(1);
    out[used++] = c;
}

// Copies stretches without special characters in one go and interrupts them for escapes: "a<b" is
// written as "a", "&lt;" and "b". `run` marks the start of the stretch not yet written.
void XmlTextWriter::putEscaped(std::string_view text)
{
    const char* run = text.data();
    const char* end = run + text.size();
    for (const char* p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (!kEscaped[c])
            continue;
        put(run, static_cast<std::size_t>(p - run));
        run = p + 1;
        switch (c) {
        // A zero byte ends the value, as it would for the null-terminated strings of the tree, so
        // both targets write the same text. What stood before it has already been written.
        case 0:
            return;
        case '"':
            put("&quot;");
            break;
        case '&':
            put("&amp;");
            break;
        case '<':
            put("&lt;");
            break;
        default: {
            // Two digits are enough as the remaining control characters are below 32. The leading
            // zero is kept, so a tab becomes "&#09;".
            const char escape[]
                = { '&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';' };
            put(escape, sizeof escape);
        }
        }
    }
    put(run, static_cast<std::size_t>(end - run));
}

// Doubling keeps the number of reallocations small for long documents; the other bound covers a
// single piece larger than that, and the empty buffer left by take.
void XmlTextWriter::grow(std::size_t needed)
{
    out.resize(std::max(used + needed, out.size() * 2));
}

// Returns null after logging a warning when the text does not parse, so callers must test the
// result. `what` serves to name the source in that warning. pugixml works on its own copy, so
// `bytes` need not outlive the call.
std::unique_ptr<pugi::xml_document> loadDocument(std::string_view bytes, std::string_view what)
{
    auto document = std::make_unique<pugi::xml_document>();
    // Declarations and comments are dropped by pugixml's default options; asking for them keeps
    // them in the tree for a later save.
    unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;
    pugi::xml_parse_result result
        = document->load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
    if (!result) {
        std::string line(what);
        line += " is not well-formed XML: ";
        line += result.description();
        line += " at offset ";
        line += formatInt(static_cast<std::int32_t>(result.offset));
        engine::logWarning(line);
        return nullptr;
    }
    return document;
}

// Gives a null node when there is no root or it has another name, which the caller can test like a
// bool. Comments and the declaration before the root are passed over.
pugi::xml_node rootElement(const pugi::xml_document& document, std::string_view name)
{
    pugi::xml_node root = document.document_element();
    return isElement(root, name) ? root : pugi::xml_node();
}

// The type test makes this false for a null node as well as for text or comments. Names are
// compared with regard to case.
bool isElement(const pugi::xml_node& node, std::string_view name)
{
    return node.type() == pugi::node_element && name == node.name();
}

bool isXmlSafe(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = safeSequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Replaces each unusable byte with U+FFFD and resumes at the very next byte, so valid text after a
// fault is kept. A lone E2 82 therefore yields two replacement characters. The result can be
// longer than the input, as one byte becomes three.
std::string makeXmlSafe(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = safeSequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

namespace {

// Counterpart of the setValue for tree nodes; the type of the element picks between them. Both
// must be declared above the templates that call them, since lookup by argument type does not
// reach into this unnamed namespace.
void setValue(XmlTextWriter& element, const char* name, std::string_view text)
{
    element.attribute(name, text);
}

// The value forms, written once for both targets through setValue.
template <class Element> void writeText(Element& element, const char* name, std::string_view text)
{
    // Checking first spares a copy in the usual case of valid text. The other writers skip the
    // check because they produce plain ASCII.
    if (isXmlSafe(text)) {
        setValue(element, name, text);
    } else {
        setValue(element, name, makeXmlSafe(text));
    }
}

template <class Element> void writeInt(Element& element, const char* name, std::int32_t value)
{
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    setValue(element, name, std::string_view(buffer, end - buffer));
}

template <class Element> void writeFloat(Element& element, const char* name, float value)
{
    char buffer[kMaxFloatChars];
    // The qualified name is needed: here a plain writeFloat would mean this template, not the
    // function that formats the number.
    char* end = documents::writeFloat(buffer, value);
    setValue(element, name, std::string_view(buffer, end - buffer));
}

template <class Element>
void writeFloats(Element& element, const char* name, std::initializer_list<float> values)
{
    // Room for four values with a separator each, so the list must not hold more than four; the
    // longest used are colours and rotations.
    char buffer[4 * (kMaxFloatChars + 1)];
    char* out = buffer;
    bool first = true;
    for (float v : values) {
        if (!first)
            *out++ = ';';
        first = false;
        out = documents::writeFloat(out, v);
    }
    setValue(element, name, std::string_view(buffer, out - buffer));
}

template <class Element>
void writeBase64(Element& element, const char* name, std::span<const std::uint8_t> bytes)
{
    setValue(element, name, encodeBase64(bytes));
}

} // namespace

// Defines the same overloads for each target. The one for const char* is needed because a pointer
// would otherwise convert to bool and be written as "True". A null pointer or an empty optional
// still writes the attribute, with an empty value. The parts of colours and rotations must stay in
// the order that parseColor and parseRotation read, with alpha or w first.
#define DOCUMENTS_VALUE_WRITERS(Element)                                                                     \
    void addValue(Element element, const char* name, std::string_view text)                                  \
    {                                                                                                        \
        writeText(element, name, text);                                                                      \
    }                                                                                                        \
    void addValue(Element element, const char* name, const std::string& text)                                \
    {                                                                                                        \
        writeText(element, name, text);                                                                      \
    }                                                                                                        \
    void addValue(Element element, const char* name, const char* text)                                       \
    {                                                                                                        \
        writeText(element, name, text ? std::string_view(text) : std::string_view());                        \
    }                                                                                                        \
    void addValue(Element element, const char* name, const std::optional<std::string>& text)                 \
    {                                                                                                        \
        writeText(element, name, text ? std::string_view(*text) : std::string_view());                       \
    }                                                                                                        \
    void addValue(Element element, const char* name, std::int32_t value)                                     \
    {                                                                                                        \
        writeInt(element, name, value);                                                                      \
    }                                                                                                        \
    void addValue(Element element, const char* name, float value)                                            \
    {                                                                                                        \
        writeFloat(element, name, value);                                                                    \
    }                                                                                                        \
    void addValue(Element element, const char* name, bool value)                                             \
    {                                                                                                        \
        setValue(element, name, value ? std::string_view("True") : std::string_view("False"));               \
    }                                                                                                        \
    void addValue(Element element, const char* name, const Color& value)                                     \
    {                                                                                                        \
        writeFloats(element, name, { value.a, value.r, value.g, value.b });                                  \
    }                                                                                                        \
    void addValue(Element element, const char* name, const Vector2& value)                                   \
    {                                                                                                        \
        writeFloats(element, name, { value.x, value.y });                                                    \
    }                                                                                                        \
    void addValue(Element element, const char* name, const Quaternion& value)                                \
    {                                                                                                        \
        writeFloats(element, name, { value.w, value.x, value.y, value.z });                                  \
    }                                                                                                        \
    void addBase64(Element element, const char* name, std::span<const std::uint8_t> bytes)                   \
    {                                                                                                        \
        writeBase64(element, name, bytes);                                                                   \
    }

// A tree node is a light handle and goes by value; the text writer owns its buffer and position,
// so it has to go by reference.
DOCUMENTS_VALUE_WRITERS(pugi::xml_node)
DOCUMENTS_VALUE_WRITERS(XmlTextWriter&)

#undef DOCUMENTS_VALUE_WRITERS

namespace {

template <class T, class Parser>
bool assignIfParsed(const pugi::xml_attribute& attribute, T& field, Parser parse)
{
    // A missing attribute is a null handle whose value is the empty string. The parsers used here
    // refuse that, so absent and malformed are treated alike.
    auto value = parse(attribute.value());
    if (!value)
        return false;
    field = *value;
    return true;
}

} // namespace

// The guarded style: on failure the field keeps what it held, typically a default set beforehand,
// and the result tells the caller. Nothing is logged.
bool readGuarded(const pugi::xml_attribute& attribute, std::int32_t& field)
{
    return assignIfParsed(attribute, field, parseInt);
}

bool readGuarded(const pugi::xml_attribute& attribute, float& field)
{
    return assignIfParsed(attribute, field, parseFloat);
}

bool readGuarded(const pugi::xml_attribute& attribute, bool& field)
{
    return assignIfParsed(attribute, field, parseBool);
}

// All four components change together or not at all, since the field is assigned from a complete
// parsed colour.
bool readGuarded(const pugi::xml_attribute& attribute, Color& field)
{
    return assignIfParsed(attribute, field, parseColor);
}

bool readGuarded(const pugi::xml_attribute& attribute, Vector2& field)
{
    return assignIfParsed(attribute, field, parseVector2);
}

bool readGuarded(const pugi::xml_attribute& attribute, Quaternion& field)
{
    return assignIfParsed(attribute, field, parseRotation);
}

// The direct style: the field is overwritten in any case, with 0 and a warning if the text does
// not read. For example "4.0" is no integer here and gives 0, where readGuarded would have left
// the field alone.
void readDirect(const pugi::xml_attribute& attribute, std::int32_t& field)
{
    auto value = parseInt(attribute.value());
    if (!value)
        warnUnreadable(attribute, "0");
    field = value.value_or(0);
}

void readDirect(const pugi::xml_attribute& attribute, float& field)
{
    auto value = parseFloat(attribute.value());
    if (!value)
        warnUnreadable(attribute, "0");
    field = value.value_or(0.0f);
}

void readDirect(const pugi::xml_attribute& attribute, bool& field)
{
    auto value = parseBool(attribute.value());
    // The text passed to the warning has to match the fallback given to value_or below. A value
    // such as "1" is not a boolean form and takes this route.
    if (!value)
        warnUnreadable(attribute, "False");
    field = value.value_or(false);
}

} // namespace documents
