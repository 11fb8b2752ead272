// The app's scene as the executable builds it: the Edit button, the Param dialog's skins across a restart,
// and a real probe answered on loopback.
#include "app/AppScene.h"

#include "actions/IActionBlockHolder.h"
#include "actions/IJoystickAllocator.h"
#include "actions/ISelectorDialog.h"
#include "actions/ISetterTargets.h"
#include "actions/actionServices.h"
#include "actions/controlManager.h"
#include "connection/IControlPalette.h"
#include "connection/ILoadedProject.h"
#include "connection/IResourceProgressBar.h"
#include "connection/IResourceRegistry.h"
#include "connection/IScreens.h"
#include "connection/ISetterQueue.h"
#include "connection/networkLayer.h"
#include "connection/windows/PcSelectManager.h"
#include "connection/windows/passwordManager.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/LiveControlProject.h"
#include "controls/MultiSwitchProject.h"
#include "controls/MultiSwitchRenderer.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/ScreenButtonParam.h"
#include "controls/ScreenManager.h"
#include "controls/ServerWarnings.h"
#include "controls/VideoLoopManager.h"
#include "controls/WebpManager.h"
#include "controls/screenManagerWindow.h"
#include "editmode/ContextualMenuManager.h"
#include "editmode/DragManager.h"
#include "editmode/EditTextPanel.h"
#include "editmode/IControlResize.h"
#include "editmode/IPropertySections.h"
#include "editmode/IPropertyWindow.h"
#include "editmode/ISimpleActionPanel.h"
#include "editmode/InventoryBlocksEditData.h"
#include "editmode/Renderer3DEditPanel.h"
#include "editmode/ResizeHandles.h"
#include "editmode/ResizePanel.h"
#include "editmode/ScreenButtonEditParam.h"
#include "editmode/VideoClipEditData.h"
#include "editmode/WebpEditData.h"
#include "editors/EMTagsSelectorScript.h"
#include "editors/ListSelectorScript.h"
#include "editors/SelectorActivatorScript.h"
#include "engine/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/IColorPicker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "link/TCPLayer.h"
#include "link/discovery.h"
#include "link/multiThreadManager.h"
#include "linkTestSupport.h"
#include "project/ResourcesManager.h"
#include "project/controlTemplates.h"
#include "project/controlTypeTable.h"
#include "project/templateGlobalManager.h"
#include "shell/GameSelectionManager.h"
#include "shell/HardwareManager.h"
#include "shell/IEditModeServices.h"
#include "shell/IEditModeSwitch.h"
#include "shell/IGameWindow.h"
#include "shell/IHardwareManager.h"
#include "shell/IProjectManager.h"
#include "shell/IProjectWindow.h"
#include "shell/IScreenManager.h"
#include "shell/IServerCommands.h"
#include "shell/InputWindowScript.h"
#include "shell/PrefabManager.h"
#include "shell/ProjectAssets.h"
#include "shell/ProjectScreens.h"
#include "shell/SelectorScript.h"
#include "shell/ToggleSelectorScript.h"
#include "shell/UISkin.h"
#include "shell/menuButtonScript.h"
#include "shell/quantityWindowScript.h"
#include "shell/templateSelectManager.h"
#include "tests/connection/ScriptedServer.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/ShellScene.h"

#include <arpa/inet.h>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <netinet/in.h>
#include <regex>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Result = shell::MessageBoxScript::MessageBoxResult;

// A port of that socket type that nothing on loopback holds right now.
int unusedPort(int type)
{
    // SOCK_CLOEXEC keeps the descriptor out of child processes, such as the scripted peer one of
    // the tests starts.
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    // The zeroed address carries port 0, which asks the kernel to choose a free port; getsockname
    // then reads the choice back, and ntohs turns it from network to host order. If either call
    // fails, port keeps its 0 and that is what the caller gets. The socket is closed before
    // returning, so the number is free for the app to bind.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Reads the whole file in one go. A file that cannot be opened gives an empty string, so a test
// searching the text for an attribute gets npos and fails on its own expectation instead of
// stopping here.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One start of the app in a data folder of the test's own, listening on ports no other
// test uses; the folder outlives the start, so a second start reads what the first wrote.
struct AppStart {
    // The scene, platform and input that the app is built into. It is a member, so it is destroyed
    // after the destructor's body has run: links are closed and statics reset while the scene's
    // objects still stand.
    uitest::ShellScene s;
    // Set by the constructor once the scene is built. The component belongs to the scene; this is
    // a plain pointer for the tests to use while the AppStart lives.
    networkLayer::passwordManager* password { nullptr };

    AppStart(const fs::path& folder)
    {
        // Before buildAppScene, because the start already reads config.xml from the data folder:
        // ports and skin come from there. Set later, the start would not see the settings the
        // fixture or an earlier start has written.
        s.platform().setDataFolder(folder);
        // The app makes its own template registry; two would split the templates between them.
        s.scene().find("PrefabManagerGO")->destroyImmediate();
        app::buildAppScene(s.scene());
        password = s.scene().find("passwordManagerGO")->getComponent<networkLayer::passwordManager>();
        // Past the start-up's five-frame steps.
        s.step(6);
    }
    // Undoes what outlives the scene. The link layer, the installed seams and edit mode are
    // process-wide statics, so without this the next AppStart in the same process, even within one
    // test, would begin with this one's leftovers.
    ~AppStart()
    {
        // Turned off before the shutdown, so that a link that is being closed is not opened again
        // behind it.
        networkLayer::TCPLayer::autoReconnect = false;
        networkLayer::TCPLayer::shutdownAll();
        // Waits up to five seconds for the link threads to end, so none still runs when the scene
        // goes. It is an EXPECT because a fatal assertion would return here and leave the statics
        // below uncleared.
        EXPECT_TRUE(networkLayer::TCPLayer::waitForLinkThreads(std::chrono::milliseconds(5000)));
        networkLayer::TCPLayer::getDataFrom(networkLayer::TCPLayer::deviceType::NULL_);
        shell::IHardwareManager::instance.install(nullptr);
        shell::IEditFlags::instance.install(nullptr);
        shell::IServerCommands::instance.install(nullptr);
        // Tests may end while still in edit mode, and the flag is static: left true, the next
        // start would not begin in play mode.
        Edit::editMode = false;
    }

    // For paths the built scene is known to hold, as the result is dereferenced at once. Where an
    // object may be absent, the tests call s.scene().find themselves and check the pointer.
    engine::SceneObject& find(const char* path) { return *s.scene().find(path); }
    // The edit menu, which is inactive in play mode.
    engine::SceneObject& editMenu() { return *find("Canvas/EditMenuArea").findChild("templatePanel"); }

    // From the password window to the demo, into edit mode and on to the Param dialog.
    shell::HardwareManager* openParamDialog()
    {
        // The fatal assertions in enterDemo leave only that function, so the steps below still run
        // after a failure there. This function uses EXPECT because googletest's ASSERT macros
        // return without a value and so do not compile in a function that returns a pointer.
        enterDemo();
        EXPECT_TRUE(s.clickObject(find("Canvas/TopBar/EditButton")));
        EXPECT_TRUE(s.click(editMenu(), "ParamButton"));
        s.step();
        // hMStatic is a handle to the one settings component. The component exists whether or not
        // its dialog is shown, so the return below also looks at the panel's active state before
        // it counts the dialog as open.
        shell::HardwareManager* settings = shell::HardwareManager::hMStatic.get();
        // Null, with the failures above, when the dialog did not open.
        return settings && settings->ParamShadingPanel->activeSelf() ? settings : nullptr;
    }

    // Cancel on the password window, then OK on the demo's notice.
    void enterDemo()
    {
        // ASSERT works here because the function returns void, but it ends only this function. The
        // calling test goes on, already marked as failed.
        ASSERT_TRUE(password->isOpen());
        ASSERT_TRUE(s.click(*password->passwordPanel, "CancelButton"));
        // One frame between the click and the answer, for the demo's notice to come up; answer
        // needs a message box to press OK on.
        s.step();
        ASSERT_TRUE(s.answer(Result::OK));
    }
};

// Gives each test a data folder and a pair of ports of its own, written to config.xml before the
// app starts. Tests then neither read each other's settings nor meet on a port, and a test can
// start the app twice on one folder to see what was stored.
class AppScene : public testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together make the path unique: two test processes running side
        // by side differ in the first, two tests of one process in the second.
        folder = fs::temp_directory_path()
            / ("tarvic-app-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed skips TearDown, and its process id can come round again, so an old
        // folder of this name is emptied first. On a path that does not exist, remove_all does
        // nothing.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        // The client port is a TCP port, on which the app takes the server's connection back; the
        // server port is a UDP port, to which the probe goes. Each is tried with its own socket
        // type, as the two protocols have separate port spaces.
        clientPort = unusedPort(SOCK_STREAM);
        serverPort = unusedPort(SOCK_DGRAM);
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before its permissions are changed and before the app reads
        // it.
        std::ofstream(folder / "config.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><clientConfig serverPort=\"" << serverPort
            << "\" clientPort=\"" << clientPort << "\" />";
        fs::permissions(folder / "config.xml", fs::perms::owner_read | fs::perms::owner_write);
    }
    // Runs after the test's body has ended, so an AppStart declared there is already destroyed and
    // has finished with the folder.
    void TearDown() override { fs::remove_all(folder); }

    // Holds config.xml, which the tests also read back directly to see what the app stored.
    fs::path folder;
    int clientPort { 0 };
    int serverPort { 0 };
};

// One round trip: play mode, edit mode, the Param dialog opened and closed, and play mode again
// through the same button. Both the menu's visibility and the static flag are checked each way,
// since they are separate states that have to change together.
TEST_F(AppScene, TheEditButtonSwitchesEditModeAndItsMenuOpensTheParamDialog)
{
    AppStart app(folder);
    app.enterDemo();
    engine::SceneObject& menu = app.editMenu();
    EXPECT_FALSE(menu.activeSelf()) << "the app starts in play mode";

    ASSERT_TRUE(app.s.clickObject(app.find("Canvas/TopBar/EditButton")));
    app.s.step();
    EXPECT_TRUE(menu.activeSelf());
    EXPECT_TRUE(Edit::editMode);

    ASSERT_TRUE(app.s.click(menu, "ParamButton"));
    app.s.step();
    shell::HardwareManager* settings = shell::HardwareManager::hMStatic.get();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->ParamShadingPanel->activeSelf());
    // Closed before the Edit button is used again, because the dialog spans the whole screen and
    // would take a tap meant for the top bar.
    ASSERT_TRUE(app.s.click(*settings->ParamShadingPanel, "CloseButton"));
    app.s.step();
    EXPECT_FALSE(settings->ParamShadingPanel->activeSelf());

    ASSERT_TRUE(app.s.clickObject(app.find("Canvas/TopBar/EditButton")));
    app.s.step();
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_FALSE(Edit::editMode);
}

