// The simple action panel: initialisation, the redraw of its row blocks and the lists' pre-selection.
#include "editors/panelActionsScript.h"

#include "actions/model/NotSupportedError.h"
#include "connection/keyNames.h"
#include "documents/templateCtrl.h"
#include "editors/AddListenerPanelActionAxis.h"
#include "editors/AddListenerPanelActionJoystick.h"
#include "editors/AddListenerPanelActionPOV.h"
#include "editors/CreatAllJoystickButton.h"
#include "editors/IMacroEditor.h"
#include "editors/levelFields.h"
#include "engine/Log.h"
#include "project/templateGlobalManager.h"
#include "shell/PrefabManager.h"

namespace editors {

namespace {

using networkLayer::action;
using networkLayer::actionBlock;
using networkLayer::axis;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;
using networkLayer::Keys;
using networkLayer::setter;

// An empty tag is drawn as "NULL", so the button does not end up with a blank caption.
std::string tagText(const std::string& tag)
{
    return tag.empty() ? "NULL" : tag;
}

// modifier1 alone decides whether there are modifiers; later None fields are skipped. With A,
// None, B, None the text is "A + B".
std::string modifierText(const action& a)
{
    if (a.modifier1 == Keys::None)
        return "No modifiers";
    std::string text = networkLayer::keyToString(a.modifier1);
    for (Keys k : { a.modifier2, a.modifier3, a.modifier4 })
        if (k != Keys::None)
            text += " + " + networkLayer::keyToString(k);
    return text;
}

// A widget missing from the panel has an empty handle and is passed over, so callers need not
// check which parts a layout contains.
void show(const engine::Handle<engine::SceneObject>& o, bool on)
{
    if (engine::SceneObject* p = o.get())
        p->setActive(on);
}

// A missing object counts as hidden, so resetDisplay also closes its list and resetCommands does
// not re-set it.
bool shown(const engine::Handle<engine::SceneObject>& o)
{
    return o && o->activeSelf();
}

void setText(const engine::Handle<engine::ui::Text>& t, const std::string& value)
{
    if (engine::ui::Text* p = t.get())
        p->setText(value);
}

// Null if either the content panel or the list inside it is missing; callers then leave that row's
// list out.
template <class T> T* pickerUnder(const engine::Handle<engine::SceneObject>& content)
{
    engine::SceneObject* o = content.get();
    return o ? o->getComponentInChildren<T>(true) : nullptr;
}

// The joystick outputs a list is re-set from: a reference action's or the gauge's setter's.
struct Outputs {
    // joyid and jaxis are taken for one level, whereas jbutton and povid exist once per record.
    std::int32_t joyid { 0 };
    axis jaxis { axis::NULL_ };
    std::int32_t jbutton { 0 };
    std::int32_t povid { 0 };
};

// A template because actions and setters both carry these outputs under the same names. A level
// for which there is no joystick or axis field gives nullopt, and the lists are then not re-set.
template <class Record> std::optional<Outputs> outputsOf(const Record& r, int level)
{
    const std::int32_t* joyid = joyidOf(r, level);
    const axis* jaxis = jaxisOf(r, level);
    if (!joyid || !jaxis)
        return std::nullopt;
    return Outputs { *joyid, *jaxis, r.jbutton, r.povid };
}

} // namespace

// Harmless if a control was shown earlier, because initialise() does its work only once.
void panelActionsScript::start()
{
    initialise();
}

// Null before initialise() has run or when there was no manager at that time, so callers check the
// result unless stillShows has already done so.
templateGlobalManager* panelActionsScript::manager() const
{
    return TGMStatic.get();
}

// Looks the block up by the control's ID on each call and does not cache it. editBlock depends on
// this to notice that the block is no longer the one in shownBlock_.
panelActionsScript::BlockPtr panelActionsScript::projectBlock() const
{
    templateGlobalManager* TGM = manager();
    return TGM && ctrl ? TGM->getActionBlock(ctrl->actionBlockID) : nullptr;
}

// ME is stored as a plain component, so the editor interface is recovered by a cast; the result is
// null when there is no editor.
IMacroEditor* panelActionsScript::macroEditor()
{
    return dynamic_cast<IMacroEditor*>(ME.get());
}

// Sets up the panel once: takes the manager, creates the hidden macro editor window and binds the
// widgets. Both resetDisplay overloads call it, so a control can be shown before start() has run.
void panelActionsScript::initialise()
{
    if (initialized)
        return;
    // Set before the work, so a nested call returns at once and a missing template is not tried
    // again on every redraw.
    initialized = true;
    // The static is read only here; manager() uses this handle from then on, so the manager has to
    // exist before the first call.
    TGMStatic = engine::Handle<templateGlobalManager>(templateGlobalManager::TGMStatic.load());
    // A window that is already set is taken as it is. ME and the data-changed callback are set
    // only for a window created here.
    if (!macroEditorWindow) {
        shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
        engine::SceneObject* window = prefabs && prefabs->macroShadingPanel
            ? prefabs->macroShadingPanel.instantiate(object()->scene())
            : nullptr;
        if (!window) {
            engine::logError("No macro editor template: the panel's macro editor button does nothing.");
        } else {
            if (engine::SceneObject* canvas = object()->scene().find("Canvas"))
                window->setParent(canvas, false);
            macroEditorWindow = window->handle();
            auto* editor = window->getComponentInChildren<IMacroEditor>(true);
            // The interface pointer is cast across to the component that implements it, since a
            // handle is kept to a component. A null editor stays null through the cast.
            ME = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(editor));
            if (editor) {
                engine::Handle<panelActionsScript> self(this);
                // The editor keeps this callback, so it holds a handle to the panel and does
                // nothing once the panel is gone.
                editor->setDataChanged([self] {
                    if (panelActionsScript* panel = self.get())
                        panel->macroChanged();
                });
            } else {
                engine::logError("The macro editor window has no editor.");
            }
            // Stays hidden until editMacro() has loaded a control into it.
            window->setActive(false);
        }
    }
    // Runs even when the macro editor could not be made, so the rest of the panel still works.
    bindWidgets();
}

