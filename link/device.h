// One link to one peer: a TCP socket with its receive and send threads, keep-alive pings and
// password deadline; runs the handshake and the security processing of every data frame.
#pragma once

#include "link/AESEncryptor.h"
#include "link/CRC32.h"
#include "link/ISendQueue.h"
#include "link/TCPLayer.h"
#include "link/linkTypes.h"
#include "link/linkWire.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace networkLayer::TCPLayer {

// A re-entrant lock with a timed acquire, built on a plain mutex and condition so that every
// thread tool understands it.
class recursiveTimedLock {
public:
    void lock();
    bool try_lock();
    template <class Rep, class Period> bool try_lock_for(const std::chrono::duration<Rep, Period>& d)
    {
        return lockUntil(std::chrono::steady_clock::now() + d);
    }
    void unlock();

private:
    bool lockUntil(std::chrono::steady_clock::time_point deadline);
    std::mutex m;
    std::condition_variable freed;
    std::thread::id owner;
    int depth = 0;
};

// Codes of a protocol unit.
enum class protocol : std::int32_t { TYPE = 0, SHUTDOWN = 1, CHANGE_DATA_RATE = 2, CHECK_PASSWORD = 3 };

class device : public std::enable_shared_from_this<device> {
public:
    // Makes a connection object and starts its ping timer and password deadline at once.
    static devicePtr create();
    ~device();
    device(const device&) = delete;
    device& operator=(const device&) = delete;

    // An accepted socket (ownership of the descriptor passes to the connection, also on
    // failure). False when the socket is not connected or the security defaults are unusable;
    // a failed start disposes the connection at once.
    bool startWithSocket(int sockArg, deviceType typeArg);
    bool startWithSocket(int sockArg, deviceType typeArg, securityMode SM, std::optional<bytes> user,
        std::optional<bytes> pass, bool CRC);
    // An outgoing connection, with a connect time-out under the password deadline. Any failure
    // returns false and disposes the connection.
    bool startAndConnectTo(const endpoint& IPEPArg, deviceType typeArg);
    bool startAndConnectTo(const endpoint& IPEPArg, deviceType typeArg, securityMode SM,
        std::optional<bytes> user, std::optional<bytes> pass, bool CRC);

    // An outgoing socket that was connected elsewhere (outside the registry lock); this side
    // proves first, as with startAndConnectTo. Takes the descriptor.
    bool startConnected(int sockArg, deviceType typeArg, const securityDefaults& sec);
    // Connects with the connect time-out; -1 on failure.
    static int connectTo(const endpoint& IPEP);

    // Plain queue: the array is shared, not copied.
    void enqueueDataToSend(const sharedBytes& data);
    void enqueueDataToSend(bytes data) { enqueueDataToSend(std::make_shared<const bytes>(std::move(data))); }
    // Item queue: each item is offered to Fuse on the pending list and appended when it
    // returns false.
    void enqueueDataToSend(const sendQueueList& dataList);
    void enqueueDataToSend(const sendQueueItem& ISQ);

    // Ends the link once, from any thread, any number of times: sends SHUTDOWN when the send
    // lock is free, closes the socket and unregisters the connection.
    void Dispose();

    void AllowSend();
    void changeLatency(std::int32_t newLatency);

    // ---- read by other parts ----
    std::string remoteName() const;
    endpoint remoteIPEP() const { return remoteIPEP_; }
    // The local end of the socket (the local address of the connection).
    endpoint localIPEP() const;
    int sock() const { return sock_; }
    std::optional<Guid> remoteGuid() const;
    securityMode security() const { return security_; }

    // The largest data-frame header a link accepts; the unit reader holds the value.
    static constexpr std::int32_t maxDataLength = wire::maxDataLength;

    std::atomic<deviceType> type { deviceType::NULL_ };
    std::atomic<bool> isDisposed { false };
    std::atomic<bool> sending { false };
    std::atomic<std::int32_t> bytesToSend { 0 }, bytesSent { 0 };
    std::atomic<bool> receiving { false };
    std::atomic<std::int32_t> bytesToReceive { 0 }, bytesReceived { 0 };
    std::atomic<bool> passwordChecked { false };
    std::atomic<std::int32_t> latency { 0 };
    std::atomic<std::int32_t> requestedLatency { 0 };
    // What this connection's blocks still waiting in the received-data list are charged: their
    // data and receivedBlockOverhead each.
    std::atomic<std::uint64_t> unreadBytes { 0 };

private:
    device();
    struct timerHandles;

