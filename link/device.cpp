// One link: handshake, send and receive threads, keep-alive, password deadline and Dispose.
#include "link/device.h"

#include "engine/Log.h"
#include "link/WorkerException.h"
#include "link/linkInternal.h"
#include "link/linkPool.h"
#include "link/linkWire.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>

namespace networkLayer::TCPLayer {

namespace {

// Socket addresses hold the IPv4 address and port in network byte order, while asio's address_v4
// and endpoint take host order, hence ntohl and ntohs. The family is not looked at, so a caller
// passes AF_INET addresses only.
endpoint toEndpoint(const sockaddr_in& a)
{
    return endpoint(asio::ip::address_v4(ntohl(a.sin_addr.s_addr)), ntohs(a.sin_port));
}

// Blocking reads from the socket; Dispose shuts the socket down, which ends a blocked read.
class socketSource : public wire::byteSource {
public:
    explicit socketSource(int fd)
        : fd(fd)
    { }
    // A return of 0 means the stream has ended, either because the peer closed its side or because
    // Dispose shut the socket down. Real errors leave as linkError, except EINTR, which only means
    // that a signal interrupted the call, so the read is repeated.
    std::size_t readSome(std::uint8_t* out, std::size_t max) override
    {
        for (;;) {
            const ssize_t got = ::recv(fd, out, max, 0);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno == EINTR)
                continue;
            throw wire::linkError(std::string("socket read failed: ") + std::strerror(errno));
        }
    }

private:
    int fd;
};

// Thrown by handleProtocol to leave the loop of receiveThread from inside a handler. Having its
// own type lets an orderly goodbye be logged as information rather than as a warning.
class shutdownByPeer : public std::runtime_error {
public:
    shutdownByPeer()
        : std::runtime_error("peer sent SHUTDOWN")
    { }
};

bool isAes(securityMode m)
{
    return m == securityMode::AES_ENCRYPTION || m == securityMode::AES_256KEY_ENCRYPTION;
}

bool knownMode(securityMode m)
{
    return m == securityMode::NONE || m == securityMode::PASS_SHA1 || isAes(m);
}

} // namespace

// Ownership is the pair `owner` and `depth`, both guarded by `m`, which is held just for the
// bookkeeping and not while the caller owns the lock. The owning thread passes the predicate at
// once and goes one level deeper, so each lock() needs its own unlock().
void recursiveTimedLock::lock()
{
    std::unique_lock guard(m);
    const auto me = std::this_thread::get_id();
    freed.wait(guard, [&] { return depth == 0 || owner == me; });
    owner = me;
    ++depth;
}

bool recursiveTimedLock::try_lock()
{
    std::lock_guard guard(m);
    const auto me = std::this_thread::get_id();
    if (depth != 0 && owner != me)
        return false;
    owner = me;
    ++depth;
    return true;
}

// On timeout it returns false and leaves owner and depth untouched. The predicate is tested once
// more at the deadline, so a lock that is free by then is still taken, and a deadline already past
// acts like try_lock.
bool recursiveTimedLock::lockUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock guard(m);
    const auto me = std::this_thread::get_id();
    if (!freed.wait_until(guard, deadline, [&] { return depth == 0 || owner == me; }))
        return false;
    owner = me;
    ++depth;
    return true;
}

// The caller must hold the lock, since depth is decremented without a check. After lock() twice,
// the first unlock takes depth from 2 to 1 and keeps the owner; the second reaches 0 and clears
// it. A waiter woken by an inner unlock finds its predicate false and sleeps on until the last one
// notifies again.
void recursiveTimedLock::unlock()
{
    {
        std::lock_guard guard(m);
        if (--depth == 0)
            owner = {};
    }
    freed.notify_one();
}

device::device() = default;

// Both timers begin here, before there is a socket, so the time spent connecting counts against
// the password deadline, and a device that is created but not started is disposed when that
// deadline passes.
devicePtr device::create()
{
    devicePtr d(new device);
    const auto t = timings();
    // The timers hold a weak pointer so that they do not keep the device alive. A tick that comes
    // after the last owner has gone finds nothing to lock and does nothing.
    std::weak_ptr<device> weak = d;
    d->pingTimerId = pool::startTimer(t.pingStart, t.pingPeriod, [weak] {
        if (auto self = weak.lock())
            self->timerCallback();
    });
    d->passwordTimerId = pool::startTimer(t.passwordDeadline, std::chrono::milliseconds(0), [weak] {
        if (auto self = weak.lock())
            self->passCheckTimeout();
    });
    return d;
}

