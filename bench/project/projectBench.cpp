// Loading, clearing and removing controls of a 500-control project, placing an assembly, the joystick recount
// and the assignment panel, headless.
#include "actions/model/action.h"
#include "actions/model/actionNode.h"
#include "connection/networkLayer.h"
#include "connection/sendCommands.h"
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiPasses.h"
#include "project/controlTemplates.h"
#include "project/templateGlobalManager.h"
#include "shell/PrefabManager.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <new>

// Every allocation of the binary is counted while `counting` is on, so a benchmark can give
// the most memory held at once by what it measures.
namespace heap {
// Off except around one save in BM_SaveProject, so timed loops pay only for a relaxed load on each
// allocation and release.
std::atomic<bool> counting { false };
// Net bytes since counting began, not the whole heap. It can go below zero, because a block
// allocated earlier and released while counting is still subtracted.
std::atomic<std::int64_t> live { 0 };
std::atomic<std::int64_t> peak { 0 };

void* take(std::size_t n)
{
    // malloc(0) may return null, which would look like a failure, while operator new must return a
    // valid pointer for size 0.
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    if (counting.load(std::memory_order_relaxed)) {
        // fetch_add returns the value before the addition, so the size is added again: 100 live
        // and a block of 24 give 124. The usable size is used, not `n`, because `give` can ask for
        // the same figure and the two then cancel out.
        const auto now
            = live.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed)
            + static_cast<std::int64_t>(malloc_usable_size(p));
        auto seen = peak.load(std::memory_order_relaxed);
        // A failed exchange reloads `seen`, so the loop ends either when this thread has stored
        // its value or when another has stored one at least as large.
        while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) { }
    }
    return p;
}

void give(void* p) noexcept
{
    if (!p)
        return;
    // The size must be read before the free below, after which the pointer is no longer valid.
    if (counting.load(std::memory_order_relaxed))
        live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
} // namespace heap

