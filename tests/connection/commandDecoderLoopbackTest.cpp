// The dispatcher end to end on loopback: scripted servers send commands, the seams and the servers see the
// results.
#include "connection/MarkupCount.h"
#include "connection/commandDecoder.h"
#include "connection/networkLayer.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/multiThreadManager.h"
#include "linkTestSupport.h"
#include "tests/connection/ScriptedServer.h"
#include "tests/support/ServerSeamDoubles.h"
#include "tests/support/ShellScene.h"
#include "tests/support/log/LogCapture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <list>

namespace {

using namespace networkLayer::TCPLayer;
using linkTest::text;

using connectiontest::scriptedServer;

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
        for (scriptedServer& server : servers)
            server.stop();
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
        server.start(frames, static_cast<int>(servers.size()));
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
        "project.load N", "projects.close", "projects.list p", "resources.replace red",
        "setters.address 127.0.0.1", "setters.enqueue 1" };
    EXPECT_EQ(seamCallsOnceThereAre(expected.size()), expected);

    // 75 goes to every server, the other answers to the one that asked.
    const std::string versionInfos
        = R"(<command commandType="75" version="2.9.9.2" OS="13" deviceName="test-device" type="1"/>)";
    EXPECT_EQ(asker.nextFrame(shell), versionInfos);
    EXPECT_EQ(asker.nextFrame(shell), R"(<command commandType="77" version="2.9.9.2"/>)");
    EXPECT_EQ(asker.nextFrame(shell),
        R"(<command commandType="95" deviceName="test-device" IDHash="test-device-id"/>)");
    EXPECT_EQ(asker.nextFrame(shell),
        R"(<command commandType="97" deviceName="test-device" IDHash="test-device-id" gameName="G" projectName="P"/>)");
    EXPECT_EQ(bystander.nextFrame(shell), versionInfos);
    EXPECT_EQ(bystander.nextFrame(shell, std::chrono::milliseconds(200)), "");
}

// A block whose tree would be far larger than its command carries is dropped unparsed, with
// one log line; the connection stays and the blocks behind it are read.
TEST_F(ServerCommandsOnLoopback, AnAmplifyingBlockIsDroppedAndTheLinkReadsOn)
{
    testsupport::LogCapture log;
    std::string amplifying = R"(<command commandType="65">)";
    for (std::size_t k = 0; k <= networkLayer::commands::maxNodesFor(65); ++k)
        amplifying += "<a/>";
    amplifying += "</command>";
    std::string batch = R"(<command commandType="65">)";
    for (int k = 0; k < 20; ++k)
        batch
            += R"(<setterCommand type="1" joyid="1" jbutton=")" + std::to_string(k) + R"(" status="True"/>)";
    batch += "</command>";
    scriptedServer& server = connect({ amplifying, batch, R"(<command commandType="76"/>)" });
    const std::vector<std::string> expected = { "setters.address 127.0.0.1", "setters.enqueue 20" };
    EXPECT_EQ(seamCallsOnceThereAre(expected.size()), expected);
    EXPECT_EQ(server.nextFrame(shell), R"(<command commandType="77" version="2.9.9.2"/>)");
    int refused = 0;
    for (const std::string& line : log.snapshot())
        refused += line.find("A received SETTERS_PUSH was dropped") != std::string::npos;
    EXPECT_EQ(refused, 1);
}

} // namespace
