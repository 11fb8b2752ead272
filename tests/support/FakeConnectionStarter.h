// Test double of the start-up component that the connection's windows call: records every call.
#pragma once

#include "connection/IConnectionStarter.h"
#include "engine/Component.h"

#include <string>
#include <vector>

namespace testsupport {

class FakeConnectionStarter : public engine::Component, public networkLayer::IConnectionStarter {
public:
    std::optional<std::string> password;
    // One line per call, in order: "close", "port 2000", "set pw true", "cancel", "select A".
    std::vector<std::string> calls;

    std::optional<std::string> currentPassword() const override { return password; }
    void passwordSet(const std::string& pass, bool remember) override
    {
        calls.push_back("set " + pass + (remember ? " true" : " false"));
    }
    void passwordCancel() override { calls.push_back("cancel"); }
    void CloseConnectionToServer() override { calls.push_back("close"); }
    void setServerPort(std::int32_t port) override { calls.push_back("port " + std::to_string(port)); }
    void selectComputer(const std::string& computerName) override
    {
        calls.push_back("select " + computerName);
    }
};

} // namespace testsupport
