// Widgets in a headless scene, driven through the real raycast and pointer routing.
#include "engine/Canvas.h"
#include "engine/HitTester.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/UiScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace engine::ui;

namespace {

// A rect of `size` centred at `at` (layout units from the parent's centre).
engine::SceneObject* box(uitest::UiScene& s, const char* name, engine::SceneObject* parent, glm::vec2 size,
    glm::vec2 at = glm::vec2(0))
{
    // Size delta is the full size while the anchors meet in a point. Tests that spread the anchors
    // afterwards turn it into a difference from the parent's size along that axis, which is why
    // they pass 0 there.
    engine::SceneObject* o = s.scene().createUiObject(name, parent);
    o->rectTransform()->setSizeDelta(size);
    o->rectTransform()->setAnchoredPosition(at);
    return o;
}

// A box that can be seen and hit: the image gives the raycast something to find and the draw list
// a quad.
engine::SceneObject* imageBox(uitest::UiScene& s, const char* name, engine::SceneObject* parent,
    glm::vec2 size, glm::vec2 at = glm::vec2(0))
{
    engine::SceneObject* o = box(s, name, parent, size, at);
    o->addComponent<Image>();
    return o;
}

// Runs f inside the scene's build, then steps one frame so that layout and canvases are up to date
// before a test measures or clicks. The result of f is handed back, and as it is kept in a
// variable first it cannot be void; lambdas with nothing to give return 0.
template <class F> auto built(uitest::UiScene& s, F&& f)
{
    auto r = s.scene().build(std::forward<F>(f));
    s.step();
    return r;
}

// Names the first hit, which is the front-most one, or gives "(none)" so that a miss can stand in
// the same table as a hit.
std::string frontName(uitest::UiScene& s, glm::vec2 p)
{
    auto hits = raycastAll(s.scene(), p);
    return hits.empty() ? std::string("(none)") : hits.front().object->name();
}

} // namespace

TEST(Raycast, FrontMostHitFollowsCanvasOrderSiblingsGroupsMasksAndRotation)
{
    uitest::UiScene s;
    const glm::vec2 c = uitest::UiScene::centreOf(s.canvas());
    engine::SceneObject* blocked = nullptr;
    engine::SceneObject* rotated = nullptr;
    built(s, [&] {
        // Covers 200 units to each side of the centre and lies under the other boxes, so "Back" as
        // a result means that whatever lies above let the point through.
        imageBox(s, "Back", &s.canvas(), { 400, 400 });
        imageBox(s, "Front", &s.canvas(), { 100, 100 });
        // An overriding canvas with a higher order wins over later siblings of lower order.
        engine::SceneObject* popup = box(s, "Popup", &s.canvas(), { 60, 60 }, { 150, 0 });
        auto* canvas = popup->addComponent<engine::Canvas>();
        canvas->setOverrideSorting(true);
        canvas->setSortingOrder(5);
        popup->addComponent<GraphicRaycaster>();
        imageBox(s, "PopupImage", popup, { 60, 60 });
        // Without a raycaster an overriding canvas lets touches through to what lies below.
        engine::SceneObject* deaf = box(s, "Deaf", &s.canvas(), { 60, 60 }, { 150, -150 });
        deaf->addComponent<engine::Canvas>()->setOverrideSorting(true);
        imageBox(s, "DeafImage", deaf, { 60, 60 });
        // A raycaster that ignores reversed graphics misses an image flipped over.
        engine::SceneObject* flipped = box(s, "Flipped", &s.canvas(), { 60, 60 }, { -150, -150 });
        flipped->addComponent<engine::Canvas>()->setOverrideSorting(true);
        flipped->addComponent<GraphicRaycaster>();
        // A half turn about y shows the image's back to the viewer, so the flipped canvas's
        // raycaster passes over it.
        imageBox(s, "FlippedImage", flipped, { 60, 60 })->transform().setLocalEulerAngles({ 0, 180, 0 });
        // Same place as the popup and later among the siblings, so it would win if sibling order
        // alone decided.
        imageBox(s, "LaterSibling", &s.canvas(), { 60, 60 }, { 150, 0 });
        blocked = imageBox(s, "Blocked", &s.canvas(), { 60, 60 }, { -150, 0 });
        blocked->addComponent<CanvasGroup>()->blocksRaycasts = false;
        // The mask spans y 120 to 180 from the centre while the image in it spans 50 to 250, so
        // the point at 100 is on the image but outside the mask.
        engine::SceneObject* view = box(s, "View", &s.canvas(), { 60, 60 }, { 0, 150 });
        view->addComponent<RectMask2D>();
        imageBox(s, "Clipped", view, { 60, 200 });
        // Turned upright it spans x -155 to -145 and y 100 to 200. The point at (-150, 190) hits
        // it only because of the turn, and (-190, 150) would hit only without it.
        rotated = imageBox(s, "Rotated", &s.canvas(), { 100, 10 }, { -150, 150 });
        rotated->transform().setLocalEulerAngles({ 0, 0, 90 });
        return 0;
    });
    // Offsets are from the canvas centre. The one at 110 lies past Front, which ends at 50, and
    // before the popup, which starts at 120; the one at 900 is beyond Back and off the 1280-wide
    // screen.
    const std::pair<glm::vec2, std::string> cases[] = {
        { c, "Front" },
        { c + glm::vec2(110, 0), "Back" },
        { c + glm::vec2(150, 0), "PopupImage" },
        { c + glm::vec2(150, -150), "Back" },
        { c + glm::vec2(-150, -150), "Back" },
        { c + glm::vec2(-150, 0), "Back" }, // the group lets hits through to what lies below
        { c + glm::vec2(0, 150), "Clipped" },
        { c + glm::vec2(0, 100), "Back" }, // outside the mask, the clipped image is not hit
        { c + glm::vec2(-150, 190), "Rotated" }, // turned upright
        { c + glm::vec2(-190, 150), "Back" },
        { c + glm::vec2(900, 0), "(none)" },
    };
    for (const auto& [p, name] : cases)
        EXPECT_EQ(frontName(s, p), name) << p.x - c.x << "," << p.y - c.y;

    // The full list runs from front to back and holds what lies beneath as well, so the centre
    // gives Front and then Back.
    auto all = raycastAll(s.scene(), c);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].object->name(), "Back");
    // The engine's own hit tester must agree with the first entry of the list.
    EXPECT_EQ(s.engine().hitTester()->hitTest(c)->name(), "Front");
}

