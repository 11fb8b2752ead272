// Device settings on the fake platform: levels, menus, ports, grid, orientation, skins, counters, F12,
// quitting.
#include "shell/HardwareManager.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "link/multiThreadManager.h"
#include "shell/IScreenManager.h"
#include "shell/UISkin.h"
#include "tests/support/ShellScene.h"
#include "tests/support/ShellSeamDoubles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using shell::HardwareManager;
using Level = HardwareManager::resolutionSetting;
using Orientation = engine::ScreenOrientation;
using Strings = std::vector<std::string>;

namespace {

struct Device {
    uitest::ShellScene s;
    uitest::InstalledShellSeams seams;
    HardwareManager* hm { nullptr };
    engine::RectTransform* editMenu { nullptr };
    engine::RectTransform* paramMenu { nullptr };

    // Orientation and platform kind are set before the manager is created, so it starts up on the
    // device the test asked for. The menus are attached before the first frame, and the calls
    // recorded during startup are cleared so that tests see their own calls alone.
    explicit Device(glm::ivec2 screen = { 2340, 1080 }, Orientation start = Orientation::LandscapeLeft)
        : s(screen)
    {
        s.platform().setOrientation(start);
        s.platform().setKind(engine::PlatformKind::Android);
        s.scene().build([&] {
            s.scene().createObject("multiThreadManagerGO")->addComponent<multiThreadManager>();
            editMenu = s.scene().createUiObject("EditMenu", &s.canvas())->rectTransform();
            paramMenu = s.scene().createUiObject("ParamMenu", &s.canvas())->rectTransform();
            return 0;
        });
        hm = HardwareManager::create(s.scene());
        hm->editMenu = engine::Handle<engine::RectTransform>(editMenu);
        hm->paramMenu = engine::Handle<engine::RectTransform>(paramMenu);
        s.step();
        seams.server->clear();
    }
    // The const_cast lets this const helper reach the platform; it just reads the resolution.
    glm::ivec2 resolution() const
    {
        const auto r = const_cast<uitest::ShellScene&>(s).platform().resolution();
        return { r.width, r.height };
    }
    std::string caption() { return hm->resolutionButton->text(); }
    // Setting the orientation only changes the platform. The manager reacts to it in the frame
    // that follows, hence the step.
    void rotate(Orientation o)
    {
        s.platform().setOrientation(o);
        s.step();
    }
};

// The error code form turns a missing folder into an empty list instead of an exception. Sorting
// is needed because directory order is unspecified.
std::vector<std::filesystem::path> screenshots(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> out;
    std::error_code e;
    for (auto& entry : std::filesystem::directory_iterator(folder / "screenshots", e))
        out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(HardwareManager, LevelsFollowTheScreenAndTheOrientation)
{
    struct Case {
        Orientation orientation;
        Level level;
        glm::ivec2 expected;
        const char* caption;
    };
    // The sizes keep the screen's proportions. MEDIUM is two thirds of 2340 by 1080, which is 1560
    // by 720, and LOW is four ninths, 1040 by 480. Portrait swaps the two numbers.
    const Case cases[] = {
        { Orientation::Portrait, Level::HIGH, { 1080, 2340 }, "High" },
        { Orientation::LandscapeLeft, Level::HIGH, { 2340, 1080 }, "High" },
        { Orientation::LandscapeRight, Level::MEDIUM, { 1560, 720 }, "Medium" },
        { Orientation::Portrait, Level::MEDIUM, { 720, 1560 }, "Medium" },
        { Orientation::LandscapeLeft, Level::LOW, { 1040, 480 }, "Low" },
        { Orientation::LandscapeLeft, Level::VERY_LOW, { 520, 240 }, "Very low" },
    };
    for (const Case& c : cases) {
        Device d;
        d.rotate(c.orientation);
        // Clears what the rotation may have recorded, so the last check sees one save for the
        // level change.
        d.seams.server->clear();
        d.hm->setProjectResolution(c.level);
        EXPECT_EQ(d.resolution(), c.expected) << static_cast<int>(c.level);
        EXPECT_EQ(d.caption(), c.caption);
        EXPECT_EQ(d.hm->resSetting, c.level);
        EXPECT_EQ(d.seams.server->calls(), Strings { "saveConfig(false)" });
    }
}

TEST(HardwareManager, WithNoOrientationReportedTheWindowsShapeDecides)
{
    struct Case {
        glm::ivec2 window;
        Level level;
        glm::ivec2 expected;
    };
    // With Unknown the manager cannot ask the device, so a window taller than it is wide counts as
    // portrait: 1080 by 2340 at LOW gives 480 by 1040.
    const Case cases[] = {
        { { 2340, 1080 }, Level::LOW, { 1040, 480 } },
        { { 2340, 1080 }, Level::HIGH, { 2340, 1080 } },
        { { 1080, 2340 }, Level::LOW, { 480, 1040 } },
        { { 1080, 2340 }, Level::MEDIUM, { 720, 1560 } },
        { { 1080, 2340 }, Level::HIGH, { 1080, 2340 } },
    };
    for (const Case& c : cases) {
        Device d(c.window, Orientation::Unknown);
        d.hm->setProjectResolution(c.level);
        EXPECT_EQ(d.resolution(), c.expected) << c.window.x << " " << static_cast<int>(c.level);
    }
}

TEST(HardwareManager, AReducedLevelKeepsTheLayoutOfTheFullSize)
{
    Device d({ 1280, 800 });
    for (Level level : { Level::MEDIUM, Level::LOW, Level::VERY_LOW, Level::HIGH }) {
        d.hm->setProjectResolution(level);
        d.s.step();
        // Measures the canvas in layout units. The resolution shrinks with the level, but the
        // canvas must stay near 1280 by 800, or controls would change size on screen. HIGH comes
        // last to cover the way back up.
        const glm::vec2 size = d.s.canvas().rectTransform()->rect().size;
        EXPECT_NEAR(size.x, 1280, 6) << static_cast<int>(level);
        EXPECT_NEAR(size.y, 800, 6) << static_cast<int>(level);
    }
}

TEST(HardwareManager, APortraitStartKeepsTheSizeInLandscapeTerms)
{
    Device d({ 1080, 2340 }, Orientation::Portrait);
    // The long side is stored as the width even on a portrait start. Setting HIGH below swaps the
    // pair back, so the applied size is again 1080 by 2340.
    EXPECT_EQ(HardwareManager::screenWidth, 2340);
    EXPECT_EQ(HardwareManager::screenHeight, 1080);
    d.hm->SetResolutionHigh();
    EXPECT_EQ(d.resolution(), glm::ivec2(1080, 2340));
}

TEST(HardwareManager, ALevelOutsideTheTableIsStoredAndAppliesNothing)
{
    Device d;
    d.hm->SetResolutionLow();
    const glm::ivec2 before = d.resolution();
    d.seams.server->clear();
    // 7 matches no level. The value is remembered, but the resolution and the caption stay at Low
    // and no configuration is saved.
    d.hm->setProjectResolution(static_cast<Level>(7));
    EXPECT_EQ(static_cast<int>(d.hm->resSetting), 7);
    EXPECT_EQ(d.resolution(), before);
    EXPECT_EQ(d.caption(), "Low");
    // Init runs with the stored 7 and must cope with it: the caption stays, and this call saves
    // nothing either.
    d.hm->Init();
    EXPECT_EQ(d.caption(), "Low");
    EXPECT_TRUE(d.seams.server->calls().empty());
}

TEST(HardwareManager, AScreenOfNoSizeSetsNoResolution)
{
    Device d({ 0, 0 });
    const glm::ivec2 before = d.resolution();
    for (Level level : { Level::HIGH, Level::MEDIUM, Level::VERY_LOW })
        d.hm->setProjectResolution(level);
    EXPECT_EQ(d.resolution(), before);
    // The caption still follows the last level asked for, although no resolution could be set from
    // a size of zero.
    EXPECT_EQ(d.caption(), "Very low");
}

TEST(HardwareManager, RotatingAtLowSetsTheFullSizeAndKeepsTheCaption)
{
    Device d({ 2340, 1080 }, Orientation::Portrait);
    d.hm->SetResolutionLow();
    d.rotate(Orientation::LandscapeRight);
    // The rotation applies the full 2340 by 1080, not the 1040 by 480 of LOW, while the caption
    // goes on showing the chosen level.
    EXPECT_EQ(d.resolution(), glm::ivec2(2340, 1080));
    EXPECT_EQ(d.caption(), "Low");
    // 2340 / 1080 is about 2.17, above the 1.4 limit, so the menu takes the wide landscape anchor.
    EXPECT_EQ(d.editMenu->anchorMin(), glm::vec2(0.72f, 0));
}

TEST(HardwareManager, MenuLayoutAnchors)
{
    struct Case {
        glm::ivec2 screen;
        Orientation orientation;
        bool forced;
        bool freeOrientation;
        glm::vec2 editMin;
        glm::vec2 paramMax;
    };
    // Wide or not is decided by long side over short side: 2.17 is wide, 1400 / 1000 is not. In
    // portrait the x anchors are the same for both screens and the edit menu's lower edge differs,
    // 0.58 against 0.43.
    const Case cases[] = {
        { { 2340, 1080 }, Orientation::LandscapeLeft, false, false, { 0.72f, 0 }, { 0.29f, 1 } },
        // Exactly 1.4 is not wide.
        { { 1400, 1000 }, Orientation::LandscapeLeft, false, false, { 0.63f, 0 }, { 0.39f, 1 } },
        { { 2340, 1080 }, Orientation::Portrait, false, false, { 0.63f, 0.58f }, { 0.39f, 1 } },
        { { 1400, 1000 }, Orientation::Portrait, false, false, { 0.63f, 0.43f }, { 0.39f, 1 } },
        // Forced in portrait: the landscape layout unless the orientation is free, never wide.
        { { 2340, 1080 }, Orientation::Portrait, true, false, { 0.63f, 0 }, { 0.39f, 1 } },
        { { 2340, 1080 }, Orientation::Portrait, true, true, { 0.63f, 0.58f }, { 0.39f, 1 } },
    };
    for (const Case& c : cases) {
        Device d(c.screen, Orientation::LandscapeLeft);
        d.hm->forceOrientationChange = c.forced;
        d.hm->freeOrientation = c.freeOrientation;
        // The orientation is passed in, so the layout follows the argument and not the landscape
        // orientation the device was started in.
        d.hm->SetMenuSize(c.orientation);
        EXPECT_EQ(d.editMenu->anchorMin(), c.editMin) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(d.editMenu->anchorMax(), glm::vec2(1, 1));
        EXPECT_EQ(d.paramMenu->anchorMax(), c.paramMax);
        EXPECT_EQ(d.editMenu->offsetMin(), glm::vec2(0));
        // The forced flag holds for one layout: the call uses it and resets it.
        EXPECT_FALSE(d.hm->forceOrientationChange);
    }
    // An orientation that is neither lays nothing out.
    Device d;
    const glm::vec2 before = d.editMenu->anchorMin();
    d.hm->SetMenuSize(Orientation::AutoRotation);
    EXPECT_EQ(d.editMenu->anchorMin(), before);
}

TEST(HardwareManager, PortsAreBoundedSavedAndShown)
{
    struct Case {
        const char* typed;
        std::optional<int32_t> port;
    };
    // Below 1024 the port becomes 2014, above 65535 it becomes 65535, and both ends of the range
    // are accepted as typed. Text that is no number changes nothing.
    const Case cases[] = { { "80", 2014 }, { "1023", 2014 }, { "1024", 1024 }, { "65535", 65535 },
        { "65536", 65535 }, { "70000", 65535 }, { "abc", std::nullopt }, { "", std::nullopt } };
    for (bool client : { true, false })
        for (const Case& c : cases) {
            Device d;
            auto& field = client ? *d.hm->clientPortInputfield : *d.hm->serverPortInputfield;
            field.setText(c.typed);
            client ? d.hm->SetClientPort() : d.hm->SetServerPort();
            const std::string name = client ? "clientPort " : "serverPort ";
            if (c.port) {
                // The order matters here: the connection gets the new port first, then the
                // configuration is saved.
                EXPECT_EQ(d.seams.server->calls(),
                    (Strings { name + std::to_string(*c.port), "saveConfig(false)" }));
                EXPECT_EQ(client ? HardwareManager::clientPortNum : HardwareManager::serverPortNum, *c.port);
                // The field shows the port in use, not the typed text, so "80" turns into "2014".
                EXPECT_EQ(field.text(), std::to_string(*c.port));
            } else {
                EXPECT_TRUE(d.seams.server->calls().empty()) << c.typed;
                EXPECT_EQ(field.text(), c.typed);
            }
        }
}

TEST(HardwareManager, DefaultPortsRefreshTheDialog)
{
    Device d;
    // A value that the reset has to replace. The field showing 45613 below means the dialog was
    // filled after the default was set, not before.
    d.seams.server->clientPort = 3000;
    d.hm->SetDefaultClientPort();
    EXPECT_EQ(d.seams.server->calls().front(), "setDefaultClientPort");
    EXPECT_EQ(d.hm->clientPortInputfield->text(), "45613");
    EXPECT_TRUE(d.hm->ParamShadingPanel->activeSelf());
}

TEST(HardwareManager, GridStepTakesOnlyFiniteNonZeroNumbers)
{
    Device d;
    // gridStep is static and outlives the device, so the test sets a known start here and puts 20
    // back at its end.
    HardwareManager::gridStep = 20;
    // 1e40 is a valid number but exceeds the float range of about 3.4e38, so it is refused like an
    // infinity. A negative step, tried below, is accepted.
    for (const char* refused : { "0", "NaN", "Infinity", "x", "1e40" }) {
        d.hm->gridStepInputField->setText(refused);
        d.hm->SetGridStep();
        EXPECT_EQ(HardwareManager::gridStep, 20) << refused;
    }
    d.hm->gridStepInputField->setText("-20");
    d.hm->SetGridStep();
    EXPECT_EQ(HardwareManager::gridStep, -20);
    d.hm->gridStepInputField->setText("12.5");
    d.hm->SetGridStep();
    EXPECT_EQ(HardwareManager::gridStep, 12.5f);
    // Switching on and then off makes sure the toggle really changes, whatever state it started
    // in.
    d.hm->gridOnToggle->setIsOn(true);
    d.hm->gridOnToggle->setIsOn(false);
    EXPECT_FALSE(HardwareManager::gridOn);
    d.hm->gridOnToggle->setIsOn(true);
    EXPECT_TRUE(HardwareManager::gridOn);
    HardwareManager::gridStep = 20;
}

TEST(HardwareManager, StoredOrientationSettingsApplyWithoutSaving)
{
    const engine::AutoRotation portraitPair { true, true, false, false };
    const engine::AutoRotation landscapePair { false, false, true, true };
    {
        Device d({ 2340, 1080 }, Orientation::LandscapeLeft);
        // The setters for stored values change the platform but save nothing, since the value has
        // just come from the configuration.
        d.hm->SetPortraitOrientation(true);
        EXPECT_EQ(d.s.platform().autoRotation(), portraitPair);
        EXPECT_EQ(d.s.platform().orientation(), Orientation::AutoRotation);
        EXPECT_TRUE(d.hm->freeOrientation);
        EXPECT_TRUE(d.hm->GetPortraitOrientation());
        EXPECT_TRUE(d.seams.server->calls().empty());
    }
    {
        Device d({ 2340, 1080 }, Orientation::Portrait);
        d.hm->SetLandscapeOrientation(true);
        EXPECT_EQ(d.s.platform().autoRotation(), landscapePair);
        // Restoring landscape leaves freeOrientation false, whereas restoring portrait above
        // turned it on.
        EXPECT_FALSE(d.hm->freeOrientation);
        EXPECT_TRUE(d.hm->GetLandscapeOrientation());
        EXPECT_FALSE(d.hm->GetFreeOrientation());
        d.hm->SetFreeOrientation(false);
        EXPECT_FALSE(d.hm->GetFreeOrientation()) << "a stored false does nothing";
        EXPECT_TRUE(d.seams.server->calls().empty());
    }
    {
        // The user's choice sets the rotations and saves.
        Device d;
        // Going through the toggle takes the user's path, which saves, unlike the direct setters
        // above.
        d.hm->freeOrientationToggle->setIsOn(true);
        EXPECT_EQ(d.s.platform().orientation(), Orientation::AutoRotation);
        EXPECT_EQ(d.s.platform().autoRotation(), (engine::AutoRotation {}));
        d.hm->landscapeOrientationToggle->setIsOn(true);
        EXPECT_EQ(d.s.platform().autoRotation(), landscapePair);
        // Choosing landscape narrows the allowed rotations but does not withdraw the free setting.
        EXPECT_TRUE(d.hm->freeOrientation);
        const auto calls = d.seams.server->calls();
        EXPECT_GE(std::count(calls.begin(), calls.end(), "saveConfig(false)"), 2) << "each choice saves";
    }
}

namespace {

// Records each request as one string, adding " particles" when particles are asked for, so a test
// can count the requests.
class RecordingScreens : public shell::IScreenManager {
public:
    Strings calls;
    void loadDefaults(const std::string& background, bool particles) override
    {
        calls.push_back(background + (particles ? " particles" : ""));
    }
};

} // namespace

TEST(HardwareManager, SkinListHasOneButtonPerBuiltInSkinAndAClickLoadsIt)
{
    Device d;
    auto screens = std::make_shared<RecordingScreens>();
    // The instance is global. It is taken out again at the end so that later tests do not reach
    // this recorder.
    shell::IScreenManager::instance.install(screens);
    d.hm->Init();
    d.s.step();
    auto* list = d.hm->SkinHiddenPanel.get();
    ASSERT_EQ(list->childCount(), 5);
    // Five buttons of 30 each plus a margin of 2 give 152.
    EXPECT_FLOAT_EQ(list->rectTransform()->rect().size.y, 2 + 30 * 5);
    engine::SceneObject* gray = list->findPart("Gray FlatSkinButton");
    if (!gray)
        gray = list->child(1);
    // The list is a hidden drop-down. It has to be active for a frame before a click can land on
    // its buttons; the click then closes it.
    list->setActive(true);
    d.s.step();
    ASSERT_TRUE(d.s.clickObject(*gray));
    d.s.step();
    EXPECT_FALSE(list->activeSelf());
    EXPECT_EQ(d.hm->currentSkinText->text(), shell::UISkin::lastLoadedSkinName);
    EXPECT_EQ(shell::UISkin::lastLoadedSkinInternalName, "grayFlatSkin");
    ASSERT_NE(d.s.topMessageBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*d.s.topMessageBox()),
        "Do you wish to load selected skin default screen background?");
    // The background is loaded only after this answer, and once; the skin itself has already
    // changed by then.
    ASSERT_TRUE(d.s.answer(shell::MessageBoxScript::MessageBoxResult::YES));
    EXPECT_EQ(screens->calls.size(), 1u);
    const auto calls = d.seams.server->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "saveConfig(false)"), calls.end());
    // The white skin again, for the other tests.
    d.hm->skinClick("whiteFlatSkin");
    shell::IScreenManager::instance.install(nullptr);
}

