// Probe senders and listeners, TCP listeners, the keep-alive thread, outgoing connections,
// auto-reconnect, full stop and suspend/resume.
#include "link/discovery.h"

#include "engine/Log.h"
#include "link/WorkerException.h"
#include "link/device.h"
#include "link/linkInternal.h"
#include "link/linkPool.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace networkLayer::TCPLayer {

namespace {

using namespace std::chrono_literals;

// Finds peers and opens links to them over IPv4. Probe senders broadcast a message on a timer; a
// probe listener that gets a matching datagram connects back over TCP to its source, and a TCP
// listener turns accepted sockets into links. Senders and listeners stand in locked lists of one
// shared state object. Dispose takes an entry off its list, and the destructor closes the
// descriptor of a started one once the last user has let go. The keep-alive thread compares the
// wanted end points with the open ones and launches those that are absent, except between suspend
// and resume.
sockaddr_in toSockaddr(const endpoint& ep)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(ep.port());
    a.sin_addr.s_addr = htonl(ep.address().to_v4().to_uint());
    return a;
}

endpoint toEndpoint(const sockaddr_in& a)
{
    return endpoint(asio::ip::address_v4(ntohl(a.sin_addr.s_addr)), ntohs(a.sin_port));
}

const asio::ip::address_v4 loopback = asio::ip::address_v4::loopback();

// ---- probe sender ----
class broadcaster : public std::enable_shared_from_this<broadcaster> {
public:
    broadcaster(std::int32_t destinationPort, const endpoint& local)
        : destination(asio::ip::address_v4::broadcast(), static_cast<unsigned short>(destinationPort))
        , localEndPoint(local)
    { }
    // The descriptor is closed here and not in Dispose: a tick on another thread holds a
    // shared_ptr, so the number cannot be reused by the system for another socket while that tick
    // still sends on it.
    ~broadcaster()
    {
        if (sock >= 0)
            ::close(sock);
    }
    bool startBroadcasting(const bytes& messageArg, std::int32_t broadcastDelay);
    void Dispose();
    std::atomic<bool> isDisposed { false };

private:
    void timerCB();
    endpoint destination, localEndPoint;
    sharedBytes message;
    // Both are written by the starting thread and read by a tick or shutdownProbing's Dispose
    // on other threads.
    std::atomic<int> sock { -1 };
    std::atomic<std::uint64_t> timerId { 0 };
    // Counts successful sends; timerCB compares it with the shared numberOfProbe.
    std::atomic<int> probeSent { 0 };
};

// ---- TCP listener ----
class listener : public std::enable_shared_from_this<listener> {
public:
    explicit listener(const endpoint& ep)
        : listeningIPEP(ep)
    { }
    // The accept thread holds a shared_ptr to the listener, so the close comes after the loop has
    // left accept4.
    ~listener()
    {
        if (sock >= 0)
            ::close(sock);
    }
    bool startListening();
    void Dispose();
    const endpoint listeningIPEP;
    std::atomic<bool> isDisposed { false };

private:
    void acceptLoop();
    // A plain int is enough: it is set before the accept thread starts and before the listener is
    // registered, and is not changed after that.
    int sock = -1;
};

// ---- probe listener ----
class broadcastListener : public std::enable_shared_from_this<broadcastListener> {
public:
    explicit broadcastListener(const endpoint& ep)
        : listeningIPEP(ep)
    { }
    ~broadcastListener()
    {
        if (sock >= 0)
            ::close(sock);
    }
    bool startListening(const bytes& messageArg);
    void Dispose();
    const endpoint listeningIPEP;
    // Written before the receive thread starts and before registration, then just read, by that
    // thread and by suspend, so it needs no lock.
    bytes message;
    std::atomic<bool> isDisposed { false };

private:
    void receiveLoop();
    int sock = -1;
};

struct oldProbeListenerParams {
    std::int32_t port = 0;
    bytes message;
    bool Equals(const oldProbeListenerParams& o) const { return port == o.port && message == o.message; }
};

// Never destroyed: the keep-alive and socket threads outlive static destructors.
struct discoveryState {
    std::mutex optionsLock;
    probingOptionsRecord options;

    // Not recursive: code that holds it must not call Dispose on a sender, since that takes it
    // again in unregisterBroadcaster.
    std::mutex broadcasterLock;
    std::vector<std::shared_ptr<broadcaster>> broadcasterList;

    // Where several locks are held together, this one comes before listenersLock and
    // probeListenersLock. The keep-alive pass takes them in that order, and so does a launch that
    // registers its listener while its new entry is still locked.
    std::recursive_mutex keepAliveLock;
    std::vector<listenerToKeepAlive> listenersToKeepAlive;

    std::recursive_mutex listenersLock;
    std::vector<std::shared_ptr<listener>> allListeners;

    std::recursive_mutex probeListenersLock;
    std::vector<std::shared_ptr<broadcastListener>> broadcastListenerList;

