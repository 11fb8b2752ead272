// What the connection's start-up needs of the password and server-choice windows, which implement it.
#pragma once

#include <string>
#include <vector>

namespace networkLayer {

// The password window's component implements it; the connection component finds it on its
// passwordManager object. Main thread only.
class IPasswordWindow {
public:
    virtual ~IPasswordWindow() = default;
    virtual void activateWindow() = 0;
    virtual void deactivateWindow() = 0;
    virtual bool isOpen() const = 0;
};

// The server-choice window's component implements it; found on the pcSelector object. Main
// thread only.
class IServerChoiceWindow {
public:
    virtual ~IServerChoiceWindow() = default;
    virtual void activateWindow() = 0;
    virtual void deactiveWindow() = 0;
    // The rows follow a frame later.
    virtual void AddPcList(std::vector<std::string> pcList) = 0;
    virtual bool isOpen() const = 0;
};

} // namespace networkLayer