// The descriptor is closed here and not in Dispose. Both link threads own a reference to the
// device, so by now neither can be inside a socket call, and the number cannot be reused by
// another socket under a thread still reading it.
device::~device()
{
    cleanse(password);
    cleanse(passSha1);
    pool::cancelTimer(pingTimerId);
    pool::cancelTimer(passwordTimerId);
    if (sock_ >= 0)
        ::close(sock_);
}

std::string device::remoteName() const
{
    std::lock_guard guard(nameLock);
    return remoteName_;
}

// Yields a default endpoint when there is no socket or the system cannot name its local address.
endpoint device::localIPEP() const
{
    sockaddr_in a {};
    socklen_t len = sizeof a;
    if (sock_ < 0 || ::getsockname(sock_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return {};
    return toEndpoint(a);
}

std::optional<Guid> device::remoteGuid() const
{
    if (!hasRemoteGuid)
        return std::nullopt;
    return remoteGuid_;
}

// Call with credLock held and with security_ already set, because the mode decides what is kept:
// an AES mode keeps the password and a cipher built from it, the others just the SHA-1 digest. The
// old secrets are wiped before they are replaced. Passing no password leaves the device without
// digest or cipher.
void device::setPasswordLocked(std::optional<bytes> pass)
{
    cleanse(password);
    cleanse(passSha1);
    password = std::move(pass);
    passSha1.reset();
    // This drops just the device's own reference. A frame in progress holds the cipher through its
    // frameSecurity copy and finishes with the old one.
    AES.reset();
    if (!password)
        return;
    bytes digest(SHA_DIGEST_LENGTH);
    SHA1(password->data(), password->size(), digest.data());
    passSha1 = std::move(digest);
    if (isAes(security_)) {
        AES = std::make_shared<AESEncryptor>(security_, *password);
        return;
    }
    // The other modes prove and check with the digest alone; the plain password goes at once.
    cleanse(password);
    password.reset();
}

// Call with credLock held. Tells sendPass whether a proof can be made: without security there is
// nothing to wait for, otherwise a user name is needed along with the cipher (AES modes) or the
// digest (the rest).
bool device::hasCredentialsLocked() const
{
    if (security_ == securityMode::NONE)
        return true;
    return userName && (isAes(security_) ? AES != nullptr : passSha1.has_value());
}

// Ends the device for good, as Dispose sets isDisposed and nothing here clears it. Another attempt
// needs a new device.
void device::failStart(const char* why)
{
    engine::logWarning(std::string("Link: connection not started: ") + why);
    Dispose();
}

// Common end of the start methods. It takes over `fd` at once, even when it then returns false:
// the descriptor is in sock_ from the first line, so the destructor closes it on each failure
// path. Credentials are in place before the device is registered, and registration comes before
// the threads run.
bool device::startCommon(int fd, deviceType typeArg, bool accepted, const securityDefaults& sec)
{
    sock_ = fd;
    accepted_ = accepted;
    sockaddr_in peer {};
    socklen_t len = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0 || peer.sin_family != AF_INET) {
        failStart("the socket is not connected");
        return false;
    }
    // TCP_NODELAY sends small units such as pings and proofs at once instead of holding them back
    // to be merged with later data.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The socket blocks: the receive thread sleeps in recv until bytes arrive or Dispose shuts
    // the socket down. A write that makes no progress for writeStall fails with EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const auto stall = timings().writeStall;
    timeval tv {};
    // Splits milliseconds into seconds and microseconds: 2500 ms gives tv_sec 2 and tv_usec
    // 500000. A stall of 0 would mean no time limit at all to SO_SNDTIMEO.
    tv.tv_sec = static_cast<time_t>(stall.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((stall.count() % 1000) * 1000);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    remoteIPEP_ = toEndpoint(peer);
    type = typeArg;

    if (!knownMode(sec.security)) {
        failStart("security mode not supported");
        return false;
    }
    // connectAndStart makes the same test before connecting; this one covers sockets that arrive
    // already connected. It must come before setPasswordLocked, which builds the cipher from the
    // password.
    if (isAes(sec.security) && (!sec.password || !AESEncryptor::isValidKeyLength(sec.password->size()))) {
        failStart("an AES mode needs a password of 16, 24 or 32 bytes");
        return false;
    }
    {
        std::lock_guard guard(credLock);
        security_ = sec.security;
        userName = sec.userName;
        checkCRC = sec.checkCRC;
        setPasswordLocked(sec.password);
    }
    // Only an accepted link can hold its proof back. The connecting side sends its own without
    // waiting, so the two ends do not wait for each other.
    holdProof = accepted && holdProofUntilPeerProven.load();
    registerConnectedDevice(shared_from_this());
    registered = true;
    // The deadline timer has been running since create(), so the device may have been disposed
    // meanwhile. No threads are launched then.
    if (isDisposed)
        return false;
    launchThreads();
    return true;
}

bool device::startWithSocket(int sockArg, deviceType typeArg)
{
    return startCommon(sockArg, typeArg, true, defaultSecurityOptions());
}

bool device::startWithSocket(int sockArg, deviceType typeArg, securityMode SM, std::optional<bytes> user,
    std::optional<bytes> pass, bool CRC)
{
    securityDefaults s { SM, std::move(user), std::move(pass), std::nullopt, CRC };
    return startCommon(sockArg, typeArg, true, s);
}

namespace {

// A blocking connect bounded by `timeout`; -1 on failure.
int connectWithTimeout(const endpoint& ep, std::chrono::milliseconds timeout)
{
    if (!ep.address().is_v4())
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(ep.port());
    a.sin_addr.s_addr = htonl(ep.address().to_v4().to_uint());
    // The socket is non-blocking, so connect normally fails with EINPROGRESS and the handshake
    // goes on in the background; a return of 0 means it is already connected and there is nothing
    // to wait for.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (errno != EINPROGRESS) {
            ::close(fd);
            return -1;
        }
        pollfd p { fd, POLLOUT, 0 };
        int err = 0;
        socklen_t len = sizeof err;
        // Becoming writable says only that the attempt is over, not that it worked, so SO_ERROR is
        // read for the outcome. A refused connection also wakes the poll, with a nonzero err. A
        // timeout makes poll return 0 and counts as failure.
        if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1
            || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

} // namespace

bool device::startAndConnectTo(const endpoint& IPEPArg, deviceType typeArg)
{
    return connectAndStart(IPEPArg, typeArg, defaultSecurityOptions());
}

bool device::startAndConnectTo(const endpoint& IPEPArg, deviceType typeArg, securityMode SM,
    std::optional<bytes> user, std::optional<bytes> pass, bool CRC)
{
    return connectAndStart(
        IPEPArg, typeArg, securityDefaults { SM, std::move(user), std::move(pass), std::nullopt, CRC });
}

bool device::connectAndStart(const endpoint& IPEPArg, deviceType typeArg, const securityDefaults& s)
{
    // An unusable key is refused before any connect is attempted.
    if (isAes(s.security) && (!s.password || !AESEncryptor::isValidKeyLength(s.password->size()))) {
        failStart("an AES mode needs a password of 16, 24 or 32 bytes");
        return false;
    }
    const int fd = connectWithTimeout(IPEPArg, timings().connectTimeout);
    if (fd < 0) {
        failStart("connect failed");
        return false;
    }
    return startCommon(fd, typeArg, false, s);
}

// For a socket that is already connected and plays the connecting side: it counts as not accepted,
// so its proof is not held back.
bool device::startConnected(int sockArg, deviceType typeArg, const securityDefaults& sec)
{
    return startCommon(sockArg, typeArg, false, sec);
}

// Gives the caller a bare descriptor, or -1. The caller owns it, and it is still in non-blocking
// mode until a start method takes it over.
int device::connectTo(const endpoint& IPEP)
{
    return connectWithTimeout(IPEP, timings().connectTimeout);
}

// Each thread owns a reference to the device, which keeps it alive until both loops have ended,
// whatever outside owners do. Because the threads are detached, nobody joins them.
void device::launchThreads()
{
    threadsLaunched = true;
    auto self = shared_from_this();
    // Both starts are reported before either thread exists, so a thread that finishes at once
    // cannot report its end ahead of its start.
    internal::linkThreadStarted();
    internal::linkThreadStarted();
    // The loops catch their own failures; the guards catch what escapes them (a log sink or an
    // event handler that throws from the final Dispose), so the thread ends in order.
    std::thread([self]() mutable {
        runLoggingThrows([&] { self->receiveThread(); });
        runLoggingThrows([&] { self->Dispose(); });
        // The reference is dropped before linkThreadEnded, so if this was the last one, the
        // destructor has finished by the time the end is reported.
        self.reset();
        // Frees this thread's OpenSSL state now rather than in a thread-exit destructor that may
        // run after the process has begun to exit.
        OPENSSL_thread_stop();
        internal::linkThreadEnded();
    }).detach();
    std::thread([self]() mutable {
        runLoggingThrows([&] { self->sendThread(); });
        runLoggingThrows([&] { self->Dispose(); });
        self.reset();
        OPENSSL_thread_stop();
        internal::linkThreadEnded();
    }).detach();
}

// The flag is what makes the wake-up stick: if the send thread is in the middle of a pass and not
// waiting, the notification alone would be lost, but the flag makes its next wait return at once.
void device::signal()
{
    {
        std::lock_guard guard(sendAREMutex);
        sendARESignalled = true;
    }
    sendARECond.notify_one();
}

// May be called before the handshake is finished: the block stays queued until sendPass finds the
// link open and the own proof sent. A null pointer is ignored.
void device::enqueueDataToSend(const sharedBytes& data)
{
    if (!data)
        return;
    {
        std::lock_guard guard(dataToSendLock);
        dataToSend.push_back(data);
    }
    signal();
}

// The lock is held over the whole list, so items of other threads cannot land between these. When
// Fuse returns true the item is not queued separately. Fuse sees the queue as it grows, including
// earlier items of the same list.
void device::enqueueDataToSend(const sendQueueList& dataList)
{
    {
        std::lock_guard guard(advDataToSendLock);
        for (const auto& item : dataList)
            if (item && !item->Fuse(advDataToSend))
                advDataToSend.push_back(item);
    }
    signal();
}

void device::enqueueDataToSend(const sendQueueItem& ISQ)
{
    if (!ISQ)
        return;
    {
        std::lock_guard guard(advDataToSendLock);
        if (!ISQ->Fuse(advDataToSend))
            advDataToSend.push_back(ISQ);
    }
    signal();
}

void device::AllowSend()
{
    sendAllowed = true;
}
void device::changeLatency(std::int32_t)
{ }

// Can be called from the link threads, the timers or outside, and repeatedly: the exchange lets
// the first call do the work. The flag is set before anything is woken, so a loop that comes back
// from a socket call or a wait sees it and ends. The descriptor itself stays open until the
// destructor.
void device::Dispose()
{
    if (isDisposed.exchange(true))
        return;
    pool::cancelTimer(pingTimerId);
    pool::cancelTimer(passwordTimerId);
    if (sock_ >= 0) {
        // Units never interleave, so the shutdown unit waits briefly for a pass of another thread
        // to finish; a pass stuck on a full buffer is cut short by the socket shutdown instead.
        // The unit itself never waits for buffer space.
        std::unique_lock lock(sendingLock, std::chrono::milliseconds(200));
        if (lock) {
            const auto unit = wire::protocolUnit(static_cast<std::int32_t>(protocol::SHUTDOWN), 0);
            [[maybe_unused]] auto ignored
                = ::send(sock_, unit.data(), unit.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        ::shutdown(sock_, SHUT_RDWR);
    }
    // Failed starts get here before they were registered, so there is nothing to take out for
    // them.
    if (registered)
        unregisterConnectedDevice(this);
    // Shutting down the socket wakes a thread blocked in recv or send, but not a send thread
    // waiting for work; this does.
    signal();
}

// Writes the parts in order as one unit without copying them together. It takes at most four
// parts, the size of `iov`, and their memory must stay valid until it returns. sendPass calls it
// with sendingLock held, which keeps a unit whole even when it needs several writes.
void device::sendUntilDone(const std::uint8_t* const* parts, const std::size_t* sizes, int count)
{
    std::size_t total = 0;
    iovec iov[4];
    for (int i = 0; i < count; ++i) {
        iov[i].iov_base = const_cast<std::uint8_t*>(parts[i]);
        iov[i].iov_len = sizes[i];
        total += sizes[i];
    }
    bytesSent = 0;
    // The progress counters are 32-bit, so larger sizes are shown as 2147483647. The loop itself
    // counts in size_t and is not affected.
    bytesToSend = static_cast<std::int32_t>(std::min<std::size_t>(total, 0x7FFFFFFF));
    std::size_t sent = 0;
    int first = 0;
    while (sent < total) {
        while (first < count && iov[first].iov_len == 0)
            ++first;
        msghdr msg {};
        msg.msg_iov = iov + first;
        msg.msg_iovlen = static_cast<std::size_t>(count - first);
        const ssize_t n = ::sendmsg(sock_, &msg, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // On this blocking socket the error means that SO_SNDTIMEO ran out with nothing
            // written. A slow peer that takes some bytes gives a short count instead, and the next
            // call starts with a fresh time limit.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                throw wire::linkError("the peer stopped reading; write stalled");
            throw wire::linkError(std::string("socket write failed: ") + std::strerror(errno));
        }
        sent += static_cast<std::size_t>(n);
        bytesSent = static_cast<std::int32_t>(std::min<std::size_t>(sent, 0x7FFFFFFF));
        auto left = static_cast<std::size_t>(n);
        // Moves past what was written. With parts of 4 and 10 bytes and n = 6, the first pass
        // takes 4 and steps to the second part, the next takes 2, leaving 8 bytes there for the
        // following sendmsg.
        while (left > 0 && first < count) {
            const std::size_t take = std::min(left, iov[first].iov_len);
            iov[first].iov_base = static_cast<std::uint8_t*>(iov[first].iov_base) + take;
            iov[first].iov_len -= take;
            left -= take;
            if (iov[first].iov_len == 0)
                ++first;
        }
    }
}

void device::sendUnit(const bytes& unit)
{
    const std::uint8_t* p = unit.data();
    const std::size_t n = unit.size();
    sendUntilDone(&p, &n, 1);
}

// Each frame works with its own copy of the digest, so the copy is wiped when the frame is done.
device::frameSecurity::~frameSecurity()
{
    cleanse(digest);
}

// Copies mode, CRC flag, digest and cipher under one lock, so a frame never mixes old and new
// credentials, and credLock is free again while the frame is built, written or decoded.
device::frameSecurity device::frameSecurityNow() const
{
    std::lock_guard guard(credLock);
    frameSecurity f;
    f.mode = security_;
    f.crcOn = checkCRC;
    f.digest = passSha1;
    f.cipher = AES;
    return f;
}

void device::sendDataFrame(const bytes& D)
{
    const auto sec = frameSecurityNow();
    const auto mode = sec.mode;
    const auto crcOn = sec.crcOn;
    if (D.empty() && mode == securityMode::NONE && !crcOn) {
        // Header 0 is a ping; an empty block cannot travel in this mode.
        engine::logWarning("Link: an empty data block cannot be sent without security or CRC; skipped");
        return;
    }
    const auto f = wire::frameData(mode, crcOn, D.data(), D.size(), sec.digest, sec.cipher.get(), crc);
    const std::uint8_t* parts[3];
    std::size_t sizes[3];
    int count = 0;
    parts[count] = f.head.data();
    sizes[count++] = f.head.size();
    // When the head already contains the payload, adding D would send it twice. Otherwise D is
    // written straight from the caller's buffer.
    if (!f.payloadInHead && !D.empty()) {
        parts[count] = D.data();
        sizes[count++] = D.size();
    }
    if (!f.tail.empty()) {
        parts[count] = f.tail.data();
        sizes[count++] = f.tail.size();
    }
    sendUntilDone(parts, sizes, count);
}

// Writes whatever is due, in a fixed order: control and handshake units first, then at most one
// block from each data queue. Returns idle when nothing was written or consumed, which tells
// sendThread to sleep, and end after a SHUTDOWN unit. A failed write leaves as linkError and ends
// the link.
device::passResult device::sendPass()
{
    std::lock_guard lock(sendingLock);
    sending = true;
    bool acted = false;
    // Clears `sending` on each way out, exceptions included. Being declared after the lock, it
    // runs before the lock is released.
    struct clearSending {
        std::atomic<bool>& flag;
        ~clearSending() { flag = false; }
    } clear { sending };

    // Each request flag is cleared before its unit goes out, so a request that another thread
    // makes while the unit is being written is not lost.
    if (negociate.exchange(false)) {
        acted = true;
        sendUnit(wire::protocolUnit(
            static_cast<std::int32_t>(protocol::TYPE), static_cast<std::int32_t>(localDeviceType.load())));
    }
    if (sendPing.exchange(false)) {
        acted = true;
        sendUnit(wire::pingUnit());
    }
    if (sendPingAnswer.exchange(false)) {
        acted = true;
        sendUnit(wire::pingAnswerUnit());
    }
    // Set when the peer's proof failed. Returning here keeps anything queued behind it, data
    // included, from following the goodbye.
    if (sendShutdown.exchange(false)) {
        sendUnit(wire::protocolUnit(static_cast<std::int32_t>(protocol::SHUTDOWN), 0));
        return passResult::end;
    }
    if (requestPeerProof.exchange(false)) {
        acted = true;
        sendUnit(wire::protocolUnit(static_cast<std::int32_t>(protocol::CHECK_PASSWORD), 0));
    }
    if (requestSendUserName.exchange(false)) {
        acted = true;
        // The name is copied out so that credLock is not held during a write that may block.
        std::optional<bytes> user;
        {
            std::lock_guard guard(credLock);
            user = userName;
        }
        if (user)
            sendUnit(wire::userNameUnit(*user));
    }
    if (requestRemoteName.exchange(false)) {
        acted = true;
        sendUnit(wire::nameUnit(internal::machineName()));
    }
    // Unlike the other requests, this one is read without being cleared, because it must survive
    // passes in which the proof cannot be made yet.
    if (requestCheckPassword) {
        bytes proof;
        bool ready = false;
        {
            std::lock_guard guard(credLock);
            const bool haveCredentials = hasCredentialsLocked();
            // An accepted link proves itself only to a peer that has proved itself first.
            const bool allowed = !holdProof || passwordChecked;
            if (haveCredentials && allowed) {
                proof = wire::makeProof(security_, passSha1, AES.get(), crc);
                ready = true;
            }
        }
        // When not ready, the step waits for the event that makes it possible (the peer's proof
        // passing, or a new password) instead of spinning.
        if (ready) {
            acted = true;
            requestCheckPassword = false;
            sendUnit(wire::passwordCheckUnit(proof));
            ownProofSent = true;
        }
    }
    if (requestSendGuid.exchange(false)) {
        acted = true;
        sendUnit(wire::guidUnit(instanceGuid()));
    }
    if (requestChangeLatency.exchange(false)) {
        acted = true;
        sendUnit(wire::protocolUnit(static_cast<std::int32_t>(protocol::CHANGE_DATA_RATE), requestedLatency));
    }
    // receiveThread treats data that arrives before the handshake is finished as an error, and the
    // peer's end may do the same. So data waits for the own proof as well as for isOpen(); the
    // GUID request is handled further up in the same pass.
    if (isOpen() && ownProofSent) {
        sharedBytes raw;
        {
            std::lock_guard guard(dataToSendLock);
            if (!dataToSend.empty()) {
                raw = std::move(dataToSend.front());
                dataToSend.pop_front();
            }
        }
        // The block was taken out under the queue lock but is written without it, so threads that
        // enqueue do not wait for the socket. With one block per queue and pass, a ping answer or
        // other control unit waits for two data blocks at most, and neither queue holds up the
        // other.
        if (raw) {
            acted = true;
            sendDataFrame(*raw);
        }
        sendQueueItem item;
        {
            std::lock_guard guard(advDataToSendLock);
            if (!advDataToSend.empty()) {
                item = std::move(advDataToSend.front());
                advDataToSend.erase(advDataToSend.begin());
            }
        }
        if (item) {
            acted = true;
            sendDataFrame(item->GetBytes());
        }
    }
    return acted ? passResult::acted : passResult::idle;
}

// Raises all opening requests before the first pass, so that pass sends type, user name if there
// is one, machine name, proof if allowed, and GUID. After that it repeats passes while there is
// work and sleeps otherwise.
void device::sendThread()
{
    started = true;
    negociate = true;
    {
        std::lock_guard guard(credLock);
        requestSendUserName = userName.has_value();
    }
    requestRemoteName = true;
    requestCheckPassword = true;
    requestSendGuid = true;
    try {
        while (!isDisposed) {
            const passResult r = sendPass();
            if (r == passResult::end)
                break;
            if (r == passResult::acted)
                continue;
            std::unique_lock guard(sendAREMutex);
            // There is no timeout: whoever creates work for a pass must call signal(). The flag is
            // reset under the mutex, so a signal given since the last pass ends the wait
            // immediately.
            sendARECond.wait(guard, [&] { return sendARESignalled || isDisposed.load(); });
            sendARESignalled = false;
        }
    } catch (const std::exception& e) {
        // After Dispose the socket fails by design, so an error then is expected and not logged.
        if (!isDisposed)
            engine::logWarning(
                "Link to " + remoteIPEP_.address().to_string() + " ended on send: " + e.what());
    }
    Dispose();
}

// Reads one unit at a time: a header of 0 or less is a control unit, a positive one a data frame.
// Handlers run on this thread and set request flags for the send thread instead of writing
// themselves. A handler that throws ends the link.
void device::receiveThread()
{
    socketSource source(sock_);
    wire::unitReader reader(source);
    reader.progress = [this](std::int32_t toReceive, std::int32_t received) {
        bytesToReceive = toReceive;
        bytesReceived = received;
    };
    auto self = shared_from_this();
    wire::unitReader::unitBody body;
    try {
        while (!isDisposed) {
            const std::int32_t h = reader.readHeader();
            // Set after the header has arrived, not while waiting for one. A quiet link therefore
            // looks idle to timerCallback and gets pinged, while a long body, or handing over a
            // received block, counts as activity.
            receiving = true;
            if (h <= 0) {
                reader.readBody(h, body);
                switch (h) {
                case wire::guidHeader:
                    handleGuid(body.field);
                    break;
                case wire::userNameHeader:
                    handleUserName(body.field);
                    break;
                case wire::passwordHeader:
                    handlePasswordCheck(body.body);
                    break;
                case wire::nameHeader: {
                    auto name = wire::decodeName(body.field);
                    if (!name)
                        throw wire::linkError("name unit without NUL");
                    std::lock_guard guard(nameLock);
                    remoteName_ = std::move(*name);
                    break;
                }
                case wire::protocolHeader:
                    handleProtocol(body.code, body.value);
                    break;
                case wire::pingAnswerHeader:
                    sendPing = false;
                    break;
                case wire::pingHeader:
                    sendPingAnswer = true;
                    signal();
                    break;
                }
                receiving = false;
                body.body.clear();
                maybeRaiseDirect();
                continue;
            }
            maybeRaiseDirect();
            // Checked before the body is read, so a peer that has not finished the handshake
            // cannot make this side take in a data block.
            if (!isOpen())
                throw wire::linkError("data frame before the handshake finished");
            reader.readBody(h, body);
            const auto sec = frameSecurityNow();
            bytes D = wire::unframeData(
                sec.mode, sec.crcOn, std::move(body.body), sec.digest, sec.cipher.get(), crc);
            // The buffer was moved from; a fresh one puts it back into a known state for the next
            // unit.
            body.body = bytes();
            enqueueReceivedData(std::move(D), self);
            receiving = false;
        }
    } catch (const shutdownByPeer&) {
        engine::logInfo("Link to " + remoteIPEP_.address().to_string() + ": the peer closed the link");
    } catch (const std::exception& e) {
        if (!isDisposed)
            engine::logWarning("Link to " + remoteIPEP_.address().to_string() + " ended: " + e.what());
    }
    receiving = false;
    Dispose();
}

// Codes not listed fall through the switch and are ignored. CHECK_PASSWORD is accepted at any time
// and makes the send thread send its proof again.
void device::handleProtocol(std::int32_t code, std::int32_t value)
{
    switch (static_cast<protocol>(code)) {
    case protocol::TYPE:
        // Only the first TYPE unit counts, and none after the link is open, so the peer cannot
        // change its type later.
        if (isOpen() || typeReceived.exchange(true)) {
            engine::logInfo("Link: repeated TYPE unit ignored");
            return;
        }
        type = static_cast<deviceType>(value);
        return;
    case protocol::SHUTDOWN:
        throw shutdownByPeer();
    case protocol::CHANGE_DATA_RATE:
        latency = value;
        return;
    case protocol::CHECK_PASSWORD:
        requestCheckPassword = true;
        signal();
        return;
    }
}

// Takes the first name only. In a secured mode with a password callback, the password found for
// that user replaces the configured one; without a callback, the configured one stays. Throwing
// ends the link, so a refused user gets no further.
void device::handleUserName(const std::uint8_t* field)
{
    auto user = wire::decodeUserName(field);
    if (!user)
        throw wire::linkError("user-name unit without NUL");
    if (isOpen() || userNameReceived.exchange(true)) {
        engine::logInfo("Link: repeated user-name unit ignored");
        return;
    }
    std::lock_guard guard(credLock);
    userName = *user;
    if (security_ == securityMode::NONE)
        return;
    if (auto lookup = passwordCallback()) {
        // The lookup runs with credLock held: a slow one holds up sendPass and frame building, and
        // it must not wait for another thread that needs this lock.
        auto pass = lookup(*user);
        if (!pass)
            throw wire::linkError("the peer's user is refused");
        if (isAes(security_) && !AESEncryptor::isValidKeyLength(pass->size()))
            throw wire::linkError("the user's password is not a usable AES key");
        // The digest and the cipher follow the user's password, so every mode checks against it.
        setPasswordLocked(std::move(pass));
    }
    signal();
}

// The identifier is stored before its flag is set, since the flag is what tells others that it can
// be read. GUID and proof may arrive in either order; the handler that comes second does the
// duplicate check, so an identifier from an unproven peer does not trigger it.
void device::handleGuid(const std::uint8_t* field)
{
    if (isOpen() || hasRemoteGuid) {
        engine::logInfo("Link: repeated GUID unit ignored");
        return;
    }
    remoteGuid_ = Guid::fromWire(field);
    hasRemoteGuid = true;
    if (passwordChecked && closedAsDuplicateInstance())
        return;
    signal();
}

bool device::closedAsDuplicateInstance()
{
    if (!oneConnectionPerInstance || !isDeviceInstanceAlreadyConnected(remoteGuid_, this, true))
        return false;
    engine::logInfo("Link: a second connection from the same peer instance was closed");
    return true;
}

// Runs for each proof that arrives. A pass opens the way for a held-back own proof; a failure asks
// the send thread to send SHUTDOWN, after which that thread disposes the device.
void device::handlePasswordCheck(const bytes& proof)
{
    bool ok;
    {
        std::lock_guard guard(credLock);
        // A proof cannot be judged before the user is known, so it is not counted as failed. The
        // peer is asked for it again with a CHECK_PASSWORD unit.
        if (security_ != securityMode::NONE && !userName) {
            requestPeerProof = true;
            signal();
            return;
        }
        ok = wire::checkProof(security_, proof.data(), proof.size(), passSha1, AES.get(), crc);
    }
    if (ok) {
        passwordChecked = true;
        if (hasRemoteGuid && closedAsDuplicateInstance())
            return;
    } else {
        engine::logWarning("Link to " + remoteIPEP_.address().to_string() + ": password check failed");
        sendShutdown = true;
    }
    signal();
}

// Called after each control unit and before each data frame, so the event is posted before the
// first block is handed on. The exchange is evaluated last: calls made before the link is open do
// not use up the single raise.
void device::maybeRaiseDirect()
{
    if (isDisposed || !isOpen() || directRaised.exchange(true))
        return;
    // Posted to the pool so that event handlers do not hold up receiving. The device list is taken
    // when the task runs, not now.
    pool::post([] {
        DirectConnectionEstablished.raise(std::make_shared<deviceList>(getDevices(deviceType::NULL_)));
    });
}

// A tick on a quiet link asks for a ping, and sendPass clears the request when it writes it. If
// the request is still there at the next quiet tick, the send thread has not got to it for a whole
// period and the link is closed. The test is on the ping going out, not on its answer.
void device::timerCallback()
{
    if (!started || isDisposed)
        return;
    // Ticks held up behind a busy pool run back to back. Only the first of such a burst counts:
    // the next would find the ping just asked for still unsent and end a healthy link.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto minGap
        = std::chrono::duration_cast<std::chrono::steady_clock::duration>(timings().pingPeriod).count() / 2;
    auto last = lastTick.load();
    // With a ping period of 10 s the gap is 5 s, so a tick 1 s after the last counted one is
    // dropped. Of two ticks running at the same time, the exchange lets one through.
    if (now - last < minGap || !lastTick.compare_exchange_strong(last, now))
        return;
    if (sending || receiving) {
        sendPing = false;
        return;
    }
    std::unique_lock lock(sendingLock, std::try_to_lock);
    if (!lock) {
        // A send pass is running; it counts as activity like `sending`.
        sendPing = false;
        return;
    }
    if (sendPing) {
        // Released first so that logging and Dispose do not run under the send lock.
        lock.unlock();
        engine::logWarning(
            "Link to " + remoteIPEP_.address().to_string() + ": ping not sent within a tick; closing");
        Dispose();
        return;
    }
    sendPing = true;
    lock.unlock();
    signal();
}

// Applies to every mode: without security the peer's password-check unit and its GUID are still
// required. The timer has done its work after one run, so it is cancelled first.
void device::passCheckTimeout()
{
    pool::cancelTimer(passwordTimerId);
    if (isDisposed)
        return;
    // Both the proof and the identifier are due by the deadline.
    if (!(passwordChecked && hasRemoteGuid)) {
        engine::logWarning(
            "Link to " + remoteIPEP_.address().to_string() + ": handshake not finished within the deadline");
        Dispose();
    }
}

} // namespace networkLayer::TCPLayer
