// The received-data list: unread blocks kept in one queue per sender type, so that a reader
// by type takes a block in time bounded by the number of types, whatever the list holds.
#pragma once

#include "link/TCPLayer.h"

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace networkLayer::TCPLayer {

// Not locked: the registry holds it under its received-data lock.
//
// A block is queued under its sender's type at the time it arrives. That type is also the one
// a reader sees later: a connection's type is settled before its first data frame (a TYPE unit
// after the handshake is ignored). A sequence number orders the blocks across the queues.
class receivedDataList {
public:
    // What a block counts against the unread caps: its data plus receivedBlockOverhead.
    static std::uint64_t charge(const dataBlock& block) { return block.data.size() + receivedBlockOverhead; }

    void push(dataBlockPtr block);
    // The oldest block whose sender's type is selected (NULL_ or an empty list: any), or null.
    dataBlockPtr takeFirst(deviceType DT);
    dataBlockPtr takeFirst(const deviceTypeList& DT);
    // Every selected block, in arrival order.
    std::vector<dataBlockPtr> takeAll(deviceType DT);
    std::vector<dataBlockPtr> takeAll(const deviceTypeList& DT);
    // Removes the oldest blocks of disposed connections until their charges add up to at least
    // `atLeast` or none is left, and returns them in arrival order.
    std::vector<dataBlockPtr> freeClosed(std::uint64_t atLeast);

    // The charge of every block held.
    std::uint64_t charged() const { return charged_; }
    std::size_t size() const { return count_; }

private:
    struct entry {
        std::uint64_t seq;
        dataBlockPtr block;
    };
    using queueMap = std::map<deviceType, std::deque<entry>>;

    std::vector<queueMap::iterator> selected(deviceType DT);
    std::vector<queueMap::iterator> selected(const deviceTypeList& DT);
    dataBlockPtr takeFirstOf(const std::vector<queueMap::iterator>& queues);
    std::vector<dataBlockPtr> takeAllOf(const std::vector<queueMap::iterator>& queues);
    void forget(const dataBlock& block);

    // No queue is kept empty, so the map holds only the types that have unread blocks.
    queueMap queues_;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t charged_ = 0;
    std::size_t count_ = 0;
};

} // namespace networkLayer::TCPLayer
