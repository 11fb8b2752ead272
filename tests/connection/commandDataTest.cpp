// Tests of input commands: their XML per kind, reading back, and the merge into pending commands.
#include "connection/commandDataBlock.h"
#include "connection/sendCommands.h"
#include "tests/support/log/LogCapture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace networkLayer {
namespace {

using commands::commandType;
using testsupport::LogCapture;

// Raw format adds no indentation or line breaks, so the text can be compared exactly and the order
// of the attributes counts. Tests also compare commands by this text, since it covers everything
// that is sent.
std::string elementXml(const commandData& command)
{
    pugi::xml_document document;
    command.appendToXmlNode(document);
    std::ostringstream out;
    document.first_child().print(out, "", pugi::format_raw);
    return out.str();
}

// The sender defaults to 1 in this and the next helpers, while a command built by hand keeps -1.
// Passing another sender shows which side's identifier survives a merge.
commandData button(int32_t joy, int32_t number, bool status, int32_t ctrl = 1)
{
    commandData c;
    c.CT = commandType::VJOY_SET_BUTTON;
    c.joyid = joy;
    c.jbutton = number;
    c.status = status;
    c.sendingCtrlID = ctrl;
    return c;
}

// Takes the value and the original value separately, so a test can give them different numbers and
// notice if they are swapped.
commandData axisValue(int32_t joy, axis which, float value, float original, int32_t ctrl = 1)
{
    commandData c;
    c.CT = commandType::VJOY_SET_AXIS;
    c.joyid = joy;
    c.jaxis = which;
    c.value = value;
    c.originalValue = original;
    c.sendingCtrlID = ctrl;
    return c;
}

commandData move(float x, float y, bool absolute, int32_t ctrl = 1)
{
    commandData c;
    c.CT = commandType::VIRTUAL_MOUSE_SIMULATE_EVENT;
    c.mouseType = mouseEventType::MOVE;
    c.mouseX = x;
    c.mouseY = y;
    c.absolute = absolute;
    c.sendingCtrlID = ctrl;
    return c;
}

// Sets the left button for every type passed in; a caller that wants a wheel step has to clear it
// again.
commandData mouseButton(mouseEventType type, int32_t ctrl = 1)
{
    commandData c;
    c.CT = commandType::VIRTUAL_MOUSE_SIMULATE_EVENT;
    c.mouseType = type;
    c.mouseBtn = MouseButtons::Left;
    c.sendingCtrlID = ctrl;
    return c;
}

commandData tagValue(const std::string& name, const std::string& value, EMType type, int32_t ctrl = 1)
{
    commandData c;
    c.CT = commandType::TARVIC_PUSH_DATA;
    c.EMTag = name;
    c.EMValue = value;
    c.EMtype = type;
    c.sendingCtrlID = ctrl;
    return c;
}

// Has no sender parameter, so these commands are written with sendingCtrlID="-1".
commandData textInput(const std::string& text, bool eol)
{
    commandData c;
    c.CT = commandType::VIRTUAL_KEYBOARD_SIMULATE_TEXT_INPUT;
    c.inputText = text;
    c.inputTextEOL = eol;
    return c;
}

TEST(commandData, EachKindWritesItsAttributesInTheProtocolsOrder)
{
    commandData hat;
    hat.CT = commandType::VJOY_SET_HAT;
    hat.joyid = 2;
    hat.povid = 1;
    hat.pov = 9000;
    hat.sendingCtrlID = 4;
    commandData key;
    key.CT = commandType::VIRTUAL_KEYBOARD_SIMULATE_KEY;
    key.key = static_cast<Keys>(65);
    key.status = true;
    commandData modified;
    modified.CT = commandType::VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY;
    modified.key = static_cast<Keys>(83);
    // Modifiers are written as numbers, here 131072 for Control and 65536 for Shift, and the two
    // left unset still appear as 0.
    modified.modifier1 = Keys::Control;
    modified.modifier2 = Keys::Shift;
    commandData wheel;
    wheel.CT = commandType::VIRTUAL_MOUSE_SIMULATE_EVENT;
    wheel.mouseType = mouseEventType::WHEEL;
    wheel.scroll = -3;
    commandData click;
    click.CT = commandType::VIRTUAL_MOUSE_SIMULATE_EVENT;
    click.mouseType = mouseEventType::BUTTON_DOWN;
    click.mouseBtn = MouseButtons::Left;

    // The expected texts fix number and text formats as well as order. A third is written with
    // seven digits as 0.3333333, 1e-05f becomes 1E-05, and a whole float such as -2 has no decimal
    // point. In attribute values < and quotes are escaped but > is not. Mouse events write all
    // their attributes, including those their type does not use.
    const std::pair<commandData, const char*> cases[] = {
        { button(1, 3, true, 7),
            R"(<command commandType="56" sendingCtrlID="7" jbutton="3" joyid="1" status="True"/>)" },
        { hat, R"(<command commandType="57" sendingCtrlID="4" pov="9000" povid="1" joyid="2"/>)" },
        { axisValue(1, axis::RX, 0.75f, 1.0f / 3.0f, 2),
            R"(<command commandType="58" sendingCtrlID="2" jaxis="4" value="0.75" originalValue="0.3333333" joyid="1"/>)" },
        { axisValue(3, axis::SL1, 1e-05f, -1.0f, -1),
            R"(<command commandType="58" sendingCtrlID="-1" jaxis="8" value="1E-05" originalValue="-1" joyid="3"/>)" },
        { tagValue("gear<1>", "0.5;0.25", EMType::AXIS, 5),
            R"(<command commandType="62" sendingCtrlID="5" EMTag="gear&lt;1>" EMValue="0.5;0.25" EMtype="2"/>)" },
        { key, R"(<command commandType="80" sendingCtrlID="-1" key="65" status="True"/>)" },
        { textInput("hi \"you\"", true),
            R"(<command commandType="88" sendingCtrlID="-1" inputText="hi &quot;you&quot;" inputTextEOL="True"/>)" },
        { modified,
            R"(<command commandType="89" sendingCtrlID="-1" key="83" modifier1="131072" modifier2="65536" modifier3="0" modifier4="0" status="False"/>)" },
        { move(10.5f, -2, true),
            R"(<command commandType="99" sendingCtrlID="1" mouseType="1" mouseBtn="0" scroll="0" mouseX="10.5" mouseY="-2" absolute="True"/>)" },
        { wheel,
            R"(<command commandType="99" sendingCtrlID="-1" mouseType="5" mouseBtn="0" scroll="-3" mouseX="0" mouseY="0" absolute="False"/>)" },
        { click,
            R"(<command commandType="99" sendingCtrlID="-1" mouseType="3" mouseBtn="1048576" scroll="0" mouseX="0" mouseY="0" absolute="False"/>)" },
    };
    for (const auto& [command, expected] : cases) {
        EXPECT_EQ(elementXml(command), expected);
        // Reading the element back gives a command that writes the same.
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(expected));
        // Comparing the rewritten text catches an attribute the reader misses, because it would
        // come back with its default: for the first row, a lost jbutton would be written as 0 and
        // not 3.
        auto read = commandData::FromXml(document.document_element());
        ASSERT_TRUE(read);
        EXPECT_EQ(elementXml(*read), expected);
    }
}

