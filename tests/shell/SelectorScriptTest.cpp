// The picker window: layouts by list size, the count checks per mode, the cache and closing.
#include "shell/SelectorScript.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>
#include <optional>

using shell::SelectorScript;
using Mode = SelectorScript::selectionMode;

namespace {

// Opens picker windows with made-up lists, runs frames until their layout is ready, presses Select
// or Cancel and checks what the callback received. openPicker loads a window but runs no frame, so
// a test decides how far the layout has come; Picked records the number of calls and the last
// choice. Some tests click the real buttons, while others call the handlers directly to put
// several presses into one frame. The cache tests follow a window through closing, showing again
// and destruction, where a cached window is hidden and others are destroyed.
std::vector<std::string> numbered(int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back("Entry " + std::to_string(i));
    return out;
}

struct Picked {
    int calls { 0 };
    std::vector<std::string> last;
    // The callback keeps a pointer to this object, so the Picked must stay in place for as long as
    // a picker may call it.
    SelectorScript::Callback callback()
    {
        return [this](std::vector<std::string> chosen) {
            ++calls;
            last = std::move(chosen);
        };
    }
};

SelectorScript* openPicker(uitest::ShellScene& s, const std::vector<std::string>& list,
    const std::vector<std::string>& selected, SelectorScript::Callback callback, Mode mode)
{
    auto* picker = s.open<SelectorScript>(s.prefabs().SelectorShadingPanel);
    picker->loadSelector("Pick", list, selected, std::move(callback), nullptr, mode);
    return picker;
}

// The result follows the order of the rows, not the order in which they were switched on.
std::vector<std::string> onRows(SelectorScript& picker)
{
    std::vector<std::string> out;
    for (auto* row : picker.rows())
        if (row->isOn())
            out.push_back(row->text);
    return out;
}

// Closing either hides the window or marks it for destruction, so both are tested. The pointer
// must be null or still valid, since it is followed here.
bool isOpen(SelectorScript* picker)
{
    return picker && picker->object()->activeInHierarchy() && !picker->object()->isDestroyPending();
}

} // namespace

TEST(SelectorScript, ListsUpTo64AsOneColumnAndLongerListsAsAGridOf64Rows)
{
    struct Case {
        int entries;
        int columns; // 0: a vertical list
        int lastRow;
    };
    // The sizes stand on both sides of each limit. 129 entries need 129 / 64 rounded up, that is 3
    // columns; the last index is 128, and 128 / 3 puts it in row 42. 128 entries still fit 2
    // columns, with index 127 in row 63.
    for (const Case c : { Case { 64, 0, 0 }, Case { 65, 2, 32 }, Case { 128, 2, 63 }, Case { 129, 3, 42 } }) {
        uitest::ShellScene s;
        Picked picked;
        auto* picker = openPicker(s, numbered(c.entries), {}, picked.callback(), Mode::SINGLE);
        engine::SceneObject* content = picker->ContentPanel.get();
        ASSERT_NE(content, nullptr);
        ASSERT_EQ(picker->rows().size(), static_cast<std::size_t>(c.entries));
        s.step();
        EXPECT_FALSE(picker->initialized) << "the layout waits for the second frame";
        s.step();
        ASSERT_TRUE(picker->initialized);
        auto* grid = content->getComponent<engine::ui::GridLayoutGroup>();
        if (c.columns == 0) {
            EXPECT_EQ(grid, nullptr);
            EXPECT_NE(content->getComponent<engine::ui::VerticalLayoutGroup>(), nullptr);
            continue;
        }
        ASSERT_NE(grid, nullptr) << c.entries;
        EXPECT_EQ(content->getComponent<engine::ui::VerticalLayoutGroup>(), nullptr);
        const float width = content->rectTransform()->rect().size.x;
        // A gap of 5 is taken off once per column before the width is shared out: a panel 1000
        // wide with 2 columns gives cells of (1000 - 10) / 2 = 495.
        EXPECT_FLOAT_EQ(grid->cellSize().x, (width - 5 * c.columns) / c.columns);
        EXPECT_FLOAT_EQ(grid->cellSize().y, 30);
        EXPECT_EQ(grid->gridSize(c.entries).x, c.columns);
        // Entry i stands in column i mod cols and row i div cols.
        const int last = c.entries - 1;
        // A step down is the cell height 30 plus the gap 5. For 129 entries, index 128 stands in
        // column 128 mod 3 = 2, at x = 2 * (cell + 5) and y = 42 * 35 = 1470.
        EXPECT_EQ(grid->cellOffset(last, c.entries),
            glm::vec2((last % c.columns) * (grid->cellSize().x + 5), c.lastRow * 35.0f));
    }
}