TEST_F(AppScene, AHeldTopBarButtonInEditModeOpensItsLookEditor)
{
    AppStart app(folder);
    app.enterDemo();
    engine::SceneObject& edit = app.find("Canvas/TopBar/EditButton");
    ASSERT_TRUE(app.s.clickObject(edit));
    app.s.step();
    ASSERT_TRUE(Edit::editMode);
    ScreenButtonEditParam* editor = ScreenButtonEditParam::screenButtonEditParamScript.get();
    ASSERT_NE(editor, nullptr);
    // The true argument takes in inactive buttons too. The buttons that can be edited have to
    // share the editor's one window, or a held button would open nothing or another window.
    for (auto* button : app.find("Canvas").getComponentsInChildren<ScreenButtonParam>(true))
        EXPECT_EQ(button->editParamWindow.get(), editor->screenButtonParamWindow.get());
    engine::SceneObject& screen3 = app.find("Canvas/TopBar/ScreenButton3");
    const glm::vec2 at = uitest::UiScene::centreOf(screen3);
    // A long press: held for 40 frames before the release, with the pointer staying in place. A
    // press and release without frames between them would be an ordinary click, which switches the
    // screen.
    app.s.input().press(at, 0);
    app.s.step(40);
    app.s.input().release(at, 0);
    app.s.step();
    EXPECT_TRUE(editor->screenButtonParamWindow->activeSelf());
    // The editor has to be working on the button that was held, not merely open, or the changes
    // made in the window would go to another button.
    EXPECT_EQ(editor->SBP.get(), screen3.getComponent<ScreenButtonParam>());
    EXPECT_NE(editor->SD, nullptr);
    EXPECT_TRUE(Edit::editMode);
    EXPECT_TRUE(app.find("Canvas/allView").findChild("Screen1Panel")->activeSelf()) << "no screen switch";
}

TEST_F(AppScene, TheTopBarSwitchesScreensAndEachSwitchRestartsTheFrameCounter)
{
    AppStart app(folder);
    app.enterDemo();
    shell::HardwareManager* settings = shell::HardwareManager::hMStatic.get();
    ASSERT_NE(settings, nullptr);
    // The app starts on screen 1, so 3, 6, 1 makes each click a real change of screen, and the
    // last one shows that the way back works too.
    for (int n : { 3, 6, 1 }) {
        SCOPED_TRACE(n);
        // Three frames bring the counter above 2 first. A value of at most 1 after the click can
        // then come only from a restart, not from a counter that had hardly begun.
        app.s.step(3);
        ASSERT_GT(settings->frames.load(), 2);
        ASSERT_TRUE(app.s.clickObject(app.find(("Canvas/TopBar/ScreenButton" + std::to_string(n)).c_str())));
        // At most the click's own frame counted since.
        EXPECT_LE(settings->frames.load(), 1);
        // Looks at the six panels in each round: panel n must be active and the other five not, so
        // a switch that shows the new screen without hiding the old one fails.
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(
                app.find("Canvas/allView").findChild("Screen" + std::to_string(i) + "Panel")->activeSelf(),
                i == n);
    }
}

// Two starts share one folder. The inner block ends the first AppStart, with its links and scene,
// before the second is built; the settings file is what passes between them.
TEST_F(AppScene, TheParamDialogListsTheFiveSkinsAndAPickIsTheSkinOfTheNextStart)
{
    {
        AppStart app(folder);
        EXPECT_EQ(shell::UISkin::lastLoadedSkinInternalName, "whiteFlatSkin");
        shell::HardwareManager* settings = app.openParamDialog();
        ASSERT_NE(settings, nullptr);
        engine::SceneObject* skins = settings->SkinHiddenPanel.get();
        ASSERT_TRUE(app.s.click(*settings->ParamShadingPanel, "SkinButton"));
        app.s.step();
        ASSERT_TRUE(skins->activeSelf());
        std::vector<std::string> names;
        // Corner 0 is the lower left and corner 2 the upper right, so y of 0 is the bottom edge
        // and y of 2 the top edge. The half pixel of tolerance in the checks absorbs rounding in
        // the layout.
        const auto list = skins->rectTransform()->worldCorners();
        for (int i = 0; i < skins->childCount(); ++i) {
            names.push_back(skins->child(i)->name());
            // Each button lies inside the list, which is 2 + 30 per skin high.
            const auto button = skins->child(i)->rectTransform()->worldCorners();
            EXPECT_GE(button[0].y, list[0].y - 0.5f) << names.back();
            EXPECT_LE(button[2].y, list[2].y + 0.5f) << names.back();
        }
        // Five skins give 2 + 30 * 5 = 152 for the height. A list that failed to grow with its
        // entries would miss this even where the names are right.
        EXPECT_NEAR(list[2].y - list[0].y, 2 + 30 * 5, 0.5f);
        EXPECT_EQ(names,
            (std::vector<std::string> { "White flatSkinButton", "Gray flatSkinButton",
                "Gray bumpedSkinButton", "Green HUDSkinButton", "Blue HUDSkinButton" }));
        ASSERT_TRUE(app.s.click(*skins, "Blue HUDSkinButton"));
        app.s.step();
        // After the pick the app asks whether to apply the skin's defaults to the screens. NO
        // leaves the screens as they are, and the skin itself is still taken, as the next two
        // checks show.
        ASSERT_TRUE(app.s.answer(Result::NO));
        EXPECT_EQ(shell::UISkin::lastLoadedSkinInternalName, "blueHUDSkin");
        // Read while the app is still running: the pick is written when it is made, not when the
        // app quits.
        EXPECT_NE(fileText(folder / "config.xml").find("defaultSkin=\"blueHUDSkin\""), std::string::npos);
    }
    // Another skin in the store, so that only the settings file can bring the pick back.
    shell::UISkin::lastLoadedSkinInternalName = "whiteSkin";
    // Built on the same folder, so its start reads the file the first one wrote. The static name
    // was overwritten just above, and the file is left as the one source of "blueHUDSkin".
    AppStart again(folder);
    EXPECT_EQ(shell::UISkin::lastLoadedSkinInternalName, "blueHUDSkin");
    // The display name is stored apart from the internal one and is not in the attribute checked
    // above, so the start has to find it again from the internal name.
    EXPECT_EQ(shell::UISkin::lastLoadedSkinName, "Blue HUD");
}

