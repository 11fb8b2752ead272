// Builders of the macro editor's window, its node rows and its action rows.
#include "editors/EditorTemplates.h"
#include "editors/PanelAction.h"
#include "editors/PanelActionNode.h"
#include "editors/macroEditor.h"
#include "editors/macroEditorLayout.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/MessageBoxScript.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"
#include "shell/WindowTemplateParts.h"

#include <string>
#include <vector>

namespace editors {

namespace {

using Kind = shell::TemplatePart::Kind;
using SkinType = shell::UISkin::skinType;
using namespace shell::templateParts;

// With both offsets at zero the object covers exactly the given fractions of its parent, at any
// size of the parent. Returns its argument so that the helpers below can place and return in one
// step.
engine::SceneObject* place(engine::SceneObject* o, glm::vec2 min, glm::vec2 max)
{
    auto* rt = o->rectTransform();
    rt->setAnchors(min, max);
    rt->setOffsetMin(glm::vec2(0));
    rt->setOffsetMax(glm::vec2(0));
    return o;
}

// Returns the scene object, not the Button, so callers can add components or bind clicks by part.
// The anchors given here replace whatever the widget builder set; by default the button fills its
// parent.
engine::SceneObject* button(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    const std::string& label, glm::vec2 min = { 0, 0 }, glm::vec2 max = { 1, 1 },
    SkinType type = SkinType::WINDOW_BUTTON_OTHER)
{
    auto* b = shell::widgets::button(scene, name, parent, label);
    skinned(b, type);
    // Labels such as "Type: SEND PRESSED" shrink to their button rather than wrap out of it.
    if (auto* text = b->object()->getComponentInChildren<engine::ui::Text>(true)) {
        // The size is chosen between 10 and 24 to suit the button, so a long label ends up smaller
        // than its neighbours.
        text->setResizeTextForBestFit(true);
        text->setResizeTextMinSize(10);
        text->setResizeTextMaxSize(24);
    }
    return place(b->object(), min, max);
}

engine::SceneObject* field(
    engine::Scene& scene, engine::SceneObject* parent, const std::string& name, glm::vec2 min, glm::vec2 max)
{
    auto* f = shell::widgets::inputField(scene, name, parent);
    skinned(f, SkinType::WINDOW_INPUT_FIELD);
    return place(f->object(), min, max);
}

// Built by hand from an image, a toggle, a mark and a label. The image on the object itself is the
// toggle's target graphic, and the mark is the graphic that goes with its on state.
engine::SceneObject* toggle(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    const std::string& label, glm::vec2 min, glm::vec2 max)
{
    engine::SceneObject* o = place(scene.createUiObject(name, parent), min, max);
    auto* background = o->addComponent<engine::ui::Image>();
    auto* t = o->addComponent<engine::ui::Toggle>();
    t->setTargetGraphic(background);
    // The mark takes a fifth of the toggle's width, while the label starts at a fixed 30 units.
    // The two meet exactly when the toggle is 150 wide.
    engine::SceneObject* check = shell::widgets::panel(scene, "Checkmark", o, { 0, 0 }, { 0.2f, 1 });
    auto* mark = check->addComponent<engine::ui::Image>();
    mark->setColor({ 0.3f, 0.6f, 1, 1 });
    // The mark and the label let the pointer through, so a click on either reaches the image below
    // that belongs to the toggle.
    mark->setRaycastTarget(false);
    t->setGraphic(mark);
    auto* text = shell::widgets::text(scene, "Label", o, label, 16, engine::ui::TextAnchor::MiddleLeft);
    text->object()->rectTransform()->setOffsetMin({ 30, 0 });
    text->setRaycastTarget(false);
    skinned(o, SkinType::WINDOW_TOGGLE_BUTTON);
    return o;
}

engine::SceneObject* area(
    engine::Scene& scene, engine::SceneObject* parent, const std::string& name, glm::vec2 min, glm::vec2 max)
{
    return shell::widgets::panel(scene, name, parent, min, max);
}

// A data panel; the row shares its width among the parts it shows, in sibling order.
engine::SceneObject* rowPanel(engine::Scene& scene, engine::SceneObject* parent, const std::string& name)
{
    // Starts at 0.26 because ButtonActionType, placed by panelActionTemplate under the same
    // parent, ends at 0.25. The two numbers have to move together.
    return area(scene, parent, name, { 0.26f, 0 }, { 1, 1 });
}

// One value's line of the gate area: label, the four comparison panels on one place, toggles.
void valueLine(engine::Scene& scene, engine::SceneObject* parent, int i, float bottom, float top)
{
    // The number is appended to each name in the line, so that three lines can stand in one window
    // and still be told apart: for i = 2 the fields include InputFieldTriggerMore2 and
    // InputFieldTriggerBetweenLess2. macroEditorTemplate composes the same names for its parts.
    const std::string n = std::to_string(i);
    engine::SceneObject* line = area(scene, parent, "ValueLine" + n, { 0, bottom }, { 1, top });
    auto* label = shell::widgets::text(
        scene, "TextTriggerValue" + n, line, "X:", 18, engine::ui::TextAnchor::MiddleLeft);
    place(label->object(), { 0, 0 }, { 0.06f, 1 });
    skinned(label, SkinType::WINDOW_TEXT);
    // One rectangle for all four comparison panels, between the label, which ends at 0.06, and the
    // first toggle, which starts at 0.64. None of them is hidden here, so whoever shows the line
    // has to pick the one that applies.
    const glm::vec2 min { 0.07f, 0 }, max { 0.62f, 1 };
    engine::SceneObject* between = area(scene, line, "PanelTriggerBetween" + n, min, max);
    field(scene, between, "InputFieldTriggerBetweenMore" + n, { 0, 0 }, { 0.49f, 1 });
    field(scene, between, "InputFieldTriggerBetweenLess" + n, { 0.51f, 0 }, { 1, 1 });
    field(scene, area(scene, line, "PanelTriggerMore" + n, min, max), "InputFieldTriggerMore" + n, { 0, 0 },
        { 1, 1 });
    field(scene, area(scene, line, "PanelTriggerLess" + n, min, max), "InputFieldTriggerLess" + n, { 0, 0 },
        { 1, 1 });
    field(scene, area(scene, line, "PanelTriggerEquals" + n, min, max), "InputFieldTriggerEquals" + n,
        { 0, 0 }, { 1, 1 });
    toggle(scene, line, "ToggleTriggerValueEnable" + n, "Compare", { 0.64f, 0 }, { 0.81f, 1 });
    toggle(scene, line, "ToggleOriginalValue" + n, "Original", { 0.83f, 0 }, { 1, 1 });
}

// Lets the component's type be deduced from the pointer.
template <class T> engine::Handle<T> handleOf(T* t)
{
    return engine::Handle<T>(t);
}

} // namespace

// Describes the window and wires four of its buttons: OK, Cancel, setters and axis curves. The
// other controls are made here without handlers and have to be bound by name.
shell::ObjectTemplate macroEditorTemplate()
{
    shell::ObjectTemplate t;
    t.name = "macroShadingPanel";
    t.parts = { { "ButtonCurrentTrigger", Kind::Button }, { "ButtonAddActionNodeEmpty", Kind::Button },
        { "ButtonAxis", Kind::Button }, { "ButtonSetters", Kind::Button },
        { "ButtonTriggerGate1", Kind::Button }, { "ButtonTriggerGate2", Kind::Button },
        { "ToggleMultiValue", Kind::Toggle }, { "OKButton", Kind::Button },
        { "CancelButton", Kind::Button } };
    // Adds eight parts for each of the three values: five input fields, one text and two toggles.
    // With the nine listed above that makes 33. The stems must stay equal to those in valueLine,
    // which makes the objects.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        for (const char* stem : { "InputFieldTriggerBetweenMore", "InputFieldTriggerBetweenLess",
                 "InputFieldTriggerMore", "InputFieldTriggerLess", "InputFieldTriggerEquals" })
            t.parts.push_back({ stem + n, Kind::InputField });
        t.parts.push_back({ "TextTriggerValue" + n, Kind::Text });
        t.parts.push_back({ "ToggleTriggerValueEnable" + n, Kind::Toggle });
        t.parts.push_back({ "ToggleOriginalValue" + n, Kind::Toggle });
    }
    t.build = [](engine::Scene& scene) {
        // Between the windows and the pickers: what it opens (and a new keyboard control's
        // kind picker) lies over it.
        engine::SceneObject* root = windowRoot(scene, "macroShadingPanel", shell::windowOrder::picker - 5);
        auto* editor = root->addComponent<macroEditor>();
        engine::SceneObject* window = tallWindowPanel(scene, root);
        // Widens the panel to 0.9 of the screen root each way. The bands below divide its height:
        // buttons from 0.91 to 0.98, gates from 0.64 to 0.9, and the nodes up to 0.63.
        window->rectTransform()->setAnchors({ 0.05f, 0.05f }, { 0.95f, 0.95f });

        engine::SceneObject* top = area(scene, window, "TopBand", { 0.02f, 0.91f }, { 0.98f, 0.98f });
        button(scene, top, "ButtonCurrentTrigger", "Trigger", { 0, 0 }, { 0.5f, 1 });
        engine::SceneObject* axisButton
            = button(scene, top, "ButtonAxis", "Axis curves", { 0.52f, 0 }, { 0.74f, 1 });
        engine::SceneObject* settersButton
            = button(scene, top, "ButtonSetters", "Setters", { 0.76f, 0 }, { 1, 1 });

        engine::SceneObject* gates = area(scene, window, "GateBand", { 0.02f, 0.64f }, { 0.98f, 0.9f });
        engine::SceneObject* values = area(scene, gates, "Values", { 0, 0 }, { 0.84f, 1 });
        // The first value has a panel of its own and the other two share one, so the pair can be
        // shown or hidden in one step. The fractions give all lines about the same height: 0.9 of
        // 0.33 and 0.46 of 0.66 are both close to 0.3 of the area.
        valueLine(scene, area(scene, values, "PanelTriggerValue1", { 0, 0.67f }, { 1, 1 }), 1, 0.05f, 0.95f);
        engine::SceneObject* rest = area(scene, values, "PanelTriggerValue23", { 0, 0 }, { 1, 0.66f });
        valueLine(scene, rest, 2, 0.52f, 0.98f);
        valueLine(scene, rest, 3, 0.02f, 0.48f);
        // Stands right of the values, which end at 0.84, and holds the switch for several values
        // above the two gate buttons.
        engine::SceneObject* gateColumn = area(scene, gates, "GateColumn", { 0.86f, 0 }, { 1, 1 });
        toggle(scene, gateColumn, "ToggleMultiValue", "All", { 0, 0.68f }, { 1, 0.98f });
        button(scene, gateColumn, "ButtonTriggerGate1", "AND", { 0, 0.35f }, { 1, 0.65f });
        button(scene, gateColumn, "ButtonTriggerGate2", "OR", { 0, 0.02f }, { 1, 0.32f });

        // The bottom offset of 80 keeps the scrolled nodes clear of the OK and Cancel row.
        engine::SceneObject* content = scrolledContent(scene, window, "NodesView", "ContentPanelActionNodes",
            { 0, 0 }, { 1, 0.63f }, { 20, 80 }, { -20, 0 });
        // At first this button is the panel's one child. It lies in the scrolled content, so it
        // scrolls along with what is added there, and its height comes from macroLayout instead of
        // from its anchors.
        engine::SceneObject* addHead = button(scene, content, "ButtonAddActionNodeEmpty", "+ Step");
        addHead->addComponent<engine::ui::LayoutElement>()->setPreferredHeight(
            static_cast<float>(macroLayout::addButtonHeight));

        // The row lays its buttons out side by side at their own size, as in the other windows;
        // stretched to the row, the second would lie beyond the window's edge.
        engine::SceneObject* row = buttonRow(scene, window);
        // Made with the widget builder directly, since the local button() would end in place() and
        // stretch the button over the whole row.
        engine::ui::Button* okButton = shell::widgets::button(scene, "OKButton", row, "OK");
        skinned(okButton, SkinType::WINDOW_BUTTON_OK);
        engine::ui::Button* cancelButton = shell::widgets::button(scene, "CancelButton", row, "Cancel");
        skinned(cancelButton, SkinType::WINDOW_BUTTON_CANCEL);
        engine::SceneObject* ok = okButton->object();
        engine::SceneObject* cancel = cancelButton->object();
        // The click handlers hold this handle, not the raw pointer, so a click that arrives after
        // the editor is gone finds null and does nothing.
        const engine::Handle<macroEditor> self = handleOf(editor);
        shell::bindButton(ok, self, &macroEditor::OKClick);
        shell::bindButton(cancel, self, &macroEditor::cancelClick);
        // Binds a click to a method that runs inside macroEditor::guarded. The listener copies the
        // handle and the method pointer, because it is called long after build has returned. The
        // inner lambda captures by reference and therefore relies on guarded running it before it
        // returns. The part must carry a Button; this is not checked.
        auto guardedClick = [self](engine::SceneObject* part, void (macroEditor::*h)()) {
            part->getComponent<engine::ui::Button>()->onClick.addListener([self, h] {
                if (auto* e = self.get())
                    macroEditor::guarded("Macro editor", [&] { (e->*h)(); });
            });
        };
        guardedClick(settersButton, &macroEditor::modifySettersClick);
        guardedClick(axisButton, &macroEditor::modifyAxisClick);
        // The window starts hidden, after everything in it has been made and wired. The caller
        // shows it once loadWindow has run and opened() says that the editor is open.
        root->setActive(false);
        return root;
    };
    return t;
}

