// The ordered multi-choice picker: loading, activation, order, comments, the count checks and closing.
#include "editors/SelectorActivatorScript.h"

#include "engine/ui/InputField.h"
#include "tests/editors/EditorsScene.h"

#include <gtest/gtest.h>
#include <optional>

using editors::SelectorActivatorScript;
using Mode = SelectorActivatorScript::selectionMode;
using Record = SelectorActivatorScript::Record;
using Records = SelectorActivatorScript::Records;

namespace {

// The payload is an empty std::any, and the result is shared: a test that keeps its own pointer
// sees what the window writes into the record, and comparing two lists of records compares
// pointers, not names.
Record entry(const std::string& name, bool selected = false, std::string comment = {})
{
    return std::make_shared<selectorDataTypes::selectorDataBlock>(name, std::any {}, selected, comment);
}

// What the callbacks delivered. The count tells no answer from an answer with empty lists, and one
// answer from two. The OK callback passes no picked rows, so picked stays empty there.
struct Answer {
    int calls { 0 };
    Records active;
    Records picked;
};

// Opens the window over two shared lists and records its answer. The callbacks capture this, so a
// fixture must stay where it was built. The window pointer is plain and must not be used once the
// window has closed and a frame has passed.
struct ActivatorFixture {
    uitest::ShellScene s;
    std::shared_ptr<Records> all;
    std::shared_ptr<Records> current;
    Answer answer;
    SelectorActivatorScript* window { nullptr };

    // Which callback LoadSelector receives; with Neither both stay empty.
    enum class Closing { Select, OK, Neither };

    // Both lists are handed over as shared pointers, so tests read the window's edits straight
    // from *current, even before any closing button is pressed.
    ActivatorFixture(Records allArg, Records currentArg, bool repeat, Mode mode = Mode::SINGLE,
        Closing closing = Closing::Select)
        : all(std::make_shared<Records>(std::move(allArg)))
        , current(std::make_shared<Records>(std::move(currentArg)))
    {
        edtest::installInto(s);
        window = s.open<SelectorActivatorScript>(s.prefabs().SelectorActivatorShadingPanel);
        SelectorActivatorScript::SelectedCallbackFn selected;
        SelectorActivatorScript::OKCallbackFn ok;
        if (closing == Closing::Select)
            selected = [this](const Records& active, const Records& picked) {
                ++answer.calls;
                answer.active = active;
                answer.picked = picked;
            };
        if (closing == Closing::OK)
            ok = [this](const Records& active) {
                ++answer.calls;
                answer.active = active;
            };
        window->LoadSelector("Triggers", all, current, selected, ok, nullptr, mode, repeat);
        s.step();
    }
    engine::SceneObject& root() { return *window->object(); }
    // The index counts the rows as they stand now, so it shifts after each move. An index past the
    // end throws from at() and fails the test.
    testing::AssertionResult tapActive(std::size_t i)
    {
        return s.clickObject(*window->activeRows().at(i)->object());
    }
    testing::AssertionResult tapInactive(std::size_t i)
    {
        return s.clickObject(*window->inactiveRows().at(i)->object());
    }
    std::vector<std::string> activeTexts() { return edtest::texts(window->activeRows()); }
    std::vector<std::string> inactiveTexts() { return edtest::texts(window->inactiveRows()); }
    // The text of the open message box, dismissed; none when there is none.
    std::optional<std::string> message()
    {
        auto* box = s.topMessageBox();
        if (!box)
            return std::nullopt;
        // The text has to be read first, because the answer below dismisses the box.
        std::string text = uitest::ShellScene::messageOf(*box);
        // EXPECT and not ASSERT: a fatal assertion returns void, which a function with a return
        // value cannot do.
        EXPECT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
        return text;
    }
    // Switches on active rows outside their group, as only several-at-once cases need.
    void pickActive(std::initializer_list<std::size_t> positions)
    {
        const auto rows = window->activeRows();
        for (std::size_t i : positions) {
            // Inside the group, switching on a second row would switch the first one off, so each
            // row has to leave it before it is turned on.
            rows.at(i)->setToggleGroup(nullptr);
            rows.at(i)->setIsOn(true);
        }
    }
};

} // namespace

