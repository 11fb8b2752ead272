// The simple action panel: redraw, picker pre-selection and the edits behind its widgets.
#include "editors/panelActionsScript.h"

#include "actions/model/NotSupportedError.h"
#include "connection/keyNames.h"
#include "documents/templateCtrl.h"
#include "editors/AddListenerPanelActionAxis.h"
#include "editors/AddListenerPanelActionJoystick.h"
#include "editors/AddListenerPanelActionPOV.h"
#include "editors/CreatAllJoystickButton.h"
#include "editors/EMTagsSelectorScript.h"
#include "editors/IMacroEditor.h"
#include "engine/Log.h"
#include "project/templateGlobalManager.h"
#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"
#include "shell/SelectorScript.h"

#include <charconv>

namespace editors {

namespace {

using networkLayer::action;
using networkLayer::actionBlock;
using networkLayer::axis;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;
using networkLayer::Keys;
using networkLayer::setter;

// The numbered fields of a level; null outside 1 to 3.
template <class Record> auto joyidOf(Record& r, int level) -> decltype(&r.joyid1)
{
    return level == 1 ? &r.joyid1 : level == 2 ? &r.joyid2 : level == 3 ? &r.joyid3 : nullptr;
}
template <class Record> auto jaxisOf(Record& r, int level) -> decltype(&r.jaxis1)
{
    return level == 1 ? &r.jaxis1 : level == 2 ? &r.jaxis2 : level == 3 ? &r.jaxis3 : nullptr;
}
template <class Record> auto EMTagOf(Record& r, int level) -> decltype(&r.EMTag1)
{
    return level == 1 ? &r.EMTag1 : level == 2 ? &r.EMTag2 : level == 3 ? &r.EMTag3 : nullptr;
}

std::optional<std::int32_t> integerName(const engine::ui::Toggle* toggle)
{
    if (!toggle)
        return std::nullopt;
    const std::string& name = toggle->object()->name();
    std::int32_t n = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, n);
    if (name.empty() || ec != std::errc() || ptr != end) {
        engine::logError("The chosen entry \"" + name + "\" is not a number; nothing is written.");
        return std::nullopt;
    }
    return n;
}

std::string tagText(const std::string& tag)
{
    return tag.empty() ? "NULL" : tag;
}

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

void show(const engine::Handle<engine::SceneObject>& o, bool on)
{
    if (engine::SceneObject* p = o.get())
        p->setActive(on);
}

bool shown(const engine::Handle<engine::SceneObject>& o)
{
    return o && o->activeSelf();
}

void setText(const engine::Handle<engine::ui::Text>& t, const std::string& value)
{
    if (engine::ui::Text* p = t.get())
        p->setText(value);
}

template <class T> T* pickerUnder(const engine::Handle<engine::SceneObject>& content)
{
    engine::SceneObject* o = content.get();
    return o ? o->getComponentInChildren<T>(true) : nullptr;
}

// The joystick outputs a list is re-set from: a reference action's or the gauge's setter's.
struct Outputs {
    std::int32_t joyid { 0 };
    axis jaxis { axis::NULL_ };
    std::int32_t jbutton { 0 };
    std::int32_t povid { 0 };
};

template <class Record> std::optional<Outputs> outputsOf(const Record& r, int level)
{
    const std::int32_t* joyid = joyidOf(r, level);
    const axis* jaxis = jaxisOf(r, level);
    if (!joyid || !jaxis)
        return std::nullopt;
    return Outputs { *joyid, *jaxis, r.jbutton, r.povid };
}

} // namespace

void panelActionsScript::start()
{
    initialise();
}

templateGlobalManager* panelActionsScript::manager() const
{
    return TGMStatic.get();
}

panelActionsScript::BlockPtr panelActionsScript::projectBlock() const
{
    templateGlobalManager* TGM = manager();
    return TGM && ctrl ? TGM->getActionBlock(ctrl->actionBlockID) : nullptr;
}

IMacroEditor* panelActionsScript::macroEditor()
{
    return dynamic_cast<IMacroEditor*>(ME.get());
}

