// The editable list window: its grid, adding through the caller's slot, Remove, OK and Cancel.
#include "editors/ListSelectorScript.h"

#include "engine/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/editors/EditorsScene.h"

#include <gtest/gtest.h>
#include <memory>

using editors::ListSelectorScript;

namespace {

// Opens the list window on a vector it shares with the caller and checks layout, adding, removing
// and the answer given on OK. Adding takes two steps: the Add button only calls the caller, and an
// entry appears when the caller invokes the slot that the window filled in at loading. The shared
// vector changes at once, whereas the callback runs on OK alone. Checks made without a step cover
// the time when removed rows and closed windows still exist.
struct Answers {
    int calls { 0 };
    std::vector<std::string> last;
    ListSelectorScript::Callback callback()
    {
        // Captures this, so the object must outlive the window. The tests declare it before the
        // fixture, which makes it the later one to be destroyed.
        return [this](std::vector<std::string> texts) {
            ++calls;
            last = std::move(texts);
        };
    }
};

struct ListFixture {
    uitest::ShellScene s;
    // Shared with the window, so the tests see its edits directly, even before OK.
    std::shared_ptr<std::vector<std::string>> list;
    // Passed empty to loadSelector(), which puts the adding function in it. The tests call it as
    // the owner of the list would.
    ListSelectorScript::EndAdd endAdd;
    ListSelectorScript* window { nullptr };
    int addCalls { 0 };

    ListFixture(
        std::vector<std::string> entries, ListSelectorScript::Callback callback, bool onlyOnce = false)
        : list(std::make_shared<std::vector<std::string>>(std::move(entries)))
    {
        edtest::installInto(s);
        window = s.open<ListSelectorScript>(s.prefabs().ListSelectorShadingPanel);
        // The add callback only counts here. It adds no entry, which keeps a click on Add apart
        // from the arrival of a text.
        window->loadSelector(
            "Targets", list, std::move(callback), nullptr, [this](ListSelectorScript&) { ++addCalls; },
            endAdd, onlyOnce);
        s.step();
    }
    engine::SceneObject& root() { return *window->object(); }
    engine::SceneObject& content() { return *window->ContentPanel.get(); }
    engine::ui::GridLayoutGroup* grid() { return content().getComponent<engine::ui::GridLayoutGroup>(); }
    // Taps the row of that position.
    testing::AssertionResult tapRow(std::size_t i) { return s.clickObject(*window->rows().at(i)->object()); }
};

// Corner 2 is taken as a right-hand corner and corner 0 as a left-hand one, so the two helpers
// give the horizontal extent of an object.
float right(engine::SceneObject& o)
{
    return o.rectTransform()->worldCorners()[2].x;
}

float left(engine::SceneObject& o)
{
    return o.rectTransform()->worldCorners()[0].x;
}

} // namespace

TEST(ListSelectorScript, KeepsOneColumnUpTo64AndSwitchesToAGridOnTheFrameAfterThe65th)
{
    Answers answers;
    ListFixture f(edtest::numbered(64), answers.callback());
    EXPECT_EQ(f.grid(), nullptr);
    EXPECT_NE(f.content().getComponent<engine::ui::VerticalLayoutGroup>(), nullptr);
    // This is the 65th entry, the first that one column no longer takes.
    f.endAdd("Added");
    EXPECT_EQ(f.grid(), nullptr) << "the layout follows on the next frame";
    f.s.step();
    auto* grid = f.grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(f.content().getComponent<engine::ui::VerticalLayoutGroup>(), nullptr);
    const float width = f.content().rectTransform()->rect().size.x;
    // Two columns give up 5 units of spacing each: a content width of 410 gives cells of (410 -
    // 10) / 2 = 200.
    EXPECT_FLOAT_EQ(grid->cellSize().x, (width - 10) / 2);
    EXPECT_FLOAT_EQ(grid->cellSize().y, 30);
    EXPECT_EQ(grid->spacing(), glm::vec2(5, 5));
    // The content holds its 33 grid rows, so the scroll view reaches the last.
    EXPECT_GE(f.content().rectTransform()->rect().size.y, 33 * 35 - 5);

    // Removing rows never brings the single column back.
    for (int i = 0; i < 10; ++i) {
        f.window->rows().front()->setIsOn(true);
        ASSERT_TRUE(f.s.click(f.root(), "RemovetButton"));
        f.s.step();
    }
    // 65 less ten leaves 55, which is below the 64 that fitted one column at the start, and still
    // the grid stays.
    EXPECT_EQ(f.list->size(), 55u);
    EXPECT_NE(f.grid(), nullptr);
}

