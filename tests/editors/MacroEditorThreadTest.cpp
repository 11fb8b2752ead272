// The macro editor beside a thread that reads the project's blocks, as the setter thread does.
#include "editors/macroEditor.h"
#include "tests/editors/MacroScene.h"
#include "tests/support/ActionBlockBuilders.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using networkLayer::ctrlType;

namespace {

// Reads every node and action field of the block, as a run or a setter batch would.
long long readAll(const networkLayer::actionBlock& b)
{
    long long sum = static_cast<long long>(b.setters.size());
    std::vector<const networkLayer::actionNode*> stack;
    for (const auto& r : b.children)
        stack.push_back(r.get());
    while (!stack.empty()) {
        const networkLayer::actionNode* n = stack.back();
        stack.pop_back();
        sum += n->waitTicks + static_cast<int>(n->trigger) + static_cast<long long>(n->minValue1 * 10)
            + static_cast<long long>(n->triggerComments.size());
        for (const auto& a : n->actions)
            sum += static_cast<int>(a->type) + a->joyid1 + a->jbutton
                + static_cast<long long>(a->targetID.size());
        for (const auto& c : n->children)
            stack.push_back(c.get());
    }
    return sum;
}

} // namespace

TEST(MacroEditorThreads, BlocksReadOnAnotherThreadNeverChangeWhileNewAndStoredOnesAreEdited)
{
    auto stored = uitest::record(12, ctrlType::BUTTON);
    stored->actionBlockID = 5;
    auto fresh = uitest::record(13, ctrlType::SLIDER_1D);
    edtest::MacroScene m(
        networkLayer::templateType::VIRTUAL_JOYSTICK, { stored, fresh }, { testsupport::buttonBlock(5, 3) });
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };
    std::atomic<long long> seen { 0 };
    templateGlobalManager& manager = m.s.manager();
    // Every picture the reader took is let go here, after the join: the last owner of a block
    // then frees it on this thread, after every read.
    std::vector<std::shared_ptr<const project::RegistryView>> taken;
    std::thread reader([&] {
        // Every field of every block of the latest picture, as a setter batch would read them.
        while (!stop.load()) {
            const auto view = manager.view();
            if (taken.empty() || taken.back() != view)
                taken.push_back(view);
            for (const auto& block : view->blocks)
                if (block)
                    seen.fetch_add(readAll(*block));
            reads.fetch_add(1);
        }
    });
    for (int round = 0; round < 3; ++round) {
        for (std::int32_t ID : { 12, 13 }) {
            ASSERT_TRUE(m.open(ID));
            editors::macroEditor& e = *m.editor;
            e.addActionNode();
            e.addActionNode(e.currentlyEditedAN);
            e.currentlyEditedAN->waitTicks = round;
            e.moveActionNodeDown(e.currentlyEditedAN);
            m.s.step();
            if (round == 1)
                e.cancelClick();
            else
                e.OKClick();
            m.s.step();
        }
    }
    while (reads.load() < 3)
        std::this_thread::yield();
    stop = true;
    reader.join();
    EXPECT_NE(m.stored(5), nullptr);
    EXPECT_NE(m.stored(m.record(13)->actionBlockID), nullptr);
}
