// Action blocks inside a project document, read and written by the action model's records.
#include "documents/ProjectActionBlocks.h"

#include "actions/model/actionBlock.h"
#include "documents/base/ValueForms.h"
#include "documents/base/XmlHelpers.h"

#include <string_view>

namespace networkLayer::projectActionBlocks {

ReadResult read(const pugi::xml_node& element)
{
    ReadResult result;
    result.block = actionBlock::FromXml(element);
    if (!result.block) {
        // The block reader refuses a well-named element only for an ID that does not read or
        // for a tree beyond its bounds; a readable or missing ID leaves the bounds.
        result.beyondBounds = true;
        for (const pugi::xml_attribute& a : element.attributes()) {
            if (std::string_view(a.name()) == "ID" && !documents::parseInt(a.value()))
                result.beyondBounds = false;
        }
    }
    return result;
}

void append(const actionBlock& block, pugi::xml_node& projectElement)
{
    block.AppendToXmlNode(projectElement);
}

void appendText(const actionBlock& block, documents::XmlTextWriter& out, pugi::xml_document& scratch)
{
    block.AppendToXmlNode(scratch);
    pugi::xml_node element = scratch.last_child();
    out.node(element);
    scratch.remove_child(element);
}

} // namespace networkLayer::projectActionBlocks
