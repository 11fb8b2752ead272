// The curve row: its groups and label per kind, the percentage and power-factor edits with
// their locks, the clamps, ignored text and the redraw requests.
#include "editors/valueModifier.h"

#include "actions/model/cubicValueModifier.h"
#include "actions/model/deadZoneValueModifier.h"
#include "actions/model/invertAxisZoneValueModifier.h"
#include "actions/model/linearValueModifier.h"
#include "engine/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "shell/DeviceCulture.h"
#include "tests/editors/EditorsScene.h"

#include <gtest/gtest.h>

using editors::valueModifier;
using networkLayer::IValueModifier;

namespace {

// Owns everything one test case needs: the scene, one curve and the row that edits it. The row
// gets the curve as a raw pointer and the redraw callback captures this, so the struct must stay
// where it was built, neither copied nor moved.
struct CurveRow {
    uitest::ShellScene s;
    std::unique_ptr<IValueModifier> curve;
    valueModifier* row { nullptr };
    int redraws { 0 };

    explicit CurveRow(std::unique_ptr<IValueModifier> c)
        : curve(std::move(c))
    {
        edtest::installInto(s);
        engine::SceneObject* o = s.prefabs().PanelValueModifier.instantiate(s.scene());
        o->setParent(&s.canvas(), false);
        auto* rt = o->rectTransform();
        // Both anchors lie on the canvas's top edge, so the row takes the canvas's width, and the
        // offsets from -150 to 0 give it a height of 150.
        rt->setAnchors({ 0, 1 }, { 1, 1 });
        rt->setPivot({ 0.5f, 1 });
        rt->setOffsetMin({ 0, -150 });
        rt->setOffsetMax({ 0, 0 });
        row = o->getComponent<valueModifier>();
        // Counts the row's redraw requests. No presence check is passed here; the last test of
        // this file loads the row again with one.
        row->LoadPanel(curve.get(), [this] { ++redraws; }, {}, {}, {}, {});
        s.step();
    }
    engine::SceneObject& root() { return *row->object(); }
    // Reads what the field shows, which differs from the curve's value when the typed text was
    // ignored.
    std::string text(const char* field)
    {
        return root().findPart(field)->getComponent<engine::ui::InputField>()->text();
    }
    // Types into the emptied field and ends the edit with Enter.
    void type(const char* field, const std::string& value)
    {
        // Cleared without notification, so that emptying the field is not itself an edit and does
        // not add to the redraw count.
        root().findPart(field)->getComponent<engine::ui::InputField>()->setTextWithoutNotify("");
        // A failed ASSERT leaves only this helper, not the calling test, which then carries on
        // with its own checks.
        ASSERT_TRUE(s.typeInto(root(), field, value));
        s.step();
    }
    // The locks start off, so one click on a fresh row turns a lock on. The click itself asks for
    // no redraw.
    void lock(const char* toggle)
    {
        ASSERT_TRUE(s.click(root(), toggle));
        s.step();
    }
    // Looks at the part's own flag, so a hidden ancestor would not make it read as hidden.
    bool shown(const char* part) { return root().findPart(part)->activeSelf(); }
};

// Restores the app's separator after a test that stands for another device.
struct SeparatorScope {
    // The separator is global state. The destructor sets "." and does not remember the earlier
    // value, so these scopes must not be nested.
    explicit SeparatorScope(const char* separator) { shell::setDeviceDecimalSeparator(separator); }
    ~SeparatorScope() { shell::setDeviceDecimalSeparator("."); }
};

} // namespace