TEST_F(AppScene, AServerPortTypedInTheParamDialogIsStoredInTheSettingsFile)
{
    AppStart app(folder);
    shell::HardwareManager* settings = app.openParamDialog();
    ASSERT_NE(settings, nullptr);
    // As a user who has cleared the field types the new port.
    settings->serverPortInputfield->setTextWithoutNotify("");
    // Port numbers have 16 bits, so 70000 lies beyond the highest, 65535. The input is limited to
    // that, and both the live port and the stored one must show the limited value, not the typed
    // one.
    ASSERT_TRUE(app.s.typeInto(*settings->ParamShadingPanel, "ServerPortInputField", "70000"));
    app.s.step();
    EXPECT_EQ(networkLayer::currentServerPort.load(), 65535);
    EXPECT_NE(fileText(folder / "config.xml").find("serverPort=\"65535\""), std::string::npos);
    // Saving one setting rewrites the file, and the client port the fixture wrote has to come
    // through unchanged.
    EXPECT_NE(fileText(folder / "config.xml").find("clientPort=\"" + std::to_string(clientPort) + "\""),
        std::string::npos);
}

TEST_F(AppScene, TheParamDialogsScreensButtonOpensTheScreenSettingsWithTheSixScreens)
{
    AppStart app(folder);
    shell::HardwareManager* settings = app.openParamDialog();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(app.s.click(*settings->ParamShadingPanel, "ScreensButton"));
    app.s.step();
    engine::SceneObject* window = app.s.scene().find("ScreenManagerShadingPanel");
    ASSERT_NE(window, nullptr);
    // Looks for the list that holds the rows at some depth inside the window. Its direct children
    // are the rows, one for each screen, which is why childCount can be compared with 6.
    engine::SceneObject* rows = window->findPart("ContentPanel");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->childCount(), 6);
    // Each row can be seen: it has a height of its own inside the list.
    for (int i = 0; i < rows->childCount(); ++i) {
        const auto corners = rows->child(i)->rectTransform()->worldCorners();
        EXPECT_GT(corners[2].y - corners[0].y, 20) << i;
    }
}

// Every seam and instance pointer the app's code reads, in the order the assembly sets them;
// those that edit mode installs later are named and left out. A seam nothing installs turns
// the button that reads it into one that silently does nothing.
TEST_F(AppScene, EverySeamTheAppReadsIsSetOnceTheSceneHasStarted)
{
    AppStart app(folder);
    // These three are loaded and asserted first because rows of the table below read members
    // through them. Their own rows can then simply say true, and are kept so that the list stays
    // complete.
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    ASSERT_NE(manager, nullptr);
    networkLayer::Component* nl = networkLayer::NLStatic.load();
    ASSERT_NE(nl, nullptr);
    ScreenManager* screens = ScreenManager::SCMStatic.get();
    ASSERT_NE(screens, nullptr);
    // The values are taken once, while the vector is built, so the table is a snapshot of the
    // scene after its start. The last two rows reach through several pointers and test each before
    // using it: a missing one yields false and a named failure instead of a crash. The loop
    // asserts rather than expects, so the report names the earliest seam that is missing.
    const std::vector<std::pair<const char*, bool>> seams {
        { "multiThreadManager::MTMStatic", multiThreadManager::MTMStatic.load() != nullptr },
        { "networkLayer::NLStatic", true },
        { "IResourceProgressBar", networkLayer::IResourceProgressBar::instance.load() != nullptr },
        { "controlManager::controlManagerStatic", controlManager::controlManagerStatic.load() != nullptr },
        { "ISetterQueue", networkLayer::ISetterQueue::instance.load() != nullptr },
        { "VideoLoopManager::VideoLoopManagerStatic", bool(VideoLoopManager::VideoLoopManagerStatic) },
        { "WebpManager::WebpManagerScript", bool(WebpManager::WebpManagerScript) },
        { "PrefabManager::PMStatic", bool(shell::PrefabManager::PMStatic) },
        { "templateGlobalManager::TGMStatic", true },
        { "ILoadedProject", networkLayer::ILoadedProject::instance.load() != nullptr },
        { "actionServices::controls", networkLayer::actionServices::controls() != nullptr },
        { "ISetterTargets", networkLayer::ISetterTargets::instance.load() != nullptr },
        { "IActionBlockHolder", networkLayer::IActionBlockHolder::instance.load() != nullptr },
        { "IResourceRegistry", networkLayer::IResourceRegistry::instance.load() != nullptr },
        { "IJoystickAllocator", networkLayer::IJoystickAllocator::instance.load() != nullptr },
        { "IControlPalette", networkLayer::IControlPalette::instance.load() != nullptr },
        { "ProjectScreens", shell::ProjectScreens::instance != nullptr },
        { "LiveControlProject", LiveControlProject::instance != nullptr },
        { "MultiSwitchProject", MultiSwitchProject::instance != nullptr },
        { "IAssignmentPanel", IAssignmentPanel::instance != nullptr },
        { "ProjectAssets", shell::ProjectAssets::instance != nullptr },
        { "ResourcesManager::RMStatic", ResourcesManager::RMStatic.load() != nullptr },
        { "ScreenManager::SCMStatic", true },
        { "IScreens", networkLayer::IScreens::instance.load() != nullptr },
        { "PanelExtendedFunc::topBar", bool(PanelExtendedFunc::topBar) },
        { "the project manager's SM", manager->SM != nullptr },
        { "IEditFlags", shell::IEditFlags::instance.load() != nullptr },
        { "IServerCommands", shell::IServerCommands::instance.load() != nullptr },
        { "ISelectorDialog", networkLayer::ISelectorDialog::instance.load() != nullptr },
        { "GameSelectionManager::GSMStatic", bool(shell::GameSelectionManager::GSMStatic) },
        { "IGameWindow", shell::IGameWindow::instance.load() != nullptr },
        { "templateSelectManager::templateSelectManagerStatic",
            bool(shell::templateSelectManager::templateSelectManagerStatic) },
        { "IProjectWindow", shell::IProjectWindow::instance.load() != nullptr },
        { "the project manager's videoClipLibraryQEV", manager->videoClipLibraryQEV != nullptr },
        { "the project manager's inventorySprites", manager->inventorySprites != nullptr },
        { "IProjectManager", shell::IProjectManager::instance.load() != nullptr },
        { "IImagePicker", IImagePicker::instance != nullptr },
        { "ServerWarnings", ServerWarnings::instance != nullptr },
        { "HardwareManager::hMStatic", bool(shell::HardwareManager::hMStatic) },
        { "menuButtonScript::menuButtonScriptPointer",
            bool(shell::menuButtonScript::menuButtonScriptPointer) },
        { "IEditModeSwitch", shell::IEditModeSwitch::instance.load() != nullptr },
        { "DragManager::staticDragManager", bool(DragManager::staticDragManager) },
        { "IDragState", IDragState::instance != nullptr },
        { "IHardwareManager", shell::IHardwareManager::instance.load() != nullptr },
        { "the project manager's MBS", manager->MBS != nullptr },
        { "the project manager's grid", manager->grid != nullptr },
        { "the project manager's hardware", manager->hardware != nullptr },
        { "the project manager's templateSelect", manager->templateSelect != nullptr },
        { "the project manager's presetColors", manager->presetColors != nullptr },
        { "IScreenManager", shell::IScreenManager::instance.load() != nullptr },
        { "the screens' resetFPS", bool(screens->resetFPS) },
        { "the connection's progress bar", bool(nl->sliderResourceBare) },
        { "the connection's Game button", bool(nl->GameSelectionButton) },
        { "the connection's Projects button", bool(nl->ProjectsButton) },
        { "the connection's Save button", bool(nl->saveProjectButton) },
        { "IEditModeWindows", shell::IEditModeWindows::instance.load() != nullptr },
        { "IPropertyWindow", editmode::IPropertyWindow::instance.load() != nullptr },
        { "IControlResize", editmode::IControlResize::instance.load() != nullptr },
        { "IScreenButtonEditor", editmode::IScreenButtonEditor::instance.load() != nullptr },
        { "the project manager's editWindows", manager->editWindows != nullptr },
        { "the project manager's AssignmentContentPanel", bool(manager->AssignmentContentPanel) },
        { "EditTextPanel::staticEditTextPanel", bool(EditTextPanel::staticEditTextPanel) },
        { "the property window's action panel",
            EditTextPanel::staticEditTextPanel && EditTextPanel::staticEditTextPanel->commandParam.get()
                && EditTextPanel::staticEditTextPanel->commandParam.get()
                       ->getComponentInChildren<editmode::ISimpleActionPanel>(true) },
        { "the property window's colour picker",
            EditTextPanel::staticEditTextPanel && EditTextPanel::staticEditTextPanel->pickerPanel.get()
                && EditTextPanel::staticEditTextPanel->pickerPanel.get()
                       ->getComponentInChildren<engine::ui::IColorPicker>(true) },
    };
    // Installed by edit mode when it comes: Edit::contextualMenuParent.
    for (const auto& [name, set] : seams)
        ASSERT_TRUE(set) << name << " is not set once the app's scene has started";
}

