// The static face of the link layer: registry of connections, link events, options, per-type
// queuing and the list of received data frames.
#pragma once

#include "link/ISendQueue.h"
#include "link/linkEvent.h"
#include "link/linkTypes.h"

#include <asio/ip/tcp.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace networkLayer::TCPLayer {

class device;
using devicePtr = std::shared_ptr<device>;
using deviceList = std::vector<devicePtr>;
// A type list; an empty list selects every connection, as deviceType::NULL_ does.
using deviceTypeList = std::vector<deviceType>;
using endpoint = asio::ip::tcp::endpoint;

// One received data frame: its data after unframing, decryption and the checksum test, and
// the connection that delivered it (possibly disposed by the time a reader takes it).
struct dataBlock {
    bytes data;
    devicePtr from;
};
using dataBlockPtr = std::shared_ptr<dataBlock>;

// Argument of the connection events: a list of connections, or null for none.
using ConnectionEventHandler = std::function<void(std::shared_ptr<deviceList> devList)>;
using connectionEvent = linkEvent<std::shared_ptr<deviceList>>;
// Per-user password lookup of the accepting side; nullopt refuses the user.
using getPasswordOfSpecifiedUser = std::function<std::optional<bytes>(const bytes& user)>;

// ---- events (raised synchronously on the thread named; never destroyed, so a pool or
// link thread may still raise one while the process exits) ----
// A pool thread, 1000 ms after the last probe sender of a run has ended, with the registered
// connections that are not disposed, when there is at least one.
extern connectionEvent& ConnectionEstablished;
// The same moment, with null, when there is none.
extern connectionEvent& NoConnectionHasBeenEstablished;
// A pool thread, once per connection, when its peer's proof has passed and its GUID is known;
// carries every registered connection.
extern connectionEvent& DirectConnectionEstablished;
// The thread that closed the last registered connection, with null.
extern connectionEvent& LastConnectionLost;
// A connection's receive thread, after a block was appended to the received-data list.
extern linkEvent<>& DataReceived;

// ---- options (atomic single values, read when needed) ----
extern std::atomic<bool> autoReconnect;
extern std::atomic<bool> oneConnectionPerIP;
extern std::atomic<bool> oneConnectionPerInstance;
extern std::atomic<int> numberOfProbe;
extern std::atomic<deviceType> localDeviceType;
// When set (the default), a connection made from an accepted socket sends its own password
// proof only after the peer's proof has passed, so a host that merely connects learns nothing.
// The connecting side always proves first.
extern std::atomic<bool> holdProofUntilPeerProven;
// What one unread block costs besides its data: its record with the shared count, its queue
// slot and the allocator's headers (about 90 bytes on a 64-bit system). Every block is charged
// it against both caps below, so a flood of empty frames is bounded like one of full ones.
inline constexpr std::uint64_t receivedBlockOverhead = 96;
// Unread received bytes (data and overhead) one connection may have waiting in the
// received-data list; past it the connection is dropped, so a peer of a type nobody reads
// cannot grow memory without bound.
extern std::atomic<std::uint64_t> maxUnreadBytesPerConnection;
// Unread received bytes (data and overhead) the whole received-data list may hold. A block
// that would pass it first frees the oldest blocks of closed connections (one log line says how
// many, and their data bytes); if that is not enough the block is refused and the connection
// that sent it is dropped. Blocks of live connections are never dropped.
extern std::atomic<std::uint64_t> maxUnreadBytesTotal;

// The identifier of this process, drawn once and sent to every peer.
const Guid& instanceGuid();

// Timings of every connection. The app never changes them; tests may scale them.
struct linkTimings {
    std::chrono::milliseconds pingStart { 2000 };
    std::chrono::milliseconds pingPeriod { 100 };
    std::chrono::milliseconds passwordDeadline { 5000 };
    // A write with no progress for this long ends the link.
    std::chrono::milliseconds writeStall { 10000 };
    // Longest wait for an outgoing connect.
    std::chrono::milliseconds connectTimeout { 3000 };
    // Wait between the last probe sender's end and the connection event.
    std::chrono::milliseconds endOfProbingWait { 1000 };
    // Pause between two keep-alive passes.
    std::chrono::milliseconds keepAlivePeriod { 5000 };
};
linkTimings timings();
void setTimings(const linkTimings& t);

// Stores the defaults that every connection started afterwards copies; open connections keep
// theirs. Returns false, with a log line, when an AES mode is given a password that is not
// 16, 24 or 32 bytes long; connections in that mode are then refused before any connect.
bool setDefaultSecurityOptions(securityMode securityArg, std::optional<bytes> usernameArg,
    std::optional<bytes> passwordArg, bool ckeckCRCArg);
