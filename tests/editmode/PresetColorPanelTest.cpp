// The colour presets: swatches from the registry, the preset view's buttons and the view switch.
#include "editmode/PresetColorPanel.h"

#include "connection/networkLayer.h"
#include "documents/resources/resource.h"
#include "editmode/ColorPickerPanel.h"
#include "editmode/ColorPresetToggle.h"
#include "engine/ui/HSVPicker.h"
#include "tests/connection/FakeCommandLink.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using networkLayer::resource;
using networkLayer::resourceType;

// Builds a colour resource without touching the registry. Its game name "G" is the one SetUp
// selects, and the one the sent command is expected to carry.
std::shared_ptr<resource> preset(const std::string& name, documents::Color color)
{
    auto r = std::make_shared<resource>();
    r->name = name;
    r->type = resourceType::COLOR;
    r->gameName = "G";
    r->color = color;
    return r;
}

// The picker panel over the project manager, whose connection component sends through a
// link that records every command.
class Presets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recording link and the selected game name are process-wide settings. They are set
        // before the connection component exists, so it starts with both in place, and TearDown
        // puts them back for the tests that follow.
        networkLayer::setCommandLink(link);
        networkLayer::setSelectedGameName("G");
        s.scene().build([&] {
            return s.scene().createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
        });
        root = buildColorPickerPanel(s.scene(), &s.canvas());
        picker = root->getComponent<engine::ui::HSVPicker>();
        // The preset view starts hidden behind the sliders, so the search has to be told to
        // include inactive objects.
        panel = root->getComponentInChildren<PresetColorPanel>(true);
        // Gives the manager the panel under test, so that a resource reload in the manager
        // rebuilds these swatches.
        s.manager().presetColors = panel;
        // Keeps the colours the picker reports to its listeners. Tests clear the list just before
        // the click they measure, because setting up the picker's colour is not part of what they
        // count.
        picker->onValueChanged().connect([this](glm::vec4 c) { changes.push_back(c); });
        s.step();
    }
    void TearDown() override
    {
        networkLayer::setCommandLink(networkLayer::defaultCommandLink());
        networkLayer::setSelectedGameName(std::nullopt);
    }

    // A resource list from the server, through the registry's reload.
    void reload(std::vector<std::shared_ptr<resource>> list)
    {
        // The reload is spread over several frames, so the scene is stepped until the manager says
        // it has finished. The limit of 1000 steps turns a reload that does not end into a failed
        // assertion instead of a hang, and one further frame runs before the caller looks at the
        // swatches.
        s.manager().clearAndAppendResources(std::move(list));
        for (int i = 0; i < 1000 && s.manager().isReloadingResources(); ++i)
            s.step();
        ASSERT_FALSE(s.manager().isReloadingResources());
        s.step();
    }
    // The mode button is a toggle, so it is clicked only while the presets are hidden; a click
    // with them already showing would bring the sliders back.
    void showPresets()
    {
        if (!root->findChild("PresetColorPanel")->activeSelf()) {
            ASSERT_TRUE(s.click(*root, "PickerModeButton"));
        }
    }
    // Reads the grid's children afresh at each call. Pointers from an earlier call must not be
    // used after a reload, which replaces the swatches.
    std::vector<engine::SceneObject*> swatches() { return root->findPart("ColorGrid")->children(); }
    // The Apply button's image doubles as a preview of the selected preset, so its colour shows
    // whether a selection exists and which one it is.
    glm::vec4 applyColor()
    {
        return root->findPart("ApplyColorButton")->getComponent<engine::ui::Image>()->color();
    }
    std::size_t sent()
    {
        // The command list is read under the link's own mutex. lastSent below copies the bytes out
        // while it holds the same lock, so the caller keeps a string that later commands cannot
        // change.
        std::lock_guard lock(link->mutex);
        return link->commands.size();
    }
    std::string lastSent()
    {
        std::lock_guard lock(link->mutex);
        return link->commands.empty() ? "" : link->commands.back().bytes;
    }
    static bool has(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }

    uitest::ProjectScene s;
    std::shared_ptr<networkLayer::testing::FakeCommandLink> link
        = std::make_shared<networkLayer::testing::FakeCommandLink>(1);
    engine::SceneObject* root { nullptr };
    engine::ui::HSVPicker* picker { nullptr };
    PresetColorPanel* panel { nullptr };
    std::vector<glm::vec4> changes;
};

// What the Apply button shows while no preset is selected.
const glm::vec4 white(1, 1, 1, 1);

} // namespace

