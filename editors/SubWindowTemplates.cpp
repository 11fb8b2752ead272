// Builders of the setter editor, the axis-curve editor and their rows.
#include "editors/SubWindowTemplates.h"

#include "editors/AxisValueModifiers.h"
#include "editors/PanelSetterScript.h"
#include "editors/SettersWindowScript.h"
#include "editors/valueModifier.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowTemplateParts.h"

namespace editors {

namespace {

using Kind = shell::TemplatePart::Kind;
using SkinType = shell::UISkin::skinType;
using engine::ui::TextAnchor;
using namespace shell::templateParts;

// Children laid side by side at their own widths, hidden ones left out.
engine::SceneObject* band(
    engine::Scene& scene, std::string name, engine::SceneObject* parent, float bottom, float top)
{
    // The anchors are fractions of the parent, so the band spans its full width between the two
    // heights: 0.5 to 1 takes the upper half, 0 to 0.5 the lower.
    engine::SceneObject* o = shell::widgets::panel(scene, std::move(name), parent, { 0, bottom }, { 1, top });
    auto* group = o->addComponent<engine::ui::HorizontalLayoutGroup>();
    group->setSpacing(6);
    group->setChildAlignment(TextAnchor::MiddleLeft);
    // Width and height control and forced expansion are all off, so the layout only positions the
    // children and leaves their sizes to sized(). Turning any of these on would let the band
    // override the widths the builders pass in.
    group->setChildControlWidth(false);
    group->setChildForceExpandWidth(false);
    group->setChildControlHeight(false);
    group->setChildForceExpandHeight(false);
    return o;
}

// A fixed size, for the children of a band (which are placed by the band's layout).
void sized(engine::SceneObject* o, float width, float height)
{
    // Both anchors meet at the middle of the left edge, so the size delta is the real width and
    // height. With anchors spread apart, the same numbers would be added to the parent's size
    // instead.
    o->rectTransform()->setAnchors({ 0, 0.5f }, { 0, 0.5f });
    o->rectTransform()->setSizeDelta({ width, height });
}

// Makes a button 44 high and returns its scene object rather than the button component, so that
// callers can treat it like the results of toggle() and field(), for instance to hide it. The
// ordinary window skin applies unless a type is passed, as the remove buttons do.
engine::SceneObject* button(engine::Scene& scene, engine::SceneObject* parent, const char* name,
    const char* label, float width, SkinType type = SkinType::WINDOW_BUTTON_OTHER)
{
    auto* b = shell::widgets::button(scene, name, parent, label);
    sized(b->object(), width, 44);
    skinned(b, type);
    return b->object();
}

// A check box with a short label beside it.
engine::SceneObject* toggle(
    engine::Scene& scene, engine::SceneObject* parent, const char* name, const char* label, float width)
{
    engine::SceneObject* o = scene.createUiObject(name, parent);
    sized(o, width, 44);
    // Alpha 0 draws nothing, yet the image covers the whole width given to the toggle, the label
    // as well as the box.
    o->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 0 });
    auto* t = o->addComponent<engine::ui::Toggle>();
    // Equal anchors at the left middle with offsets from (0, -16) to (32, 16) give a 32 by 32
    // square that stays vertically centred whatever the toggle's height.
    engine::SceneObject* box
        = shell::widgets::panel(scene, "Background", o, { 0, 0.5f }, { 0, 0.5f }, { 0, -16 }, { 32, 16 });
    auto* boxImage = box->addComponent<engine::ui::Image>();
    boxImage->setColor({ 0.8f, 0.8f, 0.8f, 1 });
    t->setTargetGraphic(boxImage);
    // The mark is stretched over the box and inset by 6 on each side, which leaves 20 by 20 of the
    // 32 by 32 square.
    engine::SceneObject* check
        = shell::widgets::panel(scene, "Checkmark", box, glm::vec2(0), glm::vec2(1), { 6, 6 }, { -6, -6 });
    auto* checkImage = check->addComponent<engine::ui::Image>();
    checkImage->setColor({ 0.3f, 0.6f, 1, 1 });
    // The mark lies on top of the box, so it is taken out of pointer hits and leaves them to what
    // is behind it.
    checkImage->setRaycastTarget(false);
    t->setGraphic(checkImage);
    auto* text = shell::widgets::text(scene, "Label", o, label, 18, TextAnchor::MiddleLeft);
    // The label starts at 38: the 32 of the box plus a gap of 6. Change this together with the box
    // size, or the text will run under the box.
    text->object()->rectTransform()->setOffsetMin({ 38, 0 });
    return o;
}

