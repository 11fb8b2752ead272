// COMMAND_BLOCK writing and the merge of a newer block into a pending one.
#include "connection/commandDataBlock.h"

#include "connection/CommandEnvelope.h"

namespace networkLayer {

commandDataBlock::commandDataBlock(commandData command)
    : sendingCtrlID(0)
{
    CDList.push_back(std::move(command));
}

// The list is taken over as it stands: commands in it that could merge with each other stay
// separate, since only absorb merges.
commandDataBlock::commandDataBlock(std::vector<commandData> commands)
    : sendingCtrlID(0)
    , CDList(std::move(commands))
{ }

void commandDataBlock::ToXml(pugi::xml_document& document) const
{
    pugi::xml_node root = commands::startCommandDocument(document, commands::commandType::COMMAND_BLOCK);
    for (const commandData& command : CDList)
        command.appendToXmlNode(root);
}

std::vector<uint8_t> commandDataBlock::GetBytes()
{
    pugi::xml_document document;
    ToXml(document);
    return commands::documentBytes(document);
}

void commandDataBlock::absorb(const commandData& command)
{
    if (!command.Fuse(CDList))
        CDList.push_back(command);
}

bool commandDataBlock::Fuse(TCPLayer::sendQueueList& with)
{
    for (const std::shared_ptr<TCPLayer::ISendQueue>& item : with) {
        auto* pending = dynamic_cast<commandDataBlock*>(item.get());
        // Without the test for `this`, a block already in the queue would absorb its own list
        // while the loop below walks it, and an append could invalidate that loop.
        if (pending == nullptr || pending == this || pending->sendingCtrlID != sendingCtrlID)
            continue;
        // List order matters: absorb lets a move join only the latest mouse command, so presses,
        // moves and releases keep their sequence.
        for (const commandData& command : CDList)
            pending->absorb(command);
        return true;
    }
    return false;
}

} // namespace networkLayer
