// Tests of the dispatcher: what each incoming command does at the seams and on the wire.
#include "connection/commandDecoder.h"

#include "FakeCommandLink.h"
#include "actions/model/setterCommand.h"
#include "connection/networkLayer.h"
#include "link/device.h"
#include "link/multiThreadManager.h"
#include "shell/ShellSetup.h"
#include "tests/support/ServerSeamDoubles.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>
#include <thread>

namespace networkLayer {
namespace {

using networkLayer::testing::FakeCommandLink;
using TCPLayer::deviceType;
using Result = shell::MessageBoxScript::MessageBoxResult;

// The byte order mark and XML declaration that precede a sent command. sent() cuts them off only
// on an exact match at the start, so a command carrying anything else there shows up whole and
// fails its comparison.
const std::string envelope = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Makes a connection that has a type but no socket. Each call returns a new object, which lets
// sent() tell peers apart by pointer even when their types are equal.
TCPLayer::devicePtr deviceOf(deviceType type)
{
    auto device = TCPLayer::device::create();
    device->type = type;
    return device;
}

// A game window whose list handler throws for the name "boom".
class throwingWindow : public seamtest::RecordingGameWindow {
public:
    using RecordingGameWindow::RecordingGameWindow;
    // Throws before the base class records anything, so a "boom" list leaves no line in the seam
    // log. Only the first name is looked at, and an empty list passes through to the recorder.
    void AddGames(std::vector<std::string> names) override
    {
        if (!names.empty() && names[0] == "boom")
            throw std::runtime_error("window broke");
        RecordingGameWindow::AddGames(std::move(names));
    }
};

// Drives the dispatcher without a network. A test passes XML to decode(), the decoder calls the
// recording seams or sends through the fake link, and the test compares seams.log and sent() with
// what it expects. Work queued for the main thread runs only when the shell steps a frame, so a
// test can also look at the moment between decoding and that frame.
class Dispatcher : public ::testing::Test {
protected:
    // Leaves each test with game "G" selected and project "P" of that game loaded, the state most
    // commands compare their names against.
    void SetUp() override
    {
        setCommandLink(link);
        shell.scene().build([&] {
            shell.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            connection = shell.scene().createObject("netWorkLayerGO")->addComponent<Component>();
            return 0;
        });
        shell.step();
        // Only servers get a minimum, 1.4.0.0. A version sent by a game therefore has nothing to
        // be measured against.
        commands::setMinVersions({ { deviceType::SERVER, commands::version { 1, 4, 0, 0 } } });
        setSelectedGameName("G");
        seams.project->setLoaded("P", "G");
    }
    // The link, the selection, the minimum versions and the download flag live outside the
    // fixture, so they are put back here. Otherwise one test's values would carry over into the
    // next.
    void TearDown() override
    {
        setCommandLink(defaultCommandLink());
        setSelectedGameName(std::nullopt);
        commands::setMinVersions({});
        downloadingResources = false;
    }

    // Decodes on a thread of its own, as the decode thread does, then runs one frame so the
    // steps queued on the main thread run.
    void decode(const std::string& xml, const TCPLayer::devicePtr& from)
    {
        // The block names the sending connection as well as the bytes, because some answers go
        // back only to the asker. The thread takes the block by reference, which is sound because
        // it is joined before the block goes out of scope.
        TCPLayer::dataBlock block { TCPLayer::bytes(xml.begin(), xml.end()), from };
        std::thread decoder([&] { connection->decoder().externDecode(block); });
        // Joining before the frame guarantees that everything the decoder queued is already
        // waiting when step() runs.
        decoder.join();
        shell.step();
    }
    void decode(const std::string& xml) { decode(xml, server); }