// Every control the app builds with a drag handle carries a resize handle wired to it.
TEST_F(AppScene, EveryControlTemplateWithADragHandleBuildsAResizeHandleWiredToIt)
{
    AppStart app(folder);
    shell::PrefabManager& prefabs = *shell::PrefabManager::PMStatic.get();
    for (const project::controlTypeOps& row : project::controlTypeTable::rows()) {
        // objectTemplate is a pointer to a member of PrefabManager, so this expression picks the
        // template that belongs to the row's control type. A control type added to the table is
        // covered here without a change to the test.
        const shell::ObjectTemplate& t = prefabs.*(row.objectTemplate);
        ASSERT_TRUE(t) << static_cast<int>(row.type);
        engine::SceneObject* root = t.instantiate(app.s.scene());
        ASSERT_NE(root, nullptr) << t.name;
        auto* drag = root->getComponentInChildren<DragPanel>(true);
        // Looked up by the shared name constant, so the test and the code that builds the handles
        // cannot drift apart on the spelling.
        engine::SceneObject* handle = root->findChild(editmode::resizeHandleName);
        // Three cases: a control without a DragPanel must have no resize handle; one with a
        // DragPanel must have a handle, tagged EditMode, whose ResizePanel is the one the
        // DragPanel points to; a multi-switch position has a DragPanel but is left out of the
        // handle check.
        if (!drag) {
            EXPECT_EQ(handle, nullptr) << t.name;
        } else if (row.type != networkLayer::ctrlType::MULTI_SWITCH_POSITION) {
            ASSERT_NE(handle, nullptr) << t.name;
            EXPECT_EQ(drag->associatedResizePanel.get(), handle->getComponent<ResizePanel>()) << t.name;
            EXPECT_EQ(handle->tag(), "EditMode") << t.name;
        }
        // Removed at once rather than at the end of the frame, so that the instances do not pile
        // up in the scene as the loop goes on.
        root->destroyImmediate();
    }
}

// Every control the app builds opens the context menu in edit mode, and its bridge knows the
// drag handle the menu reads.
TEST_F(AppScene, EveryControlTemplatesBridgeOpensTheContextMenuAndKnowsItsDragHandle)
{
    AppStart app(folder);
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    ASSERT_NE(prefabs, nullptr);
    for (shell::ObjectTemplate* t : project::controlTemplates(*prefabs)) {
        ASSERT_TRUE(*t);
        SCOPED_TRACE(t->name);
        engine::SceneObject* root = t->instantiate(app.s.scene());
        ASSERT_NE(root, nullptr);
        // Includes Edit components on inactive children. A control without one passes this loop
        // unchecked, as there is nothing to wire.
        for (Edit* edit : root->getComponentsInChildren<Edit>(true)) {
            // menuCont is a pointer to a template, so two things can be missing: the pointer
            // itself and the prefab inside the template it points to. Both are needed before the
            // menu can be instantiated.
            ASSERT_TRUE(edit->menuCont && *edit->menuCont);
            // Looks on the root object only, not in its children. A control whose drag handle sits
            // deeper is not compared here; the multi-switch is such a case and is handled through
            // its renderer below.
            if (DragPanel* handle = root->getComponent<DragPanel>()) {
                EXPECT_EQ(edit->controlDragPanel.get(), handle);
            }
            // The multi-switch keeps its drag panel in the renderer, so the bridge has to hold
            // that same object and not a copy or another handle.
            if (auto* renderer = root->getComponent<MultiSwitchRenderer>()) {
                EXPECT_EQ(edit->controlDragPanel.get(), renderer->dragPanelScript.get())
                    << "the switch's strip";
            }
        }
        root->destroyImmediate();
    }
    // The loop shows that the templates are set. This builds the menu once from a button's bridge,
    // to show that what comes out of the template carries the component that runs the menu.
    engine::SceneObject* button = prefabs->buttonPrefab.instantiate(app.s.scene());
    engine::SceneObject* menu = button->getComponent<Edit>()->menuCont->instantiate(app.s.scene());
    EXPECT_NE(menu->getComponent<ContextualMenuManager>(), nullptr);
    menu->destroyImmediate();
    button->destroyImmediate();
}

// The clip, animated-image, 3D model and inventory sections of the property window carry
// their editors in the app.
TEST_F(AppScene, ThePropertyWindowsClipModelAndInventorySectionsCarryTheirEditors)
{
    // The sections are inactive until a control of their kind is edited, so the test goes through
    // the window's own references to them instead of opening each one.
    AppStart app(folder);
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->videoClipParam->getComponent<VideoClipEditData>());
    EXPECT_TRUE(window->webpClipParam->getComponent<WebpEditData>());
    EXPECT_TRUE(window->MeshRenderer3DParam->getComponent<Renderer3DEditPanel>());
    EXPECT_TRUE(window->InventoryBlockParam->getComponent<InventoryBlocksEditData>());
}

// A new keyboard control asks its kind in the app's picker: the question shows in a window of
// its own, and the answer chosen there comes back once; cancelling never answers.
TEST_F(AppScene, ThePickerSeamAsksInTheShellsPickerWindowAndAnswersOnce)
{
    AppStart app(folder);
    auto dialog = networkLayer::ISelectorDialog::instance.load();
    ASSERT_NE(dialog, nullptr);
    // Asks the question through the seam and returns a handle to the window that appeared, empty
    // if none did. The callback keeps a reference to the vector passed in, so that vector has to
    // outlive the window; both vectors in this test are declared in its body for that reason.
    const auto openPicker = [&](std::vector<std::vector<std::string>>& answers) {
        dialog->loadSelector(
            "Control type", { "Key", "Modified Key", "Text" },
            [&answers](const std::vector<std::string>& chosen) { answers.push_back(chosen); },
            networkLayer::ISelectorDialog::selectionMode::SINGLE);
        app.s.step(2);
        // The seam returns no window, so the root objects are searched for a picker, and the last
        // one found is taken. The first window is gone before the second question is asked, so the
        // two cannot be confused.
        shell::SelectorScript* shown = nullptr;
        for (engine::SceneObject* root : app.s.scene().rootObjects())
            for (auto* picker : root->getComponentsInChildren<shell::SelectorScript>())
                shown = picker;
        // A handle instead of the plain pointer: it turns empty when the component is destroyed,
        // which is how the test later sees that the window has closed.
        return engine::Handle<shell::SelectorScript>(shown);
    };

    std::vector<std::vector<std::string>> answers;
    engine::Handle<shell::SelectorScript> picker = openPicker(answers);
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->rows().size(), 3u);
    // The options are Key, Modified Key, Text, so index 1 is Modified Key, the answer expected
    // below.
    picker->rows()[1]->setIsOn(true);
    picker->SelectClick();
    // The second click comes before a frame has passed, as a double tap would, while the window
    // can still receive it. The callback must not run again, so answers has to hold one entry, not
    // two.
    picker->SelectClick();
    app.s.step();
    EXPECT_FALSE(picker) << "the window closes once answered";
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::vector<std::string> { "Modified Key" });

    // A vector of its own, so that the answer to the first question cannot hide an unwanted one
    // from the cancelled second.
    std::vector<std::vector<std::string>> cancelled;
    picker = openPicker(cancelled);
    ASSERT_TRUE(picker);
    picker->CancelClick();
    app.s.step();
    EXPECT_FALSE(picker);
    EXPECT_TRUE(cancelled.empty());
}

