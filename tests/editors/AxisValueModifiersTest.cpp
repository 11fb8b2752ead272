// The axis-curve editor over a block: toggles per control type, rows of the chosen chain,
// adding, removing and moving curves, OK and Cancel, and the plot on the window.
#include "editors/AxisValueModifiers.h"

#include "actions/model/cubicValueModifier.h"
#include "actions/model/deadZoneValueModifier.h"
#include "actions/model/linearValueModifier.h"
#include "actions/model/valueModifierManager.h"
#include "editors/valueModifier.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "tests/editors/EditorsScene.h"
#include "tests/editors/PickerAnswers.h"

#include <gtest/gtest.h>
#include <sstream>

using editors::AxisValueModifiers;
using editors::valueModifier;
using networkLayer::ctrlType;
using networkLayer::IValueModifier;
using Chain = AxisValueModifiers::Chain;

namespace {

// Drives the curve editor through a shell scene. The fixture builds a block with curves on axes 1
// and 3, opens the window on it and steps a frame; the tests then click, type or call the window
// and compare its rows with the block's own chains. Rows and curves are matched by pointer, which
// checks order and identity together. Around Cancel the chains are compared as serialized text
// instead, so equal curves pass even if they are other objects. A step follows a click where a
// test needs the rows or windows that the click leads to.
std::string xmlOf(const Chain& chain)
{
    // The curves go under one root in chain order, so a different order or count gives a different
    // text. An empty chain gives just the bare root.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    for (const auto& m : chain)
        networkLayer::valueModifierManager::serializeValueModifier(*m, root);
    std::ostringstream text;
    // Raw format writes no indentation or line breaks, so the text depends on the nodes alone.
    doc.save(text, "", pugi::format_raw);
    return text.str();
}

// The low range is the one setting given here, so it serves as the mark that tells one linear
// curve from another.
std::unique_ptr<IValueModifier> linear(float rangeLow)
{
    auto m = std::make_unique<networkLayer::linearValueModifier>();
    m->setRangeLow(rangeLow);
    return m;
}

// Axis 1 starts with a linear curve and a dead zone, axis 2 empty and axis 3 with one linear
// curve. The block is shared with the window, so the chains can still be read after the window has
// closed.
struct CurveEditor {
    uitest::ShellScene s;
    std::shared_ptr<networkLayer::actionBlock> block = std::make_shared<networkLayer::actionBlock>();
    // A raw pointer, good only while the window lives. After a close and a step, ask the handle
    // instead.
    AxisValueModifiers* window { nullptr };
    engine::Handle<AxisValueModifiers> handle;

    // The default type offers all three axis toggles, so a test can reach any chain without naming
    // a type.
    explicit CurveEditor(ctrlType type = ctrlType::MULTI_AXIS_SLIDER)
    {
        // The templates must be in the registry before open() takes the window's template from it.
        edtest::installInto(s);
        block->modifiersAxis1.push_back(linear(0.1f));
        block->modifiersAxis1.push_back(std::make_unique<networkLayer::deadZoneValueModifier>());
        block->modifiersAxis3.push_back(linear(0.3f));
        open(type);
    }
    // The window gets its block before its first step. The plot test relies on that frame, as it
    // expects a drawn sprite right after construction.
    void open(ctrlType type)
    {
        auto ctrl = std::make_shared<networkLayer::templateCtrl>();
        ctrl->type = type;
        window = s.open<AxisValueModifiers>(s.prefabs().AxisValueModifierShadingPanel);
        handle = engine::Handle<AxisValueModifiers>(window);
        window->LoadWindow(block, ctrl);
        s.step();
    }
    engine::SceneObject& root() { return *window->object(); }
    // Through a handle: a closed window is gone after the frame.
    bool open() { return edtest::isOpen(handle.get()); }
    // Asks for the rows afresh on each call, because a rebuild replaces them. A missing row throws
    // from at() instead of reading past the end.
    valueModifier& row(std::size_t i) { return *window->rows().at(i); }
    // Reads the curve pointers from the top row down. Comparing them with chainOf() shows that the
    // rows stand in chain order and point at the block's own curves.
    std::vector<const IValueModifier*> rowCurves()
    {
        std::vector<const IValueModifier*> out;
        for (auto* r : window->rows())
            out.push_back(r->IVM);
        return out;
    }
    std::vector<const IValueModifier*> chainOf(const Chain& c)
    {
        std::vector<const IValueModifier*> out;
        for (const auto& m : c)
            out.push_back(m.get());
        return out;
    }
    // Steps even when the click failed, and hands the click's result back so that the caller's
    // assertion reports it.
    testing::AssertionResult chooseAxis(const char* toggle)
    {
        auto r = s.click(root(), toggle);
        s.step();
        return r;
    }
    // The field is emptied first without a change event, so the typed text stands alone and the
    // clearing does not count as an edit. A failed assertion in here leaves only this helper, not
    // the test that called it.
    void typeInRow(std::size_t i, const char* field, const std::string& text)
    {
        row(i).object()->findPart(field)->getComponent<engine::ui::InputField>()->setTextWithoutNotify("");
        ASSERT_TRUE(s.typeInto(*row(i).object(), field, text));
        s.step();
    }
};

} // namespace