TEST(SelectorScript, AResizeComputesTheGridCellsAgainFromTheNewWidth)
{
    uitest::ShellScene s;
    // 100 entries give 2 columns, which is where the 10 and the 2 in the last check come from.
    auto* picker = openPicker(s, numbered(100), {}, nullptr, Mode::SINGLE);
    s.step(2);
    auto* grid = picker->ContentPanel->getComponent<engine::ui::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    const float before = grid->cellSize().x;
    // The picker stretches over the canvas it is raised on, so it narrows with the screen.
    s.platform().setScreenSize({ 980, 800 });
    // The new size needs more than one frame to reach the cells, and initialized must be true
    // again before they are measured.
    s.step(3);
    ASSERT_TRUE(picker->initialized);
    const float width = picker->ContentPanel->rectTransform()->rect().size.x;
    EXPECT_LT(grid->cellSize().x, before);
    EXPECT_FLOAT_EQ(grid->cellSize().x, (width - 10) / 2);
}

TEST(SelectorScript, SelectChecksTheCountAgainstTheMode)
{
    struct Case {
        Mode mode;
        std::vector<std::string> list;
        std::vector<std::string> on;
        // No value means that Select is accepted; otherwise this is the exact text of the message
        // box. The chosen list is in row order, so switching on C and A hands back A, C.
        std::optional<std::string> refusal;
        std::vector<std::string> chosen;
    };
    const std::vector<std::string> abc { "A", "B", "C" };
    const Case cases[] = {
        { Mode::SINGLE, {}, {}, "Select at least one element", {} },
        { Mode::MULTIPLE, {}, {}, "Select at least one element", {} },
        { Mode::SINGLE_NULLABLE, {}, {}, std::nullopt, {} },
        { Mode::SINGLE, abc, { "B" }, std::nullopt, { "B" } },
        { Mode::SINGLE_NULLABLE, abc, { "C" }, std::nullopt, { "C" } },
        { Mode::MULTIPLE, abc, { "C", "A" }, std::nullopt, { "A", "C" } },
        // Duplicates give two rows, both switched on and both handed back.
        { Mode::MULTIPLE, { "A", "A", "B" }, { "A" }, std::nullopt, { "A", "A" } },
        // Rows of one group: only the last switched-on row in list order stays on.
        { Mode::SINGLE, abc, { "A", "C" }, std::nullopt, { "C" } },
        { Mode::SINGLE, abc, { "missing" }, "Select at least one element", {} },
    };
    for (const Case& c : cases) {
        uitest::ShellScene s;
        Picked picked;
        auto* picker = openPicker(s, c.list, c.on, picked.callback(), c.mode);
        // Two frames finish the layout, so the button stands in its final place when it is
        // clicked.
        s.step(2);
        ASSERT_TRUE(s.click(*picker->object(), "SelectButton"));
        s.step();
        if (c.refusal) {
            EXPECT_EQ(picked.calls, 0);
            ASSERT_NE(s.topMessageBox(), nullptr);
            EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()), *c.refusal);
            // After a refusal the user can correct the choice, so the window stays and the
            // callback has not run.
            EXPECT_TRUE(isOpen(picker)) << "a refused Select keeps the picker";
        } else {
            EXPECT_EQ(picked.calls, 1);
            EXPECT_EQ(picked.last, c.chosen);
            EXPECT_EQ(s.topMessageBox(), nullptr);
        }
    }
}

TEST(SelectorScript, TwoSelectRowsInSingleModeAreRefused)
{
    uitest::ShellScene s;
    Picked picked;
    // Rows of one group are never on together; out of their group two can be.
    auto* picker = openPicker(s, { "A", "B" }, {}, picked.callback(), Mode::SINGLE_NULLABLE);
    // The comma makes both calls the loop body. A row leaves its group before it is switched on;
    // still inside the group, switching on B would switch A off and the count could not reach two.
    for (auto* row : picker->rows())
        row->setToggleGroup(nullptr), row->setIsOn(true);
    picker->SelectClick();
    s.step();
    EXPECT_EQ(picked.calls, 0);
    ASSERT_NE(s.topMessageBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()), "Only one element can be selected");
}