TEST(valueModifier, ShowsTheGroupsAndLabelOfItsKindAndTheValuesInPercent)
{
    struct Case {
        // A factory rather than a curve, because each CurveRow takes ownership of a fresh one.
        std::function<std::unique_ptr<IValueModifier>()> make;
        const char* label;
        // In order: PanelActiveZoneValues, PanelRangeZone, PanelDeadLevel, PanelOffsetZone and
        // PanelPowerFactorZone.
        bool active, range, dead, offset, power;
    };
    const Case cases[] = {
        { [] { return std::make_unique<networkLayer::linearValueModifier>(); }, "Linear", true, true, false,
            true, false },
        { [] { return std::make_unique<networkLayer::cubicValueModifier>(); }, "Curve", true, true, false,
            true, true },
        { [] { return std::make_unique<networkLayer::deadZoneValueModifier>(); }, "Dead zone", true, false,
            true, false, false },
        { [] { return std::make_unique<networkLayer::invertAxisZoneValueModifier>(); }, "Invert zone", true,
            false, false, false, false },
    };
    for (const Case& c : cases) {
        CurveRow r(c.make());
        SCOPED_TRACE(c.label);
        EXPECT_EQ(r.root().findPart("TextModifierType")->getComponent<engine::ui::Text>()->text(), c.label);
        EXPECT_EQ(r.shown("PanelActiveZoneValues"), c.active);
        EXPECT_EQ(r.shown("PanelRangeZone"), c.range);
        EXPECT_EQ(r.shown("PanelDeadLevel"), c.dead);
        EXPECT_EQ(r.shown("PanelOffsetZone"), c.offset);
        EXPECT_EQ(r.shown("PanelPowerFactorZone"), c.power);
    }
    // The defaults as the fields show them. Zone, range and offset fractions appear times 100, so
    // 0.5 reads "50", while a power factor is shown unscaled as "2".
    CurveRow r(std::make_unique<networkLayer::cubicValueModifier>());
    EXPECT_EQ(r.text("InputFieldActiveLow"), "0");
    EXPECT_EQ(r.text("InputFieldActiveHigh"), "100");
    for (const char* f :
        { "InputFieldRangeLow", "InputFieldRangeHigh", "InputFieldXOffset", "InputFieldYOffset" })
        EXPECT_EQ(r.text(f), "50") << f;
    EXPECT_EQ(r.text("InputFieldPowerFactorLow"), "2");
    // Filling the fields while loading must not count as an edit.
    EXPECT_EQ(r.redraws, 0);
}

TEST(valueModifier, PercentagesAreWholeClampedAndTheActiveLockKeepsTheZoneSymmetric)
{
    // Each case starts from the default active zone, 0 to 1, and makes a single edit. Both ends
    // and both texts are checked, because with the lock on one edit moves the two of them.
    struct Case {
        bool lockOn;
        const char* field;
        const char* typed;
        float activeMin, activeMax;
        const char* lowText;
        const char* highText;
        int redraws;
    };
    // With the lock on, the partner becomes 1 minus the edited end, so a low of 20 gives 0.2 and
    // 0.8. Neither end may cross the middle: a low of 70 and a high of 30 both stop at 0.5.
    // Unlocked values are clamped to 0..100, and a clamped edit still asks for a redraw even when
    // the curve ends up unchanged, as with 150 on a high end that is already 1.
    const Case cases[] = {
        { true, "InputFieldActiveLow", "70", 0.5f, 0.5f, "50", "50", 1 },
        { true, "InputFieldActiveLow", "20", 0.2f, 0.8f, "20", "80", 1 },
        { true, "InputFieldActiveHigh", "30", 0.5f, 0.5f, "50", "50", 1 },
        { false, "InputFieldActiveLow", "70", 0.7f, 1.0f, "70", "100", 1 },
        { false, "InputFieldActiveHigh", "150", 0.0f, 1.0f, "0", "100", 1 },
        { false, "InputFieldActiveLow", "-5", 0.0f, 1.0f, "0", "100", 1 },
        { false, "InputFieldActiveLow", " 35 ", 0.35f, 1.0f, "35", "100", 1 },
        // Text that does not parse changes nothing and stays in the field.
        { false, "InputFieldActiveLow", "50.5", 0.0f, 1.0f, "50.5", "100", 0 },
        { false, "InputFieldActiveLow", "abc", 0.0f, 1.0f, "abc", "100", 0 },
        { false, "InputFieldActiveLow", "", 0.0f, 1.0f, "", "100", 0 },
        { false, "InputFieldActiveLow", "99999999999", 0.0f, 1.0f, "99999999999", "100", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- \"" + c.typed + "\"");
        // A new row for each case, so that values, locks and the redraw count start from their
        // defaults.
        CurveRow r(std::make_unique<networkLayer::linearValueModifier>());
        if (c.lockOn)
            r.lock("ToggleLockActiveZone");
        r.type(c.field, c.typed);
        EXPECT_FLOAT_EQ(r.curve->activeMin(), c.activeMin);
        EXPECT_FLOAT_EQ(r.curve->activeMax(), c.activeMax);
        EXPECT_EQ(r.text("InputFieldActiveLow"), c.lowText);
        EXPECT_EQ(r.text("InputFieldActiveHigh"), c.highText);
        EXPECT_EQ(r.redraws, c.redraws);
    }
}