void panelActionsScript::initialise()
{
    if (initialized)
        return;
    initialized = true;
    TGMStatic = engine::Handle<templateGlobalManager>(templateGlobalManager::TGMStatic.load());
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
            ME = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(editor));
            if (editor) {
                engine::Handle<panelActionsScript> self(this);
                editor->setDataChanged([self] {
                    if (panelActionsScript* panel = self.get())
                        panel->macroChanged();
                });
            } else {
                engine::logError("The macro editor window has no editor.");
            }
            window->setActive(false);
        }
    }
    bindWidgets();
}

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

bool panelActionsScript::setterLayout() const
{
    return ctrl && (ctrl->type == ctrlType::GAUGE || ctrl->type == ctrlType::INVENTORY_BLOCKS);
}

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
    ctrl = std::move(ctrlArg);
    resetDisplay();
}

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
    for (int b = 1; b <= 4; ++b)
        actionsOf(b)->clear();
    block1SettersToModify.clear();
}

void panelActionsScript::resetDisplay()
{
    initialise();
    loading = true;
    hideAll();
    shownBlock_ = projectBlock();
    if (!shownBlock_) {
        show(setNewActionButton, true);
    } else if (setterLayout()) {
        if (shownBlock_->setters.empty())
            show(setNewActionButton, true);
        else
            showSetterRow(*shownBlock_);
    } else {
        show(editMacroButton, true);
        show(removeMacroButton, true);
        showActionRows(*shownBlock_);
    }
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
    resetCommands();
    loading = false;
}

