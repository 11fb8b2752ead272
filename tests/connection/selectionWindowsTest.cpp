// The game and project windows through the real command builders, on a recording link.
#include "FakeCommandLink.h"
#include "connection/networkLayer.h"
#include "connection/shellServerCommands.h"
#include "engine/ui/InputField.h"
#include "link/multiThreadManager.h"
#include "shell/GameSelectionManager.h"
#include "shell/ToggleSelectorScript.h"
#include "shell/templateSelectManager.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

namespace {

// The link records whole payloads, which start with a byte order mark and the XML declaration.
// sent() strips exactly this prefix, so the expectations below hold only the command element.
const std::string envelope = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Sets up both windows over a recording link with one connection. The link, game name and server
// commands are process-wide, so they are put in place before the scene is built, and the
// destructor resets them for the tests that follow.
struct Windows {
    std::shared_ptr<networkLayer::testing::FakeCommandLink> link
        = std::make_shared<networkLayer::testing::FakeCommandLink>(1);
    uitest::ShellScene s;
    shell::GameSelectionManager* games { nullptr };
    shell::templateSelectManager* projects { nullptr };

    Windows()
    {
        networkLayer::setCommandLink(link);
        networkLayer::setSelectedGameName(std::nullopt);
        shell::IServerCommands::instance.install(std::make_shared<networkLayer::shellServerCommands>());
        s.scene().build([&] {
            s.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            s.scene().createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
            return 0;
        });
        games = shell::GameSelectionManager::create(s.scene());
        projects = shell::templateSelectManager::create(s.scene());
        s.step();
    }
    ~Windows()
    {
        shell::IServerCommands::instance.install(nullptr);
        networkLayer::setCommandLink(networkLayer::defaultCommandLink());
        networkLayer::setSelectedGameName(std::nullopt);
        networkLayer::downloadingResources = false;
    }
    // Empties the record while holding the link's mutex, so each call returns only what was sent
    // since the previous one. Bytes without the usual prefix are returned whole and then fail the
    // comparison visibly.
    Strings sent()
    {
        std::lock_guard lock(link->mutex);
        Strings out;
        for (const auto& c : link->commands)
            out.push_back(c.bytes.rfind(envelope, 0) == 0 ? c.bytes.substr(envelope.size()) : c.bytes);
        link->commands.clear();
        return out;
    }
};

} // namespace

TEST(SelectionWindows, ANewGameIsSentChosenAndItsProjectWindowAsksForItsLists)
{
    Windows w;
    w.games->activateWindow();
    EXPECT_EQ(w.sent(), Strings { R"(<command commandType="4"/>)" });
    w.games->AddGames({ "Alpha", "<b>Beta</b>" });
    w.s.step(2);
    ASSERT_EQ(w.games->rows().size(), 2u);
    EXPECT_EQ(w.games->rows()[1]->text, "<b>Beta</b>") << "names stay as the server gives them";

    w.games->NewButtonPressed();
    w.games->nameInputField->setText("Gamma & co");
    w.games->namePanelOK();
    w.s.step(2);
    const Strings sent = w.sent();
    // Guards the index below. Only the creation command has a fixed place, the first; the project
    // window's two requests are searched for at any position.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0], R"(<command commandType="5" gameName="Gamma &amp; co"/>)");
    EXPECT_EQ(networkLayer::selectedGameName(), "Gamma & co");
    EXPECT_FALSE(w.games->isOpen());
    EXPECT_TRUE(w.projects->isOpen());
    EXPECT_NE(std::find(sent.begin(), sent.end(), R"(<command commandType="30" gameName="Gamma &amp; co"/>)"),
        sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), R"(<command commandType="15" gameName="Gamma &amp; co"/>)"),
        sent.end());
}

TEST(SelectionWindows, ADeleteNoConnectionTookIsReported)
{
    Windows w;
    // The link now refuses commands but still records them, which is why the delete command is
    // found below even though the project was not deleted.
    w.link->taken = false;
    networkLayer::setSelectedGameName("Race");
    w.projects->activateWindow();
    w.projects->AddProjectName({ "Cockpit" });
    w.s.step(2);
    w.projects->rows()[0]->setIsOn(true);
    // Throws away what opening the window sent, so the later comparison sees the delete command
    // alone.
    w.sent();
    w.projects->deleteTemplate();
    w.s.step();
    // Answers the confirmation. The box checked at the end is another one, raised because no
    // connection took the command.
    ASSERT_TRUE(w.s.answer(shell::MessageBoxScript::MessageBoxResult::YES));
    EXPECT_EQ(w.sent(), Strings { R"(<command commandType="19" name="Cockpit" gameName="Race"/>)" });
    ASSERT_NE(w.s.topMessageBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*w.s.topMessageBox()),
        "No server is connected: the project was not deleted.");
}