// Finds the widgets by part name and connects the text field and the toggle of each row. A name
// that is not found leaves an empty handle, which show and setText ignore. It must run only once,
// as a second run would add the listeners again and write every text edit twice.
void panelActionsScript::bindWidgets()
{
    engine::SceneObject& root = *object();
    auto part = [&root](const std::string& name) {
        return engine::Handle<engine::SceneObject>(root.findPart(name));
    };
    auto text = [&root](const std::string& name) {
        engine::SceneObject* o = root.findPart(name);
        return engine::Handle<engine::ui::Text>(o ? o->getComponent<engine::ui::Text>() : nullptr);
    };
    editMacroButton = part("editMacroButton");
    removeMacroButton = part("removeMacroButton");
    setNewActionButton = part("setNewActionButton");
    engine::Handle<panelActionsScript> self(this);
    for (int i = 0; i < 4; ++i) {
        // Part names count from 1 while rows counts from 0: i = 0 looks up "block1" and fills
        // rows[0].
        const std::string n = std::to_string(i + 1);
        RowWidgets& r = rows[static_cast<std::size_t>(i)];
        r.block = part("block" + n);
        r.blockText = text("block" + n + "Text");
        r.contentPanel = part("contentPanelblock" + n);
        r.extButton = part("extButton" + n);
        r.extButtonText = text("extButtonText" + n);
        r.joystickButton = part("joystickButton" + n);
        r.joystickButtonText = text("joystickButtonText" + n);
        r.axisButton = part("axisButton" + n);
        r.axisButtonText = text("axisButtonText" + n);
        r.buttonButton = part("buttonButton" + n);
        r.buttonButtonText = text("buttonButtonText" + n);
        r.POVButton = part("POVButton" + n);
        r.POVButtonText = text("POVButtonText" + n);
        r.ButtonChangeKey = part("ButtonChangeKey" + n);
        r.ButtonChangeKeyText = text("ButtonChangeKeyText" + n);
        r.ButtonChangeModifierKey = part("ButtonChangeModifierKey" + n);
        r.ButtonChangeModifierKeyText = text("ButtonChangeModifierKeyText" + n);
        r.InputFieldChangeText = part("InputFieldChangeText" + n);
        // Two separate parts: InputFieldChangeText is what gets shown and hidden, while this one
        // carries the input component. The end-of-line toggle below is split in the same way.
        engine::SceneObject* field = root.findPart("InputFieldChangeTextInputField" + n);
        r.InputFieldChangeTextInputField = engine::Handle<engine::ui::InputField>(
            field ? field->getComponent<engine::ui::InputField>() : nullptr);
        r.ToggleChangeTextEOL = part("ToggleChangeTextEOL" + n);
        engine::SceneObject* eol = root.findPart("ToggleChangeTextEOLToggle" + n);
        r.ToggleChangeTextEOLToggle
            = engine::Handle<engine::ui::Toggle>(eol ? eol->getComponent<engine::ui::Toggle>() : nullptr);
        r.joystickButtonBlock = part("joystickButtonBlock" + n);
        r.axisButtonBlock = part("axisButtonBlock" + n);
        r.buttonButtonBlock = part("buttonButtonBlock" + n);
        r.POVButtonBlock = part("POVButtonBlock" + n);
        // Captured by value, so each listener keeps its own row's number and not the loop's last
        // one.
        const int block = i + 1;
        if (engine::ui::InputField* f = r.InputFieldChangeTextInputField.get())
            f->onEndEdit.addListener([self, block](const std::string& value) {
                if (panelActionsScript* p = self.get())
                    p->setNewInputText(block, value);
            });
        if (engine::ui::Toggle* t = r.ToggleChangeTextEOLToggle.get())
            t->onValueChanged.addListener([self, block](bool value) {
                if (panelActionsScript* p = self.get())
                    p->setNewInputTextEOL(block, value);
            });
    }
}

