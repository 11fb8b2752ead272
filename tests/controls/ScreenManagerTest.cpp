// The screens: records, navigation, the activation step after a load, the top bar and defaults.
#include "documents/resources/resource.h"
#include "engine/RectTransform.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/UISkin.h"
#include "tests/controls/LiveScene.h"

using namespace livetest;
using networkLayer::ctrlType;

namespace {

// Exercises the six screens through the manager: which records apply to which screen, how
// navigation and the activation step pick the visible one, and how the top bar, its buttons and
// the backgrounds follow the records. Tests build records with this helper, hand them over through
// loadScreenData or a whole project load, and then read the manager's state or the objects under
// the canvas. Screens are numbered from 1 to 6. The skin colours and the screen for the next load
// are static, so they carry over between scenes and tests have to mind what they leave there.
std::shared_ptr<networkLayer::screenData> screenRecord(std::int32_t n, const char* name, bool topBar = true)
{
    std::shared_ptr<networkLayer::screenData> r = networkLayer::screenData::GetDefaultScreen(n);
    r->name = name;
    r->enableTopBar = topBar;
    return r;
}

// Collects the titles in the manager's own order, so one comparison checks both the names and
// their places.
std::vector<std::string> titles(ScreenManager& m)
{
    std::vector<std::string> out;
    for (const auto& b : m.getScreenBasicData())
        out.push_back(b.screenTitle);
    return out;
}

TEST(Screens, NavigationButtonsSwitchTheScreen)
{
    LiveScene s;
    EXPECT_EQ(titles(s.screens()),
        (std::vector<std::string> {
            "Screen 1", "Screen 2", "Screen 3", "Screen 4", "Screen 5", "Screen 6" }));
    EXPECT_EQ(s.screens().getActiveScreenIndex(), 1);
    for (int n : { 4, 2, 6 }) {
        ASSERT_TRUE(s.click(s.canvas(), "ScreenButton" + std::to_string(n)));
        EXPECT_EQ(s.screens().getActiveScreenIndex(), n);
        EXPECT_TRUE(s.screens().isScreenActive(n));
    }
    // 0 and 7 lie just outside the range 1 to 6. Both requests are ignored, so screen 6 from the
    // loop's last click stays active.
    s.screens().ChangeActiveScreenIndex(0);
    s.screens().ChangeActiveScreenIndex(7);
    EXPECT_EQ(s.screens().getActiveScreenIndex(), 6);
    EXPECT_FALSE(s.screens().isScreenActive(7));
}

TEST(Screens, ACustomNavigationButtonKeepsItsLookThroughSkinRepaintsAndAPlainOneTakesTheSkin)
{
    LiveScene s;
    // The skin colour is static and outlives the scene, so it is kept here and put back at the end
    // for the tests that follow.
    const glm::vec4 saved = shell::UISkin::topPanelScreenButtonBackColor;
    shell::UISkin::topPanelScreenButtonBackColor = { 0.2f, 0.4f, 0.6f, 1 };
    auto custom = screenRecord(2, "Mine");
    custom->customButton = true;
    custom->buttonBackgroundColor = { 1, 0, 0, 1 };
    s.screens().loadScreenData({ screenRecord(1, "Plain"), custom });
    // A repaint goes over the whole canvas after the records were applied, so this is where a
    // custom colour could be lost to the skin.
    shell::UISkin::repaintAll(s.canvas());
    auto colourOf = [&](int n) {
        return s.canvas()
            .findChild("TopBar/ScreenButton" + std::to_string(n))
            ->getComponent<engine::ui::Image>()
            ->color();
    };
    EXPECT_EQ(colourOf(1), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(colourOf(2), glm::vec4(1, 0, 0, 1));
    shell::UISkin::topPanelScreenButtonBackColor = saved;
}

TEST(Screens, RecordsApplyByScreenIDLaterDuplicatesWinBadIDsSkipped)
{
    LiveScene s;
    // The list is out of order on purpose: position plays no part, only the ID does. IDs 9 and 0
    // match no screen, the second record for 5 replaces the first, and screens without a record
    // keep their default titles.
    s.screens().loadScreenData({ screenRecord(2, "Cockpit"), screenRecord(9, "Nine"), screenRecord(0, "Zero"),
        screenRecord(5, "First"), screenRecord(5, "Second") });
    EXPECT_EQ(titles(s.screens()),
        (std::vector<std::string> { "Screen 1", "Cockpit", "Screen 3", "Screen 4", "Second", "Screen 6" }));
}

TEST(Screens, ReloadReturnsToTheUsersScreenWithItsTopBarSetting)
{
    LiveScene s;
    auto p = projectOf({ control(1, ctrlType::BUTTON, -1, 3) }, {});
    p->screenDataList = { screenRecord(1, "A"), screenRecord(2, "B"), screenRecord(3, "C", false) };
    s.load(p);
    EXPECT_EQ(s.screens().getActiveScreenIndex(), 1);
    s.screens().ChangeActiveScreenIndex(3);
    EXPECT_TRUE(s.screens().topBarHidden);
    // What the project manager and the server commands do before reloading the same project.
    ScreenManager::loadOnScreenNextLoad = s.screens().getActiveScreenIndex();
    s.load(p);
    EXPECT_EQ(s.screens().getActiveScreenIndex(), 3);
    EXPECT_TRUE(s.screens().topBarHidden);
    EXPECT_FALSE(s.screens().topbarRT->activeSelf());
    EXPECT_TRUE(s.screens().showTopBarButton->activeSelf());
    // The load uses the stored screen once and sets it back to 1, so a later load that asks for
    // nothing opens screen 1.
    EXPECT_EQ(ScreenManager::loadOnScreenNextLoad, 1);
}

TEST(Screens, ActivationShowsScreenOneForAScreenOutOfRangeAndRunsOnlyTheNewestStep)
{
    LiveScene s;
    // 0 is no valid screen, so the activation has to fall back to screen 1.
    ScreenManager::loadOnScreenNextLoad = 0;
    std::vector<int> ran;
    // Both requests come before a frame has run. The second replaces the first, whose callback
    // must never be called.
    s.screens().activateAllControls([&] { ran.push_back(1); });
    s.screens().activateAllControls([&] { ran.push_back(2); });
    // Until the step runs every screen is active at once; only afterwards are the others hidden.
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(s.screens().isScreenActive(n));
    s.step(4);
    EXPECT_EQ(ran, std::vector<int> { 2 });
    EXPECT_EQ(s.screens().getActiveScreenIndex(), 1);
    EXPECT_FALSE(s.screens().isScreenActive(2));
}

TEST(Screens, TopBarOffShowsForThreeSecondsOrUntilDeselected)
{
    LiveScene s;
    ScreenManager& m = s.screens();
    m.loadScreenData({ screenRecord(2, "No bar", false) });
    // Measured while the bar is shown, so the later comparison proves that the view grows upwards
    // into the space the bar gave up.
    const float viewTop = m.allView->rectTransform()->offsetMax().y;
    m.ChangeActiveScreenIndex(2);
    EXPECT_FALSE(m.topbarRT->activeSelf());
    EXPECT_TRUE(m.showTopBarButton->activeSelf());
    EXPECT_GT(m.allView->rectTransform()->offsetMax().y, viewTop);

    ASSERT_TRUE(s.clickObject(*m.showTopBarButton.get()));
    EXPECT_TRUE(m.topbarRT->activeSelf());
    // 170 frames are about 2.8 seconds, just short of the three; the next 15 bring it to about
    // 3.1, past the limit.
    s.step(170);
    EXPECT_TRUE(m.topbarRT->activeSelf());
    s.step(15);
    EXPECT_FALSE(m.topbarRT->activeSelf());

    // Shown again, then the bar loses the selection: it hides a quarter second later.
    m.ShowTopBar();
    m.HiddeTopBarre();
    // Ten frames are about 0.17 s, inside the quarter second, and twenty are about 0.33 s, beyond
    // it.
    s.step(10);
    EXPECT_TRUE(m.topbarRT->activeSelf());
    s.step(10);
    EXPECT_FALSE(m.topbarRT->activeSelf());

    // On a screen with its bar on, the timers do nothing.
    m.ChangeActiveScreenIndex(1);
    m.HiddeTopBarre();
    // Over three seconds, longer than either hiding delay, so a timer that still acted would show.
    s.step(200);
    EXPECT_TRUE(m.topbarRT->activeSelf());
}

TEST(Screens, LoadDefaultsGivesEveryScreenTheBuiltInBackground)
{
    LiveScene s;
    auto p = projectOf({}, {});
    p->screenDataList = { screenRecord(1, "A"), screenRecord(2, "B") };
    s.load(p);
    // The records are changed after the load so that the defaults have something to overwrite.
    for (auto& r : p->screenDataList) {
        r->background = "Somewhere";
        r->enableParticles = true;
    }
    s.screens().loadDefaults("default", false);
    // Covers all six slots although the project has records for only two screens: the defaults
    // must also reach screens without one.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.screens().backgroundScreen[static_cast<std::size_t>(i)], s.screens().defaultSprite);
        EXPECT_FALSE(s.screens().enableParticuleSystemOnScreen[static_cast<std::size_t>(i)]);
    }
    // The records themselves must change too, not just what is on screen, or the next load of this
    // template would bring the old backgrounds back.
    for (const auto& r : s.manager().currentlyLoadedTemplate->screenDataList) {
        EXPECT_EQ(r->background, std::optional<std::string>(ScreenManager::defaultBackgroundName));
        EXPECT_FALSE(r->enableParticles);
    }
    EXPECT_FALSE(s.screens().screenParticleSystem->activeSelf());
    EXPECT_EQ(s.screens().backgroundSpriteRenderer->sprite(), s.screens().defaultSprite);
}

} // namespace

