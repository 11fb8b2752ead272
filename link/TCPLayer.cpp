// Registry of connections, options, per-type queuing and the received-data list.
#include "link/TCPLayer.h"

#include "engine/Log.h"
#include "link/AESEncryptor.h"
#include "link/WorkerException.h"
#include "link/device.h"
#include "link/linkInternal.h"
#include "link/receivedDataList.h"

#include <algorithm>
#include <condition_variable>
#include <openssl/sha.h>
#include <unistd.h>

namespace networkLayer::TCPLayer {

namespace {
// Holds an event that is never destroyed: the end-of-probing step that the full stop at quit
// queues, ping timers and receive threads may raise events while static destructors run.
template <class T> union immortal {
    T value;
    constexpr immortal()
        : value()
    { }
    // A union does not destroy its members by itself, so this empty body leaves `value` alive
    // until the process ends. It must be written out, because a member with a non-trivial
    // destructor would otherwise delete the union's own.
    ~immortal() { }
};
immortal<connectionEvent> connectionEstablishedEvent, noConnectionEvent, directConnectionEvent,
    lastConnectionLostEvent;
immortal<linkEvent<>> dataReceivedEvent;
} // namespace

// The public names are references into the storage above, so users of the events never touch an
// object that has been destroyed.
connectionEvent& ConnectionEstablished = connectionEstablishedEvent.value;
connectionEvent& NoConnectionHasBeenEstablished = noConnectionEvent.value;
connectionEvent& DirectConnectionEstablished = directConnectionEvent.value;
connectionEvent& LastConnectionLost = lastConnectionLostEvent.value;
linkEvent<>& DataReceived = dataReceivedEvent.value;

std::atomic<bool> autoReconnect { false };
std::atomic<bool> oneConnectionPerIP { true };
std::atomic<bool> oneConnectionPerInstance { true };
std::atomic<int> numberOfProbe { 1 };
std::atomic<deviceType> localDeviceType { deviceType::NULL_ };
std::atomic<bool> holdProofUntilPeerProven { true };
std::atomic<std::uint64_t> maxUnreadBytesPerConnection { std::uint64_t { 1 } << 30 };
std::atomic<std::uint64_t> maxUnreadBytesTotal { std::uint64_t { 1 } << 30 };

namespace {

// Never destroyed: connection threads may outlive static destructors at exit.
struct registryState {
    // Recursive because the duplicate tests call Dispose while holding it, and Dispose comes back
    // to unregisterConnectedDevice, which locks it again on the same thread.
    std::recursive_mutex lock;
    // The _any variant is needed because a plain condition_variable works with std::mutex alone.
    std::condition_variable_any emptied;
    deviceList connectedDevices;

    // Guards dataList. It is held just for list operations; the unread counters of the connections
    // are atomic and are adjusted outside it.
    std::mutex dataLock;
    receivedDataList dataList;

    // Guards the security defaults, the password callback and the timings, which are handed out as
    // copies.
    std::mutex optionLock;
    securityDefaults security;
    getPasswordOfSpecifiedUser passwordCallback;
    linkTimings timings;

    // Guards liveThreads, which waitForLinkThreads watches through threadsEnded.
    std::mutex threadLock;
    std::condition_variable threadsEnded;
    int liveThreads = 0;

