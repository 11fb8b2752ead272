// The app's scene left alone in edit mode: once laid out, it draws nothing more.
#include "app/AppScene.h"
#include "connection/networkLayer.h"
#include "connection/windows/passwordManager.h"
#include "controls/Edit.h"
#include "controls/ScreenManager.h"
#include "link/TCPLayer.h"
#include "link/discovery.h"
#include "shell/IEditModeServices.h"
#include "shell/IHardwareManager.h"
#include "shell/IServerCommands.h"
#include "tests/support/ShellScene.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;
using Result = shell::MessageBoxScript::MessageBoxResult;

constexpr const char* kCategories[] = { "Buttons", "Sliders", "Panels", "Hats", "Images", "Texts", "Tilt",
    "Gauges", "Pads", "Inventories", "Mouse", "3D", "Assemblies" };

// The demo in edit mode on a screen of the given size, with a render pass that counts.
struct IdleApp {
    uitest::ShellScene s;
    long long draws { 0 };

    // Starts at `screen`, and goes to edit mode once the window is `resized` to.
    IdleApp(const fs::path& folder, glm::ivec2 screen, glm::ivec2 resized)
        : s(screen)
    {
        s.platform().setDataFolder(folder);
        s.scene().find("PrefabManagerGO")->destroyImmediate();
        app::buildAppScene(s.scene());
        s.engine().setRenderPass([this](engine::Engine&) { ++draws; });
        s.step(6);
        auto* password = s.scene().find("passwordManagerGO")->getComponent<networkLayer::passwordManager>();
        EXPECT_TRUE(s.click(*password->passwordPanel, "CancelButton"));
        s.step();
        EXPECT_TRUE(s.answer(Result::OK));
        // The skin's particles move every frame by design; the layout is what is measured.
        if (auto* screens = ScreenManager::SCMStatic.get())
            if (auto* particles = screens->screenParticleSystem.get())
                particles->setActive(false);
        s.platform().setScreenSize(resized);
        s.step(2);
        EXPECT_TRUE(s.clickObject(*s.scene().find("Canvas/TopBar/EditButton")));
        s.step();
    }
    ~IdleApp()
    {
        networkLayer::TCPLayer::autoReconnect = false;
        networkLayer::TCPLayer::shutdownAll();
        EXPECT_TRUE(networkLayer::TCPLayer::waitForLinkThreads(std::chrono::milliseconds(5000)));
        networkLayer::TCPLayer::getDataFrom(networkLayer::TCPLayer::deviceType::NULL_);
        shell::IHardwareManager::instance.install(nullptr);
        shell::IEditFlags::instance.install(nullptr);
        shell::IServerCommands::instance.install(nullptr);
        Edit::editMode = false;
    }

    // Frames drawn in `frames` frames of 1/60 s from now, real time passing with them.
    long long drawnIn(int frames)
    {
        auto& clock = dynamic_cast<engine::ManualClock&>(s.engine().clock());
        const long long before = draws;
        for (int i = 0; i < frames; ++i) {
            clock.advance(1.0 / 60.0);
            s.step();
        }
        return draws - before;
    }
};

TEST(IdleFrames, EditModeDrawsNothingOnceEachPaletteCategoryIsLaidOut)
{
    const fs::path folder = fs::temp_directory_path() / ("tarvic-idle-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // No server answers on these ports, which the demo never uses.
    std::ofstream(folder / "config.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><clientConfig serverPort=\"9\" clientPort=\"9\" />";
    const glm::ivec2 landscape(1280, 800), portrait(800, 1280);
    // Also a laptop's sizes, and a window dragged to odd sizes, where the menus' edges fall
    // between pixels.
    const std::pair<glm::ivec2, glm::ivec2> windows[] = { { landscape, landscape }, { portrait, portrait },
        { landscape, portrait }, { portrait, landscape }, { { 1366, 768 }, { 1366, 768 } },
        { { 1920, 1080 }, { 1920, 1080 } }, { landscape, { 801, 1283 } }, { landscape, { 1023, 611 } } };
    for (auto [screen, resized] : windows) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + " then "
            + std::to_string(resized.x) + "x" + std::to_string(resized.y));
        IdleApp app(folder, screen, resized);
        ASSERT_TRUE(Edit::editMode);
        app.drawnIn(30);
        EXPECT_EQ(app.drawnIn(120), 0) << "the edit menu as it opens, on its first category";
        engine::SceneObject* toggles = app.s.scene().find("Canvas/EditMenuArea")->findPart("ControlTypes");
        ASSERT_NE(toggles, nullptr);
        for (const char* category : kCategories) {
            SCOPED_TRACE(category);
            engine::SceneObject* toggle = toggles->findChild(std::string(category) + "Category");
            ASSERT_NE(toggle, nullptr);
            ASSERT_TRUE(app.s.clickObject(*toggle));
            // A category switch settles within a few frames (entries sized, grid laid out) ...
            EXPECT_GE(app.drawnIn(30), 1);
            // ... and then nothing changes, so nothing is drawn.
            EXPECT_EQ(app.drawnIn(120), 0);
        }
    }
    fs::remove_all(folder);
}

} // namespace