    // Guards the state saved by suspend. Resume holds it while its launches take keepAliveLock and
    // the list locks, so it must not be requested by code that already holds one of those.
    std::recursive_mutex lockOld;
    bool oldAutoReconnect = false;
    std::vector<oldProbeListenerParams> oldProbeListeners;
    std::vector<endpoint> oldListeners;
    std::atomic<bool> isSuspended { false };
    // Held by a keep-alive pass while it runs its launches; suspend waits for it once it has
    // set isSuspended, so no launch planned before the suspend outlives its full stop.
    std::mutex keepAliveLaunchLock;
};

// Built on first use, so static initialisers can call it in whatever order they run; the language
// makes that first construction thread-safe.
discoveryState& D()
{
    static discoveryState* d = new discoveryState;
    return *d;
}

// Raises one of two events for a finished probing run. Links are not matched to the run: one that
// was open before the probes went out also counts as an established connection.
void endOfProbingStep()
{
    auto alive = std::make_shared<deviceList>();
    for (const auto& d : getDevices(deviceType::NULL_))
        if (!d->isDisposed)
            alive->push_back(d);
    if (!alive->empty())
        ConnectionEstablished.raise(alive);
    else
        NoConnectionHasBeenEstablished.raise(nullptr);
}

void registerBroadcaster(const std::shared_ptr<broadcaster>& bc)
{
    std::lock_guard guard(D().broadcasterLock);
    D().broadcasterList.push_back(bc);
}

// Whichever sender empties the list schedules the end-of-probing step. With three senders, the
// first two to go leave a non-empty list and the third starts the timer. Overlapping runs share
// the list, so they get one step after the last sender of both.
void unregisterBroadcaster(const broadcaster* bc)
{
    bool empty = false;
    {
        // Held only to change the list, and taken without a time-out, so the end-of-probing step
        // always follows the last sender.
        std::lock_guard guard(D().broadcasterLock);
        auto& list = D().broadcasterList;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == bc; });
        // A sender that is no longer listed must not schedule the step a second time.
        if (it == list.end())
            return;
        list.erase(it);
        empty = list.empty();
    }
    if (empty)
        pool::startTimer(timings().endOfProbingWait, 0ms, endOfProbingStep);
}

// Opens the socket and starts the timer. The caller must have registered the sender and hold a
// shared_ptr to it, because a failure here goes through Dispose, which takes it off the list.
bool broadcaster::startBroadcasting(const bytes& messageArg, std::int32_t broadcastDelay)
{
    message = std::make_shared<const bytes>(messageArg);
    // shutdownProbing may end a listed sender before its run has started it.
    if (isDisposed)
        return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Stored before the checks below, so that after a failed option or bind the destructor still
    // finds the descriptor to close.
    sock = fd;
    const int one = 1;
    const auto local = toSockaddr(localEndPoint);
    // Address reuse lets an overlapping run bind the same source end point.
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0
        || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        engine::logWarning("Probe sender on " + localEndPoint.address().to_string() + ":"
            + std::to_string(localEndPoint.port()) + " could not start: " + std::strerror(errno));
        Dispose();
        return false;
    }
    // The timer holds a weak reference, so it does not keep a finished sender and its socket
    // alive. A tick that does get hold of the sender keeps it alive until the tick ends.
    std::weak_ptr<broadcaster> weak = shared_from_this();
    // The first probe goes out without delay. The period is held to at least 1 ms: a
    // broadcastDelay of 0 or -5 gives 1, and 200 stays 200.
    timerId = pool::startTimer(0ms, std::chrono::milliseconds(std::max(1, broadcastDelay)), [weak] {
        if (auto self = weak.lock())
            self->timerCB();
    });
    // The first tick may already have ended the sender (a count of one), or shutdownProbing may
    // have, before the timer's id was stored for Dispose to cancel: cancel it here instead, or
    // it would tick for ever.
    if (isDisposed)
        pool::cancelTimer(timerId);
    return true;
}

// Sends one probe. A failed send ends this sender at once, while the senders on other local
// addresses carry on.
void broadcaster::timerCB()
{
    if (isDisposed)
        return;
    const auto dest = toSockaddr(destination);
    if (::sendto(sock.load(), message->data(), message->size(), 0, reinterpret_cast<const sockaddr*>(&dest),
            sizeof dest)
        < 0) {
        engine::logWarning("Probe from " + localEndPoint.address().to_string()
            + " could not be sent: " + std::strerror(errno));
        Dispose();
        return;
    }
    // The count is tested after the send, so a limit of 3 stops the sender after its third probe,
    // and a limit of 0 or less still lets one probe out.
    if (++probeSent >= numberOfProbe.load())
        Dispose();
}

