// XML plumbing every document uses: creating, saving and loading documents, and writing and
// reading attributes through the value forms (never pugixml's own typed accessors).
#pragma once

#include "documents/base/ValueForms.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace documents {

// ---- Documents ----

// A new document holding only the declaration <?xml version="1.0" encoding="UTF-8"?>.
std::unique_ptr<pugi::xml_document> newDocument();

// The UTF-8 text of a document (or of one node and its subtree): no byte-order mark, no
// indentation or line breaks added, attributes in the order they were appended. A document
// without a declaration node is written without one.
std::string saveRaw(const pugi::xml_node& node);

// Parses `bytes` (UTF-8, a leading byte-order mark is accepted) keeping the declaration and the
// comments. Returns nullptr, after one log line naming `what` and the parse error, when the
// bytes are not a well-formed document.
std::unique_ptr<pugi::xml_document> loadDocument(std::string_view bytes, std::string_view what = "document");

// The document's root element when its name is exactly `name` (letter case included), else an
// empty node.
pugi::xml_node rootElement(const pugi::xml_document& document, std::string_view name);

// True when `node` is an element named exactly `name`.
bool isElement(const pugi::xml_node& node, std::string_view name);

// ---- Text that stays well-formed ----

// True when `text` is valid UTF-8 made only of characters an XML 1.0 document may hold
// (no control characters other than tab, LF and CR, no U+FFFE / U+FFFF).
bool isXmlSafe(std::string_view text);
// `text` with every character that `isXmlSafe` refuses, and every byte of invalid UTF-8,
// replaced by U+FFFD.
std::string makeXmlSafe(std::string_view text);

// ---- Writing straight to text ----

// Writes elements as text while they are made, byte for byte what saveRaw writes for the same
// elements built as a tree: no indentation, "<a/>" for an element with nothing inside, attribute
// values escaped as in the tree's output (a value ends at its first NUL, as it does there). For
// large documents that need not exist as a tree. Attributes belong to the element opened last
// and must come before anything inside it; names are written as given and must outlive their
// element (string literals, as everywhere in the documents).
class XmlTextWriter {
public:
    // `expectedSize` reserves the output once (the size of the last such document is a good guess).
    explicit XmlTextWriter(std::size_t expectedSize = 0);

    // <?xml version="1.0" encoding="UTF-8"?>, as newDocument() holds it.
    void declaration();
    void openElement(const char* name);
    void attribute(const char* name, std::string_view value);
    // Closes the element opened last.
    void closeElement();
    // Writes `node` and its subtree, built as a tree, inside the open element.
    void node(const pugi::xml_node& node);

    // The text so far; the writer is empty afterwards.
    std::string take();

private:
    void endStartTag();
    void put(const char* text, std::size_t size);
    void put(std::string_view text) { put(text.data(), text.size()); }
    void put(char c);
    void putEscaped(std::string_view text);
    void grow(std::size_t needed);

    // Written bytes are out[0, used); the rest of out is room, so that the many small pieces
    // of a document are plain copies rather than string appends.
    std::string out;
    std::size_t used { 0 };
    std::vector<const char*> open;
    bool inStartTag { false };
};

// Runs `fill` on a new child element `name` of `parent`: a tree node appended to `parent`, or the
// writer itself between opening and closing the element. Lets one writer serve both targets.
template <class Fill> void appendElement(pugi::xml_node parent, const char* name, Fill&& fill)
{
    pugi::xml_node child = parent.append_child(name);
    fill(child);
}

template <class Fill> void appendElement(XmlTextWriter& parent, const char* name, Fill&& fill)
{
    parent.openElement(name);
    fill(parent);
    parent.closeElement();
}

// ---- Writing attributes ----
// Each appends one attribute, after those already on `element`, in the value form of its type.
// The overloads take the exact field types; write literals through the typed forms.

