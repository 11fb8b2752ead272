// Running blocks: matching, waits on the fixed-tick queue, value gates, curves, edit mode.
#include "actions/model/NotSupportedError.h"
#include "actions/model/invertAxisZoneValueModifier.h"
#include "actions/model/linearValueModifier.h"
#include "tests/actions/engineFixture.h"

#include <algorithm>
#include <cmath>

using namespace engineTest;

namespace {

// An action that sends for any control kind; its joystick number tags the node it belongs to.
std::unique_ptr<action> press(int tag)
{
    auto a = std::make_unique<action>();
    a->type = actionType::SEND_LITERAL_VALUE;
    // The literal value makes execute build a command whatever the event carries, and in VJOY mode
    // joyid1 becomes the command's joyid, which is the field buttonsByTick reads back. In TARVIC
    // mode the command would carry a tag instead and the number would be lost.
    a->jctrlMode = joyCtrlMode::VJOY;
    a->joyid1 = tag;
    a->jaxis1 = axis::X;
    return a;
}

// A node's own actions run as soon as it is reached; waitTicks holds back its children.
std::unique_ptr<actionNode> node(actionTrigger trigger, int waitTicks, int button)
{
    auto n = std::make_unique<actionNode>();
    n->trigger = trigger;
    n->waitTicks = waitTicks;
    // Button 0 gives a node without actions, for a test that attaches an action of its own; real
    // tags therefore start at 1.
    if (button)
        n->actions.push_back(press(button));
    return n;
}

// A chain: the root with the given trigger, then ALWAYS children; waits[i] is node i's wait,
// node i presses button i + 1.
std::shared_ptr<actionBlock> chain(actionTrigger rootTrigger, std::vector<int> waits)
{
    // waits must hold at least one entry, because waits[0] is read for the root without a check.
    auto block = std::make_shared<actionBlock>();
    block->children.push_back(node(rootTrigger, waits[0], 1));
    // The raw pointer stays valid while the chain grows: each node is owned by a unique_ptr in its
    // parent's children, so a vector that reallocates moves the pointers and not the nodes.
    actionNode* tail = block->children[0].get();
    for (std::size_t i = 1; i < waits.size(); ++i) {
        // With waits { 12, 5, 0 } this makes button 2 with wait 5 under button 1, then button 3
        // with wait 0 under button 2.
        tail->children.push_back(node(actionTrigger::ALWAYS, waits[i], static_cast<int>(i + 1)));
        tail = tail->children[0].get();
    }
    // Called after the last node is attached, so that it covers the whole chain. A test that puts
    // further roots beside a chain with waits calls it again on the finished block.
    block->resetActionNodeParentHood();
    return block;
}

// (tick, button) of every command handed over.
std::vector<std::pair<int, int>> buttonsByTick(RecordingSink& sink)
{
    // Hand-overs stay in the order they arrived, and one that carries several commands gives
    // several pairs with the same tick. The pairs alone therefore don't show how the commands were
    // grouped; tests that care about grouping look at the sink's count or at the size of commands.
    std::vector<std::pair<int, int>> out;
    for (const auto& c : sink.snapshot())
        for (const auto& command : c.commands)
            out.emplace_back(c.tick, command.joyid);
    return out;
}

} // namespace

// Steps the fixed ticks one by one, so that a queued run gets its turn at its own due tick and is
// recorded with that tick.
class BlockRun : public EngineTest {
public:
    void advance(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }
};

