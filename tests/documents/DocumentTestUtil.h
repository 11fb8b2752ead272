// Small helpers shared by the document tests.
#pragma once

#include "documents/base/XmlHelpers.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace documents {

inline void PrintTo(const Color& c, std::ostream* os)
{
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline void PrintTo(const Vector2& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}

} // namespace documents

namespace documents::test {

inline std::vector<std::string> attributeNames(const pugi::xml_node& element)
{
    std::vector<std::string> names;
    for (const pugi::xml_attribute& a : element.attributes())
        names.emplace_back(a.name());
    return names;
}

// Parses `xml` as the document loader does (comments kept), failing the test when it is not well-formed; the
// document outlives the node.
inline pugi::xml_node parse(pugi::xml_document& document, const std::string& xml)
{
    pugi::xml_parse_result result
        = document.load_string(xml.c_str(), pugi::parse_default | pugi::parse_comments);
    EXPECT_TRUE(result) << xml;
    return document.document_element();
}

// Gives every attribute of `element` except those in `keep` a new value of the same kind,
// distinct from every other: booleans flip, numbers become distinct integers (which integer and
// float fields both read), composites distinct floats, texts distinct words. Returns the new
// values by name, so that a test can check that each attribute reaches its own field and back.
inline std::vector<std::pair<std::string, std::string>> giveDistinctValues(
    pugi::xml_node element, const std::vector<std::string>& keep)
{
    std::vector<std::pair<std::string, std::string>> values;
    int next = 100;
    for (pugi::xml_attribute a : element.attributes()) {
        std::string name = a.name();
        std::string old = a.value();
        std::string value = old;
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) {
            std::size_t parts = splitDropEmpty(old, ';').size();
            if (old == "True" || old == "False") {
                value = old == "True" ? "False" : "True";
            } else if (parts == 1 && parseFloat(old)) {
                value = std::to_string(next++);
            } else if (parts == 2 || parts == 4) {
                value.clear();
                for (std::size_t i = 0; i < parts; ++i)
                    value += (i ? ";0." : "0.") + std::to_string(next++) + "1";
            } else {
                value = "text " + std::to_string(next++);
            }
            a.set_value(value.c_str());
        }
        values.emplace_back(name, value);
    }
    return values;
}

inline std::vector<std::pair<std::string, std::string>> attributeValues(const pugi::xml_node& element)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const pugi::xml_attribute& a : element.attributes())
        values.emplace_back(a.name(), a.value());
    return values;
}

} // namespace documents::test
