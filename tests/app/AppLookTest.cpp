// The app's scene drawn offscreen in each built-in skin: the top bar and the Param dialog's lists.
#include "app/AppScene.h"
#include "connection/windows/passwordManager.h"
#include "controls/Edit.h"
#include "editmode/ScreenButtonEditParam.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/HSVPicker.h"
#include "engine/ui/Toggle.h"
#include "link/TCPLayer.h"
#include "link/discovery.h"
#include "project/templateGlobalManager.h"
#include "shell/HardwareManager.h"
#include "shell/IEditModeServices.h"
#include "shell/IHardwareManager.h"
#include "shell/IServerCommands.h"
#include "shell/ProjectAssets.h"
#include "shell/SkinSpriteHolder.h"
#include "shell/UISkin.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/ShellScene.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Result = shell::MessageBoxScript::MessageBoxResult;
using engine::render::testing::GlTest;

// Each test builds its own simulated shell scene, hands it to start to bring the app up, drives it
// with clicks and then takes pictures with shot. A picture is written as a PNG for a person to
// look at, and also returned so that the test can check chosen pixels. Pixels are addressed with
// the world corners of scene objects, so one world unit is taken as one pixel, with y growing
// upwards. The network links, the installed services and the edit mode flag are static and outlive
// a scene, so TearDown resets them before the next test.
class AppLook : public GlTest {
protected:
    void SetUp() override
    {
        // The base goes first: the renderer below takes its GL functions from the window that the
        // base has ready by then.
        GlTest::SetUp();
        renderer = std::make_unique<engine::render::GlRenderer>(
            window->gl(), [](std::string_view name, engine::render::FontStyle style, int size) {
                // The style passes from the renderer's enumeration to the font library's by its
                // number, so both must give the same styles the same values.
                return engine::ui::FontLibrary::instance().font(
                    name, static_cast<engine::ui::FontStyle>(static_cast<int>(style)), size);
            });
        // The process id keeps runs that go on at the same time apart. Tests of one run share the
        // name, so the folder is emptied here and each test starts without the data of the one
        // before.
        folder = fs::temp_directory_path() / ("tarvic-applook-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        out = fs::path(TARVIC_TEST_OUTPUT_DIR) / "app-look";
        fs::create_directories(out);
    }
    void TearDown() override
    {
        // Reconnecting is switched off before the links are shut down, and the link threads get up
        // to five seconds to end. Only then do the services, the data folder and the GL window go.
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

    void start(uitest::ShellScene& s)
    {
        // The data folder is set before the app scene is built, so that the app starts on the
        // test's own folder.
        s.platform().setDataFolder(folder);
        // As a desktop window does, the platform reports the window's shape.
        const glm::ivec2 size = s.platform().screenSize();
        s.platform().setOrientation(
            size.y > size.x ? engine::ScreenOrientation::Portrait : engine::ScreenOrientation::LandscapeLeft);
        // The shell scene's registry is removed at once rather than at the end of a frame, so that
        // it is gone before the app builds its own.
        s.scene().find("PrefabManagerGO")->destroyImmediate();
        app::buildAppScene(s.scene());
        s.step(6);
        auto* password = s.scene().find("passwordManagerGO")->getComponent<networkLayer::passwordManager>();
        // A failed ASSERT leaves only this function, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, and the function has to return void.
        ASSERT_TRUE(s.click(*password->passwordPanel, "CancelButton"));
        s.step();
        ASSERT_TRUE(s.answer(Result::OK));
        s.step(3);
    }

    // Draws the frame and writes it, or only the part under `only`, into the test output.
    engine::render::Image shot(
        uitest::ShellScene& s, const std::string& name, const engine::SceneObject* only = nullptr)
    {
        // Two steps let the changes made just before the call reach the picture, so callers need
        // not step first.
        s.step(2);
        const glm::ivec2 size = s.platform().screenSize();
        engine::render::DrawList list;
        engine::ui::collectDrawCommands(s.scene(), list);
        engine::render::Image image = capture(list, size.x, size.y);
        engine::render::Image written = image;
        if (only) {
            const auto c = only->rectTransform()->worldCorners();
            // The lower corner is held to the last pixel at most and the upper one to at least one
            // pixel further. The cut is thus at least 1 x 1 and inside the frame, even for an
            // object that is empty or off the screen.
            const int x0 = std::clamp(static_cast<int>(c[0].x), 0, size.x - 1);
            const int y0 = std::clamp(static_cast<int>(c[0].y), 0, size.y - 1);
            const int x1 = std::clamp(static_cast<int>(c[2].x), x0 + 1, size.x);
            const int y1 = std::clamp(static_cast<int>(c[2].y), y0 + 1, size.y);
            written = engine::render::Image(x1 - x0, y1 - y0);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    written.set(x - x0, y - y0, image.at(x, y));
        }
        EXPECT_TRUE(engine::render::writePng(written, (out / (name + ".png")).string()));
        // The whole frame is returned even when only a part was written, so callers can go on
        // using world positions as pixel positions.
        return image;
    }

    // Removed after each test, unlike the output folder below, where the pictures stay.
    fs::path folder;
    fs::path out;
};

// Luminance spread of a row of pixels, 0 to 255.
int spread(const engine::render::Image& image, int x0, int x1, int y)
{
    // The weights add up to 100, so white gives 255 and black 0. Both ends of the row are
    // included, and x0 must not lie beyond x1: with no pixel read the result would be -255, which
    // passes as an even row.
    int lo = 255, hi = 0;
    for (int x = x0; x <= x1; ++x) {
        const auto p = image.at(x, y);
        const int l = (p.r * 30 + p.g * 59 + p.b * 11) / 100;
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    return hi - lo;
}

// The pixel check runs at the 1280 width only; the 600 width adds its pictures to the output.
TEST_P(AppLook, TopBarButtonsShowTheirSpriteWithNoBoxInside)
{
    // In this loop the name stands for the size of the simulated screen and hides the fixture's GL
    // window.
    for (glm::ivec2 window : { glm::ivec2(1280, 800), glm::ivec2(600, 800) }) {
        uitest::ShellScene s(window);
        ASSERT_NO_FATAL_FAILURE(start(s));
        engine::SceneObject* bar = s.scene().find("Canvas/TopBar");
        engine::SceneObject* edit = s.scene().find("Canvas/TopBar/EditButton");
        ASSERT_TRUE(bar && edit);
        for (const std::string& skin : shell::SkinSpriteHolder::skinNames()) {
            SCOPED_TRACE(skin + " at " + std::to_string(window.x));
            shell::UISkin::loadXml(shell::ProjectAssets::current().getResourceXml(skin).get());
            const engine::render::Image image = shot(s,
                "top-bar-" + std::to_string(window.x) + "-" + skin + "-"
                    + engine::render::testing::flavorName({ GetParam(), 0 }),
                bar);
            // Where the sprite's 9-slice border meets its centre, between the frame and the
            // label: an even face (or an even open frame), never the edge of a box. Narrow
            // windows leave too little room beside the label to look there.
            if (window.x < 1280)
                continue;
            const auto corners = edit->rectTransform()->worldCorners();
            const int left = static_cast<int>(corners[0].x);
            const int y = static_cast<int>((corners[0].y + corners[2].y) / 2);
            // Eleven pixels are read at half the button's height, from 7 to 17 in from its left
            // edge. A face going from luminance 100 to 130 has a spread of 30 and passes; a box
            // edge going from 100 to 160 has 60 and fails.
            EXPECT_LT(spread(image, left + 7, left + 17, y), 40) << "at x " << left << ", y " << y;
        }
        // The next width starts the app again within the same test, while TearDown runs only once
        // at the end. The links of this start therefore have to be closed here.
        networkLayer::TCPLayer::autoReconnect = false;
        networkLayer::TCPLayer::shutdownAll();
        networkLayer::TCPLayer::waitForLinkThreads(std::chrono::milliseconds(5000));
    }
}

// Compares a frame from before the editor opens with one from after a colour is picked. The
// window's area has to change, an untouched button has to stay the same and the edited button has
// to turn red.
TEST_P(AppLook, TheTopBarLookEditorDrawsBelowTheBarAndItsColourShowsOnTheButton)
{
    uitest::ShellScene s({ 1280, 800 });
    ASSERT_NO_FATAL_FAILURE(start(s));
    ASSERT_TRUE(s.clickObject(*s.scene().find("Canvas/TopBar/EditButton")));
    s.step(2);
    engine::SceneObject* edited = s.scene().find("Canvas/TopBar/ScreenButton2");
    engine::SceneObject* other = s.scene().find("Canvas/TopBar/ScreenButton5");
    ScreenButtonEditParam* editor = ScreenButtonEditParam::screenButtonEditParamScript.get();
    ASSERT_TRUE(edited && other && editor);
    const std::string flavor = engine::render::testing::flavorName({ GetParam(), 0 });
    // Taken in edit mode but before the right click, so that entering edit mode does not count as
    // a difference.
    const engine::render::Image before = shot(s, "screen-button-editor-closed-" + flavor);

    const glm::vec2 at = uitest::UiScene::centreOf(*edited);
    // Press and release are in separate steps, so that the scene sees the button held down for a
    // frame before it goes up.
    s.input().press(at, engine::mouseRightPointer);
    s.step();
    s.input().release(at, engine::mouseRightPointer);
    s.step();
    ASSERT_TRUE(editor->screenButtonParamWindow->activeSelf());
    // Customizing is turned on before the background colour is chosen, and the colour is then set
    // on the picker directly instead of by a click in it.
    editor->customizetoggle->setIsOn(true);
    s.step();
    ASSERT_TRUE(s.click(*editor->screenButtonParamWindow, "BackgroundColorButton"));
    editor->picker->AssignColor({ 1, 0, 0, 1 });
    const engine::render::Image after = shot(s, "screen-button-editor-open-" + flavor);

    // The window stands where it was drawn: most of its pixels changed.
    const auto w = editor->screenButtonParamWindow->rectTransform()->worldCorners();
    int changed = 0, all = 0;
    // Samples every third pixel both ways, two pixels in from the window's sides, where the edge
    // may be blended with what lies behind.
    for (int y = static_cast<int>(w[0].y) + 2; y < static_cast<int>(w[2].y) - 2; y += 3)
        for (int x = static_cast<int>(w[0].x) + 2; x < static_cast<int>(w[2].x) - 2; x += 3) {
            const auto a = before.at(x, y);
            const auto b = after.at(x, y);
            // Adds one when red, green or blue differs; alpha is left out.
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
            ++all;
        }
    // With 1000 samples more than 800 must have changed. A window without an area gives 0 > 0 and
    // fails too.
    EXPECT_GT(changed, all * 8 / 10);
    // The bar stays in sight above it: an untouched button draws as before.
    const auto o = other->rectTransform()->worldCorners();
    const int oy = static_cast<int>((o[0].y + o[2].y) / 2);
    // Follows the middle row across the button, label included, and asks for exactly equal
    // colours: the same frame content has to give the same pixels.
    for (int x = static_cast<int>(o[0].x) + 4; x < static_cast<int>(o[2].x) - 4; x += 4) {
        const auto a = before.at(x, oy);
        const auto b = after.at(x, oy);
        EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "at x " << x;
    }
    // Together with the next check this puts the window's top edge above the bottom of the screen
    // and below the bar's buttons.
    EXPECT_GT(w[2].y, 0);
    EXPECT_LT(w[2].y, o[0].y) << "the window lies below the bar";
    // The picked colour tints the edited button's face, beside its label.
    const auto e = edited->rectTransform()->worldCorners();
    const auto p = after.at(static_cast<int>(e[0].x) + 6, static_cast<int>((e[0].y + e[2].y) / 2));
    // Red must be more than twice each other channel, which rules out white and greys. The extra
    // 10 keeps a nearly black pixel such as (8, 0, 0) from passing as red.
    EXPECT_GT(p.r, 2 * p.g + 10);
    EXPECT_GT(p.r, 2 * p.b + 10);
}

// Opens the skin list and the resolution list in each skin. Only the skin list's ground is
// checked; the resolution list is just drawn into the output.
TEST_P(AppLook, TheParamDialogsListsTakeTheDialogsGround)
{
    uitest::ShellScene s({ 1280, 800 });
    ASSERT_NO_FATAL_FAILURE(start(s));
    ASSERT_TRUE(s.clickObject(*s.scene().find("Canvas/TopBar/EditButton")));
    s.step(2);
    engine::SceneObject* menu = s.scene().find("Canvas/EditMenuArea")->findChild("templatePanel");
    ASSERT_TRUE(s.click(*menu, "ParamButton"));
    s.step(2);
    auto* hm = shell::HardwareManager::hMStatic.get();
    ASSERT_NE(hm, nullptr);
    for (const std::string& skin : shell::SkinSpriteHolder::skinNames()) {
        SCOPED_TRACE(skin);
        shell::UISkin::loadXml(shell::ProjectAssets::current().getResourceXml(skin).get());
        // The dialog is set up again once the skin is loaded and before a list is opened, so that
        // the pictures show it in this skin.
        hm->Init();
        s.step(2);
        ASSERT_TRUE(s.click(*hm->ParamShadingPanel, "SkinButton"));
        const auto image
            = shot(s, "param-skins-" + skin + "-" + engine::render::testing::flavorName({ GetParam(), 0 }));
        // The list's ground is the dialog's, not a white panel.
        const auto corners = hm->SkinHiddenPanel->rectTransform()->worldCorners();
        // One pixel inside the list's lower left corner, where its ground shows rather than an
        // entry's text.
        const auto ground = image.at(static_cast<int>(corners[0].x) + 1, static_cast<int>(corners[0].y) + 1);
        const glm::vec4 back = shell::UISkin::windowBackColor;
        // The skin's channels run from 0 to 1, the picture's from 0 to 255. A back of (0.2, 0.2,
        // 0.3) sums to 0.7 and counts as dark, so the ground must sum to less than 480; white, at
        // 765, fails. Light skins skip the check.
        if (back.r + back.g + back.b < 1.5f) {
            EXPECT_LT(ground.r + ground.g + ground.b, 3 * 160) << "a dark skin's list is dark";
        }
        // A second click on the same button shuts the list. Both lists must be shut at the end of
        // a round, or the first click for the next skin would close one instead of opening it.
        ASSERT_TRUE(s.click(*hm->ParamShadingPanel, "SkinButton"));
        ASSERT_TRUE(s.click(*hm->ParamShadingPanel, "ResolutionButton"));
        shot(s, "param-levels-" + skin + "-" + engine::render::testing::flavorName({ GetParam(), 0 }));
        ASSERT_TRUE(s.click(*hm->ParamShadingPanel, "ResolutionButton"));
    }
}

// Shares of dark and of light pixels inside a world rectangle of the picture.
std::pair<float, float> darkAndLight(const engine::render::Image& image, glm::vec3 min, glm::vec3 max)
{
    int dark = 0, light = 0, all = 0;
    // The rectangle is cut to the picture, so an object partly off the screen is judged by its
    // visible part alone.
    for (int y = std::max(0, static_cast<int>(min.y)); y < std::min(image.height(), static_cast<int>(max.y));
         ++y)
        for (int x = std::max(0, static_cast<int>(min.x));
             x < std::min(image.width(), static_cast<int>(max.x)); ++x) {
            const auto p = image.at(x, y);
            const int l = (p.r * 30 + p.g * 59 + p.b * 11) / 100;
            // Luminance from 70 to 100 counts as neither, so the two shares need not add up to 1.
            // A grey of 90 raises only the total, while (200, 100, 50) has luminance 124 and is
            // light.
            dark += l < 70;
            light += l > 100;
            ++all;
        }
    // A rectangle with no pixel in the picture gives two zero shares, which fail the callers'
    // lower limits instead of dividing by zero.
    return { all ? static_cast<float>(dark) / static_cast<float>(all) : 0.0f,
        all ? static_cast<float>(light) / static_cast<float>(all) : 0.0f };
}

// One picture of the palette per category and skin in the test output. The entries drawn from
// the base templates' own pictures show a dark rim or mark and a light face, so that none is
// white on a white palette or a bare word on a dark one.
TEST_P(AppLook, EachPaletteCategoryInEachSkin)
{
    uitest::ShellScene s({ 1280, 800 });
    ASSERT_NO_FATAL_FAILURE(start(s));
    ASSERT_TRUE(s.clickObject(*s.scene().find("Canvas/TopBar/EditButton")));
    s.step(2);
    engine::SceneObject* menu = s.scene().find("Canvas/EditMenuArea")->findChild("templatePanel");
    ASSERT_NE(menu, nullptr);
    // The first name makes the button to click, as in ButtonsCategory, and the picture's file
    // name; the second is the panel that the button shows. The two do not always match: Hats opens
    // templatePanelPOVs.
    const std::pair<const char*, const char*> categories[] = { { "Buttons", "templatePanelButtons" },
        { "Sliders", "templatePanelSliders" }, { "Panels", "templatePanelPanels" },
        { "Hats", "templatePanelPOVs" }, { "Images", "templatePanelImages" },
        { "Texts", "templatePanelTexts" }, { "Tilt", "templatePanelAccelero" },
        { "Gauges", "templatePanelGauges" }, { "Pads", "templatePanelPad" },
        { "Inventories", "templatePanelInventories" }, { "Mouse", "templatePanelMousePads" },
        { "3D", "templatePanel3DRenderer" }, { "Assemblies", "templatePanelAssembly" } };
    // The demo offers nothing in these; their pictures show the empty palette.
    const std::set<std::string> empty { "Inventories", "Mouse", "3D", "Assemblies" };
    // Entries whose look comes from their own picture (the sliders and pads draw theirs from
    // their parts' colours).
    const std::set<std::string> pictured { "buttonPrefab", "togglePrefab", "safetyButton", "panelPrefab",
        "POVPrefab", "imagePrefab", "textPrefab", "gaugePrefab", "slider2DPrefab" };
    for (const std::string& skin : shell::SkinSpriteHolder::skinNames()) {
        shell::UISkin::loadXml(shell::ProjectAssets::current().getResourceXml(skin).get());
        for (const auto& [label, panelName] : categories) {
            SCOPED_TRACE(skin + " " + label);
            ASSERT_TRUE(s.click(*menu, std::string(label) + "Category"));
            engine::SceneObject* panel = uitest::UiScene::part(*menu, panelName);
            ASSERT_NE(panel, nullptr);
            // The picture takes in the panel's parent, so that the ground around the entries can
            // be seen as well.
            engine::SceneObject* view = panel->parent() ? panel->parent() : panel;
            const auto image = shot(s,
                std::string("palette-") + label + "-" + skin + "-"
                    + engine::render::testing::flavorName({ GetParam(), 0 }),
                view);
            int shown = 0;
            for (engine::SceneObject* entry : panel->children()) {
                if (!entry->activeInHierarchy())
                    continue;
                // Counted before the filter below, so entries without a picture of their own still
                // show that the category is not empty.
                ++shown;
                if (!pictured.count(entry->name()))
                    continue;
                const auto c = entry->rectTransform()->worldCorners();
                const auto [dark, light] = darkAndLight(image, c[0], c[2]);
                // An entry of 60 x 40 pixels has 2400, so more than 72 must be dark and more than
                // 480 light. An all white entry fails the first limit and a bare dark one the
                // second.
                EXPECT_GT(dark, 0.03f) << entry->name() << ": a dark rim or mark";
                EXPECT_GT(light, 0.2f) << entry->name() << ": a light face";
            }
            // For the categories listed as empty the count is not checked at all, so an entry
            // turning up there does not fail the test.
            if (!empty.count(label)) {
                EXPECT_GT(shown, 0);
            }
        }
    }
}

// The demo's base templates placed on a screen, one picture per skin in the test output: each
// keeps its rim and face at screen size.
TEST_P(AppLook, TheBaseTemplatesOnAScreenInEachSkin)
{
    uitest::ShellScene s({ 1280, 800 });
    ASSERT_NO_FATAL_FAILURE(start(s));
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    ASSERT_NE(manager, nullptr);
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    const auto& names = shell::SkinSpriteHolder::baseTemplateNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::shared_ptr<networkLayer::templateCtrl> c = networkLayer::templateCtrl::FromXml(
            shell::ProjectAssets::current().getResourceXml(names[i]).get());
        ASSERT_NE(c, nullptr) << names[i];
        // IDs start at 1 and follow the order of the names, so the check further down finds the
        // control of names[i] under i + 1.
        c->ID = static_cast<std::int32_t>(i + 1);
        // Five columns, filled row by row from the top. Index 7 is column 2 of row 1, so its
        // corner is at (0.40, 0.36) and it reaches to (0.56, 0.62). Three rows fit: the third
        // starts at 0.04, and a fourth would fall below the screen.
        const float x = 0.02f + 0.19f * static_cast<float>(i % 5);
        const float y = 0.68f - 0.32f * static_cast<float>(i / 5);
        c->anchMin = { x, y };
        c->anchMax = { x + 0.16f, y + 0.26f };
        controls.push_back(std::move(c));
    }
    auto project = std::make_shared<networkLayer::template_>();
    project->ID = 1;
    project->name = "Base templates";
    project->gameName = "Demo";
    project->controlList = controls;
    // The controls are placed once, before the first skin is loaded, so the pictures show live
    // controls taking on each new skin.
    manager->loadSpecifiedTemplate(project, true);
    s.step(6);
    // Only limits which controls have their pixels checked; the others are still placed and drawn.
    const std::set<std::string> pictured { "buttonBase", "toggleButtonBase", "safetyButtonBase", "panelBase",
        "POVBase", "imageBase", "textBase", "gaugeBase", "slider2DBase", "Pad8Base", "sliderBase",
        "multiAxisBase" };
    for (const std::string& skin : shell::SkinSpriteHolder::skinNames()) {
        SCOPED_TRACE(skin);
        shell::UISkin::loadXml(shell::ProjectAssets::current().getResourceXml(skin).get());
        const auto image = shot(s,
            "screen-base-templates-" + skin + "-" + engine::render::testing::flavorName({ GetParam(), 0 }));
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!pictured.count(names[i]))
                continue;
            engine::SceneObject* live = nullptr;
            templateGlobalManager::CtrlPtr record;
            // The object is looked up again for each skin rather than kept from an earlier round,
            // so its corners belong to the control as it is now.
            ASSERT_TRUE(manager->getControlData(static_cast<std::int32_t>(i + 1), live, record)) << names[i];
            ASSERT_NE(live, nullptr) << names[i];
            const auto c = live->rectTransform()->worldCorners();
            const auto [dark, light] = darkAndLight(image, c[0], c[2]);
            EXPECT_GT(dark, 0.03f) << names[i] << ": a dark rim or mark";
            EXPECT_GT(light, 0.2f) << names[i] << ": a light face";
        }
    }
}