TEST(SelectorActivatorScript, ActivatingTwiceSharesTheRecordAndDeactivatingRemovesTheRowsOwnPlace)
{
    auto a = entry("A");
    auto b = entry("B");
    ActivatorFixture f({ a, b }, {}, true);
    // With repeats allowed the inactive rows stay put, so index 0 is still "A" on the third round
    // and the active rows grow to A, B, A.
    for (std::size_t i : { 0, 1, 0 }) {
        ASSERT_TRUE(f.tapInactive(i));
        ASSERT_TRUE(f.s.click(f.root(), "ButtonActive"));
        f.s.step();
    }
    EXPECT_EQ(f.inactiveTexts(), (std::vector<std::string> { "A", "B" })) << "inactive rows stay";
    EXPECT_EQ(f.activeTexts(), (std::vector<std::string> { "A", "B", "A" }));
    ASSERT_EQ(f.current->size(), 3u);
    EXPECT_EQ((*f.current)[0], (*f.current)[2]) << "one record, twice";
    EXPECT_EQ((*f.current)[0], a);

    // A comment on one row is the other's too.
    ASSERT_TRUE(f.tapActive(0));
    f.s.step();
    ASSERT_TRUE(f.s.typeInto(f.root(), "InputFieldComments", "shared"));
    f.s.step();
    // Both "A" rows hold the same record, so checking it once covers rows 0 and 2.
    EXPECT_EQ(a->comments, "shared");

    // Taking out the later "A" keeps the list in the rows' order: A, B.
    ASSERT_TRUE(f.tapActive(2));
    ASSERT_TRUE(f.s.click(f.root(), "ButtonInactive"));
    f.s.step();
    EXPECT_EQ(f.activeTexts(), (std::vector<std::string> { "A", "B" }));
    // Row 2 gives up position 2. Erasing the first entry equal to its record would have left B, A
    // instead.
    EXPECT_EQ(*f.current, (Records { a, b }));
    // The removed row was the picked one, so nothing is picked now and SINGLE mode refuses. The
    // window stays open, which lets the next press succeed.
    ASSERT_TRUE(f.s.click(f.root(), "SelectButton"));
    EXPECT_EQ(f.message(), "Select at least one element");
    ASSERT_TRUE(f.tapActive(0));
    ASSERT_TRUE(f.s.click(f.root(), "SelectButton"));
    EXPECT_EQ(f.answer.calls, 1);
    EXPECT_EQ(f.answer.active, (Records { a, b }));
    EXPECT_EQ(f.answer.picked, (Records { a }));
}

TEST(SelectorActivatorScript, WithoutRepeatsRowsMoveBetweenThePanelsInAllsOrder)
{
    auto a = entry("A"), b = entry("B"), c = entry("C"), d = entry("D"), x = entry("X");
    // Rows are placed by their position in all, not in current: A is at 0, C at 2, and X is not
    // found, so it goes last.
    ActivatorFixture f({ a, b, c, d }, { c, a, x }, false);
    EXPECT_EQ(f.activeTexts(), (std::vector<std::string> { "A", "C", "X" }))
        << "an entry all lacks comes last";
    EXPECT_EQ(f.inactiveTexts(), (std::vector<std::string> { "B", "D" }));
    EXPECT_EQ(*f.current, (Records { c, a, x })) << "the caller's order holds until the first move";

    ASSERT_TRUE(f.tapInactive(1));
    ASSERT_TRUE(f.s.click(f.root(), "ButtonActive"));
    f.s.step();
    // D is appended after X; a newly activated row is not sorted back into all's order.
    EXPECT_EQ(f.activeTexts(), (std::vector<std::string> { "A", "C", "X", "D" }));
    EXPECT_EQ(f.inactiveTexts(), (std::vector<std::string> { "B" }));
    EXPECT_FALSE(f.window->activeRows().back()->isOn()) << "a moved row arrives switched off";

    ASSERT_TRUE(f.tapActive(1));
    ASSERT_TRUE(f.s.click(f.root(), "ButtonInactive"));
    f.s.step();
    EXPECT_EQ(f.inactiveTexts(), (std::vector<std::string> { "B", "C" }));
    // The list now follows the rows A, X, D. The caller's order, with C first, is gone for good.
    EXPECT_EQ(*f.current, (Records { a, x, d }));

    ASSERT_TRUE(f.tapActive(2));
    ASSERT_TRUE(f.s.click(f.root(), "ButtonMoveUp"));
    f.s.step();
    EXPECT_EQ(f.activeTexts(), (std::vector<std::string> { "A", "D", "X" }));
    EXPECT_EQ(*f.current, (Records { a, d, x })) << "a move rebuilds the list from the rows";
}