TEST(valueModifier, RangeAndOffsetLocksCopyTheEditedValueToItsPartner)
{
    CurveRow r(std::make_unique<networkLayer::linearValueModifier>());
    r.type("InputFieldRangeHigh", "30");
    EXPECT_FLOAT_EQ(r.curve->rangeHigh(), 0.3f);
    EXPECT_FLOAT_EQ(r.curve->rangeLow(), 0.5f) << "unlocked, the partner stays";
    r.lock("ToggleLockRangeZone");
    // Here the partner takes the same value, not its complement as in the active zone. High
    // already is 0.3 from the first edit, and typing 30 again still brings low to 0.3.
    r.type("InputFieldRangeHigh", "30");
    EXPECT_FLOAT_EQ(r.curve->rangeLow(), 0.3f);
    EXPECT_EQ(r.text("InputFieldRangeLow"), "30");
    r.lock("ToggleLockOffsetZone");
    // Editing y writes x, so the copy runs from the edited field to the other one.
    r.type("InputFieldYOffset", "40");
    EXPECT_FLOAT_EQ(r.curve->xOffset(), 0.4f);
    EXPECT_FLOAT_EQ(r.curve->yOffset(), 0.4f);
    EXPECT_EQ(r.text("InputFieldXOffset"), "40");
    // One request for each of the three edits, including the repeated 30; the two lock clicks add
    // none.
    EXPECT_EQ(r.redraws, 3);

    CurveRow dead(std::make_unique<networkLayer::deadZoneValueModifier>());
    dead.type("InputFieldDeadLevel", "12");
    EXPECT_FLOAT_EQ(dead.curve->deadValue(), 0.12f);
}

TEST(valueModifier, PowerFactorsTakeTheDeviceSeparatorAndAreClampedToTen)
{
    struct Case {
        const char* separator;
        const char* typed;
        bool locked;
        float low, high;
        const char* lowText;
        int redraws;
    };
    // A comma is accepted only when it is the device separator, and the field then shows the value
    // with a dot. "2." parses to the present 2, so it counts as an edit although the text stays as
    // typed. Numbers outside 0..10 are clamped: 12 gives 10 and -1 gives 0. "1e39" is beyond the
    // range of a float and is ignored like "NaN" and empty text, not clamped to 10.
    const Case cases[] = {
        { ",", "1,5", false, 1.5f, 2.0f, "1.5", 1 },
        { ".", "1,5", false, 2.0f, 2.0f, "1,5", 0 },
        { ".", "2.", false, 2.0f, 2.0f, "2.", 1 },
        { ".", "2.5", true, 2.5f, 2.5f, "2.5", 1 },
        { ".", "12", false, 10.0f, 2.0f, "10", 1 },
        { ".", "-1", false, 0.0f, 2.0f, "0", 1 },
        { ".", "", false, 2.0f, 2.0f, "", 0 },
        { ".", "NaN", false, 2.0f, 2.0f, "NaN", 0 },
        { ".", "1e39", false, 2.0f, 2.0f, "1e39", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\" with separator " + c.separator);
        // Declared before the row, so the separator is in force while the row loads and is edited,
        // and goes back to "." at the end of each case, even after a failed check.
        SeparatorScope culture(c.separator);
        CurveRow r(std::make_unique<networkLayer::cubicValueModifier>());
        if (c.locked)
            r.lock("ToggleLockPowerFactor");
        r.type("InputFieldPowerFactorLow", c.typed);
        EXPECT_FLOAT_EQ(r.curve->powerFactorLow(), c.low);
        EXPECT_FLOAT_EQ(r.curve->powerFactorHigh(), c.high);
        EXPECT_EQ(r.text("InputFieldPowerFactorLow"), c.lowText);
        // Without the lock the high factor keeps its default of 2, so its text is compared only in
        // the locked case.
        if (c.locked) {
            EXPECT_EQ(r.text("InputFieldPowerFactorHigh"), c.lowText);
        }
        EXPECT_EQ(r.redraws, c.redraws);
    }
}

TEST(valueModifier, ACurveThatLeftTheChainIsNotEdited)
{
    CurveRow r(std::make_unique<networkLayer::linearValueModifier>());
    bool present = true;
    // Loads the same row again, now with a check that tells whether the curve still belongs to the
    // chain. It reads present by reference, so the change below takes effect without another load.
    r.row->LoadPanel(
        r.curve.get(), [&] { ++r.redraws; }, {}, {}, {}, {}, [&](const IValueModifier*) { return present; });
    present = false;
    // The handlers are called directly with text that would parse, so only the presence check can
    // stop the edit. Otherwise "10" would set the low range to 0.1.
    r.row->RangeLowChanged("10");
    r.row->PowerFactorHighChanged("3");
    EXPECT_FLOAT_EQ(r.curve->rangeLow(), 0.5f);
    EXPECT_EQ(r.redraws, 0);
}
