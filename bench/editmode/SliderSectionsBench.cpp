// The property window with the slider sections opened for each slider-like type on a screen of 200 controls.
#include "controls/Edit.h"
#include "editmode/EditTextPanel.h"
#include "editmode/PropertyWindow.h"
#include "editmode/SliderSections.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/PropertyWindowDoubles.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

constexpr std::int32_t openedID = 500;

// 199 buttons in a grid and one control of `type` in the middle.
std::shared_ptr<networkLayer::template_> screenWith(ctrlType type)
{
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    for (int i = 0; i < 199; ++i) {
        auto button = livetest::control(i + 1, ctrlType::BUTTON, -1);
        const float x = (i % 20) * 0.05f, y = (i / 20) * 0.1f;
        button->anchMin = { x, y };
        button->anchMax = { x + 0.04f, y + 0.08f };
        controls.push_back(button);
    }
    auto opened = livetest::control(openedID, type, -1);
    opened->anchMin = { 0.4f, 0.4f };
    opened->anchMax = { 0.6f, 0.6f };
    controls.push_back(opened);
    return livetest::projectOf(controls, {});
}

// ImportOldText (the sections, the rotation and its bounds check) and the frame that lays the
// window out, alternating with a close so that every round is a fresh opening.
void BM_OpenSliderSections(benchmark::State& state)
{
    const auto type = static_cast<ctrlType>(state.range(0));
    EditModeScene s;
    EditTextPanel* window = editmode::buildPropertyWindow(s.scene());
    editmode::buildSliderSections(*window);
    window->pickerPanel->addComponent<edittest::FakeColorPicker>();
    s.step();
    s.load(screenWith(type));
    s.switchEditMode(true);
    engine::SceneObject* control = s.control(openedID);
    if (!control) {
        state.SkipWithError("the control was not built");
        return;
    }
    Edit::contextualMenuParent = control->handle();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window->ImportOldText();
        s.step();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        window->ForceClose();
        s.step();
        state.ResumeTiming();
    }
    Edit::contextualMenuParent = {};
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["max_ms"] = frames.back();
    }
}
BENCHMARK(BM_OpenSliderSections)
    ->Arg(static_cast<int>(ctrlType::SLIDER_1D))
    ->Arg(static_cast<int>(ctrlType::GAUGE))
    ->Arg(static_cast<int>(ctrlType::ACCELERO))
    ->Arg(static_cast<int>(ctrlType::SLIDER_2D))
    ->Arg(static_cast<int>(ctrlType::MULTI_AXIS_SLIDER))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
