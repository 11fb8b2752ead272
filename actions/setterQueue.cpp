// Hand-over and take of pending setter commands.
#include "actions/setterQueue.h"

namespace networkLayer {

void setterQueue::setLocalAddress(const asio::ip::address& ipa)
{
    // Written under the lock: the setter thread reads it meanwhile.
    std::lock_guard lock(lockIPALock);
    localIPA = ipa;
}

std::optional<asio::ip::address> setterQueue::localAddress() const
{
    std::lock_guard lock(lockIPALock);
    return localIPA;
}

void setterQueue::enqueueSetters(std::vector<std::shared_ptr<setterCommand>> SCList)
{
    std::lock_guard lock(setterListLock);
    if (setterList.empty()) {
        // One batch into an empty list keeps all its records: the setters see each in order.
        for (auto& record : SCList)
            setterList.append(std::move(record));
    } else {
        for (auto& record : SCList)
            setterList.offer(std::move(record));
    }
    setterListMonitor.notify_all();
}

std::optional<setterBatch> setterQueue::takeBatch()
{
    std::unique_lock lock(setterListLock);
    setterListMonitor.wait(lock, [this] { return quitting || !setterList.empty(); });
    if (quitting)
        return std::nullopt;
    return setterList.take();
}

void setterQueue::quit()
{
    std::lock_guard lock(setterListLock);
    quitting = true;
    setterListMonitor.notify_all();
}

std::size_t setterQueue::pendingCount() const
{
    std::lock_guard lock(setterListLock);
    return setterList.size();
}

} // namespace networkLayer
