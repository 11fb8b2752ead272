// Tests of grouping batches into blocks and offering them to the server connections.
#include "connection/sendCommands.h"

#include "FakeCommandLink.h"
#include "link/TCPLayer.h"
#include "tests/support/log/LogCapture.h"

#include <gtest/gtest.h>

namespace networkLayer {
namespace {

using commands::commandType;
using networkLayer::testing::FakeCommandLink;
using testsupport::LogCapture;

// The joystick is fixed at 1, so two commands differ only in button, state and sending control,
// the values that decide how they are grouped and merged here.
commandData button(int32_t number, bool status, int32_t ctrl)
{
    commandData c;
    c.CT = commandType::VJOY_SET_BUTTON;
    c.joyid = 1;
    c.jbutton = number;
    c.status = status;
    c.sendingCtrlID = ctrl;
    return c;
}

// The original value is half the value, so the XML shows if the two get mixed up: 0.2 must come
// with 0.1, and 1 with 0.5.
commandData axisValue(float value, int32_t ctrl)
{
    commandData c;
    c.CT = commandType::VJOY_SET_AXIS;
    c.joyid = 1;
    c.jaxis = axis::X;
    c.value = value;
    c.originalValue = value / 2;
    c.sendingCtrlID = ctrl;
    return c;
}

// Must match the serializer's attribute order and its True/False spelling, because whole strings
// are compared.
std::string buttonXml(int32_t number, bool status, int32_t ctrl)
{
    return "<command commandType=\"56\" sendingCtrlID=\"" + std::to_string(ctrl) + "\" jbutton=\""
        + std::to_string(number) + "\" joyid=\"1\" status=\"" + (status ? "True" : "False") + "\"/>";
}

std::string block(const std::string& inner)
{
    return "<command commandType=\"54\">" + inner + "</command>";
}

// Installs a link with one connection for each test and restores the default afterwards. A test
// that replaces the link has to install the new one itself, since SetUp has already run.
class SendCommands : public ::testing::Test {
protected:
    void SetUp() override { setCommandLink(link); }
    void TearDown() override { setCommandLink(defaultCommandLink()); }
    std::shared_ptr<FakeCommandLink> link = std::make_shared<FakeCommandLink>(1);
};

TEST_F(SendCommands, BlocksFollowTheFirstCommandOfEachControlWithLatestStates)
{
    // Control 7 presses button 3 and releases it after control 2 has moved its axis. Its block
    // stays first, with button 3 reduced to False in its original place and button 4 behind it.
    std::vector<commandData> batch { button(3, true, 7), axisValue(0.1f, 2), button(3, false, 7),
        button(4, true, 7), axisValue(0.2f, 9) };
    // Control 2 ends at 1.0 after eleven values, and only that last one is sent. Its block still
    // comes before that of control 9, which appeared later in the batch.
    for (int i = 1; i <= 10; ++i)
        batch.push_back(axisValue(i / 10.0f, 2));
    batch.push_back(button(5, true, -1));
    batch.push_back(button(6, true, -1));
    sendCommands(batch);
    const std::string axisOf2
        = R"(<command commandType="58" sendingCtrlID="2" jaxis="1" value="1" originalValue="0.5" joyid="1"/>)";
    const std::string axisOf9
        = R"(<command commandType="58" sendingCtrlID="9" jaxis="1" value="0.2" originalValue="0.1" joyid="1"/>)";
    EXPECT_EQ(link->pendingXml(0),
        (std::vector<std::string> {
            block(buttonXml(3, false, 7) + buttonXml(4, true, 7)),
            block(axisOf2),
            block(axisOf9),
            block(buttonXml(5, true, -1) + buttonXml(6, true, -1)),
        }));
}

TEST_F(SendCommands, PendingBlockAbsorbsANewerBlockOfItsControl)
{
    sendCommands({ button(3, true, 7), button(1, true, 8) });
    // Control 7's waiting block is updated in place: button 3 turns to False and button 4 is
    // appended. Control 9 uses the same button as control 8 but gets its own block, so the control
    // decides the merge, not the button.
    sendCommands({ button(3, false, 7), button(4, true, 7), button(1, false, 9) });
    EXPECT_EQ(link->pendingXml(0),
        (std::vector<std::string> {
            block(buttonXml(3, false, 7) + buttonXml(4, true, 7)),
            block(buttonXml(1, true, 8)),
            block(buttonXml(1, false, 9)),
        }));
}

TEST_F(SendCommands, UnbatchedBlocksMergeWhateverTheirControl)
{
    // These blocks are offered directly, without the grouping in sendCommands. Button 3 still
    // merges across controls 7 and 8, and the result carries the newer state and the newer control
    // number.
    SendQueueItems first { std::make_shared<commandDataBlock>(button(3, true, 7)) };
    SendQueueItems second { std::make_shared<commandDataBlock>(
        std::vector<commandData> { button(3, false, 8), button(4, true, 9) }) };
    // The cast is valid only because both lists hold nothing but commandDataBlock items.
    auto copy = [](const TCPLayer::ISendQueue& item) -> std::shared_ptr<TCPLayer::ISendQueue> {
        return std::make_shared<commandDataBlock>(static_cast<const commandDataBlock&>(item));
    };
    offerItemsToServers(first, copy);
    offerItemsToServers(second, copy);
    EXPECT_EQ(link->pendingXml(0),
        (std::vector<std::string> { block(buttonXml(3, false, 8) + buttonXml(4, true, 9)) }));
}

TEST_F(SendCommands, EveryConnectionGetsBlocksOfItsOwn)
{
    link = std::make_shared<FakeCommandLink>(2);
    setCommandLink(link);
    sendCommands({ button(3, true, 7) });
    // The second connection's send thread has taken its block and is about to write it
    // while a newer command for the same control arrives.
    std::shared_ptr<TCPLayer::ISendQueue> taken = link->pending[1].front();
    link->pending[1].erase(link->pending[1].begin());
    // If both queues shared one block, merging the release into the first queue would also rewrite
    // the block already taken for sending on the second.
    EXPECT_NE(taken.get(), link->pending[0].front().get());
    sendCommands({ button(3, false, 7) });
    EXPECT_EQ(FakeCommandLink::bodyOf(taken->GetBytes()), block(buttonXml(3, true, 7)))
        << "a block being sent on one connection must not change through another";
    EXPECT_EQ(link->pendingXml(0), (std::vector<std::string> { block(buttonXml(3, false, 7)) }));
    // The second queue was empty, so it receives a new block, while the first merges into its
    // waiting one. Both end with the same text.
    EXPECT_EQ(link->pendingXml(1), (std::vector<std::string> { block(buttonXml(3, false, 7)) }));
}

TEST_F(SendCommands, WithoutServerInputIsDroppedAndReportedOncePerLoss)
{
    LogCapture log;
    auto none = std::make_shared<FakeCommandLink>(0);
    setCommandLink(none);
    sendCommands({ button(3, true, 7) });
    sendCommands({ button(3, false, 7) });
    sendBytesToServers({ 1, 2, 3 });
    // Two command batches and one raw send were refused, yet they share a single line.
    EXPECT_EQ(log.snapshot().size(), 1u);
    setCommandLink(link);
    // This send succeeds and thereby ends the loss, so the next refusal is logged again.
    sendCommands({ button(3, true, 7) });
    setCommandLink(none);
    sendCommands({ button(3, false, 7) });
    auto lines = log.snapshot();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("No server connection"), std::string::npos) << lines[1];

    // A connection that came and went while no input was sent is a loss of its own.
    TCPLayer::LastConnectionLost.raise(nullptr);
    sendCommands({ button(3, true, 7) });
    sendCommands({ button(3, false, 7) });
    // The raised event adds one line to the earlier two; the second refused send adds none.
    EXPECT_EQ(log.snapshot().size(), 3u);
}

} // namespace
} // namespace networkLayer
