// Warnings sent to other devices through the server; the connection component implements it.
#pragma once

#include "connection/commandType.h"
#include "link/linkTypes.h"

#include <string>
#include <vector>

// The connection component publishes itself in `instance`; tests install a double. Without
// one a warning is only logged.
class ServerWarnings {
public:
    virtual ~ServerWarnings() = default;
    virtual void sendWarning(const std::string& message,
        const std::vector<networkLayer::TCPLayer::deviceType>& destination,
        networkLayer::commands::warningType type)
        = 0;

    static inline ServerWarnings* instance = nullptr;
};