// Null for numbers outside 1 to 4. Loops that run from 1 to 4 dereference the result directly;
// editActions and setNewModifierKey take the number from outside and test it.
std::vector<ActionPlace>* panelActionsScript::actionsOf(int block)
{
    switch (block) {
    case 1:
        return &block1ActionsToModify;
    case 2:
        return &block2ActionsToModify;
    case 3:
        return &block3ActionsToModify;
    case 4:
        return &block4ActionsToModify;
    default:
        return nullptr;
    }
}

// Returns 0 for an unknown block, which editActions refuses. hideAll() does not reset the levels,
// so a level means something only while the block's list has entries.
int panelActionsScript::levelOf(int block) const
{
    switch (block) {
    case 1:
        return modifyLevelBlock1;
    case 2:
        return modifyLevelBlock2;
    case 3:
        return modifyLevelBlock3;
    case 4:
        return modifyLevelBlock4;
    default:
        return 0;
    }
}

// These two types are drawn and edited through setters, in a single row. setNewJoystick and
// setNewAxis test for GAUGE alone, because an inventory's row offers neither of those buttons.
bool panelActionsScript::setterLayout() const
{
    return ctrl && (ctrl->type == ctrlType::GAUGE || ctrl->type == ctrlType::INVENTORY_BLOCKS);
}

// Reads the caption now on the key button, not the block. Block 1 is rows[0]; a number outside 1
// to 4 or a missing text gives an empty string.
std::string panelActionsScript::keyText(int block) const
{
    if (block < 1 || block > 4)
        return {};
    const engine::ui::Text* t = rows[static_cast<std::size_t>(block - 1)].ButtonChangeKeyText.get();
    return t ? t->text() : std::string();
}

// ---- Display.

void panelActionsScript::resetDisplay(CtrlPtr ctrlArg)
{
    initialise();
    // A null control is allowed: projectBlock() then finds nothing, and the panel shows just the
    // button for choosing a mode.
    ctrl = std::move(ctrlArg);
    resetDisplay();
}

// Brings the panel to an empty state, so the drawing methods only ever have to switch widgets on.
// The open lists (joystickButtonBlock and its siblings) are left alone on purpose; resetDisplay()
// closes those whose button does not come back, so a list in use survives a redraw.
void panelActionsScript::hideAll()
{
    show(editMacroButton, false);
    show(removeMacroButton, false);
    show(setNewActionButton, false);
    for (RowWidgets& r : rows)
        for (auto* o : { &r.block, &r.contentPanel, &r.extButton, &r.joystickButton, &r.axisButton,
                 &r.buttonButton, &r.POVButton, &r.ButtonChangeKey, &r.ButtonChangeModifierKey,
                 &r.InputFieldChangeText, &r.ToggleChangeTextEOL })
            show(*o, false);
    // Places refer to the block drawn before. With the lists empty, editActions and editSetters
    // write nothing until new places are filled in.
    for (int b = 1; b <= 4; ++b)
        actionsOf(b)->clear();
    block1SettersToModify.clear();
}

