// Action blocks inside a project document, until the action model's records are linked in.
#include "documents/ProjectActionBlocks.h"

#include "engine/Log.h"

namespace networkLayer::projectActionBlocks {

std::shared_ptr<actionBlock> read(const pugi::xml_node&)
{
    engine::logWarning("template: action blocks cannot be read yet; the block is skipped");
    return nullptr;
}

void append(const actionBlock&, pugi::xml_node&)
{
}

} // namespace networkLayer::projectActionBlocks