TEST_F(AppScene, TheDownloadProgressBarIsBuiltOnceAndTheConnectionsForwarderReachesIt)
{
    AppStart app(folder);
    networkLayer::Component* nl = networkLayer::NLStatic.load();
    ASSERT_NE(nl, nullptr);
    engine::ui::Slider* bar = nl->sliderResourceBare.get();
    ASSERT_NE(bar, nullptr);
    // Counts the direct children of the canvas that carry a Slider. Sliders deeper down, inside
    // windows, do not come into it.
    int bars = 0;
    for (engine::SceneObject* child : app.find("Canvas").children())
        bars += child->getComponent<engine::ui::Slider>() ? 1 : 0;
    EXPECT_EQ(bars, 1) << "a second bar would hide for ever once the connection takes the other";

    auto forwarder = networkLayer::IResourceProgressBar::instance.load();
    ASSERT_NE(forwarder, nullptr);
    // Goes in by the seam and is read back from the bar the connection holds. If the two led to
    // different sliders, the value would arrive at one the connection does not show.
    forwarder->setResourceBareValue(0.5f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

// Made last, so destroyed first: it sees what the quit left before any object went.
struct firstToGo : engine::Component {
    // What to run when the component is destroyed; left empty, the destruction does nothing.
    std::function<void()> look;
    void onDestroy() override
    {
        if (look)
            look();
    }
};

TEST_F(AppScene, QuittingTakesOutTheWiringsSeamsBeforeAnyObjectGoes)
{
    AppStart app(folder);
    bool looked = false;
    app.s.scene().build([&] {
        // The lambda keeps references to looked and app, so it has to run while both exist. That
        // is why the test shuts the engine down itself below instead of leaving it to the end of
        // the scope, where looked, declared after app, would already be gone.
        app.s.scene().createObject("FirstToGoGO")->addComponent<firstToGo>()->look = [&] {
            looked = true;
            templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
            // A fatal assertion in a lambda returns from the lambda only. It ends the look before
            // the null manager is used, and shutdown continues.
            ASSERT_NE(manager, nullptr) << "the project manager still stands";
            EXPECT_EQ(manager->MBS, nullptr);
            EXPECT_EQ(manager->grid, nullptr);
            EXPECT_EQ(manager->hardware, nullptr);
            EXPECT_EQ(manager->templateSelect, nullptr);
            EXPECT_EQ(manager->inventorySprites, nullptr);
            EXPECT_EQ(manager->videoClipLibraryQEV, nullptr);
            ASSERT_NE(ScreenManager::SCMStatic.get(), nullptr);
            EXPECT_FALSE(ScreenManager::SCMStatic->resetFPS);
            EXPECT_EQ(shell::IEditFlags::instance.load(), nullptr);
            EXPECT_EQ(shell::IServerCommands::instance.load(), nullptr);
            EXPECT_EQ(shell::IProjectManager::instance.load(), nullptr);
            EXPECT_EQ(shell::IHardwareManager::instance.load(), nullptr);
            EXPECT_EQ(shell::IScreenManager::instance.load(), nullptr);
            EXPECT_EQ(IImagePicker::instance, nullptr);
            EXPECT_EQ(ServerWarnings::instance, nullptr);
        };
    });
    // Called here and not left to ~AppStart, whose body clears IHardwareManager, IEditFlags and
    // IServerCommands by itself: after it, those three would be null whether or not the quit had
    // taken them out.
    app.s.engine().shutdown();
    // The checks above run only if the component's onDestroy is reached. Without this line, a quit
    // that skipped it would pass with nothing checked.
    EXPECT_TRUE(looked);
}

// The counterpart of answering NO to the same question: the skin is picked in the same way, and
// YES has to carry its defaults through to the screen manager.
TEST_F(AppScene, ASkinsDefaultsAnsweredYesReachTheSixScreens)
{
    AppStart app(folder);
    shell::HardwareManager* settings = app.openParamDialog();
    ASSERT_NE(settings, nullptr);
    ScreenManager* screens = ScreenManager::SCMStatic.get();
    ASSERT_NE(screens, nullptr);
    // All six start as true, so the six false values expected at the end can only come from the
    // answer. Without this, screens that were off from the beginning would pass too.
    ASSERT_EQ(
        screens->enableParticuleSystemOnScreen, (std::array<bool, 6> { true, true, true, true, true, true }));
    ASSERT_TRUE(app.s.click(*settings->ParamShadingPanel, "SkinButton"));
    app.s.step();
    // The gray flat skin's screens have no particles.
    ASSERT_TRUE(app.s.click(*settings->SkinHiddenPanel, "Gray flatSkinButton"));
    app.s.step();
    ASSERT_TRUE(app.s.answer(Result::YES));
    app.s.step();
    // The empty braces make an array of six false values.
    EXPECT_EQ(screens->enableParticuleSystemOnScreen, (std::array<bool, 6> {}));
}

TEST_F(AppScene, TheScreenSettingsBackgroundButtonOpensTheImagePicker)
{
    AppStart app(folder);
    shell::HardwareManager* settings = app.openParamDialog();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(app.s.click(*settings->ParamShadingPanel, "ScreensButton"));
    app.s.step();
    engine::SceneObject* window = app.s.scene().find("ScreenManagerShadingPanel");
    ASSERT_NE(window, nullptr);
    ResourcesManager* pickers = ResourcesManager::RMStatic.load();
    ASSERT_NE(pickers, nullptr);
    // The picker window exists from the start and is only switched on and off. It has to be hidden
    // now, or its being active after the click would show nothing.
    ASSERT_FALSE(pickers->imageSelectWindow->activeSelf());
    ASSERT_TRUE(app.s.click(*window, "ButtonSelectBackground"));
    app.s.step();
    EXPECT_TRUE(pickers->imageSelectWindow->activeSelf());
}

// The entries of a category panel that are shown, each checked to lie, with a size of its
// own, inside the edit menu.
int entriesShownInside(engine::SceneObject& panel, engine::SceneObject& menu)
{
    const auto bounds = menu.rectTransform()->worldCorners();
    int shown = 0;
    for (engine::SceneObject* entry : panel.children()) {
        // activeInHierarchy is also false when a parent is hidden, so a panel of a category that
        // is not chosen counts 0 entries whatever their own state.
        if (!entry->activeInHierarchy())
            continue;
        ++shown;
        // An entry must be more than 10 wide and high, and its left, right and top edges must keep
        // to the menu's rect with half a pixel to spare. The checks are EXPECTs, so the count goes
        // on after a failure and the caller gets the full number.
        const auto corners = entry->rectTransform()->worldCorners();
        EXPECT_GT(corners[2].x - corners[0].x, 10) << entry->name();
        EXPECT_GT(corners[2].y - corners[0].y, 10) << entry->name();
        EXPECT_GE(corners[0].x, bounds[0].x - 0.5f) << entry->name();
        EXPECT_LE(corners[2].x, bounds[2].x + 0.5f) << entry->name();
        EXPECT_LE(corners[2].y, bounds[2].y + 0.5f) << entry->name();
    }
    return shown;
}

TEST_F(AppScene, TheEditMenuShowsThePaletteOneCategoryAtATime)
{
    AppStart app(folder);
    app.enterDemo();
    ASSERT_TRUE(app.s.clickObject(app.find("Canvas/TopBar/EditButton")));
    // Two frames, one more than the mode switch itself needs elsewhere in these tests, so that the
    // palette's layout has settled before positions are read.
    app.s.step(2);
    engine::SceneObject& menu = app.editMenu();
    engine::SceneObject* categories = uitest::UiScene::part(menu, "ControlTypes");
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->childCount(), 13);
    // Clicking goes through real positions, so a button pushed out of view or covered by another
    // fails. The loop ends on the assemblies, which is why the buttons category is chosen again
    // afterwards.
    for (const char* name : { "ButtonsCategory", "SlidersCategory", "AssembliesCategory" })
        EXPECT_TRUE(app.s.click(menu, name)) << name << " can be reached";
    ASSERT_TRUE(app.s.click(menu, "ButtonsCategory"));
    app.s.step(2);

    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    ASSERT_NE(manager, nullptr);
    engine::SceneObject* buttons = uitest::UiScene::part(menu, "templatePanelButtons");
    engine::SceneObject* sliders = uitest::UiScene::part(menu, "templatePanelSliders");
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(sliders, nullptr);
    // The manager files a project's entries into the panels it points to, so its pointers must
    // name the very objects found in the menu. Equal names on different objects would leave the
    // visible palette empty.
    EXPECT_EQ(manager->templatePanelButtons.get(), buttons) << "the demo's entries are filed into the menu";
    EXPECT_EQ(manager->templatePanelSliders.get(), sliders);
    // Button, toggle button and safety button.
    EXPECT_EQ(entriesShownInside(*buttons, menu), 3);
    EXPECT_FALSE(sliders->activeInHierarchy());

    ASSERT_TRUE(app.s.click(menu, "SlidersCategory"));
    app.s.step(2);
    EXPECT_FALSE(buttons->activeInHierarchy());
    // Slider, 2D slider and multi-axis slider.
    EXPECT_EQ(entriesShownInside(*sliders, menu), 3);
    // The button panel still has its three entries, but its category is hidden, so none of them
    // counts as shown.
    EXPECT_EQ(entriesShownInside(*uitest::UiScene::part(menu, "templatePanelButtons"), menu), 0);
}

// The command number of a received command, or the frame itself when it has none.
std::string typeOf(const std::string& frame)
{
    // For a frame holding commandType="76" the first group is 76, and that is returned. A frame
    // without the attribute comes back whole, so it cannot be mistaken for a number the test waits
    // for. The expression is static so that it is compiled once.
    std::smatch match;
    static const std::regex type("commandType=\"([0-9]+)\"");
    return std::regex_search(frame, match, type) ? match[1].str() : frame;
}

TEST_F(AppScene, AServerThatHearsTheProbeIsAskedItsVersionAndItsGames)
{
    // The probe is a broadcast and would leave the machine on an ordinary network, so the test
    // runs only where the script has set this variable.
    if (!std::getenv("TARVIC_NETNS"))
        GTEST_SKIP() << "broadcasts: runs only in the private test namespace of scripts/test";
    connectiontest::scriptedServer server;
    // Mode 1 is the app's PASS_SHA1; the app checks no CRC.
    server.process = std::make_unique<linkTest::child>(
        std::vector<std::string> {
            LINK_PEER_PATH, "answer", std::to_string(serverPort), "1", "0", "secret", "Anonymous", "record" },
        true);
    // Waits up to ten seconds for the peer to say that it is listening. Started earlier, the app
    // could send its probe before anyone hears it.
    ASSERT_EQ(server.process->readLine(std::chrono::milliseconds(10000)), "ready");

    {
        // The inner block ends the app, and with it the link, before server.stop waits for the
        // peer to finish.
        AppStart app(folder);
        ASSERT_TRUE(app.password->isOpen());
        ASSERT_TRUE(app.s.typeInto(*app.password->passwordPanel, "passwordField", "secret"));
        ASSERT_TRUE(app.s.click(*app.password->passwordPanel, "OkButton"));
        // The probe, the peer's connection back to the client port and the handshake; then the
        // app asks the version and, with the game window open, the games. The peer may have
        // connected from more than one of the namespace's addresses: other frames may come too.
        std::set<std::string> types;
        // Takes at most 8 frames and stops as soon as both 76 and 4 have been seen, in whichever
        // order they come. The set folds repeats together, so a second connection asking the same
        // questions does no harm. An empty frame means that nothing more came; the loop ends and
        // the expectations below name what is missing.
        for (int i = 0; i < 8 && !(types.count("76") && types.count("4")); ++i) {
            const std::string frame = server.nextFrame(app.s);
            if (frame.empty())
                break;
            types.insert(typeOf(frame));
        }
        EXPECT_TRUE(types.count("76")) << "version question";
        EXPECT_TRUE(types.count("4")) << "game list question";
        EXPECT_FALSE(app.password->isOpen());
        EXPECT_TRUE(shell::IGameWindow::instance.load()->isOpen());
    }
    // The app's quit closed the link, so the peer ends.
    server.stop();
}

} // namespace