void panelActionsScript::showSetterRow(const actionBlock& block)
{
    show(removeMacroButton, true);
    block1SettersToModify = { 0 };
    modifyLevelBlock1 = 1;
    RowWidgets& r = rows[0];
    show(r.block, true);
    show(r.contentPanel, true);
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

void panelActionsScript::showActionRows(const actionBlock& block)
{
    std::optional<RecognisedLayout> layout = recogniseShape(block, ctrl->type);
    if (!layout)
        return;
    for (std::size_t i = 0; i < layout->blocks.size() && i < rows.size(); ++i) {
        const RowBlock& spec = layout->blocks[i];
        const int n = static_cast<int>(i) + 1;
        *actionsOf(n) = spec.actions;
        (n == 1          ? modifyLevelBlock1
                : n == 2 ? modifyLevelBlock2
                : n == 3 ? modifyLevelBlock3
                         : modifyLevelBlock4)
            = spec.level;
        RowWidgets& r = rows[i];
        show(r.block, true);
        show(r.contentPanel, true);
        const action* ref = spec.actions.empty() ? nullptr : actionAt(block, spec.actions[0]);
        const RowEntry* entry = ref ? spec.entryFor(ref->jctrlMode) : nullptr;
        setText(r.blockText, entry ? entry->label : std::string());
        if (entry)
            fillWidgets(r, entry->widgets, *ref, spec.level);
    }
}

void panelActionsScript::fillWidgets(RowWidgets& r, unsigned widgets, const action& a, int level)
{
    if (widgets & JoystickWidget) {
        show(r.joystickButton, true);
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
            const auto index = static_cast<std::size_t>(block1SettersToModify.front());
            if (index < shownBlock_->setters.size())
                o = outputsOf(shownBlock_->setters[index], level);
        }
    }
    for (std::size_t i = 0; i < 4; ++i)
        if (outputs[i] && shown(rows[i].joystickButton))
            if (auto* list = pickerUnder<AddListenerPanelActionJoystick>(rows[i].contentPanel))
                list->resetDisplay(outputs[i]->joyid);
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

std::string panelActionsScript::axisToString(axis jaxis)
{
    static const char* const names[] = { "NULL", "X", "Y", "Z", "RX", "RY", "RZ", "SL0", "SL1" };
    const auto v = static_cast<std::int32_t>(jaxis);
    return v >= 0 && v <= 8 ? names[v] : "NONE";
}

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

// ---- Edits.

void panelActionsScript::editBlock(
    const char* what, const std::function<bool(actionBlock&)>& change, FollowUp followUp)
{
    templateGlobalManager* TGM = manager();
    BlockPtr current = projectBlock();
    if (!TGM || !current) {
        engine::logError(std::string(what) + ": the control has no block; nothing is written.");
        return;
    }
    if (current != shownBlock_) {
        // Another editor swapped the block since the panel drew it: its places may name
        // other actions now.
        engine::logError(std::string(what) + ": the block changed since it was shown; nothing is written.");
        resetDisplay();
        return;
    }
    std::shared_ptr<actionBlock> edited = current->copy();
    if (!edited || !change(*edited))
        return;
    if (followUp == FollowUp::Setters || followUp == FollowUp::Joystick)
        edited->resetBasicSetters(ctrl->type);
    TGM->updateActionBlock(edited);
    shownBlock_ = edited;
    if (followUp == FollowUp::Joystick)
        TGM->resetJoystickCtrl();
    if (followUp != FollowUp::None)
        resetDisplay();
}

void panelActionsScript::editActions(
    const char* what, int block, const std::function<void(action&, int)>& write, FollowUp followUp)
{
    const std::vector<ActionPlace>* list = actionsOf(block);
    const int level = levelOf(block);
    // An empty list writes nothing, so nothing follows either: rebuilding the setters of a
    // gauge's or inventory's block from its (absent) actions would drop the setters it lives by.
    if (!list || list->empty() || level < 1 || level > 3)
        return;
    const std::vector<ActionPlace> places = *list;
    editBlock(
        what,
        [&](actionBlock& edited) {
            for (const ActionPlace& place : places)
                if (action* a = actionAt(edited, place))
                    write(*a, level);
            return true;
        },
        followUp);
}

void panelActionsScript::editSetters(const char* what, const std::function<void(setter&, int)>& write)
{
    const int level = modifyLevelBlock1;
    if (block1SettersToModify.empty() || level < 1 || level > 3)
        return;
    const std::vector<int> places = block1SettersToModify;
    editBlock(
        what,
        [&](actionBlock& edited) {
            for (int index : places)
                if (index >= 0 && static_cast<std::size_t>(index) < edited.setters.size())
                    write(edited.setters[static_cast<std::size_t>(index)], level);
            return true;
        },
        FollowUp::RedrawOnly);
}

void panelActionsScript::setNewJoystick(engine::ui::Toggle* toggle, int block)
{
    const std::optional<std::int32_t> n = integerName(toggle);
    if (!n)
        return;
    if (ctrl && ctrl->type == ctrlType::GAUGE) {
        editSetters("Joystick", [&](setter& s, int level) { *joyidOf(s, level) = *n; });
        return;
    }
    editActions(
        "Joystick", block, [&](action& a, int level) { *joyidOf(a, level) = *n; }, FollowUp::Joystick);
}

void panelActionsScript::setNewAxis(engine::ui::Toggle* toggle, int block)
{
    if (!toggle)
        return;
    const std::string& name = toggle->object()->name();
    axis value = axis::NULL_;
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '8')
        value = static_cast<axis>(name[0] - '0');
    if (ctrl && ctrl->type == ctrlType::GAUGE) {
        editSetters("Axis", [&](setter& s, int level) { *jaxisOf(s, level) = value; });
        return;
    }
    editActions(
        "Axis", block, [&](action& a, int level) { *jaxisOf(a, level) = value; }, FollowUp::Joystick);
}

void panelActionsScript::setNewButton(engine::ui::Toggle* toggle, int block)
{
    const std::optional<std::int32_t> n = integerName(toggle);
    if (n)
        editActions(
            "Button", block, [&](action& a, int) { a.jbutton = *n; }, FollowUp::Joystick);
}

void panelActionsScript::setNewPOV(engine::ui::Toggle* toggle, int block)
{
    const std::optional<std::int32_t> n = integerName(toggle);
    if (n)
        editActions(
            "POV", block, [&](action& a, int) { a.povid = *n; }, FollowUp::Joystick);
}

panelActionsScript::Opening panelActionsScript::opening() const
{
    return { ctrl, projectBlock() };
}