// A node is due at the sum of its ancestors' waits, its own wait not included. For { 12, 5, 0 }
// the root acts at 0, its child at 12 and the grandchild at 12 + 5 = 17. The last node's wait has
// no effect here, since it has no children to delay.
TEST_F(BlockRun, ChainsActAtTheirDueTicksExactlyOnce)
{
    struct row {
        const char* what;
        std::vector<int> waits;
        std::vector<std::pair<int, int>> expected;
    } rows[] = {
        { "root wait 12, one child", { 12, 0 }, { { 0, 1 }, { 12, 2 } } },
        { "waits 12 then 5", { 12, 5, 0 }, { { 0, 1 }, { 12, 2 }, { 17, 3 } } },
        { "no waits: one run, one hand-over", { 0, 0, 0 }, { { 0, 1 }, { 0, 2 }, { 0, 3 } } },
        { "negative wait counts as 0", { -4, 3, 0 }, { { 0, 1 }, { 0, 2 }, { 3, 3 } } },
    };
    for (const row& r : rows) {
        // The sink collects across runs, so each row starts from an empty record.
        sink->calls.clear();
        runAtTickZero(chain(actionTrigger::POV_CENTER_CLICK, r.waits), actionTrigger::POV_CENTER_CLICK,
            triggerArgs::getPOVCenterArgs(5));
        // The last due tick in the table is 17. The ticks after it are there to catch a node that
        // runs a second time, which would add a pair to the list.
        advance(40);
        EXPECT_EQ(buttonsByTick(*sink), r.expected) << r.what;
    }
    // Without waits the root's and the child's commands travel in one hand-over.
    sink->calls.clear();
    // No tick is advanced here: without waits the whole chain runs inside the call to execute.
    chain(actionTrigger::PRESSED, { 0, 0 })
        ->execute(actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 3));
    // An assertion that stops the test, because the lines below index the first hand-over.
    ASSERT_EQ(sink->count(), 1u);
    EXPECT_EQ(sink->snapshot()[0].commands.size(), 2u);
    EXPECT_EQ(sink->snapshot()[0].commands[0].sendingCtrlID, 3);
}

// Each root keeps its own schedule although all share one block and one event. In the second row
// the first chain holds buttons 1 to 3 and the second 4 and 5, so 2 and 5 both fall due at tick 5
// and 3 follows at 5 + 5 = 10. A re-run that started from all roots again would repeat nodes and
// fail the comparison.
TEST_F(BlockRun, SeveralActingRootsRunEachNodeOnceAtItsDueTick)
{
    // Each chain is one root with ALWAYS descendants; buttons are numbered across the block.
    struct row {
        const char* what;
        std::vector<std::vector<int>> chains;
        // Listed by tick and then by button, to match the sorted result.
        std::vector<std::pair<int, int>> expected;
    } rows[] = {
        { "two roots with equal waits", { { 5, 0 }, { 5, 0 } }, { { 0, 1 }, { 0, 3 }, { 5, 2 }, { 5, 4 } } },
        { "a longer chain beside a short one", { { 5, 5, 0 }, { 5, 0 } },
            { { 0, 1 }, { 0, 4 }, { 5, 2 }, { 5, 5 }, { 10, 3 } } },
        { "different waits", { { 3, 0 }, { 5, 0 } }, { { 0, 1 }, { 0, 3 }, { 3, 2 }, { 5, 4 } } },
        { "a delayed root beside an immediate one", { { 0, 0 }, { 4, 2, 0 } },
            { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 4, 4 }, { 6, 5 } } },
    };
    for (const row& r : rows) {
        sink->calls.clear();
        auto block = std::make_shared<actionBlock>();
        // Counts on across the chains of a row and starts again at 1 for the next row.
        int button = 0;
        for (const auto& waits : r.chains) {
            // chain numbers its nodes from 1 each time, so two chains would share button numbers
            // and a repeated node could not be told from its twin in the other chain.
            auto one = chain(actionTrigger::VALUE_CHANGED, waits);
            // Renumber so that every node of the block has its own button.
            std::vector<actionNode*> nodes { one->children[0].get() };
            // Follows the first child down to the leaf; that reaches every node, since a chain
            // never branches.
            while (!nodes.back()->children.empty())
                nodes.push_back(nodes.back()->children[0].get());
            for (actionNode* n : nodes)
                n->actions[0]->joyid1 = ++button;
            // Only ownership of the root moves. The nodes stay where they are, and the temporary
            // block is left with an empty pointer and dropped at the end of the pass.
            block->children.push_back(std::move(one->children[0]));
        }
        // chain made this call on the temporary blocks, so it is repeated for the block that now
        // owns the roots.
        block->resetActionNodeParentHood();
        runAtTickZero(block, actionTrigger::VALUE_CHANGED, triggerArgs::getSliderArgs(0.5f, 1));
        // Well past the latest due tick of the table, 10, so that a late duplicate would be
        // recorded too.
        advance(30);
        auto got = buttonsByTick(*sink);
        // Runs of different roots may fall due at the same tick, and their order within it is not
        // what is tested. Sorting orders the pairs by tick, then button, and keeps duplicates
        // visible.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, r.expected) << r.what;
    }
}