// Redraws everything from the project's current block, in a fixed order: hide all, take the block,
// show its rows, close orphaned lists, then re-set the lists. Edits call it after writing, so it
// has to cope with a block that has just appeared, changed or gone.
void panelActionsScript::resetDisplay()
{
    initialise();
    // Holds until the end of the redraw, so that values put into the text field and toggle are not
    // taken for user edits.
    loading = true;
    hideAll();
    // Every later edit is checked against this pointer, so it has to be the same block the places
    // below are computed from.
    shownBlock_ = projectBlock();
    if (!shownBlock_) {
        show(setNewActionButton, true);
    } else if (setterLayout()) {
        // A block without setters gives this layout nothing to draw, so the user is offered a mode
        // as if there were no block. The test also guards showSetterRow, which reads setters[0].
        if (shownBlock_->setters.empty())
            show(setNewActionButton, true);
        else
            showSetterRow(*shownBlock_);
    } else {
        show(editMacroButton, true);
        show(removeMacroButton, true);
        showActionRows(*shownBlock_);
    }
    // This has to follow the drawing, when it is settled which buttons are shown. A list whose
    // button has gone would otherwise stay open for a field the control does not offer.
    for (RowWidgets& r : rows) {
        if (!shown(r.joystickButton))
            show(r.joystickButtonBlock, false);
        if (!shown(r.axisButton))
            show(r.axisButtonBlock, false);
        if (!shown(r.buttonButton))
            show(r.buttonButtonBlock, false);
        if (!shown(r.POVButton))
            show(r.POVButtonBlock, false);
    }
    // Comes last because it reads the new places, levels and button visibility.
    resetCommands();
    loading = false;
}

// Draws the single row of a gauge or an inventory from its first setter. The block must have at
// least one setter and ctrl must be set; resetDisplay() ensures both. editMacroButton stays hidden
// for these controls.
void panelActionsScript::showSetterRow(const actionBlock& block)
{
    show(removeMacroButton, true);
    // Edits from this row go to setter 0 at level 1, matching the joyid1, jaxis1 and EMTag1 fields
    // drawn below.
    block1SettersToModify = { 0 };
    modifyLevelBlock1 = 1;
    RowWidgets& r = rows[0];
    show(r.block, true);
    show(r.contentPanel, true);
    // With joyid1 = 2 and jaxis1 = 4, an axis setter reads "Joystick 2" and "Axis RX".
    const setter& s = block.setters[0];
    std::string label;
    if (ctrl->type == ctrlType::INVENTORY_BLOCKS) {
        label = "Inventory name";
        show(r.extButton, true);
        setText(r.extButtonText, tagText(s.EMTag1));
    } else if (s.type == networkLayer::setterType::SET_VALUE_AXIS) {
        label = "Joy Axis";
        show(r.joystickButton, true);
        setText(r.joystickButtonText, "Joystick " + std::to_string(s.joyid1));
        show(r.axisButton, true);
        setText(r.axisButtonText, "Axis " + axisToString(s.jaxis1));
    } else if (s.type == networkLayer::setterType::TARVIC_SET_VALUE_AXIS) {
        label = "EM Axis";
        show(r.extButton, true);
        setText(r.extButtonText, tagText(s.EMTag1));
    }
    // A setter of another type leaves the block unlabelled, not with another control's label.
    setText(r.blockText, label);
}

// Lays out up to four rows from the shape recogniseShape finds in the block. For a shape it does
// not know, no rows appear and the user is left with the edit and remove buttons set by
// resetDisplay().
void panelActionsScript::showActionRows(const actionBlock& block)
{
    std::optional<RecognisedLayout> layout = recogniseShape(block, ctrl->type);
    if (!layout)
        return;
    // Rows beyond the four the panel has are not drawn and get no places, so they cannot be edited
    // from here.
    for (std::size_t i = 0; i < layout->blocks.size() && i < rows.size(); ++i) {
        const RowBlock& row = layout->blocks[i];
        const int n = static_cast<int>(i) + 1;
        *actionsOf(n) = row.actions;
        (n == 1          ? modifyLevelBlock1
                : n == 2 ? modifyLevelBlock2
                : n == 3 ? modifyLevelBlock3
                         : modifyLevelBlock4)
            = row.level;
        RowWidgets& r = rows[i];
        show(r.block, true);
        show(r.contentPanel, true);
        // The first listed action stands for the whole row: its values are displayed, whereas an
        // edit is written to all the row's actions.
        const action* ref = row.actions.empty() ? nullptr : actionAt(block, row.actions[0]);
        // The action's mode selects the label and widgets. Without a matching entry the row
        // appears with an empty label and no buttons.
        const RowEntry* entry = ref ? row.entryFor(ref->jctrlMode) : nullptr;
        setText(r.blockText, entry ? entry->label : std::string());
        if (entry)
            fillWidgets(r, entry->widgets, *ref, row.level);
    }
}