TEST(AxisValueModifiers, OffersTheAxisTogglesOfTheControlType)
{
    struct Case {
        ctrlType type;
        bool axis2, axis3;
    };
    // The cases read as one, two or three axes: SLIDER_1D has one, SLIDER_2D and ACCELERO two,
    // MULTI_AXIS_SLIDER and POV three. Each type gets its own window, so no toggle state carries
    // over.
    for (const Case c : { Case { ctrlType::SLIDER_1D, false, false },
             Case { ctrlType::SLIDER_2D, true, false }, Case { ctrlType::ACCELERO, true, false },
             Case { ctrlType::MULTI_AXIS_SLIDER, true, true }, Case { ctrlType::POV, true, true } }) {
        CurveEditor e(c.type);
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_TRUE(e.root().findPart("ToggleAxis1")->activeInHierarchy());
        EXPECT_EQ(e.root().findPart("ToggleAxis2")->activeInHierarchy(), c.axis2);
        EXPECT_EQ(e.root().findPart("ToggleAxis3")->activeInHierarchy(), c.axis3);
    }
}

TEST(AxisValueModifiers, OpensInFrontWithTheRowsOfAxisOneAndSwitchesChainByToggle)
{
    CurveEditor e;
    EXPECT_EQ(e.window->object()->parent(), &e.s.canvas());
    EXPECT_TRUE(e.window->getComponent<engine::Canvas>()->overrideSorting());
    EXPECT_EQ(e.rowCurves(), e.chainOf(e.block->modifiersAxis1));
    // Rebuilt rows would be new objects, so keeping the old pointers shows whether a rebuild took
    // place.
    auto rowsBefore = e.window->rows();
    // Switching a toggle off alone does not rebuild.
    e.window->ToggleAxisChanged(false);
    EXPECT_EQ(e.window->rows(), rowsBefore);
    ASSERT_TRUE(e.chooseAxis("ToggleAxis3"));
    EXPECT_EQ(e.rowCurves(), e.chainOf(e.block->modifiersAxis3));
    ASSERT_TRUE(e.chooseAxis("ToggleAxis2"));
    // The fixture puts no curve on axis 2, so rows left over from axis 3 would show here.
    EXPECT_TRUE(e.window->rows().empty());
}

TEST(AxisValueModifiers, AddsAtTheTopAfterARowAndNothingAfterACurveThatLeft)
{
    CurveEditor e;
    // The curves are followed by pointer, since their indexes shift with every insertion.
    const IValueModifier* first = e.block->modifiersAxis1[0].get();
    const IValueModifier* second = e.block->modifiersAxis1[1].get();
    ASSERT_TRUE(e.s.click(e.root(), "AddButton"));
    e.s.step();
    auto* picker = edtest::frontWindow<shell::SelectorScript>(e.s);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(edtest::titleOf(*picker), "Select value modifier type");
    EXPECT_EQ(edtest::entriesOf(*picker),
        (std::vector<std::string> { "Linear axis", "Curved axis", "Dead zone", "Invert zone" }));
    ASSERT_TRUE(edtest::choose(e.s, { "Curved axis" }));
    ASSERT_EQ(e.block->modifiersAxis1.size(), 3u);
    // The window's own Add button inserts at the front, which gives cubic, first, second.
    EXPECT_NE(dynamic_cast<networkLayer::cubicValueModifier*>(e.block->modifiersAxis1[0].get()), nullptr);
    EXPECT_EQ(e.block->modifiersAxis1[1].get(), first);

    // Row 1 now shows the curve that was first at the start, because the cubic curve took row 0.
    ASSERT_TRUE(e.s.click(*e.row(1).object(), "ButtonAdd"));
    e.s.step();
    ASSERT_TRUE(edtest::choose(e.s, { "Invert zone" }));
    ASSERT_EQ(e.block->modifiersAxis1.size(), 4u);
    EXPECT_EQ(e.block->modifiersAxis1[1].get(), first);
    EXPECT_EQ(e.block->modifiersAxis1[2]->valueModifierType(), "invertAxisZoneValueModifier");
    // The row's Add button inserts right after its own curve: cubic, first, invert zone, second.
    EXPECT_EQ(e.block->modifiersAxis1[3].get(), second);
    EXPECT_EQ(e.rowCurves(), e.chainOf(e.block->modifiersAxis1));

    // The curve to follow is removed while the picker is open.
    e.window->AddIVM(second);
    e.s.step();
    e.window->RemoveIVM(second);
    ASSERT_TRUE(edtest::choose(e.s, { "Linear axis" }));
    // Four curves less the removed one leave three. A count of four would mean that the answer was
    // inserted although the curve it should follow was gone.
    EXPECT_EQ(e.block->modifiersAxis1.size(), 3u);
}