// Replaces the global operators for the whole binary. The array and sized forms must go through
// the same pair, since memory from malloc has to be returned with free.
void* operator new(std::size_t n)
{
    return heap::take(n);
}
void* operator new[](std::size_t n)
{
    return heap::take(n);
}
void operator delete(void* p) noexcept
{
    heap::give(p);
}
void operator delete[](void* p) noexcept
{
    heap::give(p);
}
// The size given by the compiler is ignored; `give` asks the allocator, as `take` did.
void operator delete(void* p, std::size_t) noexcept
{
    heap::give(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    heap::give(p);
}

namespace {

using networkLayer::ctrlType;

// Six real screen panels; activation finishes at once.
class Screens : public project::IScreenManager {
public:
    engine::SceneObject* panels[6] {};
    // Screens are numbered from 1 and the array from 0, so screen 6 is panels[5]. Numbers outside
    // 1 to 6 give null.
    engine::SceneObject* screen(std::int32_t n) override
    {
        return n >= 1 && n <= 6 ? panels[n - 1] : nullptr;
    }
    std::int32_t getActiveScreenIndex() override { return 1; }
    void setLoadOnScreenNextLoad(std::int32_t) override { }
    void loadScreenData(const std::vector<std::shared_ptr<networkLayer::screenData>>&) override { }
    // Runs the callback before returning, so no later frame is needed to finish an activation.
    void activateAllControls(std::function<void()> then) override { then(); }
};

// Member order matters: the engine is built on the platform and the clock, so both are declared
// before it and destroyed after it.
struct Scene {
    engine::FakePlatform platform;
    engine::ManualClock clock;
    engine::Engine engine { platform, clock };
    Screens screens;
    // Not owned: the component belongs to an object in the engine's scene.
    templateGlobalManager* manager { nullptr };

    Scene()
    {
        platform.setScreenSize({ 1280, 800 });
        engine::ui::installUiPasses(engine);
        auto& scene = engine.scene();
        scene.build([&] {
            engine::SceneObject* canvas = scene.createUiObject("Canvas");
            canvas->addComponent<engine::Canvas>();
            auto* prefabs = scene.createObject("PrefabManagerGO")->addComponent<shell::PrefabManager>();
            project::installControlTemplates(*prefabs);
            engine::SceneObject* all = scene.createUiObject("allView", canvas);
            // Anchors from 0 to 1 with a zero size delta stretch the rect over its whole parent;
            // the six panels below do the same and so overlap fully.
            all->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
            all->rectTransform()->setSizeDelta(glm::vec2(0));
            for (int i = 0; i < 6; ++i) {
                engine::SceneObject* p
                    = scene.createUiObject("Screen" + std::to_string(i + 1) + "Panel", all);
                p->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
                p->rectTransform()->setSizeDelta(glm::vec2(0));
                screens.panels[i] = p;
            }
            manager = scene.createObject("templateGlobalManagerGO")->addComponent<templateGlobalManager>();
            return 0;
        });
        // Set before the first frame and any load, since the manager reaches the six panels
        // through this pointer. The frame below is run here to keep it out of the timed loops.
        manager->SM = &screens;
        engine.step(1.0 / 60.0);
    }
    // Runs before any member is destroyed. `screens` goes before `engine` in reverse order, so
    // without this the manager could outlive the object its SM points to.
    ~Scene() { engine.shutdown(); }
};

// A control sits either on a screen or on a panel, and the unused field is -1: control(7, BUTTON,
// 2, 5) has onPanelID 5 and screen -1. The ID also serves as child position and block ID, so a
// block with that ID must go with it.
std::shared_ptr<networkLayer::templateCtrl> control(
    std::int32_t ID, ctrlType type, std::int32_t screen, std::int32_t onPanel)
{
    auto c = std::make_shared<networkLayer::templateCtrl>();
    c->ID = ID;
    c->type = type;
    c->screen = onPanel == -1 ? screen : -1;
    c->onPanelID = onPanel;
    c->childPos = ID;
    c->actionBlockID = ID;
    c->anchMin = { 0.1f, 0.1f };
    c->anchMax = { 0.2f, 0.2f };
    return c;
}

// 500 controls of types 1 to 9 over six screens, in panels two deep, one block each. With
// `bigPanel`, the first panel holds 200 of them.
std::shared_ptr<networkLayer::template_> project500(bool bigPanel = false)
{
    auto p = std::make_shared<networkLayer::template_>();
    p->name = "Bench";
    p->gameName = "G";
    const ctrlType leaves[] = { ctrlType::BUTTON, ctrlType::TOGGLE_BUTTON, ctrlType::SLIDER_1D,
        ctrlType::SLIDER_2D, ctrlType::IMAGE, ctrlType::POV, ctrlType::MULTI_AXIS_SLIDER, ctrlType::TEXT };
    std::int32_t id = 1;
    // Per screen an outer panel with an inner panel; the leaves go round screens and panels.
    std::vector<std::int32_t> holders;
    // Takes IDs 1 to 12: screen `s` has outer panel 2s - 1 and inner panel 2s, so the holders are
    // 2, 4, 6, 8, 10 and 12.
    for (std::int32_t s = 1; s <= 6; ++s) {
        const std::int32_t outer = id++;
        p->controlList.push_back(control(outer, ctrlType::PANEL, s, -1));
        const std::int32_t inner = id++;
        p->controlList.push_back(control(inner, ctrlType::PANEL, s, outer));
        holders.push_back(inner);
    }
    // Fills IDs 13 to 500, 488 leaves. With `bigPanel`, 13 to 212 go into panel 1 and the rest
    // straight onto screens. Otherwise leaves with even `i` go into inner panels in turn (0 into
    // panel 2, 2 into panel 4, 12 into panel 2 again) and those with odd `i` onto a screen.
    for (std::size_t i = 0; id <= 500; ++i, ++id) {
        std::int32_t onPanel = -1;
        if (bigPanel)
            onPanel = id <= 212 ? 1 : -1;
        else if (i % 2 == 0)
            onPanel = holders[i / 2 % holders.size()];
        p->controlList.push_back(control(id, leaves[i % 8], 1 + static_cast<std::int32_t>(i % 6), onPanel));
    }
    // Gives every control, panels included, the block that its actionBlockID names.
    for (const auto& c : p->controlList) {
        auto b = std::make_shared<networkLayer::actionBlock>();
        b->ID = c->ID;
        p->actionBlockList.push_back(b);
    }
    return p;
}

void BM_LoadProject(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        // Each load gets new records, made while the timer is paused, so no iteration sees data
        // touched by an earlier one.
        auto p = project500();
        state.ResumeTiming();
        scene.manager->loadSpecifiedTemplate(p, true);
        state.PauseTiming();
        if (scene.manager->allGOList.size() != 500)
            state.SkipWithError("not every control was built");
        // The manager is emptied and a frame run before the next load, both untimed; otherwise the
        // count checked above would not stay at 500.
        scene.manager->clearCurrentTemplate();
        scene.engine.step(1.0 / 60.0);
        state.ResumeTiming();
    }
}
// Five repetitions are run and just their aggregates, such as mean, median and deviation, are
// reported.
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// clearCurrentTemplate and the frame at whose end the objects go.
void BM_ClearProject(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.manager->loadSpecifiedTemplate(project500(), true);
        state.ResumeTiming();
        scene.manager->clearCurrentTemplate();
        scene.engine.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_ClearProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RemovePanelOf200(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.manager->loadSpecifiedTemplate(project500(true), true);
        engine::SceneObject* panel = nullptr;
        std::shared_ptr<networkLayer::templateCtrl> record;
        // Fills `panel` and `record` by reference. ID 1 is the outer panel of screen 1, the one
        // that holds the 200 leaves.
        scene.manager->getControlData(1, panel, record);
        state.ResumeTiming();
        scene.manager->removeControl(panel);
        state.PauseTiming();
        // 202 go: panel 1, its inner panel 2 and the 200 leaves. The check thus also shows that
        // removal reaches what is nested, and 298 controls remain.
        if (scene.manager->allGOList.size() != 500 - 202)
            state.SkipWithError("the panel's controls were not all removed");
        scene.manager->clearCurrentTemplate();
        scene.engine.step(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemovePanelOf200)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The Save button's work: the record of the live scene and the upload command's bytes (no
// connection takes them). 500 controls of the types the factory builds, 500 blocks.
void BM_SaveProject(benchmark::State& state)
{
    Scene scene;
    auto p = project500();
    const ctrlType more[] = { ctrlType::INVENTORY_BLOCKS, ctrlType::MESH_RENDERER, ctrlType::GAUGE,
        ctrlType::PAD8, ctrlType::SAFETY_BUTTON };
    // Visits every tenth record, 50 in all. Indices 0 and 10 are panels and stay as they are,
    // since other controls name them as parents; the other 48 change type, for example index 20 to
    // more[2], GAUGE.
    for (std::size_t i = 0; i < p->controlList.size(); i += 10)
        if (p->controlList[i]->type != ctrlType::PANEL)
            p->controlList[i]->type = more[(i / 10) % std::size(more)];
    scene.manager->loadSpecifiedTemplate(p, true);
    scene.engine.step(1.0 / 60.0);
    // The link is a process-wide setting, so the default one is put back after the saves.
    networkLayer::setCommandLink(nullptr);
    networkLayer::Component nl;
    std::size_t controls = 0;
    for (auto _ : state) {
        // The record is built anew from the scene in each iteration, so both halves of a save are
        // timed.
        auto T = scene.manager->getCurrentTemplate();
        controls = T->controlList.size();
        benchmark::DoNotOptimize(nl.sendSaveProject(*T));
    }
    // One more save, counted: the most memory it held at once beside the document's size.
    heap::live = 0;
    // Both figures are cleared before counting starts, so the peak is measured from here and
    // leaves out the loaded scene.
    heap::peak = 0;
    heap::counting = true;
    double recordPeak = 0;
    {
        auto T = scene.manager->getCurrentTemplate();
        // The peak from building the record alone. `T` stays alive during the send below, so the
        // final peak covers the record and the command's bytes together.
        recordPeak = static_cast<double>(heap::peak.load());
        benchmark::DoNotOptimize(nl.sendSaveProject(*T));
    }
    // Switched off before the document text is made for its size, which would otherwise raise the
    // peak.
    heap::counting = false;
    networkLayer::setCommandLink(networkLayer::defaultCommandLink());
    if (controls != 500)
        state.SkipWithError("not every control was saved");
    const auto bytes = static_cast<double>(scene.manager->getCurrentTemplate()->ToXmlText().size());
    state.counters["bytes"] = bytes;
    // A ratio: a peak of 3,000,000 bytes for a document of 1,000,000 gives 3.
    state.counters["peakHeapOverDocument"] = static_cast<double>(heap::peak.load()) / bytes;
    state.counters["recordsOverDocument"] = recordPeak / bytes;
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Builds one block with a single node holding all the actions, spread over joysticks, buttons and
// axes. For i = 17 the action is a BUTTON on joystick 2, with jbutton 18 and axis value 2.
// `target` is the control each action names.
std::shared_ptr<networkLayer::actionBlock> blockOfActions(
    std::int32_t ID, std::int32_t count, std::int32_t target)
{
    auto b = std::make_shared<networkLayer::actionBlock>();
    b->ID = ID;
    auto node = std::make_unique<networkLayer::actionNode>();
    for (std::int32_t i = 0; i < count; ++i) {
        auto a = std::make_unique<networkLayer::action>();
        a->jctrlMode = networkLayer::joyCtrlMode::VJOY;
        a->jctrlType = i % 2 ? networkLayer::joyCtrlType::BUTTON : networkLayer::joyCtrlType::AXIS;
        a->joyid1 = 1 + i / 16 % 4;
        a->jbutton = 1 + i % 128;
        a->jaxis1 = static_cast<networkLayer::axis>(1 + i % 8);
        a->targetID = { target };
        node->actions.push_back(std::move(a));
    }
    b->children.push_back(std::move(node));
    return b;
}

// A drop of an assembly of 50 controls (a panel and 49 members inside it), each with its
// own block, turned live as the drag does.
void BM_PlaceAssemblyOf50(benchmark::State& state)
{
    Scene scene;
    auto root = control(1, ctrlType::PANEL, 1, -1);
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> children;
    // Starts with the root's own block, whose actions target member 2; the loop adds one for each
    // member, so 50 blocks go with 49 children.
    std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks { blockOfActions(1, 4, 2) };
    const ctrlType leaves[]
        = { ctrlType::BUTTON, ctrlType::TOGGLE_BUTTON, ctrlType::SLIDER_1D, ctrlType::TEXT };
    for (std::int32_t id = 2; id <= 50; ++id) {
        // All members name control 1 as their panel, so the assembly is one level deep. The type
        // follows the ID: 2 gives leaves[2], SLIDER_1D.
        children.push_back(control(id, leaves[id % 4], 1, 1));
        blocks.push_back(blockOfActions(id, 4, id));
    }
    for (auto _ : state) {
        // The same records and blocks are passed in each iteration; just the objects made from
        // them are new.
        engine::SceneObject* GO = scene.manager->instanciateAssembly(*root, children, blocks, false);
        scene.manager->setTemplate(GO, false);
        state.PauseTiming();
        if (!GO || scene.manager->allGOList.size() != 50)
            state.SkipWithError("the assembly was not placed");
        // Without the clear, the next placement would add to this one and the count would no
        // longer be 50.
        scene.manager->clearCurrentTemplate();
        scene.engine.step(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaceAssemblyOf50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The recount after an output change in a project of 1,000 blocks of four actions.
void BM_RecountJoysticks1000Blocks(benchmark::State& state)
{
    Scene scene;
    auto p = std::make_shared<networkLayer::template_>();
    p->name = "Bench";
    p->gameName = "G";
    for (std::int32_t id = 1; id <= 1000; ++id) {
        auto c = control(id, ctrlType::BUTTON, 1 + id % 6, -1);
        p->controlList.push_back(c);
        // With four actions each, all blocks name the same outputs of joystick 1: axis values 1
        // and 3, buttons 2 and 4. The recount thus meets 4000 actions that share few outputs.
        p->actionBlockList.push_back(blockOfActions(id, 4, id));
    }
    scene.manager->loadSpecifiedTemplate(p, true);
    for (auto _ : state)
        scene.manager->resetJoystickCtrl();
    // Checked after the loop: had the recount dropped blocks, later iterations would have been
    // timed on a smaller project.
    if (scene.manager->allActionBlocks().size() != 1000)
        state.SkipWithError("blocks were pruned");
}
BENCHMARK(BM_RecountJoysticks1000Blocks)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A pointer-down in edit mode on a control whose block drives 64 outputs.
void BM_RebuildAssignmentPanel64(benchmark::State& state)
{
    Scene scene;
    engine::SceneObject* content = nullptr;
    scene.engine.scene().build([&] {
        content = scene.engine.scene().createUiObject("AssignmentContentPanel", nullptr);
        return 0;
    });
    // Set before the timed calls, so the assignment rows have a parent to be built under.
    scene.manager->AssignmentContentPanel = content;
    auto p = std::make_shared<networkLayer::template_>();
    p->name = "Bench";
    p->gameName = "G";
    p->controlList.push_back(control(1, ctrlType::BUTTON, 1, -1));
    // 64 actions spread over joysticks 1 to 4, 16 on each, half of them axes and half buttons.
    p->actionBlockList.push_back(blockOfActions(1, 64, 1));
    scene.manager->loadSpecifiedTemplate(p, true);
    // The project has one control, so it is the first entry. The pointer can be kept because
    // nothing is loaded or cleared during the loop.
    engine::SceneObject* GO = scene.manager->allGOList.at(0).GO.get();
    for (auto _ : state) {
        scene.manager->getAssignmentOfControl(GO);
        state.PauseTiming();
        // An untimed frame between rebuilds lets objects whose removal waits for the end of a
        // frame go, so they do not pile up and slow later iterations.
        scene.engine.step(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildAssignmentPanel64)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
