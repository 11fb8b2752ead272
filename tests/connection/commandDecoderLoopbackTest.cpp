// The dispatcher end to end on loopback: scripted servers send commands, the seams and the servers see the results.
#include "connection/commandDecoder.h"
#include "connection/networkLayer.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/multiThreadManager.h"
#include "linkTestSupport.h"
#include "tests/support/ServerSeamDoubles.h"
#include "tests/support/ShellScene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <list>

namespace {

using namespace networkLayer::TCPLayer;
using linkTest::child;
using linkTest::loopbackListener;
using linkTest::text;

const std::string envelope = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

struct scriptedServer {
    std::unique_ptr<child> process;
    devicePtr link;
    std::filesystem::path script;

    // The next frame it received, envelope cut off; empty when none came in time. The
    // scene keeps running meanwhile, since some answers are sent from the main thread. Each
    // line is written whole, so a wait that ends between lines loses nothing.
    std::string nextFrame(uitest::ShellScene& shell, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        std::optional<std::string> line;
        while (!(line = process->readLine(std::chrono::milliseconds(5))) && std::chrono::steady_clock::now() < end)
            shell.step();
        if (!line || line->rfind("frame ", 0) != 0)
            return "";
        std::string bytes;
        for (std::size_t i = 6; i + 1 < line->size(); i += 2)
            bytes += static_cast<char>(std::stoi(line->substr(i, 2), nullptr, 16));
        return bytes.rfind(envelope, 0) == 0 ? bytes.substr(envelope.size()) : "no envelope: " + bytes;
    }
};

class ServerCommandsOnLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        networkLayer::setCommandLink(networkLayer::defaultCommandLink());
        shell.scene().build([&] {
            shell.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            shell.scene().createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
            return 0;
        });
        shell.step();
        subscription = DataReceived.subscribe([] { networkLayer::commands::newDataToDecode(); });
        localDeviceType = deviceType::CLIENT;
        setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), true);
        networkLayer::setSelectedGameName("G");
        seams.project->setLoaded("P", "G");
    }

    void TearDown() override
    {
        for (scriptedServer& server : servers) {
            if (server.link)
                server.link->Dispose();
            if (server.process) {
                EXPECT_EQ(server.process->wait(std::chrono::milliseconds(10000)), 0);
            }
            std::filesystem::remove(server.script);
        }
        EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
        EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
        DataReceived.unsubscribe(subscription);
        getDataFrom(deviceType::NULL_);
        networkLayer::setSelectedGameName(std::nullopt);
    }

    // Starts a server-role peer that sends `frames` once its link is open.
    scriptedServer& connect(const std::vector<std::string>& frames)
    {
        scriptedServer& server = servers.emplace_back();
        server.script = std::filesystem::temp_directory_path()
            / ("tarvic-script-" + std::to_string(::getpid()) + "-" + std::to_string(servers.size()));
        {
            std::ofstream out(server.script);
            for (const std::string& frame : frames)
                out << frame << "\n";
        }
        loopbackListener listener;
        server.process = std::make_unique<child>(std::vector<std::string> { LINK_PEER_PATH, "script",
                                                     std::to_string(listener.port), "1", "1", "secret", "Anonymous",
                                                     server.script.string() },
            true);
        const int fd = listener.accept(std::chrono::milliseconds(10000));
        EXPECT_GE(fd, 0);
        server.link = device::create();
        EXPECT_TRUE(server.link->startWithSocket(fd, deviceType::NULL_));
        EXPECT_TRUE(linkTest::eventually([&] { return server.link->passwordChecked && server.link->remoteGuid(); }));
        EXPECT_EQ(server.link->type.load(), deviceType::SERVER);
        return server;
    }

    // Runs frames until the seams have seen `count` calls (bounded).
    std::vector<std::string> seamCallsOnceThereAre(std::size_t count)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seams.log->lines().size() < count && std::chrono::steady_clock::now() < end) {
            shell.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::vector<std::string> lines = seams.log->lines();
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    uitest::ShellScene shell;
    seamtest::ServerSeams seams;
    // A list, so that a server once connected stays where it is.
    std::list<scriptedServer> servers;
    decltype(DataReceived.subscribe([] {})) subscription {};
};

TEST_F(ServerCommandsOnLoopback, CommandsReachTheirSeamsAndAnswersTheirServers)
{
    scriptedServer& bystander = connect({});
    // The questions come first: 96 is answered with the project loaded before 18's load,
    // which runs later on the main thread.
    scriptedServer& asker = connect({
        R"(<command commandType="74"/>)",
        R"(<command commandType="76"/>)",
        R"(<command commandType="94"/>)",
        R"(<command commandType="96"/>)",
        R"(<command commandType="4"><nameBlock name="a"/><nameBlock name="b"/></command>)",
        R"(<command commandType="15"><nameBlock name="p"/></command>)",
        R"(<command commandType="18"><template ID="1" name="N" gameName="G"/></command>)",
        R"(<command commandType="31"><templateCtrl ID="1" name="t"/></command>)",
        R"(<command commandType="44"><resource type="8" name="red"/></command>)",
        R"(<command commandType="65"><setterCommand type="1" joyid="1" jbutton="2" status="True"/></command>)",
        R"(<command commandType="66"/>)",
        R"(<command commandType="67"/>)",
    });
    std::vector<std::string> expected = { "editMode.off", "editMode.on", "games.list a,b", "palette.add t",
        "project.load N", "projects.close", "projects.list p", "resources.replace red", "setters.address 127.0.0.1",
        "setters.enqueue 1" };
    EXPECT_EQ(seamCallsOnceThereAre(expected.size()), expected);

    // 75 goes to every server, the other answers to the one that asked.
    const std::string versionInfos
        = R"(<command commandType="75" version="2.9.9.2" OS="13" deviceName="test-device" type="1"/>)";
    EXPECT_EQ(asker.nextFrame(shell), versionInfos);
    EXPECT_EQ(asker.nextFrame(shell), R"(<command commandType="77" version="2.9.9.2"/>)");
    EXPECT_EQ(asker.nextFrame(shell), R"(<command commandType="95" deviceName="test-device" IDHash="test-device-id"/>)");
    EXPECT_EQ(asker.nextFrame(shell),
        R"(<command commandType="97" deviceName="test-device" IDHash="test-device-id" gameName="G" projectName="P"/>)");
    EXPECT_EQ(bystander.nextFrame(shell), versionInfos);
    EXPECT_EQ(bystander.nextFrame(shell, std::chrono::milliseconds(200)), "");
}

} // namespace
