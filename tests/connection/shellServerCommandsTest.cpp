// The shell's game choice through the connection: what changes when a game is chosen or left.
#include "connection/shellServerCommands.h"

#include "connection/networkLayer.h"
#include "tests/support/ServerSeamDoubles.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

TEST(shellServerCommands, ChoosingANewGameClearsTheProjectAndOpensTheProjectWindow)
{
    seamtest::ServerSeams seams;
    networkLayer::shellServerCommands commands;
    networkLayer::setSelectedGameName(std::nullopt);
    networkLayer::downloadingResources = false;
    commands.setGame("Race");
    EXPECT_EQ(commands.selectedGameName(), "Race");
    EXPECT_TRUE(networkLayer::downloadingResources);
    EXPECT_EQ(
        seams.log->lines(), (Strings { "project.clear", "palette.clear", "games.close", "projects.open" }));

    // The same game again, with its resources in: only the windows change.
    networkLayer::downloadingResources = false;
    seams.log->clear();
    commands.setGame("Race");
    EXPECT_EQ(seams.log->lines(), (Strings { "games.close", "projects.open" }));
    networkLayer::setSelectedGameName(std::nullopt);
}

TEST(shellServerCommands, LeavingWithoutAGameClearsAndRemembersNone)
{
    seamtest::ServerSeams seams;
    networkLayer::shellServerCommands commands;
    networkLayer::setSelectedGameName(std::nullopt);
    commands.cancelSetGame();
    EXPECT_EQ(commands.selectedGameName(), "");
    EXPECT_EQ(seams.log->lines(), (Strings { "project.clear", "palette.clear", "games.close" }));
    networkLayer::setSelectedGameName("Race");
    seams.log->clear();
    commands.cancelSetGame();
    EXPECT_EQ(commands.selectedGameName(), "Race");
    EXPECT_EQ(seams.log->lines(), Strings { "games.close" });
    // No connection component: nothing is taken.
    EXPECT_FALSE(commands.sendGetGames());
    networkLayer::setSelectedGameName(std::nullopt);
}