    // The commands sent so far as "<destination>: <xml>", envelope cut off.
    std::vector<std::string> sent()
    {
        // Commands can be added to the link from other threads, so the list is read under the
        // link's own mutex.
        std::lock_guard lock(link->mutex);
        std::vector<std::string> out;
        for (const auto& command : link->commands) {
            std::string where;
            // A destination is one connection, a device type or, in the remaining case, a list.
            // Single connections are matched by pointer, so an answer sent to a different server
            // object than the fixture's reads "other" and not "server".
            if (const auto* one = std::get_if<TCPLayer::devicePtr>(&command.destination))
                where = *one == server ? "server" : *one == game ? "game" : "other";
            else if (const auto* type = std::get_if<deviceType>(&command.destination))
                where = "type " + std::to_string(static_cast<int>(*type));
            else
                where = "list";
            out.push_back(where + ": "
                + (command.bytes.rfind(envelope, 0) == 0 ? command.bytes.substr(envelope.size())
                                                         : command.bytes));
        }
        return out;
    }
    // Clears only what was recorded. The selection, the loaded project, the open windows and any
    // message box stay as they are, so a test can continue from the state it has reached.
    void forget()
    {
        seams.log->clear();
        std::lock_guard lock(link->mutex);
        link->commands.clear();
    }

