// Writer and reader of the screen element and the default screens.
#include "documents/screenData.h"

#include "documents/base/XmlHelpers.h"
#include "engine/Log.h"

namespace networkLayer {

using documents::addValue;

namespace {

// Writes and reads the settings of one screen as attributes of a screenData element, and builds
// the defaults for a numbered screen. The tree writer and the text writer both run this template,
// so they agree on names and order. The reader has its own chain of names, so a new field must be
// added in both places. Among the attributes, a malformed screenID is the one that rejects the
// whole record.
template <class Element> void writeAttributes(const screenData& s, Element& element)
{
    addValue(element, "screenID", s.screenID);
    addValue(element, "name", s.name);
    addValue(element, "background", s.background);
    addValue(element, "enableParticles", s.enableParticles);
    addValue(element, "enableTopBar", s.enableTopBar);
    addValue(element, "particles", s.particles);
    addValue(element, "customButton", s.customButton);
    addValue(element, "fontName", s.fontName);
    addValue(element, "buttonFontSize", s.buttonFontSize);
    addValue(element, "buttonFontStyle", s.buttonFontStyle);
    addValue(element, "buttonFontAutoresize", s.buttonFontAutoresize);
    addValue(element, "buttonBackgroundColor", s.buttonBackgroundColor);
    addValue(element, "buttonFontColor", s.buttonFontColor);
    addValue(element, "buttonTexture", s.buttonTexture);
}

} // namespace

std::unique_ptr<pugi::xml_document> screenData::ToXml() const
{
    auto document = documents::newDocument();
    // Kept in a named variable because ToXmlNode takes a non-const reference, which a temporary
    // node could not bind to.
    pugi::xml_node root = document->append_child("screenData");
    ToXmlNode(root);
    return document;
}

void screenData::AppendToXmlNode(pugi::xml_node& parent) const
{
    pugi::xml_node element = parent.append_child("screenData");
    ToXmlNode(element);
}

void screenData::ToXmlNode(pugi::xml_node& element) const
{
    writeAttributes(*this, element);
}

void screenData::AppendToXmlText(documents::XmlTextWriter& out) const
{
    // The auto parameter lets writeAttributes be instantiated for whatever element type
    // appendElement hands over.
    documents::appendElement(out, "screenData", [&](auto& element) { writeAttributes(*this, element); });
}

std::unique_ptr<screenData> screenData::FromXml(const pugi::xml_document* document)
{
    if (!document)
        return nullptr;
    pugi::xml_node root = documents::rootElement(*document, "screenData");
    return root ? FromXml(root) : nullptr;
}

std::unique_ptr<screenData> screenData::FromXml(const pugi::xml_node& node)
{
    using documents::readDirect;
    using documents::readGuarded;
    using documents::readText;
    if (!documents::isElement(node, "screenData"))
        return nullptr;
    auto r = std::make_unique<screenData>();
    // A missing attribute keeps its member default: without enableTopBar the bar stays on, without
    // enableParticles the particles stay off.
    for (const pugi::xml_attribute& a : node.attributes()) {
        std::string_view n = a.name();
        if (n == "screenID") {
            // The number decides which screen the settings apply to, so an unreadable one drops
            // the record. A missing screenID is not an error and leaves 0.
            if (!readGuarded(a, r->screenID)) {
                engine::logWarning("screenData: the screenID \"" + documents::makeXmlSafe(a.value())
                    + "\" is not an integer; the screen is not read");
                return nullptr;
            }
        } else if (n == "name") {
            readText(a, r->name);
        } else if (n == "background") {
            readText(a, r->background);
        } else if (n == "enableParticles") {
            readDirect(a, r->enableParticles);
        } else if (n == "enableTopBar") {
            readDirect(a, r->enableTopBar);
        } else if (n == "particles") {
            // The result is ignored here, unlike for screenID, so a bad value does not cost the
            // whole screen.
            readGuarded(a, r->particles);
        } else if (n == "customButton") {
            readDirect(a, r->customButton);
        } else if (n == "fontName") {
            readText(a, r->fontName);
        } else if (n == "buttonFontSize") {
            readDirect(a, r->buttonFontSize);
        } else if (n == "buttonFontStyle") {
            readGuarded(a, r->buttonFontStyle);
        } else if (n == "buttonFontAutoresize") {
            readDirect(a, r->buttonFontAutoresize);
        } else if (n == "buttonBackgroundColor") {
            readGuarded(a, r->buttonBackgroundColor);
        } else if (n == "buttonFontColor") {
            readGuarded(a, r->buttonFontColor);
        } else if (n == "buttonTexture") {
            readText(a, r->buttonTexture);
        }
    }
    return r;
}

std::unique_ptr<screenData> screenData::GetDefaultScreen(std::int32_t screenNumber)
{
    // These values differ from the member defaults, for example particles DUST instead of NONE and
    // font size 8 instead of 0. An element with few attributes therefore does not read back as the
    // default screen.
    auto r = std::make_unique<screenData>();
    r->screenID = screenNumber;
    // Screen number 3 gives the name "Screen 3"; the number is not checked against a range.
    r->name = "Screen " + documents::formatInt(screenNumber);
    r->background = "default";
    r->enableParticles = true;
    r->enableTopBar = true;
    r->particles = particleType::DUST;
    r->customButton = false;
    r->fontName = "Arial";
    r->buttonFontSize = 8;
    r->buttonFontStyle = FontStyle::Normal;
    r->buttonFontAutoresize = true;
    r->buttonBackgroundColor = documents::Color::white();
    r->buttonFontColor = documents::Color::black();
    r->buttonTexture = "UISprite";
    return r;
}

} // namespace networkLayer
