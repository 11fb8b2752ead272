// Live controls: a press's road from the engine step to the link, and a frame of a screen of 200 controls.
#include "actions/controlManager.h"
#include "actions/model/actionBlock.h"
#include "connection/commandDataBlock.h"
#include "connection/networkLayer.h"
#include "connection/sendCommands.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/InputInjector.h"
#include "engine/RectTransform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiPasses.h"
#include "link/multiThreadManager.h"
#include "project/ProjectSetup.h"
#include "project/templateGlobalManager.h"
#include "shell/ShellSetup.h"
#include "tests/support/ActionBlockBuilders.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace networkLayer;
using clockType = std::chrono::steady_clock;

// Counts the input commands offered, and when the last arrived.
class CountingLink : public ICommandLink {
public:
    // Counts commands and not blocks: a block carrying an X and a Y value adds 2. Items of another
    // type fail the cast and add nothing. The items are built while the lock is held, so a reader
    // never sees half of an offer counted.
    size_t offerToServers(const std::function<SendQueueItems()>& itemsFor) override
    {
        std::lock_guard lock(mutex);
        for (const auto& item : itemsFor())
            if (auto* b = dynamic_cast<commandDataBlock*>(item.get()))
                commands += b->CDList.size();
        // Noted after the items have been built and counted, so the time includes that work.
        lastAt = clockType::now();
        changed.notify_all();
        return 1;
    }
    size_t sendBytesToServers(const std::vector<uint8_t>&) override { return 1; }
    // Waits until the running total reaches the count, for at most ten seconds. The time is given
    // back even on failure, and it is that of the latest offer, so the caller should have just one
    // command outstanding if it is to be that command's time.
    bool waitFor(std::size_t count, clockType::time_point& at)
    {
        std::unique_lock lock(mutex);
        const bool ok = changed.wait_for(lock, std::chrono::seconds(10), [&] { return commands >= count; });
        at = lastAt;
        return ok;
    }

    // Guards the total and the time; the drag benchmark also takes it directly to read the total.
    std::mutex mutex;
    std::condition_variable changed;
    // Counts from the link's creation and is not reset, so callers work with totals or
    // differences.
    std::size_t commands { 0 };
    clockType::time_point lastAt;
};

std::shared_ptr<actionBlock> buttonBlock(std::int32_t ID)
{
    return testsupport::buttonBlock(ID, 3);
}

// The app's scene objects on a fake platform: queues, connection, command queue, shell,
// project manager and main view.
struct App {
    // Builds the scene in one go, with the queues, the connection and the command queue created
    // before the shell and project objects.
    explicit App()
    {
        platform.setScreenSize({ 1280, 800 });
        engine::ui::installUiPasses(engine);
        engine::Scene& scene = engine.scene();
        scene.build([&] {
            scene.createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            scene.createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
            scene.createObject("controlManagerGO")->addComponent<controlManager>();
            shell::buildShellObjects(scene);
            project::buildProjectObjects(scene);
        });
        // One frame passes so that the components have started before a project is loaded.
        engine.step(1.0 / 60.0);
    }
    // The engine is shut down while the platform and the engine's own members still exist.
    ~App() { engine.shutdown(); }
    // Goes through the project manager's static pointer, so the App must have been built first.
    // The four frames after it let work that is put off to later frames finish before anything is
    // timed.
    void load(std::shared_ptr<template_> p)
    {
        templateGlobalManager::TGMStatic->loadSpecifiedTemplate(std::move(p), true);
        for (int i = 0; i < 4; ++i)
            engine.step(1.0 / 60.0);
    }

    // Must stay above the engine, which is initialised with it and has to be destroyed first.
    engine::FakePlatform platform;
    engine::Engine engine { platform };
};