// Can be called from a tick, from a failed start and from shutdownProbing at the same time; the
// exchange lets one caller through, so the sender is unregistered once.
void broadcaster::Dispose()
{
    if (isDisposed.exchange(true))
        return;
    pool::cancelTimer(timerId);
    if (const int fd = sock; fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
    // This may drop the list's reference to the sender. The callers hold a shared_ptr of their
    // own, without which the object could be destroyed inside its own method.
    unregisterBroadcaster(this);
}

// ---- listeners ----
// The listener lists are each locked on themselves while an entry goes in or out.
template <typename List, typename Item>
void addLocked(std::recursive_mutex& lock, List& list, const std::shared_ptr<Item>& item)
{
    std::lock_guard guard(lock);
    list.push_back(item);
}

// Finds the entry by address, not by end point, so a disposed listener cannot remove a newer one
// on the same end point. An entry that is not listed is ignored.
template <typename List, typename Item>
void removeLocked(std::recursive_mutex& lock, List& list, const Item* item)
{
    std::lock_guard guard(lock);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
    if (it != list.end())
        list.erase(it);
}

void registerListener(const std::shared_ptr<listener>& l)
{
    addLocked(D().listenersLock, D().allListeners, l);
}

void unregisterListener(const listener* l)
{
    removeLocked(D().listenersLock, D().allListeners, l);
}

// Binds and listens in the caller's thread, so the result tells whether the port was really
// opened; just the accepting runs in the background.
bool listener::startListening()
{
    sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    const auto a = toSockaddr(listeningIPEP);
    // Address reuse only lets the port be bound again while closed links sit in TIME_WAIT; a
    // live listener on the end point still makes the bind fail.
    if (sock < 0 || ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0
        || ::bind(sock, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(sock, 50) != 0) {
        if (sock >= 0)
            ::close(sock);
        // Reset after the close, or the destructor would close the same number again, which might
        // by then belong to another socket.
        sock = -1;
        return false;
    }
    auto self = shared_from_this();
    // The thread's shared_ptr keeps the listener alive after it has left the list. Dispose has a
    // call of its own, so a throw from acceptLoop does not skip it; after a normal end isDisposed
    // turns it into a no-op.
    std::thread([self] {
        runLoggingThrows([&] { self->acceptLoop(); });
        runLoggingThrows([&] { self->Dispose(); });
    }).detach();
    return true;
}

// Accepts until Dispose shuts the socket down, which makes a blocked accept4 return with an error.
// Connections are handled one after another in this thread, so a slow launchConnection delays the
// next accept.
void listener::acceptLoop()
{
    while (!isDisposed) {
        const int fd = ::accept4(sock, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            // launchConnection takes over the descriptor: it closes it when it refuses the peer
            // and otherwise hands it to a device.
            launchConnection(fd);
            continue;
        }
        // These errors concern one incoming connection or a passing shortage, not the listening
        // socket, so the loop goes on. When descriptors run out the pending connection stays
        // queued and accept4 would fail again at once; the pause keeps the loop from spinning.
        if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE || errno == ENOBUFS
            || errno == ENOMEM || errno == EPROTO || errno == EPERM) {
            if (errno == EMFILE || errno == ENFILE)
                std::this_thread::sleep_for(50ms); // let descriptors free up
            continue;
        }
        break; // the socket was shut down or closed
    }
    Dispose();
}

void listener::Dispose()
{
    if (isDisposed.exchange(true))
        return;
    if (sock >= 0)
        ::shutdown(sock, SHUT_RDWR);
    unregisterListener(this);
}

// ---- probe listeners ----
void registerBroadcastListener(const std::shared_ptr<broadcastListener>& l)
{
    addLocked(D().probeListenersLock, D().broadcastListenerList, l);
}

void unregisterBroadcastListener(const broadcastListener* l)
{
    removeLocked(D().probeListenersLock, D().broadcastListenerList, l);
}

// Binds the port and starts the receive thread; as with the TCP listener, the result covers the
// socket set-up, not the receiving.
bool broadcastListener::startListening(const bytes& messageArg)
{
    message = messageArg;
    sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    // A socket bound to one address does not receive datagrams sent to 255.255.255.255, so
    // every probe listener binds the wildcard address at its port and keeps only datagrams that
    // reached its own address, which IP_PKTINFO tells.
    auto a = toSockaddr(endpoint(asio::ip::address_v4::any(), listeningIPEP.port()));
    // Address reuse is required here: listeners for different local addresses share the wildcard
    // address and port. With two local addresses and loopback, three sockets bind the same pair,
    // and a broadcast datagram is delivered to each of them.
    if (sock < 0 || ::setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0
        || ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0
        || ::setsockopt(sock, IPPROTO_IP, IP_PKTINFO, &one, sizeof one) != 0
        || ::bind(sock, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        if (sock >= 0)
            ::close(sock);
        sock = -1;
        return false;
    }
    auto self = shared_from_this();
    std::thread([self] {
        runLoggingThrows([&] { self->receiveLoop(); });
        runLoggingThrows([&] { self->Dispose(); });
    }).detach();
    return true;
}

// Answers matching probes by connecting to their source end point. The probing side must therefore
// send from the port on which it accepts TCP connections.
void broadcastListener::receiveLoop()
{
    // Each datagram is examined on its own: nothing is kept per sender, so spoofed sources
    // cannot grow memory.
    std::uint8_t data[1024];
    alignas(cmsghdr) std::uint8_t control[256];
    // Kept in network byte order, so it compares directly with the addresses in the packet
    // information.
    const auto own = htonl(listeningIPEP.address().to_v4().to_uint());
    while (!isDisposed) {
        sockaddr_in from {};
        iovec iov { data, sizeof data };
        // Built anew for each datagram: recvmsg overwrites the name and control lengths with the
        // sizes it filled in, and reusing them would shrink the room for the next one.
        msghdr msg {};
        msg.msg_name = &from;
        msg.msg_namelen = sizeof from;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(sock, &msg, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // The shutdown in Dispose can wake recvmsg without an error, so the flag is tested before
        // the result is treated as a datagram.
        if (isDisposed)
            break;
        bool forUs = false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info {};
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                // For a broadcast, ipi_addr holds the broadcast address from the packet header and
                // ipi_spec_dst the local address that received it; for a datagram sent straight to
                // this host, ipi_addr names the address itself. Testing both covers the two cases
                // and lets one of the listeners sharing the port answer.
                forUs = info.ipi_spec_dst.s_addr == own || info.ipi_addr.s_addr == own;
            }
        }
        const std::size_t got = std::min<std::size_t>(static_cast<std::size_t>(n), sizeof data);
        // The connection is made in this thread, connect time-out included; datagrams that arrive
        // meanwhile wait in the socket's buffer.
        if (forUs && internal::probeMatches(data, got, message))
            launchConnection(toEndpoint(from));
    }
    Dispose();
}

void broadcastListener::Dispose()
{
    if (isDisposed.exchange(true))
        return;
    if (sock >= 0)
        ::shutdown(sock, SHUT_RDWR);
    unregisterBroadcastListener(this);
}

// Adds an entry unless an equal one is listed. Call with the keep-alive lock held.
void addKeepAlive(const listenerToKeepAlive& entry)
{
    auto& list = D().listenersToKeepAlive;
    for (const auto& e : list)
        if (e.Equals(entry))
            return;
    list.push_back(entry);
}

std::string text(const asio::ip::address_v4& a)
{
    return a.to_string();
}

// ---- keep-alive thread ----
void keepAlivePass()
{
    std::vector<endpoint> listenPlan;
    std::vector<std::pair<endpoint, bytes>> probePlan;
    // While suspended nothing is re-opened. Read before the keep-alive lock: resume holds lockOld
    // while it launches listeners, so the pass must not wait on it.
    if (D().isSuspended)
        return;
    {
        std::lock_guard keep(D().keepAliveLock);
        const auto& entries = D().listenersToKeepAlive;
        if (entries.empty())
            return;
        // Turns one entry into its end points, for TCP listeners or for probe listeners; an entry
        // of the other sort gives none. An ALL_IPS entry on a machine with two local addresses
        // gives three, loopback included. With no network it gives none until a later pass.
        auto wanted = [](const listenerToKeepAlive& e, bool probe) {
            std::vector<endpoint> out;
            const auto kind = e.listenerType;
            const bool specific = kind
                == (probe ? listenerToKeepAliveType::BROADCAST_SPECIFIC_IP
                          : listenerToKeepAliveType::SPECIFIC_IP);
            const bool all = kind
                == (probe ? listenerToKeepAliveType::BROADCAST_ALL_IPS : listenerToKeepAliveType::ALL_IPS);
            const auto port = static_cast<unsigned short>(e.listenerPort);
            if (specific)
                out.emplace_back(e.listenerIPA, port);
            if (all) {
                if (auto addrs = getLocalIPAddresses()) {
                    addrs->push_back(loopback);
                    for (const auto& a : *addrs)
                        out.emplace_back(a, port);
                }
            }
            return out;
        };
        {
            std::lock_guard l(D().listenersLock);
            for (const auto& e : entries)
                for (const auto& ep : wanted(e, false)) {
                    // A disposed listener may still be in the list for a moment; it counts as
                    // closed, so its end point is planned again.
                    const bool open = std::any_of(D().allListeners.begin(), D().allListeners.end(),
                        [&](const auto& li) { return !li->isDisposed && li->listeningIPEP == ep; });
                    // Entries may overlap: a SPECIFIC_IP entry and an ALL_IPS entry on the same
                    // port can both name one address, which is planned once.
                    if (!open && std::find(listenPlan.begin(), listenPlan.end(), ep) == listenPlan.end())
                        listenPlan.push_back(ep);
                }
        }
        {
            std::lock_guard l(D().probeListenersLock);
            for (const auto& e : entries)
                for (const auto& ep : wanted(e, true)) {
                    const bool open
                        = std::any_of(D().broadcastListenerList.begin(), D().broadcastListenerList.end(),
                            [&](const auto& li) { return !li->isDisposed && li->listeningIPEP == ep; });
                    // Compared by end point alone, so when two entries name the same one, the
                    // first entry's message is used.
                    const bool planned = std::any_of(
                        probePlan.begin(), probePlan.end(), [&](const auto& p) { return p.first == ep; });
                    if (!open && !planned)
                        probePlan.emplace_back(ep, e.message.value_or(bytes {}));
                }
        }
    }
    std::lock_guard launching(D().keepAliveLaunchLock);
    // The flag may have been set while the plan was made. Suspend sets it first and then takes
    // this lock, so either the pass sees it here and launches nothing, or suspend waits until the
    // launches are done.
    if (D().isSuspended)
        return;
    // The entries are already listed, so keepAlive is false; this also avoids taking keepAliveLock
    // while the launch lock is held.
    for (const auto& ep : listenPlan)
        launchListener(ep, false);
    for (const auto& [ep, message] : probePlan)
        launchBroadcastListener(ep, message, false);
}

struct keepAliveThread {
    std::mutex lock;
    std::condition_variable wake;
    keepAliveThread()
    {
        std::thread([this] {
            for (;;) {
                // An exception leaving a thread function ends the program, so it is logged here
                // and the loop tries again after the next period.
                try {
                    keepAlivePass();
                } catch (const std::exception& e) {
                    engine::logError(std::string("Link keep-alive pass failed: ") + e.what());
                } catch (...) {
                    logWorkerException(std::current_exception());
                }
                std::unique_lock guard(lock);
                // There is no predicate because an early or spurious wake does no harm: it just
                // brings the next pass forward.
                wake.wait_for(guard, timings().keepAlivePeriod);
            }
        }).detach();
    }
};

// Runs as the registry's emptied hook and probes with the stored options. Suspend clears
// autoReconnect before it closes the links, so its own full stop does not set off a new probing
// run.
void autoReconnectStep(bool passed)
{
    if (autoReconnect && passed)
        startProbing();
}

// Static initialisation: the keep-alive thread starts and the registry learns the
// auto-reconnect step.
struct discoveryStart {
    discoveryStart()
    {
        internal::setRegistryEmptiedHook(&autoReconnectStep);
        // Allocated and not freed, because the detached thread uses the object's lock and
        // condition for as long as the process runs.
        static keepAliveThread* thread = new keepAliveThread;
        (void)thread;
    }
} discoveryStarter;

} // namespace