    uitest::ShellScene shell;
    seamtest::ServerSeams seams;
    std::shared_ptr<FakeCommandLink> link = std::make_shared<FakeCommandLink>(1);
    // Set while the scene is built in SetUp and owned by the scene, so it is a plain pointer and
    // is null before that.
    Component* connection { nullptr };
    TCPLayer::devicePtr server = deviceOf(deviceType::SERVER);
    TCPLayer::devicePtr game = deviceOf(deviceType::GAME);
};

// One row of the table: the command, the state it arrives in, and the exact seam calls and sent
// commands it must cause. The state fields come last with defaults, so a row lists them only when
// it differs, and a row that changes `selected` has to spell out both window flags first.
struct commandCase {
    const char* what;
    std::string xml;
    std::vector<std::string> log;
    std::vector<std::string> sent;
    bool gamesOpen { false };
    bool projectsOpen { false };
    // An empty optional means that no game is selected, which differs from a game with an empty
    // name. The same holds for `loaded` and the project.
    std::optional<std::string> selected { "G" };
    std::optional<std::string> loaded { "P" };
};

// Each row expects the complete list of effects, so an additional seam call or an additional
// command fails it just as a lacking one does. Rows with both lists empty state that the command
// is ignored.
TEST_F(Dispatcher, EachCommandReachesItsSeamOrAnswers)
{
    // In the first row a block with no name attribute and an element of another kind are skipped,
    // but a name that is present and empty is kept, which gives "a,,b". For 13 and 26, the names
    // in the notice are compared with the selected game and the loaded project, and one that
    // matches neither can still refresh an open window. For 98 the hash list is split at the
    // semicolons, so ";other;test-device-id;" names this device, while ";;" names none.
    const std::vector<commandCase> cases = {
        { "4 names in order, a block without a name skipped",
            R"(<command commandType="4"><nameBlock name="a"/><nameBlock/><x name="q"/><nameBlock name=""/>)"
            R"(<nameBlock name="b"/></command>)",
            { "games.list a,,b" }, {} },
        { "4 without names", R"(<command commandType="4"/>)", { "games.list " }, {} },
        { "15", R"(<command commandType="15"><nameBlock name="p1"/><nameBlock name="p2"/></command>)",
            { "projects.list p1,p2" }, {} },
        { "13 of another game only refreshes the open game window",
            R"(<command commandType="13" type="4" gameName="H"/>)", {},
            { "type 3: <command commandType=\"4\"/>" }, true },
        { "13 of another game with the window closed does nothing",
            R"(<command commandType="13" type="3" gameName="H" newGameName="I"/>)", {}, {} },
        { "13 rename of the selected game",
            R"(<command newGameName="H" gameName="G" type="3" commandType="13"/>)", { "project.gameName H" },
            {} },
        { "13 rename without a game while none is selected",
            R"(<command commandType="13" type="3" newGameName="H"/>)", { "project.gameName H" }, {}, false,
            false, std::nullopt },
        { "13 delete of the selected game", R"(<command commandType="13" type="4" gameName="G"/>)",
            { "project.clear" }, {} },
        { "13 of an unreadable type", R"(<command commandType="13" type="x" gameName="G"/>)", {}, {} },
        { "26 rename of the loaded project",
            R"(<command commandType="26" type="3" name="P" gameName="G" newName="Q"/>)",
            { "project.rename Q" }, {} },
        { "26 rename matched by name alone when the notice names no game",
            R"(<command commandType="26" type="3" name="P" newName="Q"/>)", { "project.rename Q" }, {} },
        { "26 of another game's project of the same name",
            R"(<command commandType="26" type="3" name="P" gameName="H" newName="Q"/>)", {}, {} },
        { "26 update reloads on the active screen",
            R"(<command commandType="26" type="5" name="P" gameName="G"/>)",
            { "screens.next 1", "project.clear" },
            { R"(type 3: <command commandType="16" name="P" gameName="G"/>)" } },
        { "26 delete", R"(<command commandType="26" type="4" name="P" gameName="G"/>)", { "project.clear" },
            {} },
        { "26 of type 7 only refreshes the open project window",
            R"(<command commandType="26" type="7" name="P" gameName="G"/>)", {},
            { R"(type 3: <command commandType="15" gameName="G"/>)" }, false, true },
        { "26 of an unreadable type", R"(<command commandType="26" type="x" name="P" gameName="G"/>)", {},
            {} },
        { "26 of another project", R"(<command commandType="26" type="4" name="O" gameName="G"/>)", {}, {} },
        { "18 loads each readable project and closes the window",
            R"(<command commandType="18"><template ID="x"/><template ID="1" name="N" gameName="G"/></command>)",
            { "project.load N", "projects.close" }, {} },
        { "39 of the selected game empties the palette and asks again",
            R"(<command commandType="39" gameName="G"/>)", { "palette.clear" },
            { R"(type 3: <command commandType="30" gameName="G"/>)" } },
        { "39 of another game", R"(<command commandType="39" gameName="H"/>)", {}, {} },
        { "39 without a game while none is selected", R"(<command commandType="39"/>)", {}, {}, false, false,
            std::nullopt },
        { "44 replaces the resources, unreadable ones left out",
            R"(<command commandType="44"><resource type="8" name="red" color="1;1;0;0"/><resource type="1" )"
            R"(name="bad" data="%%%"/><resource type="8" name="blue"/></command>)",
            { "resources.replace red,blue" }, {} },
        { "44 empty still replaces", R"(<command commandType="44"/>)", { "resources.replace " }, {} },
        { "52 of the selected game asks again", R"(<command commandType="52" gameName="G"/>)", {},
            { R"(type 3: <command commandType="43" gameName="G" memory="1024"/>)" } },
        { "52 without a game", R"(<command commandType="52"/>)", {}, {} },
        { "65 hands the batch over",
            R"(<command commandType="65"><setterCommand type="2" joyid="1" value="0.5"/>)"
            R"(<other/><setterCommand type="1"/></command>)",
            { "setters.enqueue 2" }, {} },
        { "65 empty queues nothing", R"(<command commandType="65"/>)", {}, {} },
        { "66", R"(<command commandType="66"/>)", { "editMode.on" }, {} },
        { "67", R"(<command commandType="67"/>)", { "editMode.off" }, {} },
        { "74 answers every server", R"(<command commandType="74"/>)", {},
            { R"(type 3: <command commandType="75" version="2.9.9.2" OS="13" deviceName="test-device" type="1"/>)" } },
        { "76 answers the asker", R"(<command commandType="76"/>)", {},
            { R"(server: <command commandType="77" version="2.9.9.2"/>)" } },
        { "82 with reload and a game selected", R"(<command commandType="82" type="5" message="reload"/>)",
            { "project.clear", "projects.open" }, {} },
        { "82 with reload and no game selected", R"(<command commandType="82" type="5" message="reload"/>)",
            {}, {}, false, false, std::nullopt },
        { "82 without a message", R"(<command commandType="82" type="5"/>)", {}, {} },
        { "83 project creation failed", R"(<command commandType="83" type="6" message="m"/>)",
            { "project.clear", "projects.open" }, {} },
        { "83 game creation failed", R"(<command commandType="83" type="1" message="m"/>)",
            { "projects.close", "games.open" }, {} },
        { "83 of an unreadable type shows the message only",
            R"(<command commandType="83" type="x" message="m"/>)", {}, {} },
        { "94 answers the asker", R"(<command commandType="94"/>)", {},
            { R"(server: <command commandType="95" deviceName="test-device" IDHash="test-device-id"/>)" } },
        { "96 answers with the selected game and the loaded project", R"(<command commandType="96"/>)", {},
            { R"(server: <command commandType="97" deviceName="test-device" IDHash="test-device-id" )"
              R"(gameName="G" projectName="P"/>)" } },
        { "96 with nothing loaded", R"(<command commandType="96"/>)", {}, {}, false, false, "G",
            std::nullopt },
        { "98 naming this device",
            R"(<command commandType="98" IDHashes=";other;test-device-id;" gameName="H" projectName="Q"/>)",
            {}, { R"(type 3: <command commandType="16" name="Q" gameName="H"/>)" } },
        { "98 with separators only",
            R"(<command commandType="98" IDHashes=";;" gameName="H" projectName="Q"/>)", {}, {} },
        { "98 without this device",
            R"(<command commandType="98" IDHashes="a;b" gameName="H" projectName="Q"/>)", {}, {} },
        { "98 without a project", R"(<command commandType="98" IDHashes="test-device-id" gameName="H"/>)", {},
            {} },
        { "54 is not for the app", R"(<command commandType="54"><command commandType="56"/></command>)", {},
            {} },
        { "a number without a row", R"(<command commandType="99"/>)", {}, {} },
    };
    for (const commandCase& row : cases) {
        SCOPED_TRACE(row.what);
        // Every row sets the whole state again, because the row before may have renamed, cleared
        // or loaded something.
        setSelectedGameName(row.selected);
        seams.project->setLoaded(row.loaded, row.selected);
        seams.games->open = row.gamesOpen;
        seams.projects->open = row.projectsOpen;
        // Forgetting comes after the setup, so that nothing recorded while preparing the row
        // counts as an effect of its command.
        forget();
        decode(row.xml);
        // The setter hand-over runs on the work queues' setter thread.
        seams.log->waitFor(row.log.size(), std::chrono::seconds(row.log.empty() ? 0 : 10));
        // The order of the calls counts as well. A project update, for example, has to switch the
        // screen before it clears the project.
        EXPECT_EQ(seams.log->lines(), row.log);
        EXPECT_EQ(sent(), row.sent);
    }
}

// Two halves of one rule: a rename takes the selection along with it, and a delete counts only if
// its game is still the selected one when the main thread handles it.
TEST_F(Dispatcher, AGameRenameMovesTheSelectionAndADeleteAfterAnotherChoiceUnloadsNothing)
{
    decode(R"(<command commandType="13" type="3" gameName="G" newGameName="H"/>)");
    // Both the selection and the loaded project's own game name have to follow. If one kept "G",
    // later notices about "H" would match only one of them.
    EXPECT_EQ(selectedGameName(), "H");
    EXPECT_EQ(seams.project->currentGameName(), "H");

    // The unload runs on the main thread, where the user's later choice already holds.
    forget();
    // The decode() helper is bypassed because it runs a frame right away. This test needs to
    // change the selection between decoding and that frame.
    TCPLayer::dataBlock block { TCPLayer::bytes(), server };
    const std::string xml = R"(<command commandType="13" type="4" gameName="H"/>)";
    block.data.assign(xml.begin(), xml.end());
    std::thread decoder([&] { connection->decoder().externDecode(block); });
    decoder.join();
    // When the delete was decoded, "H" was still selected. By the time its queued step runs the
    // selection is "other", so the step has to compare again and leave the project alone.
    setSelectedGameName("other");
    shell.step();
    EXPECT_TRUE(seams.log->lines().empty());
}

// A reload can lose unsaved work, so the update of a game waits for the user's answer. Until then
// it may neither touch the project nor send anything.
TEST_F(Dispatcher, AGameUpdateAsksBeforeReloadingOnTheSameScreen)
{
    // Screen 3 differs from the screen 1 that the table's project update returns to, which shows
    // that the number is taken from the active screen and is not fixed.
    seams.screens->activeScreen = 3;
    decode(R"(<command commandType="13" type="5" gameName="G"/>)");
    ASSERT_NE(shell.topMessageBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*shell.topMessageBox()),
        "Game data has been updated. Reload current project? WARNING: if you reload you may lose any unsaved "
        "data.");
    // The frame has run and the box is up, yet no seam has been called: the reload hangs on the
    // answer alone.
    EXPECT_TRUE(seams.log->lines().empty());
    ASSERT_TRUE(shell.answer(Result::YES));
    // Here the project is cleared before the screen is switched, the reverse of the order for a
    // project update in the table. The request that follows names the project and game that were
    // loaded before the clearing.
    EXPECT_EQ(seams.log->lines(), (std::vector<std::string> { "project.clear", "screens.next 3" }));
    EXPECT_EQ(sent(),
        (std::vector<std::string> { R"(type 3: <command commandType="16" name="P" gameName="G"/>)" }));