// One step of the macro: a header with the waiting time and the step's buttons, and below it an
// area for the actions. The names carry no number, so all node rows use the same ones, and action
// rows have a ButtonMoveUp and ButtonMoveDown too. A lookup has to start from the right row.
shell::ObjectTemplate panelActionNodeTemplate()
{
    shell::ObjectTemplate t;
    t.name = "PanelActionNode";
    t.parts = { { "InputFieldWaitTime", Kind::InputField }, { "ButtonAddActionNode", Kind::Button },
        { "ButtonRemoveActionNode", Kind::Button }, { "ButtonMoveUp", Kind::Button },
        { "ButtonMoveDown", Kind::Button }, { "ButtonAddActionEmpty", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        // Made without a parent; whoever builds the row has to put it into the node panel.
        engine::SceneObject* root = scene.createUiObject("PanelActionNode");
        root->addComponent<engine::ui::Image>()->setColor({ 0.85f, 0.88f, 0.92f, 1 });
        root->addComponent<PanelActionNode>();
        // The height of a row without actions, which is how it is built. It has to be set anew
        // when actions are added or removed, or the row keeps this size.
        root->addComponent<engine::ui::LayoutElement>()->setPreferredHeight(
            static_cast<float>(macroLayout::nodeRowHeight(0)));
        // Both vertical anchors lie on the row's top edge, so the offsets alone give the height:
        // from 5 below the edge down to nodeHeaderHeight, which is nodeHeaderHeight less 5. The
        // header keeps that size when the row grows.
        engine::SceneObject* header = area(scene, root, "Header", { 0, 1 }, { 1, 1 });
        header->rectTransform()->setOffsetMin({ 5, -static_cast<float>(macroLayout::nodeHeaderHeight) });
        header->rectTransform()->setOffsetMax({ -5, -5 });
        auto* waitLabel = shell::widgets::text(
            scene, "WaitLabel", header, "Wait (ms):", 16, engine::ui::TextAnchor::MiddleLeft);
        place(waitLabel->object(), { 0, 0 }, { 0.14f, 1 });
        field(scene, header, "InputFieldWaitTime", { 0.15f, 0 }, { 0.35f, 1 });
        button(scene, header, "ButtonAddActionNode", "+ Step", { 0.37f, 0 }, { 0.52f, 1 });
        button(scene, header, "ButtonRemoveActionNode", "- Step", { 0.54f, 0 }, { 0.69f, 1 });
        button(scene, header, "ButtonMoveUp", "Up", { 0.71f, 0 }, { 0.84f, 1 });
        button(scene, header, "ButtonMoveDown", "Down", { 0.86f, 0 }, { 1, 1 });
        engine::SceneObject* actions = area(scene, root, "PanelActionNodeActions", { 0, 0 }, { 1, 1 });
        // This area is anchored to all four edges and grows with the row. Its top lies exactly at
        // the header's lower edge, and its left side is 20 in, against 5 for the header, which
        // sets the actions off as belonging to the step.
        actions->rectTransform()->setOffsetMin({ 20, 5 });
        actions->rectTransform()->setOffsetMax({ -5, -static_cast<float>(macroLayout::nodeHeaderHeight) });
        // Built like the add button of the window: a child of the area the actions go into, with
        // its height set through a LayoutElement.
        engine::SceneObject* add = button(scene, actions, "ButtonAddActionEmpty", "+ Action");
        add->addComponent<engine::ui::LayoutElement>()->setPreferredHeight(
            static_cast<float>(macroLayout::addButtonHeight));
        return root;
    };
    return t;
}

namespace {

// Selects the helper that buildActionDataPart calls. The kind decides, not the name:
// ButtonActionSendButtonInputFieldSendLiteralText is a Field.
enum class partKind { Button, Field, Toggle };

// The strings are literals, so the pointers stay valid for the whole run. The label goes to
// buttons and toggles; a Field ignores it, which is why it is empty there.
struct dataPart {
    const char* name;
    partKind kind;
    const char* label;
};

// The position of a part in the vector matters: buildActionDataPart derives the sibling index from
// it, and actionDataPartNames returns the names in that order.
struct dataPanel {
    const char* name;
    std::vector<dataPart> parts; // in sibling order
};

// The one table behind the three functions that deal with data panels, so a new panel or part
// needs an entry here and nowhere else in them. It is made on the first call and does not change
// afterwards, so pointers into it stay valid. Part names must be unique within their panel, since
// lookups stop at the first match.
const std::vector<dataPanel>& dataPanels()
{
    using K = partKind;
    static const std::vector<dataPanel> panels {
        { "PanelActionSendButtonData",
            { { "ButtonActionSendButtonMode", K::Button, "Mode" },
                { "ButtonActionSendButtonEMTag", K::Button, "EMTag" },
                { "ButtonActionSendButtonJoyid", K::Button, "Joystick" },
                { "ButtonActionSendButtonButtonid", K::Button, "Button" },
                { "ButtonActionSendButtonButtonKey", K::Button, "Key" },
                { "ButtonActionSendButtonButtonModifiersKey", K::Button, "Modifiers" },
                { "ButtonActionSendButtonInputFieldSendLiteralText", K::Field, "" },
                { "ButtonActionSendButtonToggleSendLiteralTextAppendEOL", K::Toggle, "New line" } } },
        { "PanelActionSendValueData",
            { { "ButtonActionSendValueMode", K::Button, "Mode" },
                { "ButtonActionSendValueEMTag1", K::Button, "EMTag" },
                { "ButtonActionSendValueJoyid1", K::Button, "Joystick" },
                { "ButtonActionSendValueAxisid1", K::Button, "Axis" },
                { "ButtonActionSendValueEMTag2", K::Button, "EMTag" },
                { "ButtonActionSendValueJoyid2", K::Button, "Joystick" },
                { "ButtonActionSendValueAxisid2", K::Button, "Axis" },
                { "ButtonActionSendValueEMTag3", K::Button, "EMTag" },
                { "ButtonActionSendValueJoyid3", K::Button, "Joystick" },
                { "ButtonActionSendValueAxisid3", K::Button, "Axis" },
                { "ButtonActionSendValuePovid", K::Button, "POV" } } },
        { "PanelActionSendLiteralValueData",
            { { "ButtonActionSendLiteralValueMode", K::Button, "Mode" },
                { "ButtonActionSendLiteralValueEMTag1", K::Button, "EMTag" },
                { "ButtonActionSendLiteralValueJoyid1", K::Button, "Joystick" },
                { "ButtonActionSendLiteralValueAxisid1", K::Button, "Axis" },
                { "InputFieldSendLiteralValue1", K::Field, "" } } },
        { "PanelActionSetButtonData", { { "ButtonActionSetButtonPickDest", K::Button, "Target ID: " } } },
        { "PanelActionSetLiteralValueData",
            { { "ButtonActionSetLiteralValuePickDest", K::Button, "Target ID: " },
                { "InputFieldSetLiteralValue1", K::Field, "" },
                { "InputFieldSetLiteralValue2", K::Field, "" },
                { "InputFieldSetLiteralValue3", K::Field, "" } } },
        { "PanelActionSetControlValueData",
            { { "ButtonActionSetControlValuePickOrigin", K::Button, "Origin ID: " },
                { "ButtonActionSetControlValuePickDest", K::Button, "Target ID: " } } },
        { "PanelActionSetLiteralTextData",
            { { "ButtonActionSetLiteralTextPickDest", K::Button, "Target ID: " },
                { "InputFieldSetLiteralText", K::Field, "" } } },
    };
    return panels;
}

// Compares the text, not the pointers, and must match exactly. Null means that the table has no
// such panel, and the callers use this to turn unknown names away.
const dataPanel* panelNamed(const std::string& name)
{
    for (const dataPanel& p : dataPanels())
        if (name == p.name)
            return &p;
    return nullptr;
}

} // namespace

// An unknown name is refused before anything is made. There is no search for an existing panel of
// that name, so calling this twice for one row would give it two; the caller has to keep the
// first.
engine::SceneObject* buildActionDataPanel(engine::SceneObject& edit, const std::string& name)
{
    if (!panelNamed(name))
        return nullptr;
    return edit.scene().build([&] { return rowPanel(edit.scene(), &edit, name); });
}

engine::SceneObject* buildActionDataPart(engine::SceneObject& panel, const std::string& name)
{
    // The panel's own object name is the key to the table, so a data panel must keep the name that
    // buildActionDataPanel gave it.
    const dataPanel* table = panelNamed(panel.name());
    if (!table)
        return nullptr;
    // Searches by index instead of by pointer because the position is needed again below to order
    // the siblings. An index equal to the size means that the name is not in this panel.
    std::size_t index = 0;
    while (index < table->parts.size() && name != table->parts[index].name)
        ++index;
    if (index == table->parts.size())
        return nullptr;
    const dataPart& part = table->parts[index];
    engine::Scene& scene = panel.scene();
    // Made hidden, in one scope: the redraw shows it.
    engine::SceneObject* made = scene.build([&] {
        // Each kind has its case, so the object is set by the time it is hidden below. A new
        // partKind needs a case here, as null would be dereferenced otherwise.
        engine::SceneObject* o = nullptr;
        switch (part.kind) {
        case partKind::Button:
            o = button(scene, &panel, part.name, part.label);
            break;
        case partKind::Field:
            // Fields and toggles are made to fill the panel, and so is the button above by its
            // default anchors; the width each part finally gets is not decided here.
            o = field(scene, &panel, part.name, { 0, 0 }, { 1, 1 });
            break;
        case partKind::Toggle:
            o = toggle(scene, &panel, part.name, part.label, { 0, 0 }, { 1, 1 });
            break;
        }
        o->setActive(false);
        return o;
    });
    // Parts keep the panel's order whichever is made first.
    int at = 0;
    // Counts the siblings that come earlier in the table; that count is the new part's place. Take
    // PanelActionSetLiteralValueData holding its button (position 0) and
    // InputFieldSetLiteralValue3 (position 3). Making InputFieldSetLiteralValue1 (position 1)
    // counts the button alone, so the index is 1 and the field lands between them.
    for (engine::SceneObject* c : panel.children()) {
        if (c == made)
            continue;
        std::size_t other = 0;
        while (other < table->parts.size() && c->name() != table->parts[other].name)
            ++other;
        // A child whose name is not in the table runs the search to the end, and that position is
        // not below index, so it does not count as an earlier part.
        if (other < index)
            ++at;
    }
    // The count works as an index because the parts already there were put in table order the same
    // way, so the earlier ones stand together at the front.
    made->setSiblingIndex(at);
    return made;
}

// Gives the names without making any object, so a caller can go through the parts of a panel
// before they exist. They are copied into strings that the caller owns.
std::vector<std::string> actionDataPartNames(const std::string& panel)
{
    std::vector<std::string> out;
    if (const dataPanel* p = panelNamed(panel))
        for (const dataPart& part : p->parts)
            out.emplace_back(part.name);
    return out;
}

// One action of a step: the editing area on the left and the buttons that move, add and remove it
// on the right. Parts names only what a new row holds. The table's seven data panels with their 33
// parts are left out, since they are made on demand through the two builders set below.
shell::ObjectTemplate panelActionTemplate()
{
    shell::ObjectTemplate t;
    t.name = "PanelAction";
    t.parts = { { "ButtonActionType", Kind::Button }, { "ButtonMoveUp", Kind::Button },
        { "ButtonMoveDown", Kind::Button }, { "ButtonAddAction", Kind::Button },
        { "ButtonRemoveAction", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("PanelAction");
        root->addComponent<engine::ui::Image>()->setColor({ 0.95f, 0.95f, 0.97f, 1 });
        root->addComponent<PanelAction>();
        // A fixed height, whichever data panel the row shows.
        root->addComponent<engine::ui::LayoutElement>()->setPreferredHeight(
            static_cast<float>(macroLayout::actionRowHeight));
        engine::SceneObject* edit = area(scene, root, "PanelActionEdit", { 0, 0 }, { 0.8f, 1 });
        // Takes the first quarter of the editing area; the data panels made later start just right
        // of it, at 0.26.
        button(scene, edit, "ButtonActionType", "Type", { 0, 0.05f }, { 0.25f, 0.95f });

        auto* row = root->getComponent<PanelAction>();
        // Hands the row the functions it calls to make what it lacks. They capture nothing and
        // take the parent object as an argument, so they stay usable as long as the row keeps
        // them. They have to be set before the row shows its first data panel.
        row->panelBuilder
            = [](engine::SceneObject& e, const std::string& name) { return buildActionDataPanel(e, name); };
        row->partBuilder = [](engine::SceneObject& panel, const std::string& name) {
            return buildActionDataPart(panel, name);
        };

        // Starts at 0.81, just right of the editing area, which ends at 0.8. The four buttons form
        // a two by two grid, each 0.48 of the area wide and high with 0.04 between them: moving on
        // the left, adding and removing on the right.
        engine::SceneObject* ops = area(scene, root, "Operations", { 0.81f, 0.05f }, { 1, 0.95f });
        button(scene, ops, "ButtonMoveUp", "Up", { 0, 0.52f }, { 0.48f, 1 });
        button(scene, ops, "ButtonMoveDown", "Down", { 0, 0 }, { 0.48f, 0.48f });
        button(scene, ops, "ButtonAddAction", "+", { 0.52f, 0.52f }, { 1, 1 });
        button(scene, ops, "ButtonRemoveAction", "-", { 0.52f, 0 }, { 1, 0.48f });
        return root;
    };
    return t;
}

} // namespace editors