// Looks for the message anywhere in the datagram: a 4-byte message at offset 3 of a 10-byte
// datagram matches, a 3-byte datagram cannot. An empty message is refused first, since std::search
// finds an empty pattern in whatever it is given and each datagram would then trigger a
// connection.
bool internal::probeMatches(const std::uint8_t* data, std::size_t size, const bytes& message)
{
    if (message.empty() || size < message.size())
        return false;
    return std::search(data, data + size, message.begin(), message.end()) != data + size;
}

// Not symmetric: an entry without a message equals one with the same type, address and port
// whatever its message, while an entry with a message needs an equal one on the other side.
// addKeepAlive asks the listed entry, so a listed entry without a message absorbs such a newcomer.
bool listenerToKeepAlive::Equals(const listenerToKeepAlive& LTKA) const
{
    if (listenerType != LTKA.listenerType || text(listenerIPA) != text(LTKA.listenerIPA)
        || listenerPort != LTKA.listenerPort)
        return false;
    if (!message)
        return true;
    return LTKA.message && *message == *LTKA.message;
}

std::vector<listenerToKeepAlive> keepAliveEntries()
{
    std::lock_guard guard(D().keepAliveLock);
    return D().listenersToKeepAlive;
}

probingOptionsRecord probingOptions()
{
    std::lock_guard guard(D().optionsLock);
    return D().options;
}