    forget();
    decode(R"(<command commandType="13" type="5" gameName="G"/>)");
    // Answering no discards the update completely, with no request kept for later.
    ASSERT_TRUE(shell.answer(Result::NO));
    EXPECT_TRUE(seams.log->lines().empty());
    EXPECT_TRUE(sent().empty());
}

// Checks how versions are compared and that the connection stays open for as long as the user is
// reading the box.
TEST_F(Dispatcher, ATooOldServerIsToldAndClosedWhenTheBoxIsDismissed)
{
    struct versionCase {
        const char* version;
        TCPLayer::devicePtr from;
        bool tooOld;
        bool logged;
    };
    const std::vector<versionCase> cases = {
        { "1.4", server, false, false }, { "1.4.0.0.7", server, false, false },
        { "1.3.9.9", server, true, false }, { "0..9", server, true, false }, { "1.x", server, false, true },
        { "1.-4", server, false, true }, { "0.1", game, false, false }, // no minimum for games
    };
    for (const versionCase& row : cases) {
        SCOPED_TRACE(row.version);
        // A new connection per row, because dismissing the box closes it and a shared one would
        // arrive in the next row already disposed.
        auto from = deviceOf(row.from->type);
        // Captured per row, so an error logged for one version cannot satisfy the check of the
        // next.
        testsupport::LogCapture log;
        decode(std::string(R"(<command commandType="77" version=")") + row.version + "\"/>", from);
        EXPECT_EQ(log.contains("Error while parsing version. Error: "), row.logged);
        // This must stop the test on a mismatch: the lines below dereference the box, and one left
        // open would be mistaken for the next row's.
        ASSERT_EQ(shell.topMessageBox() != nullptr, row.tooOld);
        if (!row.tooOld)
            continue;
        EXPECT_EQ(uitest::ShellScene::messageOf(*shell.topMessageBox()),
            "Incorrect server version. Please update your server to the correct version.");
        // Checked before and after the answer, which ties the closing to the dismissal and not to
        // the arrival of the version.
        EXPECT_FALSE(from->isDisposed);
        ASSERT_TRUE(shell.answer(Result::OK));
        EXPECT_TRUE(from->isDisposed);
    }
    // Without `version` the command is ignored.
    decode(R"(<command commandType="77"/>)");
    EXPECT_EQ(shell.topMessageBox(), nullptr);
}

// The warnings pass through a queue, so a second message waits behind the open box and a text that
// is already waiting is not queued twice.
TEST_F(Dispatcher, ServerMessagesAreShownOneAtATime)
{
    shell::connectWarningBox(shell.scene());
    // The work queues' sequential thread hands each warning to the main thread in turn.
    auto nextBox = [&] {
        // The box depends on another thread, so frames are run until it appears, for at most ten
        // seconds. On a timeout the result is null, which the callers assert on before they use
        // it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!shell.topMessageBox() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            shell.step();
        }
        return shell.topMessageBox();
    };
    // The first command has an unreadable type and the second has none, and both texts are still
    // shown. The third repeats the first text before any box has been dismissed.
    decode(R"(<command commandType="82" message="first" type="x"/>)");
    decode(R"(<command commandType="83" message="second"/>)");
    decode(R"(<command commandType="82" message="first"/>)");
    ASSERT_NE(nextBox(), nullptr);
    // The second warning has been decoded by now, but it may not open its box on top of the first.
    EXPECT_EQ(shell.messageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShellScene::messageOf(*shell.topMessageBox()), "first");
    ASSERT_TRUE(shell.answer(Result::OK));
    ASSERT_NE(nextBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*shell.topMessageBox()), "second");
    ASSERT_TRUE(shell.answer(Result::OK));
    // The repeated text was still waiting when it came again.
    shell.step(5);
    EXPECT_EQ(shell.topMessageBox(), nullptr);
}

