// Opening the top bar's look editor on a navigation button of a 500-control project: the
// secondary press, the project record built from the live scene, and the fields filled.
#include "editmode/ScreenButtonEditParam.h"
#include "tests/support/EditModeScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

// Times how long a secondary press on a top-bar button takes to open its editor window over a
// project of 500 controls. The project is built in memory and loaded into an edit-mode scene, and
// the button's centre is worked out once. Each round closes the editor untimed, times the press
// with the step that follows, then releases and checks untimed that the editor holds the whole
// project.
glm::vec2 centreOf(const engine::SceneObject& o)
{
    const auto c = o.rectTransform()->worldCorners();
    return { (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2 };
}

// 500 controls over the six screens: push buttons with their blocks, toggles, sliders,
// texts and panels, a tenth of them inside the panels.
std::shared_ptr<networkLayer::template_> largeProject()
{
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks;
    const ctrlType types[]
        = { ctrlType::BUTTON, ctrlType::TOGGLE_BUTTON, ctrlType::SLIDER_1D, ctrlType::TEXT };
    std::int32_t ID = 1;
    // The panels take IDs 1 to 6 in screen order, which the panel links further down rely on.
    for (int screen = 1; screen <= 6; ++screen) {
        auto panel = livetest::control(ID++, ctrlType::PANEL, -1, screen);
        panel->anchMin = { 0.7f, 0.1f };
        panel->anchMax = { 0.95f, 0.9f };
        controls.push_back(panel);
    }
    // Runs until the IDs reach 500: after the 6 panels that is 494 controls, i = 0 to 493.
    for (int i = 0; ID <= 500; ++i) {
        const ctrlType type = types[i % 4];
        std::int32_t block = -1;
        if (type == ctrlType::BUTTON) {
            // Starts at 1000 to keep block IDs apart from the control IDs, which stop at 500.
            block = 1000 + i;
            blocks.push_back(testsupport::buttonBlock(block, 1 + i % 32));
        }
        auto c = livetest::control(ID++, type, block, 1 + i % 6);
        // A grid of 12 by 12 that starts over after 144 controls. Its last column ends at x =
        // 0.59, left of the panels at 0.7.
        const float x = static_cast<float>(i % 12) * 0.05f, y = static_cast<float>((i / 12) % 12) * 0.08f;
        c->anchMin = { x, y };
        c->anchMax = { x + 0.04f, y + 0.07f };
        c->text = "c" + std::to_string(i);
        // The panel's ID equals the control's screen number: i = 10 is on screen 5 and goes into
        // panel 5.
        if (i % 10 == 0)
            c->onPanelID = 1 + i % 6;
        controls.push_back(c);
    }
    return livetest::projectOf(controls, blocks);
}

void BM_OpenScreenButtonEditorOn500Controls(benchmark::State& state)
{
    EditModeScene s;
    ScreenButtonEditParam* editor = buildScreenButtonEditWindow(s.scene(), &s.canvas());
    s.load(largeProject());
    s.switchEditMode(true);
    engine::SceneObject* button = s.screens().screenButtonImage[1]->object();
    const glm::vec2 at = centreOf(*button);
    std::vector<double> opens;
    for (auto _ : state) {
        // Closing comes first in the round, so the first press also meets a closed editor.
        state.PauseTiming();
        editor->ForceClose();
        s.step();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        s.input().press(at, engine::mouseRightPointer);
        s.step();
        opens.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        s.input().release(at, engine::mouseRightPointer);
        s.step();
        if (!editor->screenButtonParamWindow->activeSelf() || !editor->SD || !editor->currentTemplate
            || editor->currentTemplate->controlList.size() < 500) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the editor did not open on the whole project");
            break;
        }
        state.ResumeTiming();
    }
    std::sort(opens.begin(), opens.end());
    if (!opens.empty()) {
        state.counters["median_ms"] = opens[opens.size() / 2];
        state.counters["max_ms"] = opens.back();
    }
}
BENCHMARK(BM_OpenScreenButtonEditorOn500Controls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