TEST(ListSelectorScript, From129EntriesEveryColumnLiesInsideThePanel)
{
    // The columns go by 64 entries: 65 needs two, and 129 is the first count that needs three.
    ListFixture f(edtest::numbered(129), nullptr);
    auto* grid = f.grid();
    ASSERT_NE(grid, nullptr) << "a long list is fitted on the first frame";
    const float width = f.content().rectTransform()->rect().size.x;
    EXPECT_FLOAT_EQ(grid->cellSize().x, (width - 15) / 3);
    EXPECT_EQ(grid->gridSize(129).x, 3);
    f.s.step();
    const auto rows = f.window->rows();
    ASSERT_EQ(rows.size(), 129u);
    for (auto* row : rows) {
        // Half a unit is allowed for rounding in the float layout.
        EXPECT_LE(right(*row->object()), right(f.content()) + 0.5f) << row->text;
        EXPECT_GE(left(*row->object()), left(f.content()) - 0.5f) << row->text;
    }
}

TEST(ListSelectorScript, OKHandsBackTheRowsInOrderWithAddedEntriesLast)
{
    Answers answers;
    ListFixture f({ "B", "A" }, answers.callback());
    ASSERT_TRUE(f.s.click(f.root(), "AddButton"));
    // The click has only told the caller. The list still holds B and A until the slot is called.
    EXPECT_EQ(f.addCalls, 1);
    f.endAdd("C");
    f.s.step();
    ASSERT_TRUE(f.s.click(f.root(), "OKButton"));
    EXPECT_EQ(answers.calls, 1);
    EXPECT_EQ(answers.last, (std::vector<std::string> { "B", "A", "C" }));
    EXPECT_EQ(*f.list, (std::vector<std::string> { "B", "A", "C" })) << "the caller's list is edited";
    f.s.step();
    EXPECT_EQ(f.s.canvas().findPart("ListSelectorShadingPanel"), nullptr);
    // The slot outlives the window and then does nothing.
    f.endAdd("D");
    EXPECT_EQ(f.list->size(), 3u);
}

TEST(ListSelectorScript, RemoveTakesTheTappedRowsOutAndOKInTheSameFrameNoLongerSeesThemAndAnswersOnce)
{
    Answers answers;
    ListFixture f({ "A", "B", "C" }, answers.callback());
    ASSERT_TRUE(f.tapRow(1));
    // Both in one frame: the removed row is still a child until the frame ends.
    f.window->RemoveClick();
    f.window->OKClick();
    // The second OK comes before the window is gone and must not answer again.
    f.window->OKClick();
    EXPECT_EQ(answers.calls, 1);
    EXPECT_EQ(answers.last, (std::vector<std::string> { "A", "C" }));
    EXPECT_EQ(*f.list, (std::vector<std::string> { "A", "C" }));
}

TEST(ListSelectorScript, RemoveDoesNothingWithoutAnOKCallback)
{
    ListFixture f({ "A", "B" }, nullptr);
    ASSERT_TRUE(f.tapRow(0));
    // The click itself must succeed, so the unchanged list comes from the window's refusal and not
    // from a button that was missed.
    ASSERT_TRUE(f.s.click(f.root(), "RemovetButton"));
    f.s.step();
    EXPECT_EQ(edtest::texts(f.window->rows()), (std::vector<std::string> { "A", "B" }));
    EXPECT_EQ(f.list->size(), 2u);
}

TEST(ListSelectorScript, OnlyOnceRefusesAnEntryTheListHoldsElseADuplicateIsASecondRow)
{
    for (const bool onlyOnce : { true, false }) {
        Answers answers;
        ListFixture f({ "A", "B" }, answers.callback(), onlyOnce);
        // "A" is already in the list. With onlyOnce it is dropped, otherwise it is added as a
        // third entry.
        f.endAdd("A");
        f.s.step();
        if (onlyOnce) {
            EXPECT_EQ(*f.list, (std::vector<std::string> { "A", "B" }));
            EXPECT_EQ(f.window->rows().size(), 2u);
            continue;
        }
        EXPECT_EQ(*f.list, (std::vector<std::string> { "A", "B", "A" }));
        ASSERT_EQ(f.window->rows().size(), 3u);
        // Removing the later "A" row takes out the first equal entry of the list.
        ASSERT_TRUE(f.tapRow(2));
        ASSERT_TRUE(f.s.click(f.root(), "RemovetButton"));
        // The list B, A and the rows A, B now differ in order, since the list gives up its first
        // "A" while the window gives up the tapped row.
        EXPECT_EQ(*f.list, (std::vector<std::string> { "B", "A" }));
        EXPECT_EQ(edtest::texts(f.window->rows()), (std::vector<std::string> { "A", "B" }));
    }
}

TEST(ListSelectorScript, CancelClosesWithoutAnAnswerEvenIfOKFollowsAndKeepsTheEdits)
{
    Answers answers;
    ListFixture f({ "A" }, answers.callback());
    f.endAdd("B");
    // A second closing click in the same frame answers nothing.
    f.window->CancelClick();
    f.window->OKClick();
    f.s.step();
    EXPECT_EQ(answers.calls, 0);
    // Additions go into the caller's list as they happen, so Cancel only withholds the answer and
    // takes nothing back.
    EXPECT_EQ(*f.list, (std::vector<std::string> { "A", "B" }));
    EXPECT_EQ(f.s.canvas().findPart("ListSelectorShadingPanel"), nullptr);
}