TEST_F(Presets, TheViewSwitchFlipsTheSlidersAndThePresets)
{
    engine::SceneObject* rgba = root->findChild("RGBA");
    engine::SceneObject* presets = root->findChild("PresetColorPanel");
    ASSERT_TRUE(rgba->activeSelf());
    ASSERT_FALSE(presets->activeSelf());
    // Two clicks on the same button go there and back. Both views are checked after each, so that
    // the two cannot be visible, or hidden, together.
    ASSERT_TRUE(s.click(*root, "PickerModeButton"));
    EXPECT_FALSE(rgba->activeSelf());
    EXPECT_TRUE(presets->activeSelf());
    ASSERT_TRUE(s.click(*root, "PickerModeButton"));
    EXPECT_TRUE(rgba->activeSelf());
    EXPECT_FALSE(presets->activeSelf());
}

TEST_F(Presets, AReloadWhileHiddenBuildsOneSwatchPerColourInRegistryOrder)
{
    auto image = std::make_shared<resource>();
    image->name = "logo";
    image->type = resourceType::IMAGE_PNG;
    // The colours arrive with number 2 first and an image between them, which tests the filter by
    // type as well as the order. The half-transparent red also makes the colour comparison below
    // cover alpha.
    reload(
        { preset("colorTemplate_2", { 0, 0, 1, 1 }), image, preset("colorTemplate_1", { 1, 0, 0, 0.5f }) });

    const auto grid = swatches();
    ASSERT_EQ(grid.size(), 2u) << "colours only";
    std::vector<std::string> names;
    for (engine::SceneObject* swatch : grid)
        names.push_back(swatch->getComponent<ColorPresetToggle>()->Tag->name.value_or(""));
    // The expected order is asked of the registry instead of being written down, so the test holds
    // whichever way the registry sorts its resources.
    const auto registered = s.manager().getAllResources({ resourceType::COLOR });
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(names, (std::vector<std::string> { *registered[0]->name, *registered[1]->name }));
    for (engine::SceneObject* swatch : grid) {
        const auto& c = swatch->getComponent<ColorPresetToggle>()->Tag->color;
        EXPECT_EQ(swatch->getComponent<engine::ui::Image>()->color(), glm::vec4(c.r, c.g, c.b, c.a));
    }

    // A second list with one colour must leave one swatch; if the rebuild added to the grid
    // instead of replacing it there would be three.
    reload({ preset("colorTemplate_1", { 1, 0, 0, 1 }) });
    EXPECT_EQ(swatches().size(), 1u) << "the old swatches go";
}

TEST_F(Presets, ANewPresetAddsOneUnselectedSwatchAndSendsOneResource)
{
    showPresets();
    picker->AssignColor({ 1, 0, 0, 1 });
    const std::size_t before = sent();
    ASSERT_TRUE(s.click(*root, "NewColorButton"));
    s.step();

    ASSERT_EQ(sent(), before + 1);
    const std::string command = lastSent();
    // The colour is written with alpha first: opaque red, held as (1, 0, 0, 1) in the picker, goes
    // out as "1;1;0;0". The registry held no preset before, so the new one takes number 1.
    for (const char* part : { R"(name="colorTemplate_1")", R"(color="1;1;0;0")", R"(gameName="G")",
             R"(description="Color picker template color")" })
        EXPECT_TRUE(has(command, part)) << part << " in " << command;
    ASSERT_EQ(swatches().size(), 1u);
    engine::SceneObject* swatch = swatches().front();
    EXPECT_EQ(swatch->getComponent<engine::ui::Image>()->color(), glm::vec4(1, 0, 0, 1));
    // Compares pointers, not contents: the swatch and the registry must share one record.
    EXPECT_EQ(
        swatch->getComponent<ColorPresetToggle>()->Tag, s.manager().getSelectedResource("colorTemplate_1"));
    EXPECT_FALSE(PresetColorPanel::presetColorSelected);
    EXPECT_EQ(applyColor(), white);
}

