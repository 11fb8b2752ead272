// The property window opened on a 3D model with 16 models, an inventory and a button with both clip
// sections, and a model added beside 16 rows.
#include "controls/Edit.h"
#include "controls/MeshRendererQEV.h"
#include "editmode/ClipModelInventorySections.h"
#include "editmode/EditTextPanel.h"
#include "editmode/PropertyWindow.h"
#include "editmode/Renderer3DEditPanel.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/PropertyWindowDoubles.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

// Times two actions of the property window, each together with the scene step that follows:
// opening it on a control, and adding a model to a 3D model that has 16. A Window sets up the
// scene and the panel and makes the opened control the context menu's parent for as long as it
// lives. Each round undoes its work while the library's timer is paused, and the separately kept
// frame times give a median and a maximum.
constexpr std::int32_t openedID = 500;
constexpr int models = 16;

// 199 buttons in a grid and one control of `type` in the middle; a 3D model gets 16 models.
std::shared_ptr<networkLayer::template_> screenWith(ctrlType type)
{
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    for (int i = 0; i < 199; ++i) {
        auto button = livetest::control(i + 1, ctrlType::BUTTON, -1);
        // Twenty columns, with integer division choosing the row: i = 45 lands in column 5 of row
        // 2, at 0.25, 0.2. The sizes leave gaps of 0.01 and 0.02 between neighbours.
        const float x = (i % 20) * 0.05f, y = (i / 20) * 0.1f;
        button->anchMin = { x, y };
        button->anchMax = { x + 0.04f, y + 0.08f };
        controls.push_back(button);
    }
    auto opened = livetest::control(openedID, type, -1);
    opened->anchMin = { 0.4f, 0.4f };
    opened->anchMax = { 0.6f, 0.6f };
    controls.push_back(opened);
    if (type == ctrlType::MESH_RENDERER)
        for (int i = 0; i < models; ++i) {
            // The models take IDs 501 to 516, clear of the buttons' 1 to 199 and of the opened
            // control's 500. They refer to their owner by its ID, and childPos gives each a
            // distinct place from 0 to 15.
            auto part = livetest::control(openedID + 1 + i, ctrlType::MESH_HOLDER, -1);
            part->onMeshRenderer3DID = openedID;
            part->childPos = i;
            controls.push_back(part);
        }
    return livetest::projectOf(controls, {});
}

// A scene with its property window, ready to be opened on the control under test. control stays
// null if the loaded scene has no object for openedID, so a benchmark must test it or what depends
// on it before timing.
struct Window {
    explicit Window(ctrlType type)
    {
        panel = editmode::buildPropertyWindow(s.scene());
        editmode::buildClipModelInventorySections(*panel);
        panel->pickerPanel->addComponent<edittest::FakeColorPicker>();
        s.manager().addCtrlTemplate(EditModeScene::paletteRecord(ctrlType::MESH_HOLDER), nullptr);
        s.step();
        s.load(screenWith(type));
        s.switchEditMode(true);
        control = s.control(openedID);
        if (control)
            Edit::contextualMenuParent = control->handle();
    }
    // contextualMenuParent is static and would outlast this scene. The destructor body runs before
    // the members are destroyed, so the handle is cleared while the scene still exists.
    ~Window() { Edit::contextualMenuParent = {}; }

    EditModeScene s;
    EditTextPanel* panel { nullptr };
    engine::SceneObject* control { nullptr };
};

// Sorts the caller's samples in place. The median is the element at size / 2, the upper of the two
// middle ones for an even count: index 5 of 10. With no samples it sets no counters.
void report(benchmark::State& state, std::vector<double>& frames)
{
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["max_ms"] = frames.back();
    }
}

// ImportOldText and the frame that lays the window out; each round a fresh opening.
void BM_OpenToTheNextFrame(benchmark::State& state)
{
    // The benchmark argument carries the control type as an integer, so one function serves the
    // three registered types.
    Window w(static_cast<ctrlType>(state.range(0)));
    if (!w.control) {
        state.SkipWithError("the control was not built");
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.panel->ImportOldText();
        w.s.step();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        // Closing, and the step after it, make the next ImportOldText a fresh opening; neither
        // belongs in the measured time.
        w.panel->ForceClose();
        w.s.step();
        state.ResumeTiming();
    }
    report(state, frames);
}
// A push button (both clip sections), a 3D model with 16 models, an inventory.
BENCHMARK(BM_OpenToTheNextFrame)
    ->Arg(static_cast<int>(ctrlType::BUTTON))
    ->Arg(static_cast<int>(ctrlType::MESH_RENDERER))
    ->Arg(static_cast<int>(ctrlType::INVENTORY_BLOCKS))
    ->Unit(benchmark::kMillisecond);

// Add3DModel beside 16 rows, to the next frame; the new model goes again between rounds.
void BM_AddModelBeside16Rows(benchmark::State& state)
{
    Window w(ctrlType::MESH_RENDERER);
    w.panel->ImportOldText();
    w.s.step();
    auto* section = w.panel->MeshRenderer3DParam.get()->getComponent<Renderer3DEditPanel>();
    // Checked before timing, since with another number of rows the figure would not be the one the
    // benchmark's name promises.
    if (!section || section->MHEPTBD.size() != models) {
        state.SkipWithError("the section does not show 16 rows");
        return;
    }
    engine::SceneObject* list = section->MHLTR.get()->object();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        section->Add3DModel();
        w.s.step();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        // The count test protects the original rows if no row was added. With 17 children the
        // last, index 16, is the new one; it is destroyed at once so that it is gone before Init
        // runs.
        if (list->childCount() > models)
            list->child(list->childCount() - 1)->destroyImmediate();
        section->Init();
        w.s.step();
        state.ResumeTiming();
    }
    report(state, frames);
}
BENCHMARK(BM_AddModelBeside16Rows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