TEST(HardwareManager, CloseAsksThenTellsTheConnectionAndQuits)
{
    Device d;
    d.hm->Close();
    d.s.step();
    // Declining must leave no trace: the exact call list below holds one applicationExiting, which
    // comes from the second round.
    ASSERT_TRUE(d.s.answer(shell::MessageBoxScript::MessageBoxResult::NO));
    EXPECT_FALSE(d.s.platform().quitRequested());
    d.hm->Close();
    d.s.step();
    ASSERT_TRUE(d.s.answer(shell::MessageBoxScript::MessageBoxResult::YES));
    EXPECT_EQ(d.seams.server->calls(), Strings { "applicationExiting" });
    EXPECT_TRUE(d.s.platform().quitRequested());
    d.s.platform().clearQuitRequest();
}

TEST(HardwareManager, FrameCountersAndAccelerometer)
{
    Device d;
    // Starts a fresh one-second count. The 61 frames run just past its end at about a sixtieth of
    // a second each, so the counter has published its result, close to 60.
    d.hm->currentFPSTimeLeft = 1;
    d.hm->frameNumber = 0;
    d.s.step(61);
    EXPECT_NEAR(d.hm->currentFPS, 60, 1);
    d.hm->ResetFPS();
    EXPECT_EQ(d.hm->frames, 0);
    EXPECT_EQ(d.hm->timeleft, d.hm->updateInterval);

    d.s.platform().setAcceleration({ 0.5f, 0, 0 });
    d.s.step();
    EXPECT_EQ(d.hm->acceleration, glm::vec3(0)) << "no tilt control: the last sample stays";
    // Samples are copied only while a template uses tilt control, so the value set before this
    // line appears one frame after the count becomes 1.
    d.hm->activeAcceleroCTRlTemplate = 1;
    d.s.step();
    EXPECT_EQ(d.hm->acceleration, glm::vec3(0.5f, 0, 0));
}

