// The rotation section: one frame of a Z-slider drag that turns a control at the view's edge among 200, with
// its bounds check.
#include "controls/Edit.h"
#include "editmode/EditParametersManager.h"
#include "editmode/EditTextPanel.h"
#include "editmode/PropertyWindow.h"
#include "engine/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/PropertyWindowDoubles.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

constexpr std::int32_t turnedID = 500;

// 199 small buttons over the left of screen 1 and a large one flush with its right edge.
std::shared_ptr<networkLayer::template_> edgeProject()
{
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    for (int i = 0; i < 199; ++i) {
        auto button = livetest::control(i + 1, ctrlType::BUTTON, -1);
        const float x = (i % 20) * 0.03f, y = (i / 20) * 0.1f;
        button->anchMin = { x, y };
        button->anchMax = { x + 0.025f, y + 0.08f };
        controls.push_back(button);
    }
    auto turned = livetest::control(turnedID, ctrlType::BUTTON, -1);
    turned->anchMin = { 0.7f, 0.3f };
    turned->anchMax = { 1, 0.7f };
    controls.push_back(turned);
    return livetest::projectOf(controls, {});
}

// The pointer holds the Z slider's handle and moves it a little each frame, clockwise of
// the middle, so that every frame turns the control past the view's right edge and the
// bounds check moves it back and folds it into anchors. Between frames (untimed) the
// control is put back at the edge, so that each frame has the whole correction to do.
void BM_RotationSliderDragWithBoundsCheck(benchmark::State& state)
{
    EditModeScene s;
    EditTextPanel* window = editmode::buildPropertyWindow(s.scene());
    window->pickerPanel->addComponent<edittest::FakeColorPicker>();
    s.step();
    s.load(edgeProject());
    s.switchEditMode(true);
    engine::SceneObject* control = s.control(turnedID);
    if (!control) {
        state.SkipWithError("the control was not built");
        return;
    }
    Edit::contextualMenuParent = control->handle();
    window->ImportOldText();
    s.step();
    // The rotation section is the window's last but one: scroll it into view.
    if (engine::ui::ScrollRect* view = window->sectionsView.get())
        view->setVerticalNormalizedPosition(0);
    s.step(2);

    EditParametersManager& rotation = *window->EPM.get();
    engine::ui::Slider* slider = rotation.rotationSliderZ.get();
    engine::RectTransform* rt = control->rectTransform();
    const glm::vec2 homeMin = rt->anchorMin(), homeMax = rt->anchorMax();
    const auto corners = slider->object()->rectTransform()->worldCorners();
    const glm::vec2 lo(corners[0]), hi(corners[2]);
    const float y = (lo.y + hi.y) / 2;
    // Slider positions 130 to 170 of 360: angles 310 to 350.
    const float from = lo.x + (hi.x - lo.x) * 130 / 360, to = lo.x + (hi.x - lo.x) * 170 / 360;
    float x = (from + to) / 2, dx = 3;
    s.input().press({ x, y });
    s.step();
    // Past the drag threshold before the first timed frame.
    for (int i = 0; i < 5; ++i) {
        x += dx;
        s.input().move({ x, y });
        s.step();
    }
    rt->setAnchors(homeMin, homeMax);

    std::vector<double> frames;
    std::size_t corrected = 0;
    for (auto _ : state) {
        x += dx;
        if (x > to || x < from)
            dx = -dx;
        s.input().move({ x, y });
        const auto start = std::chrono::steady_clock::now();
        s.step();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        if (rt->anchorMin() != homeMin)
            ++corrected;
        rt->setAnchors(homeMin, homeMax);
        state.ResumeTiming();
    }
    s.input().release();
    s.step();
    Edit::contextualMenuParent = {};
    if (corrected < frames.size() * 9 / 10) {
        state.SkipWithError("the drag did not move the control back in on most frames");
        return;
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        state.counters["corrected"] = static_cast<double>(corrected);
    }
}
BENCHMARK(BM_RotationSliderDragWithBoundsCheck)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