// widgets is a bit mask and each bit is tested on its own, so JoystickWidget | AxisWidget shows
// two buttons. Bits that are not set need no handling, because hideAll() has already hidden those
// widgets.
void panelActionsScript::fillWidgets(RowWidgets& r, unsigned widgets, const action& a, int level)
{
    if (widgets & JoystickWidget) {
        show(r.joystickButton, true);
        // No joystick field for this level is drawn as "Joystick 0"; the axis below falls back to
        // "Axis NULL".
        const std::int32_t* joyid = joyidOf(a, level);
        setText(r.joystickButtonText, "Joystick " + std::to_string(joyid ? *joyid : 0));
    }
    if (widgets & AxisWidget) {
        show(r.axisButton, true);
        const axis* jaxis = jaxisOf(a, level);
        setText(r.axisButtonText, "Axis " + axisToString(jaxis ? *jaxis : axis::NULL_));
    }
    if (widgets & ButtonWidget) {
        show(r.buttonButton, true);
        setText(r.buttonButtonText, "Button " + std::to_string(a.jbutton));
    }
    if (widgets & POVWidget) {
        show(r.POVButton, true);
        setText(r.POVButtonText, "POV " + std::to_string(a.povid));
    }
    if (widgets & KeyWidget) {
        show(r.ButtonChangeKey, true);
        setText(r.ButtonChangeKeyText, networkLayer::keyToString(a.key));
    }
    if (widgets & ModifierWidget) {
        show(r.ButtonChangeModifierKey, true);
        setText(r.ButtonChangeModifierKeyText, modifierText(a));
    }
    if (widgets & TagWidget) {
        show(r.extButton, true);
        // A missing tag field and an empty tag look the same on the button: both read "NULL".
        const std::string* tag = EMTagOf(a, level);
        setText(r.extButtonText, tagText(tag ? *tag : std::string()));
    }
    if (widgets & TextWidget) {
        show(r.InputFieldChangeText, true);
        if (engine::ui::InputField* f = r.InputFieldChangeTextInputField.get())
            f->setText(a.inputText);
    }
    if (widgets & EOLWidget) {
        show(r.ToggleChangeTextEOL, true);
        // Notifies; the edit it reaches is ignored while loading.
        if (engine::ui::Toggle* t = r.ToggleChangeTextEOLToggle.get())
            t->setIsOn(a.inputTextEOL);
    }
}

// Brings the choice lists of the visible buttons in line with the block. It first gathers one set
// of outputs per row, then passes them to the lists. Rows without an action or setter keep nullopt
// and their lists are not touched.
void panelActionsScript::resetCommands()
{
    // Each block's outputs: its reference action's, or for a gauge its listed setter's, so
    // its lists never show another control's choice.
    std::array<std::optional<Outputs>, 4> outputs;
    for (int b = 1; b <= 4; ++b) {
        const int level = levelOf(b);
        std::optional<Outputs>& o = outputs[static_cast<std::size_t>(b - 1)];
        const std::vector<ActionPlace>& list = *actionsOf(b);
        if (shownBlock_ && !list.empty()) {
            if (const action* a = actionAt(*shownBlock_, list.front()))
                o = outputsOf(*a, level);
        } else if (b == 1 && shownBlock_ && !block1SettersToModify.empty()) {
            // A negative index would turn into a huge unsigned value and fail the bounds test
            // below.
            const auto index = static_cast<std::size_t>(block1SettersToModify.front());
            if (index < shownBlock_->setters.size())
                o = outputsOf(shownBlock_->setters[index], level);
        }
    }
    // The list is looked up under the row's own content panel, so row 2's value cannot reach row
    // 1's list.
    for (std::size_t i = 0; i < 4; ++i)
        if (outputs[i] && shown(rows[i].joystickButton))
            if (auto* list = pickerUnder<AddListenerPanelActionJoystick>(rows[i].contentPanel))
                list->resetDisplay(outputs[i]->joyid);
    // The axis, button and POV lists are given the joystick id as well as their own value.
    for (std::size_t i = 0; i < 4; ++i)
        if (outputs[i] && shown(rows[i].axisButton))
            if (auto* list = pickerUnder<AddListenerPanelActionAxis>(rows[i].contentPanel))
                list->resetDisplay(outputs[i]->joyid, outputs[i]->jaxis);
    for (std::size_t i = 0; i < 4; ++i)
        if (outputs[i] && shown(rows[i].buttonButton))
            if (auto* grid = pickerUnder<CreatAllJoystickButton>(rows[i].contentPanel))
                grid->resetDisplay(outputs[i]->joyid, outputs[i]->jbutton);
    for (std::size_t i = 0; i < 4; ++i)
        if (outputs[i] && shown(rows[i].POVButton))
            if (auto* list = pickerUnder<AddListenerPanelActionPOV>(rows[i].contentPanel))
                list->resetDisplay(outputs[i]->joyid, outputs[i]->povid);
}

