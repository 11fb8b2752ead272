// The multi-position switch built from records: taps, both modes, edit mode, updates, removal.
#include "controls/DragPanel.h"
#include "controls/MultiSwitchRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "project/ProjectActionControls.h"
#include "tests/controls/LiveScene.h"

#include <utility>
#include <vector>

using namespace livetest;
using networkLayer::ctrlType;

namespace {

// (joystick button, pressed) as the link saw them.
using Sent = std::vector<std::pair<std::int32_t, bool>>;

// Switch 1 with positions 2, 3 and 4, whose blocks 12, 13 and 14 press joystick buttons 1 to 3.
class Switch : public ::testing::Test {
protected:
    // Builds the whole switch from records and finds its renderer. With toggleGroup a position
    // keeps its button down until another one is selected; without it the button is let go five
    // frames after the press.
    void load(bool toggleGroup = true)
    {
        auto sw = control(1, ctrlType::MULTI_SWITCH_RENDERER, -1);
        sw->anchMin = { 0.2f, 0.2f };
        sw->anchMax = { 0.5f, 0.6f };
        sw->MultiSwitchAsToggleGroupe = toggleGroup;
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls { sw };
        std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks;
        for (std::int32_t i = 0; i < 3; ++i) {
            // One index drives all the numbers: i = 1 gives control 3 with child position 1, text
            // P2 and block 13, which presses button 2.
            auto p = control(2 + i, ctrlType::MULTI_SWITCH_POSITION, 12 + i, -1);
            p->onMultiSwitchRendererID = 1;
            p->childPos = i;
            p->anchMin = { 0, 0 };
            p->anchMax = { 1, 1 };
            p->text = "P" + std::to_string(i + 1);
            controls.push_back(p);
            blocks.push_back(buttonBlock(12 + i, i + 1));
        }
        // Comes before the load because loading already leads to a run, that of position 1.
        s.handOverEachRun();
        s.load(projectOf(controls, blocks));
        renderer = s.control(1)->getComponentInChildren<MultiSwitchRenderer>(true);
        ASSERT_NE(renderer, nullptr);
    }
    // Past the selection of position 1 that follows a load, and its runs (a momentary
    // release included).
    void settle(std::size_t expected)
    {
        // Twenty frames cover the ten before the first run and the five before a momentary
        // release. So expected is 1 in toggle mode (a press) and 2 in momentary mode (press and
        // release).
        s.step(20);
        ASSERT_TRUE(s.link->waitFor(expected));
    }
    // Positions count from 1 here and keep their number after others are deleted, since it is tied
    // to the control ID: position(2) is control 3. A deleted position can come back null, which
    // visible() allows for.
    engine::SceneObject* position(int number) { return s.control(1 + number); }
    int visible()
    {
        int shown = 0;
        // Gives the number of the one active position, 0 if there is none and -1 if there are
        // several. Once two were found the result stays -1, so a switch showing two positions
        // can't pass for a valid one.
        for (int n = 1; n <= 3; ++n)
            if (position(n) && position(n)->activeSelf())
                shown = shown ? -1 : n;
        return shown;
    }
    glm::vec2 centreOf(const engine::RectTransform* r) const
    {
        // Uses the centre of the rectangle, not the transform's origin, which lies elsewhere when
        // the pivot is not in the middle.
        return glm::vec2(r->transform().transformPoint(glm::vec3(r->rect().center(), 0)));
    }
    glm::vec2 onPositions() const { return centreOf(renderer->multiSwitchPosListRT.get()); }
    glm::vec2 onDragArea() const { return centreOf(renderer->dragPanelScript->rectTransform()); }
    void tap(int pointer = 0)
    {
        // Press and release get a frame each, so that the switch handles them as two separate
        // events.
        s.input().press(onPositions(), pointer);
        s.step();
        s.input().release(pointer);
        s.step();
    }
    Sent sent()
    {
        Sent out;
        for (const auto& c : s.link->snapshot())
            out.emplace_back(c.command.jbutton, c.command.status);
        return out;
    }