TEST(HardwareManager, F12WritesOneFilePerPressNamedByItsRealSize)
{
    Device d({ 2340, 1080 }, Orientation::Portrait);
    std::vector<glm::ivec2> asked;
    // Returns a picture a tenth of the requested size, so the file name shows which size it uses:
    // 1080 by 2340 was asked for, but 108x234 is written, the size of the actual picture.
    d.hm->captureScreen = [&](glm::ivec2 size) {
        asked.push_back(size);
        return std::optional<engine::render::Image>(engine::render::Image(size.x / 10, size.y / 10));
    };
    std::tm when {};
    // Years in std::tm count from 1900 and months from 0, so month 11 is December. The -1 for
    // daylight saving lets mktime work it out for local time.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 26;
    when.tm_hour = 10;
    when.tm_min = 5;
    when.tm_sec = 7;
    when.tm_isdst = -1;
    const auto fixed = std::chrono::system_clock::from_time_t(std::mktime(&when));
    // A clock that stands still puts both pictures in the same second, which forces the second
    // file to take the suffix _2.
    d.hm->wallClock = [fixed] { return fixed; };
    // Held over several frames: one picture.
    d.s.input().keyDown(engine::KeyCode::F12);
    d.s.step(3);
    d.s.input().keyUp(engine::KeyCode::F12);
    d.s.step();
    d.s.input().keyPress(engine::KeyCode::F12);
    d.s.step();
    // Must come before the folder is listed, so that the pictures still being written are
    // complete.
    d.hm->finishScreenshots();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], glm::ivec2(1080, 2340)) << "the portrait screen as it shows";
    const auto files = screenshots(d.s.platform().dataFolder());
    // The dot sorts before the underscore, so the plain name comes first and files[0] below is the
    // first picture.
    EXPECT_EQ(files,
        (std::vector<std::filesystem::path> {
            "screen_108x234_2026-12-26_10-05-07.png", "screen_108x234_2026-12-26_10-05-07_2.png" }));
    auto read = engine::render::readPng((d.s.platform().dataFolder() / "screenshots" / files[0]).string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 108);
}