TEST(commandData, OtherKindsWriteOnlyTypeAndSenderAndAreReported)
{
    // Has to exist before elementXml runs, since the message is logged while the command is being
    // written.
    LogCapture log;
    commandData command;
    command.CT = commandType::GAME_LIST;
    command.sendingCtrlID = 3;
    EXPECT_EQ(elementXml(command), R"(<command commandType="4" sendingCtrlID="3"/>)");
    // Comparing the whole list also proves that the message is logged once and that nothing else
    // is.
    EXPECT_EQ(log.snapshot(), std::vector<std::string> { "Current command not supported!" });
}

TEST(commandData, ReadingFollowsEachAttributesRule)
{
    pugi::xml_document document;
    // One element mixes unreadable, padded and unknown attributes to show that a bad one does not
    // stop the others from being read. Blanks are dropped around booleans and numbers, so " 2.5e1
    // " gives 25, but are kept in text such as EMTag.
    ASSERT_TRUE(document.load_string(
        R"(<command commandType="x" sendingCtrlID="abc" key="abc" jbutton="1.5" )"
        R"(status=" true " absolute="yes" value="NaN" mouseX=" 2.5e1 " EMTag=" a " other="1"/>)"));
    auto command = commandData::FromXml(document.document_element());
    ASSERT_TRUE(command);
    EXPECT_EQ(command->CT, static_cast<commandType>(0)) << "an unreadable number keeps the default";
    EXPECT_EQ(command->sendingCtrlID, 0) << "an unreadable identifier reads as 0, not -1";
    EXPECT_EQ(command->key, Keys::None);
    EXPECT_EQ(command->jbutton, 0);
    EXPECT_TRUE(command->status);
    EXPECT_FALSE(command->absolute);
    EXPECT_EQ(command->value, 0.0f) << "non-finite values are refused";
    EXPECT_EQ(command->mouseX, 25.0f);
    EXPECT_EQ(command->EMTag, " a ");

    pugi::xml_document other;
    // The name differs from the right one by a single letter, so the reader must match the whole
    // element name even though the attribute is valid.
    ASSERT_TRUE(other.load_string(R"(<commands commandType="56"/>)"));
    EXPECT_FALSE(commandData::FromXml(other.document_element()));
    // The cast picks the overload that takes a document pointer; a bare nullptr would not say
    // which one is meant. A null document gives no command and must not crash.
    EXPECT_FALSE(commandData::FromXml(static_cast<const pugi::xml_document*>(nullptr)));
}