TEST(SelectorScript, ClosesOnceWhateverTheNumberOfClicksInAFrame)
{
    uitest::ShellScene s;
    Picked picked;
    auto* picker = openPicker(s, { "A", "B" }, { "A" }, picked.callback(), Mode::SINGLE);
    // No frame runs between these three calls, so the window still exists for the later ones. The
    // first Select closes it, and the others must do nothing.
    picker->SelectClick();
    picker->SelectClick();
    picker->CancelClick();
    EXPECT_EQ(picked.calls, 1);
    s.step();
    EXPECT_TRUE(s.canvas().findPart("SelectorShadingPanel") == nullptr);

    // Cancel never calls back; Select without a callback closes without checking.
    engine::Handle<SelectorScript> cancelled(
        openPicker(s, { "A" }, { "A" }, picked.callback(), Mode::SINGLE));
    s.step();
    ASSERT_TRUE(s.click(*cancelled->object(), "CancelButton"));
    s.step();
    EXPECT_FALSE(cancelled);
    // The empty list in SINGLE mode is refused in the table test above, where a callback is given.
    // Here no message box may appear.
    engine::Handle<SelectorScript> unchecked(openPicker(s, {}, {}, nullptr, Mode::SINGLE));
    s.step();
    ASSERT_TRUE(s.click(*unchecked->object(), "SelectButton"));
    s.step();
    EXPECT_FALSE(unchecked);
    // The one call came from the first picker; neither the cancelled window nor the one without a
    // callback added to it.
    EXPECT_EQ(picked.calls, 1);
    EXPECT_EQ(s.topMessageBox(), nullptr);
}

TEST(SelectorScript, KeepsItsOwnCopyOfTheCallersList)
{
    uitest::ShellScene s;
    Picked picked;
    SelectorScript* picker = nullptr;
    {
        // The list is freed at the end of this block, before any frame runs. The layout is made in
        // the second frame and 70 entries need a grid, so the picker has to work from its own copy
        // by then.
        auto list = std::make_unique<std::vector<std::string>>(numbered(70));
        picker = openPicker(s, *list, { "Entry 69" }, picked.callback(), Mode::SINGLE);
    }
    s.step(2);
    EXPECT_NE(picker->ContentPanel->getComponent<engine::ui::GridLayoutGroup>(), nullptr);
    picker->SelectClick();
    EXPECT_EQ(picked.last, std::vector<std::string> { "Entry 69" });
}

TEST(SelectorScript, KeyPickerIsBuiltOnceAndReshownWithTheNewKeyAndCallback)
{
    uitest::ShellScene s;
    const auto keys = numbered(200);
    Picked first;
    Picked second;
    auto* picker = shell::showKeySelector(s.scene(), keys, "Entry 5", first.callback());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->object()->name(), "SelectorLargeShadingPanel");
    s.step(2);
    // Entry 7 takes the place of Entry 5, since the check below finds it alone in the answer.
    picker->select("Entry 7");
    picker->SelectClick();
    EXPECT_EQ(first.last, std::vector<std::string> { "Entry 7" });
    s.step();
    EXPECT_FALSE(picker->object()->activeSelf()) << "a cached picker is hidden, not destroyed";

    // The same window comes back, so the earlier choice must be cleared and the earlier callback
    // replaced: the rows show Entry 9 alone, and first stays at one call.
    auto* again = shell::showKeySelector(s.scene(), keys, "Entry 9", second.callback());
    EXPECT_EQ(again, picker);
    EXPECT_TRUE(again->object()->activeSelf());
    EXPECT_EQ(onRows(*again), std::vector<std::string> { "Entry 9" });
    again->SelectClick();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.last, std::vector<std::string> { "Entry 9" });

    // A cached window whose object is gone counts as absent.
    again->object()->destroyImmediate();
    EXPECT_EQ(SelectorScript::getSelectorInCache(shell::keySelectorName), nullptr);
    // With no live entry, the same call builds a new window; again and picker must not be used
    // after this point.
    auto* rebuilt = shell::showKeySelector(s.scene(), keys, "Entry 1", second.callback());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(onRows(*rebuilt), std::vector<std::string> { "Entry 1" });
}

TEST(SelectorScript, KeepSelectorInCacheReplacesOnlyWhenAsked)
{
    uitest::ShellScene s;
    auto* a = openPicker(s, { "A" }, {}, nullptr, Mode::SINGLE);
    auto* b = openPicker(s, { "B" }, {}, nullptr, Mode::SINGLE);
    EXPECT_TRUE(a->keepSelectorInCache("cacheTest", true));
    // The name is taken and replacing was not asked for, so the call returns false and the cache
    // keeps a. b still remembers the name, which means a filled nameInCache does not prove that a
    // window is the cached one.
    EXPECT_FALSE(b->keepSelectorInCache("cacheTest", false));
    EXPECT_EQ(b->nameInCache, "cacheTest");
    EXPECT_EQ(SelectorScript::getSelectorInCache("cacheTest"), a);
    // b holds a taken name: it is destroyed when it closes, since the cache keeps a.
    engine::Handle<SelectorScript> bHandle(b);
    b->CancelClick();
    a->CancelClick();
    // Both windows were closed in the same way; the frame then destroys b and leaves a hidden. The
    // raw pointer to a is still good, while b can be tested through its handle alone.
    s.step();
    EXPECT_FALSE(bHandle);
    EXPECT_EQ(SelectorScript::getSelectorInCache("cacheTest"), a);
    EXPECT_FALSE(a->object()->activeSelf());
}
