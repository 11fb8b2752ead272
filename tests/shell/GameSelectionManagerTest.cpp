// The game window: its list, the naming operations with their checks, select, delete, cancel.
#include "shell/GameSelectionManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "link/multiThreadManager.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/support/ShellScene.h"
#include "tests/support/ShellSeamDoubles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

using shell::GameSelectionManager;
using Strings = std::vector<std::string>;

namespace {

struct GameWindow {
    uitest::ShellScene s;
    uitest::InstalledShellSeams seams;
    GameSelectionManager* games { nullptr };

    // With `queuesLast`, the work queues run after the window's list in each frame, as they
    // may in the app: rows then arrive after the list has looked at its children.
    explicit GameWindow(bool queuesLast = false)
    {
        if (queuesLast)
            games = GameSelectionManager::create(s.scene());
        s.scene().build([&] {
            s.scene().createObject("multiThreadManagerGO")->addComponent<multiThreadManager>();
            return 0;
        });
        if (!queuesLast)
            games = GameSelectionManager::create(s.scene());
        s.step();
        games->activateWindow();
        shell::IGameWindow::instance.load()->AddGames({ "Alpha", "base", "Beta" });
        s.step(2);
        seams.server->clear();
    }
    engine::SceneObject& window() { return *games->gameSelectWindow; }
    void tick(const std::string& name)
    {
        for (auto* row : games->rows())
            if (row->text == name)
                row->setIsOn(true);
    }
    // Types a name into the naming panel and presses its OK.
    void name(const std::string& text)
    {
        games->nameInputField->setText(text);
        ASSERT_TRUE(s.click(window(), "NameOKButton"));
        s.step(2);
    }
};

Strings rowTexts(GameSelectionManager& g)
{
    Strings out;
    for (auto* row : g.rows())
        out.push_back(row->text);
    return out;
}

} // namespace

TEST(GameSelectionManager, ListsTheServersGamesInOrderWithoutBase)
{
    GameWindow w;
    EXPECT_EQ(rowTexts(*w.games), (Strings { "Alpha", "Beta" }));
    // A new list replaces the rows.
    w.games->AddGames({ "Gamma" });
    w.s.step(2);
    EXPECT_EQ(rowTexts(*w.games), Strings { "Gamma" });
}

TEST(GameSelectionManager, NewSendsAndChoosesTheGameUnlessTheNameIsTaken)
{
    GameWindow w;
    ASSERT_TRUE(w.s.click(w.window(), "NewButton"));
    w.s.step();
    EXPECT_TRUE(w.games->namingPanel->activeSelf());
    EXPECT_FALSE(w.games->newBtn->activeSelf());
    w.name("Gamma");
    EXPECT_EQ(w.seams.server->calls(), (Strings { "GAME_NEW Gamma", "setGame Gamma" }));
    EXPECT_FALSE(w.games->namingPanel->activeSelf());

    // A name of a row that is not ticked: the panel closes and the duplicate box shows.
    w.seams.server->clear();
    ASSERT_TRUE(w.s.click(w.window(), "NewButton"));
    w.s.step();
    w.name("Beta");
    EXPECT_TRUE(w.seams.server->calls().empty());
    ASSERT_NE(w.s.topMessageBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*w.s.topMessageBox()),
        "The game name is already in use. Please use an another one.");
}

TEST(GameSelectionManager, OkKeepsThePanelForTheTickedNameOrAnEmptyName)
{
    GameWindow w;
    w.tick("Alpha");
    ASSERT_TRUE(w.s.click(w.window(), "RenameButton"));
    w.s.step();
    for (const char* typed : { "Alpha", "" }) {
        w.name(typed);
        EXPECT_TRUE(w.games->namingPanel->activeSelf()) << typed;
        EXPECT_TRUE(w.games->namingPending());
    }
    ASSERT_TRUE(w.s.click(w.window(), "NameCancelButton"));
    w.s.step();
    EXPECT_FALSE(w.games->namingPending());
    EXPECT_TRUE(w.seams.server->calls().empty());
}

