// The batch of one sending control: one COMMAND_BLOCK command holding its input commands.
#pragma once

#include "connection/commandData.h"

namespace networkLayer {

class commandDataBlock : public TCPLayer::ISendQueue {
public:
    // Finds the block again when merging; never written.
    int32_t sendingCtrlID = -1;
    // The block's input commands in sending order.
    std::vector<commandData> CDList;

    commandDataBlock() = default;
    // Blocks made without batching carry the identifier 0, so they merge with each other
    // whatever control made their commands.
    explicit commandDataBlock(commandData command);
    explicit commandDataBlock(std::vector<commandData> commands);

    // The COMMAND_BLOCK document: root `command` with `commandType` "54" only, then one
    // `command` child per input command, in list order.
    void ToXml(pugi::xml_document& document) const;
    std::vector<uint8_t> GetBytes() override;

    // Offers each command to the list, merging it into a pending command of the same kind
    // and target or else appending it.
    void absorb(const commandData& command);
    // Merges this block into the first pending block of the same sendingCtrlID: true when
    // it was absorbed and must not be appended.
    bool Fuse(TCPLayer::sendQueueList& with) override;
};

} // namespace networkLayer
