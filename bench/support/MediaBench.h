// What the media benchmarks share: per-frame latency counters and an offscreen GL scene.
#pragma once

#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiPasses.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace mediabench {

// Median and 99th percentile of the measured milliseconds as the run's counters.
inline void reportLatency(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// A hidden window under the offscreen driver with an engine whose UI it draws.
struct OffscreenScene {
    std::unique_ptr<engine::render::GlWindow> window;
    std::unique_ptr<engine::render::GlRenderer> renderer;
    engine::FakePlatform platform;
    std::unique_ptr<engine::Engine> engine;
    engine::render::DrawList list;

    bool open(int width, int height)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::render::WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.vsync = false;
        window = engine::render::GlWindow::create(options);
        if (!window)
            return false;
        renderer = std::make_unique<engine::render::GlRenderer>(
            window->gl(), [](std::string_view name, engine::render::FontStyle style, int size) {
                return engine::ui::FontLibrary::instance().font(
                    name, static_cast<engine::ui::FontStyle>(static_cast<int>(style)), size);
            });
        platform.setScreenSize({ width, height });
        engine = std::make_unique<engine::Engine>(platform);
        engine::ui::installUiPasses(*engine);
        return true;
    }

    // One engine frame, its UI collected and drawn, the GL work finished.
    void frame(double dt)
    {
        engine->step(dt);
        list.clear();
        engine::ui::collectDrawCommands(engine->scene(), list);
        renderer->render(list, window->drawableSize(), engine::render::Color(0, 0, 0, 1));
        window->gl().Finish();
    }
};

} // namespace mediabench