    bool startCommon(int fd, deviceType typeArg, bool accepted, const securityDefaults& sec);
    bool connectAndStart(const endpoint& IPEPArg, deviceType typeArg, const securityDefaults& sec);
    void failStart(const char* why);
    void launchThreads();
    void receiveThread();
    void sendThread();
    enum class passResult { idle, acted, end };
    passResult sendPass();
    void timerCallback();
    void passCheckTimeout();
    void handleProtocol(std::int32_t code, std::int32_t value);
    void handleUserName(const std::uint8_t* field);
    void handleGuid(const std::uint8_t* field);
    void handlePasswordCheck(const bytes& proof);
    // The duplicate-instance test, made once both the peer's GUID and its proof are in: an
    // identifier claimed by a peer that has not proved itself must not close a proven link.
    // True when this connection was closed.
    bool closedAsDuplicateInstance();
    void maybeRaiseDirect();
    bool isOpen() const { return passwordChecked && hasRemoteGuid; }
    // Installs a password: digest and cipher follow it, and the plain bytes are kept only by
    // the AES modes, whose cipher is made from them. Call with credLock held.
    void setPasswordLocked(std::optional<bytes> pass);
    // A proof can be made: user name and password (its digest or cipher) are in. credLock held.
    bool hasCredentialsLocked() const;
    // The credentials one data frame is framed or checked with, copied under credLock; the
    // digest copy is cleansed when it goes.
    struct frameSecurity {
        securityMode mode = securityMode::NONE;
        bool crcOn = false;
        std::optional<bytes> digest;
        std::shared_ptr<AESEncryptor> cipher;
        frameSecurity() = default;
        frameSecurity(frameSecurity&&) = default;
        ~frameSecurity();
    };
    frameSecurity frameSecurityNow() const;
    void signal();
    // Writes whole buffers; throws on failure or a stall.
    void sendUntilDone(const std::uint8_t* const* parts, const std::size_t* sizes, int count);
    void sendUnit(const bytes& unit);
    void sendDataFrame(const bytes& D);

    int sock_ = -1;
    endpoint remoteIPEP_;
    bool accepted_ = false;
    mutable std::mutex nameLock;
    std::string remoteName_ = "No name";
    std::atomic<bool> hasRemoteGuid { false };
    Guid remoteGuid_;

    // Credentials. The user-name unit of the peer may replace userName and, through the
    // per-user lookup, password, digest and cipher. Password and digest are cleansed when
    // replaced and on destruction.
    mutable std::mutex credLock;
    securityMode security_ = securityMode::NONE;
    std::optional<bytes> userName;
    std::optional<bytes> password;
    std::optional<bytes> passSha1;
    bool checkCRC = false;
    std::shared_ptr<AESEncryptor> AES;
    CRC32 crc;

    std::mutex dataToSendLock;
    std::deque<sharedBytes> dataToSend;
    std::mutex advDataToSendLock;
    sendQueueList advDataToSend;

    // Auto-reset event of the send thread.
    std::mutex sendAREMutex;
    std::condition_variable sendARECond;
    bool sendARESignalled = false;
    std::atomic<bool> sendAllowed { false };

    recursiveTimedLock sendingLock;
    std::atomic<bool> sendPing { false }, sendPingAnswer { false }, started { false }, negociate { false };
    std::atomic<bool> requestSendUserName { false }, requestSendGuid { false },
        requestChangeLatency { false }, requestRemoteName { false }, requestCheckPassword { false },
        sendShutdown { false }, requestPeerProof { false };
    std::atomic<bool> ownProofSent { false };
    std::atomic<bool> holdProof { false };
    std::atomic<bool> typeReceived { false }, userNameReceived { false };
    std::atomic<bool> directRaised { false };
    std::atomic<bool> registered { false };
    std::atomic<bool> threadsLaunched { false };

    std::uint64_t pingTimerId = 0, passwordTimerId = 0;
    // steady_clock time of the last keep-alive tick that counted.
    std::atomic<std::chrono::steady_clock::rep> lastTick { 0 };
};

} // namespace networkLayer::TCPLayer