void setProbingOptions(const bytes& message, std::int32_t remotePort, std::int32_t broadcastDelay,
    std::int32_t numberOfProbeArg, std::int32_t localPort)
{
    std::lock_guard guard(D().optionsLock);
    auto& o = D().options;
    o.message = message;
    o.remotePort = remotePort;
    o.broadcastDelay = broadcastDelay;
    o.numberOfProbeArg = numberOfProbeArg;
    o.localPort = localPort;
    // Clearing the list makes startProbing fall back to localPort on the local addresses; a source
    // end point left from the other overload would win over it.
    o.IPs.clear();
}

void setProbingOptions(const bytes& message, std::int32_t remotePort, std::int32_t broadcastDelay,
    std::int32_t numberOfProbeArg, const endpoint& localEndPoint)
{
    std::lock_guard guard(D().optionsLock);
    auto& o = D().options;
    o.message = message;
    o.remotePort = remotePort;
    o.broadcastDelay = broadcastDelay;
    o.numberOfProbeArg = numberOfProbeArg;
    // The stored localPort is left as it was: startProbing ignores it as long as an end point is
    // listed here.
    o.IPs = { localEndPoint };
}

bool startProbing()
{
    // Works on a copy, so optionsLock is not held while sockets are opened and timers started.
    const auto o = probingOptions();
    if (!o.IPs.empty())
        return startProbing(o.message, o.remotePort, o.broadcastDelay, o.numberOfProbeArg, o.IPs.front());
    return startProbing(o.message, o.remotePort, o.broadcastDelay, o.numberOfProbeArg, o.localPort);
}