// A tree by waits; buttons are numbered in document order (a node before its children).
struct treeShape {
    // Delays the children of this shape, not the shape itself.
    int wait;
    // A vector of the type being defined is allowed since C++17, provided the type is complete
    // before the vector's members are used.
    std::vector<treeShape> children;
};

// The counter is passed by reference, so numbering carries on from one finished subtree to the
// next sibling. In the first row of the test below, the root is 1, the branch with wait 5 is 2,
// its leaf 3, the branch with wait 3 is 4 and its leaf 5.
std::unique_ptr<actionNode> build(const treeShape& shape, actionTrigger trigger, int& button)
{
    auto n = node(trigger, shape.wait, ++button);
    // The event's trigger goes to the root alone; descendants get ALWAYS, as a child with another
    // trigger does not act.
    for (const treeShape& child : shape.children)
        n->children.push_back(build(child, actionTrigger::ALWAYS, button));
    return n;
}

// Due ticks add up along each path separately. In the second row button 3 is due at 0 + 5 and
// button 6 at 0 + 2 + 3, both tick 5, and each must still run once. In the third row both children
// wait for the root's 4 ticks, and the leaf under the second comes at 4 + 6 = 10.
TEST_F(BlockRun, BranchedTreesRunEachNodeOnceAtItsDueTick)
{
    struct row {
        const char* what;
        treeShape root;
        std::vector<std::pair<int, int>> expected;
    } rows[] = {
        { "two branches with different waits", { 0, { { 5, { { 0, {} } } }, { 3, { { 0, {} } } } } },
            { { 0, 1 }, { 0, 2 }, { 0, 4 }, { 3, 5 }, { 5, 3 } } },
        { "branches that fall due at the same tick by different paths",
            { 0, { { 5, { { 0, {} } } }, { 2, { { 3, { { 0, {} } } } } } } },
            { { 0, 1 }, { 0, 2 }, { 0, 4 }, { 2, 5 }, { 5, 3 }, { 5, 6 } } },
        { "a delayed root with an immediate and a delayed child", { 4, { { 0, {} }, { 6, { { 0, {} } } } } },
            { { 0, 1 }, { 4, 2 }, { 4, 3 }, { 10, 4 } } },
        { "siblings with equal waits", { 0, { { 5, { { 0, {} } } }, { 5, { { 0, {} } } } } },
            { { 0, 1 }, { 0, 2 }, { 0, 4 }, { 5, 3 }, { 5, 5 } } },
    };
    // A wait before children that can never act schedules nothing.
    {
        auto block = std::make_shared<actionBlock>();
        block->children.push_back(node(actionTrigger::PRESSED, 5, 1));
        // The PRESSED child stays silent even though the event is a press, so the root's wait of 5
        // has nothing to lead to.
        block->children[0]->children.push_back(node(actionTrigger::PRESSED, 0, 2));
        block->resetActionNodeParentHood();
        block->execute(actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 1));
        EXPECT_EQ(buttonsByTick(*sink).size(), 1u);
        // A queued re-run shares ownership of its block, as QueuedRunsKeepTheirBlockAlive shows.
        // Once the test gives up its own pointer, the block's lifetime tells whether anything was
        // queued.
        std::weak_ptr<actionBlock> weak = block;
        block.reset();
        EXPECT_TRUE(weak.expired()); // no re-run holds it
    }
    for (const row& r : rows) {
        sink->calls.clear();
        auto block = std::make_shared<actionBlock>();
        int button = 0;
        block->children.push_back(build(r.root, actionTrigger::PRESSED, button));
        block->resetActionNodeParentHood();
        runAtTickZero(block, actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 1));
        advance(30);
        auto got = buttonsByTick(*sink);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, r.expected) << r.what;
    }
}

