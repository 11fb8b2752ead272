// The server's description of one EM tag that a project may send or receive.
#pragma once

#include "documents/base/DocumentEnums.h"

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace documents {
class XmlTextWriter;
}

namespace networkLayer {

class EMAdditionnalInfos {
public:
    EMType type { EMType::NONE };
    std::optional<std::string> EMTag;
    std::optional<std::string> category;
    std::optional<std::string> description;

    std::unique_ptr<pugi::xml_document> ToXml() const;
    void AppendToXmlNode(pugi::xml_node& parent) const;
    // `type`, `EMTag`, `category`, `description`; no children.
    void ToXmlNode(pugi::xml_node& element) const;
    // Writes the element AppendToXmlNode appends, straight to text.
    void AppendToXmlText(documents::XmlTextWriter& out) const;

    static std::unique_ptr<EMAdditionnalInfos> FromXml(const pugi::xml_document* document);
    // Null only for an empty node or another name; a `type` that is not an integer leaves NONE.
    static std::unique_ptr<EMAdditionnalInfos> FromXml(const pugi::xml_node& node);

    bool operator==(const EMAdditionnalInfos&) const = default;
};

} // namespace networkLayer