bool startProbing(const bytes& message, std::int32_t remotePort, std::int32_t broadcastDelay,
    std::int32_t numberOfProbeArg, std::int32_t localPort)
{
    // Shared by the senders of overlapping runs and read at each tick, so a new run also changes
    // the count at which senders still running from an earlier one stop.
    numberOfProbe = numberOfProbeArg;
    auto addrs = getLocalIPAddresses();
    if (!addrs)
        return false;
    if (addrs->empty())
        addrs->push_back(loopback);
    // Every sender of the run is listed before the first starts, so the end-of-probing step
    // cannot run while one is still waiting to start.
    std::vector<std::shared_ptr<broadcaster>> senders;
    for (const auto& a : *addrs) {
        senders.push_back(
            std::make_shared<broadcaster>(remotePort, endpoint(a, static_cast<unsigned short>(localPort))));
        registerBroadcaster(senders.back());
    }
    bool all = true;
    // The start stands left of the && so that it runs even after an earlier failure. If the second
    // of three senders fails, the third still starts and the result is false.
    for (const auto& s : senders)
        all = s->startBroadcasting(message, broadcastDelay) && all;
    return all;
}

bool startProbing(const bytes& message, std::int32_t remotePort, std::int32_t broadcastDelay,
    std::int32_t numberOfProbeArg, const endpoint& localEndPoint)
{
    numberOfProbe = numberOfProbeArg;
    auto sender = std::make_shared<broadcaster>(remotePort, localEndPoint);
    registerBroadcaster(sender);
    return sender->startBroadcasting(message, broadcastDelay);
}

// Disposes a copy of the list, because Dispose takes broadcasterLock to remove the sender. Ending
// the last sender this way schedules the end-of-probing step like a normal end, so its event is
// still raised.
void shutdownProbing()
{
    std::vector<std::shared_ptr<broadcaster>> copy;
    {
        std::lock_guard guard(D().broadcasterLock);
        copy = D().broadcasterList;
    }
    for (const auto& b : copy)
        b->Dispose();
}

std::size_t broadcasterCount()
{
    std::lock_guard guard(D().broadcasterLock);
    return D().broadcasterList.size();
}

// Separates two cases that callers treat differently: nullopt when the query fails or no interface
// besides loopback is up, and an empty list when one is up but has no usable IPv4 address. Several
// callers use loopback for the empty list and give up on nullopt.
std::optional<addressList> getLocalIPAddresses()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::nullopt;
    bool network = false;
    addressList out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        // Set before the address family is looked at, so an interface with just an IPv6 address
        // counts as a network and leads to an empty list, not nullopt.
        network = true;
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        sockaddr_in a {};
        std::memcpy(&a, i->ifa_addr, sizeof a);
        const asio::ip::address_v4 address(ntohl(a.sin_addr.s_addr));
        if (address.is_loopback())
            continue;
        if (std::find(out.begin(), out.end(), address) == out.end())
            out.push_back(address);
    }
    ::freeifaddrs(list);
    if (!network)
        return std::nullopt;
    return out;
}

// Opens one listener per local address and returns true if each of them opened. Calling it again
// for a port that is still open returns false, because the live listeners make the new binds fail,
// yet the port stays served.
bool launchListeners(std::int32_t port, bool keepAlive)
{
    auto addrs = getLocalIPAddresses();
    std::unique_lock<std::recursive_mutex> keep(D().keepAliveLock, std::defer_lock);
    if (keepAlive) {
        keep.lock();
        auto& list = D().listenersToKeepAlive;
        // A new client port replaces the old port's entry, so its listeners do not come back.
        std::erase_if(list, [&](const listenerToKeepAlive& e) {
            return e.listenerType == listenerToKeepAliveType::ALL_IPS && e.listenerPort != port;
        });
        // The entry is kept even with no network, so the keep-alive thread opens the listeners
        // once there is one; an app started in flight mode could otherwise never be reached.
        addKeepAlive(
            { listenerToKeepAliveType::ALL_IPS, asio::ip::address_v4::broadcast(), port, std::nullopt });
    }
    if (!addrs)
        return false;
    if (addrs->empty())
        addrs->push_back(loopback);
    bool all = true;
    for (const auto& a : *addrs)
        all = launchListener(endpoint(a, static_cast<unsigned short>(port)), false) && all;
    return all;
}

// The keep-alive entry is added before the start, so an end point that cannot be opened now is
// tried again by later passes. The lock is held until the listener is registered; otherwise a pass
// could see the new entry without its listener and launch a second one.
bool launchListener(const endpoint& IPEP, bool keepAlive)
{
    std::unique_lock<std::recursive_mutex> keep(D().keepAliveLock, std::defer_lock);
    if (keepAlive) {
        keep.lock();
        addKeepAlive(
            { listenerToKeepAliveType::SPECIFIC_IP, IPEP.address().to_v4(), IPEP.port(), std::nullopt });
    }
    auto l = std::make_shared<listener>(IPEP);
    if (!l->startListening())
        return false;
    registerListener(l);
    return true;
}

bool launchListenerOnLoopback(std::int32_t port, bool keepAlive)
{
    return launchListener(endpoint(loopback, static_cast<unsigned short>(port)), keepAlive);
}