// The text input counterpart of button(): same height and fixed placement, with the input field
// skin. It also returns the scene object, so the three helpers can be mixed in one conditional
// expression.
engine::SceneObject* field(engine::Scene& scene, engine::SceneObject* parent, const char* name, float width)
{
    auto* f = shell::widgets::inputField(scene, name, parent);
    sized(f->object(), width, 44);
    skinned(f, SkinType::WINDOW_INPUT_FIELD);
    return f->object();
}

// Turns a scroll view's content into a column of rows. Rows are stretched to the column's width
// but keep their own height, which is why the row templates below set a size delta of width 0 and
// a definite height.
void rowColumn(engine::SceneObject* content)
{
    auto* list = content->addComponent<engine::ui::VerticalLayoutGroup>();
    list->setPadding({ 0, 0, 5, 5 });
    list->setSpacing(5);
    list->setChildAlignment(TextAnchor::UpperLeft);
    list->setChildControlWidth(true);
    list->setChildForceExpandWidth(true);
    list->setChildControlHeight(false);
    list->setChildForceExpandHeight(false);
}

} // namespace

// The part names listed here repeat the names given to the objects in the builder. Rename a part
// in both places, since nothing in this function ties the two together.
shell::ObjectTemplate settersWindowTemplate()
{
    shell::ObjectTemplate t;
    t.name = "SettersShadingPanel";
    t.parts = { { "ContentPanel", Kind::ToggleGroupPanel }, { "ButtonAddSetter", Kind::Button },
        { "OKButton", Kind::Button }, { "CancelButton", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "SettersShadingPanel");
        root->addComponent<SettersWindowScript>();
        engine::SceneObject* window = windowPanel(scene, root);
        // Leaves a margin of 3% of the width at each side and 5% of the height above and below, so
        // the window fills 94% by 90% of its root.
        window->rectTransform()->setAnchors({ 0.03f, 0.05f }, { 0.97f, 0.95f });
        auto* title = shell::widgets::text(scene, "Title", window, "Setters", 30, TextAnchor::MiddleCenter);
        title->object()->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
        // Both anchors sit on the top edge, so the offsets count down from it: the title is a
        // strip 50 high, from 10 to 60 below the top, with 20 free at each side.
        title->object()->rectTransform()->setOffsetMin({ 20, -60 });
        title->object()->rectTransform()->setOffsetMax({ -20, -10 });
        skinned(title, SkinType::WINDOW_TITLE_TEXT);
        // The list starts 70 below the top, 10 under the title strip, and stops 100 above the
        // bottom to leave space for the buttons.
        rowColumn(scrolledContent(
            scene, window, "ScrollView", "ContentPanel", { 0, 0 }, { 1, 1 }, { 20, 100 }, { -20, -70 }));
        engine::SceneObject* row = buttonRow(scene, window);
        skinned(shell::widgets::button(scene, "ButtonAddSetter", row, "Add"), SkinType::WINDOW_BUTTON_OTHER);
        skinned(shell::widgets::button(scene, "OKButton", row, "OK"), SkinType::WINDOW_BUTTON_OK);
        skinned(shell::widgets::button(scene, "CancelButton", row, "Cancel"), SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

// Describes a setter row that holds a widget for every setter part at once, whatever the setter's
// type. The part list and the builder each loop over the same name table and sort parts into kinds
// by the same tests, so a change to one loop must be made in the other.
shell::ObjectTemplate setterRowTemplate()
{
    shell::ObjectTemplate t;
    t.name = "PanelSetter";
    t.parts = { { "ButtonSetterType", Kind::Button }, { "ButtonRemove", Kind::Button },
        { "ToggleSetterEnabled", Kind::Toggle } };
    for (std::size_t i = 0; i < setterPartCount; ++i) {
        const auto part = static_cast<SetterPart>(i);
        // The order of SetterPart matters here. The text input is picked out first, then
        // UseOriginal1 and everything after it count as toggles, and whatever remains is a button.
        // A new enumerator placed after UseOriginal1 therefore becomes a toggle without further
        // notice.
        const Kind kind = part == SetterPart::InputText1 ? Kind::InputField
            : part >= SetterPart::UseOriginal1           ? Kind::Toggle
                                                         : Kind::Button;
        t.parts.push_back({ std::string(setterPartNames[i]), kind });
    }
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("PanelSetter");
        // The width is left at 0 because the column sets it. The height of 110 splits into two
        // bands of 55, enough for widgets 44 high.
        root->rectTransform()->setSizeDelta({ 0, 110 });
        root->addComponent<engine::ui::Image>()->setColor({ 0.88f, 0.88f, 0.88f, 1 });
        root->addComponent<PanelSetterScript>();
        // The setter's switch, type and removal on top; its fields below, each shown only
        // when the setter's type uses it.
        engine::SceneObject* head = band(scene, "Head", root, 0.5f, 1);
        toggle(scene, head, "ToggleSetterEnabled", "On", 80);
        button(scene, head, "ButtonSetterType", "NEVER", 320);
        button(scene, head, "ButtonRemove", "Remove", 120, SkinType::WINDOW_BUTTON_CANCEL);
        engine::SceneObject* fields = band(scene, "Fields", root, 0, 0.5f);
        for (std::size_t i = 0; i < setterPartCount; ++i) {
            const auto part = static_cast<SetterPart>(i);
            const std::string name(setterPartNames[i]);
            // Same tests in the same order as in the part list. Only the modifier key button gets
            // 240; the other buttons get 130 and start without a label.
            engine::SceneObject* made = part == SetterPart::InputText1
                ? field(scene, fields, name.c_str(), 260)
                : part >= SetterPart::UseOriginal1
                ? toggle(scene, fields, name.c_str(), "Original", 120)
                : button(scene, fields, name.c_str(), "", part == SetterPart::ModifierKey1 ? 240 : 130);
            // Every field starts hidden, and the band leaves hidden children out, so the fields
            // shown later close up from the left with no gaps for the unused ones.
            made->setActive(false);
        }
        return root;
    };
    return t;
}

shell::ObjectTemplate axisCurveWindowTemplate()
{
    shell::ObjectTemplate t;
    t.name = "AxisValueModifierShadingPanel";
    t.parts = { { "ContentPanel", Kind::ToggleGroupPanel }, { "AddButton", Kind::Button },
        { "ToggleAxis1", Kind::Toggle }, { "ToggleAxis2", Kind::Toggle }, { "ToggleAxis3", Kind::Toggle },
        { "OKButton", Kind::Button }, { "CancelButton", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "AxisValueModifierShadingPanel");
        root->addComponent<AxisValueModifiers>();
        engine::SceneObject* window = windowPanel(scene, root);
        window->rectTransform()->setAnchors({ 0.03f, 0.05f }, { 0.97f, 0.95f });
        // The axis toggles along the top: one axis is always chosen, axis 1 at opening.
        engine::SceneObject* axes = shell::widgets::panel(
            scene, "AxisToggles", window, { 0, 1 }, { 1, 1 }, { 20, -60 }, { -20, -10 });
        auto* group = axes->addComponent<engine::ui::ToggleGroup>();
        // With switching off disallowed, pressing the chosen axis again can't leave the group
        // without a choice.
        group->setAllowSwitchOff(false);
        auto* layout = axes->addComponent<engine::ui::HorizontalLayoutGroup>();
        layout->setSpacing(20);
        layout->setChildControlWidth(false);
        layout->setChildForceExpandWidth(false);
        layout->setChildControlHeight(false);
        layout->setChildForceExpandHeight(false);
        const char* names[] = { "ToggleAxis1", "ToggleAxis2", "ToggleAxis3" };
        const char* labels[] = { "Axis 1", "Axis 2", "Axis 3" };
        for (int i = 0; i < 3; ++i) {
            auto* tg = toggle(scene, axes, names[i], labels[i], 160)->getComponent<engine::ui::Toggle>();
            // The state is set before the toggle joins the group and without notifying, so
            // building the window triggers no change handler. The test gives on, off, off, which
            // hands the group exactly one chosen axis.
            tg->setIsOnWithoutNotify(i == 0);
            tg->setGroup(group);
        }
        // The chain's rows on the left, under the add button; the plot on the right.
        engine::SceneObject* content = scrolledContent(
            scene, window, "ScrollView", "ContentPanel", { 0, 0 }, { 0.6f, 1 }, { 20, 100 }, { -10, -70 });
        rowColumn(content);
        // The add button is the first child of the same content that holds the rows, so rows
        // appended after it are laid out below it.
        button(scene, content, "AddButton", "Add", 200);
        // The plot takes the right 40% of the window. Its left offset of 10 and the list's right
        // offset of -10 make a gap of 20 between them, and both share the same top and bottom
        // insets.
        engine::SceneObject* plot = shell::widgets::panel(
            scene, "ImageAxisPlot", window, { 0.6f, 0 }, { 1, 1 }, { 10, 100 }, { -20, -70 });
        plot->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 1 });
        engine::SceneObject* row = buttonRow(scene, window);
        skinned(shell::widgets::button(scene, "OKButton", row, "OK"), SkinType::WINDOW_BUTTON_OK);
        skinned(shell::widgets::button(scene, "CancelButton", row, "Cancel"), SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

// Describes a row with the fields for every kind of modifier, whichever kind it ends up showing.
// The input and lock names appear both in the part list and in the group table inside the builder,
// and must agree.
shell::ObjectTemplate curveRowTemplate()
{
    shell::ObjectTemplate t;
    t.name = "PanelValueModifier";
    t.parts = { { "TextModifierType", Kind::Text }, { "ButtonAdd", Kind::Button },
        { "ButtonRemove", Kind::Button }, { "ButtonMoveUp", Kind::Button },
        { "ButtonMoveDown", Kind::Button }, { "InputFieldActiveLow", Kind::InputField },
        { "InputFieldActiveHigh", Kind::InputField }, { "ToggleLockActiveZone", Kind::Toggle },
        { "InputFieldRangeLow", Kind::InputField }, { "InputFieldRangeHigh", Kind::InputField },
        { "ToggleLockRangeZone", Kind::Toggle }, { "InputFieldDeadLevel", Kind::InputField },
        { "InputFieldXOffset", Kind::InputField }, { "InputFieldYOffset", Kind::InputField },
        { "ToggleLockOffsetZone", Kind::Toggle }, { "InputFieldPowerFactorLow", Kind::InputField },
        { "InputFieldPowerFactorHigh", Kind::InputField }, { "ToggleLockPowerFactor", Kind::Toggle } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("PanelValueModifier");
        // Of the 150, the head band gets 34%, about 51, for widgets 44 high, and the groups get
        // the other 99 for panels 90 high. A lower row would make the contents overflow their
        // bands.
        root->rectTransform()->setSizeDelta({ 0, 150 });
        root->addComponent<engine::ui::Image>()->setColor({ 0.88f, 0.88f, 0.88f, 1 });
        root->addComponent<valueModifier>();
        engine::SceneObject* head = band(scene, "Head", root, 0.66f, 1);
        auto* label = shell::widgets::text(scene, "TextModifierType", head, "", 22, TextAnchor::MiddleLeft);
        sized(label->object(), 160, 44);
        button(scene, head, "ButtonAdd", "Add", 90);
        button(scene, head, "ButtonRemove", "Remove", 110, SkinType::WINDOW_BUTTON_CANCEL);
        button(scene, head, "ButtonMoveUp", "Up", 80);
        button(scene, head, "ButtonMoveDown", "Down", 80);
        // The value groups below; the row shows those its modifier's kind uses. Every lock
        // starts off.
        engine::SceneObject* groups = band(scene, "Groups", root, 0, 0.66f);
        // One value group: the panel's name, its first input, and an optional second input and
        // lock. A null pointer means the group has no such widget.
        struct Group {
            const char* name;
            const char* first;
            const char* second;
            const char* lock;
        };
        // Table order is the order on screen from left to right. With all five shown, the panels
        // take 4 × 260 + 90, plus four gaps of 6: 1154 in total.
        const Group table[] = {
            { "PanelActiveZoneValues", "InputFieldActiveLow", "InputFieldActiveHigh",
                "ToggleLockActiveZone" },
            { "PanelRangeZone", "InputFieldRangeLow", "InputFieldRangeHigh", "ToggleLockRangeZone" },
            { "PanelDeadLevel", "InputFieldDeadLevel", nullptr, nullptr },
            { "PanelOffsetZone", "InputFieldXOffset", "InputFieldYOffset", "ToggleLockOffsetZone" },
            { "PanelPowerFactorZone", "InputFieldPowerFactorLow", "InputFieldPowerFactorHigh",
                "ToggleLockPowerFactor" },
        };
        for (const Group& g : table) {
            engine::SceneObject* panel = scene.createUiObject(g.name, groups);
            // A full group needs 80 + 4 + 80 + 4 + 90 = 258, which fits in 260. The dead level has
            // a single input of 80, so 90 is enough. The width depends on the second input alone,
            // so a group with one input and a lock would need its own case.
            sized(panel, g.second ? 260 : 90, 90);
            auto* stack = panel->addComponent<engine::ui::HorizontalLayoutGroup>();
            stack->setSpacing(4);
            stack->setChildControlWidth(false);
            stack->setChildForceExpandWidth(false);
            stack->setChildControlHeight(false);
            stack->setChildForceExpandHeight(false);
            field(scene, panel, g.first, 80);
            if (g.second)
                field(scene, panel, g.second, 80);
            if (g.lock)
                toggle(scene, panel, g.lock, "Lock", 90);
        }
        return root;
    };
    return t;
}

} // namespace editors
