// The command link over the link layer's registry: every live connection of type SERVER.
#pragma once

#include "connection/sendCommands.h"

namespace networkLayer {

class TCPCommandLink : public ICommandLink {
public:
    size_t offerToServers(const std::function<SendQueueItems()>& itemsForOneConnection) override;
    size_t sendBytesToServers(const std::vector<uint8_t>& bytes) override;
};

} // namespace networkLayer