// Works on a copy because Dispose erases from the list, which would invalidate the iteration.
// Keep-alive entries stay, so the next pass opens their end points again unless the link layer is
// suspended.
void shutdownListeners()
{
    std::vector<std::shared_ptr<listener>> copy;
    {
        std::lock_guard guard(D().listenersLock);
        copy = D().allListeners;
    }
    for (const auto& l : copy)
        l->Dispose();
}

std::vector<endpoint> listeningEndpoints()
{
    std::lock_guard guard(D().listenersLock);
    std::vector<endpoint> out;
    for (const auto& l : D().allListeners)
        if (!l->isDisposed)
            out.push_back(l->listeningIPEP);
    return out;
}

// Owns the accepted descriptor. The existing link wins over a newcomer: with oneConnectionPerIP a
// second connection from the same host is closed whatever its port; without it, one from port 5001
// is kept beside one from port 5000.
void launchConnection(int sock)
{
    try {
        sockaddr_in peer {};
        socklen_t len = sizeof peer;
        // Fails when the peer has already gone; without an address the duplicate test could not be
        // made.
        if (::getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &len) != 0
            || peer.sin_family != AF_INET) {
            ::close(sock);
            return;
        }
        const auto remote = toEndpoint(peer);
        // Held from the duplicate test until the device has started, so two connections from one
        // peer cannot both pass the test before either is registered.
        std::lock_guard guard(internal::registryLock());
        const bool perIP = oneConnectionPerIP;
        for (const auto& d : getDevices(deviceType::NULL_)) {
            const auto ep = d->remoteIPEP();
            if (perIP ? ep.address() == remote.address() : ep == remote) {
                ::close(sock);
                return;
            }
        }
        // The result needs no check: startWithSocket takes the descriptor even when it fails, and
        // a failed start disposes the device.
        device::create()->startWithSocket(sock, deviceType::NULL_);
    } catch (const std::exception& e) {
        engine::logWarning(std::string("Link: accepted connection dropped: ") + e.what());
    }
}

// Opens a probe listener for each local address and for loopback, under one keep-alive entry. The
// entry's address is a filler that makes equal entries compare equal; for this type the pass reads
// just the port and message.
bool launchProbeListeners(std::int32_t port, const bytes& message, bool keepAlive)
{
    auto addrs = getLocalIPAddresses();
    if (!addrs)
        return false;
    addrs->push_back(loopback);
    std::unique_lock<std::recursive_mutex> keep(D().keepAliveLock, std::defer_lock);
    if (keepAlive) {
        keep.lock();
        addKeepAlive(
            { listenerToKeepAliveType::BROADCAST_ALL_IPS, asio::ip::address_v4::broadcast(), port, message });
    }
    bool all = true;
    for (const auto& a : *addrs)
        all = launchBroadcastListener(endpoint(a, static_cast<unsigned short>(port)), message, false) && all;
    return all;
}

// Adds one entry per given address, so the keep-alive thread restores these addresses and not
// others. Holding the lock over the whole loop keeps a pass from launching a listener for an entry
// whose own launch is still to come.
bool launchProbeListeners(
    const addressList& addresses, std::int32_t port, const bytes& message, bool keepAlive)
{
    std::unique_lock<std::recursive_mutex> keep(D().keepAliveLock, std::defer_lock);
    if (keepAlive)
        keep.lock();
    bool all = true;
    for (const auto& a : addresses) {
        if (keepAlive)
            addKeepAlive({ listenerToKeepAliveType::BROADCAST_SPECIFIC_IP, a, port, message });
        all = launchBroadcastListener(endpoint(a, static_cast<unsigned short>(port)), message, false) && all;
    }
    return all;
}

// Keeping the lock until registration matters more here than for TCP: with address reuse, a second
// UDP bind on the port succeeds, so a pass running in between would leave two listeners answering
// the same probe.
bool launchBroadcastListener(const endpoint& IPEP, const bytes& message, bool keepAlive)
{
    std::unique_lock<std::recursive_mutex> keep(D().keepAliveLock, std::defer_lock);
    if (keepAlive) {
        keep.lock();
        addKeepAlive(
            { listenerToKeepAliveType::BROADCAST_SPECIFIC_IP, IPEP.address().to_v4(), IPEP.port(), message });
    }
    auto l = std::make_shared<broadcastListener>(IPEP);
    if (!l->startListening(message))
        return false;
    registerBroadcastListener(l);
    return true;
}

void shutdownProbeListeners()
{
    std::vector<std::shared_ptr<broadcastListener>> copy;
    {
        std::lock_guard guard(D().probeListenersLock);
        copy = D().broadcastListenerList;
    }
    for (const auto& l : copy)
        l->Dispose();
}

std::size_t probeListenerCount()
{
    std::lock_guard guard(D().probeListenersLock);
    return D().broadcastListenerList.size();
}