TEST(HardwareManager, F12IntoAnUnwritableFolderLogsAndTheNextPressRetries)
{
    Device d;
    d.hm->captureScreen = [](glm::ivec2 size) {
        return std::optional<engine::render::Image>(engine::render::Image(size.x / 20, size.y / 20));
    };
    const auto blocked = d.s.platform().dataFolder() / "screenshots";
    // A regular file with the folder's name keeps the folder from being created.
    std::ofstream(blocked) << "not a folder";
    d.s.input().keyPress(engine::KeyCode::F12);
    d.s.step();
    EXPECT_TRUE(d.s.logged("Screenshot not taken"));
    // The lock against further pictures must be released after a failure too, or the next press
    // would do nothing.
    EXPECT_FALSE(d.hm->preventScreenShot);
    std::filesystem::remove(blocked);
    d.s.input().keyPress(engine::KeyCode::F12);
    d.s.step();
    d.hm->finishScreenshots();
    EXPECT_EQ(screenshots(d.s.platform().dataFolder()).size(), 1u);
}

namespace {

struct Bench : Device {
    std::vector<Level> results;
    Bench()
    {
        // Replaces the real wait, so the measuring steps run without delay. Returning true lets
        // the run go on.
        hm->benchmarkSleep = [](std::chrono::milliseconds) { return true; };
    }
    std::function<void(Level)> record()
    {
        return [this](Level l) { results.push_back(l); };
    }
    int overlays()
    {
        int n = 0;
        // A destroyed object can remain among the children until the frame ends, so those already
        // marked for destruction are not counted.
        for (auto* c : s.canvas().children())
            if (c->name() == "BenchPanel" && !c->isDestroyPending())
                ++n;
        return n;
    }
    // Runs the measuring steps with the given frame rate.
    void measure(float fps)
    {
        // The steps read this value. No frame runs between the two lines, so the frame counter
        // does not overwrite it.
        hm->currentFPS = fps;
        s.platform().runQueuedWork();
    }
    // Each applied level saves the configuration once, so counting the saves counts the levels
    // tried.
    int levelsApplied()
    {
        const auto calls = seams.server->calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "saveConfig(false)"));
    }
};

} // namespace