// Makes one control on screen 1. The two corners are anchors, fractions of the area it lies in,
// and the block number must match an action block of the project; the panels here pass -1 because
// they have none.
std::shared_ptr<templateCtrl> control(
    std::int32_t ID, ctrlType type, glm::vec2 min, glm::vec2 max, std::int32_t block)
{
    auto c = std::make_shared<templateCtrl>();
    c->ID = ID;
    c->type = type;
    c->screen = 1;
    c->actionBlockID = block;
    c->anchMin = { min.x, min.y };
    c->anchMax = { max.x, max.y };
    // Colours and labels as a user's project has them, so that every part is drawn.
    c->backgroundColor = { 0.85f, 0.85f, 0.85f, 1 };
    c->foregroundColor = { 0.2f, 0.6f, 1, 1 };
    c->handleColor = { 0.25f, 0.25f, 0.25f, 1 };
    c->fontColor = { 0, 0, 0, 1 };
    c->fontSize = 14;
    c->text = "Gear " + std::to_string(ID);
    return c;
}

// Puts the unit in the counter's name, as in median_us. With 500 sorted samples the median is
// element 250 and p99 is element 495. An empty set adds no counters, for instance when the first
// press fails.
void reportPercentiles(benchmark::State& state, std::vector<double>& samples, const char* unit)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters[std::string("median_") + unit] = samples[samples.size() / 2];
    state.counters[std::string("p99_") + unit]
        = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// From the engine step that delivers a press on a live push button (routing, bridge,
// sequential thread, block, command thread) to its block at the link.
void BM_TouchToLink(benchmark::State& state)
{
    auto link = std::make_shared<CountingLink>();
    setCommandLink(link);
    {
        // The inner scope ends the App before the default link is put back, so its threads meet
        // the counting link throughout.
        App app;
        auto p = std::make_shared<template_>();
        p->name = "Bench";
        p->gameName = "G";
        // The button's last argument, 10, is the ID of the action block in the next line; that is
        // how a press finds its actions.
        p->controlList = { control(1, ctrlType::BUTTON, { 0.4f, 0.4f }, { 0.6f, 0.6f }, 10) };
        p->actionBlockList = { buttonBlock(10) };
        app.load(p);
        engine::InputInjector input(app.engine);
        const glm::vec2 at { 640, 300 };
        std::vector<double> us;
        // The total the link should have reached. A press and a release send one command each, so
        // the first iteration waits for 1 and then 2, the next for 3 and then 4.
        std::size_t expected = 0;
        for (auto _ : state) {
            input.press(at);
            // Started after the press has been injected, so the sample begins with the step that
            // delivers it.
            const auto start = clockType::now();
            app.engine.step(1.0 / 60.0);
            clockType::time_point arrived;
            // Comparing with a running total also works when the command arrives before the wait
            // begins.
            if (!link->waitFor(++expected, arrived)) {
                state.SkipWithError("the press never reached the link");
                break;
            }
            us.push_back(std::chrono::duration<double, std::micro>(arrived - start).count());
            state.PauseTiming();
            // The button is let go off the clock, so that the next iteration begins with a new
            // press.
            input.release();
            app.engine.step(1.0 / 60.0);
            // The release's command is awaited too; if it came in late, it would be taken for the
            // next press and give too short a time.
            link->waitFor(++expected, arrived);
            state.ResumeTiming();
        }
        reportPercentiles(state, us, "us");
    }
    setCommandLink(defaultCommandLink());
}