TEST(AxisValueModifiers, MovesByOneAndLeavesTheEndsAlone)
{
    CurveEditor e;
    const auto before = e.chainOf(e.block->modifiersAxis1);
    auto rowsBefore = e.window->rows();
    // The top row has nowhere to go up and the bottom row nowhere to go down, so both clicks must
    // leave order and rows as they are.
    ASSERT_TRUE(e.s.click(*e.row(0).object(), "ButtonMoveUp"));
    ASSERT_TRUE(e.s.click(*e.row(1).object(), "ButtonMoveDown"));
    e.s.step();
    EXPECT_EQ(e.chainOf(e.block->modifiersAxis1), before);
    EXPECT_EQ(e.window->rows(), rowsBefore) << "nothing moved, nothing rebuilt";
    ASSERT_TRUE(e.s.click(*e.row(0).object(), "ButtonMoveDown"));
    e.s.step();
    EXPECT_EQ(
        e.chainOf(e.block->modifiersAxis1), (std::vector<const IValueModifier*> { before[1], before[0] }));
    // The curve that was moved down now stands in row 1, so moving that row up restores the first
    // order.
    ASSERT_TRUE(e.s.click(*e.row(1).object(), "ButtonMoveUp"));
    e.s.step();
    EXPECT_EQ(e.chainOf(e.block->modifiersAxis1), before);
    ASSERT_TRUE(e.s.click(*e.row(0).object(), "ButtonRemove"));
    e.s.step();
    EXPECT_EQ(e.chainOf(e.block->modifiersAxis1), (std::vector<const IValueModifier*> { before[1] }));
}

TEST(AxisValueModifiers, CancelAfterEditsOnTwoAxesRestoresAllThreeChains)
{
    CurveEditor e;
    // Taken before any edit. Axis 3 is not touched by this test, but Cancel must leave it intact
    // as well.
    const std::string opening[]
        = { xmlOf(e.block->modifiersAxis1), xmlOf(e.block->modifiersAxis2), xmlOf(e.block->modifiersAxis3) };
    const IValueModifier* kept = e.block->modifiersAxis1[0].get();
    // The field works in percent, so 90 is stored as 0.9. The edit reaches the block's curve at
    // once, before OK.
    e.typeInRow(0, "InputFieldRangeLow", "90");
    EXPECT_FLOAT_EQ(kept->rangeLow(), 0.9f);
    ASSERT_TRUE(e.s.click(*e.row(1).object(), "ButtonRemove"));
    e.s.step();
    ASSERT_TRUE(e.chooseAxis("ToggleAxis2"));
    ASSERT_TRUE(e.s.click(e.root(), "AddButton"));
    e.s.step();
    // With edits on axis 1 and now on axis 2, a Cancel that restored just the axis on show would
    // leave axis 1 changed.
    ASSERT_TRUE(edtest::choose(e.s, { "Dead zone" }));
    ASSERT_EQ(e.block->modifiersAxis2.size(), 1u);

    ASSERT_EQ(e.window->rows().size(), 1u);
    // Taken before the window closes. The row object still exists until the frame ends, so the
    // late call below reaches a live object.
    valueModifier& late = e.row(0);
    e.window->CancelClick();
    // A late edit from a row of the closed window, in the same frame, writes nothing.
    late.DeadLevelChanged("10");
    e.s.step();
    EXPECT_EQ(xmlOf(e.block->modifiersAxis1), opening[0]);
    EXPECT_EQ(xmlOf(e.block->modifiersAxis2), opening[1]);
    EXPECT_EQ(xmlOf(e.block->modifiersAxis3), opening[2]);
    EXPECT_FALSE(e.open());
}

