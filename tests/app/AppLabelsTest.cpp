// Labels of the app's own UI keep their whole text inside their rectangle: at every resolution
// level, in every built-in skin and at every window width the app supports.
#include "app/AppScene.h"
#include "connection/windows/passwordManager.h"
#include "controls/Edit.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "link/TCPLayer.h"
#include "link/discovery.h"
#include "shell/HardwareManager.h"
#include "shell/IEditModeServices.h"
#include "shell/IHardwareManager.h"
#include "shell/IServerCommands.h"
#include "shell/ProjectAssets.h"
#include "shell/SkinSpriteHolder.h"
#include "shell/UISkin.h"
#include "tests/support/ShellScene.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Level = shell::HardwareManager::resolutionSetting;
using Result = shell::MessageBoxScript::MessageBoxResult;

// The smallest label size, in layout units, that still reads at arm's length on a panel.
constexpr int legibleSize = 10;

std::string withoutSpaces(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out.push_back(c);
    return out;
}

// Room a label keeps from the sides of the box it is drawn on, so it never touches its frame.
constexpr float clearance = 3;

// The nearest box drawn under the text: an ancestor's image.
const engine::SceneObject* boxOf(const engine::ui::Text& text)
{
    for (const engine::SceneObject* o = text.object()->parent(); o; o = o->parent())
        if (o->getComponent<engine::ui::Image>())
            return o;
    return text.object();
}

// The text shows all of its words on one line that lies inside its rectangle and clear of the
// sides of its box, at a legible size.
testing::AssertionResult laidOutWhole(engine::ui::Text& text)
{
    const engine::RectTransform* rt = text.object()->rectTransform();
    const glm::vec2 size = rt->rect().size;
    const auto corners = rt->worldCorners();
    const auto box = boxOf(text)->rectTransform()->worldCorners();
    const float scale = size.x > 0 ? (corners[2].x - corners[0].x) / size.x : 1;
    const engine::ui::TextLayoutResult& layout = text.layout();
    std::string shown;
    for (const auto& line : layout.lines) {
        shown += line.text;
        const float left = corners[0].x + line.x * scale;
        const float right = left + line.width * scale;
        if (line.x < -0.5f || line.x + line.width > size.x + 0.5f
            || left < box[0].x + clearance * scale - 0.5f || right > box[2].x - clearance * scale + 0.5f)
            return testing::AssertionFailure()
                << "\"" << text.text() << "\" is " << line.width << " wide in a rectangle of " << size.x
                << " on a box of " << (box[2].x - box[0].x) / scale;
    }
    if (withoutSpaces(shown) != withoutSpaces(engine::ui::displayText(text.text(), text.supportRichText())))
        return testing::AssertionFailure()
            << "\"" << text.text() << "\" shows as \"" << shown << "\" in " << size.x << " x " << size.y;
    if (layout.lines.size() != 1)
        return testing::AssertionFailure()
            << "\"" << text.text() << "\" takes " << layout.lines.size() << " lines";
    if (layout.fontSize < legibleSize)
        return testing::AssertionFailure()
            << "\"" << text.text() << "\" is drawn at size " << layout.fontSize;
    return testing::AssertionSuccess();
}

// Every shown, non-empty label under the object.
void expectLabelsWhole(engine::SceneObject& root, const std::string& where)
{
    int checked = 0;
    for (auto* text : root.getComponentsInChildren<engine::ui::Text>(false)) {
        if (!text->object()->activeInHierarchy() || text->text().empty())
            continue;
        ++checked;
        EXPECT_TRUE(laidOutWhole(*text)) << where << ": " << text->object()->name();
    }
    EXPECT_GT(checked, 0) << where;
}

// The bar's labels share one size, so none stands out larger than its neighbours.
void expectOneLabelSize(engine::SceneObject& bar, const std::string& where)
{
    std::set<int32_t> sizes;
    for (auto* text : bar.getComponentsInChildren<engine::ui::Text>(false))
        if (text->object()->activeInHierarchy() && !text->text().empty())
            sizes.insert(text->layout().fontSize);
    EXPECT_EQ(sizes.size(), 1u) << where << ": sizes from " << *sizes.begin() << " to " << *sizes.rbegin();
}

// One start of the app in a data folder of its own, past the password window into the demo.
class AppLabels : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path()
            / ("tarvic-labels-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        networkLayer::TCPLayer::autoReconnect = false;
        networkLayer::TCPLayer::shutdownAll();
        EXPECT_TRUE(networkLayer::TCPLayer::waitForLinkThreads(std::chrono::milliseconds(5000)));
        shell::IHardwareManager::instance.install(nullptr);
        shell::IEditFlags::instance.install(nullptr);
        shell::IServerCommands::instance.install(nullptr);
        Edit::editMode = false;
        fs::remove_all(folder);
    }

    void startDemo(uitest::ShellScene& s)
    {
        s.platform().setDataFolder(folder);
        // As a desktop window does, the platform reports the window's shape.
        const glm::ivec2 size = s.platform().screenSize();
        s.platform().setOrientation(
            size.y > size.x ? engine::ScreenOrientation::Portrait : engine::ScreenOrientation::LandscapeLeft);
        // The app makes its own template registry.
        s.scene().find("PrefabManagerGO")->destroyImmediate();
        app::buildAppScene(s.scene());
        s.step(6);
        auto* password = s.scene().find("passwordManagerGO")->getComponent<networkLayer::passwordManager>();
        ASSERT_TRUE(password->isOpen());
        ASSERT_TRUE(s.click(*password->passwordPanel, "CancelButton"));
        s.step();
        ASSERT_TRUE(s.answer(Result::OK));
        s.step(2);
    }

    fs::path folder;
};

