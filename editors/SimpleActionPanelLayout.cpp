// Building the simple action panel's widgets and lists.
#include "editors/SimpleActionPanelLayout.h"

#include "editors/AddListenerPanelActionAxis.h"
#include "editors/AddListenerPanelActionJoystick.h"
#include "editors/AddListenerPanelActionPOV.h"
#include "editors/CreatAllJoystickButton.h"
#include "editors/panelActionsScript.h"
#include "engine/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"
#include "shell/WindowTemplateParts.h"

#include <string>

namespace editors {

namespace {

using SkinType = shell::UISkin::skinType;
using engine::ui::TextAnchor;

// Builds the panel's whole widget tree in code: a row of three buttons above a column of four
// numbered blocks. Each block has a row of widgets and four hidden lists, which its joystick,
// axis, button and POV buttons open. Clicks reach the panel script through a handle and a member
// pointer, and the list scripts receive the same handle plus their block number. Object names end
// in the block number, so each name differs between blocks.
constexpr float topRowHeight = 50;
// The label takes 34 of this, which leaves 66 for the widgets, enough for entries 40 high.
constexpr float blockHeight = 100;
constexpr float labelHeight = 34;
constexpr float entryHeight = 40;

void place(engine::SceneObject* o, glm::vec2 size)
{
    o->rectTransform()->setSizeDelta(size);
}

// Control and expansion are both off, so children keep the size they were given; each child has to
// be sized before it looks right in the row.
void row(engine::SceneObject* o, float spacing)
{
    auto* list = o->addComponent<engine::ui::HorizontalLayoutGroup>();
    list->setSpacing(spacing);
    list->setChildAlignment(TextAnchor::MiddleLeft);
    list->setChildControlWidth(false);
    list->setChildControlHeight(false);
    list->setChildForceExpandWidth(false);
    list->setChildForceExpandHeight(false);
}

// A button of the panel, bound to the panel's operation for as long as the panel lives.
engine::SceneObject* opButton(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    const std::string& textName, const std::string& label, engine::Handle<panelActionsScript> panel,
    void (panelActionsScript::*op)())
{
    engine::ui::Button* b = shell::widgets::button(scene, name, parent, label);
    place(b->object(), { 170, entryHeight });
    // An empty name leaves the label's object called "Text", as for the three top buttons.
    if (!textName.empty())
        if (engine::SceneObject* t = b->object()->findChild("Text"))
            t->setName(textName);
    shell::templateParts::skinned(b, SkinType::PROPERTY_MENU_BUTTON);
    // The buttons that open lists pass null here and get their click from opens() instead.
    if (op)
        b->onClick.addListener([panel, op] {
            // The handle is resolved at click time, so a click after the panel is gone does
            // nothing.
            if (panelActionsScript* p = panel.get())
                (p->*op)();
        });
    return b->object();
}

engine::ui::Toggle* entryToggle(engine::Scene& scene, const std::string& name, engine::SceneObject* parent)
{
    engine::SceneObject* o = scene.createUiObject(name, parent);
    // 56 by 32, a little lower than the other widgets of a row.
    place(o, { 56, entryHeight - 8 });
    auto* background = o->addComponent<engine::ui::Image>();
    auto* toggle = o->addComponent<engine::ui::Toggle>();
    toggle->setTargetGraphic(background);
    engine::SceneObject* check = shell::widgets::panel(scene, "Checkmark", o, glm::vec2(0), glm::vec2(1));
    auto* checkImage = check->addComponent<engine::ui::Image>();
    checkImage->setColor({ 0.3f, 0.6f, 1, 0.6f });
    // Neither the checkmark nor the label takes touches, so these land on the background image,
    // the toggle's target graphic.
    checkImage->setRaycastTarget(false);
    toggle->setGraphic(checkImage);
    // The object's name doubles as its text; callers that need other wording replace it
    // afterwards.
    auto* label = shell::widgets::text(scene, "Label", o, name, 18, TextAnchor::MiddleCenter);
    label->setColor({ 0, 0, 0, 1 });
    label->setRaycastTarget(false);
    return toggle;
}

// A picker list below its block's content panel, drawn over the blocks after it and taking
// its own touches; hidden until its opener shows it.
engine::SceneObject* listPanel(
    engine::Scene& scene, engine::SceneObject* content, const std::string& name, float height)
{
    // Both anchors lie on the content's bottom edge and the offsets run from -height to 0, so the
    // list hangs below it. A fixed list, 50 high, covers the 50 units under its block's content.
    engine::SceneObject* list
        = shell::widgets::panel(scene, name, content, { 0, 0 }, { 1, 0 }, { 0, -height }, { 0, 0 });
    list->addComponent<engine::ui::Image>()->setColor({ 0.2f, 0.2f, 0.2f, 0.95f });
    // Lets the list stand with no entry chosen, which a toggle group would otherwise not allow.
    list->addComponent<engine::ui::ToggleGroup>()->setAllowSwitchOff(true);
    shell::widgets::windowLayer(*list, shell::windowOrder::picker);
    list->setActive(false);
    return list;
}

// List can be any component with the members PAS and blockID. When labels are given, there must be
// at least `entries` of them.
template <class List>
List* fixedList(engine::Scene& scene, engine::SceneObject* content, const std::string& name, int entries,
    engine::Handle<panelActionsScript> panel, int block, const char* const* labels = nullptr)
{
    engine::SceneObject* list = listPanel(scene, content, name, entryHeight + 10);
    row(list, 4);
    auto* group = list->getComponent<engine::ui::ToggleGroup>();
    // Entries are named from 1 while labels count from 0: on the axis list, entry "4" shows
    // labels[3], "RX".
    for (int i = 1; i <= entries; ++i) {
        engine::ui::Toggle* t = entryToggle(scene, std::to_string(i), list);
        if (labels)
            if (engine::SceneObject* label = t->object()->findChild("Label"))
                label->getComponent<engine::ui::Text>()->setText(labels[i - 1]);
        t->setGroup(group);
    }
    auto* component = list->addComponent<List>();
    component->PAS = panel;
    component->blockID = block;
    return component;
}

// Shows the list when its opener is tapped.
void opens(engine::SceneObject* opener, engine::SceneObject* list)
{
    engine::Handle<engine::SceneObject> target(list);
    if (auto* b = opener->getComponent<engine::ui::Button>())
        b->onClick.addListener([target] {
            if (engine::SceneObject* l = target.get())
                l->setActive(true);
        });
}

void rowBlock(
    engine::Scene& scene, engine::SceneObject* blocks, int block, engine::Handle<panelActionsScript> panel)
{
    using P = panelActionsScript;
    const std::string n = std::to_string(block);
    engine::SceneObject* b = scene.createUiObject("block" + n, blocks);
    // The width of 0 is a placeholder, since the column that holds the blocks controls their
    // width; only the height counts.
    place(b, { 0, blockHeight });
    auto* label = shell::widgets::text(scene, "block" + n + "Text", b, "", 22, TextAnchor::MiddleLeft);
    auto* lrt = label->object()->rectTransform();
    lrt->setAnchors({ 0, 1 }, { 1, 1 });
    lrt->setOffsetMin({ 8, -labelHeight });
    lrt->setOffsetMax({ 0, 0 });
    shell::templateParts::skinned(label, SkinType::PROPERTY_MENU_TEXT);
    // Fills the block except for the top 34 units, where the label is.
    engine::SceneObject* content = shell::widgets::panel(
        scene, "contentPanelblock" + n, b, { 0, 0 }, { 1, 1 }, { 0, 0 }, { 0, -labelHeight });
    // The layout group sits on this child and not on the content itself, because the picker lists
    // are also children of the content and would be lined up among the widgets.
    engine::SceneObject* widgets = shell::widgets::panel(scene, "Widgets", content, { 0, 0 }, { 1, 1 });
    row(widgets, 6);

    // The panel's operations take no argument, so each block needs its own: block 3 uses index 2,
    // setNewEMTag3. A block outside 1 to 4 would read past these arrays.
    void (P::*tag[4])() = { &P::setNewEMTag1, &P::setNewEMTag2, &P::setNewEMTag3, &P::setNewEMTag4 };
    void (P::*key[4])() = { &P::setNewKey1, &P::setNewKey2, &P::setNewKey3, &P::setNewKey4 };
    void (P::*modifier[4])()
        = { &P::setNewModifierKey1, &P::setNewModifierKey2, &P::setNewModifierKey3, &P::setNewModifierKey4 };
    const auto i = static_cast<std::size_t>(block - 1);
    opButton(scene, widgets, "extButton" + n, "extButtonText" + n, "NULL", panel, tag[i]);
    engine::SceneObject* joystick = opButton(
        scene, widgets, "joystickButton" + n, "joystickButtonText" + n, "Joystick", panel, nullptr);
    engine::SceneObject* axis
        = opButton(scene, widgets, "axisButton" + n, "axisButtonText" + n, "Axis", panel, nullptr);
    engine::SceneObject* button
        = opButton(scene, widgets, "buttonButton" + n, "buttonButtonText" + n, "Button", panel, nullptr);
    engine::SceneObject* hat
        = opButton(scene, widgets, "POVButton" + n, "POVButtonText" + n, "POV", panel, nullptr);
    opButton(scene, widgets, "ButtonChangeKey" + n, "ButtonChangeKeyText" + n, "None", panel, key[i]);
    opButton(scene, widgets, "ButtonChangeModifierKey" + n, "ButtonChangeModifierKeyText" + n, "No modifiers",
        panel, modifier[i]);

    // The row places this holder, and the field stretches inside it. With anchors at the corners
    // and a size delta of zero, the field is exactly 260 by 40.
    engine::SceneObject* textHolder = scene.createUiObject("InputFieldChangeText" + n, widgets);
    place(textHolder, { 260, entryHeight });
    engine::ui::InputField* field
        = shell::widgets::inputField(scene, "InputFieldChangeTextInputField" + n, textHolder);
    auto* frt = field->object()->rectTransform();
    frt->setAnchors(glm::vec2(0), glm::vec2(1));
    frt->setSizeDelta(glm::vec2(0));
    shell::templateParts::skinned(field, SkinType::PROPERTY_MENU_INPUT_FIELD);

    engine::SceneObject* eolHolder = scene.createUiObject("ToggleChangeTextEOL" + n, widgets);
    place(eolHolder, { 120, entryHeight });
    engine::ui::Toggle* eol = entryToggle(scene, "ToggleChangeTextEOLToggle" + n, eolHolder);
    // Without this the toggle would show its long object name.
    if (engine::SceneObject* eolLabel = eol->object()->findChild("Label"))
        eolLabel->getComponent<engine::ui::Text>()->setText("EOL");

    // The axis list is built with 8 entries and reads this array by index, so the count and the
    // names must change together.
    static const char* const axisNames[8] = { "X", "Y", "Z", "RX", "RY", "RZ", "SL0", "SL1" };
    auto* joystickList = fixedList<AddListenerPanelActionJoystick>(
        scene, content, "joystickButtonBlock" + n, 4, panel, block);
    auto* axisList = fixedList<AddListenerPanelActionAxis>(
        scene, content, "axisButtonBlock" + n, 8, panel, block, axisNames);
    auto* hatList
        = fixedList<AddListenerPanelActionPOV>(scene, content, "POVButtonBlock" + n, 4, panel, block);

    // Twelve columns keep the grid within the property window's width.
    constexpr int columns = 12;
    // Rounds up so that a part-filled row counts: (128 + 11) / 12 gives 11 rows, the last with 8
    // entries. At 34 a row (30 plus the gap of 4) and 12 of padding, the list is 386 high.
    constexpr int gridRows = (128 + columns - 1) / columns;
    engine::SceneObject* gridObject = listPanel(scene, content, "buttonButtonBlock" + n, gridRows * 34 + 12);
    auto* grid = gridObject->addComponent<engine::ui::GridLayoutGroup>();
    grid->setCellSize({ 40, 30 });
    grid->setSpacing({ 4, 4 });
    grid->setPadding({ 6, 6, 6, 6 });
    grid->setConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(columns);
    auto* buttons = gridObject->addComponent<CreatAllJoystickButton>();
    // Must match the 128 in the row count above, or the entries no longer fit the list's height.
    buttons->count = 128;
    // No entries are made here; the component gets a template for them along with its count.
    buttons->joystickButtonPrefab = joystickButtonEntryTemplate();
    buttons->PAS = panel;
    buttons->blockID = block;

    // Wired last, when both the openers and their lists exist.
    opens(joystick, joystickList->object());
    opens(axis, axisList->object());
    opens(button, gridObject);
    opens(hat, hatList->object());
}

} // namespace

shell::ObjectTemplate joystickButtonEntryTemplate()
{
    shell::ObjectTemplate t;
    t.name = "joystickButtonPrefab";
    // The lambda captures nothing, so the template may outlive this call. Each build makes a fresh
    // toggle without a parent, labelled "Entry" until its user changes it.
    t.build = [](engine::Scene& scene) { return entryToggle(scene, "Entry", nullptr)->object(); };
    return t;
}

panelActionsScript* buildSimpleActionPanel(engine::Scene& scene, engine::SceneObject* parent)
{
    return scene.build([&] {
        using P = panelActionsScript;
        engine::SceneObject* root
            = shell::widgets::panel(scene, "SimpleActionPanel", parent, glm::vec2(0), glm::vec2(1));
        // Added before any child, because the buttons and lists below capture a handle to it.
        auto* panel = root->addComponent<panelActionsScript>();
        engine::Handle<panelActionsScript> self(panel);
        engine::SceneObject* top = shell::widgets::panel(
            scene, "TopButtons", root, { 0, 1 }, { 1, 1 }, { 0, -topRowHeight }, { 0, 0 });
        row(top, 8);
        opButton(scene, top, "editMacroButton", "", "Edit macro", self, &P::editMacro);
        opButton(scene, top, "removeMacroButton", "", "Remove action", self, &P::removeMacro);
        opButton(scene, top, "setNewActionButton", "", "Set action", self, &P::setNewAction);
        // Starts 56 below the top: the button row's 50 and a gap of 6.
        engine::SceneObject* blocks = shell::widgets::panel(
            scene, "Blocks", root, { 0, 0 }, { 1, 1 }, { 0, 0 }, { 0, -topRowHeight - 6 });
        auto* column = blocks->addComponent<engine::ui::VerticalLayoutGroup>();
        column->setSpacing(6);
        column->setChildAlignment(TextAnchor::UpperLeft);
        // Widths follow the panel while heights stay as placed. Four blocks of 100 with three gaps
        // of 6 take 418.
        column->setChildControlWidth(true);
        column->setChildForceExpandWidth(true);
        column->setChildControlHeight(false);
        column->setChildForceExpandHeight(false);
        for (int block = 1; block <= 4; ++block)
            rowBlock(scene, blocks, block, self);
        return panel;
    });
}

} // namespace editors