// One block holds a root for each trigger, and the buttons that come back name the roots that
// acted. The event alone is not enough: the arguments must agree with it, so a PRESSED event whose
// arguments say released acts on nothing.
TEST_F(BlockRun, TriggersMatchTheirEvents)
{
    auto block = std::make_shared<actionBlock>();
    block->children.push_back(node(actionTrigger::PRESSED, 0, 1));
    block->children.push_back(node(actionTrigger::RELEASED, 0, 2));
    block->children.push_back(node(actionTrigger::VALUE_CHANGED, 0, 3));
    // No row expects button 4, so a root with trigger NONE stays silent for every event in the
    // table.
    block->children.push_back(node(actionTrigger::NONE, 0, 4));
    block->children.push_back(node(actionTrigger::POV_CENTER_CLICK, 0, 5));
    // No row expects button 6 either: the wheel event is raised as VALUE_CHANGED and reaches
    // buttons 3 and 7.
    block->children.push_back(node(actionTrigger::MOUSE_SCROLL_CHANGED, 0, 6));
    auto gateRoot = node(actionTrigger::VALUE_MORE_THAN, 0, 7);
    // A gate that compares no value does not pass, so without this flag button 7 would be missing
    // from the value rows. The lower limit is left at its default.
    gateRoot->compareValue1 = true;
    block->children.push_back(std::move(gateRoot));
    // A child that is not ALWAYS never acts.
    block->children[0]->children.push_back(node(actionTrigger::PRESSED, 0, 8));

    struct row {
        const char* what;
        actionTrigger event;
        std::shared_ptr<triggerArgs> args;
        // In the order of the roots, because the result is compared unsorted.
        std::vector<int> buttons;
    } rows[] = {
        { "press", actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 1), { 1 } },
        { "release", actionTrigger::RELEASED, triggerArgs::getButtonArgs(false, 1), { 2 } },
        { "press event with pressed false", actionTrigger::PRESSED, triggerArgs::getButtonArgs(false, 1),
            {} },
        { "value change", actionTrigger::VALUE_CHANGED, triggerArgs::getSliderArgs(0.5f, 1), { 3, 7 } },
        { "hat centre", actionTrigger::POV_CENTER_CLICK, triggerArgs::getPOVCenterArgs(1), { 5 } },
        { "mouse down", actionTrigger::PRESSED,
            triggerArgs::getMouseButtonArgs(mouseEventType::BUTTON_DOWN, MouseButtons::Left), { 1 } },
        { "mouse click", actionTrigger::PRESSED,
            triggerArgs::getMouseButtonArgs(mouseEventType::BUTTON_CLICK, MouseButtons::Left), { 1 } },
        { "mouse up", actionTrigger::RELEASED,
            triggerArgs::getMouseButtonArgs(mouseEventType::BUTTON_UP, MouseButtons::Left), { 2 } },
        { "mouse up is no press", actionTrigger::PRESSED,
            triggerArgs::getMouseButtonArgs(mouseEventType::BUTTON_UP, MouseButtons::Left), {} },
        { "wheel (the gate sees value 0 >= 0)", actionTrigger::VALUE_CHANGED,
            triggerArgs::getMouseScrollArgs(-1), { 3, 7 } },
    };
    for (const row& r : rows) {
        sink->calls.clear();
        // No root has a wait, so the sink is complete when execute returns.
        block->execute(r.event, r.args);
        std::vector<int> buttons;
        for (const auto& c : sink->snapshot()) {
            EXPECT_EQ(c.commands.size(), 1u) << r.what; // one hand-over per acting root
            for (const auto& command : c.commands)
                buttons.push_back(command.joyid);
        }
        EXPECT_EQ(buttons, r.buttons) << r.what;
    }
}