// A template with child controls becomes an assembled entry with lists of children and action
// blocks. Otherwise it becomes a simple entry with at most one action block. An empty children
// element still counts as simple.
TEST_F(Dispatcher, ControlTemplatesBecomeSimpleOrAssembledPaletteEntries)
{
    decode(
        R"(<command commandType="31">)"
        R"(<templateCtrl ID="1" name="two blocks"><actionBlock ID="4"/><actionBlock ID="5"/></templateCtrl>)"
        R"(<templateCtrl ID="x" name="unreadable"/>)"
        R"(<templateCtrl ID="2" name="empty children"><children/></templateCtrl>)"
        R"(<templateCtrl ID="3" name="assembly"><children><templateCtrl ID="6"/><templateCtrl ID="y"/>)"
        R"(<templateCtrl ID="7"/></children><actionBlocks><actionBlock ID="8"/></actionBlocks></templateCtrl>)"
        R"(</command>)");
    // Four templates arrive and three entries remain, because the one whose ID is "x" cannot be
    // read. The others keep the order of the command.
    EXPECT_EQ(seams.log->lines(),
        (std::vector<std::string> {
            "palette.add two blocks", "palette.add empty children", "palette.addComplex assembly" }));
    {
        // The lock covers only this inner scope, so it is released before the next decode adds to
        // the same palette.
        std::lock_guard lock(seams.palette->mutex);
        const auto& entries = seams.palette->entries;
        ASSERT_EQ(entries.size(), 3u);
        ASSERT_NE(entries[0].AB, nullptr);
        // Of the two action blocks, 4 and 5, a simple entry keeps the last.
        EXPECT_EQ(entries[0].AB->ID, 5);
        EXPECT_EQ(entries[1].AB, nullptr);
        // The children were 6, "y" and 7. The unreadable one is left out without costing the
        // assembly its place, so 7 moves up to index 1.
        ASSERT_EQ(entries[2].children.size(), 2u);
        EXPECT_EQ(entries[2].children[1]->ID, 7);
        ASSERT_EQ(entries[2].ABList.size(), 1u);
        EXPECT_EQ(entries[2].ABList[0]->ID, 8);
    }

    // An action block beyond the reader's bounds drops its whole template, with a log line.
    forget();
    // The nesting sits inside the action block of a template that is otherwise readable, with a
    // sound sibling behind it. That shows how far the damage reaches: "deep" is lost with its
    // child, and "kept" still arrives.
    std::string deep;
    for (int i = 0; i < 10001; ++i)
        deep += "<actionNode>";
    for (int i = 0; i < 10001; ++i)
        deep += "</actionNode>";
    {
        testsupport::LogCapture log;
        decode(
            R"(<command commandType="31"><templateCtrl ID="1" name="deep"><children><templateCtrl ID="2"/>)"
            R"(</children><actionBlocks><actionBlock ID="3">)"
            + deep
            + R"(</actionBlock></actionBlocks></templateCtrl><templateCtrl ID="4" name="kept"/></command>)");
        EXPECT_TRUE(log.contains("beyond the reader's bounds"));
    }
    EXPECT_EQ(seams.log->lines(), (std::vector<std::string> { "palette.add kept" }));

    // A block without a readable control is dropped; with none left nothing is queued.
    forget();
    decode(R"(<command commandType="31"><templateCtrl ID="z" name="bad ID"/></command>)");
    EXPECT_TRUE(seams.log->lines().empty());
}

