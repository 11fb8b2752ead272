// The four curves, their document form and the inverse search over a chain.
#include "actions/model/actionBlock.h"
#include "actions/model/cubicValueModifier.h"
#include "actions/model/deadZoneValueModifier.h"
#include "actions/model/invertAxisZoneValueModifier.h"
#include "actions/model/linearValueModifier.h"
#include "actions/model/valueModifierManager.h"
#include "tests/actions/model/xmlText.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace networkLayer;

namespace {

// Tests the four value curves in three roles: as plain functions from input to output, as XML
// elements written and read by valueModifierManager, and as chains held per axis by actionBlock.
// The manager creates a curve from its registered name, which is also the type attribute in the
// document, so reading depends on that name matching. The last test runs chains forwards and then
// searches backwards for the input that produces a given output.
constexpr float inf = std::numeric_limits<float>::infinity();

// Builds a concrete curve but passes it to adjust as the interface, so the auto& lambdas in the
// table bind to IValueModifier and one table can mix all curve types. Without adjust, the curve
// keeps its defaults.
template <class T> std::unique_ptr<IValueModifier> curve(std::function<void(IValueModifier&)> adjust = {})
{
    auto m = std::make_unique<T>();
    if (adjust)
        adjust(*m);
    return m;
}

} // namespace

TEST(ValueModifier, CurvesMapInputs)
{
    struct row {
        const char* what;
        std::unique_ptr<IValueModifier> modifier;
        float input;
        float expected;
    };
    // With rangeHigh 0.25 the upper slope is 0.5 / 0.25 = 2, so 0.6 gives 0.5 + 0.1 x 2 = 0.7, and
    // 0.8 would give 1.1 and is clamped to 1. The clamp applies inside the active range only: 1.5
    // lies outside it and passes unchanged. A range of 0 turns the slope into a step, and the
    // centre itself then lands on 1. The default cubic halves a distance of 0.25 from the centre
    // to 0.125 on either side.
    row rows[] = {
        { "linear identity", curve<linearValueModifier>(), 0.3f, 0.3f },
        { "linear identity at 0", curve<linearValueModifier>(), 0.0f, 0.0f },
        { "linear identity at 1", curve<linearValueModifier>(), 1.0f, 1.0f },
        { "linear above active range", curve<linearValueModifier>(), 1.5f, 1.5f },
        { "linear below active range", curve<linearValueModifier>(), -0.5f, -0.5f },
        { "linear rangeHigh 0.25", curve<linearValueModifier>([](auto& m) { m.setRangeHigh(0.25f); }), 0.6f,
            0.7f },
        { "linear rangeHigh 0.25 clamps", curve<linearValueModifier>([](auto& m) { m.setRangeHigh(0.25f); }),
            0.8f, 1 },
        { "linear rangeLow 0 below", curve<linearValueModifier>([](auto& m) { m.setRangeLow(0); }), 0.49f,
            0 },
        { "linear rangeLow 0 at centre", curve<linearValueModifier>([](auto& m) { m.setRangeLow(0); }), 0.5f,
            1 },
        { "linear rangeHigh 0 above", curve<linearValueModifier>([](auto& m) { m.setRangeHigh(0); }), 0.51f,
            1 },
        { "linear rangeHigh 0 at centre", curve<linearValueModifier>([](auto& m) { m.setRangeHigh(0); }),
            0.5f, 1 },
        { "linear rangeHigh 0 below", curve<linearValueModifier>([](auto& m) { m.setRangeHigh(0); }), 0.25f,
            0.25f },
        { "cubic 0.75", curve<cubicValueModifier>(), 0.75f, 0.625f },
        { "cubic 0.25", curve<cubicValueModifier>(), 0.25f, 0.375f },
        { "cubic 0", curve<cubicValueModifier>(), 0.0f, 0.0f },
        { "cubic 1", curve<cubicValueModifier>(), 1.0f, 1.0f },
        { "cubic rangeHigh 0", curve<cubicValueModifier>([](auto& m) { m.setRangeHigh(0); }), 0.5f, 1 },
        { "cubic rangeLow 0", curve<cubicValueModifier>([](auto& m) { m.setRangeLow(0); }), 0.4f, 0 },
        { "cubic infinite power", curve<cubicValueModifier>([](auto& m) {
             // An infinite power must still give a usable output, here 1. The NaN power in the
             // next row leaves the input as it is.
             m.setXOffset(0);
             m.setPowerFactorHigh(inf);
         }),
            0.9f, 1 },
        { "cubic NaN power", curve<cubicValueModifier>([](auto& m) { m.setPowerFactorHigh(NAN); }), 0.9f,
            0.9f },
        { "dead zone inside", curve<deadZoneValueModifier>([](auto& m) {
             // Inputs between the two limits collapse to 0.5, while 0.7 in the next row is outside
             // and passes unchanged.
             m.setActiveMin(0.4f);
             m.setActiveMax(0.6f);
         }),
            0.45f, 0.5f },
        { "dead zone outside", curve<deadZoneValueModifier>([](auto& m) {
             m.setActiveMin(0.4f);
             m.setActiveMax(0.6f);
         }),
            0.7f, 0.7f },
        { "invert inside", curve<invertAxisZoneValueModifier>(), 0.2f, 0.8f },
        { "invert outside", curve<invertAxisZoneValueModifier>([](auto& m) { m.setActiveMax(0.5f); }), 0.7f,
            0.7f },
    };
    // The tolerance absorbs float rounding, since inputs such as 0.6 have no exact binary form.
    for (const row& r : rows)
        EXPECT_NEAR(r.modifier->modify(r.input), r.expected, 1e-6f) << r.what;
}