TEST_F(Presets, ApplyReplaceAndDeleteDoNothingWithoutASelection)
{
    reload({ preset("colorTemplate_1", { 0, 1, 0, 1 }) });
    showPresets();
    // Grey differs from the preset's green and from the white of an empty selection, so a colour
    // copied in either direction by one of the three buttons would show up below.
    picker->AssignColor({ 0.2f, 0.2f, 0.2f, 1 });
    changes.clear();
    const std::size_t before = sent();
    for (const char* button : { "ApplyColorButton", "ReplaceColorButton", "DelColorButton" })
        ASSERT_TRUE(s.click(*root, button)) << button;
    s.step();

    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(picker->currentColor, glm::vec4(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(sent(), before);
    ASSERT_EQ(swatches().size(), 1u);
    EXPECT_EQ(swatches().front()->getComponent<engine::ui::Image>()->color(), glm::vec4(0, 1, 0, 1));
}

TEST_F(Presets, ASelectedPresetIsAppliedReplacedAndDeletedOnce)
{
    // The second preset is a bystander. It must still be there after the first has been deleted,
    // and after Delete is clicked again.
    reload({ preset("colorTemplate_1", { 0, 1, 0, 1 }), preset("colorTemplate_4", { 0, 0, 1, 1 }) });
    showPresets();
    engine::SceneObject* first = swatches().front();
    ASSERT_TRUE(s.clickObject(*first));
    EXPECT_TRUE(PresetColorPanel::presetColorSelected);
    EXPECT_EQ(applyColor(), glm::vec4(0, 1, 0, 1));

    changes.clear();
    ASSERT_TRUE(s.click(*root, "ApplyColorButton"));
    ASSERT_EQ(changes.size(), 1u) << "the edited property hears it";
    EXPECT_EQ(changes.front(), glm::vec4(0, 1, 0, 1));

    // Replace takes the picker's current colour, so yellow is put there first. The preset keeps
    // its name and gets the new colour, sent alpha first as "1;1;1;0".
    picker->AssignColor({ 1, 1, 0, 1 });
    std::size_t before = sent();
    ASSERT_TRUE(s.click(*root, "ReplaceColorButton"));
    ASSERT_EQ(sent(), before + 1);
    EXPECT_TRUE(has(lastSent(), R"(name="colorTemplate_1")")) << lastSent();
    EXPECT_TRUE(has(lastSent(), R"(color="1;1;1;0")")) << lastSent();
    // The colour is held in three places that have to change together: the swatch, the Apply
    // button's preview and the static selected colour.
    EXPECT_EQ(first->getComponent<engine::ui::Image>()->color(), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(applyColor(), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(PresetColorPanel::selectedPresetColor, glm::vec4(1, 1, 0, 1));

    before = sent();
    ASSERT_TRUE(s.click(*root, "DelColorButton"));
    s.step();
    ASSERT_EQ(sent(), before + 1);
    EXPECT_TRUE(has(lastSent(), "colorTemplate_1")) << lastSent();
    EXPECT_EQ(swatches().size(), 1u);
    EXPECT_EQ(applyColor(), white);
    EXPECT_FALSE(PresetColorPanel::presetColorSelected);
    EXPECT_NE(s.manager().getSelectedResource("colorTemplate_1"), nullptr) << "kept until the next list";

    // The first Delete also cleared the selection, so this click has nothing to act on: the
    // command count stays at before + 1 and the other preset's swatch stays.
    ASSERT_TRUE(s.click(*root, "DelColorButton"));
    s.step();
    EXPECT_EQ(sent(), before + 1) << "a second Delete does nothing";
    EXPECT_EQ(swatches().size(), 1u);
}

TEST_F(Presets, ARebuildClearsTheSelectionSoNothingReachesAGoneSwatch)
{
    reload({ preset("colorTemplate_1", { 0, 1, 0, 1 }) });
    showPresets();
    ASSERT_TRUE(s.clickObject(*swatches().front()));
    ASSERT_TRUE(PresetColorPanel::presetColorSelected);

    // The new list holds a preset with the same name and colour. A selection carried over by name
    // would therefore still look right, which is why the flag and the preview are both checked.
    reload({ preset("colorTemplate_1", { 0, 1, 0, 1 }) });
    EXPECT_FALSE(PresetColorPanel::presetColorSelected);
    EXPECT_EQ(applyColor(), white);

    const std::size_t before = sent();
    // Red differs from the preset's green, so a Replace that still reached a swatch would change
    // its colour as well as send a command.
    picker->AssignColor({ 1, 0, 0, 1 });
    for (const char* button : { "ReplaceColorButton", "DelColorButton" })
        ASSERT_TRUE(s.click(*root, button)) << button;
    s.step();
    EXPECT_EQ(sent(), before) << "neither the old nor the new swatch's preset is touched";
    ASSERT_EQ(swatches().size(), 1u);
    EXPECT_EQ(swatches().front()->getComponent<engine::ui::Image>()->color(), glm::vec4(0, 1, 0, 1));
}
