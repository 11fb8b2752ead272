// The app's scene drawn offscreen: the property window opened over a placed control draws above it.
#include "app/AppScene.h"
#include "connection/windows/passwordManager.h"
#include "controls/Edit.h"
#include "editmode/EditTextPanel.h"
#include "editmode/IPropertyWindow.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "link/TCPLayer.h"
#include "link/discovery.h"
#include "project/templateGlobalManager.h"
#include "shell/IEditModeServices.h"
#include "shell/IHardwareManager.h"
#include "shell/IServerCommands.h"
#include "shell/ProjectAssets.h"
#include "shell/menuButtonScript.h"
#include "tests/controls/LiveScene.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/ShellScene.h"

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Result = shell::MessageBoxScript::MessageBoxResult;
using engine::render::testing::GlTest;

// Runs the whole app scene with a real renderer and compares pixels, since draw order between
// canvases can be seen only in the finished image. SetUp prepares the renderer and an empty data
// folder, the test builds the app and opens the window, and shot turns the scene's current state
// into an image. The app leaves static state, services and link threads behind, so TearDown has to
// undo these before the next test.
class PropertyWindowLook : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        renderer = std::make_unique<engine::render::GlRenderer>(
            window->gl(), [](std::string_view name, engine::render::FontStyle style, int size) {
                // The renderer's font style is converted to the UI's by number, so the two
                // enumerations must keep the same values for the same styles.
                return engine::ui::FontLibrary::instance().font(
                    name, static_cast<engine::ui::FontStyle>(static_cast<int>(style)), size);
            });
        // The process id keeps test processes that run side by side out of each other's folder. A
        // folder left by an earlier process with the same id is removed first, so the app starts
        // with no saved data.
        folder = fs::temp_directory_path() / ("tarvic-propertylook-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        Edit::contextualMenuParent = {};
        // The order matters here: reconnecting is switched off before the links are shut down so
        // that they do not come back, and their threads get up to five seconds to end before the
        // services are uninstalled and the data folder is deleted.
        networkLayer::TCPLayer::autoReconnect = false;
        networkLayer::TCPLayer::shutdownAll();
        networkLayer::TCPLayer::waitForLinkThreads(std::chrono::milliseconds(5000));
        shell::IHardwareManager::instance.install(nullptr);
        shell::IEditFlags::instance.install(nullptr);
        shell::IServerCommands::instance.install(nullptr);
        Edit::editMode = false;
        fs::remove_all(folder);
        GlTest::TearDown();
    }

    // Runs two frames so that pending layout settles, then draws the scene at the screen's own
    // size. One image pixel is then one screen pixel, and positions taken from world corners can
    // be used as image coordinates.
    engine::render::Image shot(uitest::ShellScene& s)
    {
        s.step(2);
        const glm::ivec2 size = s.platform().screenSize();
        engine::render::DrawList list;
        engine::ui::collectDrawCommands(s.scene(), list);
        return capture(list, size.x, size.y);
    }

    fs::path folder;
};

TEST_P(PropertyWindowLook, TheWindowDrawsAboveAPlacedControl)
{
    uitest::ShellScene s({ 1280, 800 });
    // The data folder has to be set before the app scene is built, so that start-up already reads
    // from the empty folder.
    s.platform().setDataFolder(folder);
    s.platform().setOrientation(engine::ScreenOrientation::LandscapeLeft);
    s.scene().find("PrefabManagerGO")->destroyImmediate();
    app::buildAppScene(s.scene());
    s.step(6);
    auto* password = s.scene().find("passwordManagerGO")->getComponent<networkLayer::passwordManager>();
    // The app opens with its password panel, and cancelling that brings up a message box. Both are
    // answered here so that they do not lie over the pixels being compared.
    ASSERT_TRUE(s.click(*password->passwordPanel, "CancelButton"));
    s.step();
    ASSERT_TRUE(s.answer(Result::OK));
    s.step(3);

    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    ASSERT_NE(manager, nullptr);
    // A large button under the window's title bar.
    std::shared_ptr<networkLayer::templateCtrl> button = networkLayer::templateCtrl::FromXml(
        shell::ProjectAssets::current().getResourceXml("buttonBase").get());
    ASSERT_NE(button, nullptr);
    button->ID = 1;
    button->screen = 1;
    // These anchors span the left 70% and the upper half of the parent, which is large enough to
    // reach under the title bar.
    button->anchMin = { 0.0f, 0.5f };
    button->anchMax = { 0.7f, 1.0f };
    manager->loadSpecifiedTemplate(livetest::projectOf({ button }, {}), true);
    s.step(6);
    shell::menuButtonScript::menuButtonScriptPointer->forceEditModeOn();
    s.step(3);
    engine::SceneObject* live = nullptr;
    templateGlobalManager::CtrlPtr record;
    ASSERT_TRUE(manager->getControlData(1, live, record));

    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    ASSERT_NE(window, nullptr);
    engine::SceneObject* bar = window->topPanel.get();
    // A point of the title bar right of its caption and left of its close button.
    const auto barCorners = bar->rectTransform()->worldCorners();
    // Mixes the lower-left and upper-right corners to a point 60% of the way across and up the
    // bar. A bar from x 100 to x 600 would give x 400.
    const glm::vec3 point = barCorners[0] * 0.4f + barCorners[2] * 0.6f;
    const auto controlCorners = live->rectTransform()->worldCorners();
    // Guards the test's meaning: if the control were not under this point, finding the bar's
    // colour there would say nothing about which of the two draws on top.
    ASSERT_TRUE(point.x > controlCorners[0].x && point.x < controlCorners[2].x
        && point.y > controlCorners[0].y && point.y < controlCorners[2].y)
        << "the control lies under the title bar";

    const auto closed = shot(s);
    const engine::render::Rgba8 barColour { 77, 89, 115, 255 };
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    // The first image shows that the pixel does not have the bar's colour while the window is
    // closed, so the match in the second image can come only from opening it.
    EXPECT_FALSE(engine::render::testing::near(closed.at(x, y), barColour, 6))
        << "the control shows there first";

    // Names the control to be edited, so it has to be set before the window is opened through its
    // interface below.
    Edit::contextualMenuParent = live->handle();
    auto opener = editmode::IPropertyWindow::instance.load();
    ASSERT_NE(opener, nullptr);
    opener->ImportOldText();
    const auto opened = shot(s);
    EXPECT_TRUE(engine::render::testing::near(opened.at(x, y), barColour, 6));
}

// Supplies the parameters for the TEST_P above; a parameterised suite that is not instantiated
// runs no tests.
TARVIC_GL_FLAVORS(PropertyWindowLook);

} // namespace