// A 60 fps drag on a live 2D pad, four moves a frame for 600 frames paced at the display's
// rate, its block sending X and Y through the command queue's merging: the commands that
// reach the link per frame (two: one per axis).
void BM_Slider2DDrag(benchmark::State& state)
{
    auto link = std::make_shared<CountingLink>();
    setCommandLink(link);
    {
        App app;
        auto block = std::make_shared<actionBlock>();
        block->ID = 10;
        auto n = std::make_unique<actionNode>();
        // The action fires on each change of value and sends both of the pad's axes, X and Y, to
        // the same joystick.
        n->trigger = actionTrigger::VALUE_CHANGED;
        auto a = std::make_unique<action>();
        a->type = actionType::SEND_VALUE;
        a->jctrlMode = joyCtrlMode::VJOY;
        a->joyid1 = a->joyid2 = 1;
        a->jaxis1 = axis::X;
        a->jaxis2 = axis::Y;
        // Ownership passes from action to node to block here, so the local pointers are empty
        // afterwards.
        n->actions.push_back(std::move(a));
        block->children.push_back(std::move(n));
        // Called once the tree is complete, so that the node just added gets its parent link.
        block->resetActionNodeParentHood();
        auto p = std::make_shared<template_>();
        p->name = "Bench";
        p->gameName = "G";
        p->controlList = { control(1, ctrlType::SLIDER_2D, { 0.2f, 0.2f }, { 0.6f, 0.8f }, 10) };
        p->actionBlockList = { block };
        app.load(p);
        engine::InputInjector input(app.engine);
        // Summed over all iterations, so the means cover every frame of the run and the maximum is
        // its worst single frame.
        double maxPerFrame = 0, stepMs = 0, frames = 0, sent = 0;
        for (auto _ : state) {
            // The lambda holds the lock just for this read; kept any longer it would block the
            // link while the engine steps.
            const std::size_t before = [&] {
                std::lock_guard lock(link->mutex);
                return link->commands;
            }();
            input.press({ 400, 400 });
            app.engine.step(1.0 / 60.0);
            std::size_t last = before;
            for (int f = 0; f < 600; ++f) {
                for (int m = 0; m < 4; ++m) {
                    // The angle grows by 0.01 with each move and runs on across frames: frame 0
                    // ends at 0.03 and frame 1 starts at 0.04. The last move, 599 * 4 + 3 = 2399,
                    // is at 23.99, nearly four turns.
                    const float t = static_cast<float>(f * 4 + m) * 0.01f;
                    // A circle of radius 150 round the pressed point, so both coordinates stay
                    // between 250 and 550 and both axes keep changing.
                    input.move({ 400 + 150 * std::sin(t), 400 + 150 * std::cos(t) });
                }
                const auto start = clockType::now();
                app.engine.step(1.0 / 60.0);
                // Only the step is added, not the sleep that follows, so this stays the main
                // thread's own cost.
                stepMs += std::chrono::duration<double, std::milli>(clockType::now() - start).count();
                // Paced like the display: what reached the link by the next frame is this
                // frame's, whatever the worker threads' timing.
                std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
                // Taken after the sleep and released at the end of the loop body, so the link is
                // free during the next step.
                std::lock_guard lock(link->mutex);
                // The commands that came since the last reading. In the first frame this includes
                // what the press itself sent, since the starting total was read before it.
                maxPerFrame = std::max(maxPerFrame, static_cast<double>(link->commands - last));
                last = link->commands;
            }
            frames += 600;
            input.release();
            app.engine.step(1.0 / 60.0);
            std::lock_guard lock(link->mutex);
            // Taken against the total from before the press, so commands from the press, and from
            // the release if they have arrived by now, are in the mean as well.
            sent += static_cast<double>(link->commands - before);
        }
        state.counters["max_commands_per_frame"] = maxPerFrame;
        // The sent commands are divided by the drag frames alone; the press and release steps are
        // not counted as frames.
        state.counters["mean_commands_per_frame"] = frames > 0 ? sent / frames : 0;
        state.counters["main_thread_ms_per_frame"] = frames > 0 ? stepMs / frames : 0;
    }
    setCommandLink(defaultCommandLink());
}