TEST(Raycast, AlphaThresholdUsesTheSpritePixels)
{
    uitest::UiScene s;
    auto texture = std::make_shared<engine::Texture2D>(2, 1);
    texture->setPixel(0, 0, { 255, 255, 255, 255 });
    // An alpha of 10 is about 0.04 on the scale of 0 to 1, well under the threshold of 0.5 set
    // below.
    texture->setPixel(1, 0, { 255, 255, 255, 10 });
    Image* image = nullptr;
    built(s, [&] {
        image = imageBox(s, "Shape", &s.canvas(), { 100, 50 })->getComponent<Image>();
        image->setSprite(engine::Sprite::create(texture));
        image->setAlphaHitTestMinimumThreshold(0.5f);
        return 0;
    });
    const glm::vec2 c = uitest::UiScene::centreOf(s.canvas());
    // The two pixels are stretched over 100 units, so 25 to the left of the centre falls in the
    // opaque one and 25 to the right in the faint one.
    EXPECT_EQ(frontName(s, c + glm::vec2(-25, 0)), "Shape");
    EXPECT_EQ(frontName(s, c + glm::vec2(25, 0)), "(none)");
}

TEST(Button, ClicksOnlyWhenPressAndReleaseMeetOnAnInteractableButton)
{
    uitest::UiScene s;
    Button* button = nullptr;
    CanvasGroup* group = nullptr;
    engine::SceneObject* other = nullptr;
    built(s, [&] {
        engine::SceneObject* holder = box(s, "Holder", &s.canvas(), { 200, 200 });
        group = holder->addComponent<CanvasGroup>();
        engine::SceneObject* o = imageBox(s, "Button", holder, { 100, 50 });
        button = o->addComponent<Button>();
        other = imageBox(s, "Other", &s.canvas(), { 50, 50 }, { 300, 0 });
        return 0;
    });
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    // The result of clickObject is checked for disabled buttons too: the click has to reach the
    // button, so that a count that stays the same shows the button refused it.
    ASSERT_TRUE(s.clickObject(*button->object()));
    EXPECT_EQ(clicks, 1);

    const glm::vec2 on = uitest::UiScene::centreOf(*button->object());
    const glm::vec2 off = uitest::UiScene::centreOf(*other);
    // Tried both ways round: a press that leaves the button, and a release that arrives from
    // elsewhere.
    s.input().drag(on, off);
    s.input().drag(off, on);
    EXPECT_EQ(clicks, 1) << "press and release on different objects";

    button->setInteractable(false);
    ASSERT_TRUE(s.clickObject(*button->object()));
    // Switched back on, so that in the next click the group alone holds the button back.
    button->setInteractable(true);
    group->interactable = false;
    ASSERT_TRUE(s.clickObject(*button->object()));
    EXPECT_EQ(clicks, 1);
    group->setEnabled(false);
    ASSERT_TRUE(s.clickObject(*button->object()));
    EXPECT_EQ(clicks, 2) << "a disabled group holds nothing back";
    // The group still has interactable off, so enabling it again blocks clicks at once.
    group->setEnabled(true);
    ASSERT_TRUE(s.clickObject(*button->object()));
    EXPECT_EQ(clicks, 2);
}

TEST(ToggleGroup, TurnsOthersOffFirstAndFiresItsOwnEventLast)
{
    uitest::UiScene s;
    Toggle* a = nullptr;
    Toggle* b = nullptr;
    ToggleGroup* group = nullptr;
    built(s, [&] {
        group = s.scene().createUiObject("Group", &s.canvas())->addComponent<ToggleGroup>();
        a = imageBox(s, "A", &s.canvas(), { 50, 50 }, { -100, 0 })->addComponent<Toggle>();
        b = imageBox(s, "B", &s.canvas(), { 50, 50 }, { 100, 0 })->addComponent<Toggle>();
        return 0;
    });
    a->setGroup(group);
    b->setGroup(group);
    // All three listeners write to one list, which makes the order between the toggles and the
    // group visible, not just the number of events.
    std::vector<std::string> events;
    a->onValueChanged.addListener(
        [&](bool on) { events.push_back(std::string("A ") + (on ? "on" : "off")); });
    b->onValueChanged.addListener(
        [&](bool on) { events.push_back(std::string("B ") + (on ? "on" : "off")); });
    group->onToggleChanged.addListener([&](Toggle* t) { events.push_back(t == a ? "group A" : "group B"); });

    ASSERT_TRUE(s.clickObject(*a->object()));
    ASSERT_TRUE(s.clickObject(*b->object()));
    // Clicking B first turns A off, then reports B, and the group's event comes after both. The
    // group speaks once for each click, about the toggle that went on, and not about A going off.
    EXPECT_EQ(events, (std::vector<std::string> { "A on", "group A", "A off", "B on", "group B" }));

    events.clear();
    // Clicking a toggle that is on would turn it off, but the group does not allow none to be on,
    // so nothing changes and nothing is reported.
    ASSERT_TRUE(s.clickObject(*b->object()));
    EXPECT_TRUE(b->isOn()) << "the group keeps its last toggle on";
    EXPECT_TRUE(events.empty());
    b->setIsOn(true);
    // Turning A on without notifying also keeps B's switch to off silent.
    a->setIsOnWithoutNotify(true);
    EXPECT_TRUE(events.empty()) << "no change, or silent: no event";
    EXPECT_FALSE(b->isOn()) << "silent, yet still one at a time";
    // With this allowed, the click that was refused for B above now turns A off and leaves none
    // on.
    group->setAllowSwitchOff(true);
    ASSERT_TRUE(s.clickObject(*a->object()));
    EXPECT_FALSE(a->isOn());
}

