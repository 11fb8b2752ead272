// The simple action panel editing a block while the setter thread applies server feedback to it.
#include "actions/model/setterCommand.h"
#include "connection/ISetterQueue.h"
#include "editors/SimpleActionPanelLayout.h"
#include "editors/panelActionsScript.h"
#include "tests/controls/LiveScene.h"
#include "tests/editors/EditorsScene.h"
#include "tests/support/MacroEditorDouble.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace networkLayer;

// Switches a slider's axis again and again through the panel while a second thread queues setter
// commands for the same axes. Each edit replaces the block and its setter, so the two threads meet
// on blocks being swapped. When the feeder has stopped, the block must hold the last choice and a
// single setter.
std::shared_ptr<actionBlock> sliderBlock()
{
    auto block = livetest::axisBlock(10);
    block->children[0]->actions[0]->jctrlType = joyCtrlType::AXIS;
    block->resetBasicSetters(ctrlType::SLIDER_1D);
    return block;
}

} // namespace

TEST(SimpleActionPanelThreads, EditsSwapBlocksWhileTheSetterThreadReadsThem)
{
    livetest::LiveScene s;
    edtest::installInto(s);
    s.prefabs().macroShadingPanel = testsupport::fakeMacroEditorTemplate();
    s.load(livetest::projectOf({ livetest::control(1, ctrlType::SLIDER_1D, 10) }, { sliderBlock() }));
    editors::panelActionsScript* panel = editors::buildSimpleActionPanel(s.scene(), &s.canvas());
    s.step();
    engine::SceneObject* GO = nullptr;
    std::shared_ptr<templateCtrl> record;
    ASSERT_TRUE(s.manager().getControlData(1, GO, record));
    panel->resetDisplay(record);
    s.step();
    // Gives the final count a known start: one setter before the edits, one after.
    ASSERT_EQ(panel->shownBlock()->setters.size(), 1u);

    std::atomic<bool> stop { false };
    std::thread feeder([&] {
        float value = 0;
        while (!stop.load()) {
            // The queue is loaded anew each round, and a round without one is skipped.
            if (auto queue = ISetterQueue::instance.load()) {
                setterBatch batch;
                // Covers both axes the edits switch between, whichever is current.
                for (axis a : { axis::X, axis::Y }) {
                    auto c = std::make_shared<setterCommand>();
                    c->type = setterType::SET_VALUE_AXIS;
                    c->joyid = 1;
                    c->jaxis = a;
                    c->value = value;
                    c->sendingCtrlID = 99;
                    batch.push_back(c);
                }
                queue->enqueueSetters(batch);
            }
            // Climbs by 0.01 and returns to 0 after passing 0.9.
            value = value > 0.9f ? 0 : value + 0.01f;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    engine::SceneObject& root = *panel->object();
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(s.click(root, "axisButton1"));
        s.step();
        // Even rounds choose "2" and odd rounds "1", so round 59 ends on X.
        engine::SceneObject* entry = s.part(root, "axisButtonBlock1")->findChild(i % 2 ? "1" : "2");
        ASSERT_TRUE(entry);
        ASSERT_TRUE(s.clickObject(*entry));
        s.step();
    }
    stop = true;
    // The feeder uses stop by reference, so it must end before this scope does.
    feeder.join();
    s.step(3);
    auto block = s.manager().getActionBlock(10);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->children[0]->actions[0]->jaxis1, axis::X);
    // Sixty rebuilds must replace the setter, not add to it.
    ASSERT_EQ(block->setters.size(), 1u);
    EXPECT_EQ(block->setters[0].jaxis1, axis::X);
}