namespace {

// A live button control stretched over the whole active screen, as a project's controls lie
// under the windows; it counts the presses that reach it.
struct CoverControl {
    // Null when there is no project manager or the button could not be made, so the test checks it
    // before use. The scene owns the object.
    engine::SceneObject* object { nullptr };
    int presses { 0 };

    explicit CoverControl(AppStart& app)
    {
        templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
        auto record = uitest::record(900, networkLayer::ctrlType::BUTTON);
        // Made by the project manager from a record, the way a project's own controls are, so that
        // it gets the same canvas and order as they have. A button put together by hand would
        // prove nothing about them.
        object = manager ? manager->createButton(record, false) : nullptr;
        if (!object)
            return;
        object->setParent(app.find("Canvas/allView").findChild("Screen1Panel"), false);
        auto* rt = object->rectTransform();
        // Anchors from 0 to 1 with both offsets at 0 make the rect equal to its parent's at
        // whatever size that is. Wherever a window lets a tap through on this screen, the button
        // is there to count it.
        rt->setAnchors(glm::vec2(0), glm::vec2(1));
        rt->setOffsetMin(glm::vec2(0));
        rt->setOffsetMax(glm::vec2(0));
        // The listener keeps this, so the CoverControl must not be copied or moved, and must live
        // as long as clicks can arrive. In the test it is a local declared after the app and stays
        // in place.
        if (auto* button = object->getComponentInChildren<engine::ui::Button>())
            button->onClick.addListener([this] { ++presses; });
        app.s.step(2);
    }
};

// The front-most thing at the centre of the named part of `root` is that part, and a tap
// there reaches nothing of the control beneath.
testing::AssertionResult takesItsTouch(AppStart& app, engine::SceneObject& root, const char* name)
{
    // The part has to be active through its whole chain of parents. A hidden one is reported as
    // not shown, which tells a window that failed to open from one that is covered.
    engine::SceneObject* part = uitest::UiScene::part(root, name);
    if (!part || !part->activeInHierarchy())
        return testing::AssertionFailure() << "no shown part " << name << " in " << root.name();
    // Hits come front-most first, so the first decides who gets a touch at this point. It may be
    // something inside the part, such as a button's label, hence the test for its subtree. This
    // only casts a ray and presses nothing; the clicks in the test itself are what the cover
    // control counts.
    const auto hits = engine::ui::raycastAll(app.s.scene(), uitest::UiScene::centreOf(*part));
    if (hits.empty() || !hits.front().object->isChildOf(part))
        return testing::AssertionFailure()
            << (hits.empty() ? std::string("nothing") : hits.front().object->name()) << " covers " << name
            << " of " << root.name();
    return testing::AssertionSuccess();
}

} // namespace

