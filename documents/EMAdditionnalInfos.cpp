// Writer and reader of the EM tag description element.
#include "documents/EMAdditionnalInfos.h"

#include "documents/base/XmlHelpers.h"

namespace networkLayer {

using documents::addValue;

namespace {

// Carries four fields to and from XML attributes. The node writer and the text writer both end in
// this one template, so names and order agree between them, and the reader matches the same names.
// A new field therefore needs a line here and a branch in FromXml. ToXml and the document reader
// only add the document level and delegate.
template <class Element> void writeAttributes(const EMAdditionnalInfos& r, Element& element)
{
    addValue(element, "type", r.type);
    addValue(element, "EMTag", r.EMTag);
    addValue(element, "category", r.category);
    addValue(element, "description", r.description);
}

} // namespace

std::unique_ptr<pugi::xml_document> EMAdditionnalInfos::ToXml() const
{
    auto document = documents::newDocument();
    pugi::xml_node root = document->append_child("EMAdditionnalInfos");
    // A pugi node is a handle into its document, so filling root fills the document that is
    // returned.
    ToXmlNode(root);
    return document;
}

void EMAdditionnalInfos::AppendToXmlNode(pugi::xml_node& parent) const
{
    pugi::xml_node element = parent.append_child("EMAdditionnalInfos");
    ToXmlNode(element);
}

void EMAdditionnalInfos::ToXmlNode(pugi::xml_node& element) const
{
    writeAttributes(*this, element);
}

void EMAdditionnalInfos::AppendToXmlText(documents::XmlTextWriter& out) const
{
    // The generic lambda lets the template compile for the text writer's element type as well.
    documents::appendElement(
        out, "EMAdditionnalInfos", [&](auto& element) { writeAttributes(*this, element); });
}

std::unique_ptr<EMAdditionnalInfos> EMAdditionnalInfos::FromXml(const pugi::xml_document* document)
{
    if (!document)
        return nullptr;
    pugi::xml_node root = documents::rootElement(*document, "EMAdditionnalInfos");
    return root ? FromXml(root) : nullptr;
}

std::unique_ptr<EMAdditionnalInfos> EMAdditionnalInfos::FromXml(const pugi::xml_node& node)
{
    // Checked here too, because callers can pass a node directly without going through the
    // document overload.
    if (!documents::isElement(node, "EMAdditionnalInfos"))
        return nullptr;
    auto r = std::make_unique<EMAdditionnalInfos>();
    // Attributes may come in any order; unknown names are ignored, and a field whose attribute is
    // absent keeps its default.
    for (const pugi::xml_attribute& a : node.attributes()) {
        std::string_view n = a.name();
        if (n == "type")
            documents::readGuarded(a, r->type);
        else if (n == "EMTag")
            documents::readText(a, r->EMTag);
        else if (n == "category")
            documents::readText(a, r->category);
        else if (n == "description")
            documents::readText(a, r->description);
    }
    return r;
}

} // namespace networkLayer