    LiveScene s;
    MultiSwitchRenderer* renderer { nullptr };
};

TEST_F(Switch, TapsWalkThePositionsReleasingTheOldOneInListeningOrder)
{
    load();
    settle(1);
    EXPECT_EQ(visible(), 1);
    EXPECT_EQ(sent(), (Sent { { 1, true } })) << "position 1 runs ten frames after the load";
    for (int expected : { 2, 3, 1 }) {
        tap();
        EXPECT_EQ(visible(), expected);
        EXPECT_EQ(renderer->activeSwitchNum, expected);
    }
    ASSERT_TRUE(s.link->waitFor(7));
    // One press from the load and two commands for each of three taps make seven. On the wrap from
    // 3 to 1 the press comes before the release, because position 1 listens before position 3;
    // going up, the release comes first.
    EXPECT_EQ(sent(),
        (Sent {
            { 1, true }, { 1, false }, { 2, true }, { 2, false }, { 3, true }, { 1, true }, { 3, false } }));
}

TEST_F(Switch, MomentaryModeReleasesFiveFramesLaterAndTheOldPositionGetsNothing)
{
    load(false);
    settle(2);
    EXPECT_EQ(sent(), (Sent { { 1, true }, { 1, false } }));
    s.input().press(onPositions());
    s.step();
    ASSERT_TRUE(s.link->waitFor(3));
    s.input().release();
    s.step(3);
    EXPECT_EQ(sent().size(), 3u) << "the release waits five frames";
    s.step(3);
    ASSERT_TRUE(s.link->waitFor(4));
    // Leaving position 1 adds no second release for button 1: in this mode its release was already
    // sent after its own press.
    EXPECT_EQ(sent(), (Sent { { 1, true }, { 1, false }, { 2, true }, { 2, false } }));
}

TEST_F(Switch, AMomentaryReleaseIsOwedEvenWhenItsPositionGoes)
{
    load(false);
    settle(2);
    tap();
    // The tap has just pressed button 2 and its release is still waiting, so the position goes
    // away in between.
    s.manager().removeControl(position(2));
    s.step(8);
    // Position 3, shown in its place, runs as a tap would.
    ASSERT_TRUE(s.link->waitFor(6));
    // Button 3 goes down before button 2 is let go: the replacement runs within the five frames
    // that the owed release waits.
    EXPECT_EQ(
        sent(), (Sent { { 1, true }, { 1, false }, { 2, true }, { 3, true }, { 2, false }, { 3, false } }));
}

TEST_F(Switch, ADroppedSwitchGivesAPositionWithoutABlockADefaultOne)
{
    load();
    s.step();
    auto* p = position(3)->getComponent<MultiSwitchPsotionScript>();
    ASSERT_NE(p->ctrlData, nullptr);
    // -1 stands for no block. Position 1 keeps its own, to show that the drop fills in only what
    // is absent.
    p->ctrlData->actionBlockID = -1;
    const std::int32_t kept = position(1)->getComponent<MultiSwitchPsotionScript>()->ctrlData->actionBlockID;
    renderer->dragPanelScript->OnNotTamplateAnymore();
    EXPECT_NE(p->ctrlData->actionBlockID, -1);
    EXPECT_NE(s.manager().getActionBlock(p->ctrlData->actionBlockID), nullptr);
    EXPECT_EQ(position(1)->getComponent<MultiSwitchPsotionScript>()->ctrlData->actionBlockID, kept);
}

TEST_F(Switch, EditModeCyclesWithoutRunsAndASecondaryPressSelectsTheVisiblePosition)
{
    load();
    // The run that follows the load has to be over before edit mode starts, as the last check
    // counts it as the single command.
    settle(1);
    Edit::editMode = true;
    tap();
    tap();
    EXPECT_EQ(visible(), 3);
    tap(engine::mouseRightPointer);
    EXPECT_EQ(visible(), 3) << "a secondary press does not cycle";
    EXPECT_EQ(Edit::contextualMenuParent.get(), position(3));
    s.input().press(onDragArea(), engine::mouseRightPointer);
    s.step();
    s.input().release(engine::mouseRightPointer);
    s.step();
    EXPECT_EQ(Edit::contextualMenuParent.get(), s.control(1)) << "on the drag area the switch itself";
    Edit::editMode = false;
    s.step(3);
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(Switch, APickOnAPositionHandsTheSwitchOnce)
{
    load();
    settle(1);
    Edit::editMode = true;
    Edit::pickMode = true;
    std::vector<std::int32_t> picked;
    // The callback holds a reference to the local vector, so it is cleared again before the test
    // ends. The ID expected is 1, the switch, though the tap lands on a position.
    Edit::setPickCallback([&](std::int32_t ID) { picked.push_back(ID); });
    tap();
    Edit::pickMode = false;
    Edit::setPickCallback(nullptr);
    Edit::editMode = false;
    EXPECT_EQ(picked, std::vector<std::int32_t> { 1 });
}

TEST_F(Switch, UpdatesSelectAPositionAndNumbersNoPositionHasAreIgnored)
{
    load();
    settle(1);
    // The setters' road: the component found above a position.
    project::ProjectActionControls lookups(
        engine::Handle<templateGlobalManager>(&s.manager()), std::make_shared<project::RegistryViewSlot>());
    // The search starts at a position, yet must end at the renderer that owns it, the same object
    // the test holds.
    EXPECT_EQ(lookups.updatableIn(*position(2), networkLayer::updatableComponent::MultiSwitchRenderer),
        static_cast<networkLayer::IUpdatable*>(renderer));
    networkLayer::UpdatableArgs u;
    // updateBool1 has to be true for a selection to happen, as the later call with false shows;
    // updateInt1 is the position, counted from 1.
    u.updateBool1 = true;
    u.updateInt1 = 2;
    renderer->SilentUpdate(u);
    EXPECT_EQ(visible(), 2);
    // Just below the range 1 to 3, just above it, and -1; neither kind of update may move the
    // selection.
    for (int outside : { 0, 4, -1 }) {
        u.updateInt1 = outside;
        renderer->NoisyUpdate(u);
        renderer->SilentUpdate(u);
        EXPECT_EQ(visible(), 2) << outside;
    }
    u.updateBool1 = false;
    u.updateInt1 = 1;
    renderer->NoisyUpdate(u);
    EXPECT_EQ(visible(), 2);
    u.updateBool1 = true;
    u.updateInt1 = 3;
    renderer->NoisyUpdate(u);
    EXPECT_EQ(visible(), 3);
    EXPECT_EQ(renderer->activeSwitchNum, 3);
    // The silent selection left position 1 pressed: the noisy one releases it.
    ASSERT_TRUE(s.link->waitFor(3));
    // Position 2 leaves no trace at all: it was selected silently, so it was neither pressed nor
    // released.
    EXPECT_EQ(sent(), (Sent { { 1, true }, { 1, false }, { 3, true } }));
}

TEST_F(Switch, DeletingTheVisiblePositionShowsTheNextAndTheLastTakesTheSwitch)
{
    load();
    settle(1);
    s.manager().removeControl(position(1));
    s.step(3);
    EXPECT_EQ(visible(), 2);
    // Numbers are counted among the positions left, so what was position 2 is now number 1.
    EXPECT_EQ(renderer->activeSwitchNum, 1) << "the number follows the visible position";
    // A hidden one goes: the visible one stays.
    s.manager().removeControl(position(3));
    s.step(3);
    EXPECT_EQ(visible(), 2);
    tap();
    EXPECT_EQ(visible(), 2) << "one position left: it is selected again";
    s.manager().removeControl(position(2));
    s.step(3);
    // A switch with no positions is not kept: it goes with its last one.
    EXPECT_EQ(s.control(1), nullptr);
}

TEST_F(Switch, APressedPositionRepeatsAtItsInterval)
{
    load();
    s.step();
    auto* p = position(1)->getComponent<MultiSwitchPsotionScript>();
    // Set one frame after the load, ahead of the first run, so that this very selection starts the
    // repeating.
    p->repeatPressedTrigger = true;
    p->repeatPressedTriggerDelay = 0.5f;
    settle(1);
    // Frames of 1/60 s: the first repeat half a second after the selection, then each half second.
    s.step(64);
    ASSERT_TRUE(s.link->waitFor(3));
    // With the first press near frame 10, the repeats fall near 40 and 70. These two frames end
    // near 87, short of a fourth press near 100. The repeats are presses alone, with no release
    // between them.
    s.step(2);
    EXPECT_EQ(sent(), (Sent { { 1, true }, { 1, true }, { 1, true } }));
}

} // namespace