TEST_F(AppScene, EveryWindowDrawsAndTakesTouchesAboveTheProjectsControls)
{
    AppStart app(folder);
    app.enterDemo();
    CoverControl cover(app);
    ASSERT_NE(cover.object, nullptr);
    // First shows that the cover does receive taps when no window is open. Without this, a count
    // of 0 at the end could simply mean a control that cannot be pressed.
    ASSERT_TRUE(app.s.clickObject(*cover.object->getComponentInChildren<engine::ui::Button>()->object()))
        << "the control is in front of the screens";
    ASSERT_EQ(cover.presses, 1);
    // Back to zero, so that what is counted from here on comes from taps meant for windows.
    cover.presses = 0;
    engine::Scene& scene = app.s.scene();
    // Uses EXPECT for each name, so one covered part does not hide the result for the rest of its
    // window.
    auto expectEach = [&](engine::SceneObject& root, std::initializer_list<const char*> names) {
        for (const char* name : names)
            EXPECT_TRUE(takesItsTouch(app, root, name));
    };

    // The pattern for the windows that follow: open it, let a frame lay it out, check its parts,
    // tap one for real, and close it. It has to be closed before the next one opens, as it would
    // otherwise lie over or under that one and spoil its checks.
    app.password->activateWindow();
    app.s.step();
    expectEach(*app.password->passwordPanel,
        { "OkButton", "CancelButton", "passwordField", "serverPort", "togglePasswordRemember" });
    ASSERT_TRUE(app.s.click(*app.password->passwordPanel, "togglePasswordRemember"));
    app.password->deactivateWindow();

    auto* servers = app.find("PcSelectManagerGO").getComponent<networkLayer::PcSelectManager>();
    servers->activateWindow();
    // One server, so that the list has a row: child(0) below is that row, and tapping it tests the
    // list's contents as well as the window's buttons.
    servers->AddPcList({ "Desk" });
    app.s.step(2);
    expectEach(*servers->pcSelectWindow, { "SelectButton" });
    ASSERT_TRUE(app.s.clickObject(*servers->pcSelectPanel->child(0)));
    servers->deactiveWindow();

    shell::GameSelectionManager* games = shell::GameSelectionManager::GSMStatic.get();
    games->activateWindow();
    app.s.step();
    expectEach(*games->gameSelectWindow,
        { "NewButton", "CopyButton", "RenameButton", "DeleteButton", "CancelButton", "SelectButton" });
    // Naming brings up further parts inside the same window, which have to be in front of the
    // window's own buttons as well as of the control.
    games->activeNaming();
    app.s.step();
    expectEach(*games->gameSelectWindow, { "NameInputField", "NameOKButton", "NameCancelButton" });
    ASSERT_TRUE(app.s.click(*games->gameSelectWindow, "NameCancelButton"));
    games->deactiveWindow();

    shell::templateSelectManager* projects = shell::templateSelectManager::templateSelectManagerStatic.get();
    projects->activateWindow();
    app.s.step();
    expectEach(*projects->templateSelectWindow,
        { "NewButton", "CopyButton", "RenameButton", "SaveButton", "DeleteButton", "CancelButton",
            "LoadButton" });
    projects->activeNaming();
    app.s.step();
    expectEach(*projects->templateSelectWindow, { "NameInputField", "NameOKButton", "NameCancelButton" });
    projects->deactiveWindow();

    shell::PrefabManager& prefabs = *shell::PrefabManager::PMStatic.get();
    auto* box = shell::MessageBoxScript::open(
        scene, nullptr, "?", shell::MessageBoxScript::MessageBoxButtons::YesNo);
    app.s.step();
    expectEach(*box->object(), { "YesButton", "NoButton" });
    ASSERT_TRUE(app.s.answer(Result::NO));

    // This window and the next ones are built straight from their templates with no callback,
    // because only their place in the drawing order and their touches matter here, not their
    // answers.
    auto* input = prefabs.InputShadingPanel.instantiate(scene)->getComponent<shell::InputWindowScript>();
    input->LoadWindow("Name", "Type", nullptr, engine::ui::ContentType::Standard);
    app.s.step();
    expectEach(*input->object(), { "InputField", "OKButton", "CancelButton" });
    ASSERT_TRUE(app.s.click(*input->object(), "CancelButton"));

    auto* quantity
        = prefabs.quantityShadingPanel.instantiate(scene)->getComponent<shell::quantityWindowScript>();
    quantity->LoadWindow("How many", nullptr, 5);
    app.s.step();
    expectEach(*quantity->object(), { "InputField", "SliderQuantity", "OKButton", "CancelButton" });
    ASSERT_TRUE(app.s.click(*quantity->object(), "CancelButton"));

    auto* picker = prefabs.SelectorShadingPanel.instantiate(scene)->getComponent<shell::SelectorScript>();
    picker->loadSelector(
        "Pick", { "One", "Two" }, nullptr, nullptr, shell::SelectorScript::selectionMode::SINGLE);
    app.s.step(2);
    expectEach(*picker->object(), { "SelectButton", "CancelButton" });
    ASSERT_TRUE(app.s.click(*picker->object(), "CancelButton"));
    app.s.step();

    // The editors' pickers come from the same registry.
    auto* list
        = prefabs.ListSelectorShadingPanel.instantiate(scene)->getComponent<editors::ListSelectorScript>();
    editors::ListSelectorScript::EndAdd endAdd;
    // A list of one entry, "One"; the callbacks are left empty, since the window is cancelled and
    // nothing is chosen.
    list->loadSelector("Targets", std::make_shared<std::vector<std::string>>(1, "One"), nullptr, nullptr,
        nullptr, endAdd, false);
    app.s.step();
    expectEach(*list->object(), { "AddButton", "RemovetButton", "OKButton", "CancelButton" });
    ASSERT_TRUE(app.s.click(*list->object(), "CancelButton"));
    auto* tags = prefabs.EMTagsSelectorShadingPanel.instantiate(scene)
                     ->getComponent<editors::EMTagsSelectorScript>();
    tags->LoadControl(nullptr);
    app.s.step();
    expectEach(*tags->object(), { "SelectButton", "CancelButton" });
    ASSERT_TRUE(app.s.click(*tags->object(), "CancelButton"));
    auto* triggers = prefabs.SelectorActivatorShadingPanel.instantiate(scene)
                         ->getComponent<editors::SelectorActivatorScript>();
    triggers->LoadSelector("Triggers", nullptr, nullptr, nullptr, nullptr, nullptr,
        editors::SelectorActivatorScript::selectionMode::SINGLE, true);
    app.s.step();
    expectEach(*triggers->object(), { "ButtonActive", "ButtonInactive", "ButtonMoveUp", "ButtonMoveDown" });
    // CancelButton is not in the list checked above, but the click goes through the same positions
    // and also closes the window.
    ASSERT_TRUE(app.s.click(*triggers->object(), "CancelButton"));
    app.s.step();

    auto* resources = app.find("ResourcesManagerGO").getComponent<ResourcesManager>();
    // The picker needs an image to work for and gets the cover control's own. It is cancelled, so
    // no picture is chosen for it.
    resources->activateWindow(cover.object->getComponentInChildren<engine::ui::Image>(), 20);
    app.s.step();
    expectEach(*resources->imageSelectWindow, { "SelectButton", "CancelButton" });
    ASSERT_TRUE(app.s.click(*resources->imageSelectWindow, "CancelButton"));
    app.s.step();

    // Left until now because edit mode changes what a press on the control does: the right button
    // opens its context menu there, and a left tap need no longer count as a press.
    ASSERT_TRUE(app.s.clickObject(app.find("Canvas/TopBar/EditButton")));
    app.s.step(2);
    // In edit mode the control's context menu opens over it.
    app.s.input().press(uitest::UiScene::centreOf(*cover.object), engine::mouseRightPointer);
    app.s.step();
    app.s.input().release(engine::mouseRightPointer);
    app.s.step(2);
    engine::SceneObject* menu = scene.find("Canvas/ContextualMenu");
    ASSERT_NE(menu, nullptr);
    expectEach(*menu, { "EditParamButton", "DuplicateButton", "LockRatioToggle", "DeleteButton" });
    // destroy takes effect with the frame that follows, hence the step before the next click;
    // until then the menu could still be in the way.
    menu->destroy();
    app.s.step();
    ASSERT_TRUE(app.s.click(app.editMenu(), "ParamButton"));
    app.s.step();
    shell::HardwareManager* settings = shell::HardwareManager::hMStatic.get();
    engine::SceneObject& param = *settings->ParamShadingPanel;
    expectEach(param, { "CloseButton", "SkinButton", "ResolutionButton", "ScreensButton" });
    ASSERT_TRUE(app.s.click(param, "ScreensButton"));
    app.s.step();
    engine::SceneObject* screens = scene.find("ScreenManagerShadingPanel");
    ASSERT_NE(screens, nullptr);
    expectEach(*screens, { "ButtonSelectBackground", "OKButton", "CancelButton" });
    ASSERT_TRUE(app.s.click(*screens, "CancelButton"));
    app.s.step();

    // Covers the taps made since the counter was set back, from the password window to the screen
    // settings.
    EXPECT_EQ(cover.presses, 0) << "no tap on a window reached the control";

    // The progress bar draws over the controls too, and lets touches through to them.
    auto* nl = app.find("netWorkLayerGO").getComponent<networkLayer::Component>();
    ASSERT_TRUE(nl && nl->sliderResourceBare);
    engine::SceneObject* bar = nl->sliderResourceBare->object();
    // The bar is hidden while nothing is downloading, so it is switched on to take its place among
    // the canvases.
    bar->setActive(true);
    app.s.step();
    const auto& canvases = engine::ui::CanvasSet::of(scene).canvases();
    // Both begin at -1, meaning not found. The control may own several canvases, and the last one
    // in the list is kept, so the bar has to come after the front-most of them. With neither
    // found, -1 > -1 is false and the test fails; the second check rules out a bar compared with a
    // control that has no canvas.
    int barAt = -1, coverAt = -1;
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        engine::SceneObject* o = canvases[i].canvas->object();
        if (o == bar)
            barAt = static_cast<int>(i);
        if (o->isChildOf(cover.object))
            coverAt = static_cast<int>(i);
    }
    EXPECT_GT(barAt, coverAt);
    EXPECT_GE(coverAt, 0);
}