TEST(ToggleGroup, HiddenMembersLeaveAndRejoinInTheOrderTheyCameBack)
{
    uitest::UiScene s;
    std::vector<Toggle*> t;
    ToggleGroup* group = nullptr;
    ToggleGroup* other = nullptr;
    built(s, [&] {
        group = s.scene().createUiObject("Group", &s.canvas())->addComponent<ToggleGroup>();
        other = s.scene().createUiObject("Other", &s.canvas())->addComponent<ToggleGroup>();
        for (const char* name : { "A", "B", "C" })
            t.push_back(imageBox(s, name, &s.canvas(), { 50, 50 })->addComponent<Toggle>());
        return 0;
    });
    for (Toggle* toggle : t)
        toggle->setGroup(group);
    // Allows none to be on, so that hiding and showing the toggles does not make the group pick
    // one before the test asks for it.
    group->setAllowSwitchOff(true);
    for (Toggle* toggle : t)
        toggle->object()->setActive(false);
    t[0]->setIsOnWithoutNotify(true);
    EXPECT_TRUE(group->activeToggles().empty()) << "a hidden toggle is no member";
    // Put back to off, so that no toggle is on when the group has to choose one below.
    t[0]->setIsOnWithoutNotify(false);

    // Shown again as B, A, C, an order unlike that in which they first joined, so the choice below
    // tells which order the group keeps.
    for (int i : { 1, 0, 2 })
        t[static_cast<std::size_t>(i)]->object()->setActive(true);
    // None is on and that is no longer allowed, so ensureValidState() turns on the first member,
    // which is now B.
    group->setAllowSwitchOff(false);
    group->ensureValidState();
    EXPECT_EQ(group->activeToggles(), std::vector<Toggle*> { t[1] }) << "the first to come back is first";

    // B is on when it leaves. Turning A on in the old group must then pass it by.
    t[1]->setGroup(other);
    t[0]->setIsOn(true);
    EXPECT_TRUE(t[1]->isOn()) << "a toggle moved to another group is out of the old one";
    EXPECT_EQ(group->activeToggles(), std::vector<Toggle*> { t[0] });

    // A toggle whose group went joins a new one like any other.
    group->object()->destroyImmediate();
    auto* next = s.scene().createUiObject("Next", &s.canvas())->addComponent<ToggleGroup>();
    t[0]->setGroup(next);
    t[2]->setGroup(next);
    // A came into the new group while on; C turning on must switch it off, which shows that both
    // are really members.
    t[2]->setIsOn(true);
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_EQ(next->activeToggles(), std::vector<Toggle*> { t[2] });
}

// Leaving and joining again, by disabling or by moving to another group, keeps a member
// listed once in the group it is in and nowhere else; members destroyed in place drop out.
TEST(ToggleGroup, MembershipFollowsEnableMovesAndDestruction)
{
    uitest::UiScene s;
    ToggleGroup* first = nullptr;
    ToggleGroup* second = nullptr;
    std::vector<Toggle*> rows;
    built(s, [&] {
        first = s.scene().createUiObject("First", &s.canvas())->addComponent<ToggleGroup>();
        second = s.scene().createUiObject("Second", &s.canvas())->addComponent<ToggleGroup>();
        // Enough members that destroying a run from the middle leaves others on both sides of the
        // gap.
        for (int i = 0; i < 40; ++i)
            rows.push_back(box(s, "Row", &s.canvas(), { 10, 10 })->addComponent<Toggle>());
        return 0;
    });
    for (auto* t : rows)
        t->setGroup(first);
    Toggle* a = rows[0];
    int aOff = 0;
    // Counts only the times A is turned off; a member listed twice could be turned off, and
    // reported, twice.
    a->onValueChanged.addListener([&](bool on) { aOff += on ? 0 : 1; });

    // Joining the group it is already in, then leaving and returning by being disabled and
    // enabled: each is a chance to be listed a second time.
    a->setGroup(first);
    a->setEnabled(false);
    a->setEnabled(true);
    a->setIsOn(true);
    rows[1]->setIsOn(true);
    EXPECT_EQ(aOff, 1) << "listed once, turned off once";
    EXPECT_EQ(first->activeToggles(), std::vector<Toggle*> { rows[1] });

    // Destroyed members leave no gap that a later join or a turn-on trips over.
    for (int i = 2; i < 30; ++i)
        rows[static_cast<std::size_t>(i)]->object()->destroy();
    // The step lets the destroyed objects go before the group is used again.
    s.step();
    // Row 35 leaves and joins again after the gap was made, then turns on, which must still find
    // and turn off row 1.
    rows[35]->setEnabled(false);
    rows[35]->setEnabled(true);
    rows[35]->setIsOn(true);
    EXPECT_EQ(first->activeToggles(), std::vector<Toggle*> { rows[35] });

    a->setGroup(second);
    // A is on in the second group and row 35 in the first, each the one active toggle of its own
    // group.
    a->setIsOn(true);
    EXPECT_TRUE(rows[35]->isOn()) << "a moved member no longer turns its old group's off";
    EXPECT_EQ(second->activeToggles(), std::vector<Toggle*> { a });
    // A joins while it is on, and the newcomer wins: row 35 goes off although nobody clicked or
    // set a toggle.
    a->setGroup(first);
    EXPECT_FALSE(rows[35]->isOn()) << "joining on turns the new group's others off";
    EXPECT_TRUE(second->activeToggles().empty());
    EXPECT_EQ(first->activeToggles(), std::vector<Toggle*> { a });
}

