// The document record of one screen's settings.
#pragma once

#include "documents/base/DocumentEnums.h"
#include "documents/base/ValueForms.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace documents {
class XmlTextWriter;
}

namespace networkLayer {

// Settings of one of a project's screens, applied to the screen numbered `screenID`.
class screenData {
public:
    using Text = std::optional<std::string>;

    std::int32_t screenID { 0 };
    Text name;
    Text background;
    bool enableParticles { false };
    bool enableTopBar { true };
    particleType particles { particleType::NONE };
    bool customButton { false };
    Text fontName;
    std::int32_t buttonFontSize { 0 };
    FontStyle buttonFontStyle { FontStyle::Normal };
    bool buttonFontAutoresize { false };
    documents::Color buttonBackgroundColor;
    documents::Color buttonFontColor;
    Text buttonTexture;

    // A new document whose root `screenData` holds the record.
    std::unique_ptr<pugi::xml_document> ToXml() const;
    void AppendToXmlNode(pugi::xml_node& parent) const;
    // The 14 attributes in field order; no children.
    void ToXmlNode(pugi::xml_node& element) const;
    // Writes the element AppendToXmlNode appends, straight to text.
    void AppendToXmlText(documents::XmlTextWriter& out) const;

    static std::unique_ptr<screenData> FromXml(const pugi::xml_document* document);
    // Null for an empty node, another name or a `screenID` that is not an integer.
    static std::unique_ptr<screenData> FromXml(const pugi::xml_node& node);

    // An independent copy; absent texts stay absent.
    std::unique_ptr<screenData> Copy() const { return std::make_unique<screenData>(*this); }

    // The default settings of screen `screenNumber` ("Screen n", built-in background, dust).
    static std::unique_ptr<screenData> GetDefaultScreen(std::int32_t screenNumber);

    bool operator==(const screenData&) const = default;
};

} // namespace networkLayer