namespace {

// The object's rect on the screen, in pixels: lower-left and upper-right corners.
std::pair<glm::vec2, glm::vec2> screenRectOf(const engine::SceneObject& o)
{
    // The corners have three coordinates; the conversion to vec2 drops the depth. Callers take the
    // pair apart as min and max.
    const auto c = o.rectTransform()->worldCorners();
    return { glm::vec2(c[0]), glm::vec2(c[2]) };
}

} // namespace

TEST_F(AppScene, WindowsCoverTheScreenAtOnceAtEverySizeAndFitOnesSmallerThanTheirMinimum)
{
    AppStart app(folder);
    ASSERT_TRUE(app.password->isOpen());
    shell::HardwareManager* settings = shell::HardwareManager::hMStatic.get();
    // The windows are opened by calling their code, not by clicks, because the password window is
    // in front and would take the taps. All four are then open together, so one change of size
    // tests them all.
    settings->Init();
    // Under the password window: opened as its button would.
    uitest::UiScene::part(*settings->ParamShadingPanel, "ScreensButton")
        ->getComponent<screensButtonScript>()
        ->editScreens();
    shell::MessageBoxScript::open(
        app.s.scene(), nullptr, "A notice", shell::MessageBoxScript::MessageBoxButtons::OK);
    app.s.step();
    engine::SceneObject* box = app.s.topMessageBox()->object();
    // A window with the names of the parts that must stay in view. The window pointers are read
    // once, before the sizes change, and hold because nothing is closed during the loop.
    struct Shown {
        engine::SceneObject* window;
        std::vector<const char*> parts;
    };
    engine::SceneObject* screens = app.s.scene().find("ScreenManagerShadingPanel");
    ASSERT_NE(screens, nullptr);
    const Shown windows[] = {
        { app.password->passwordPanel.get(), { "OkButton", "CancelButton", "passwordField", "serverPort" } },
        { box, { "OKButton", "TextMessage" } },
        { settings->ParamShadingPanel.get(), { "CloseButton", "ResolutionButton", "SkinButton" } },
        { screens, { "OKButton", "CancelButton", "ButtonSelectBackground" } },
    };
    // An upright screen, a wide one, and one of 320x240, which is smaller than the windows'
    // minimum, so there they have to shrink to fit instead of running over the edge.
    for (glm::ivec2 screen : { glm::ivec2(800, 1280), glm::ivec2(1920, 1080), glm::ivec2(320, 240) }) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        app.s.platform().setScreenSize(screen);
        // A single frame after the change of size: the windows must fit at once, without a frame
        // drawn in the old layout. More steps here would hide a window that catches up late.
        app.s.step();
        for (const Shown& shown : windows) {
            const auto [min, max] = screenRectOf(*shown.window);
            EXPECT_NEAR(min.x, 0, 0.5f) << shown.window->name();
            EXPECT_NEAR(min.y, 0, 0.5f) << shown.window->name();
            EXPECT_NEAR(max.x, screen.x, 0.5f) << shown.window->name();
            EXPECT_NEAR(max.y, screen.y, 0.5f) << shown.window->name();
            for (const char* name : shown.parts) {
                const auto [partMin, partMax] = screenRectOf(*uitest::UiScene::part(*shown.window, name));
                // The part must lie within the screen, with half a pixel to spare, and have a real
                // width and height. On 320x240 a button from x 300 to 330 fails, since 330 is more
                // than 320.5. The second half of the condition catches a part squeezed to nothing,
                // which would otherwise count as inside.
                EXPECT_TRUE(partMin.x >= -0.5f && partMin.y >= -0.5f && partMax.x <= screen.x + 0.5f
                    && partMax.y <= screen.y + 0.5f && partMax.x > partMin.x && partMax.y > partMin.y)
                    << name << " of " << shown.window->name() << " lies at " << partMin.x << "," << partMin.y
                    << " to " << partMax.x << "," << partMax.y;
            }
        }
    }
}

TEST_F(AppScene, TheEditMenuKeepsEveryCategoryButtonInViewAtEveryWidthFrom600)
{
    AppStart app(folder);
    app.enterDemo();
    ASSERT_TRUE(app.s.clickObject(app.find("Canvas/TopBar/EditButton")));
    app.s.step(2);
    engine::SceneObject& menu = app.editMenu();
    engine::SceneObject* categories = uitest::UiScene::part(menu, "ControlTypes");
    ASSERT_NE(categories, nullptr);
    // The sizes run in one app, so the layout has to follow changes both up and down. The last,
    // 600x400, joins the smallest width to the smallest height.
    for (glm::ivec2 screen : { glm::ivec2(600, 800), glm::ivec2(800, 1280), glm::ivec2(1024, 600),
             glm::ivec2(1280, 800), glm::ivec2(1920, 1080), glm::ivec2(600, 400) }) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        app.s.platform().setScreenSize(screen);
        app.s.step();
        const auto [menuMin, menuMax] = screenRectOf(menu);
        for (engine::SceneObject* button : categories->children()) {
            const auto [min, max] = screenRectOf(*button);
            // The allowed area is where menu and screen overlap: the larger of the two lower
            // limits and the smaller of the two upper ones. On a 600 wide screen with a menu
            // reaching to 620, the right limit is 600 + 0.5. The float in std::min is spelled out
            // because the menu's edge is a float and the screen's size an int.
            EXPECT_TRUE(min.x >= std::max(menuMin.x, 0.0f) - 0.5f && min.y >= std::max(menuMin.y, 0.0f) - 0.5f
                && max.x <= std::min<float>(menuMax.x, screen.x) + 0.5f
                && max.y <= std::min<float>(menuMax.y, screen.y) + 0.5f && max.x - min.x > 10
                && max.y - min.y > 10)
                << button->name() << " lies at " << min.x << "," << min.y << " to " << max.x << "," << max.y
                << " in a menu at " << menuMin.x << "," << menuMin.y << " to " << menuMax.x << ","
                << menuMax.y;
            // Being inside the area is not enough, as something could lie on top; the click shows
            // that the button can be reached. It also changes the category, so the layout is tried
            // with different panels open.
            EXPECT_TRUE(app.s.clickObject(*button)) << button->name();
        }
    }
}