TEST(Slider, ValueRules)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    // Whole numbers round a tie to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. With the
    // range upside down the maximum wins, so 3 between 5 and 1 gives 1. NaN leaves the value as it
    // was, the 0 set before it.
    const Case cases[] = {
        { "inside", 0, 10, false, 2.5f, 2.5f },
        { "above", 0, 10, false, 12, 10 },
        { "below", 0, 10, false, -1, 0 },
        { "half to even down", 0, 10, true, 2.5f, 2 },
        { "half to even up", 0, 10, true, 3.5f, 4 },
        { "max below min", 5, 1, false, 3, 1 },
        { "not a number is refused", 0, 10, false, nan, 0 },
    };
    for (const Case& c : cases) {
        uitest::UiScene s;
        Slider* slider = built(s, [&] {
            return box(s, "S", &s.canvas(), { 100, 20 })->addComponent<Slider>();
        });
        // The range and the rounding are set before the value, since they decide what the value
        // becomes.
        slider->setMinValue(c.min);
        slider->setMaxValue(c.max);
        slider->setWholeNumbers(c.whole);
        slider->setValueWithoutNotify(0);
        slider->setValue(c.set);
        // The expected value goes through the slider's own clamp as well. The normalized value
        // must be finite in each row, including the one whose maximum lies below its minimum.
        EXPECT_EQ(slider->value(), slider->clampValue(c.expected)) << c.what;
        EXPECT_TRUE(std::isfinite(slider->normalizedValue())) << c.what;
    }
}

TEST(Slider, SettingTheMaximumReclampsAndNotifies)
{
    uitest::UiScene s;
    Slider* slider = built(s, [&] { return box(s, "S", &s.canvas(), { 100, 20 })->addComponent<Slider>(); });
    slider->setMaxValue(10);
    slider->setValue(8);
    std::vector<float> changes;
    slider->onValueChanged.addListener([&](float v) { changes.push_back(v); });
    // 8 still fits under 20, so nothing is heard. A maximum of 5 and then of -1 each pulls the
    // value down with it, and both changes are reported.
    slider->setMaxValue(20);
    slider->setMaxValue(5);
    slider->setMaxValue(-1);
    EXPECT_EQ(changes, (std::vector<float> { 5, -1 }));
}

TEST(Slider, DraggingAlongTheTrackSetsTheValue)
{
    uitest::UiScene s;
    Slider* slider = built(s, [&] {
        engine::SceneObject* o = imageBox(s, "S", &s.canvas(), { 200, 20 });
        // Has no size of its own; with the anchors spread to the corners on the next line it
        // covers the whole track.
        engine::SceneObject* area = box(s, "Area", o, glm::vec2(0));
        area->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
        engine::SceneObject* handle = imageBox(s, "Handle", area, { 10, 0 });
        auto* sl = o->addComponent<Slider>();
        sl->setHandleRect(handle->rectTransform());
        sl->setMaxValue(100);
        return sl;
    });
    const glm::vec2 c = uitest::UiScene::centreOf(*slider->object());
    // The track runs from -100 to 100, so letting go at 50 is 150 / 200 of the way: 75 out of a
    // maximum of 100.
    s.input().drag(c + glm::vec2(-100, 0), c + glm::vec2(50, 0));
    EXPECT_NEAR(slider->value(), 75, 0.5f);
    // The handle has to end up under the pointer, not merely report the right value.
    EXPECT_NEAR(uitest::UiScene::centreOf(*slider->object()->findPart("Handle")).x, c.x + 50, 0.5f);
}

