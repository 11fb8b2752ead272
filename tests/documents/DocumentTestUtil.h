// Small helpers shared by the document tests.
#pragma once

#include "documents/base/XmlHelpers.h"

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

// Parses `xml` as the document loader does (comments kept), failing the test when it is not well-formed; the document outlives the node.
inline pugi::xml_node parse(pugi::xml_document& document, const std::string& xml)
{
    pugi::xml_parse_result result = document.load_string(xml.c_str(), pugi::parse_default | pugi::parse_comments);
    EXPECT_TRUE(result) << xml;
    return document.document_element();
}

} // namespace documents::test
