// The screen settings window: selection, Cancel, OK, and OK for a project no longer loaded.
#include "controls/screenManagerWindow.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/controls/LiveScene.h"

using namespace livetest;

namespace {

// Opens the screen settings window from its button and checks what becomes of edits when it is
// left by Cancel or OK. The fixture builds the button, loads a project of six named screens on
// request and opens the window, after which tests edit through the window's methods or its real
// widgets. Results are read in two places, the screen button titles and the loaded project's
// screen list, because OK has to change both and Cancel neither. The tests without a matching
// project build their own scene for each case.
class ScreenWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.scene().build([&] {
            opener = s.scene().createObject("ScreensButton")->addComponent<screensButtonScript>();
            return 0;
        });
        s.step();
    }
    void loadProject(const char* name)
    {
        auto p = projectOf({}, {}, name);
        // Screen ids start at 1 while the list starts at 0, so screen 2 of project "P" is named "P
        // 2" and sits at index 1.
        for (std::int32_t n = 1; n <= 6; ++n) {
            auto r = std::shared_ptr<networkLayer::screenData>(networkLayer::screenData::GetDefaultScreen(n));
            r->name = std::string(name) + " " + std::to_string(n);
            p->screenDataList.push_back(r);
        }
        s.load(p);
    }
    // The frame after opening lets the window settle before a test reads its fields.
    screenManagerWindow* open()
    {
        screenManagerWindow* w = opener->editScreens();
        s.step();
        return w;
    }
    // Takes the screen's number counted from 1, and turns it into an index counted from 0.
    std::string title(int n) { return s.screens().screenButtonText[static_cast<std::size_t>(n - 1)]->text(); }
    std::string field(screenManagerWindow* w) { return w->InputFieldScreenNameIF->text(); }

    LiveScene s;
    screensButtonScript* opener { nullptr };
};

TEST_F(ScreenWindow, OpensOnTheVisibleScreenAndCancelChangesNothing)
{
    loadProject("P");
    // Any screen but the first will do here: it shows that the window follows the visible screen
    // and does not simply start at 1.
    s.screens().ChangeActiveScreenIndex(4);
    screenManagerWindow* w = open();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->currentlySelectedScreenSD);
    EXPECT_EQ(w->currentlySelectedScreenSD->screenID, 4);
    EXPECT_EQ(field(w), "P 4");
    // Rows for the six screens.
    EXPECT_EQ(s.part(*w->object(), "ContentPanel")->childCount(), 6);
    w->onScreenToggleChange(true, "Screen 2");
    w->nameChanged("Gear");
    // No screen has this label. The name field shows ERROR, but the selection stays on screen 2,
    // so a later edit still has a valid target.
    w->onScreenToggleChange(true, "Screen 9");
    EXPECT_EQ(field(w), "ERROR");
    EXPECT_EQ(w->currentlySelectedScreenSD->screenID, 2);
    ASSERT_TRUE(s.click(*w->object(), "CancelButton"));
    s.step();
    // "Gear" was entered for screen 2, yet after Cancel neither the title nor the project has it.
    EXPECT_EQ(title(2), "P 2");
    EXPECT_EQ(
        s.manager().currentlyLoadedTemplate->screenDataList[1]->name, std::optional<std::string>("P 2"));
    EXPECT_EQ(s.scene().find("ScreenManagerShadingPanel"), nullptr);
}

TEST_F(ScreenWindow, OKStoresRenamesAndTopBarIntoTheProject)
{
    loadProject("P");
    s.screens().ChangeActiveScreenIndex(2);
    screenManagerWindow* w = open();
    // Cleared without raising the change event, so emptying the field is not itself taken as a
    // rename.
    w->InputFieldScreenNameIF->setTextWithoutNotify("");
    ASSERT_TRUE(s.typeInto(*w->object(), "InputFieldScreenName", "Gear"));
    // One click turns the top bar off, so it has to be on by default for the checks below to hold.
    ASSERT_TRUE(s.click(*w->object(), "ToggleTopBar"));
    ASSERT_TRUE(s.click(*w->object(), "OKButton"));
    s.step();
    EXPECT_EQ(title(2), "Gear");
    EXPECT_FALSE(s.manager().currentlyLoadedTemplate->screenDataList[1]->enableTopBar);
    // Screen 2 is the visible one, so OK must also hide the live bar at once and not just store
    // the setting.
    EXPECT_TRUE(s.screens().topBarHidden);
    EXPECT_FALSE(s.screens().topbarRT->activeSelf());
}

TEST(ScreenWindowOK, StoresNothingWithoutTheProjectItWasOpenedFor)
{
    struct row {
        const char* what;
        bool loadFirst;
        const char* loadBeforeOK;
        bool logs;
    } rows[] = {
        { "no project", false, nullptr, false },
        { "another project loaded meanwhile", true, "Q", true },
    };
    // A fresh scene for each case, so that no project or log line carries over from the previous
    // one.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        LiveScene scene;
        screensButtonScript* button = nullptr;
        scene.scene().build([&] {
            button = scene.scene().createObject("ScreensButton")->addComponent<screensButtonScript>();
            return 0;
        });
        scene.step();
        if (r.loadFirst) {
            auto p = projectOf({}, {}, "P");
            scene.load(p);
        }
        screenManagerWindow* w = button->editScreens();
        scene.step();
        w->nameChanged("Renamed");
        // Swaps the project while the window is still open, so OK finds "Q" where it was opened
        // for "P".
        if (r.loadBeforeOK)
            scene.load(projectOf({}, {}, r.loadBeforeOK));
        ASSERT_TRUE(scene.click(*w->object(), "OKButton"));
        scene.step();
        EXPECT_EQ(scene.screens().screenButtonText[0]->text(), "Screen 1");
        // With no project loaded there is no list to search, and the title check above is the only
        // one that applies.
        if (auto& loaded = scene.manager().currentlyLoadedTemplate) {
            for (const auto& sd : loaded->screenDataList)
                EXPECT_NE(sd->name, std::optional<std::string>("Renamed"));
        }
        // The message is expected only when a different project is in the way. OK with no project
        // at all stays quiet.
        EXPECT_EQ(scene.logged("nothing stored"), r.logs);
        EXPECT_EQ(scene.scene().find("ScreenManagerShadingPanel"), nullptr);
    }
}

} // namespace
