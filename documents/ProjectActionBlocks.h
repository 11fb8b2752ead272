// The project document's access to the action-block records, which the action model owns;
// kept in one place so that the project reader and writer do not depend on their details.
#pragma once

#include <memory>
#include <pugixml.hpp>

namespace documents {
class XmlTextWriter;
}

namespace networkLayer {

class actionBlock;

namespace projectActionBlocks {

struct ReadResult {
    // Null when the block's reader refused the element.
    std::shared_ptr<actionBlock> block;
    // The refusal was for the size or depth of the block, not for a bad value: the project
    // holding it must be refused whole rather than read without it.
    bool beyondBounds { false };
};

// Reads one `actionBlock` child of a project.
ReadResult read(const pugi::xml_node& element);
// Appends `block` as an `actionBlock` element to the project element.
void append(const actionBlock& block, pugi::xml_node& projectElement);
// Writes `block` as an `actionBlock` element to the text of a project. The block's writer works
// on trees, so the block is built in `scratch` first and removed from it again once written:
// one scratch document serves every block of a project.
void appendText(const actionBlock& block, documents::XmlTextWriter& out, pugi::xml_document& scratch);

} // namespace projectActionBlocks
} // namespace networkLayer
