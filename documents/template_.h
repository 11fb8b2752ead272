// The document record of one project: settings, controls, action blocks, tag descriptions, screens.
#pragma once

#include "documents/EMAdditionnalInfos.h"
#include "documents/base/DocumentEnums.h"
#include "documents/base/ValueForms.h"
#include "documents/screenData.h"
#include "documents/templateCtrl.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace documents {
class XmlTextWriter;
}

namespace networkLayer {

class actionBlock;

// One project as the server stores it (element `template`). The four lists are never null; the
// records in them may be shared with whoever built the project.
class template_ {
public:
    using Color = documents::Color;
    using Text = std::optional<std::string>;

    // Bounds of a document the reader accepts. A document beyond any of them is refused whole,
    // never read in part, so that a later save cannot truncate the server's copy.
    static constexpr std::size_t kMaxControls = 50'000;
    static constexpr std::size_t kMaxActionBlocks = 50'000;
    static constexpr std::size_t kMaxTagDescriptions = 100'000;
    static constexpr std::size_t kMaxScreens = 1'000;
    // Element nesting below the `template` element: an action block holds chains of action
    // nodes up to 10,000 deep, plus a few levels around them.
    static constexpr std::size_t kMaxDepth = 10'016;

    // What the reader left out: children whose own reader refused them. A loader tells the user
    // before a save overwrites the server's copy with the rest.
    struct ReadReport {
        std::int32_t skippedControls { 0 };
        std::int32_t skippedActionBlocks { 0 };
        std::int32_t skippedTagDescriptions { 0 };
        std::int32_t skippedScreens { 0 };
        std::int32_t skippedChildren() const
        {
            return skippedControls + skippedActionBlocks + skippedTagDescriptions + skippedScreens;
        }
    };

    std::int32_t ID { -1 };
    templateType type { static_cast<templateType>(0) };
    bool readOnly { false };
    Text name;
    Text gameName;
    Text description;
    std::vector<std::shared_ptr<templateCtrl>> controlList;
    std::vector<std::shared_ptr<actionBlock>> actionBlockList;
    std::vector<std::shared_ptr<EMAdditionnalInfos>> EMDescriptor;
    std::vector<std::shared_ptr<screenData>> screenDataList;
    resolutionSetting resolution { resolutionSetting::HIGH };
    bool gridOn { true };
    float gridStep { 5 };
    float screenRatio { 1.333f };
    std::int32_t orientationDropDownValue { 0 };
    bool editCustomButton { false };
    Text editButtonText;
    Text editFontName { "Arial" };
    std::int32_t editButtonFontSize { 0 };
    FontStyle editButtonFontStyle { FontStyle::Normal };
    bool editButtonFontAutoresize { false };
    Color editButtonBackgroundColor;
    Color editButtonFontColor;
    Text editButtonTexture;
    bool ShowTopBarCustomButton { false };
    Text ShowTopBarText;
    Text ShowTopBarFontName;
    std::int32_t ShowTopBarButtonFontSize { 0 };
    FontStyle ShowTopBarButtonFontStyle { FontStyle::Normal };
    bool ShowTopBarButtonFontAutoresize { false };
    Color ShowTopBarButtonBackgroundColor;
    Color ShowTopBarButtonFontColor;
    Text ShowTopBarButtonTexture;

    std::unique_ptr<pugi::xml_document> ToXml() const;
    void AppendToXmlNode(pugi::xml_node& parent) const;
    // The 29 attributes, then the controls, action blocks, tag descriptions and screens in
    // list order. Null entries in the lists are left out.
    void ToXmlNode(pugi::xml_node& element) const;
    // The bytes saveRaw(*ToXml()) gives, written straight to text without building the tree:
    // the way to save a project, which can run to megabytes.
    std::string ToXmlText() const;
    // Writes the element AppendToXmlNode appends, straight to text.
    void AppendToXmlText(documents::XmlTextWriter& out) const;

    static std::unique_ptr<template_> FromXml(
        const pugi::xml_document* document, ReadReport* report = nullptr);
    // Null for an empty node, another name, an `ID` that is not an integer, or a document beyond
    // the bounds above. A child that its reader refuses is skipped and counted in `report`.
    // Never throws.
    static std::unique_ptr<template_> FromXml(const pugi::xml_node& node, ReadReport* report = nullptr);
};

} // namespace networkLayer