TEST(commandData, BlockDecodesItsInputCommandsInOrder)
{
    commandDataBlock block;
    block.CDList = { button(1, 3, false), move(1, 2, false) };
    pugi::xml_document document;
    block.ToXml(document);
    pugi::xml_node root = document.document_element();
    // An empty handle after the first attribute means there is no second one, so the block has no
    // sender of its own on the wire and each command inside carries its own.
    EXPECT_EQ(root.first_attribute().next_attribute(), pugi::xml_attribute())
        << "a block carries commandType only";
    // A foreign element after the commands must be passed over, leaving the count at two.
    root.append_child("other");
    std::vector<commandData> read = decodeCommandBlock(root);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(elementXml(read[0]), elementXml(block.CDList[0]));
    EXPECT_EQ(elementXml(read[1]), elementXml(block.CDList[1]));
}

// One row per line of the merge table: the pending command, the offered one, whether they
// merge, and what the pending command writes afterwards.
struct MergeRow {
    const char* name;
    commandData pending;
    commandData offered;
    bool merges;
    // Null for rows that do not merge, and also for a merge that changes nothing: equal text
    // merges, yet the pending command stays as it was.
    const char* after;
};

TEST(commandData, MergeTableRowByRow)
{
    commandData keyDown;
    keyDown.CT = commandType::VIRTUAL_KEYBOARD_SIMULATE_KEY;
    keyDown.key = static_cast<Keys>(65);
    keyDown.status = true;
    // Copied from the press so that only the status and the sender differ; the merged text then
    // shows that both come from the offered command.
    commandData keyUp = keyDown;
    keyUp.status = false;
    keyUp.sendingCtrlID = 9;
    // Derived from the release with just the key changed, so that the key alone must prevent the
    // merge.
    commandData otherKey = keyUp;
    otherKey.key = static_cast<Keys>(66);
    commandData modDown;
    modDown.CT = commandType::VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY;
    modDown.key = static_cast<Keys>(83);
    modDown.modifier1 = Keys::Control;
    modDown.status = true;
    commandData modUp = modDown;
    modUp.status = false;
    // Adds a second modifier to an otherwise matching command: the same key with other modifiers
    // is a different input.
    commandData modOther = modUp;
    modOther.modifier2 = Keys::Shift;
    commandData hat;
    hat.CT = commandType::VJOY_SET_HAT;
    hat.joyid = 1;
    hat.povid = 2;
    hat.pov = 0;
    commandData hatLater = hat;
    hatLater.pov = 18000;
    // Takes the later position but another hat number on the same joystick, so the joystick alone
    // is not enough for a match.
    commandData otherHat = hatLater;
    otherHat.povid = 3;
    commandData wheel;
    wheel.CT = commandType::VIRTUAL_MOUSE_SIMULATE_EVENT;
    wheel.mouseType = mouseEventType::WHEEL;
    wheel.scroll = 1;
    commandData unsupported;
    unsupported.CT = commandType::GAME_LIST;

    // In most merges the newer state and sender win. Relative moves add up instead, (3, -1) and
    // (2, 5) giving (5, 4), while an absolute move replaces the position. A tag takes the new
    // value but keeps its pending type, so AXIS stays 2 when TEXT is offered. Tag names are case
    // sensitive, so t and T stay apart.
    const MergeRow rows[] = {
        { "button release after press", button(1, 3, true), button(1, 3, false, 2), true,
            R"(<command commandType="56" sendingCtrlID="2" jbutton="3" joyid="1" status="False"/>)" },
        { "other button", button(1, 3, true), button(1, 4, false), false, nullptr },
        { "same button, other joystick", button(1, 3, true), button(2, 3, false), false, nullptr },
        { "hat", hat, hatLater, true,
            R"(<command commandType="57" sendingCtrlID="-1" pov="18000" povid="2" joyid="1"/>)" },
        { "other hat", hat, otherHat, false, nullptr },
        { "axis keeps newest values", axisValue(1, axis::X, 0.1f, 0.2f),
            axisValue(1, axis::X, 0.75f, 0.5f, 3), true,
            R"(<command commandType="58" sendingCtrlID="3" jaxis="1" value="0.75" originalValue="0.5" joyid="1"/>)" },
        { "other axis", axisValue(1, axis::X, 0.1f, 0.2f), axisValue(1, axis::Y, 0.75f, 0.5f), false,
            nullptr },
        { "tag keeps pending type", tagValue("t", "1", EMType::AXIS), tagValue("t", "2", EMType::TEXT, 4),
            true, R"(<command commandType="62" sendingCtrlID="4" EMTag="t" EMValue="2" EMtype="2"/>)" },
        { "inventory tag never merges", tagValue("t", "1", EMType::INVENTORY),
            tagValue("t", "2", EMType::AXIS), false, nullptr },
        { "other tag", tagValue("t", "1", EMType::AXIS), tagValue("T", "2", EMType::AXIS), false, nullptr },
        { "key", keyDown, keyUp, true,
            R"(<command commandType="80" sendingCtrlID="9" key="65" status="False"/>)" },
        { "other key", keyDown, otherKey, false, nullptr },
        { "same text", textInput("abc", false), textInput("abc", false), true, nullptr },
        { "text with other end of line", textInput("abc", false), textInput("abc", true), false, nullptr },
        { "modified key", modDown, modUp, true,
            R"(<command commandType="89" sendingCtrlID="-1" key="83" modifier1="131072" modifier2="0" modifier3="0" modifier4="0" status="False"/>)" },
        { "other modifiers", modDown, modOther, false, nullptr },
        { "relative moves add up", move(3, -1, false), move(2, 5, false, 6), true,
            R"(<command commandType="99" sendingCtrlID="6" mouseType="1" mouseBtn="0" scroll="0" mouseX="5" mouseY="4" absolute="False"/>)" },
        { "absolute move replaces", move(3, 1, true), move(20, 50, true), true,
            R"(<command commandType="99" sendingCtrlID="1" mouseType="1" mouseBtn="0" scroll="0" mouseX="20" mouseY="50" absolute="True"/>)" },
        { "absolute never into relative", move(3, 1, false), move(20, 50, true), false, nullptr },
        { "relative never into absolute", move(3, 1, true), move(2, 2, false), false, nullptr },
        { "wheel after move", move(3, 1, false), wheel, false, nullptr },
        { "wheel into wheel", wheel, wheel, false, nullptr },
        { "other kinds never", unsupported, unsupported, false, nullptr },
        { "different kinds", button(1, 3, true), keyUp, false, nullptr },
    };
    LogCapture quiet; // the unsupported row logs when written
    for (const MergeRow& row : rows) {
        std::vector<commandData> list { row.pending };
        // Taken before the call, because Fuse changes the pending command in place.
        const std::string before = elementXml(row.pending);
        EXPECT_EQ(row.offered.Fuse(list), row.merges) << row.name;
        // Fuse never appends to this list: a refused command is left to the caller, and a merged
        // one lives on in the pending entry.
        ASSERT_EQ(list.size(), 1u);
        // When a row does not merge, or has no text of its own, the pending command must be
        // exactly what it was, so a refused merge cannot leave it half changed.
        EXPECT_EQ(elementXml(list[0]), row.after && row.merges ? row.after : before) << row.name;
    }
}