bool panelActionsScript::stillShows(const Opening& opened, const char* what) const
{
    templateGlobalManager* TGM = manager();
    CtrlPtr c = opened.ctrl.lock();
    bool same = TGM && TGM->isTemplateLoaded() && c && c == ctrl;
    if (same) {
        // The record must still be the registry's own: a reload or clear makes new records.
        engine::SceneObject* GO = nullptr;
        CtrlPtr registered;
        same = TGM->getControlData(c->ID, GO, registered) && registered == c
            && TGM->getActionBlock(c->actionBlockID) == opened.block;
    }
    if (!same)
        engine::logError(std::string(what)
            + ": the panel no longer shows the control and block the picker was opened for; the answer is "
              "dropped.");
    return same;
}

void panelActionsScript::setNewEMTag(int block)
{
    if (block < 1 || block > 4)
        return;
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    engine::SceneObject* window = prefabs && prefabs->EMTagsSelectorShadingPanel
        ? prefabs->EMTagsSelectorShadingPanel.instantiate(object()->scene())
        : nullptr;
    auto* picker = window ? window->getComponent<EMTagsSelectorScript>() : nullptr;
    if (!picker) {
        engine::logError("No EM tag picker template.");
        if (window)
            window->destroy();
        return;
    }
    engine::Handle<panelActionsScript> self(this);
    const Opening opened = opening();
    picker->LoadControl([self, opened, block](const std::string& tag) {
        panelActionsScript* panel = self.get();
        if (!panel || !panel->stillShows(opened, "EM tag"))
            return;
        if (panel->setterLayout())
            panel->editSetters("EM tag", [&](setter& s, int level) { *EMTagOf(s, level) = tag; });
        else
            panel->editActions(
                "EM tag", block, [&](action& a, int level) { *EMTagOf(a, level) = tag; }, FollowUp::Setters);
    });
}

void panelActionsScript::setNewKey(int block, const std::string& currentKey)
{
    if (block < 1 || block > 4)
        return;
    engine::Handle<panelActionsScript> self(this);
    const Opening opened = opening();
    shell::showKeySelector(object()->scene(), networkLayer::getKeysNames(), currentKey,
        [self, opened, block](std::vector<std::string> chosen) {
            panelActionsScript* panel = self.get();
            if (chosen.empty() || !panel || !panel->stillShows(opened, "Key"))
                return;
            const Keys key = networkLayer::stringToKey(chosen.front());
            panel->editActions(
                "Key", block, [&](action& a, int) { a.key = key; }, FollowUp::Setters);
        });
}

void panelActionsScript::setNewModifierKey(int block)
{
    const std::vector<ActionPlace>* list = actionsOf(block);
    if (!list)
        return;
    std::vector<std::string> preselected;
    if (!list->empty() && shownBlock_)
        if (const action* a = actionAt(*shownBlock_, list->front()))
            for (Keys k : { a->modifier1, a->modifier2, a->modifier3, a->modifier4 })
                if (k != Keys::None)
                    preselected.push_back(networkLayer::keyToString(k));
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    engine::SceneObject* window = prefabs && prefabs->SelectorLargeShadingPanel
        ? prefabs->SelectorLargeShadingPanel.instantiate(object()->scene())
        : nullptr;
    auto* picker = window ? window->getComponent<shell::SelectorScript>() : nullptr;
    if (!picker) {
        engine::logError("No modifier key picker template.");
        if (window)
            window->destroy();
        return;
    }
    engine::Handle<panelActionsScript> self(this);
    const Opening opened = opening();
    picker->loadSelector(
        "Choose Key", networkLayer::getModifierKeysNames(), preselected,
        [self, opened, block](std::vector<std::string> chosen) {
            panelActionsScript* panel = self.get();
            if (!panel || !panel->stillShows(opened, "Modifier keys"))
                return;
            Keys keys[4] = { Keys::None, Keys::None, Keys::None, Keys::None };
            // A fifth name and beyond have no field.
            for (std::size_t i = 0; i < chosen.size() && i < 4; ++i)
                keys[i] = networkLayer::stringToKey(chosen[i]);
            panel->editActions(
                "Modifier keys", block,
                [&](action& a, int) {
                    a.modifier1 = keys[0];
                    a.modifier2 = keys[1];
                    a.modifier3 = keys[2];
                    a.modifier4 = keys[3];
                },
                FollowUp::Setters);
        },
        nullptr, shell::SelectorScript::selectionMode::MULTIPLE);
}