// Opens the menu by a right click on a large button and reads a pixel of the menu where the two
// overlap: the menu's own colour there shows that it is drawn on top.
TEST_P(AppLook, TheContextMenuDrawsAboveTheControlItWasOpenedOn)
{
    uitest::ShellScene s({ 1280, 800 });
    ASSERT_NO_FATAL_FAILURE(start(s));
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    ASSERT_NE(manager, nullptr);
    // The base button, so that it is dressed as a user's would be.
    std::shared_ptr<networkLayer::templateCtrl> button = networkLayer::templateCtrl::FromXml(
        shell::ProjectAssets::current().getResourceXml("buttonBase").get());
    ASSERT_NE(button, nullptr);
    button->ID = 1;
    // The button covers two fifths of the width and three fifths of the height, which leaves room
    // for the menu to lie over it.
    button->anchMin = { 0.2f, 0.3f };
    button->anchMax = { 0.6f, 0.9f };
    auto project = std::make_shared<networkLayer::template_>();
    project->ID = 1;
    project->name = "Menu";
    project->gameName = "Demo";
    project->controlList = { button };
    manager->loadSpecifiedTemplate(project, true);
    s.step(6);
    ASSERT_TRUE(s.clickObject(*s.scene().find("Canvas/TopBar/EditButton")));
    s.step(2);
    engine::SceneObject* live = nullptr;
    templateGlobalManager::CtrlPtr record;
    ASSERT_TRUE(manager->getControlData(1, live, record));
    const auto c = live->rectTransform()->worldCorners();
    // Corner 1 is the upper left one, so the click lands 20 units inside the button from its left
    // and its top, and most of the button lies to the right and below.
    s.input().press({ c[0].x + 20, c[1].y - 20 }, engine::mouseRightPointer);
    s.step();
    s.input().release(engine::mouseRightPointer);
    engine::SceneObject* menu = s.scene().find("Canvas/ContextualMenu");
    ASSERT_NE(menu, nullptr);
    const auto image = shot(s, "context-menu-" + engine::render::testing::flavorName({ GetParam(), 0 }));
    // The separator's own grey, where the control lies beneath it.
    engine::SceneObject* spacer = uitest::UiScene::part(*menu, "SpacerRatio");
    ASSERT_NE(spacer, nullptr);
    const glm::vec2 at = uitest::UiScene::centreOf(*spacer);
    // The separator's centre must be left of the button's right side and above its bottom. Outside
    // the button its colour would tell nothing about which of the two is drawn on top.
    ASSERT_LT(at.x, c[2].x);
    ASSERT_GT(at.y, c[0].y);
    const auto p = image.at(static_cast<int>(at.x), static_cast<int>(at.y));
    // Each channel may be from 150 to 156, which leaves room for rounding but not for a control's
    // colour showing through.
    EXPECT_NEAR(p.r, 153, 3);
    EXPECT_NEAR(p.g, 153, 3);
    EXPECT_NEAR(p.b, 153, 3);
}

// Parameterized tests run only for the values they are instantiated with. The picture names
// contain the flavour, so that one flavour does not overwrite the pictures of another.
TARVIC_GL_FLAVORS(AppLook);

} // namespace
