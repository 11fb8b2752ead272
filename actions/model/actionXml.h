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

// The joystick, key and typed-text fields that actions and setters both carry, written
// under the same attribute names in the same order.
template <class Record> void writeInputFields(pugi::xml_node xn, const Record& r)
{
    writeInt(xn, "joyid1", r.joyid1);
    writeInt(xn, "joyid2", r.joyid2);
    writeInt(xn, "joyid3", r.joyid3);
    writeInt(xn, "jbutton", r.jbutton);
    writeInt(xn, "povid", r.povid);
    writeEnum(xn, "jaxis1", r.jaxis1);
    writeEnum(xn, "jaxis2", r.jaxis2);
    writeEnum(xn, "jaxis3", r.jaxis3);
    writeText(xn, "EMTag1", r.EMTag1);
    writeText(xn, "EMTag2", r.EMTag2);
    writeText(xn, "EMTag3", r.EMTag3);
    writeEnum(xn, "key", r.key);
    writeEnum(xn, "modifier1", r.modifier1);
    writeEnum(xn, "modifier2", r.modifier2);
    writeEnum(xn, "modifier3", r.modifier3);
    writeEnum(xn, "modifier4", r.modifier4);
    writeText(xn, "inputText", r.inputText);
    writeBool(xn, "inputTextEOL", r.inputTextEOL);
}

// Reads one of those fields when the attribute is one of them; false when it is not.
template <class Record> bool readInputField(Record& r, std::string_view name, const char* value)
{
    if (name == "joyid1")
        readInto(r.joyid1, value);
    else if (name == "joyid2")
        readInto(r.joyid2, value);
    else if (name == "joyid3")
        readInto(r.joyid3, value);
    else if (name == "jbutton")
        readInto(r.jbutton, value);
    else if (name == "povid")
        readInto(r.povid, value);
    else if (name == "jaxis1")
        readInto(r.jaxis1, value);
    else if (name == "jaxis2")
        readInto(r.jaxis2, value);
    else if (name == "jaxis3")
        readInto(r.jaxis3, value);
    else if (name == "EMTag1")
        r.EMTag1 = value;
    else if (name == "EMTag2")
        r.EMTag2 = value;
    else if (name == "EMTag3")
        r.EMTag3 = value;
    else if (name == "key")
        readInto(r.key, value);
    else if (name == "modifier1")
        readInto(r.modifier1, value);
    else if (name == "modifier2")
        readInto(r.modifier2, value);
    else if (name == "modifier3")
        readInto(r.modifier3, value);
    else if (name == "modifier4")
        readInto(r.modifier4, value);
    else if (name == "inputText")
        r.inputText = value;
    else if (name == "inputTextEOL")
        readInto(r.inputTextEOL, value);
    else
        return false;
    return true;
}

// A new document holding the XML declaration (version "1.0", encoding "UTF-8").
std::unique_ptr<pugi::xml_document> newDocument();

// True when node is an element of exactly that name.
bool isElement(pugi::xml_node node, const char* name);

} // namespace networkLayer::actionXml