// Guards the order of two steps queued by one thread. If the clearing ran after the adding, the
// palette would lose the templates it had just asked for.
TEST_F(Dispatcher, ThePaletteIsEmptiedBeforeTheTemplatesOfTheAnswerArrive)
{
    // The decode thread asks again (39), and the answer is decoded before the main thread
    // has run anything.
    TCPLayer::dataBlock notice { TCPLayer::bytes(), server };
    TCPLayer::dataBlock answer { TCPLayer::bytes(), server };
    const std::string noticeXml = R"(<command commandType="39" gameName="G"/>)";
    const std::string answerXml = R"(<command commandType="31"><templateCtrl ID="1" name="t"/></command>)";
    notice.data.assign(noticeXml.begin(), noticeXml.end());
    answer.data.assign(answerXml.begin(), answerXml.end());
    std::thread decoder([&] {
        connection->decoder().externDecode(notice);
        connection->decoder().externDecode(answer);
    });
    decoder.join();
    // Neither command may touch the palette from the decode thread. Both effects wait for the
    // frame, and one frame runs them in the order they were decoded.
    EXPECT_TRUE(seams.log->lines().empty());
    shell.step();
    EXPECT_EQ(seams.log->lines(), (std::vector<std::string> { "palette.clear", "palette.add t" }));
}

