// Attribute helpers of the action-block documents, on the shared value forms.
#include "actions/model/actionXml.h"

#include "documents/base/XmlHelpers.h"

namespace networkLayer::actionXml {

// Passes attribute writes, parses and element checks on to the shared documents helpers; the type
// of the value passed on decides its text form, so action readers and writers use the same
// conversions.
void writeInt(pugi::xml_node element, const char* name, std::int32_t value)
{
    documents::addValue(element, name, value);
}

void writeFloat(pugi::xml_node element, const char* name, float value)
{
    documents::addValue(element, name, value);
}

void writeBool(pugi::xml_node element, const char* name, bool value)
{
    documents::addValue(element, name, value);
}

void writeText(pugi::xml_node element, const char* name, std::string_view value)
{
    documents::addValue(element, name, value);
}

// An empty optional, not a zero, reports text that does not parse, which lets readInto leave an
// integer or enum field as it was.
std::optional<std::int32_t> readInt(std::string_view text)
{
    return documents::parseInt(text);
}
std::optional<float> readFloat(std::string_view text)
{
    return documents::parseFloat(text);
}
std::optional<bool> readBool(std::string_view text)
{
    return documents::parseBool(text);
}

// The caller owns the document and must keep it alive while using its nodes, which are only
// handles into it.
std::unique_ptr<pugi::xml_document> newDocument()
{
    return documents::newDocument();
}

bool isElement(pugi::xml_node node, const char* name)
{
    return documents::isElement(node, name);
}

} // namespace networkLayer::actionXml