// The search starts at the front, skips button 4 and stops at the first button 3. The second,
// identical entry keeps its pressed status.
TEST(commandData, OnlyTheFirstMatchingPendingCommandIsUpdated)
{
    std::vector<commandData> list { button(1, 4, true), button(1, 3, true), button(1, 3, true) };
    EXPECT_TRUE(button(1, 3, false).Fuse(list));
    EXPECT_FALSE(list[1].status);
    EXPECT_TRUE(list[2].status);
}

// One command per line, so that a difference in order or count shows clearly in a failure message.
std::string listXml(const std::vector<commandData>& list)
{
    std::string out;
    for (const commandData& command : list)
        out += elementXml(command) + "\n";
    return out;
}

// Mouse events are played in order, so a move may merge only where no mouse event of the
// pending sequence follows it. Each row is checked where merging happens: within one
// batch, when a newer block of the control is fused into its pending block (at every
// split), and for single commands waiting on a connection's pending list.
TEST(commandData, MovesNeverMergeAcrossOtherMouseEvents)
{
    const commandData down = mouseButton(mouseEventType::BUTTON_DOWN);
    const commandData up = mouseButton(mouseEventType::BUTTON_UP);
    commandData wheel = mouseButton(mouseEventType::WHEEL);
    // mouseButton presets the left button, which a wheel step does not use.
    wheel.mouseBtn = MouseButtons::None;
    wheel.scroll = 1;
    commandData keyDown;
    keyDown.CT = commandType::VIRTUAL_KEYBOARD_SIMULATE_KEY;
    keyDown.key = static_cast<Keys>(16);
    keyDown.status = true;
    // Matches the helpers' default sender, so that groupCommands puts the whole sequence in one
    // block, which the size check below requires.
    keyDown.sendingCtrlID = 1;
    commandData keyUp = keyDown;
    keyUp.status = false;

    // The commands as they are offered, in order, and those that should remain. The same result is
    // expected however the sequence reaches the queue.
    struct Row {
        const char* name;
        std::vector<commandData> sequence;
        std::vector<commandData> sent;
    };
    // If a drag's moves merged, (1, 1) and (5, 0) would become (6, 0) ahead of the press, and the
    // button would go down at the wrong place. Adjacent moves after a press may still add up. A
    // joystick button between moves holds nothing back, so the later move joins the first at (3,
    // 3). A key release takes over the slot of its press, which puts it before the move.
    const Row rows[] = {
        { "drag keeps its path", { move(1, 1, false), down, move(5, 0, false), up },
            { move(1, 1, false), down, move(5, 0, false), up } },
        { "absolute drag presses where it started", { move(10, 10, true), down, move(50, 60, true), up },
            { move(10, 10, true), down, move(50, 60, true), up } },
        { "moves merge", { move(1, 2, false), move(3, 4, false) }, { move(4, 6, false) } },
        { "absolute moves keep the last position", { move(1, 2, true), move(3, 4, true) },
            { move(3, 4, true) } },
        { "adjacent deltas sum after a press", { down, move(1, 1, false), move(2, 3, false), up },
            { down, move(3, 4, false), up } },
        { "absolute never into relative", { move(1, 1, false), move(5, 5, true) },
            { move(1, 1, false), move(5, 5, true) } },
        { "relative does not pass an absolute move",
            { move(1, 1, false), move(5, 5, true), move(2, 2, false) },
            { move(1, 1, false), move(5, 5, true), move(2, 2, false) } },
        { "a wheel step holds the move back", { move(1, 1, false), wheel, move(2, 2, false) },
            { move(1, 1, false), wheel, move(2, 2, false) } },
        { "other kinds between moves do not", { move(1, 1, false), button(1, 3, true), move(2, 2, false) },
            { move(3, 3, false), button(1, 3, true) } },
        { "a key press and release still merge across moves", { keyDown, move(1, 1, false), keyUp },
            { keyUp, move(1, 1, false) } },
    };
    for (const Row& row : rows) {
        const std::string expected = listXml(row.sent);

        // First way: the commands arrive together and are merged while the block is being built.
        std::vector<std::shared_ptr<commandDataBlock>> batch = groupCommands(row.sequence);
        ASSERT_EQ(batch.size(), 1u) << row.name;
        EXPECT_EQ(listXml(batch[0]->CDList), expected) << row.name << ", one batch";

        // Second way: starting at 1 and stopping before the end leaves commands in both halves, so
        // taking the first group of each is valid. A row of four is split after 1, 2 and 3.
        for (size_t split = 1; split < row.sequence.size(); ++split) {
            const auto middle = row.sequence.begin() + static_cast<std::ptrdiff_t>(split);
            std::shared_ptr<commandDataBlock> pending
                = groupCommands(std::vector<commandData>(row.sequence.begin(), middle))[0];
            // The queue shares the block with pending, so the result of the fuse can be read from
            // pending afterwards.
            TCPLayer::sendQueueList queue { pending };
            // Fusing blocks succeeds even where no single command merges, because the remaining
            // ones are added to the pending block. A drag split after its first move thus ends up
            // with all four commands in order.
            EXPECT_TRUE(groupCommands(std::vector<commandData>(middle, row.sequence.end()))[0]->Fuse(queue))
                << row.name;
            EXPECT_EQ(listXml(pending->CDList), expected) << row.name << ", fused after " << split;
        }

        // Third way: commands are offered one at a time, and only those that Fuse turns down are
        // queued, as a sender would do.
        TCPLayer::sendQueueList queue;
        for (const commandData& command : row.sequence) {
            auto item = std::make_shared<commandData>(command);
            if (!item->Fuse(queue))
                queue.push_back(item);
        }
        std::vector<commandData> waiting;
        // The queue holds a general item type. Only single commands were put in here, so the cast
        // finds one each time.
        for (const auto& item : queue)
            waiting.push_back(*std::dynamic_pointer_cast<commandData>(item));
        EXPECT_EQ(listXml(waiting), expected) << row.name << ", single commands";
    }
}

