// Edit mode's colour picker: one frame of a drag across the square recolouring a control among 200.
#include "editmode/ColorPickerPanel.h"
#include "engine/ui/HSVPicker.h"
#include "engine/ui/Image.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"
#include "tests/support/EditModeScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

// 200 buttons in a grid over screen 1.
std::shared_ptr<networkLayer::template_> crowdedProject()
{
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    for (int i = 0; i < 200; ++i) {
        auto button = livetest::control(i + 1, ctrlType::BUTTON, -1);
        // Ten full rows of twenty: button 200 has i = 199, which is column 19 of row 9, at 0.95,
        // 0.9.
        const float x = (i % 20) * 0.05f, y = (i / 20) * 0.1f;
        button->anchMin = { x, y };
        button->anchMax = { x + 0.04f, y + 0.08f };
        controls.push_back(button);
    }
    return livetest::projectOf(controls, {});
}

// Each frame the pointer moves on across the square, the picker raises its colour and the
// listener paints the control's image with it, as the property window routes it.
void BM_SquareDragRecolouringAControl(benchmark::State& state)
{
    EditModeScene s;
    s.load(crowdedProject());
    s.switchEditMode(true);
    engine::SceneObject* holder = s.scene().build([&] {
        engine::SceneObject* o = s.scene().createUiObject("PickerHolder", &s.canvas());
        // Anchor and pivot are both the upper left corner and the offset is zero, so the picker's
        // corner is pinned to that of the canvas whatever the canvas size.
        o->rectTransform()->setAnchors({ 0, 1 }, { 0, 1 });
        o->rectTransform()->setPivot({ 0, 1 });
        o->rectTransform()->setAnchoredPosition(glm::vec2(0));
        o->rectTransform()->setSizeDelta({ 440, 400 });
        shell::widgets::windowLayer(*o, shell::windowOrder::window);
        return o;
    });
    engine::SceneObject* root = buildColorPickerPanel(s.scene(), holder);
    auto* picker = root->getComponent<engine::ui::HSVPicker>();
    auto* target = s.control(7)->getComponent<engine::ui::Image>();
    if (!target) {
        state.SkipWithError("the control has no image");
        return;
    }
    std::size_t recolours = 0;
    // The listener keeps a handle and resolves it on each call, so an image that no longer exists
    // is skipped and not counted. The counter is captured by reference and read after the drag to
    // prove that the painting took place.
    picker->onValueChanged().connect(
        [h = engine::Handle<engine::ui::Image>(target), &recolours](glm::vec4 c) {
            if (auto* image = h.get()) {
                image->setColor(c);
                ++recolours;
            }
        });
    picker->AssignColor({ 0.2f, 0.6f, 0.9f, 1 });
    // Gives the layout a frame before the square's corners are read from it.
    s.step();

    const auto corners = root->findPart("SVSquare")->rectTransform()->worldCorners();
    // Corners 0 and 2 are diagonal opposites, the lowest and highest x and y, and so bound the
    // whole square.
    const glm::vec2 lo(corners[0]), hi(corners[2]);
    glm::vec2 at = lo + (hi - lo) * 0.1f;
    // The button stays down until after the loop, so each later move continues this one drag.
    s.input().press(at);
    s.step();
    std::vector<double> frames;
    // Unequal steps make the two axes turn at different moments, so the path spreads over the
    // square and changes both coordinates of the colour.
    glm::vec2 d(5.0f, 3.0f);
    for (auto _ : state) {
        at += d;
        // Each axis turns by itself within 2 units of an edge. With hi.x at 300, a move from 296
        // to 301 passes 298 and flips d.x to -5; this frame still uses 301, and the next returns
        // to 296.
        for (int a = 0; a < 2; ++a)
            if (at[a] > hi[a] - 2 || at[a] < lo[a] + 2)
                d[a] = -d[a];
        s.input().move(at);
        // The samples cover the step alone, whereas the library's own time also includes moving
        // the pointer.
        const auto start = std::chrono::steady_clock::now();
        s.step();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    s.input().release();
    s.step();
    // Fewer recolours than frames means some frames did no painting, and their short times would
    // make the figures look better than a real drag.
    if (recolours < frames.size()) {
        state.SkipWithError("the drag did not recolour the control every frame");
        return;
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        // With 200 frames the index is 198, the second slowest; with a single frame it is 0.
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    }
}
BENCHMARK(BM_SquareDragRecolouringAControl)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