// 200 live controls from their templates: buttons, toggles, sliders, texts, and panels with
// two buttons each, on screen 1.
std::shared_ptr<template_> screenOf200()
{
    auto p = std::make_shared<template_>();
    p->name = "Bench";
    p->gameName = "G";
    // A single action block serves all the controls that have one.
    p->actionBlockList = { buttonBlock(10) };
    std::int32_t ID = 1;
    const ctrlType kinds[] = { ctrlType::BUTTON, ctrlType::TOGGLE_BUTTON, ctrlType::SLIDER_1D, ctrlType::TEXT,
        ctrlType::SLIDER_2D, ctrlType::POV, ctrlType::MULTI_AXIS_SLIDER };
    // Counts controls, not grid cells, and has no step of its own because a panel uses up three.
    // Seven panels with two buttons each make 21 controls, and 179 single ones bring the total to
    // 200.
    for (int i = 0; i < 200;) {
        // A grid of 20 columns and 10 rows that fills the unit square: control 27 is in column 7
        // of row 1, at x = 0.35 and y = 0.1.
        const float x = static_cast<float>(i % 20) * 0.05f;
        const float y = static_cast<float>(i / 20) * 0.1f;
        // Every 25th place becomes a panel, from 24 to 174, if it and its two buttons still fit.
        // At 199 they would not (199 + 2 is 201), so that place gets a single control.
        if (i % 25 == 24 && i + 2 < 200) {
            auto panel = control(ID++, ctrlType::PANEL, { x, y }, { x + 0.05f, y + 0.1f }, -1);
            // The panel goes into the list ahead of its buttons, which refer to it by ID.
            p->controlList.push_back(panel);
            for (int k = 0; k < 2; ++k) {
                // These anchors are fractions of the panel, not of the screen: the first button
                // spans 0.1 to 0.45 in height and the second 0.5 to 0.85, so they do not overlap.
                auto child = control(
                    ID++, ctrlType::BUTTON, { 0.1f, 0.1f + 0.4f * k }, { 0.9f, 0.45f + 0.4f * k }, 10);
                child->onPanelID = panel->ID;
                p->controlList.push_back(child);
            }
            // Skips the places of the two buttons, so the two grid cells after a panel stay empty.
            i += 3;
            continue;
        }
        // The kinds take turns by place: place 8 gives 8 % 7 = 1, a toggle button. Each control is
        // slightly smaller than its cell of 0.05 by 0.1, so neighbours do not touch.
        p->controlList.push_back(control(ID++, kinds[i % 7], { x, y }, { x + 0.048f, y + 0.095f }, 10));
        ++i;
    }
    return p;
}

void BM_Screen200Headless(benchmark::State& state)
{
    App app;
    app.load(screenOf200());
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = clockType::now();
        // Nothing is pressed or moved, so this is the cost of an idle frame with all controls
        // live.
        app.engine.step(1.0 / 60.0);
        ms.push_back(std::chrono::duration<double, std::milli>(clockType::now() - start).count());
    }
    reportPercentiles(state, ms, "ms");
}

void BM_Screen200Drawn(benchmark::State& state)
{
    // Set before the window is created, when the driver is chosen. The final 0 keeps a driver that
    // the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::render::WindowOptions options;
    options.width = 1280;
    options.height = 800;
    options.hidden = true;
    // With vsync on, a frame would wait for the display and the samples would show its refresh
    // rate instead of the work.
    options.vsync = false;
    auto window = engine::render::GlWindow::create(options);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    // Draws through the window's GL functions, so it is declared after the window and destroyed
    // before it. The font callback converts the style by its number, which requires both FontStyle
    // enums to list their values in the same order.
    engine::render::GlRenderer renderer(
        window->gl(), [](std::string_view name, engine::render::FontStyle style, int size) {
            return engine::ui::FontLibrary::instance().font(
                name, static_cast<engine::ui::FontStyle>(static_cast<int>(style)), size);
        });
    App app;
    app.load(screenOf200());
    const glm::ivec2 size = window->drawableSize();
    // One list serves all frames; it must be cleared each time, or the previous frame's commands
    // would be drawn again.
    engine::render::DrawList list;
    auto frame = [&] {
        app.engine.step(1.0 / 60.0);
        list.clear();
        engine::ui::collectDrawCommands(app.engine.scene(), list);
        renderer.render(list, size, engine::render::Color(0.15f, 0.15f, 0.18f, 1));
        // Waits until GL has carried out the drawing. Without it the sample could end while the
        // commands are merely queued.
        window->gl().Finish();
    };
    // One frame off the clock takes the cost of first use, such as preparing the fonts' glyphs.
    frame();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = clockType::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(clockType::now() - start).count());
    }
    reportPercentiles(state, ms, "ms");
    // Taken from the last frame alone, which stands for the others because the screen does not
    // change.
    state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
}

} // namespace

// A fixed count of 500 presses; wall time is needed because most of the road runs on other
// threads.
BENCHMARK(BM_TouchToLink)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(500);
// Few iterations are enough: each holds 600 frames of 16.667 ms, so it lasts about ten seconds.
BENCHMARK(BM_Slider2DDrag)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Screen200Headless)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Screen200Drawn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