// The enum value indexes the table, so the order of the names must follow the enum: 0 is "NULL", 4
// is "RX", 8 is "SL1". Values such as -1 or 9 give "NONE" and never reach the array.
std::string panelActionsScript::axisToString(axis jaxis)
{
    static const char* const names[] = { "NULL", "X", "Y", "Z", "RX", "RY", "RZ", "SL0", "SL1" };
    const auto v = static_cast<std::int32_t>(jaxis);
    return v >= 0 && v <= 8 ? names[v] : "NONE";
}

// Builds the mode list for the control's type. A BUTTON gets "VIRTUAL JOYSTICK", "TARVIC" and
// "KEYBOARD", a MOUSE_PAD gets "TARVIC" and "MOUSE", and INVENTORY_BLOCKS only "TARVIC". The
// chosen text goes back through getJCtrlModeFromString, so a new entry has to be added there too.
std::vector<std::string> panelActionsScript::getAllJCtrlModeString() const
{
    std::vector<std::string> modes;
    const ctrlType type = ctrl ? ctrl->type : ctrlType::NULL_;
    if (type != ctrlType::INVENTORY_BLOCKS && type != ctrlType::MOUSE_PAD)
        modes.emplace_back("VIRTUAL JOYSTICK");
    modes.emplace_back("TARVIC");
    switch (type) {
    case ctrlType::BUTTON:
    case ctrlType::TOGGLE_BUTTON:
    case ctrlType::PAD8:
    case ctrlType::SAFETY_BUTTON:
    case ctrlType::MESH_HOLDER:
    case ctrlType::MULTI_SWITCH_POSITION:
        modes.emplace_back("KEYBOARD");
        break;
    case ctrlType::MOUSE_PAD:
        modes.emplace_back("MOUSE");
        break;
    default:
        break;
    }
    return modes;
}

// The match is exact, including case and spaces. Any other text throws, which modeChosen catches
// and logs.
joyCtrlMode panelActionsScript::getJCtrlModeFromString(const std::string& mode)
{
    if (mode == "VIRTUAL JOYSTICK")
        return joyCtrlMode::VJOY;
    if (mode == "TARVIC")
        return joyCtrlMode::TARVIC;
    if (mode == "KEYBOARD")
        return joyCtrlMode::KEYBOARD;
    if (mode == "MOUSE")
        return joyCtrlMode::MOUSE;
    throw networkLayer::NotSupportedError("Action type not supported");
}

// Picks one default from the project's type bits, the first match winning: 4, then 1, then 2. A
// value of 5 (4 + 1) gives "KEYBOARD" and 3 (1 + 2) gives "VIRTUAL JOYSTICK". With none of these
// bits, or no project loaded, nothing is pre-selected.
std::optional<std::string> panelActionsScript::defaultSelected() const
{
    templateGlobalManager* TGM = manager();
    if (!TGM || !TGM->isTemplateLoaded())
        return std::nullopt;
    const auto bits = static_cast<std::int32_t>(TGM->getCurrentTemplateType());
    if (bits & 4)
        return "KEYBOARD";
    if (bits & 1)
        return "VIRTUAL JOYSTICK";
    if (bits & 2)
        return "TARVIC";
    return std::nullopt;
}

} // namespace editors
