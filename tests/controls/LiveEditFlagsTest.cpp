// The live edit-mode flags: what the edit-mode switch writes is what block runs read.
#include "actions/actionBlockRunner.h"
#include "tests/controls/LiveScene.h"

using namespace livetest;
using networkLayer::actionTrigger;
using networkLayer::triggerArgs;

namespace {

TEST(LiveEditFlags, ABlockRunRaisedInEditModeWaitsForPlayMode)
{
    LiveScene s;
    // Commands then reach the link unmerged, so the single entry expected at the end really stands
    // for a single run.
    s.handOverEachRun();
    const std::shared_ptr<shell::IEditFlags> flags = shell::IEditFlags::instance.load();
    ASSERT_TRUE(flags);

    flags->setEditMode(true);
    EXPECT_TRUE(flags->inEditMode());
    networkLayer::actionBlockRunner::raise(
        buttonBlock(10, 3), actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 1));
    // Enough frames for a run that ignored the flag to show up at the link before it is checked
    // for silence.
    s.step(40);
    EXPECT_TRUE(s.link->snapshot().empty());

    flags->setEditMode(false);
    EXPECT_FALSE(Edit::editMode);
    // Frames must keep running for the held block to go out; waitFor below only blocks and steps
    // nothing.
    for (int frame = 0; frame < 120 && s.link->snapshot().empty(); ++frame)
        s.step();
    ASSERT_TRUE(s.link->waitFor(1));
    const auto sent = s.link->snapshot();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command.jbutton, 3);
    EXPECT_TRUE(sent[0].command.status);
}

TEST(LiveEditFlags, ClearingThePickRequestDropsModeAndCallback)
{
    // A separate instance is enough, since the request it clears lives in Edit's static state.
    LiveEditFlags flags;
    Edit::pickMode = true;
    Edit::setPickCallback([](std::int32_t) {});
    flags.clearPickRequest();
    EXPECT_FALSE(Edit::pickMode);
    EXPECT_FALSE(Edit::pickCallback());
}

} // namespace
