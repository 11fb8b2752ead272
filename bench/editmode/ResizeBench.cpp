// Edit-mode resizing: one frame of a corner drag on a panel holding 50 controls, 200 on screen.
#include "editmode/ResizeHandles.h"
#include "editmode/ResizePanel.h"
#include "tests/support/EditModeScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

// Times single frames of a held pointer dragging a panel's resize handle back and forth in an
// edit-mode scene. The benchmark loads the project built below, finds the handle on control 1,
// presses its centre and makes a few untimed moves until the resize is active. Each round then
// moves the pointer, times one scene step and stores the milliseconds. After the release the
// stored times are sorted to give a median and a 99th percentile.
glm::vec2 centreOf(const engine::SceneObject& o)
{
    const auto c = o.rectTransform()->worldCorners();
    return { (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2 };
}

// Panel 1 on the left of screen 1 with 50 buttons in its upper left; 149 buttons below it and to
// its right, clear of its corner and of the edit menu on the screen's right side.
std::shared_ptr<networkLayer::template_> panelProject()
{
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    auto panel = livetest::control(1, ctrlType::PANEL, -1);
    panel->anchMin = { 0.05f, 0.3f };
    panel->anchMax = { 0.45f, 0.8f };
    panel->autoresizeChildren = false;
    controls.push_back(panel);
    std::int32_t ID = 2;
    for (int i = 0; i < 50; ++i) {
        auto button = livetest::control(ID++, ctrlType::BUTTON, -1);
        const float x = 0.02f + (i % 10) * 0.07f, y = 0.4f + (i / 10) * 0.11f;
        button->anchMin = { x, y };
        button->anchMax = { x + 0.06f, y + 0.1f };
        button->onPanelID = 1;
        controls.push_back(button);
    }
    // The first 100 stand in rows of 20 that end at y = 0.24, under the panel's lower edge at 0.3.
    // The other 49 stand in rows of 7 starting at x = 0.48, past the panel's right edge at 0.45: i
    // = 108 gives k = 8, so x = 0.51 and y = 0.41.
    for (int i = 0; i < 149; ++i) {
        auto button = livetest::control(ID++, ctrlType::BUTTON, -1);
        const bool below = i < 100;
        const int k = below ? i : i - 100;
        const float x = below ? (k % 20) * 0.035f : 0.48f + (k % 7) * 0.03f;
        const float y = below ? (k / 20) * 0.05f : 0.32f + (k / 7) * 0.09f;
        button->anchMin = { x, y };
        button->anchMax = { x + 0.025f, y + 0.04f };
        controls.push_back(button);
    }
    return livetest::projectOf(controls, {});
}

void BM_ResizePanelFrameWith50Children(benchmark::State& state)
{
    EditModeScene s;
    s.load(panelProject());
    s.switchEditMode(true);
    shell::HardwareManager::gridOn = true;
    engine::SceneObject* panel = s.control(1);
    // A missing panel also ends as a null handle, so the one check below covers both cases.
    engine::SceneObject* handle = panel ? panel->findChild(editmode::resizeHandleName) : nullptr;
    if (!handle) {
        state.SkipWithError("the panel has no resize handle");
        return;
    }
    auto* resizer = handle->getComponent<ResizePanel>();
    const glm::vec2 from = centreOf(*handle);
    glm::vec2 at = from;
    s.input().press(at);
    s.step();
    for (int i = 0; i < 3; ++i) {
        at += glm::vec2(10, -5);
        s.input().move(at);
        s.step();
    }
    if (!resizer->isActive) {
        state.SkipWithError("the resize did not begin");
        return;
    }
    // Taken after the three untimed moves, so the comparison at the end tells of the timed drag
    // and not of its start.
    const glm::vec2 startSize = panel->rectTransform()->rect().size;
    std::vector<double> frames;
    glm::vec2 step { 6.5f, -3.5f };
    for (auto _ : state) {
        at += step;
        // Turns the drag round just past either limit. The pointer starts 30 right of the handle's
        // centre, so the 27th round reaches 205.5 and flips the step; the next round is back at
        // 199, inside the limits, and does not flip it again.
        if (at.x > from.x + 200 || at.x < from.x - 150)
            step = -step;
        s.input().move(at);
        // Started after the pointer move, so the counters cover the scene step alone.
        const auto start = std::chrono::steady_clock::now();
        s.step();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    s.input().release();
    s.step();
    if (panel->rectTransform()->rect().size == startSize)
        state.SkipWithError("the panel did not resize");
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        // With 200 sorted frames the median is element 100 and this is element 198.
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    }
}
BENCHMARK(BM_ResizePanelFrameWith50Children)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