// Follows one setter from its XML attributes to the record in the batch, including the conversion
// of numbers to enum values and of text to an address.
TEST_F(Dispatcher, SettersArriveWithTheirFieldsAndTheConnectionsLocalAddress)
{
    decode(R"(<command commandType="65"><setterCommand type="2" joyid="1" jaxis="1" value="0.25" )"
           R"(originalValue="0.5" sendingCtrlID="7" updatedFrom="192.168.1.9"/></command>)");
    // The frame inside decode() is not enough here, since the batch is handed over on the setter
    // thread. The records may be read only once the call has been logged.
    ASSERT_TRUE(seams.log->waitFor(1));
    std::lock_guard lock(seams.setters->mutex);
    ASSERT_EQ(seams.setters->batches.size(), 1u);
    const setterCommand& record = *seams.setters->batches[0][0];
    EXPECT_EQ(record.type, setterType::SET_VALUE_AXIS);
    EXPECT_EQ(record.jaxis, axis::X);
    EXPECT_FLOAT_EQ(record.value, 0.25f);
    EXPECT_EQ(record.sendingCtrlID, 7);
    EXPECT_EQ(record.updatedFrom, asio::ip::make_address("192.168.1.9"));
    // A connection without a socket has no local address: none is recorded.
    EXPECT_EQ(seams.log->lines(), (std::vector<std::string> { "setters.enqueue 1" }));
}

// The 44 carries no resource at all and still ends the download, so an empty answer cannot leave
// the flag set.
TEST_F(Dispatcher, ResourcesArrivingEndTheDownload)
{
    downloadingResources = true;
    decode(R"(<command commandType="44"/>)");
    EXPECT_FALSE(downloadingResources);
}

// One bad block must cost no more than itself: a handler that throws, XML that ends too early and
// a project nested too deep are each dropped, and the decoder goes on to the next block.
TEST_F(Dispatcher, AThrowingHandlerOrABrokenBlockLogsOneLineAndTheNextIsDecoded)
{
    // The throwing window writes to the same log as the seam it replaces, so its lists still
    // appear in seams.log.
    shell::IGameWindow::instance.install(std::make_shared<throwingWindow>(seams.log));
    testsupport::LogCapture log;
    decode(R"(<command commandType="4"><nameBlock name="boom"/></command>)");
    decode(R"(<command commandType="4"><nameBlock name="a"/>)");
    // A project nested beyond the reader's bound is refused whole, with its own log line.
    std::string deep;
    for (int i = 0; i < 10100; ++i)
        deep += "<a>";
    for (int i = 0; i < 10100; ++i)
        deep += "</a>";
    // The size is taken just before the deep project, so that the difference counts its lines
    // alone. Exactly one is allowed, whatever the nesting depth.
    const std::size_t before = log.snapshot().size();
    decode(R"(<command commandType="18"><template ID="1">)" + deep + R"(</template></command>)");
    EXPECT_EQ(log.snapshot().size(), before + 1);
    decode(R"(<command commandType="4"><nameBlock name="next"/></command>)");
    const std::vector<std::string> lines = log.snapshot();
    int dropped = 0, malformed = 0;
    for (const std::string& line : lines) {
        dropped += line.find("A received command was dropped: window broke") != std::string::npos;
        malformed += line.find("Incorrect data format. Error: ") != std::string::npos;
    }
    // The counts are exact because each failure has its own wording: the throw logs only as
    // dropped and the unclosed command only as malformed. The refused project adds to neither.
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(malformed, 1);
    EXPECT_EQ(seams.log->lines(), (std::vector<std::string> { "games.list next" }));
}

} // namespace
} // namespace networkLayer