void addValue(pugi::xml_node element, const char* name, std::string_view text); // made XML-safe
void addValue(pugi::xml_node element, const char* name, const std::string& text); // made XML-safe
// Without this overload a string literal would convert to bool and be written "True".
void addValue(pugi::xml_node element, const char* name, const char* text); // made XML-safe
void addValue(pugi::xml_node element, const char* name, const std::optional<std::string>& text); // absent: ""
void addValue(pugi::xml_node element, const char* name, std::int32_t value);
void addValue(pugi::xml_node element, const char* name, float value);
void addValue(pugi::xml_node element, const char* name, bool value);
void addValue(pugi::xml_node element, const char* name, const Color& value);
void addValue(pugi::xml_node element, const char* name, const Vector2& value);
void addValue(pugi::xml_node element, const char* name, const Quaternion& value);
void addBase64(pugi::xml_node element, const char* name, std::span<const std::uint8_t> bytes);

// The same forms, written to the element a text writer has open.
void addValue(XmlTextWriter& element, const char* name, std::string_view text); // made XML-safe
void addValue(XmlTextWriter& element, const char* name, const std::string& text); // made XML-safe
void addValue(XmlTextWriter& element, const char* name, const char* text); // made XML-safe
void addValue(XmlTextWriter& element, const char* name, const std::optional<std::string>& text); // absent: ""
void addValue(XmlTextWriter& element, const char* name, std::int32_t value);
void addValue(XmlTextWriter& element, const char* name, float value);
void addValue(XmlTextWriter& element, const char* name, bool value);
void addValue(XmlTextWriter& element, const char* name, const Color& value);
void addValue(XmlTextWriter& element, const char* name, const Vector2& value);
void addValue(XmlTextWriter& element, const char* name, const Quaternion& value);
void addBase64(XmlTextWriter& element, const char* name, std::span<const std::uint8_t> bytes);

template <class Enum>
requires std::is_enum_v<Enum>
void addValue(pugi::xml_node element, const char* name, Enum value)
{
    addValue(element, name, static_cast<std::int32_t>(value));
}

template <class Enum>
requires std::is_enum_v<Enum>
void addValue(XmlTextWriter& element, const char* name, Enum value)
{
    addValue(element, name, static_cast<std::int32_t>(value));
}

// ---- Reading attributes ----

inline std::string_view textOf(const pugi::xml_attribute& attribute)
{
    return attribute.value();
}

// A text field takes the value unchanged; an empty value gives an empty text, never an absent one.
inline void readText(const pugi::xml_attribute& attribute, std::optional<std::string>& field)
{
    field.emplace(attribute.value());
}

// Guarded style: the field changes only when the whole value parses. Returns whether it did.
bool readGuarded(const pugi::xml_attribute& attribute, std::int32_t& field);
bool readGuarded(const pugi::xml_attribute& attribute, float& field);
bool readGuarded(const pugi::xml_attribute& attribute, bool& field);
bool readGuarded(const pugi::xml_attribute& attribute, Color& field);
bool readGuarded(const pugi::xml_attribute& attribute, Vector2& field);
bool readGuarded(const pugi::xml_attribute& attribute, Quaternion& field);

// Enumerations are always read guarded; any integer is taken, named or not.
template <class Enum>
requires std::is_enum_v<Enum>
bool readGuarded(const pugi::xml_attribute& attribute, Enum& field)
{
    auto value = parseInt(attribute.value());
    if (!value)
        return false;
    field = static_cast<Enum>(*value);
    return true;
}

// Direct style: the field takes the parse result whatever it is, so a value that does not
// parse sets 0, 0 or false. Such a value is logged (once, here) as a warning; the consumers
// that cannot live with the 0 clamp it where they use it.
void readDirect(const pugi::xml_attribute& attribute, std::int32_t& field);
void readDirect(const pugi::xml_attribute& attribute, float& field);
void readDirect(const pugi::xml_attribute& attribute, bool& field);

} // namespace documents