TEST(HardwareManagerBenchmark, KeepsTheFirstLevelThatReaches25FramesPerSecond)
{
    struct Case {
        float fps;
        int steps;
        Level result;
        const char* name;
    };
    // Exactly 25 is enough, so the first level stays. At 24.9 the run goes through HIGH, MEDIUM
    // and LOW and ends there: VERY_LOW is not tried.
    for (const Case& c : { Case { 25.0f, 1, Level::HIGH, "HIGH" }, Case { 24.9f, 3, Level::LOW, "LOW" } }) {
        Bench b;
        b.hm->RunBenchmark(b.record());
        b.s.step();
        ASSERT_NE(b.s.topMessageBox(), nullptr);
        EXPECT_EQ(uitest::ShellScene::messageOf(*b.s.topMessageBox()),
            "The application will run a benchmark to determine current resolution. Please wait a few "
            "seconds.");
        EXPECT_EQ(b.overlays(), 0) << "nothing before the notice is answered";
        ASSERT_TRUE(b.s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
        EXPECT_EQ(b.overlays(), 3);
        // Clears earlier saves so that the count covers the measuring steps alone.
        b.seams.server->clear();
        b.measure(c.fps);
        EXPECT_EQ(b.levelsApplied(), c.steps);
        EXPECT_EQ(b.hm->resSetting, c.result);
        // One frame removes the overlays and brings up the result message.
        b.s.step();
        EXPECT_EQ(b.overlays(), 0);
        ASSERT_NE(b.s.topMessageBox(), nullptr);
        EXPECT_EQ(uitest::ShellScene::messageOf(*b.s.topMessageBox()),
            std::string("Resolution is set to ") + c.name
                + ". You can change this in the Param dialog from the Edit menu.");
        EXPECT_TRUE(b.results.empty()) << "the callback waits for OK";
        ASSERT_TRUE(b.s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
        EXPECT_EQ(b.results, std::vector<Level> { c.result });
        EXPECT_FALSE(b.hm->benchmarkRunning());
    }
}

TEST(HardwareManagerBenchmark, ASecondRequestDuringARunGetsThatRunsResult)
{
    Bench b;
    std::vector<Level> second;
    b.hm->RunBenchmark(b.record());
    // Arrives before the notice is answered, and the third request below arrives while the run is
    // measuring. Both join the current run: one notice, one set of overlays, and one result for
    // each callback.
    b.hm->RunBenchmark([&](Level l) { second.push_back(l); });
    b.s.step();
    EXPECT_EQ(b.s.messageBoxes().size(), 1u);
    ASSERT_TRUE(b.s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
    std::vector<Level> third;
    b.hm->RunBenchmark([&](Level l) { third.push_back(l); });
    EXPECT_TRUE(b.s.logged("already running"));
    EXPECT_EQ(b.overlays(), 3) << "no second set of overlays";
    // Ten frames per second is far too slow, yet the result is LOW, the last level a run falls
    // back to.
    b.measure(10);
    b.s.step();
    ASSERT_TRUE(b.s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
    EXPECT_EQ(b.results, std::vector<Level> { Level::LOW });
    EXPECT_EQ(second, std::vector<Level> { Level::LOW });
    EXPECT_EQ(third, std::vector<Level> { Level::LOW });
}

TEST(HardwareManagerBenchmark, OffAndroidAnswersHighAtOnce)
{
    Bench b;
    // The fixture starts as Android, so the kind is changed here before the request. The callback
    // is then answered at once, without a notice or overlays.
    b.s.platform().setKind(engine::PlatformKind::Desktop);
    b.hm->RunBenchmark(b.record());
    EXPECT_EQ(b.results, std::vector<Level> { Level::HIGH });
    EXPECT_EQ(b.s.topMessageBox(), nullptr);
    EXPECT_EQ(b.overlays(), 0);
    // The rerun off Android shows nothing either.
    b.hm->ParamShadingPanel->findPart("BenchmarkButton")
        ->getComponent<shell::forceBenchmark>()
        ->RunBenchmark();
    // Gives a delayed message several frames to appear before checking that none did.
    b.s.step(7);
    EXPECT_EQ(b.s.topMessageBox(), nullptr);
}

TEST(HardwareManagerBenchmark, QuittingMidRunStopsTheWaitingStep)
{
    // Uses the plain fixture, because Bench would replace the waits that this test needs.
    Device d;
    // A run may be started without a callback.
    d.hm->RunBenchmark(nullptr);
    d.s.step();
    ASSERT_TRUE(d.s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
    // The step sleeps on a pool thread of its own with the real waits.
    std::thread pool([&] { d.s.platform().runQueuedWork(); });
    // Destroys the manager while the other thread may be waiting inside a step. That step has to
    // notice and return, or the join below would be held up.
    d.hm->object()->destroyImmediate();
    pool.join();
    // Lets work the stopped run may have left for the main thread come through after the manager
    // is gone.
    d.s.step(2);
    EXPECT_EQ(HardwareManager::hMStatic.get(), nullptr);
}