TEST_F(AppLabels, EveryLevelKeepsTheParamDialogAndTheTopBarReadable)
{
    uitest::ShellScene s({ 1280, 800 });
    ASSERT_NO_FATAL_FAILURE(startDemo(s));
    ASSERT_TRUE(s.clickObject(*s.scene().find("Canvas/TopBar/EditButton")));
    s.step(2);
    engine::SceneObject* menu = s.scene().find("Canvas/EditMenuArea")->findChild("templatePanel");
    ASSERT_TRUE(s.click(*menu, "ParamButton"));
    s.step(2);
    shell::HardwareManager* settings = shell::HardwareManager::hMStatic.get();
    ASSERT_TRUE(settings && settings->ParamShadingPanel->activeSelf());
    engine::SceneObject& dialog = *settings->ParamShadingPanel;
    engine::SceneObject& bar = *s.scene().find("Canvas/TopBar");

    for (const char* level : { "Medium", "Low", "Very low", "High" }) {
        SCOPED_TRACE(level);
        // The list opens over the rows below its button; each level is reached by a tap.
        ASSERT_TRUE(s.click(dialog, "ResolutionButton"));
        s.step();
        ASSERT_TRUE(s.click(dialog, std::string(level) + "Button"));
        s.step(2);
        EXPECT_EQ(settings->resolutionButton->text(), level);
        EXPECT_FALSE(settings->ResoHiddenPanel->activeSelf());
        expectLabelsWhole(dialog, "Param dialog");
        expectLabelsWhole(bar, "top bar");
    }
}

TEST_F(AppLabels, TopBarLabelsFitInEverySkinLevelAndWidth)
{
    for (glm::ivec2 window : { glm::ivec2(600, 800), glm::ivec2(800, 600), glm::ivec2(1280, 800),
             glm::ivec2(1920, 1080), glm::ivec2(800, 1280) }) {
        uitest::ShellScene s(window);
        ASSERT_NO_FATAL_FAILURE(startDemo(s));
        shell::HardwareManager* settings = shell::HardwareManager::hMStatic.get();
        ASSERT_NE(settings, nullptr);
        engine::SceneObject& bar = *s.scene().find("Canvas/TopBar");
        for (const std::string& skin : shell::SkinSpriteHolder::skinNames()) {
            shell::UISkin::loadXml(shell::ProjectAssets::current().getResourceXml(skin).get());
            for (Level level : { Level::HIGH, Level::MEDIUM, Level::LOW, Level::VERY_LOW }) {
                settings->setProjectResolution(level);
                s.step(2);
                const std::string where = std::to_string(window.x) + "x" + std::to_string(window.y) + " "
                    + skin + " level " + std::to_string(static_cast<int>(level));
                expectLabelsWhole(bar, where);
                expectOneLabelSize(bar, where);
            }
        }
        settings->setProjectResolution(Level::HIGH);
        networkLayer::TCPLayer::autoReconnect = false;
        networkLayer::TCPLayer::shutdownAll();
        EXPECT_TRUE(networkLayer::TCPLayer::waitForLinkThreads(std::chrono::milliseconds(5000)));
    }
}

TEST_F(AppLabels, EditMenuCategoryNamesFitTheirTogglesAtEveryWidth)
{
    for (glm::ivec2 window : { glm::ivec2(600, 800), glm::ivec2(800, 1280), glm::ivec2(1280, 800) }) {
        uitest::ShellScene s(window);
        ASSERT_NO_FATAL_FAILURE(startDemo(s));
        ASSERT_TRUE(s.clickObject(*s.scene().find("Canvas/TopBar/EditButton")));
        s.step(2);
        engine::SceneObject* menu = s.scene().find("Canvas/EditMenuArea")->findChild("templatePanel");
        ASSERT_NE(menu, nullptr);
        engine::SceneObject* categories = menu->findChild("ControlTypes");
        ASSERT_NE(categories, nullptr);
        expectLabelsWhole(*categories, std::to_string(window.x) + "x" + std::to_string(window.y));
        networkLayer::TCPLayer::autoReconnect = false;
        networkLayer::TCPLayer::shutdownAll();
        EXPECT_TRUE(networkLayer::TCPLayer::waitForLinkThreads(std::chrono::milliseconds(5000)));
    }
}

} // namespace