// A move that waits alone may have whole blocks queued behind it, so the search has to look inside
// them to decide whether it may still grow.
TEST(commandData, AMoveOnAConnectionDoesNotPassABlockWithMouseEvents)
{
    TCPLayer::sendQueueList queue { std::make_shared<commandData>(move(1, 1, false)),
        std::make_shared<commandDataBlock>(std::vector<commandData> { button(1, 3, true) }) };
    // The block holds just a joystick button, so the move reaches past it and the pending x
    // becomes 1 + 2 = 3.
    EXPECT_TRUE(commandData(move(2, 2, false)).Fuse(queue)) << "a block without mouse events";
    EXPECT_EQ(static_cast<commandData&>(*queue[0]).mouseX, 3.0f);

    // A press now stands between the waiting move and any later one; merging across it would shift
    // the pointer before the button goes down.
    queue.push_back(std::make_shared<commandDataBlock>(
        std::vector<commandData> { mouseButton(mouseEventType::BUTTON_DOWN) }));
    EXPECT_FALSE(commandData(move(4, 4, false)).Fuse(queue)) << "a block with a press";
    // Still 3 and not 7, so the refused move left the pending one untouched.
    EXPECT_EQ(static_cast<commandData&>(*queue[0]).mouseX, 3.0f);
}

} // namespace
} // namespace networkLayer