TEST(ValueModifier, NaNInputIsInsideTheRange)
{
    EXPECT_TRUE(std::isnan(linearValueModifier().modify(NAN)));
    EXPECT_TRUE(std::isnan(cubicValueModifier().modify(NAN)));
    // Ordered comparisons with NaN are false, so a check for "below the minimum or above the
    // maximum" does not catch it. The dead zone therefore answers 0.5; treated as outside the
    // range, the NaN would come straight back. The linear and cubic curves carry it through.
    EXPECT_EQ(deadZoneValueModifier().modify(NAN), 0.5f);
}

TEST(ValueModifier, LinearSlopesFollowRanges)
{
    linearValueModifier m;
    EXPECT_EQ(m.currentSlopeHigh(), 1);
    EXPECT_EQ(m.currentSlopeLow(), 1);
    // The slopes must follow each setter call at once: 0.5 / 0.25 = 2 above the centre, and a
    // range of 0 below it gives infinity rather than an error.
    m.setRangeHigh(0.25f);
    m.setRangeLow(0);
    EXPECT_EQ(m.currentSlopeHigh(), 2);
    EXPECT_EQ(m.currentSlopeLow(), inf);
}

TEST(ValueModifier, ManagerCreatesRegisteredCurvesOnly)
{
    const char* names[] = { "linearValueModifier", "cubicValueModifier", "deadZoneValueModifier",
        "invertAxisZoneValueModifier" };
    // Asserted first because the loop below indexes four entries.
    ASSERT_EQ(valueModifierManager::typeList().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(valueModifierManager::typeList()[i].first, names[i]);
        auto m = valueModifierManager::getValueModifier(names[i]);
        ASSERT_TRUE(m);
        // The name a curve reports must equal the name it is registered under, since that name
        // selects the curve when it is read back.
        EXPECT_EQ(m->valueModifierType(), names[i]);
    }
    // The lookup is case-sensitive, and an unknown name gives null.
    EXPECT_FALSE(valueModifierManager::getValueModifier("LinearValueModifier"));
}

TEST(ValueModifier, WriteThenReadKeepsAllNineNumbers)
{
    // Loops over the registry rather than a fixed list, so a newly registered curve is tested as
    // well. All nine numbers are set on each curve, whether or not its formula uses them.
    for (const auto& [name, create] : valueModifierManager::typeList()) {
        auto m = create();
        m->setActiveMin(0.1f);
        m->setActiveMax(0.9f);
        // The nine values all differ, so swapped attributes would be noticed, and a long fraction
        // like this one tests how many digits the writer keeps.
        m->setRangeHigh(0.3333333f);
        m->setRangeLow(0.2f);
        m->setXOffset(0.45f);
        m->setYOffset(0.55f);
        m->setPowerFactorLow(3);
        m->setPowerFactorHigh(1.5f);
        m->setDeadValue(0.125f);
        pugi::xml_document document;
        pugi::xml_node list = document.append_child("modifiersAxis1");
        valueModifierManager::serializeValueModifier(*m, list);
        auto read = valueModifierManager::deserializeValueModifier(list.first_child());
        ASSERT_TRUE(read) << name;
        EXPECT_TRUE(sameValueModifier(*m, *read)) << testXml::text(list);
    }
}

