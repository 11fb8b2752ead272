// Test helpers: documents to and from text.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

namespace testXml {

// Raw format leaves out indentation and line breaks between nodes, so tests can compare the text
// exactly.
inline std::string text(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Leaves out the XML declaration that save would otherwise put first.
inline std::string documentText(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Comments are kept, which parse_default alone would drop. The pointer is set even when parsing
// fails.
inline std::unique_ptr<pugi::xml_document> parse(const std::string& xml)
{
    auto document = std::make_unique<pugi::xml_document>();
    document->load_string(xml.c_str(), pugi::parse_default | pugi::parse_comments);
    return document;
}

// The pointer must not be null.
inline std::string documentText(const std::unique_ptr<pugi::xml_document>& document)
{
    return documentText(*document);
}

} // namespace testXml
