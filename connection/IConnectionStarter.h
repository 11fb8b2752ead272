// What the password and server-choice windows call on the connection's start-up component, which implements
// it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace networkLayer {

// Implemented by the start-up component on "netWorkLayerGO"; the windows find it there.
// Main thread only.
class IConnectionStarter {
public:
    virtual ~IConnectionStarter() = default;

    // The password in use; none after the user gave up connecting.
    virtual std::optional<std::string> currentPassword() const = 0;
    // Connects with `pass`; with `remember` the settings keep it.
    virtual void passwordSet(const std::string& pass, bool remember) = 0;
    // Gives up connecting (the demo project).
    virtual void passwordCancel() = 0;
    // Auto-reconnect off and every connection closed.
    virtual void CloseConnectionToServer() = 0;
    // The serverPort property's setter: stores the port, re-arms the probe, closes connections.
    virtual void setServerPort(std::int32_t port) = 0;
    // Keeps the servers of that name and closes the others.
    virtual void selectComputer(const std::string& computerName) = 0;
};

} // namespace networkLayer
