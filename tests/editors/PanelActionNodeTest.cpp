// The node rows of the macro editor: the wait in fixed ticks and the action operations.
#include "editors/PanelActionNode.h"

#include "editors/PanelAction.h"
#include "engine/ui/InputField.h"
#include "tests/editors/MacroScene.h"

#include <gtest/gtest.h>

using edtest::MacroScene;
using networkLayer::actionType;
using networkLayer::ctrlType;

namespace {

// Edits one node row of an opened macro editor and checks both the node behind it and what the row
// shows. The project has a single button control, 12, whose block 5 holds one PRESSED node with
// the given actions and wait. Changes are read from the editor's current node, while the rows are
// redrawn, so the tests step a frame before they look rows up again.
struct RowScene {
    MacroScene m;
    explicit RowScene(std::vector<actionType> types, std::int32_t waitTicks = 0)
        : m(networkLayer::templateType::VIRTUAL_JOYSTICK, { control() }, { block(types, waitTicks) })
    {
        EXPECT_TRUE(m.open(12));
    }
    static std::shared_ptr<networkLayer::templateCtrl> control()
    {
        auto c = uitest::record(12, ctrlType::BUTTON);
        c->actionBlockID = 5;
        return c;
    }
    static std::shared_ptr<networkLayer::actionBlock> block(
        const std::vector<actionType>& types, std::int32_t wait)
    {
        auto b = std::make_shared<networkLayer::actionBlock>();
        b->ID = 5;
        auto n = std::make_unique<networkLayer::actionNode>();
        n->trigger = networkLayer::actionTrigger::PRESSED;
        n->waitTicks = wait;
        for (actionType t : types) {
            auto a = std::make_unique<networkLayer::action>();
            a->type = t;
            a->jctrlMode = networkLayer::joyCtrlMode::VJOY;
            n->actions.push_back(std::move(a));
        }
        b->children.push_back(std::move(n));
        return b;
    }
    engine::SceneObject& row() { return *m.nodeRows().at(0); }
    networkLayer::actionNode& node() { return *m.editor->currentlyEditedAN; }
    std::string waitText()
    {
        return row().findPart("InputFieldWaitTime")->getComponent<engine::ui::InputField>()->text();
    }
    std::vector<actionType> types()
    {
        std::vector<actionType> out;
        for (const auto& a : node().actions)
            out.push_back(a->type);
        return out;
    }
    std::vector<editors::PanelAction*> actionRows()
    {
        std::vector<editors::PanelAction*> out;
        // A row removed by a redraw can stay among the children until its destruction runs, so
        // those are skipped, as are children that are not action rows.
        for (auto* c : row().findPart("PanelActionNodeActions")->children())
            if (!c->isDestroyPending())
                if (auto* r = c->getComponent<editors::PanelAction>())
                    out.push_back(r);
        return out;
    }
};

} // namespace

TEST(PanelActionNode, TheWaitIsStoredInTicksAndShownAsTheTicksGiveIt)
{
    struct Case {
        const char* typed;
        std::int32_t ticks;
        const char* shown;
    };
    // One tick is 20 of the typed units and halves go to the even tick: 30 / 20 = 1.5 gives 2,
    // shown as 40; 50 / 20 = 2.5 also gives 2; 10 / 20 = 0.5 gives 0. Text that is no number, a
    // negative number or one too large gives 0, while "00" is left as typed.
    const Case cases[] = { { "100", 5, "100" }, { "30", 2, "40" }, { "50", 2, "40" }, { "10", 0, "0" },
        { "", 0, "0" }, { "abc", 0, "0" }, { "-5", 0, "0" }, { " +20 ", 1, "20" }, { "0", 0, "0" },
        { "00", 0, "00" }, { "99999999999", 0, "0" } };
    RowScene r({}, 3);
    EXPECT_EQ(r.waitText(), "60");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // No case expects 7, so a result of 0 must have been written and is not left over from an
        // earlier case.
        r.node().waitTicks = 7;
        edtest::typeInto(r.m.s, r.row().findPart("InputFieldWaitTime"), c.typed);
        EXPECT_EQ(r.node().waitTicks, c.ticks);
        EXPECT_EQ(r.waitText(), c.shown);
    }
}

TEST(PanelActionNode, AStoredWaitOfAnySizeIsShownFrom64Bits)
{
    RowScene r({}, 2147483647);
    // 2147483647 * 20 = 42949672940, which is past the 32-bit range.
    EXPECT_EQ(r.waitText(), "42949672940");
}

TEST(PanelActionNode, ActionsAreAddedAtTheFrontOrAfterTheirRowAndMovedWithinTheList)
{
    using A = actionType;
    RowScene r({ A::SEND_PRESSED, A::SEND_RELEASED });
    ASSERT_EQ(r.actionRows().size(), 2u);
    ASSERT_TRUE(r.m.s.click(r.row(), "ButtonAddActionEmpty"));
    r.m.s.step();
    EXPECT_EQ(r.types(), (std::vector<A> { A::NONE, A::SEND_PRESSED, A::SEND_RELEASED }));
    ASSERT_EQ(r.actionRows().size(), 3u);

    r.actionRows().at(1)->ButtonAddActionClick();
    r.m.s.step();
    EXPECT_EQ(r.types(), (std::vector<A> { A::NONE, A::SEND_PRESSED, A::NONE, A::SEND_RELEASED }));

    // Two actions are NONE by now, so the pointer, not the type, tells whether the first one
    // moved.
    auto* first = r.node().actions.front().get();
    r.actionRows().front()->ButtonMoveUp();
    r.actionRows().back()->ButtonMoveDown();
    EXPECT_EQ(r.node().actions.front().get(), first) << "the first stays first, the last last";
    EXPECT_EQ(r.types().back(), A::SEND_RELEASED);

    // SEND_RELEASED changes places with the NONE before it; row 1, removed next, is then
    // SEND_PRESSED.
    r.actionRows().back()->ButtonMoveUp();
    r.m.s.step();
    EXPECT_EQ(r.types(), (std::vector<A> { A::NONE, A::SEND_PRESSED, A::SEND_RELEASED, A::NONE }));
    r.actionRows().at(1)->ButtonRemoveActionClick();
    r.m.s.step();
    EXPECT_EQ(r.types(), (std::vector<A> { A::NONE, A::SEND_RELEASED, A::NONE }));
    EXPECT_EQ(r.actionRows().size(), 3u);
}