namespace {

TEST(Screens, BackgroundNamesResolveToAnImageOrTheDefault)
{
    LiveScene s;
    auto stars = engine::Sprite::create(std::make_shared<engine::Texture2D>(8, 4));
    // Registered as a built-in asset, so the name can be found without any project resource.
    s.engine().assets().add<engine::Sprite>("Stars", stars, true);
    auto pictured = std::make_shared<networkLayer::resource>();
    pictured->sprite = engine::Sprite::create(std::make_shared<engine::Texture2D>(4, 4));
    s.manager().allResources["Photo"] = pictured;
    // A resource of that name without an image: the built-in sprite of the name wins.
    s.manager().allResources["Stars"] = std::make_shared<networkLayer::resource>();
    // Has neither an image nor a built-in sprite of the same name, so the lookup runs through both
    // and ends at the default.
    s.manager().allResources["Blank"] = std::make_shared<networkLayer::resource>();
    struct row {
        const char* name;
        std::shared_ptr<engine::Sprite> expected;
    } rows[] = {
        { "default", s.screens().defaultSprite },
        { "Photo", pictured->sprite },
        { "Stars", stars },
        { "Blank", s.screens().defaultSprite },
        { "Nowhere", s.screens().defaultSprite },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(s.screens().backgroundSprite(r.name), r.expected);
    }
    // The visible screen shows its sprite at once, with the fitter's ratio from it.
    auto record = screenRecord(1, "Sky");
    record->background = "Stars";
    // Screen 1 is the active one in a fresh scene, so its background must change without a
    // navigation or a frame.
    s.screens().loadScreenData({ record });
    EXPECT_EQ(s.screens().backgroundSpriteRenderer->sprite(), stars);
    // The Stars texture is 8 by 4, and 8 / 4 = 2.
    EXPECT_FLOAT_EQ(s.screens().backgroundRatio->aspectRatio(), 2.0f);
}

} // namespace

