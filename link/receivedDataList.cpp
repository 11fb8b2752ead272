// Per-type queues of the received-data list, ordered across types by arrival.
#include "link/receivedDataList.h"

#include "link/device.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace networkLayer::TCPLayer {

// Files the block under its sender's type as read at this moment, so a later change of type does
// not move it. The rising sequence number keeps each queue sorted by arrival, which the take
// methods rely on.
void receivedDataList::push(dataBlockPtr block)
{
    // Worked out first, because the block is moved away before the totals are updated.
    const auto blockCharge = charge(*block);
    const auto type = block->from->type.load();
    queues_[type].push_back({ nextSeq_++, std::move(block) });
    charged_ += blockCharge;
    ++count_;
}

// Must run once for each block that leaves a queue, while its pointer is still held, or the totals
// drift from the contents.
void receivedDataList::forget(const dataBlock& block)
{
    charged_ -= charge(block);
    --count_;
}

// `NULL_` selects every queue. A type with nothing waiting gives an empty result.
std::vector<receivedDataList::queueMap::iterator> receivedDataList::selected(deviceType DT)
{
    std::vector<queueMap::iterator> out;
    if (DT == deviceType::NULL_) {
        for (auto it = queues_.begin(); it != queues_.end(); ++it)
            out.push_back(it);
    } else if (auto it = queues_.find(DT); it != queues_.end()) {
        out.push_back(it);
    }
    return out;
}

// An empty list means every type, but `NULL_` inside a non-empty list is looked up like any other
// key.
std::vector<receivedDataList::queueMap::iterator> receivedDataList::selected(const deviceTypeList& DT)
{
    if (DT.empty())
        return selected(deviceType::NULL_);
    std::vector<queueMap::iterator> out;
    for (const auto t : DT) {
        auto it = queues_.find(t);
        // A type listed twice must yield one iterator, since takeAllOf erases through each of
        // them.
        if (it != queues_.end() && std::find(out.begin(), out.end(), it) == out.end())
            out.push_back(it);
    }
    return out;
}

dataBlockPtr receivedDataList::takeFirstOf(const std::vector<queueMap::iterator>& queues)
{
    if (queues.empty())
        return nullptr;
    auto oldest = queues.front();
    // Each front is its queue's oldest entry, so comparing fronts is enough: with fronts 7 and 4,
    // the block numbered 4 leaves.
    for (const auto& q : queues)
        if (q->second.front().seq < oldest->second.front().seq)
            oldest = q;
    auto block = std::move(oldest->second.front().block);
    oldest->second.pop_front();
    // Emptied queues are removed at once, because the loop above calls front() unchecked.
    if (oldest->second.empty())
        queues_.erase(oldest);
    forget(*block);
    return block;
}

std::vector<dataBlockPtr> receivedDataList::takeAllOf(const std::vector<queueMap::iterator>& queues)
{
    std::vector<entry> taken;
    for (const auto& q : queues) {
        std::move(q->second.begin(), q->second.end(), std::back_inserter(taken));
        queues_.erase(q);
    }
    // Restores arrival order across types: queues holding 1, 4 and 2, 3 come out as 1, 2, 3, 4.
    std::sort(taken.begin(), taken.end(), [](const entry& a, const entry& b) { return a.seq < b.seq; });
    std::vector<dataBlockPtr> out;
    out.reserve(taken.size());
    for (auto& e : taken) {
        forget(*e.block);
        out.push_back(std::move(e.block));
    }
    return out;
}

dataBlockPtr receivedDataList::takeFirst(deviceType DT)
{
    return takeFirstOf(selected(DT));
}
dataBlockPtr receivedDataList::takeFirst(const deviceTypeList& DT)
{
    return takeFirstOf(selected(DT));
}
std::vector<dataBlockPtr> receivedDataList::takeAll(deviceType DT)
{
    return takeAllOf(selected(DT));
}
std::vector<dataBlockPtr> receivedDataList::takeAll(const deviceTypeList& DT)
{
    return takeAllOf(selected(DT));
}

// Removes the oldest blocks of disposed senders until their charges reach `atLeast`, and returns
// them in arrival order. If they fall short, all of them go and the caller gets less room than
// asked.
std::vector<dataBlockPtr> receivedDataList::freeClosed(std::uint64_t atLeast)
{
    // Only a full list comes here, once per refused or squeezed-in block, so one walk over
    // everything held is affordable; the oldest closed blocks that make the room then leave
    // their queues in one pass each.
    std::vector<std::pair<std::uint64_t, const dataBlock*>> closed;
    for (const auto& [type, queue] : queues_)
        for (const auto& e : queue)
            if (e.block->from->isDisposed)
                closed.emplace_back(e.seq, e.block.get());
    std::sort(closed.begin(), closed.end());
    std::uint64_t room = 0;
    std::vector<std::uint64_t> chosen;
    // With charges 30, 50, 40 and `atLeast` 60, the first two are chosen (80). `chosen` ends up
    // ascending, as binary_search below needs.
    for (const auto& [seq, block] : closed) {
        if (room >= atLeast)
            break;
        room += charge(*block);
        chosen.push_back(seq);
    }
    std::vector<entry> freed;
    if (chosen.empty())
        return {};
    for (auto it = queues_.begin(); it != queues_.end();) {
        auto& queue = it->second;
        // The stable partition keeps the remaining entries in arrival order, so the front stays
        // the oldest.
        const auto kept = std::stable_partition(queue.begin(), queue.end(),
            [&](const entry& e) { return !std::binary_search(chosen.begin(), chosen.end(), e.seq); });
        std::move(kept, queue.end(), std::back_inserter(freed));
        queue.erase(kept, queue.end());
        it = queue.empty() ? queues_.erase(it) : std::next(it);
    }
    std::sort(freed.begin(), freed.end(), [](const entry& a, const entry& b) { return a.seq < b.seq; });
    std::vector<dataBlockPtr> out;
    for (auto& e : freed) {
        forget(*e.block);
        out.push_back(std::move(e.block));
    }
    return out;
}

} // namespace networkLayer::TCPLayer