TEST(SelectorActivatorScript, MovesStopAtTheEndsAndNeedExactlyOnePickedRow)
{
    auto a = entry("A"), b = entry("B"), c = entry("C");
    ActivatorFixture f({}, { a, b, c }, true);
    ASSERT_TRUE(f.tapActive(0));
    ASSERT_TRUE(f.s.click(f.root(), "ButtonMoveUp"));
    // Tapping C switches A off through the toggle group, so exactly one row is picked for the move
    // down.
    ASSERT_TRUE(f.tapActive(2));
    ASSERT_TRUE(f.s.click(f.root(), "ButtonMoveDown"));
    f.s.step();
    EXPECT_EQ(*f.current, (Records { a, b, c }));
    // A move that runs into an end is a silent no-op, unlike a wrong number of picked rows, which
    // brings up a message.
    EXPECT_EQ(f.message(), std::nullopt);
    // C is still picked after the blocked move, so this press swaps it with B and gives A, C, B.
    ASSERT_TRUE(f.s.click(f.root(), "ButtonMoveUp"));
    f.s.step();
    EXPECT_EQ(*f.current, (Records { a, c, b }));

    f.window->activeRows()[1]->setIsOn(false);
    ASSERT_TRUE(f.s.click(f.root(), "ButtonMoveDown"));
    EXPECT_EQ(f.message(), "Select at least one element");
    f.pickActive({ 0, 2 });
    ASSERT_TRUE(f.s.click(f.root(), "ButtonMoveDown"));
    EXPECT_EQ(f.message(), "Only one element can be moved at a time");
    // Rows 0 and 2 are still on, since a refused move leaves the toggles alone; the comment field
    // has its own message for that.
    ASSERT_TRUE(f.s.typeInto(f.root(), "InputFieldComments", "x"));
    f.s.step();
    EXPECT_EQ(f.message(), "Only one element can be selected for leaving a comment.");
    EXPECT_EQ(*f.current, (Records { a, c, b }));
    // A is one of the two picked rows, and even so the refused text is not stored in it.
    EXPECT_EQ(a->comments, "");
}

TEST(SelectorActivatorScript, ACommentWithoutAPickedRowIsRefusedAndChangesNoRecord)
{
    auto a = entry("A", false, "kept");
    ActivatorFixture f({}, { a }, true);
    // Typing here also ends the editing, which is the moment the window looks for a row to store
    // the text in.
    ASSERT_TRUE(f.s.typeInto(f.root(), "InputFieldComments", "lost"));
    f.s.step();
    EXPECT_EQ(f.message(), "Select at least one element for leaving a comment.");
    EXPECT_EQ(a->comments, "kept");
}

TEST(SelectorActivatorScript, ACommentCommittedByTappingAnotherRowLandsOnTheRowItWasTypedFor)
{
    // The selected flag makes A the picked row as soon as the window loads, without a tap.
    auto a = entry("A", true, "first"), b = entry("B", false, "second");
    ActivatorFixture f({}, { a, b }, true);
    auto* field = f.window->InputFieldComments.get();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "first") << "the picked row's comment is shown";
    // The last argument leaves the editing open, so the tap on B is what commits it. The text is
    // added to what the field shows: "first" becomes "first edited".
    ASSERT_TRUE(f.s.typeInto(f.root(), "InputFieldComments", " edited", false));
    ASSERT_TRUE(f.tapActive(1));
    f.s.step();
    // The commit has to be stored before the pick moves on. If B counted as picked by then, "first
    // edited" would overwrite "second".
    EXPECT_EQ(a->comments, "first edited");
    EXPECT_EQ(b->comments, "second");
    EXPECT_EQ(field->text(), "second");
    EXPECT_EQ(f.message(), std::nullopt);
}

