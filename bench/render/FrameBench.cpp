// Frame time of a panel screen of 200 controls (sliced images, labels, sliders) at 1280x800.
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine::render;

namespace {

constexpr int screenWidth = 1280, screenHeight = 800;

// A 32x32 rounded frame, the kind of sprite skins slice for buttons and panels.
struct FrameTexture {
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(32 * 32 * 4, 255);
    FrameTexture()
    {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool edge = x < 3 || y < 3 || x > 28 || y > 28;
                std::uint8_t* p = &rgba[std::size_t((y * 32 + x) * 4)];
                p[0] = p[1] = p[2] = edge ? 90 : 230;
            }
    }
    TextureRef ref() const { return TextureRef { 77, 1, 32, 32, rgba.data(), nullptr, true }; }
};

SlicedQuad sliced(const FrameTexture& texture, Rect rect, Color color)
{
    SlicedQuad quad;
    quad.corners = cornersOf(rect);
    quad.texture = texture.ref();
    quad.borderUv = { 0.25f, 0.25f, 0.25f, 0.25f };
    quad.borderPx = { 8, 8, 8, 8 };
    quad.color = color;
    return quad;
}

// 20 columns by 10 rows; each third control is a slider (track, fill, handle, value text),
// the others buttons or images with a label: what a busy cockpit screen holds.
void buildScreen(DrawList& list, const FrameTexture& texture, int frame)
{
    list.clear();
    list.beginCanvas(0);
    list.fillRect({ { 0, 0 }, { screenWidth, screenHeight } }, Color(0.15f, 0.15f, 0.18f, 1));
    const float cellW = screenWidth / 20.0f, cellH = screenHeight / 10.0f;
    for (int i = 0; i < 200; ++i) {
        const float x = (i % 20) * cellW + 4, y = (i / 20) * cellH + 4;
        const Rect cell { { x, y }, { x + cellW - 8, y + cellH - 8 } };
        list.add(sliced(texture, cell, Color(0.8f, 0.85f, 1, 1)));
        TextRun label;
        label.pixelSize = 14;
        label.color = Color(0, 0, 0, 1);
        if (i % 3 == 2) {
            const float value = float((i * 7 + frame) % 100) / 100.0f;
            list.fillRect({ { x + 8, y + 20 }, { x + cellW - 16, y + 26 } }, Color(0.3f, 0.3f, 0.3f, 1));
            list.fillRect(
                { { x + 8, y + 20 }, { x + 8 + (cellW - 24) * value, y + 26 } }, Color(0.2f, 0.6f, 1, 1));
            list.add(sliced(texture,
                { { x + 4 + (cellW - 24) * value, y + 14 }, { x + 20 + (cellW - 24) * value, y + 32 } },
                Color(1)));
            label.lines.push_back({ std::to_string(int(value * 100)), { x + 8, y + cellH - 28 } });
        } else {
            label.lines.push_back({ i % 3 ? "Gear" : "Flaps", { x + 8, y + cellH - 28 } });
            std::string number = std::to_string(i);
            number.insert(number.begin(), '#');
            label.lines.push_back({ number, { x + 8, y + cellH - 44 } });
        }
        list.add(std::move(label));
    }
    list.endCanvas();
}

void frameTime(benchmark::State& state, GlFlavor flavor)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.width = screenWidth;
    options.height = screenHeight;
    options.hidden = true;
    options.vsync = false;
    options.flavor = flavor;
    auto window = GlWindow::create(options);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    GlRenderer renderer(window->gl());
    const FrameTexture texture;
    DrawList list;
    const glm::ivec2 size = window->drawableSize();
    buildScreen(list, texture, 0);
    renderer.render(list, size, Color(0, 0, 0, 1)); // first frame fills the atlas and uploads
    window->gl().Finish();

    std::vector<double> ms;
    int frame = 0;
    long glyphs = 0, drawCalls = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        buildScreen(list, texture, ++frame);
        renderer.render(list, size, Color(0, 0, 0, 1));
        window->gl().Finish(); // count the rasteriser's work, not just the submission
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        glyphs += renderer.lastFrame().glyphsRasterised;
        drawCalls = renderer.lastFrame().drawCalls;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draw_calls"] = double(drawCalls);
    state.counters["quads"] = renderer.lastFrame().quads;
    // Only digits the first frame had not drawn yet may be rasterised; text stays cached.
    state.counters["glyphs_rasterised_per_frame"] = double(glyphs) / double(ms.size());
}

} // namespace

BENCHMARK_CAPTURE(frameTime, core33, GlFlavor::Core33)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK_CAPTURE(frameTime, es30, GlFlavor::Es30)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// The CPU half alone: building the screen's draw list, without the renderer.
static void buildList(benchmark::State& state)
{
    const FrameTexture texture;
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        buildScreen(list, texture, ++frame);
        benchmark::DoNotOptimize(list.commands().data());
    }
}
BENCHMARK(buildList)->Unit(benchmark::kMicrosecond);
