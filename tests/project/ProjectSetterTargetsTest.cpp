// The project manager's side of server feedback: every block offered a batch in list order, its controls from
// the published view, rebuilt setters swapped in.
#include "actions/IActionBlockHolder.h"
#include "actions/IActionControls.h"
#include "actions/ISetterTargets.h"
#include "actions/IUpdatable.h"
#include "actions/actionServices.h"
#include "link/multiThreadManager.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using networkLayer::ctrlType;

// Notes, in order, which control object each update reached.
class OrderRecorder : public networkLayer::IActionControls, public networkLayer::IUpdatable {
public:
    // Filled in call order and compared as a whole, so a missing, repeated or misplaced control
    // fails the test.
    std::vector<engine::SceneObject*> reached;
    // The update calls carry no object, so this field links them to the lookup before them. The
    // record is right only while each lookup is followed by its own update before the next lookup.
    engine::SceneObject* current = nullptr;
    std::optional<ctrlType> controlType(std::int32_t) override { return std::nullopt; }
    networkLayer::IUpdatable* updatable(std::int32_t, networkLayer::updatableComponent) override
    {
        // A lookup by ID yields nothing, so the recorder can be reached only through updatableIn,
        // where the object is known.
        return nullptr;
    }
    networkLayer::IUpdatable* updatableIn(engine::SceneObject& GO, networkLayer::updatableComponent) override
    {
        // The same recorder answers for every object and component, which puts all updates into
        // one common sequence.
        current = &GO;
        return this;
    }
    // Silent and noisy updates are noted alike: the test is about order and does not tell the two
    // apart.
    void SilentUpdate(const networkLayer::UpdatableArgs&) override { reached.push_back(current); }
    void NoisyUpdate(const networkLayer::UpdatableArgs&) override { reached.push_back(current); }
    std::optional<bool> toggleState(std::int32_t) override { return std::nullopt; }
    std::optional<float> sliderValue(std::int32_t) override { return std::nullopt; }
    std::vector<std::int32_t> controlsUsingActionBlock(std::int32_t) override { return {}; }
    std::optional<std::array<float, 3>> slider2DPosition(std::int32_t) override { return std::nullopt; }
};

// The block has a single setter following one button of joystick 1. A command for joystick 1,
// button 3 therefore suits a block made with 3 and passes by one made with 4.
std::shared_ptr<networkLayer::actionBlock> followingButton(std::int32_t ID, std::int32_t jbutton)
{
    auto b = std::make_shared<networkLayer::actionBlock>();
    b->ID = ID;
    networkLayer::setter s;
    s.type = networkLayer::setterType::SET_VALUE_BUTTON;
    s.enableSetter = true;
    s.joyid1 = 1;
    s.jbutton = jbutton;
    b->setters.push_back(s);
    return b;
}

// A control is tied to its block by ID alone, so several controls can share one block.
std::shared_ptr<networkLayer::templateCtrl> toggle(std::int32_t ID, std::int32_t blockID)
{
    auto c = uitest::record(ID, ctrlType::TOGGLE_BUTTON);
    c->actionBlockID = blockID;
    return c;
}

TEST(ProjectSetterTargets, BlocksInListOrderEachWithItsControlsInRegistrationOrder)
{
    uitest::ProjectScene s;
    multiThreadManager queues;
    queues.startThreads();
    auto project = uitest::projectOf({ toggle(1, 10), toggle(2, 20), toggle(3, 10), toggle(4, 30) });
    // The list order 20, 10, 30 differs from the ID order on purpose. Block 20 gives control 2,
    // block 10 gives controls 1 and 3, and block 30 follows button 4, so control 4 must not
    // appear.
    project->actionBlockList = { followingButton(20, 3), followingButton(10, 3), followingButton(30, 4) };
    s.load(project);
    auto recorder = std::make_shared<OrderRecorder>();
    networkLayer::actionServices::setControls(recorder);

    std::shared_ptr<networkLayer::ISetterTargets> targets = networkLayer::ISetterTargets::instance.load();
    ASSERT_TRUE(targets);
    auto command = std::make_shared<networkLayer::setterCommand>();
    command->type = networkLayer::setterType::SET_VALUE_BUTTON;
    command->joyid = 1;
    command->jbutton = 3;
    command->status = true;
    // The call comes from another thread and is joined before the main-thread pass, so whatever it
    // leaves for the main thread is already waiting when that pass runs.
    std::thread setterSide([&] { targets->applySetters({ command }, std::nullopt); });
    setterSide.join();
    queues.runMainThreadPass();
    EXPECT_EQ(
        recorder->reached, (std::vector<engine::SceneObject*> { s.control(2), s.control(1), s.control(3) }));

    // A control removed since is no longer offered anything.
    recorder->reached.clear();
    // Block 10 still has control 3, so the second batch must skip one control without losing the
    // rest of its block.
    s.manager().removeControl(s.control(1));
    std::thread again([&] { targets->applySetters({ command }, std::nullopt); });
    again.join();
    queues.runMainThreadPass();
    EXPECT_EQ(recorder->reached, (std::vector<engine::SceneObject*> { s.control(2), s.control(3) }));
    // The installed controls are global, so the recorder is taken out before later tests run.
    networkLayer::actionServices::setControls(nullptr);
    queues.stopThreads();
}

TEST(ProjectSetterTargets, RebuiltSettersReachTheViewThroughACopy)
{
    uitest::ProjectScene s;
    auto project = uitest::projectOf({ toggle(1, 10) });
    auto original = followingButton(10, 3);
    // The press action sends joystick 2, button 8, while the existing setter follows joystick 1,
    // button 3. A rebuilt setter can thus be told from the old one by both numbers.
    auto press = std::make_unique<networkLayer::actionNode>();
    press->trigger = networkLayer::actionTrigger::PRESSED;
    press->actions.push_back(std::make_unique<networkLayer::action>());
    press->actions[0]->type = networkLayer::actionType::SEND_PRESSED;
    press->actions[0]->jctrlMode = networkLayer::joyCtrlMode::VJOY;
    press->actions[0]->joyid1 = 2;
    press->actions[0]->jbutton = 8;
    original->children.push_back(std::move(press));
    project->actionBlockList = { original };
    s.load(project);

    ASSERT_TRUE(networkLayer::actionBlock::resetBasicSettersInProject(10, ctrlType::TOGGLE_BUTTON));
    EXPECT_EQ(original->setters[0].jbutton, 3) << "a block the setter thread may hold is left alone";
    // The block is fetched from the view again because the rebuilt one is a different object; the
    // pointer in hand still shows the old setter.
    auto published = s.manager().view()->block(10);
    ASSERT_TRUE(published);
    EXPECT_NE(published, original);
    ASSERT_EQ(published->setters.size(), 1u);
    EXPECT_EQ(published->setters[0].joyid1, 2);
    EXPECT_EQ(published->setters[0].jbutton, 8);

    // New default blocks draw their identifiers from the project's counter.
    const std::int64_t next = s.manager().nextActionBlockID();
    EXPECT_EQ(networkLayer::actionBlock::createBasic(
                  ctrlType::BUTTON, networkLayer::joyCtrlMode::TARVIC, true, nullptr)
                  ->ID,
        next);
}

} // namespace