void panelActionsScript::setNewInputText(int block, const std::string& value)
{
    if (loading)
        return;
    editActions(
        "Text", block, [&](action& a, int) { a.inputText = value; }, FollowUp::None);
}

void panelActionsScript::setNewInputTextEOL(int block, bool value)
{
    if (loading)
        return;
    editActions(
        "End of line", block, [&](action& a, int) { a.inputTextEOL = value; }, FollowUp::None);
}

void panelActionsScript::setNewAction()
{
    if (!ctrl)
        return;
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    engine::SceneObject* window = prefabs && prefabs->SelectorShadingPanel
        ? prefabs->SelectorShadingPanel.instantiate(object()->scene())
        : nullptr;
    auto* picker = window ? window->getComponent<shell::SelectorScript>() : nullptr;
    if (!picker) {
        engine::logError("No mode picker template.");
        if (window)
            window->destroy();
        return;
    }
    engine::Handle<panelActionsScript> self(this);
    const Opening opened = opening();
    std::vector<std::string> preselected;
    if (std::optional<std::string> d = defaultSelected())
        preselected.push_back(*d);
    picker->loadSelector(
        "Select mode", getAllJCtrlModeString(), preselected,
        [self, opened](std::vector<std::string> chosen) {
            if (panelActionsScript* panel = self.get())
                panel->modeChosen(opened, chosen);
        },
        nullptr, shell::SelectorScript::selectionMode::SINGLE);
}

void panelActionsScript::modeChosen(const Opening& opened, const std::vector<std::string>& chosen)
{
    if (chosen.empty())
        return;
    joyCtrlMode mode = joyCtrlMode::NULL_;
    try {
        mode = getJCtrlModeFromString(chosen.front());
    } catch (const networkLayer::NotSupportedError& e) {
        engine::logError(e.what());
        return;
    }
    if (!stillShows(opened, "Mode"))
        return;
    templateGlobalManager* TGM = manager();
    if (TGM->isTemplateSupportMode(mode)) {
        applyMode(mode);
        return;
    }
    engine::Handle<panelActionsScript> self(this);
    shell::MessageBoxScript::open(
        object()->scene(),
        [self, opened, mode](shell::MessageBoxScript::MessageBoxResult result) {
            panelActionsScript* panel = self.get();
            if (result != shell::MessageBoxScript::MessageBoxResult::YES || !panel
                || !panel->stillShows(opened, "Mode"))
                return;
            templateGlobalManager* manager = panel->manager();
            manager->enableModeInCurrentTemplate(mode);
            if (!manager->isTemplateSupportMode(mode)) {
                engine::logError("Mode: the project did not take the mode; no block is made.");
                return;
            }
            panel->applyMode(mode);
        },
        "This mode is currently not enabled for this project, do you wish to enable it?",
        shell::MessageBoxScript::MessageBoxButtons::YesNo);
}

void panelActionsScript::applyMode(joyCtrlMode mode)
{
    templateGlobalManager* TGM = manager();
    engine::Handle<panelActionsScript> self(this);
    std::shared_ptr<actionBlock> block = actionBlock::createBasic(ctrl->type, mode, false, [self] {
        if (panelActionsScript* panel = self.get())
            panel->resetDisplay();
    });
    if (block) {
        TGM->appendActionBlock(block);
        ctrl->actionBlockID = block->ID;
        TGM->publishView();
    }
    TGM->resetJoystickCtrl();
    resetDisplay();
}

void panelActionsScript::editMacro()
{
    engine::SceneObject* window = macroEditorWindow.get();
    IMacroEditor* editor = macroEditor();
    if (!window || !editor || !ctrl) {
        engine::logError("No macro editor to open.");
        return;
    }
    editor->loadWindow(ctrl);
    window->setAsLastSibling();
    window->setActive(true);
}

void panelActionsScript::removeMacro()
{
    templateGlobalManager* TGM = manager();
    if (!ctrl || !TGM)
        return;
    ctrl->actionBlockID = -1;
    TGM->publishView();
    TGM->resetJoystickCtrl();
    resetDisplay();
}

} // namespace editors
