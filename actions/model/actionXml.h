// Attribute helpers shared by the action-block readers and writers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <type_traits>

namespace networkLayer::actionXml {

// Writers append one attribute in the document value forms (locale-free).
void writeInt(pugi::xml_node element, const char* name, std::int32_t value);
void writeFloat(pugi::xml_node element, const char* name, float value);
void writeBool(pugi::xml_node element, const char* name, bool value);
void writeText(pugi::xml_node element, const char* name, std::string_view value);

template <class E>
requires std::is_enum_v<E>
void writeEnum(pugi::xml_node element, const char* name, E value)
{
    writeInt(element, name, static_cast<std::int32_t>(value));
}

// Readers return none for a value that does not parse in its form.
std::optional<std::int32_t> readInt(std::string_view text);
std::optional<float> readFloat(std::string_view text);
std::optional<bool> readBool(std::string_view text);

// Guarded reads: the field changes only when the text parses.
inline void readInto(std::int32_t& field, std::string_view text)
{
    if (auto v = readInt(text))
        field = *v;
}
inline void readInto(float& field, std::string_view text)
{
    if (auto v = readFloat(text))
        field = *v;
}
template <class E>
requires std::is_enum_v<E>
void readInto(E& field, std::string_view text)
{
    if (auto v = readInt(text))
        field = static_cast<E>(*v);
}
// Booleans are read directly: a value that does not parse gives false.
inline void readInto(bool& field, std::string_view text)
{
    field = readBool(text).value_or(false);
}

// A new document holding the XML declaration (version "1.0", encoding "UTF-8").
std::unique_ptr<pugi::xml_document> newDocument();

// True when node is an element of exactly that name.
bool isElement(pugi::xml_node node, const char* name);

} // namespace networkLayer::actionXml