TEST(ValueGates, AxisTestsAndTheirCombination)
{
    struct row {
        const char* what;
        actionTrigger gate;
        valueComparerGateType combine;
        // A value whose flag is off takes no part. In the first row value2 is 0, below the limit
        // of 0.25, and AND still passes. With both flags off the gate fails under AND and OR
        // alike.
        bool compare1, compare2;
        float value1, value2;
        bool passes;
    } rows[] = {
        { "between lower bound", actionTrigger::VALUE_BETWEEN, valueComparerGateType::AND, true, false, 0.25f,
            0, true },
        { "between upper bound", actionTrigger::VALUE_BETWEEN, valueComparerGateType::AND, true, false, 0.5f,
            0, false },
        { "between NaN", actionTrigger::VALUE_BETWEEN, valueComparerGateType::AND, true, false, NAN, 0,
            false },
        { "more than NaN", actionTrigger::VALUE_MORE_THAN, valueComparerGateType::AND, true, false, NAN, 0,
            false },
        { "less than NaN", actionTrigger::VALUE_LESS_THAN, valueComparerGateType::AND, true, false, NAN, 0,
            false },
        { "more than min", actionTrigger::VALUE_MORE_THAN, valueComparerGateType::AND, true, false, 0.25f, 0,
            true },
        { "less than max", actionTrigger::VALUE_LESS_THAN, valueComparerGateType::AND, true, false, 0.5f, 0,
            false },
        { "equals 2.5 -> 2", actionTrigger::VALUE_EQUALS_INT, valueComparerGateType::AND, true, false, 2.5f,
            0, true },
        { "equals 3.5 -> 4", actionTrigger::VALUE_EQUALS_INT, valueComparerGateType::AND, true, false, 3.5f,
            0, false },
        { "equals 1.6 -> 2", actionTrigger::VALUE_EQUALS_INT, valueComparerGateType::AND, true, false, 1.6f,
            0, true },
        { "equals NaN", actionTrigger::VALUE_EQUALS_INT, valueComparerGateType::AND, true, false, NAN, 0,
            false },
        { "none compared, AND", actionTrigger::VALUE_BETWEEN, valueComparerGateType::AND, false, false, 0.3f,
            0.3f, false },
        { "none compared, OR", actionTrigger::VALUE_BETWEEN, valueComparerGateType::OR, false, false, 0.3f,
            0.3f, false },
        { "AND needs both", actionTrigger::VALUE_BETWEEN, valueComparerGateType::AND, true, true, 0.3f, 0.9f,
            false },
        { "OR needs one", actionTrigger::VALUE_BETWEEN, valueComparerGateType::OR, true, true, 0.3f, 0.9f,
            true },
        { "unknown combination", actionTrigger::VALUE_BETWEEN, static_cast<valueComparerGateType>(2), true,
            false, 0.3f, 0, false },
    };
    for (const row& r : rows) {
        // A new node for each row, so that no setting carries over from the row before.
        actionNode n;
        n.trigger = r.gate;
        // Both values get the same limits, so in the last rows 0.3 lies inside and 0.9 outside,
        // which is what separates AND from OR.
        n.minValue1 = n.minValue2 = 0.25f;
        n.maxValue1 = n.maxValue2 = 0.5f;
        n.equalsValue1 = 2;
        n.compareValue1 = r.compare1;
        n.compareValue2 = r.compare2;
        n.valueCompareGateType = r.combine;
        // The two-value form is used throughout, so that the second value is there for the rows
        // that compare it.
        auto args = triggerArgs::getSlider2DArgs(r.value1, r.value2, 1);
        bool result = false;
        switch (r.gate) {
        case actionTrigger::VALUE_MORE_THAN:
            result = n.checkMinTrigger(*args);
            break;
        case actionTrigger::VALUE_LESS_THAN:
            result = n.checkMaxTrigger(*args);
            break;
        case actionTrigger::VALUE_BETWEEN:
            result = n.checkBetweenTrigger(*args);
            break;
        // Reached by VALUE_EQUALS_INT, the one remaining gate in the table.
        default:
            result = n.checkEqualsTrigger(*args);
            break;
        }
        EXPECT_EQ(result, r.passes) << r.what;
    }
}

