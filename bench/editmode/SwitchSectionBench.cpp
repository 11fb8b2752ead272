// The property window opened on a 16-position switch and on a mouse pad, and a position added
// beside the switch's 16 rows.
#include "controls/Edit.h"
#include "controls/MultiSwitchRenderer.h"
#include "editmode/EditTextPanel.h"
#include "editmode/MuiltiSwitchEditPanelScript.h"
#include "editmode/PadSwitchSections.h"
#include "editmode/PropertyWindow.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/PropertyWindowDoubles.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

// Measures the property window on a multi-position switch and on a mouse pad, and the adding of a
// position to the switch while the window is open. The benchmarks share one fixture, which builds
// the window and its sections, loads the project, turns edit mode on and points the static
// Edit::contextualMenuParent at the switch. Each round times one window call plus one scene step,
// then checks and restores the state with the benchmark's timer paused. The collected times end up
// as a median and a maximum.
constexpr std::int32_t switchID = 100;
constexpr std::int32_t mousePadID = 200;
constexpr int positions = 16;

std::shared_ptr<networkLayer::template_> sixteenPositionSwitch()
{
    auto sw = livetest::control(switchID, ctrlType::MULTI_SWITCH_RENDERER, -1);
    sw->anchMin = { 0.55f, 0.3f };
    sw->anchMax = { 0.8f, 0.7f };
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls { sw };
    for (int i = 0; i < positions; ++i) {
        // The positions get IDs 101 to 116, well short of the mouse pad's 200. They are tied to
        // the switch by onMultiSwitchRendererID, and childPos gives their order from 0, so the
        // position with childPos 0 is labelled P1.
        auto p = livetest::control(switchID + 1 + i, ctrlType::MULTI_SWITCH_POSITION, -1, -1);
        p->onMultiSwitchRendererID = switchID;
        p->childPos = i;
        p->anchMin = { 0, 0 };
        p->anchMax = { 1, 1 };
        p->text = "P" + std::to_string(i + 1);
        controls.push_back(p);
    }
    auto mouse = livetest::control(mousePadID, ctrlType::MOUSE_PAD, -1);
    mouse->anchMin = { 0.55f, 0.72f };
    mouse->anchMax = { 0.95f, 0.98f };
    controls.push_back(mouse);
    return livetest::projectOf(controls, {});
}

// Holds the scene and a plain pointer to the window built in it, so the pointer must not be used
// after the fixture is gone.
struct Scene {
    EditModeScene s;
    EditTextPanel* window { nullptr };

    Scene()
    {
        window = editmode::buildPropertyWindow(s.scene());
        editmode::buildPadAndSwitchSections(*window);
        window->pickerPanel->addComponent<edittest::FakeColorPicker>();
        s.step();
        s.manager().addCtrlTemplate(EditModeScene::paletteRecord(ctrlType::MULTI_SWITCH_POSITION), nullptr);
        s.load(sixteenPositionSwitch());
        s.switchEditMode(true);
        Edit::contextualMenuParent = s.control(switchID)->handle();
    }
    // The parent is static and would outlive the fixture. This body runs before the member s is
    // destroyed, so the handle is dropped while its scene still exists.
    ~Scene() { Edit::contextualMenuParent = {}; }
};

// Sorts the caller's vector in place, so the order of the rounds is lost. With 10 times the median
// is element 5, the upper of the two middle ones; with no times no counter is set.
void report(benchmark::State& state, std::vector<double>& times)
{
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["max_ms"] = times.back();
    }
}

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// ImportOldText on the mouse pad and the frame that lays the window out; closed between rounds.
void BM_OpenOnMousePad(benchmark::State& state)
{
    Scene scene;
    // Replaces the switch that the fixture selected; it has to happen before the first
    // ImportOldText. The fixture's destructor clears this value too.
    Edit::contextualMenuParent = scene.s.control(mousePadID)->handle();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.window->ImportOldText();
        scene.s.step();
        times.push_back(since(start));
        state.PauseTiming();
        // Checked before ForceClose, while the section should still be showing.
        if (!scene.window->MousePadParam->activeSelf()) {
            state.SkipWithError("the mouse-pad section did not show");
            break;
        }
        scene.window->ForceClose();
        scene.s.step();
        state.ResumeTiming();
    }
    report(state, times);
}
BENCHMARK(BM_OpenOnMousePad)->Unit(benchmark::kMillisecond);

// ImportOldText and the frame that lays the window out; closed between rounds.
void BM_OpenOnSixteenPositionSwitch(benchmark::State& state)
{
    Scene scene;
    auto* section = scene.window->MultiSwitchRendererParam.get()->getComponent<MuiltiSwitchEditPanelScript>();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.window->ImportOldText();
        scene.s.step();
        times.push_back(since(start));
        state.PauseTiming();
        // Guards the measurement: a window with fewer or more than 16 rows would time a different
        // amount of work.
        if (section->ContentPanelTrans->childCount() != positions) {
            state.SkipWithError("the window did not show a row per position");
            break;
        }
        scene.window->ForceClose();
        scene.s.step();
        state.ResumeTiming();
    }
    report(state, times);
}
BENCHMARK(BM_OpenOnSixteenPositionSwitch)->Unit(benchmark::kMillisecond);

// AddSwitchPos beside 16 rows and the next frame; the added position goes between rounds.
void BM_AddSwitchPosBesideSixteenRows(benchmark::State& state)
{
    Scene scene;
    scene.window->ImportOldText();
    scene.s.step();
    auto* section = scene.window->MultiSwitchRendererParam.get()->getComponent<MuiltiSwitchEditPanelScript>();
    // The switch's own list of positions in the scene, as opposed to the rows in the window. The
    // rounds use it to see whether a position was really added.
    engine::SceneObject* list
        = scene.s.control(switchID)->getComponent<MultiSwitchRenderer>()->multiSwitchPosListRT->object();
    std::vector<double> times;
    std::int64_t added = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        section->AddSwitchPos();
        scene.s.step();
        times.push_back(since(start));
        state.PauseTiming();
        // Counts the rounds in which the list grew beyond 16, for the comparison after the loop.
        added += list->childCount() > positions ? 1 : 0;
        // Children count from 0, so index 16 is the 17th child, the one just added. The test keeps
        // the index in range when nothing was added.
        if (list->childCount() > positions)
            scene.s.manager().removeControl(list->child(positions));
        scene.s.step(2);
        // Sets the section up again after the removal, so that the next round does not start from
        // the rows of 17 positions.
        section->Init(ctrlType::MULTI_SWITCH_RENDERER);
        scene.s.step();
        state.ResumeTiming();
    }
    // Every round stores one time, so added must equal the number of times. A position left behind
    // shows as a child count other than 16.
    if (list->childCount() != positions || added != static_cast<std::int64_t>(times.size()))
        state.SkipWithError("a position was not added, or did not go");
    report(state, times);
}
BENCHMARK(BM_AddSwitchPosBesideSixteenRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