namespace {

TEST(Screens, TopBarButtonsWearTheSkinUnlessTheirScreenHasACustomLook)
{
    LiveScene s;
    const glm::vec4 saved = shell::UISkin::topPanelScreenButtonBackColor;
    shell::UISkin::topPanelScreenButtonBackColor = { 0.2f, 0.4f, 0.6f, 1 };
    auto custom = screenRecord(2, "Custom");
    custom->customButton = true;
    custom->buttonBackgroundColor = { 1, 0, 0, 1 };
    s.screens().loadScreenData({ screenRecord(1, "Plain"), custom });
    shell::UISkin::repaintAll(s.canvas());
    auto colourOf = [&](const char* name) {
        return uitest::UiScene::part(s.canvas(), name)->getComponent<engine::ui::Image>()->color();
    };
    EXPECT_EQ(colourOf("ScreenButton1"), shell::UISkin::topPanelScreenButtonBackColor);
    // A bar button that belongs to no screen takes the same skin colour.
    EXPECT_EQ(colourOf("SaveButton"), shell::UISkin::topPanelScreenButtonBackColor);
    EXPECT_EQ(colourOf("ScreenButton2"), glm::vec4(1, 0, 0, 1));
    // Back to the skin's look once the record drops its own.
    custom->customButton = false;
    // No repaint follows this load, so applying the record must itself bring the skin's colour
    // back.
    s.screens().loadScreenData({ custom });
    EXPECT_EQ(colourOf("ScreenButton2"), shell::UISkin::topPanelScreenButtonBackColor);
    shell::UISkin::topPanelScreenButtonBackColor = saved;
}

TEST(Screens, ACustomButtonsLabelFitsItsButtonUpToTheRecordsSize)
{
    LiveScene s;
    struct Case {
        std::int32_t size;
        bool fits;
    };
    // 12 is a modest limit, 200 is far too large for the button and forces the text to shrink, and
    // 18 with fitting off must be used as it is.
    for (const Case c : { Case { 12, true }, Case { 200, true }, Case { 18, false } }) {
        auto custom = screenRecord(2, "Custom");
        custom->customButton = true;
        custom->buttonFontSize = c.size;
        custom->buttonFontAutoresize = c.fits;
        s.screens().loadScreenData({ custom });
        // The label is laid out during a frame, so its layout is read only after one has run.
        s.step();
        auto* label = s.canvas().findChild("TopBar/ScreenButton2/Text")->getComponent<engine::ui::Text>();
        const auto& layout = label->layout();
        // Fatal on purpose, because the width check below reads the first line. It also rules out
        // a label that fits only by wrapping.
        ASSERT_EQ(layout.lines.size(), 1u) << c.size;
        if (!c.fits) {
            EXPECT_EQ(layout.fontSize, c.size) << "a label that is not fitted keeps the record's size";
            // An unfitted label may be wider than its button, so the width check does not apply to
            // it.
            continue;
        }
        // The record's size is an upper limit here: fitting may shrink the text but never enlarge
        // it beyond that.
        EXPECT_LE(layout.fontSize, c.size);
        EXPECT_LE(layout.lines[0].width, label->object()->rectTransform()->rect().size.x) << c.size;
    }
}

} // namespace