    std::atomic<void (*)(bool)> emptiedHook { nullptr };
};

registryState& R()
{
    static registryState* r = new registryState;
    return *r;
}

bool selects(const deviceTypeList& DT, deviceType t)
{
    return DT.empty() || std::find(DT.begin(), DT.end(), t) != DT.end();
}
bool selects(deviceType DT, deviceType t)
{
    return DT == deviceType::NULL_ || DT == t;
}

// Copies the matching pointers under the lock, so callers can walk the result without holding it.
// The shared ownership keeps a connection's object valid even if it is closed and unregistered
// during that walk.
template <class Sel> deviceList select(const Sel& DT)
{
    auto& r = R();
    std::lock_guard guard(r.lock);
    deviceList out;
    for (const auto& d : r.connectedDevices)
        if (selects(DT, d->type.load()))
            out.push_back(d);
    return out;
}

// Hands the data over after the registry lock has been released. True means that at least one
// connection was selected, not that anything has been sent.
template <class Sel, class Hand> bool queueOn(const Sel& to, Hand&& hand)
{
    const auto devices = select(to);
    if (devices.empty())
        return false;
    for (const auto& d : devices)
        hand(*d);
    return true;
}

// Takes the block out under dataLock and then returns its charge to the sender's unread count. The
// charge must be computed here, before a reader can move the data out of the block, or the amount
// given back would differ from the amount added by enqueueReceivedData.
template <class Sel> dataBlockPtr takeFirst(const Sel& DT)
{
    auto& r = R();
    dataBlockPtr found;
    {
        std::lock_guard guard(r.dataLock);
        found = r.dataList.takeFirst(DT);
    }
    if (found)
        found->from->unreadBytes -= receivedDataList::charge(*found);
    return found;
}

template <class Sel> std::vector<dataBlockPtr> takeAll(const Sel& DT)
{
    auto& r = R();
    std::vector<dataBlockPtr> out;
    {
        std::lock_guard guard(r.dataLock);
        out = r.dataList.takeAll(DT);
    }
    for (const auto& b : out)
        b->from->unreadBytes -= receivedDataList::charge(*b);
    return out;
}

// Weighs the progress by bytes instead of averaging percentages: 50 of 100 bytes on one connection
// and 0 of 300 on another give 50 * 100 / 400 = 12. With nothing to transfer it reports 100.
int completion(bool sendingSide)
{
    std::int64_t total = 0, done = 0;
    for (const auto& d : getDevices(deviceType::NULL_)) {
        if (d->isDisposed)
            continue;
        if (sendingSide ? !d->sending : !d->receiving)
            continue;
        total += sendingSide ? d->bytesToSend.load() : d->bytesToReceive.load();
        done += sendingSide ? d->bytesSent.load() : d->bytesReceived.load();
    }
    if (total <= 0)
        return 100;
    return static_cast<int>(done * 100 / total);
}

} // namespace

const Guid& instanceGuid()
{
    static const Guid guid = Guid::random();
    return guid;
}

linkTimings timings()
{
    std::lock_guard guard(R().optionLock);
    return R().timings;
}

void setTimings(const linkTimings& t)
{
    std::lock_guard guard(R().optionLock);
    R().timings = t;
}

securityDefaults::securityDefaults(securityMode security, std::optional<bytes> userName,
    std::optional<bytes> password, std::optional<bytes> passSha1, bool checkCRC)
    : security(security)
    , userName(std::move(userName))
    , password(std::move(password))
    , passSha1(std::move(passSha1))
    , checkCRC(checkCRC)
{ }

// The old secrets are wiped first, because assigning may free or reuse their buffers. The
// self-assignment test has to come before that, or the object would wipe the very values it is
// about to copy.
securityDefaults& securityDefaults::operator=(const securityDefaults& other)
{
    if (this == &other)
        return *this;
    cleanse(password);
    cleanse(passSha1);
    security = other.security;
    userName = other.userName;
    password = other.password;
    passSha1 = other.passSha1;
    checkCRC = other.checkCRC;
    return *this;
}

securityDefaults& securityDefaults::operator=(securityDefaults&& other) noexcept
{
    if (this == &other)
        return *this;
    cleanse(password);
    cleanse(passSha1);
    security = other.security;
    userName = std::move(other.userName);
    password = std::move(other.password);
    passSha1 = std::move(other.passSha1);
    checkCRC = other.checkCRC;
    return *this;
}

securityDefaults::~securityDefaults()
{
    cleanse(password);
    cleanse(passSha1);
}

bool setDefaultSecurityOptions(securityMode securityArg, std::optional<bytes> usernameArg,
    std::optional<bytes> passwordArg, bool ckeckCRCArg)
{
    securityDefaults s;
    s.security = securityArg;
    s.userName = std::move(usernameArg);
    // The digest is taken while passwordArg still holds the password; the move into s.password has
    // to stay after it.
    if (passwordArg) {
        bytes digest(SHA_DIGEST_LENGTH);
        SHA1(passwordArg->data(), passwordArg->size(), digest.data());
        s.passSha1 = std::move(digest);
    }
    s.password = std::move(passwordArg);
    s.checkCRC = ckeckCRCArg;
    const bool aes
        = securityArg == securityMode::AES_ENCRYPTION || securityArg == securityMode::AES_256KEY_ENCRYPTION;
    // An AES mode with no password at all counts as unusable too. The options are stored either
    // way, so an unusable setting replaces the former one instead of leaving it in force.
    const bool usable = !aes || (s.password && AESEncryptor::isValidKeyLength(s.password->size()));
    if (!usable)
        engine::logError(
            "Link security: an AES mode needs a password of 16, 24 or 32 bytes; no connection will start");
    std::lock_guard guard(R().optionLock);
    // The move assignment wipes the previous password and digest, here under the lock, so that no
    // reader copies them halfway.
    R().security = std::move(s);
    return usable;
}

securityDefaults defaultSecurityOptions()
{
    std::lock_guard guard(R().optionLock);
    return R().security;
}

void setAutoReconnectOption(bool v)
{
    autoReconnect = v;
}
void setOneConnectionPerIP(bool v)
{
    oneConnectionPerIP = v;
}
void setOneConnectionPerInstance(bool v)
{
    oneConnectionPerInstance = v;
}

void registerPasswordCallback(getPasswordOfSpecifiedUser callback)
{
    std::lock_guard guard(R().optionLock);
    R().passwordCallback = std::move(callback);
}

// Returns a copy, so the caller can run the callback without holding optionLock; a callback that
// changes the options would otherwise block on itself.
getPasswordOfSpecifiedUser passwordCallback()
{
    std::lock_guard guard(R().optionLock);
    return R().passwordCallback;
}

void registerConnectedDevice(const devicePtr& dev)
{
    std::lock_guard guard(R().lock);
    R().connectedDevices.push_back(dev);
}

// Removes the connection and, if it was the last one, runs the hook and raises the event after its
// own lock on the registry is released. Another connection may register in between, so neither
// receiver may assume that the registry is still empty. `dev` is used just for comparing
// addresses.
void unregisterConnectedDevice(const device* dev)
{
    auto& r = R();
    bool removed = false, empty = false, passed = false;
    {
        std::lock_guard guard(r.lock);
        auto it = std::find_if(r.connectedDevices.begin(), r.connectedDevices.end(),
            [&](const devicePtr& d) { return d.get() == dev; });
        if (it != r.connectedDevices.end()) {
            // Read before the erase, which may drop the last reference to the connection.
            passed = (*it)->passwordChecked;
            r.connectedDevices.erase(it);
            removed = true;
        }
        empty = r.connectedDevices.empty();
    }
    // Also done when nothing was removed; a waiter tests the registry again, so an extra wake-up
    // does no harm.
    if (empty)
        r.emptied.notify_all();
    // Only a registered connection that leaves the registry empty counts as the last one.
    if (!removed || !empty)
        return;
    if (auto hook = r.emptiedHook.load())
        runLoggingThrows([&] { hook(passed); });
    LastConnectionLost.raise(nullptr);
}

deviceList getDevices(deviceType DT)
{
    return select(DT);
}
deviceList getDevices(const deviceTypeList& DT)
{
    return select(DT);
}

deviceList getDevices(const endpoint& IPEP)
{
    std::lock_guard guard(R().lock);
    deviceList out;
    for (const auto& d : R().connectedDevices)
        if (d->remoteIPEP() == IPEP)
            out.push_back(d);
    return out;
}

devicePtr getDevice(const endpoint& IPEP)
{
    std::lock_guard guard(R().lock);
    for (const auto& d : R().connectedDevices)
        if (d->remoteIPEP() == IPEP)
            return d;
    return nullptr;
}

// Compares with the registered connections under the lock. Without `byAddressOnly` the port counts
// as well, so two connections from one host on ports 5000 and 5001 match by address alone but not
// by end point.
bool isDeviceAlreadyConnected(
    const endpoint& IPEP, const device* caller, bool autoDisposeCaller, bool byAddressOnly)
{
    std::lock_guard guard(R().lock);
    for (const auto& d : R().connectedDevices) {
        // A disposed connection may still be registered for a while; skipping it keeps it from
        // blocking its replacement.
        if (d.get() == caller || d->isDisposed)
            continue;
        const auto ep = d->remoteIPEP();
        if (byAddressOnly ? ep.address() == IPEP.address() : ep == IPEP) {
            // Dispose may erase the caller from the list being walked, so the function has to
            // return at once and not touch `d` again. The match stays registered under the held
            // lock, so the list is not emptied by this.
            if (autoDisposeCaller && caller)
                const_cast<device*>(caller)->Dispose();
            return true;
        }
    }
    return false;
}

bool isDeviceInstanceAlreadyConnected(const Guid& guid, const device* caller, bool autoDisposeCaller)
{
    std::lock_guard guard(R().lock);
    for (const auto& d : R().connectedDevices) {
        // Only a proven peer owns its identifier.
        if (d.get() == caller || d->isDisposed || !d->passwordChecked)
            continue;
        const auto g = d->remoteGuid();
        // A peer whose identifier is not known yet matches nothing.
        if (g && *g == guid) {
            if (autoDisposeCaller && caller)
                const_cast<device*>(caller)->Dispose();
            return true;
        }
    }
    return false;
}

bool enqueueDataToSend(const sharedBytes& data, deviceType to)
{
    return queueOn(to, [&](device& d) { d.enqueueDataToSend(data); });
}
bool enqueueDataToSend(const sharedBytes& data, const deviceTypeList& to)
{
    return queueOn(to, [&](device& d) { d.enqueueDataToSend(data); });
}
bool enqueueDataToSend(const sendQueueList& dataList, deviceType to)
{
    return queueOn(to, [&](device& d) { d.enqueueDataToSend(dataList); });
}
bool enqueueDataToSend(const sendQueueList& dataList, const deviceTypeList& to)
{
    return queueOn(to, [&](device& d) { d.enqueueDataToSend(dataList); });
}
// The same item object is offered to each selected connection, which merges or appends it in its
// own pending list.
bool enqueueDataToSend(const sendQueueItem& ISQ, deviceType to)
{
    return queueOn(to, [&](device& d) { d.enqueueDataToSend(ISQ); });
}
bool enqueueDataToSend(const sendQueueItem& ISQ, const deviceTypeList& to)
{
    return queueOn(to, [&](device& d) { d.enqueueDataToSend(ISQ); });
}

void enqueueReceivedData(bytes dataArg, const devicePtr& fromArg)
{
    // An empty block keeps no buffer: the frame's trailer no longer needs one.
    if (dataArg.empty())
        dataArg = bytes();
    // The block shares ownership of its sender, so `from` stays valid for readers after the
    // connection has closed.
    auto block = std::make_shared<dataBlock>(dataBlock { std::move(dataArg), fromArg });
    const auto blockCharge = receivedDataList::charge(*block);
    // Charged before the block is in the list, because a reader could take it at once and subtract
    // the charge first. fetch_add returns the old count, so adding the charge gives this call's
    // own total: 950 waiting plus 100 is 1050, which passes a limit of 1000.
    const auto unread = fromArg->unreadBytes.fetch_add(blockCharge) + blockCharge;
    if (unread > maxUnreadBytesPerConnection.load()) {
        fromArg->unreadBytes -= blockCharge;
        engine::logWarning("Link to " + fromArg->remoteIPEP().address().to_string()
            + ": nobody reads its data and its unread bytes passed the limit; dropping the connection");
        fromArg->Dispose();
        return;
    }
    // Dispose and logging run after dataLock is released: Dispose takes the registry lock.
    auto& r = R();
    // Freed blocks die after the lock is released: a block may hold the last reference to its
    // connection.
    std::vector<dataBlockPtr> freed;
    bool refused = false;
    {
        std::lock_guard guard(r.dataLock);
        const auto cap = maxUnreadBytesTotal.load();
        // Written as a subtraction so that the sum cannot overflow; testing the charge against the
        // cap first keeps cap - blockCharge from wrapping below zero.
        const auto fits = [&] { return blockCharge <= cap && r.dataList.charged() <= cap - blockCharge; };
        // Leftovers of closed connections go first, oldest first: no peer is waiting on them.
        if (!fits() && blockCharge <= cap)
            freed = r.dataList.freeClosed(r.dataList.charged() - (cap - blockCharge));
        if (fits())
            r.dataList.push(std::move(block));
        else
            refused = true;
    }
    if (!freed.empty()) {
        std::uint64_t freedBytes = 0;
        for (const auto& b : freed) {
            freedBytes += b->data.size();
            // Freed blocks leave the list without passing through takeFirst or takeAll, so their
            // charge is returned here.
            b->from->unreadBytes -= receivedDataList::charge(*b);
        }
        engine::logWarning("Received data: the unread data passed the total limit; dropped "
            + std::to_string(freed.size()) + " block(s), " + std::to_string(freedBytes)
            + " bytes, left by closed connections");
    }
    if (refused) {
        // The block never entered the list, so no reader will give its charge back.
        fromArg->unreadBytes -= blockCharge;
        engine::logWarning("Link to " + fromArg->remoteIPEP().address().to_string()
            + ": the unread data of all connections passed the total limit; dropping the connection");
        fromArg->Dispose();
        return;
    }
    DataReceived.raise();
}

dataBlockPtr getFirstDataBlock(deviceType DT)
{
    return takeFirst(DT);
}
dataBlockPtr getFirstDataBlock(const deviceTypeList& DT)
{
    return takeFirst(DT);
}
std::vector<dataBlockPtr> getDataFrom(deviceType DT)
{
    return takeAll(DT);
}
std::vector<dataBlockPtr> getDataFrom(const deviceTypeList& DT)
{
    return takeAll(DT);
}

// Walks a copy of the registry, because each Dispose removes an entry from the original.
void shutdownDevices()
{
    for (const auto& d : getDevices(deviceType::NULL_))
        d->Dispose();
}

bool shutdownDevices(std::chrono::milliseconds timeout)
{
    shutdownDevices();
    auto& r = R();
    std::unique_lock guard(r.lock);
    // Waiting releases the registry lock so that closing connections can unregister. It gives up
    // one level of the recursive lock, so a caller that already holds the lock would keep them out
    // until the time-out. An empty registry returns true at once.
    return r.emptied.wait_for(guard, timeout, [&] { return r.connectedDevices.empty(); });
}

bool isSending()
{
    for (const auto& d : getDevices(deviceType::NULL_))
        if (!d->isDisposed && d->sending)
            return true;
    return false;
}
bool isReceiving()
{
    for (const auto& d : getDevices(deviceType::NULL_))
        if (!d->isDisposed && d->receiving)
            return true;
    return false;
}
int overralSendingCompletion()
{
    return completion(true);
}
int overralReceivingCompletion()
{
    return completion(false);
}

void setBasicDataFlowLatency(std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{ }
void setCustomDataFlowLatency(const std::vector<dataFlowLatency>&)
{ }
void executeDataFlowLatency(std::int32_t)
{ }

bool waitForLinkThreads(std::chrono::milliseconds timeout)
{
    auto& r = R();
    std::unique_lock guard(r.threadLock);
    // The count is tested before any waiting, so this returns true at once when no thread is
    // running.
    return r.threadsEnded.wait_for(guard, timeout, [&] { return r.liveThreads == 0; });
}

namespace internal {

std::recursive_mutex& registryLock()
{
    return R().lock;
}

// Must be paired with one linkThreadEnded; a missing end would make waitForLinkThreads run into
// its time-out.
void linkThreadStarted()
{
    std::lock_guard guard(R().threadLock);
    ++R().liveThreads;
}

void linkThreadEnded()
{
    std::lock_guard guard(R().threadLock);
    // Notifies just on the step to zero, the one value the waiter looks for.
    if (--R().liveThreads == 0)
        R().threadsEnded.notify_all();
}

std::string machineName()
{
    char name[512] = {};
    // One byte less than the buffer is offered, so the last zero stays in place and ends the
    // string even if a long name is cut off without a terminator.
    if (gethostname(name, sizeof name - 1) != 0)
        return "Unknown";
    return name;
}

void setRegistryEmptiedHook(void (*hook)(bool))
{
    // Atomic, so unregisterConnectedDevice can read it without a lock; null turns the hook off.
    R().emptiedHook = hook;
}

} // namespace internal

} // namespace networkLayer::TCPLayer