TEST(ValueModifier, ElementAttributesInWriterOrder)
{
    pugi::xml_document document;
    valueModifierManager::serializeValueModifier(linearValueModifier(), document);
    // All nine numbers are written even when they still hold their defaults.
    EXPECT_EQ(testXml::text(document.first_child()),
        "<valueModifier type=\"linearValueModifier\" activeMin=\"0\" activeMax=\"1\" rangeHigh=\"0.5\" "
        "rangeLow=\"0.5\" xOffset=\"0.5\" yOffset=\"0.5\" powerFactorLow=\"0\" powerFactorHigh=\"0\" "
        "deadValue=\"0\"/>");
}

TEST(ValueModifier, ReaderKeepsDefaultsForMissingOrUnreadableNumbers)
{
    // The decimal comma makes "0,2" unreadable, so rangeLow keeps its default, while the valid
    // power beside it is still applied.
    auto document = testXml::parse(
        "<valueModifier type=\"cubicValueModifier\" powerFactorHigh=\"3\" rangeLow=\"0,2\" unknown=\"1\"/>");
    auto read = valueModifierManager::deserializeValueModifier(document->first_child());
    ASSERT_TRUE(read);
    cubicValueModifier expected;
    expected.setPowerFactorHigh(3);
    EXPECT_TRUE(sameValueModifier(*read, expected));

    // The slopes follow the ranges whatever the attribute order.
    auto linear = testXml::parse("<valueModifier rangeHigh=\"0.25\" type=\"linearValueModifier\"/>");
    auto line = valueModifierManager::deserializeValueModifier(linear->first_child());
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->modify(0.6f), 0.7f, 1e-6f);

    // An unregistered type, a missing type and a wrong element name are each refused as a whole,
    // without falling back to some default curve.
    for (const char* xml : { "<valueModifier type=\"bezier\" activeMin=\"1\"/>",
             "<valueModifier activeMin=\"1\"/>", "<modifier type=\"cubicValueModifier\"/>" }) {
        auto bad = testXml::parse(xml);
        EXPECT_FALSE(valueModifierManager::deserializeValueModifier(bad->first_child())) << xml;
    }
}

TEST(ValueModifier, ChainsApplyInOrderAndInverseSearchFindsInput)
{
    actionBlock block;
    // An empty chain passes values through unchanged, so the search should return the target
    // itself, exactly for 0.5 and within its step size for 0.3.
    EXPECT_EQ(block.estimateOriginalValueOnAxis1(0.5f), 0.5f);
    EXPECT_NEAR(block.estimateOriginalValueOnAxis1(0.3f), 0.3f, 1.0f / 128);
    // Target 0 has an empty band: all six steps run and the result is an odd multiple of 1/128.
    EXPECT_EQ(block.estimateOriginalValueOnAxis1(0), 1.0f / 128);

    block.modifiersAxis2.push_back(std::make_unique<invertAxisZoneValueModifier>());
    // The inverted curve falls as its input rises, so the search has to cope with both directions:
    // an output of 0.2 comes from an input near 0.8.
    EXPECT_NEAR(block.estimateOriginalValueOnAxis2(0.2f), 0.8f, 1.0f / 64);

    auto high = std::make_unique<linearValueModifier>();
    // Set before the move below, after which this pointer is null.
    high->setRangeHigh(0.25f);
    block.modifiersAxis3.push_back(std::move(high));
    block.modifiersAxis3.push_back(std::make_unique<invertAxisZoneValueModifier>());
    // The numbers tell the two orders apart: inverting first would give 0.4, which the lower half
    // of the linear curve leaves at 0.4.
    EXPECT_NEAR(block.modifyValueAxis3(0.6f), 0.3f, 1e-6f); // 0.6 -> 0.7 -> 0.3, first curve first
    // Each axis has its own chain, so the curves added for axes 2 and 3 do not touch axis 1.
    EXPECT_EQ(block.modifyValueAxis1(0.6f), 0.6f);
}
