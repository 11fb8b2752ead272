// The project document's access to the action-block records, which the action model owns.
#pragma once

#include <memory>
#include <pugixml.hpp>

namespace networkLayer {

class actionBlock;

namespace projectActionBlocks {

// Reads one `actionBlock` child of a project; null when the block's reader refuses it.
std::shared_ptr<actionBlock> read(const pugi::xml_node& element);
// Appends `block` as an `actionBlock` element to the project element.
void append(const actionBlock& block, pugi::xml_node& projectElement);

} // namespace projectActionBlocks
} // namespace networkLayer