TEST(InputField, TypingEditingAndEndOfEdit)
{
    uitest::UiScene s;
    InputField* field = nullptr;
    Text* shown = nullptr;
    Button* button = nullptr;
    built(s, [&] {
        engine::SceneObject* o = imageBox(s, "Field", &s.canvas(), { 300, 40 });
        field = o->addComponent<InputField>();
        shown = box(s, "Text", o, { 300, 40 })->addComponent<Text>();
        // Keeps the text out of the hit test, so that a click on the field lands on the field and
        // not on the label covering it.
        shown->setRaycastTarget(false);
        field->setTextComponent(shown);
        button = imageBox(s, "Button", &s.canvas(), { 100, 40 }, { 0, -100 })->addComponent<Button>();
        return 0;
    });
    // Field and button share one list, because the order between the end of the edit and the click
    // is part of what is checked.
    std::vector<std::string> events;
    field->onValueChanged.addListener([&](const std::string& t) { events.push_back("changed " + t); });
    field->onEndEdit.addListener([&](const std::string& t) { events.push_back("end " + t); });
    field->onSubmit.addListener([&](const std::string& t) { events.push_back("submit " + t); });
    button->onClick.addListener([&] { events.push_back("click"); });

    field->setText("set");
    EXPECT_EQ(events, std::vector<std::string> { "changed set" }) << "setting text fires value-changed only";
    events.clear();

    ASSERT_TRUE(s.clickObject(*field->object()));
    EXPECT_TRUE(field->isFocused());
    // Typed text arrives as one change, so "ab" gives a single "setab", and it is added after the
    // text already there.
    s.input().text("ab");
    s.input().keyDown(engine::KeyCode::Backspace);
    s.step();
    ASSERT_TRUE(s.clickObject(*button->object()));
    EXPECT_EQ(events, (std::vector<std::string> { "changed setab", "changed seta", "end seta", "click" }))
        << "a press elsewhere ends the edit before that widget's click";
    EXPECT_FALSE(field->isFocused());

    events.clear();
    field->setContentType(ContentType::Password);
    ASSERT_TRUE(s.typeInto(*field->object(), "Field", "\xC3\xA9z", true));
    EXPECT_EQ(field->text(), "seta\xC3\xA9z");
    // One star for each character, not for each byte: "seta" and "z" make five, and the e-acute,
    // two bytes long, makes the sixth.
    EXPECT_EQ(shown->text(), "******");
    // The last argument of typeInto asked for a submit. It is reported before the end of the edit,
    // so it is the entry before the last.
    EXPECT_EQ(events.back(), "end seta\xC3\xA9z");
    EXPECT_EQ(events[events.size() - 2], "submit seta\xC3\xA9z");

    events.clear();
    // Typed without a submit, so the edit is still open when Escape is pressed and the text from
    // before it can be brought back.
    ASSERT_TRUE(s.typeInto(*field->object(), "Field", "xyz", false));
    s.input().keyPress(engine::KeyCode::Escape);
    EXPECT_EQ(field->text(), "seta\xC3\xA9z") << "Escape restores the text from before the edit";
}

TEST(LayoutGroup, ATextShownAgainIsLaidOutAgainAndFollowsAChangeMadeWhileHidden)
{
    uitest::UiScene s;
    Text* label = nullptr;
    engine::SceneObject* column = nullptr;
    built(s, [&] {
        column = box(s, "Column", &s.canvas(), { 300, 400 });
        // Otherwise the label would be stretched to the column's 400 and its height would say
        // nothing about its text.
        column->addComponent<VerticalLayoutGroup>()->setChildForceExpandHeight(false);
        label = box(s, "Label", column, { 0, 0 })->addComponent<Text>();
        label->setText("one line");
        return 0;
    });
    auto height = [&] { return label->object()->rectTransform()->rect().size.y; };
    const float oneLine = height();
    ASSERT_GT(oneLine, 0);

    label->object()->setActive(false);
    s.step();
    label->object()->setActive(true);
    // Showing the text only asks for a layout; it is carried out in the next step.
    EXPECT_TRUE(LayoutRebuilder::hasPendingRebuilds()) << "a text shown again asks for a layout";
    s.step();
    EXPECT_NEAR(height(), oneLine, 0.01f);

    label->object()->setActive(false);
    // The step that follows runs with the text still hidden, so the new height has to come from
    // the layout made when it is shown, not from one made at the change.
    label->setText("a text long enough to wrap onto a second line in a column this narrow");
    s.step();
    label->object()->setActive(true);
    s.step();
    // Halfway between one line and two, so the check does not depend on the exact line height.
    EXPECT_GT(height(), oneLine * 1.5f) << "a change while hidden is measured when shown";
}

TEST(LayoutGroup, PlacesChildrenAndFollowsAChangedText)
{
    uitest::UiScene s;
    Text* label = nullptr;
    engine::SceneObject* column = nullptr;
    built(s, [&] {
        column = box(s, "Column", &s.canvas(), { 300, 400 });
        auto* group = column->addComponent<VerticalLayoutGroup>();
        // The checks below read the values as left, right, top and bottom: 10 off each side and 20
        // off the top.
        group->setPadding({ 10, 10, 20, 20 });
        group->setSpacing(5);
        group->setChildForceExpandHeight(false);
        label = box(s, "Label", column, { 0, 0 })->addComponent<Text>();
        label->setText("one line");
        auto* fixed = box(s, "Fixed", column, { 0, 0 })->addComponent<LayoutElement>();
        fixed->setPreferredHeight(50);
        // Told to stay out of the layout, so it must keep its own 7 by 7 and take no room between
        // the others.
        box(s, "Ignored", column, { 7, 7 })->addComponent<LayoutElement>()->setIgnoreLayout(true);
        return 0;
    });
    // Corners 0 and 2 are the bottom-left and the top-right, which gives each rect as its min and
    // max in world units. There y grows upwards, so a child further down the column has smaller
    // values.
    auto rectOf = [&](const char* name) {
        auto* rt = column->findPart(name)->rectTransform();
        const auto c = rt->worldCorners();
        return std::make_pair(glm::vec2(c[0]), glm::vec2(c[2]));
    };
    const auto columnRect = rectOf("Column");
    const auto [labelMin, labelMax] = rectOf("Label");
    EXPECT_NEAR(labelMin.x, columnRect.first.x + 10, 0.01f);
    EXPECT_NEAR(labelMax.x, columnRect.second.x - 10, 0.01f);
    EXPECT_NEAR(labelMax.y, columnRect.second.y - 20, 0.01f);
    const float oneLine = labelMax.y - labelMin.y;
    // With nothing expanding in height, the label gets just the height its text asks for.
    EXPECT_NEAR(oneLine, label->preferredHeight(), 0.01f);
    const auto fixedRect = rectOf("Fixed");
    // The next child's top edge lies the spacing of 5 below the label's bottom edge, and stays so
    // once the label has grown further down.
    EXPECT_NEAR(fixedRect.second.y, labelMin.y - 5, 0.01f);
    EXPECT_NEAR(fixedRect.second.y - fixedRect.first.y, 50, 0.01f);
    EXPECT_EQ(column->findPart("Ignored")->rectTransform()->rect().size, glm::vec2(7, 7));

    EXPECT_FALSE(LayoutRebuilder::hasPendingRebuilds()) << "a clean frame has nothing to rebuild";
    label->setText("a text long enough to wrap onto a second line in a column this narrow");
    // The setter marks the layout at once but moves nothing; the new places are there after the
    // step.
    EXPECT_TRUE(LayoutRebuilder::hasPendingRebuilds());
    s.step();
    const auto [min2, max2] = rectOf("Label");
    EXPECT_GT(max2.y - min2.y, oneLine * 1.5f);
    EXPECT_NEAR(rectOf("Fixed").second.y, min2.y - 5, 0.01f);
}

