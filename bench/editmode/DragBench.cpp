// Edit-mode drags: one frame of a drag across 200 controls and six panels, and a palette drop.
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "editmode/DragManager.h"
#include "tests/support/EditModeScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

glm::vec2 centreOf(const engine::SceneObject& o)
{
    const auto c = o.rectTransform()->worldCorners();
    return { (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2 };
}

// 6 panels in a row across the screen, 194 buttons in a grid around and inside them.
std::shared_ptr<networkLayer::template_> crowdedProject()
{
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    std::int32_t ID = 1;
    for (int p = 0; p < 6; ++p) {
        auto panel = livetest::control(ID++, ctrlType::PANEL, -1);
        panel->anchMin = { 0.02f + p * 0.16f, 0.3f };
        panel->anchMax = { 0.16f + p * 0.16f, 0.7f };
        controls.push_back(panel);
    }
    for (int i = 0; i < 194; ++i) {
        auto button = livetest::control(ID++, ctrlType::BUTTON, -1);
        const float x = (i % 20) * 0.05f, y = (i / 20) * 0.1f;
        button->anchMin = { x, y };
        button->anchMax = { x + 0.04f, y + 0.08f };
        if (i % 4 == 0)
            button->onPanelID = 1 + (i / 4) % 6;
        controls.push_back(button);
    }
    return livetest::projectOf(controls, {});
}

// One frame of a drag: the pointer moves on, the control follows on the grid, the search
// runs and re-parents as the pointer crosses panels and screen.
void BM_DragFrameAcross200Controls(benchmark::State& state)
{
    EditModeScene s;
    s.load(crowdedProject());
    s.switchEditMode(true);
    engine::SceneObject* button = s.control(7);
    glm::vec2 at = centreOf(*button);
    s.input().press(at);
    s.step();
    for (int i = 0; i < 3; ++i) {
        at += glm::vec2(20, 0);
        s.input().move(at);
        s.step();
    }
    if (!s.drags().dragOn()) {
        state.SkipWithError("the drag did not begin");
        return;
    }
    engine::SceneObject* screen = s.scene().find("Canvas/allView/Screen1Panel");
    const auto corners = screen->rectTransform()->worldCorners();
    std::vector<double> frames;
    float dx = 7.5f;
    for (auto _ : state) {
        at.x += dx;
        if (at.x > corners[2].x - 20 || at.x < corners[0].x + 20)
            dx = -dx;
        s.input().move(at);
        const auto start = std::chrono::steady_clock::now();
        s.step();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    s.input().release();
    s.step();
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    }
}
BENCHMARK(BM_DragFrameAcross200Controls)->Unit(benchmark::kMillisecond);

// A palette button dragged onto screen 1 and dropped, in a keyboard project: the handle's
// begin (the new entry, the take-over), one move to the drop point and the end (the last
// search, the anchors, the default block), timed alone; the frames between drops that lay
// out the rest of the scene are not.
void BM_PaletteDrop(benchmark::State& state)
{
    EditModeScene s;
    auto project = crowdedProject();
    project->type = networkLayer::templateType::KEYBOARD;
    s.load(project);
    s.switchEditMode(true);
    // Screen 1's upper band, clear of the panels.
    engine::SceneObject* screen = s.scene().find("Canvas/allView/Screen1Panel");
    const auto corners = screen->rectTransform()->worldCorners();
    const glm::vec2 to { (corners[0].x + corners[2].x) / 2, corners[2].y - 20 };
    std::vector<double> drops;
    for (auto _ : state) {
        engine::SceneObject* entry = s.showEntry(ctrlType::BUTTON);
        DragPanel* handle = entry ? entry->getComponent<DragPanel>() : nullptr;
        if (!handle) {
            state.SkipWithError("no palette button");
            break;
        }
        engine::SceneObject* list = entry->parent();
        engine::PointerEvent down;
        down.position = down.pressPosition = centreOf(*entry);
        down.dragging = true;
        engine::PointerEvent there = down;
        there.position = to;
        const auto start = std::chrono::steady_clock::now();
        handle->onBeginDrag(down);
        handle->onDrag(there);
        handle->onEndDrag(there);
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        drops.push_back(seconds * 1000);
        if (entry->parent() == list || entry->getComponent<Edit>()->ctrlData->actionBlockID == -1) {
            state.SkipWithError("the entry was not dropped with its block");
            break;
        }
        entry->destroy();
        s.step(2);
    }
    std::sort(drops.begin(), drops.end());
    if (!drops.empty()) {
        state.counters["median_ms"] = drops[drops.size() / 2];
        state.counters["p99_ms"] = drops[std::min(drops.size() - 1, drops.size() * 99 / 100)];
    }
}
BENCHMARK(BM_PaletteDrop)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