TEST(SelectorActivatorScript, SelectChecksThePickedCountAgainstTheMode)
{
    struct Case {
        Mode mode;
        std::size_t picked;
        std::optional<std::string> refusal;
    };
    const std::string none = "Select at least one element";
    const std::string many = "Only one element can be selected";
    // Four modes by zero, one and two picked rows. The SINGLE modes refuse two; the modes without
    // NULLABLE refuse zero.
    const Case cases[] = {
        { Mode::SINGLE, 0, none },
        { Mode::SINGLE, 1, std::nullopt },
        { Mode::SINGLE, 2, many },
        { Mode::MULTIPLE, 0, none },
        { Mode::MULTIPLE, 1, std::nullopt },
        { Mode::MULTIPLE, 2, std::nullopt },
        { Mode::SINGLE_NULLABLE, 0, std::nullopt },
        { Mode::SINGLE_NULLABLE, 1, std::nullopt },
        { Mode::SINGLE_NULLABLE, 2, many },
        { Mode::MULTIPLE_NULLABLE, 0, std::nullopt },
        { Mode::MULTIPLE_NULLABLE, 1, std::nullopt },
        { Mode::MULTIPLE_NULLABLE, 2, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", picked " << c.picked);
        auto a = entry("A"), b = entry("B"), d = entry("C");
        // Each case gets a new window, because an accepted Select closes the old one.
        ActivatorFixture f({}, { a, b, d }, true, c.mode);
        if (c.picked == 1) {
            ASSERT_TRUE(f.tapActive(1));
        }
        // Switched on as 2, then 0, yet the answer below is expected as A, C: picked rows are
        // collected in row order, not in the order of picking.
        if (c.picked == 2)
            f.pickActive({ 2, 0 });
        ASSERT_TRUE(f.s.click(f.root(), "SelectButton"));
        if (c.refusal) {
            EXPECT_EQ(f.answer.calls, 0);
            EXPECT_EQ(f.message(), c.refusal);
            // A refusal must leave the window open, so the user can correct the choice.
            EXPECT_TRUE(edtest::isOpen(f.window));
            continue;
        }
        ASSERT_EQ(f.answer.calls, 1);
        EXPECT_EQ(f.answer.active, (Records { a, b, d }));
        const Records expected = c.picked == 0 ? Records {}
            : c.picked == 1                    ? Records { b }
                                               : Records { a, d };
        EXPECT_EQ(f.answer.picked, expected) << "picked in row order";
    }
}

TEST(SelectorActivatorScript, TheClosingButtonsFollowTheKindOfCallback)
{
    using Closing = ActivatorFixture::Closing;
    struct Case {
        Closing closing;
        bool ok;
        bool select;
    };
    for (const Case c : { Case { Closing::Select, false, true }, Case { Closing::OK, true, false },
             Case { Closing::Neither, false, false } }) {
        // The record starts selected, so SINGLE mode has its one picked row and Select is not
        // refused.
        auto a = entry("A", true);
        ActivatorFixture f({}, { a }, true, Mode::SINGLE, c.closing);
        EXPECT_EQ(f.root().findPart("OKButton")->activeSelf(), c.ok);
        EXPECT_EQ(f.root().findPart("SelectButton")->activeSelf(), c.select);
        if (c.ok || c.select) {
            // A double click in one frame answers once.
            for (int i = 0; i < 2; ++i)
                c.ok ? f.window->OKClick() : f.window->SelectClick();
            // A cancel after the answer, still in the same frame, must not add to the count
            // either.
            f.window->cancelClick();
            EXPECT_EQ(f.answer.calls, 1) << "one answer";
            EXPECT_EQ(f.answer.active, (Records { a }));
        } else {
            ASSERT_TRUE(f.s.click(f.root(), "CancelButton"));
        }
        f.s.step();
        // Looked up only after the step, since a closed window remains among the canvas's children
        // until the frame ends.
        EXPECT_EQ(f.s.canvas().findPart("SelectorActivatorShadingPanel"), nullptr);
    }
}

TEST(SelectorActivatorScript, CancelKeepsTheActivationsInTheCallersList)
{
    auto a = entry("A"), b = entry("B");
    ActivatorFixture f({ a, b }, {}, false);
    ASSERT_TRUE(f.tapInactive(1));
    ASSERT_TRUE(f.s.click(f.root(), "ButtonActive"));
    ASSERT_TRUE(f.s.click(f.root(), "CancelButton"));
    f.s.step();
    EXPECT_EQ(f.answer.calls, 0);
    // Activation edits the shared list at once and Cancel does not undo it. A caller that wants to
    // go back has to keep its own copy.
    EXPECT_EQ(*f.current, (Records { b }));
}

TEST(SelectorActivatorScript, ARowDeactivatedEarlierInTheFrameIsNotPicked)
{
    auto a = entry("A"), b = entry("B");
    // The nullable mode matters: with nothing picked, SINGLE would refuse, and there would be no
    // answer to inspect.
    ActivatorFixture f({}, { a, b }, true, Mode::SINGLE_NULLABLE);
    ASSERT_TRUE(f.tapActive(0));
    // Both in one frame: the deactivated row is still a child until the frame ends.
    f.window->ButtonInactiveClick();
    f.window->SelectClick();
    ASSERT_EQ(f.answer.calls, 1);
    // Collecting every child that is switched on would still find the deactivated A here and
    // report it as picked.
    EXPECT_TRUE(f.answer.picked.empty());
    EXPECT_EQ(f.answer.active, (Records { b }));
}