namespace {

// Connects outside the registry lock, then makes the duplicate test and the registration
// under it. The answering side connects to whatever end point a datagram names and, as the
// connecting side, proves itself first; with PASS_SHA1 a spoofed probe could thus collect the
// password digest. The app never runs the answering side.
void connectOut(const endpoint& IPEP, bool byAddress, const securityDefaults* explicitSecurity)
{
    auto isDuplicate = [&] {
        for (const auto& d : getDevices(deviceType::NULL_)) {
            const auto ep = d->remoteIPEP();
            if (byAddress ? ep.address() == IPEP.address() : ep == IPEP)
                return true;
        }
        return false;
    };
    // A first test that spares a known peer a needless connect. It does not settle the matter,
    // since another link to the same peer can appear while connecting; the test under the lock
    // decides.
    if (isDuplicate())
        return;
    // Created before the connect, so the time spent connecting counts against its password
    // deadline. Its timers are already running, which is why the early returns below dispose it.
    auto dev = device::create();
    // One copy serves both the key check and the start, so a change of the defaults during the
    // connect cannot slip in a password that was not checked.
    const auto sec = explicitSecurity ? *explicitSecurity : defaultSecurityOptions();
    if (sec.security == securityMode::AES_ENCRYPTION || sec.security == securityMode::AES_256KEY_ENCRYPTION) {
        if (!sec.password || !AESEncryptor::isValidKeyLength(sec.password->size())) {
            engine::logError(
                "Link: an AES mode needs a password of 16, 24 or 32 bytes; no connection attempted");
            dev->Dispose();
            return;
        }
    }
    const int fd = device::connectTo(IPEP);
    if (fd < 0) {
        dev->Dispose();
        return;
    }
    // Taken after the connect: holding it during the time-out would block accepted connections,
    // which need the same lock.
    std::lock_guard guard(internal::registryLock());
    if (isDuplicate()) {
        ::close(fd);
        dev->Dispose();
        return;
    }
    dev->startConnected(fd, deviceType::NULL_, sec);
}

} // namespace

void launchConnection(const endpoint& IPEP)
{
    // Compares the full end point whatever oneConnectionPerIP says, and uses the default security
    // settings. Probe answers come through here.
    connectOut(IPEP, false, nullptr);
}

void launchConnection(const endpoint& IPEP, securityMode SM, std::optional<bytes> usernameArg,
    std::optional<bytes> passwordArg, bool CRCArg)
{
    securityDefaults s { SM, std::move(usernameArg), std::move(passwordArg), std::nullopt, CRCArg };
    // Passing the address of a local is fine because connectOut finishes with it before it
    // returns.
    connectOut(IPEP, oneConnectionPerIP, &s);
}

// Stops the sources of new links before the links themselves; in the reverse order a listener
// could accept a peer just after the devices were closed.
void shutdownAll()
{
    shutdownProbeListeners();
    shutdownProbing();
    shutdownListeners();
    shutdownDevices();
}

void suspend()
{
    {
        std::lock_guard old(D().lockOld);
        // Saves and clears the flag in one step, before links are closed, so that the emptied
        // registry does not start probing.
        D().oldAutoReconnect = autoReconnect.exchange(false);
        {
            std::lock_guard l(D().listenersLock);
            D().oldListeners.clear();
            for (const auto& li : D().allListeners)
                D().oldListeners.push_back(li->listeningIPEP);
        }
        {
            std::lock_guard l(D().probeListenersLock);
            D().oldProbeListeners.clear();
            for (const auto& li : D().broadcastListenerList) {
                // Listeners with the same port and message collapse into one record, because
                // resume opens each record on the local addresses and loopback. Three listeners
                // for two addresses and loopback are saved as one and come back as three.
                oldProbeListenerParams p { li->listeningIPEP.port(), li->message };
                if (std::none_of(D().oldProbeListeners.begin(), D().oldProbeListeners.end(),
                        [&](const auto& o) { return o.Equals(p); }))
                    D().oldProbeListeners.push_back(p);
            }
        }
        D().isSuspended = true;
    }
    // A keep-alive pass that planned before the flag was set finishes its launches first, so
    // the full stop below ends them too.
    {
        std::lock_guard launching(D().keepAliveLaunchLock);
    }
    // Called after lockOld has been released, so closing sockets and links does not hold up code
    // that waits for that lock.
    shutdownAll();
}

// Does nothing unless suspended, so a stray call cannot overwrite autoReconnect with an old saved
// value.
void resume(bool sendProbes)
{
    std::lock_guard old(D().lockOld);
    if (!D().isSuspended)
        return;
    // Cleared before the launches, so an end point that fails to open below is already open to
    // retry by the keep-alive thread.
    D().isSuspended = false;
    autoReconnect = D().oldAutoReconnect;
    // With keepAlive true the end point becomes an entry even if the bind fails, for instance
    // while the network is still coming up, and a later pass can open it.
    for (const auto& ep : D().oldListeners)
        launchListener(ep, true);
    // The local addresses are read afresh here, so probe listeners follow an address that changed
    // during the suspension.
    for (const auto& p : D().oldProbeListeners)
        launchProbeListeners(p.port, p.message, true);
    if (sendProbes)
        startProbing();
}

bool isSuspended()
{
    return D().isSuspended;
}

} // namespace networkLayer::TCPLayer