TEST_F(BlockRun, CurvesShapeSliderValuesOnceAndGatesMayReadTheOriginal)
{
    auto block = std::make_shared<actionBlock>();
    block->modifiersAxis1.push_back(std::make_unique<invertAxisZoneValueModifier>()); // 0.7 -> 0.3
    // The second axis gets no curve. This one is for the 2D record further down.
    block->modifiersAxis3.push_back(std::make_unique<invertAxisZoneValueModifier>());
    auto gate = node(actionTrigger::VALUE_MORE_THAN, 0, 1);
    gate->compareValue1 = true;
    gate->minValue1 = 0.5f;
    gate->useOriginalValue1 = true;
    block->children.push_back(std::move(gate));
    auto plain = node(actionTrigger::VALUE_MORE_THAN, 0, 2);
    plain->compareValue1 = true;
    plain->minValue1 = 0.5f;
    block->children.push_back(std::move(plain));

    auto slider = triggerArgs::getSliderArgs(0.7f, 1);
    block->execute(actionTrigger::VALUE_CHANGED, slider);
    // Compared with a tolerance because the inversion is rounded in float. The value also proves
    // that the curve ran once: a second inversion would give 0.7 again.
    EXPECT_NEAR(slider->valueFloat1(), 0.3f, 1e-6f);
    // Exact, since the original value is kept and not recomputed.
    EXPECT_EQ(slider->originalValueFloat1(), 0.7f);
    ASSERT_EQ(buttonsByTick(*sink).size(), 1u);
    EXPECT_EQ(buttonsByTick(*sink)[0].second, 1);

    // A 2D record without a third axis still has its zero third value shaped.
    auto pad = triggerArgs::getSlider2DArgs(0.7f, 0.2f, 1);
    // The missing third value counts as 0 and the inversion turns it into 1.
    block->execute(actionTrigger::VALUE_CHANGED, pad);
    EXPECT_EQ(pad->valueFloat3(), 1.0f);
    // Re-runs (start tick above 0) and other control kinds are never shaped.
    auto rerun = triggerArgs::getSliderArgs(0.7f, 1);
    // The third argument is the start tick. Shaping again in a re-run would undo an inversion, so
    // a start tick of 5 must leave 0.7 untouched.
    block->execute(actionTrigger::VALUE_CHANGED, rerun, 5);
    EXPECT_EQ(rerun->valueFloat1(), 0.7f);
    auto pad8 = triggerArgs::getPad8Args(3, 1);
    block->execute(actionTrigger::VALUE_CHANGED, pad8);
    // The step number 3 is outside a slider's range and would be spoilt by an axis curve.
    EXPECT_EQ(pad8->valueFloat1(), 3.0f);
}