TEST(GameSelectionManager, CopyAndRenameNeedATickedRowAndAskForTheListAgain)
{
    GameWindow w;
    ASSERT_TRUE(w.s.click(w.window(), "CopyButton"));
    w.s.step();
    EXPECT_FALSE(w.games->namingPanel->activeSelf()) << "no ticked row, no panel";

    w.tick("Beta");
    ASSERT_TRUE(w.s.click(w.window(), "CopyButton"));
    w.s.step();
    w.name("Beta 2");
    EXPECT_EQ(w.seams.server->calls(), (Strings { "GAME_COPY Beta -> Beta 2", "GAME_LIST" }));

    // Renaming the loaded project's game renames it there on the next frame.
    w.seams.server->clear();
    w.seams.project->loaded = std::make_shared<networkLayer::template_>();
    w.seams.project->loaded->gameName = "Beta";
    ASSERT_TRUE(w.s.click(w.window(), "RenameButton"));
    w.s.step();
    w.name("Delta");
    EXPECT_EQ(w.seams.server->calls(), (Strings { "GAME_RENAME Beta -> Delta", "GAME_LIST" }));
    EXPECT_EQ(w.seams.project->loaded->gameName, "Delta");
}

TEST(GameSelectionManager, ClosingTheWindowEndsAPendingNameUnsent)
{
    GameWindow w;
    ASSERT_TRUE(w.s.click(w.window(), "NewButton"));
    w.s.step();
    EXPECT_TRUE(w.games->namingPending());
    w.games->deactiveWindow();
    EXPECT_FALSE(w.games->namingPending());
    w.games->activateWindow();
    w.games->AddGames({ "Alpha" });
    w.s.step(2);
    w.seams.server->clear();
    // The panel's next answer has nothing waiting for it.
    w.games->namePanelOK();
    w.s.step(2);
    EXPECT_TRUE(w.seams.server->calls().empty());
}

TEST(GameSelectionManager, SelectChoosesTheTickedGameOnce)
{
    GameWindow w;
    ASSERT_TRUE(w.s.click(w.window(), "SelectButton"));
    w.s.step();
    EXPECT_TRUE(w.seams.server->calls().empty());
    w.tick("Alpha");
    ASSERT_TRUE(w.s.click(w.window(), "SelectButton"));
    w.s.step();
    w.games->SelectButtonPressed();
    EXPECT_EQ(w.seams.server->calls(), Strings { "setGame Alpha" });
    EXPECT_FALSE(w.games->selectButton->interactable());
}

TEST(GameSelectionManager, DeleteClearsTheLoadedProjectOnlyWhenItsGameGoes)
{
    struct Case {
        std::string loadedGame;
        bool connected;
        bool cleared;
        bool told;
    };
    for (const Case& c : { Case { "Alpha", true, true, false }, Case { "Beta", true, false, false },
             Case { "Alpha", false, false, true } }) {
        GameWindow w;
        w.seams.server->connected = c.connected;
        w.seams.project->loaded = std::make_shared<networkLayer::template_>();
        w.seams.project->loaded->gameName = c.loadedGame;
        w.tick("Alpha");
        ASSERT_TRUE(w.s.click(w.window(), "DeleteButton"));
        w.s.step();
        // The game ticked at the press is deleted, whatever is ticked meanwhile.
        w.tick("Beta");
        ASSERT_TRUE(w.s.answer(shell::MessageBoxScript::MessageBoxResult::YES));
        EXPECT_EQ(w.seams.server->calls().front(), "GAME_DELETE Alpha");
        EXPECT_EQ(w.seams.project->loaded == nullptr, c.cleared) << c.loadedGame;
        auto* box = w.s.topMessageBox();
        EXPECT_EQ(box != nullptr, c.told);
        if (box) {
            EXPECT_EQ(
                uitest::ShellScene::messageOf(*box), "No server is connected: the game was not deleted.");
        }
    }
}