TEST(AxisValueModifiers, ACurveAddedToTheSecondAxisIsKeptByOkAndDroppedByCancel)
{
    // Both answers start from a fresh block whose axis 2 is empty, so Cancel must bring back an
    // empty chain and OK must leave exactly one curve.
    for (bool ok : { false, true }) {
        CurveEditor e(ctrlType::SLIDER_2D);
        const std::string opening = xmlOf(e.block->modifiersAxis2);
        ASSERT_TRUE(e.chooseAxis("ToggleAxis2"));
        ASSERT_TRUE(e.s.click(e.root(), "AddButton"));
        e.s.step();
        ASSERT_TRUE(edtest::choose(e.s, { "Curved axis" }));
        e.typeInRow(0, "InputFieldRangeLow", "30");
        ASSERT_TRUE(e.s.click(e.root(), ok ? "OKButton" : "CancelButton"));
        e.s.step();
        EXPECT_FALSE(e.open());
        if (!ok) {
            EXPECT_EQ(xmlOf(e.block->modifiersAxis2), opening);
            continue;
        }
        ASSERT_EQ(e.block->modifiersAxis2.size(), 1u);
        EXPECT_EQ(e.block->modifiersAxis2[0]->valueModifierType(), "cubicValueModifier");
        EXPECT_FLOAT_EQ(e.block->modifiersAxis2[0]->rangeLow(), 0.3f);
    }
}

TEST(AxisValueModifiers, AddsStopAtTheLimitOfAnAxis)
{
    CurveEditor e;
    auto& chain = e.block->modifiersAxis3;
    // Fills the chain directly, from the one curve of the fixture up to the limit, before the
    // toggle makes the window build its rows for axis 3.
    while (chain.size() < networkLayer::actionBlock::maxModifiersPerAxis)
        chain.push_back(linear(0.5f));
    ASSERT_TRUE(e.chooseAxis("ToggleAxis3"));
    ASSERT_TRUE(e.s.click(e.root(), "AddButton"));
    e.s.step();
    // A full axis still opens the picker. The refusal comes with the answer: the chain keeps its
    // length and a message is logged.
    ASSERT_TRUE(edtest::choose(e.s, { "Linear axis" }));
    EXPECT_EQ(chain.size(), networkLayer::actionBlock::maxModifiersPerAxis);
    EXPECT_TRUE(e.s.logged("at most"));
}

TEST(AxisValueModifiers, RedrawsThePlotOnceAtItsAreaSizeAndFreesTheOldTexture)
{
    CurveEditor e;
    engine::ui::Image* image = e.window->ImageAxisPlotImage.get();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite(), nullptr);
    const engine::Rect area = e.window->ImageAxisPlot->rectTransform()->rect();
    // A weak pointer does not keep the texture alive, so expired() later shows that the old
    // texture was really released.
    std::weak_ptr<engine::Texture2D> first = image->sprite()->texture();
    // nearbyint rounds to the nearest whole pixel, with halves going to the even number in the
    // default rounding mode: 300.6 gives 301 and 300.5 gives 300.
    EXPECT_EQ(first.lock()->width(), static_cast<int>(std::nearbyint(area.width())));
    EXPECT_EQ(first.lock()->height(), static_cast<int>(std::nearbyint(area.height())));
    EXPECT_EQ(image->sprite()->pivot(), glm::vec2(0));
    EXPECT_FALSE(e.window->updateTexture);
    // An edit asks for one redraw, made on the next frame.
    e.typeInRow(0, "InputFieldRangeLow", "20");
    // The helper has already stepped a frame, so the redraw asked for by the edit is done and the
    // request is cleared again.
    EXPECT_FALSE(e.window->updateTexture);
    EXPECT_TRUE(first.expired());
    // A new screen size resizes the plot area and the plot with it.
    e.s.platform().setScreenSize({ 1000, 700 });
    // The area must have its new size before a plot can be drawn to fit it, so two frames are
    // given.
    e.s.step(2);
    const engine::Rect resized = e.window->ImageAxisPlot->rectTransform()->rect();
    // If the width had not changed, the next check would pass on the old plot and prove nothing.
    ASSERT_NE(resized.width(), area.width());
    EXPECT_EQ(image->sprite()->texture()->width(), static_cast<int>(std::nearbyint(resized.width())));
}
