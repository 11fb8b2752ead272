// The connection's life against our own server-role peers on loopback: one server, one server twice, two
// servers.
#include "connection/networkLayer.h"
#include "connection/windows/ConnectionSetup.h"
#include "connection/windows/PcSelectManager.h"
#include "connection/windows/passwordManager.h"
#include "link/TCPLayer.h"
#include "link/multiThreadManager.h"
#include "tests/connection/ScriptedServer.h"
#include "tests/support/FakeHardwareManager.h"
#include "tests/support/RequestingServerWindows.h"
#include "tests/support/ServerSeamDoubles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <list>
#include <regex>
#include <thread>

namespace {

using namespace networkLayer;
using connectiontest::scriptedServer;
using Lines = std::vector<std::string>;

// The command number of a received command, or the frame itself when it has none.
std::string typeOf(const std::string& frame)
{
    std::smatch match;
    static const std::regex type("commandType=\"([0-9]+)\"");
    return std::regex_search(frame, match, type) ? match[1].str() : frame;
}

class ConnectionLifeOnLoopback : public testing::Test {
protected:
    void SetUp() override
    {
        // A lost last connection restarts probing by itself: only inside the test namespace.
        if (!std::getenv("TARVIC_NETNS"))
            GTEST_SKIP() << "needs the test network namespace (run through scripts/test)";
        // Windows that send what opening the real ones asks of the server.
        shell::IGameWindow::instance.install(std::make_shared<testsupport::RequestingGameWindow>());
        shell::IProjectWindow::instance.install(std::make_shared<testsupport::RequestingProjectWindow>());
        shell::IHardwareManager::instance.install(
            std::make_shared<testsupport::FakeHardwareManager>(seams.log));
        setCommandLink(defaultCommandLink());
        setSelectedGameName(std::nullopt);
        downloadingResources = false;
        Component::setLastConnectedServerIPEP(std::nullopt);
        s.scene().build([&] {
            s.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            nl = s.scene().createObject("netWorkLayerGO")->addComponent<Component>();
            nl->startsConnection = true;
            buildConnectionWindows(s.scene());
        });
        password = s.scene().find("passwordManagerGO")->getComponent<passwordManager>();
        choice = s.scene().find("PcSelectManagerGO")->getComponent<PcSelectManager>();
        // Past the start-up's five-frame steps.
        s.step(6);
        ASSERT_TRUE(password->isOpen());
        // What OK on the password window sets before the probe, without probing.
        TCPLayer::setDefaultSecurityOptions(
            TCPLayer::securityMode::PASS_SHA1, linkTest::text("Anonymous"), linkTest::text("secret"), false);
        seams.log->clear();
    }

    void TearDown() override
    {
        if (!nl)
            return;
        nl->CloseConnectionToServer();
        for (scriptedServer& server : servers)
            server.stop();
        EXPECT_TRUE(TCPLayer::shutdownDevices(std::chrono::milliseconds(3000)));
        EXPECT_TRUE(TCPLayer::waitForLinkThreads(std::chrono::milliseconds(5000)));
        TCPLayer::getDataFrom(TCPLayer::deviceType::NULL_);
        shell::IHardwareManager::instance.install(nullptr);
        setSelectedGameName(std::nullopt);
        downloadingResources = false;
    }

    scriptedServer& connect(const std::string& name = "")
    {
        scriptedServer& server = servers.emplace_back();
        // The app checks no CRC.
        server.start({}, static_cast<int>(servers.size()), name, false);
        return server;
    }

    // The link event as the link raises it: from another thread, with every connection.
    static void raiseConnectionEstablished()
    {
        std::thread raiser([] {
            TCPLayer::ConnectionEstablished.raise(
                std::make_shared<TCPLayer::deviceList>(TCPLayer::getDevices(TCPLayer::deviceType::NULL_)));
        });
        raiser.join();
    }

    // The command numbers the server receives next, `count` of them (fewer on time-out).
    Lines nextTypes(scriptedServer& server, std::size_t count)
    {
        Lines types;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string frame = server.nextFrame(s);
            if (frame.empty())
                break;
            types.push_back(typeOf(frame));
        }
        return types;
    }

    seamtest::ServerSeams seams;
    uitest::ShellScene s;
    Component* nl { nullptr };
    passwordManager* password { nullptr };
    PcSelectManager* choice { nullptr };
    std::list<scriptedServer> servers;
};

TEST_F(ConnectionLifeOnLoopback, OneServerIsAskedItsVersionAndAGameChoiceAsksForItsContent)
{
    scriptedServer& server = connect();
    raiseConnectionEstablished();
    // The version question, then the game window's request; no client announcement.
    EXPECT_EQ(nextTypes(server, 2), (Lines { "76", "4" }));
    EXPECT_FALSE(password->isOpen());
    EXPECT_EQ(Component::lastConnectedServerIPEP(), std::nullopt) << "one connection is not compared";

    nl->setGame("G");
    EXPECT_EQ(nextTypes(server, 3), (Lines { "43", "30", "15" }));
    // Once the resources have come, the same game asks only for templates and projects.
    downloadingResources = false;
    nl->setGame("G");
    EXPECT_EQ(nextTypes(server, 2), (Lines { "30", "15" }));
    EXPECT_EQ(server.nextFrame(s, std::chrono::milliseconds(200)), "");
}

TEST_F(ConnectionLifeOnLoopback, OneServerReachedTwiceKeepsTheFirstAndDropsContentOfAnotherAddress)
{
    Component::setLastConnectedServerIPEP(TCPLayer::endpoint(asio::ip::make_address_v4("127.0.0.2"), 9));
    scriptedServer& first = connect();
    scriptedServer& again = connect();
    seams.log->clear();
    raiseConnectionEstablished();
    EXPECT_EQ(nextTypes(first, 3), (Lines { "95", "76", "4" }));
    // The duplicate was closed without a word; its peer ends.
    EXPECT_EQ(again.process->wait(std::chrono::milliseconds(10000)), 0);
    again.process.reset();
    EXPECT_EQ(seams.log->lines(), (Lines { "project.clear", "palette.clear", "resources.clearAll" }));
    ASSERT_TRUE(Component::lastConnectedServerIPEP());
    EXPECT_EQ(Component::lastConnectedServerIPEP()->address().to_string(), "127.0.0.1");
}

TEST_F(ConnectionLifeOnLoopback, TwoServersAreListedAndTheChoiceClosesTheOther)
{
    if (!connectiontest::peersCanBeNamed())
        GTEST_SKIP() << "peers cannot announce names of their own here";
    scriptedServer& alpha = connect("Alpha");
    scriptedServer& beta = connect("Beta");
    raiseConnectionEstablished();
    EXPECT_EQ(nextTypes(alpha, 1), (Lines { "95" }));
    EXPECT_EQ(nextTypes(beta, 1), (Lines { "95" }));
    s.step(2);
    EXPECT_FALSE(password->isOpen());
    EXPECT_TRUE(choice->isOpen());
    EXPECT_EQ(choice->rowNames(), (Lines { "Alpha", "Beta" }));
    EXPECT_EQ(alpha.nextFrame(s, std::chrono::milliseconds(200)), "")
        << "no version is asked before the choice";

    nl->selectComputer("Beta");
    EXPECT_FALSE(choice->isOpen());
    EXPECT_EQ(nextTypes(beta, 2), (Lines { "76", "4" }));
    EXPECT_EQ(alpha.process->wait(std::chrono::milliseconds(10000)), 0);
    alpha.process.reset();
    EXPECT_EQ(nl->getAllConnectedDevicesNames(), (Lines { "Beta" }));
}

} // namespace