TEST(GameSelectionManager, CancelLeavesTheGameChoice)
{
    GameWindow w;
    ASSERT_TRUE(w.s.click(w.window(), "CancelButton"));
    w.s.step();
    EXPECT_EQ(w.seams.server->calls(), Strings { "cancelSetGame" });
}

namespace {

// Each row spans the list's width and sits below the one before it.
testing::AssertionResult rowsLaidOut(GameSelectionManager& g)
{
    const auto rows = g.rows();
    const float listWidth = rows.empty() ? 0 : rows.front()->object()->parent()->rectTransform()->size().x;
    float above = std::numeric_limits<float>::infinity();
    for (auto* row : rows) {
        const auto corners = row->object()->rectTransform()->worldCorners();
        const float width = corners[2].x - corners[0].x;
        if (std::abs(width - listWidth) > 0.5f)
            return testing::AssertionFailure()
                << row->text << " is " << width << " wide in a list " << listWidth;
        if (!(corners[1].y <= above + 0.5f))
            return testing::AssertionFailure() << row->text << " overlaps the row above it";
        above = corners[0].y;
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST(GameSelectionManager, EveryOpeningLaysOutItsNewRows)
{
    GameWindow w(true);
    // As the command decoder does: from its own thread, so the rows come with the queues.
    auto fromDecoder = [&](Strings names) { std::thread([&] { w.games->AddGames(names); }).join(); };
    ASSERT_TRUE(rowsLaidOut(*w.games));
    // The same number of other rows, then more, then fewer; each after closing the window.
    for (const Strings& names :
        { Strings { "Gamma", "Delta" }, Strings { "One", "Two", "Three" }, Strings { "Solo" } }) {
        w.games->deactiveWindow();
        w.s.step(2);
        w.games->activateWindow();
        fromDecoder(names);
        w.s.step();
        EXPECT_EQ(rowTexts(*w.games), names);
        EXPECT_TRUE(rowsLaidOut(*w.games)) << names.front();
        // The last row is reachable where it is drawn.
        EXPECT_TRUE(w.s.clickObject(*w.games->rows().back()->object()));
    }
    // Lists handed over while open, in the frame the old rows go: one set of rows, laid out.
    fromDecoder({ "X", "Y" });
    fromDecoder({ "P", "Q" });
    w.s.step();
    EXPECT_EQ(rowTexts(*w.games), (Strings { "P", "Q" }));
    EXPECT_TRUE(rowsLaidOut(*w.games));
}

TEST(GameSelectionManager, ClosedAndOpenedAgainInOneFrameShowsOneLaidOutListWithNoStaleRow)
{
    GameWindow w(true);
    engine::SceneObject* list = w.games->gameSelectPanel.get();
    // Closing and opening twice over, with a list handed over between and after: the rows
    // of the first list go in the frame the second arrives.
    w.games->deactiveWindow();
    w.games->activateWindow();
    std::thread([&] { w.games->AddGames({ "Old1", "Old2" }); }).join();
    w.games->deactiveWindow();
    w.games->activateWindow();
    std::thread([&] { w.games->AddGames({ "New1", "New2" }); }).join();
    w.s.step();
    EXPECT_EQ(rowTexts(*w.games), (Strings { "New1", "New2" }));
    EXPECT_TRUE(rowsLaidOut(*w.games));
    w.s.step();
    EXPECT_EQ(list->childCount(), 2) << "the old rows are gone";
    EXPECT_EQ(w.s.scene().find("Canvas")->findChild(w.window().name()), &w.window()) << "one window";
    const auto corners = w.window().rectTransform()->worldCorners();
    EXPECT_EQ(glm::vec2(corners[2]) - glm::vec2(corners[0]), glm::vec2(1280, 800));
    EXPECT_TRUE(w.s.clickObject(*w.games->rows().front()->object()));
}
