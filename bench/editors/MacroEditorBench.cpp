// The macro editor on a first root whose chain holds 100 nodes of two actions each: opening
// to the first laid-out frame, and a node operation's rebuild of the chain.
#include "controls/Edit.h"
#include "editors/EditorTemplates.h"
#include "editors/macroEditor.h"
#include "tests/support/ProjectScene.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using networkLayer::actionNode;

// Times the macro editor on a button whose action block is one deep chain of 100 nodes. A fixture
// builds the block, loads it as part of a project and instantiates the editor under the canvas.
// One benchmark opens the editor and steps a frame each round, cancelling it untimed; the other
// opens it once and then moves a node down and up in turn, with a frame after each move.
std::shared_ptr<networkLayer::actionBlock> longChain(std::int32_t ID, int nodes)
{
    auto b = std::make_shared<networkLayer::actionBlock>();
    b->ID = ID;
    std::unique_ptr<actionNode> head;
    // Builds from the innermost node outwards: each new node takes the chain so far as its only
    // child. The node made last is therefore the head and the only one with PRESSED; for 100 nodes
    // it carries button 100 and the leaf button 1. At least one node is needed, or a null child
    // would go into the block.
    for (int i = 0; i < nodes; ++i) {
        auto n = std::make_unique<actionNode>();
        n->trigger
            = i + 1 == nodes ? networkLayer::actionTrigger::PRESSED : networkLayer::actionTrigger::ALWAYS;
        n->waitTicks = 5;
        for (int k = 0; k < 2; ++k) {
            auto a = std::make_unique<networkLayer::action>();
            a->type
                = k == 0 ? networkLayer::actionType::SEND_PRESSED : networkLayer::actionType::SEND_RELEASED;
            a->jctrlMode = networkLayer::joyCtrlMode::VJOY;
            a->joyid1 = 1;
            a->jbutton = i + 1;
            n->actions.push_back(std::move(a));
        }
        if (head)
            n->children.push_back(std::move(head));
        head = std::move(n);
    }
    b->children.push_back(std::move(head));
    // Runs last, once the whole tree hangs from the block.
    b->resetActionNodeParentHood();
    return b;
}

struct MacroBenchScene {
    uitest::ProjectScene s { { 1920, 1080 } };
    editors::macroEditor* editor { nullptr };
    std::shared_ptr<networkLayer::templateCtrl> ctrl;

    MacroBenchScene()
    {
        editors::installEditorTemplates(s.prefabs());
        Edit::editMode = true;
        auto c = uitest::record(12, networkLayer::ctrlType::BUTTON);
        c->actionBlockID = 5;
        auto project = uitest::projectOf({ c });
        project->type = networkLayer::templateType::VIRTUAL_JOYSTICK;
        // The block's ID 5 must match the actionBlockID set on control 12 above.
        project->actionBlockList = { longChain(5, 100) };
        s.load(project);
        s.step();
        engine::SceneObject* GO = nullptr;
        // Fills GO and ctrl; ctrl is kept because each open() hands it to the editor.
        s.manager().getControlData(12, GO, ctrl);
        engine::SceneObject* root = s.prefabs().macroShadingPanel.instantiate(s.scene());
        root->setParent(&s.canvas(), false);
        editor = root->getComponent<editors::macroEditor>();
    }
    // Edit::editMode is static, so it is put back for whatever runs next in the process.
    ~MacroBenchScene() { Edit::editMode = false; }
    void open()
    {
        editor->loadWindow(ctrl);
        editor->object()->setActive(true);
        s.step();
    }
};

void BM_MacroEditorOpenOn100NodeChain(benchmark::State& state)
{
    MacroBenchScene b;
    for (auto _ : state) {
        b.open();
        state.PauseTiming();
        b.editor->cancelClick();
        b.s.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MacroEditorOpenOn100NodeChain)->Unit(benchmark::kMillisecond);

void BM_MacroEditorNodeMoveRebuild(benchmark::State& state)
{
    MacroBenchScene b;
    b.open();
    bool down = true;
    for (auto _ : state) {
        // Read anew each round, so no node pointer is carried over from before a move.
        actionNode* head = b.editor->currentlyEditedAN;
        if (down)
            b.editor->moveActionNodeDown(head);
        else
            b.editor->moveActionNodeUp(head->children.front().get());
        // Alternating keeps the moves from all going one way along the chain. The up round takes
        // the first child of the edited node, so that node must have one.
        down = !down;
        b.s.step();
    }
}
BENCHMARK(BM_MacroEditorNodeMoveRebuild)->Unit(benchmark::kMillisecond);

} // namespace