TEST_F(BlockRun, EditModePostponesTheRunInStepsOfTenTicks)
{
    auto block = chain(actionTrigger::PRESSED, { 0 });
    // Replaces the literal value by an action that copies the event's pressed state, so that the
    // postponed command shows whether the event's arguments were kept.
    block->children[0]->actions[0]->type = actionType::SEND_PRESSED;
    editFlags->on = true;
    block->execute(actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 1));
    // Spans two postponements of ten ticks and part of a third, so the run has been put off more
    // than once when edit mode ends.
    advance(25);
    EXPECT_EQ(sink->count(), 0u);
    editFlags->on = false;
    const int endedAt = sink->tick;
    // The next attempt is at most ten ticks away; one more tick leaves room for where in the step
    // edit mode ended.
    advance(11);
    ASSERT_EQ(sink->count(), 1u);
    EXPECT_LE(sink->snapshot()[0].tick - endedAt, 11);
    EXPECT_TRUE(sink->snapshot()[0].commands[0].status); // the event's own values
    // Several more steps pass, to show that the postponed run was not queued twice.
    advance(30);
    EXPECT_EQ(sink->count(), 1u);

    // A re-run falling due in edit mode waits too, and then runs its node once.
    sink->calls.clear();
    auto delayed = chain(actionTrigger::PRESSED, { 3, 0 });
    // A second root without a wait. It acts at once, and a re-run that began at the roots again
    // would press button 7 a second time.
    delayed->children.push_back(node(actionTrigger::PRESSED, 0, 7));
    delayed->resetActionNodeParentHood();
    runAtTickZero(delayed, actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 1));
    // Switched on after the first run and before tick 3, so that only the queued re-run meets edit
    // mode.
    editFlags->on = true;
    advance(25);
    EXPECT_EQ(buttonsByTick(*sink), (std::vector<std::pair<int, int>> { { 0, 1 }, { 0, 7 } }));
    editFlags->on = false;
    const int reRunEndedAt = sink->tick;
    advance(40);
    auto got = buttonsByTick(*sink);
    // Exactly one new command: the delayed child. Neither root has run again.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].second, 2);
    EXPECT_LE(got[2].first - reRunEndedAt, 11);
}

TEST_F(BlockRun, QueuedRunsKeepTheirBlockAlive)
{
    auto block = chain(actionTrigger::PRESSED, { 3, 0 });
    // Watches the block without keeping it alive.
    std::weak_ptr<actionBlock> weak = block;
    block->execute(actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 1));
    block.reset(); // the project drops the block
    EXPECT_FALSE(weak.expired());
    // Passes the due tick 3, so the re-run is carried out and lets go of the block.
    advance(5);
    // One hand-over from the first run and one from the re-run.
    EXPECT_EQ(sink->count(), 2u);
    EXPECT_TRUE(weak.expired());
}

TEST_F(BlockRun, AnUnknownActionTypeEndsTheRunAndIsLogged)
{
    // Created before the run so that the message is logged while the capture exists.
    LogCapture log;
    auto block = chain(actionTrigger::PRESSED, { 0 });
    // Button 0 leaves the node empty, so the unknown action is its only one.
    auto bad = node(actionTrigger::PRESSED, 0, 0);
    bad->actions.push_back(std::make_unique<action>());
    bad->actions.back()->type = static_cast<actionType>(42);
    block->children.push_back(std::move(bad));
    block->children.push_back(node(actionTrigger::PRESSED, 0, 9));
    // The exception ends inside execute: it is logged there and does not reach the code that
    // raised the event.
    EXPECT_NO_THROW(block->execute(actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 1)));
    // The earlier root was handed over; the failing root and the later one were dropped.
    EXPECT_EQ(buttonsByTick(*sink), (std::vector<std::pair<int, int>> { { 0, 1 } }));
    EXPECT_TRUE(log.contains("This action type cannot be executed!"));
    action unknown;
    unknown.type = static_cast<actionType>(13);
    // Called directly, the action does throw; catching is the block's part. The temporary
    // arguments live until the end of the full expression, so the reference stays valid during the
    // call.
    EXPECT_THROW(unknown.execute(*triggerArgs::getButtonArgs(true, 1)), NotSupportedError);
}

TEST_F(BlockRun, DeepChainRunsWithoutRecursion)
{
    // Parentheses are needed: they give maxDepth entries of 0, whereas braces would make a list of
    // two numbers. With no waits the whole chain belongs to one run and one hand-over.
    auto block = chain(actionTrigger::PRESSED, std::vector<int>(actionNode::maxDepth, 0));
    block->execute(actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 1));
    ASSERT_EQ(sink->count(), 1u);
    EXPECT_EQ(sink->snapshot()[0].commands.size(), actionNode::maxDepth);
    // Parents act before their children, so the last command comes from the deepest node, whose
    // button equals the chain's length.
    EXPECT_EQ(sink->snapshot()[0].commands.back().joyid, static_cast<int>(actionNode::maxDepth));
}