// Children swapped for as many new ones, or put in another order, are placed again: the
// group follows which children it has, not only how many.
TEST(LayoutGroup, FollowsReplacedAndReorderedChildrenOfTheSameCount)
{
    uitest::UiScene s;
    engine::SceneObject* column = nullptr;
    built(s, [&] {
        column = box(s, "Column", &s.canvas(), { 300, 400 });
        auto* group = column->addComponent<VerticalLayoutGroup>();
        group->setChildForceExpandHeight(false);
        // The boxes keep their 40 units of height, so each place in the column is a plain multiple
        // of 40. Widths are still controlled by the group.
        group->setChildControlHeight(false);
        box(s, "A", column, { 50, 40 });
        box(s, "B", column, { 50, 40 });
        return 0;
    });
    const float top = column->rectTransform()->worldCorners()[1].y;
    // Corner 1 is the top-left one.
    auto topOf = [](engine::SceneObject* o) { return o->rectTransform()->worldCorners()[1].y; };
    auto widthOf = [](engine::SceneObject* o) { return o->rectTransform()->size().x; };

    // Replaced in one frame, the old ones still there until its end.
    column->findPart("A")->destroy();
    column->findPart("B")->destroy();
    engine::SceneObject* c = box(s, "C", column, { 50, 40 });
    engine::SceneObject* d = box(s, "D", column, { 50, 40 });
    s.step(2);
    EXPECT_NEAR(topOf(c), top, 0.01f);
    EXPECT_NEAR(topOf(d), top - 40, 0.01f);
    // The width of 300 shows that the group really laid out the new child, which was made 50 wide.
    EXPECT_NEAR(widthOf(d), 300, 0.01f);

    // Same children in another order: a change the count alone would not show.
    d->setAsFirstSibling();
    s.step();
    EXPECT_NEAR(topOf(d), top, 0.01f);
    EXPECT_NEAR(topOf(c), top - 40, 0.01f);

    // One shown and another hidden in the same frame.
    engine::SceneObject* e = box(s, "E", column, { 50, 40 });
    s.step();
    // First leaves D as the one child shown. Then E is shown and D hidden, so the count stays at
    // one while the child is another, and E has to move to the top.
    e->setActive(false);
    c->setActive(false);
    s.step();
    e->setActive(true);
    d->setActive(false);
    s.step();
    EXPECT_NEAR(topOf(e), top, 0.01f);
}

// A text changed while it is disabled lays its group out again once it is enabled.
TEST(LayoutGroup, FollowsATextChangedWhileDisabled)
{
    uitest::UiScene s;
    Text* label = nullptr;
    engine::SceneObject* fixed = nullptr;
    built(s, [&] {
        engine::SceneObject* column = box(s, "Column", &s.canvas(), { 300, 400 });
        column->addComponent<VerticalLayoutGroup>()->setChildForceExpandHeight(false);
        label = box(s, "Label", column, { 0, 0 })->addComponent<Text>();
        label->setText("one line");
        fixed = box(s, "Fixed", column, { 0, 0 });
        fixed->addComponent<LayoutElement>()->setPreferredHeight(50);
        return 0;
    });
    // Measured at the top edge of the child below the label, which moves only if the whole column
    // is laid out again.
    const float before = fixed->rectTransform()->worldCorners()[2].y;
    label->setEnabled(false);
    s.step();
    // Set while the text is disabled and enabled just after, both before the step, so the new text
    // first meets a layout when it is already enabled.
    label->setText("a text long enough to wrap onto a second line in a column this narrow, and a third");
    label->setEnabled(true);
    s.step();
    const float after = fixed->rectTransform()->worldCorners()[2].y;
    EXPECT_LT(after, before) << "the longer text pushes the next child further down";
}

