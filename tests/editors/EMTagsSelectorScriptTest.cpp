// The EM-tag picker over a loaded project: category and tag rows, Select, Cancel, later loads.
#include "editors/EMTagsSelectorScript.h"

#include "tests/editors/EditorsScene.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>
#include <optional>

using editors::EMTagsSelectorScript;

namespace {

// Opens the tag picker over a project made of tag and category pairs and checks its rows and its
// answers. The fixture loads the project before the window opens, as the window keeps showing what
// it found then, and it collects each answer so that a missing or doubled one shows. A test taps a
// category, steps a frame to get its tag rows, taps a tag and then uses Select or Cancel. Some
// tests put several actions in one frame, while closed windows and replaced rows still exist.
std::shared_ptr<networkLayer::template_> projectWithTags(
    std::initializer_list<std::pair<std::optional<std::string>, std::string>> tags)
{
    auto p = uitest::projectOf({});
    for (const auto& [tag, category] : tags) {
        auto d = std::make_shared<networkLayer::EMAdditionnalInfos>();
        d->EMTag = tag;
        d->category = category;
        p->EMDescriptor.push_back(d);
    }
    return p;
}

struct PickerFixture {
    uitest::ProjectScene s;
    EMTagsSelectorScript* window { nullptr };
    std::vector<std::string> answers;

    explicit PickerFixture(std::shared_ptr<networkLayer::template_> project)
    {
        edtest::installInto(s);
        s.load(std::move(project));
        s.step();
        window = s.open<EMTagsSelectorScript>(s.prefabs().EMTagsSelectorShadingPanel);
        // The callback captures this, so the fixture must stay where it was built and must not be
        // copied or moved while the window is open.
        window->LoadControl([this](const std::string& tag) { answers.push_back(tag); });
        s.step();
    }
    engine::SceneObject& root() { return *window->object(); }
    // The index counts the rows in display order, and an index past the end throws.
    testing::AssertionResult tapCategory(std::size_t i)
    {
        return s.clickObject(*window->categoryRows().at(i)->object());
    }
    testing::AssertionResult tapTag(std::size_t i)
    {
        return s.clickObject(*window->tagRows().at(i)->object());
    }
};

// A function, so that each test loads a project of its own. The categories are interleaved to show
// that rows follow first appearance, and two tags differ only in case to pin down the sorting.
const auto threeCategories = [] {
    return projectWithTags({ { "beacon", "Lights" }, { "GEAR_DOWN", "Gear" }, { "Apu", "Lights" },
        { "com1", "Radio" }, { "apu", "Lights" }, { "GEAR_UP", "Gear" } });
};

} // namespace

TEST(EMTagsSelectorScript, ShowsCategoriesInOrderAndHandsOverTheTappedTagOnce)
{
    PickerFixture f(threeCategories());
    EXPECT_EQ(
        edtest::texts(f.window->categoryRows()), (std::vector<std::string> { "Lights", "Gear", "Radio" }));
    EXPECT_TRUE(f.window->tagRows().empty());
    // No tag is chosen yet, so this Select must give no answer.
    ASSERT_TRUE(f.s.click(f.root(), "SelectButton"));
    f.s.step();
    EXPECT_TRUE(edtest::isOpen(f.window)) << "Select without a tag keeps the window";

    ASSERT_TRUE(f.tapCategory(0));
    f.s.step();
    // The project lists beacon, Apu, apu, so the rows are sorted. It is not by character code,
    // which would put A (65) before a (97).
    EXPECT_EQ(edtest::texts(f.window->tagRows()), (std::vector<std::string> { "apu", "Apu", "beacon" }));
    ASSERT_TRUE(f.tapCategory(1));
    f.s.step();
    EXPECT_EQ(edtest::texts(f.window->tagRows()), (std::vector<std::string> { "GEAR_DOWN", "GEAR_UP" }));
    ASSERT_TRUE(f.tapTag(1));
    // A double Select in one frame answers once.
    f.window->SelectClick();
    f.window->SelectClick();
    f.window->CancelClick();
    EXPECT_EQ(f.answers, (std::vector<std::string> { "GEAR_UP" }));
    f.s.step();
    EXPECT_EQ(f.s.canvas().findPart("EMTagsSelectorShadingPanel"), nullptr);
}

TEST(EMTagsSelectorScript, ATagOfTheCategoryLeftInTheSameFrameIsNoChoice)
{
    PickerFixture f(threeCategories());
    ASSERT_TRUE(f.tapCategory(0));
    f.s.step();
    // Row 2 is "beacon", a tag of the category that is left below.
    ASSERT_TRUE(f.tapTag(2));
    // The category switch and Select in one frame: the old tag rows are still children.
    f.window->categoryRows().at(2)->setIsOn(true);
    // The tapped row is still on, but it belongs to the old category and must not be taken as the
    // choice.
    f.window->SelectClick();
    EXPECT_TRUE(f.answers.empty());
    f.s.step();
    EXPECT_TRUE(edtest::isOpen(f.window));
    EXPECT_EQ(edtest::texts(f.window->tagRows()), (std::vector<std::string> { "com1" }));
}

TEST(EMTagsSelectorScript, KeepsWhatItShowedWhenAnotherProjectIsLoaded)
{
    PickerFixture f(threeCategories());
    // The new project also has a "Lights" category, but with a single other tag. Had the window
    // read the project again, the tap below would list "other".
    f.s.load(projectWithTags({ { "other", "Lights" } }));
    f.s.step();
    ASSERT_TRUE(f.tapCategory(0));
    f.s.step();
    EXPECT_EQ(
        edtest::texts(f.window->categoryRows()), (std::vector<std::string> { "Lights", "Gear", "Radio" }));
    EXPECT_EQ(edtest::texts(f.window->tagRows()), (std::vector<std::string> { "apu", "Apu", "beacon" }));
}

TEST(EMTagsSelectorScript, NoDescriptionsOrAnEmptyTagGiveNothingToSelect)
{
    {
        PickerFixture f(projectWithTags({}));
        EXPECT_TRUE(f.window->categoryRows().empty());
        ASSERT_TRUE(f.s.click(f.root(), "SelectButton"));
        f.s.step();
        EXPECT_TRUE(edtest::isOpen(f.window));
    }
    {
        // A missing tag and an empty one both get a row under "Odd", yet selecting either gives no
        // answer and keeps the window open.
        PickerFixture f(projectWithTags({ { std::nullopt, "Odd" }, { "", "Odd" } }));
        ASSERT_TRUE(f.tapCategory(0));
        f.s.step();
        ASSERT_EQ(f.window->tagRows().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            ASSERT_TRUE(f.tapTag(i));
            ASSERT_TRUE(f.s.click(f.root(), "SelectButton"));
            f.s.step();
        }
        EXPECT_TRUE(f.answers.empty());
        EXPECT_TRUE(edtest::isOpen(f.window));
    }
}

TEST(EMTagsSelectorScript, CancelClosesWithoutAnAnswerEvenIfSelectFollows)
{
    PickerFixture f(threeCategories());
    ASSERT_TRUE(f.tapCategory(0));
    f.s.step();
    ASSERT_TRUE(f.tapTag(0));
    f.window->CancelClick();
    // No step lies between the two calls, so the window object still exists and must itself
    // remember that it is closed.
    f.window->SelectClick();
    f.s.step();
    EXPECT_TRUE(f.answers.empty());
    EXPECT_EQ(f.s.canvas().findPart("EMTagsSelectorShadingPanel"), nullptr);
}
