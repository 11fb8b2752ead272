// Finding and answering peers: the UDP probe senders and probe listeners, the TCP listeners
// with their accept path, the keep-alive thread, outgoing connections, auto-reconnect, the
// layer's full stop, and suspend/resume.
#pragma once

#include "link/TCPLayer.h"

#include <asio/ip/address_v4.hpp>
#include <asio/ip/udp.hpp>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace networkLayer::TCPLayer {

using addressList = std::vector<asio::ip::address_v4>;

// ---- probing ----
struct probingOptionsRecord {
    std::vector<endpoint> IPs; // fixed source end point; empty: every local address
    bytes message { 0 };
    std::int32_t remotePort = 80;
    std::int32_t broadcastDelay = 5000;
    std::int32_t numberOfProbeArg = 2;
    std::int32_t localPort = 8000;
};
probingOptionsRecord probingOptions();

// Stores the options of the next startProbing() and clears the fixed source end point.
void setProbingOptions(const bytes& message, std::int32_t remotePort, std::int32_t broadcastDelay,
    std::int32_t numberOfProbeArg, std::int32_t localPort);
// The same, probing from one fixed source end point; localPort is kept.
void setProbingOptions(const bytes& message, std::int32_t remotePort, std::int32_t broadcastDelay,
    std::int32_t numberOfProbeArg, const endpoint& localEndPoint);

// Starts a probing run with the stored options: one sender per local IPv4 address (127.0.0.1
// when the list is empty), each sending `numberOfProbe` datagrams (at least one)
// `broadcastDelay` ms apart to 255.255.255.255 at the remote port. 1000 ms after the last
// sender has ended, ConnectionEstablished or NoConnectionHasBeenEstablished is raised.
// Returns false in two cases that callers must tell apart:
//  - no network (no interface up besides loopback): no sender is made and NO EVENT FOLLOWS,
//    so a caller waiting for one must report "no server" itself;
//  - a sender failed to start: the others run on and an event still follows.
bool startProbing();
bool startProbing(const bytes& message, std::int32_t remotePort, std::int32_t broadcastDelay,
    std::int32_t numberOfProbeArg, std::int32_t localPort);
bool startProbing(const bytes& message, std::int32_t remotePort, std::int32_t broadcastDelay,
    std::int32_t numberOfProbeArg, const endpoint& localEndPoint);
// Ends every running sender at once; the end-of-probing step follows as usual.
void shutdownProbing();
// Running senders, for tests and figures.
std::size_t broadcasterCount();

// The IPv4 addresses of the interfaces that are up, loopback addresses left out, in the
// order the system lists them. nullopt means no network: no interface is up besides
// loopback. An empty list (an interface is up but has no IPv4 address) means callers fall
// back to 127.0.0.1.
std::optional<addressList> getLocalIPAddresses();

// ---- TCP listeners (the finding side accepts the peer's connection) ----
// Opens a listener at `port` on every local IPv4 address (127.0.0.1 when there is none);
// with keepAlive the keep-alive thread re-opens missing ones, and 127.0.0.1, every 5 s. A
// keep-alive entry for another port is replaced, so an old port does not come back. With no
// network it opens nothing and returns false, but a keep-alive entry is still made, so the
// listeners open once the network is up.
bool launchListeners(std::int32_t port, bool keepAlive);
bool launchListener(const endpoint& IPEP, bool keepAlive);
bool launchListenerOnLoopback(std::int32_t port, bool keepAlive);
// Closes every listener; keep-alive entries stay.
void shutdownListeners();
std::vector<endpoint> listeningEndpoints();

// Accept path: makes a connection of an accepted socket unless its peer address (address and
// port when oneConnectionPerIP is off) already has a registered connection. Takes the
// descriptor; never throws.
void launchConnection(int sock);

// ---- answering side (the app never runs it) ----
// Probe listeners hear the probe text and connect back to the datagram's source.
bool launchProbeListeners(std::int32_t port, const bytes& message, bool keepAlive);
bool launchProbeListeners(
    const addressList& addresses, std::int32_t port, const bytes& message, bool keepAlive);
bool launchBroadcastListener(const endpoint& IPEP, const bytes& message, bool keepAlive);
void shutdownProbeListeners();
std::size_t probeListenerCount();
// Connects out to `IPEP` unless a connection to that very end point is registered. The
// connect runs outside the registry lock, bounded by the connect time-out.
void launchConnection(const endpoint& IPEP);
void launchConnection(const endpoint& IPEP, securityMode SM, std::optional<bytes> usernameArg,
    std::optional<bytes> passwordArg, bool CRCArg);

// ---- keep-alive entries ----
enum class listenerToKeepAliveType : std::int32_t {
    SPECIFIC_IP = 0,
    ALL_IPS = 1,
    BROADCAST_SPECIFIC_IP = 2,
    BROADCAST_ALL_IPS = 3
};
struct listenerToKeepAlive {
    listenerToKeepAliveType listenerType = listenerToKeepAliveType::SPECIFIC_IP;
    asio::ip::address_v4 listenerIPA;
    std::int32_t listenerPort = 0;
    std::optional<bytes> message;
    // An entry without probe text stands for any text.
    bool Equals(const listenerToKeepAlive& LTKA) const;
};
std::vector<listenerToKeepAlive> keepAliveEntries();

// ---- whole layer ----
// Probe listeners, probing, listeners, connections, in this order; autoReconnect unchanged.
void shutdownAll();
void suspend();
void resume(bool sendProbes);
bool isSuspended();

} // namespace networkLayer::TCPLayer