// A text's sizes are read after its sweep: the width it wants, and its height wrapped at the
// width its group gave it, shaped again once the text changes.
TEST(LayoutRebuilder, TextSizesAreItsShapingAtTheWidthItWasGiven)
{
    uitest::UiScene s;
    Text* label = nullptr;
    engine::SceneObject* column = nullptr;
    built(s, [&] {
        column = box(s, "Column", &s.canvas(), { 120, 400 });
        column->addComponent<VerticalLayoutGroup>()->setChildForceExpandHeight(false);
        label = box(s, "Label", column, { 0, 0 })->addComponent<Text>();
        label->setText("a line that wraps in a narrow column");
        return 0;
    });
    engine::RectTransform& rt = *label->object()->rectTransform();
    EXPECT_NEAR(rt.rect().size.x, 120, 0.01f);
    // Axis 0 is the width and axis 1 the height.
    EXPECT_NEAR(LayoutRebuilder::sizesOf(rt, 0).preferred, label->preferredWidth(), 0.01f);
    // The wanted width is that of the unwrapped line, so it exceeds the 120 the group gives. The
    // height is measured for the 120, because that is where the text wraps.
    EXPECT_GT(LayoutRebuilder::sizesOf(rt, 0).preferred, 120.0f);
    EXPECT_NEAR(LayoutRebuilder::sizesOf(rt, 1).preferred, label->preferredHeight(), 0.01f);
    EXPECT_NEAR(rt.rect().size.y, label->preferredHeight(), 0.01f);

    label->setText("a longer line that wraps onto more lines in a narrow column than the first");
    s.step();
    EXPECT_NEAR(LayoutRebuilder::sizesOf(rt, 1).preferred, label->preferredHeight(), 0.01f);
    EXPECT_NEAR(rt.rect().size.y, label->preferredHeight(), 0.01f) << "the new text is shaped, not the old";
}

TEST(ScrollRect, WheelAndDragMoveTheContentWithinBoundsAndTheViewMasksHits)
{
    uitest::UiScene s;
    ScrollRect* scroll = nullptr;
    engine::SceneObject* content = nullptr;
    built(s, [&] {
        engine::SceneObject* view = imageBox(s, "View", &s.canvas(), { 200, 200 });
        // The view is its own viewport: 200 high over content of 600, which leaves 400 to scroll.
        scroll = view->addComponent<ScrollRect>();
        scroll->setViewport(view->rectTransform());
        content = imageBox(s, "Content", view, { 0, 600 });
        content->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
        content->rectTransform()->setPivot({ 0.5f, 1 });
        scroll->setContent(content->rectTransform());
        return 0;
    });
    const glm::vec2 c = uitest::UiScene::centreOf(*scroll->object());
    s.input().scroll({ 0, 1 }, c);
    s.step();
    EXPECT_EQ(content->rectTransform()->anchoredPosition().y, 0) << "already at the top";
    // A notch is 20 units, so three of them move the content up by 60.
    s.input().scroll({ 0, -3 }, c);
    s.step();
    EXPECT_EQ(content->rectTransform()->anchoredPosition().y, 60);
    // A drag of 900 asks for far more than the 400 there are, so the end of the content stops at
    // the view's lower edge.
    s.input().drag(c, c + glm::vec2(0, 900), 6);
    EXPECT_EQ(content->rectTransform()->anchoredPosition().y, 400) << "clamped at the bottom";
    // The content does reach this point after the scroll, but the view ends 100 above its centre,
    // so the hit is masked away.
    EXPECT_EQ(frontName(s, c + glm::vec2(0, 150)), "(none)") << "content outside the view is not hit";
}

TEST(DrawCommands, CanvasesInOrderWithTextLines)
{
    uitest::UiScene s;
    built(s, [&] {
        imageBox(s, "Back", &s.canvas(), { 100, 100 });
        // A bare box with a canvas and no image, so the one command it adds comes from the label
        // inside it.
        engine::SceneObject* top = box(s, "Top", &s.canvas(), { 100, 100 });
        auto* canvas = top->addComponent<engine::Canvas>();
        canvas->setOverrideSorting(true);
        canvas->setSortingOrder(3);
        auto* t = box(s, "Label", top, { 100, 100 })->addComponent<Text>();
        t->setText("two\nlines");
        return 0;
    });
    engine::render::DrawList list;
    collectDrawCommands(s.scene(), list);
    const auto sorted = list.sortedCommands();
    // One command for the image and one for the whole text: its two lines share a single text run.
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].kind, engine::render::DrawList::Kind::Quad);
    EXPECT_EQ(sorted[1].kind, engine::render::DrawList::Kind::Text);
    EXPECT_EQ(sorted[1].sortingOrder, 3);
    const auto& run = list.texts().at(0);
    ASSERT_EQ(run.lines.size(), 2u);
    // Baselines are in world units with y upwards, so the first line has the larger value, the
    // reverse of the order in the text layout.
    EXPECT_GT(run.lines[0].baseline.y, run.lines[1].baseline.y);
}