namespace networkLayer {
namespace {

// Runs the real path from the receive queue through the decode thread, while a second thread keeps
// adding blocks. It would show a block lost between two wake-ups, one taken twice or one out of
// order.
TEST_F(Dispatcher, TheDecodeThreadTakesEachServerBlockOnceInOrderWhileBlocksKeepArriving)
{
    shell::IGameWindow::instance.install(std::make_shared<throwingWindow>(seams.log));
    testsupport::LogCapture log;
    // Connects the arrival of data to the decoder, which the other tests of this fixture bypass by
    // calling externDecode themselves.
    const auto subscription = TCPLayer::DataReceived.subscribe([] { commands::newDataToDecode(); });
    auto list = [](const std::string& name) {
        const std::string xml = R"(<command commandType="4"><nameBlock name=")" + name + R"("/></command>)";
        return TCPLayer::bytes(xml.begin(), xml.end());
    };
    constexpr int blocks = 300;
    std::vector<std::string> expected;
    std::thread receiver([&] {
        for (int i = 0; i < blocks; ++i) {
            // True for i = 7, 57, 107, 157, 207 and 257, which makes the six malformed lines
            // expected below.
            if (i % 50 == 7)
                TCPLayer::enqueueReceivedData(TCPLayer::bytes { '<', 'c', 'o' }, server);
            // True for i = 3, 73, 143, 213 and 283, which makes the five dropped lines.
            if (i % 70 == 3)
                TCPLayer::enqueueReceivedData(list("boom"), server);
            // True for i = 5, 45, 85 and so on up to 285, eight blocks in all. They come from a
            // game, so the decoder has to leave them in the queue, where the last check finds
            // them.
            if (i % 40 == 5)
                TCPLayer::enqueueReceivedData(list("not a server"), game);
            // The good block follows the odd ones of its round. The last bad block is queued at i
            // = 283, ahead of good ones, so once all 300 lists are logged every failure has been
            // logged too.
            TCPLayer::enqueueReceivedData(list(std::to_string(i)), server);
        }
    });
    for (int i = 0; i < blocks; ++i)
        expected.push_back("games.list " + std::to_string(i));
    receiver.join();
    EXPECT_TRUE(seams.log->waitFor(expected.size()));
    // Equality covers loss, duplicates and order at once: the names must run from 0 to 299 with
    // nothing from "boom" or the game in between.
    EXPECT_EQ(seams.log->lines(), expected);
    int dropped = 0, malformed = 0;
    for (const std::string& line : log.snapshot()) {
        dropped += line.find("A received command was dropped: window broke") != std::string::npos;
        malformed += line.find("Incorrect data format. Error: ") != std::string::npos;
    }
    EXPECT_EQ(dropped, 5);
    EXPECT_EQ(malformed, 6);
    // The subscription is not tied to the fixture, so it would outlive the test and wake the
    // decoder for later ones.
    TCPLayer::DataReceived.unsubscribe(subscription);
    // The game's blocks were never the decoder's.
    EXPECT_EQ(TCPLayer::getDataFrom(deviceType::GAME).size(), 8u);
}

} // namespace
} // namespace networkLayer
