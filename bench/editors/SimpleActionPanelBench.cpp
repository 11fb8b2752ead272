// The simple action panel of an 8-way pad in joystick mode in a project of 500 blocks: a button
// chosen in a grid, through the recount, the setter rebuild and the redraw to the laid-out frame;
// and the pad first shown in a fresh panel.
#include "editors/EditorTemplates.h"
#include "editors/SimpleActionPanelLayout.h"
#include "editors/panelActionsScript.h"
#include "tests/support/ActionBlockBuilders.h"
#include "tests/support/ProjectScene.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace networkLayer;

// The pad's default shape: a value root, then four presses and four releases on joystick 2.
std::shared_ptr<actionBlock> padBlock(std::int32_t ID)
{
    auto block = std::make_shared<actionBlock>();
    block->ID = ID;
    block->children.push_back(std::make_unique<actionNode>());
    const std::int32_t equals[8] = { 1, 2, 3, 4, 11, 12, 13, 14 };
    for (int i = 0; i < 8; ++i) {
        auto n = std::make_unique<actionNode>();
        n->trigger = actionTrigger::VALUE_EQUALS_INT;
        n->equalsValue1 = equals[i];
        auto a = std::make_unique<action>();
        a->type = i < 4 ? actionType::SEND_PRESSED : actionType::SEND_RELEASED;
        a->jctrlMode = joyCtrlMode::VJOY;
        a->joyid1 = 2;
        a->jbutton = i % 4 + 1;
        n->actions.push_back(std::move(a));
        block->children.push_back(std::move(n));
    }
    block->resetActionNodeParentHood();
    return block;
}

// The project of 499 buttons and the pad, loaded.
void loadPadProject(uitest::ProjectScene& s)
{
    editors::installEditorTemplates(s.prefabs());
    std::vector<std::shared_ptr<templateCtrl>> controls;
    std::vector<std::shared_ptr<actionBlock>> blocks;
    for (std::int32_t ID = 1; ID < 500; ++ID) {
        controls.push_back(uitest::record(ID, ctrlType::BUTTON));
        controls.back()->actionBlockID = ID;
        blocks.push_back(testsupport::buttonBlock(ID, ID % 128 + 1));
    }
    controls.push_back(uitest::record(500, ctrlType::PAD8));
    controls.back()->actionBlockID = 500;
    blocks.push_back(padBlock(500));
    auto project = uitest::projectOf(controls);
    project->type = templateType::VIRTUAL_JOYSTICK;
    project->actionBlockList = blocks;
    s.load(project);
}

void BM_PadGridChoiceToLaidOutFrame(benchmark::State& state)
{
    uitest::ProjectScene s;
    loadPadProject(s);
    editors::panelActionsScript* panel = editors::buildSimpleActionPanel(s.scene(), &s.canvas());
    s.step();
    engine::SceneObject* GO = nullptr;
    std::shared_ptr<templateCtrl> pad;
    s.manager().getControlData(500, GO, pad);
    panel->resetDisplay(pad);
    s.step();
    engine::SceneObject* grid = uitest::UiScene::part(*panel->object(), "buttonButtonBlock1");
    if (!grid || grid->childCount() != 128) {
        state.SkipWithError("the grid was not made");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // Looked up each time: the grid may make its entries anew at a redraw.
        engine::SceneObject* entry = grid->findChild(++n % 2 ? "10" : "11");
        panel->setNewButton(entry->getComponent<engine::ui::Toggle>(), 1);
        s.step();
    }
    if (panel->shownBlock()->children[1]->actions[0]->jbutton != (n % 2 ? 10 : 11))
        state.SkipWithError("the choice was not written");
}
BENCHMARK(BM_PadGridChoiceToLaidOutFrame)->Unit(benchmark::kMillisecond);

// The pad shown in a fresh panel: its four grids made, to the laid-out frame.
void BM_PadPanelFirstShow(benchmark::State& state)
{
    uitest::ProjectScene s;
    loadPadProject(s);
    s.step();
    engine::SceneObject* GO = nullptr;
    std::shared_ptr<templateCtrl> pad;
    s.manager().getControlData(500, GO, pad);
    for (auto _ : state) {
        state.PauseTiming();
        editors::panelActionsScript* panel = editors::buildSimpleActionPanel(s.scene(), &s.canvas());
        s.step();
        state.ResumeTiming();
        panel->resetDisplay(pad);
        s.step();
        state.PauseTiming();
        panel->object()->destroy();
        s.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PadPanelFirstShow)->Unit(benchmark::kMillisecond);

} // namespace