// Drawing takes each graphic's place from the walk over the tree: it must match the
// object's own world corners under scaled and turned parents, and follow a move made after
// a raycast gathered the canvases in the same frame.
TEST(DrawCommands, QuadsSitWhereTheirObjectsAreNow)
{
    uitest::UiScene s;
    engine::SceneObject* image = nullptr;
    built(s, [&] {
        // Uneven scale, a turn, partly spread anchors and a pivot off the centre come together, so
        // leaving out or swapping one step of the walk moves the corners.
        engine::SceneObject* turned = box(s, "Turned", &s.canvas(), { 200, 100 }, { 40, 30 });
        turned->transform().setLocalScale({ 2, 1.5f, 1 });
        turned->transform().setLocalEulerAngles({ 0, 0, 30 });
        engine::SceneObject* inner = box(s, "Inner", turned, { 80, 60 }, { 10, -5 });
        inner->rectTransform()->setAnchors({ 0.2f, 0.1f }, { 0.7f, 0.9f });
        image = imageBox(s, "Image", inner, { 10, 20 }, { 5, 5 });
        image->rectTransform()->setPivot({ 0.25f, 0.75f });
        return 0;
    });
    auto expectAtObject = [&](const char* when) {
        engine::render::DrawList list;
        collectDrawCommands(s.scene(), list);
        ASSERT_EQ(list.quads().size(), 1u) << when;
        const auto& q = list.quads()[0].corners;
        const auto w
            = image->rectTransform()->worldCorners(); // bottom-left, top-left, top-right, bottom-right
        // Quads list their corners the other way round from worldCorners(): bottom-left,
        // bottom-right, top-right, top-left. Hence 0, 3, 2, 1.
        const glm::vec2 expected[4] = { glm::vec2(w[0]), glm::vec2(w[3]), glm::vec2(w[2]), glm::vec2(w[1]) };
        for (int i = 0; i < 4; ++i)
            EXPECT_LT(glm::distance(q[static_cast<std::size_t>(i)], expected[i]), 1e-3f)
                << when << ", corner " << i;
    };
    expectAtObject("after a step");
    // Makes the scene gather its canvases in this frame. The image is then moved with no step in
    // between, so places remembered from the raycast would be out of date.
    raycastAll(s.scene(), { 1, 1 });
    image->rectTransform()->setAnchoredPosition({ 60, -40 });
    expectAtObject("after a move since the last raycast");
}

namespace {

// Writes its object's name each time a rebuild reaches it.
class RebuildWitness : public engine::Component, public LayoutController {
public:
    // Holds a reference, so the witnesses of a test write into one shared vector and its order is
    // the order of the rebuilds.
    explicit RebuildWitness(std::vector<std::string>& seen)
        : seen(seen)
    { }
    // Noted in the horizontal pass alone, so one rebuild adds one name and not two.
    void setLayoutHorizontal() override { seen.push_back(object()->name()); }
    void setLayoutVertical() override { }

private:
    std::vector<std::string>& seen;
};

} // namespace

// Marks are kept once each, in the order first made, and a root inside another marked root
// is rebuilt only as part of it.
TEST(LayoutRebuilder, PendingRootsKeepTheirOrderAndRebuildOnce)
{
    uitest::UiScene s;
    std::vector<std::string> seen;
    engine::SceneObject *a = nullptr, *b = nullptr, *inner = nullptr;
    built(s, [&] {
        a = box(s, "A", &s.canvas(), { 100, 100 });
        b = box(s, "B", &s.canvas(), { 100, 100 });
        inner = box(s, "Inner", a, { 10, 10 });
        for (auto* o : { a, b, inner })
            o->addComponent<RebuildWitness>(seen);
        return 0;
    });
    // Building the scene may leave marks of its own. They are worked off and the names cleared, so
    // that what follows comes from the marks made here.
    LayoutRebuilder::runPass();
    seen.clear();
    // B is marked first, then Inner, then A, and each of them again. Inner lies in A and is no
    // root of its own here, so B comes first, then A, and Inner follows its parent although it was
    // marked before it.
    for (auto* o : { b, inner, a, b, inner, a })
        LayoutRebuilder::markLayoutForRebuild(*o->rectTransform());
    ASSERT_TRUE(LayoutRebuilder::hasPendingRebuilds());
    LayoutRebuilder::runPass();
    EXPECT_EQ(seen, (std::vector<std::string> { "B", "A", "Inner" }));
    EXPECT_FALSE(LayoutRebuilder::hasPendingRebuilds());
    seen.clear();
    // Marked alone it is a root again, so the pass must not remember that it was done or that it
    // once belonged to A.
    LayoutRebuilder::markLayoutForRebuild(*inner->rectTransform());
    LayoutRebuilder::runPass();
    EXPECT_EQ(seen, (std::vector<std::string> { "Inner" })) << "marked again after the pass";
}

// A screen of another size lays the groups under the canvas out in the frame it is seen.
TEST(LayoutGroup, FollowsTheScreensSizeInTheFrameItChanges)
{
    uitest::UiScene s;
    engine::SceneObject* row = nullptr;
    built(s, [&] {
        row = s.scene().createUiObject("Row", &s.canvas());
        // Spread over the whole canvas with no size of its own, so the row is as wide as the
        // screen.
        row->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
        row->rectTransform()->setSizeDelta(glm::vec2(0));
        row->addComponent<HorizontalLayoutGroup>();
        box(s, "Left", row, { 10, 10 });
        box(s, "Right", row, { 10, 10 });
        return 0;
    });
    // Two children share the first screen's 1280; made 10 wide, they are stretched by the group to
    // 640 each.
    EXPECT_NEAR(row->findPart("Right")->rectTransform()->size().x, 640, 0.01f);
    s.platform().setScreenSize({ 800, 1280 });
    // One step is all it gets: canvas, row and children must take up the new 800 in the same
    // frame, giving 400 each and the right one ending at the screen's edge.
    s.step();
    EXPECT_NEAR(row->findPart("Right")->rectTransform()->size().x, 400, 0.01f);
    EXPECT_NEAR(row->findPart("Right")->rectTransform()->worldCorners()[2].x, 800, 0.01f);
}