void setAutoReconnectOption(bool autoReconnectArg);
void setOneConnectionPerIP(bool oneConnectionPerIPArg);
void setOneConnectionPerInstance(bool oneConnectionPerInstanceArg);
void registerPasswordCallback(getPasswordOfSpecifiedUser callback);

// Every copy cleanses its password and digest when it is destroyed or overwritten.
struct securityDefaults {
    securityMode security = securityMode::NONE;
    std::optional<bytes> userName;
    std::optional<bytes> password;
    std::optional<bytes> passSha1;
    bool checkCRC = false;

    securityDefaults() = default;
    securityDefaults(securityMode security, std::optional<bytes> userName, std::optional<bytes> password,
        std::optional<bytes> passSha1, bool checkCRC);
    securityDefaults(const securityDefaults&) = default;
    securityDefaults(securityDefaults&&) noexcept = default;
    securityDefaults& operator=(const securityDefaults& other);
    securityDefaults& operator=(securityDefaults&& other) noexcept;
    ~securityDefaults();
};
securityDefaults defaultSecurityOptions();
getPasswordOfSpecifiedUser passwordCallback();

// ---- registry ----
// Called by a connection's start, before its threads run; no duplicate test, no event.
void registerConnectedDevice(const devicePtr& dev);
// Called once per connection by its Dispose. Raises LastConnectionLost when the registry is
// empty afterwards and `dev` had been registered.
void unregisterConnectedDevice(const device* dev);

// Queries: new lists in registration order, disposed connections included.
deviceList getDevices(deviceType DT);
deviceList getDevices(const deviceTypeList& DT);
deviceList getDevices(const endpoint& IPEP);
devicePtr getDevice(const endpoint& IPEP);
// True when a live connection other than `caller` has that remote end point (address alone
// when `byAddressOnly`); disposes `caller` on a match when asked.
bool isDeviceAlreadyConnected(
    const endpoint& IPEP, const device* caller, bool autoDisposeCaller, bool byAddressOnly = false);
// True when a live connection other than `caller`, whose peer's proof has passed, has that peer
// GUID; disposes `caller` on a match when asked.
bool isDeviceInstanceAlreadyConnected(const Guid& guid, const device* caller, bool autoDisposeCaller);

// ---- sending: false, queuing nothing, when no connection is selected ----
bool enqueueDataToSend(const sharedBytes& data, deviceType to);
bool enqueueDataToSend(const sharedBytes& data, const deviceTypeList& to);
bool enqueueDataToSend(const sendQueueList& dataList, deviceType to);
bool enqueueDataToSend(const sendQueueList& dataList, const deviceTypeList& to);
bool enqueueDataToSend(const sendQueueItem& ISQ, deviceType to);
bool enqueueDataToSend(const sendQueueItem& ISQ, const deviceTypeList& to);

// ---- received data ----
// Appends a block and raises DataReceived after releasing the list's lock.
void enqueueReceivedData(bytes dataArg, const devicePtr& fromArg);
// The oldest block whose sender has that type (NULL_ or an empty list: the oldest), or null;
// in time bounded by the number of sender types, not by the blocks waiting.
dataBlockPtr getFirstDataBlock(deviceType DT);
dataBlockPtr getFirstDataBlock(const deviceTypeList& DT);
std::vector<dataBlockPtr> getDataFrom(deviceType DT);
std::vector<dataBlockPtr> getDataFrom(const deviceTypeList& DT);

// ---- shutdown ----
void shutdownDevices();
// Closes every connection, then waits (on a condition, never spinning) for the registry to
// empty: true when it did before the time-out.
bool shutdownDevices(std::chrono::milliseconds timeout);

// ---- progress figures (disposed connections ignored) ----
bool isSending();
bool isReceiving();
int overralSendingCompletion();
int overralReceivingCompletion();

// ---- accepted and ignored ----
struct dataFlowLatency {
    std::int32_t from = 0, to = 0, latency = 0;
};
void setBasicDataFlowLatency(
    std::int32_t minLatency, std::int32_t latencyPerStep, std::int32_t stepWidth, std::int32_t numberOfStep);
void setCustomDataFlowLatency(const std::vector<dataFlowLatency>& DFLList);
void executeDataFlowLatency(std::int32_t queueCount);

// Waits until every receive and send thread of every connection has ended; for orderly exits
// and tests. True when they all ended before the time-out.
bool waitForLinkThreads(std::chrono::milliseconds timeout);

} // namespace networkLayer::TCPLayer
