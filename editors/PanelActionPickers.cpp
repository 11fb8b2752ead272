// One action row of the macro editor: its pickers, inputs and the pick mode for controls.
#include "connection/keyNames.h"
#include "editors/EMTagsSelectorScript.h"
#include "editors/PanelAction.h"
#include "editors/actionNames.h"
#include "editors/macroEditor.h"
#include "editors/valueInputs.h"
#include "engine/ui/InputField.h"
#include "project/templateGlobalManager.h"
#include "shell/InputParsing.h"
#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"

namespace editors {

using networkLayer::actionType;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;
using networkLayer::joyCtrlType;

namespace {

// Fills the fields of one action from pickers, text inputs and picks made on the panel. A button
// opens a window, the window is handed to the editor to track, and its answer comes back later,
// when the row is found again through a handle and checked with live() before AC is written and
// resetControl redraws. Adding a target takes a longer path: the list window hides, the editor
// enters pick mode, and the picked ID returns to the list through LSS and EndAddTarget. Only the
// list's final answer changes the action's targets.
std::vector<std::string> oneTo(int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(std::to_string(i));
    return out;
}

// An empty answer and text that is no number both give 0; otherwise only the first entry counts.
std::int32_t readInt(const std::vector<std::string>& chosen)
{
    return chosen.empty() ? 0 : shell::parseInt32(chosen.front()).value_or(0);
}

} // namespace

// The common way to open a picker. The answer function receives the row as an argument, so callers
// need not capture a row that may be gone by then. Returns null when the template is missing or
// has no selector on it, and in the latter case the object just made is destroyed again.
shell::SelectorScript* PanelAction::openSelector(const std::string& title,
    const std::vector<std::string>& names, const std::vector<std::string>& selected,
    std::function<void(PanelAction&, const std::vector<std::string>&)> answer,
    shell::SelectorScript::selectionMode mode)
{
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    if (!prefabs || !prefabs->SelectorShadingPanel) {
        engine::logWarning("Macro editor: no picker template for \"" + title + "\".");
        return nullptr;
    }
    engine::SceneObject* root = prefabs->SelectorShadingPanel.instantiate(object()->scene());
    auto* picker = root ? root->getComponent<shell::SelectorScript>() : nullptr;
    if (!picker) {
        if (root)
            root->destroy();
        return nullptr;
    }
    if (macroEditor* e = parentME.get())
        e->trackWindow(root);
    engine::Handle<PanelAction> self(this);
    picker->loadSelector(
        title, names, selected,
        [self, answer = std::move(answer)](std::vector<std::string> chosen) {
            auto* r = self.get();
            // The row can still exist while its action has left the block, so a found handle is
            // not enough to write through AC.
            if (r && r->live())
                macroEditor::guarded("Macro editor action", [&] { answer(*r, chosen); });
        },
        nullptr, mode);
    return picker;
}

// ---- Type and mode.

void PanelAction::ButtonActionTypeClick()
{
    // The names offered depend on the control type and on the mode already set, so the same button
    // can list different actions after a mode change.
    openSelector(
        "Select action", getAllActionTypeString(CT, AC->jctrlMode), {},
        [](PanelAction& r, const std::vector<std::string>& chosen) {
            if (chosen.empty())
                return;
            const actionType type = getActionFromString(chosen.front());
            r.AC->type = type;
            // The type also settles which kind of output is driven, by control type. On a slider
            // SEND_VALUE sets AXIS; on a POV control it sets POV, while SEND_PRESSED or
            // SEND_RELEASED sets BUTTON. Other combinations keep the jctrlType the action had.
            const bool sendButton = type == actionType::SEND_PRESSED || type == actionType::SEND_RELEASED;
            switch (r.CT) {
            case ctrlType::BUTTON:
            case ctrlType::TOGGLE_BUTTON:
            case ctrlType::MESH_HOLDER:
            case ctrlType::MULTI_SWITCH_POSITION:
                if (sendButton)
                    r.AC->jctrlType = joyCtrlType::BUTTON;
                break;
            case ctrlType::SLIDER_1D:
            case ctrlType::SLIDER_2D:
            case ctrlType::MULTI_AXIS_SLIDER:
                if (type == actionType::SEND_VALUE)
                    r.AC->jctrlType = joyCtrlType::AXIS;
                break;
            case ctrlType::POV:
                if (sendButton)
                    r.AC->jctrlType = joyCtrlType::BUTTON;
                else if (type == actionType::SEND_VALUE)
                    r.AC->jctrlType = joyCtrlType::POV;
                break;
            default:
                break;
            }
            r.resetControl();
        },
        shell::SelectorScript::selectionMode::SINGLE);
}

// Redraws after storing, because the parts shown depend on the mode.
void PanelAction::setMode(joyCtrlMode mode)
{
    AC->jctrlMode = mode;
    resetControl();
}

void PanelAction::buttonSelectMode()
{
    std::vector<std::string> selected;
    // Marks a suggested mode in the picker; nothing is stored until the user answers.
    if (auto pre = defaultSelected(macroEditor::projectBits(), CT))
        selected.push_back(*pre);
    openSelector(
        "Select action mode", getAllJCtrlModeString(CT), selected,
        [](PanelAction& r, const std::vector<std::string>& chosen) {
            if (chosen.empty())
                return;
            const joyCtrlMode mode = getJCtrlModeFromString(chosen.front());
            templateGlobalManager* TGM = templateGlobalManager::TGMStatic.load();
            // A mode the project already supports is taken at once. Another one needs a yes first,
            // and until then, or after a no, the action keeps its old mode.
            if (TGM && TGM->isTemplateSupportMode(mode)) {
                r.setMode(mode);
                return;
            }
            // The message box answers after this function has returned, so the reference r cannot
            // be kept; the box gets a handle and checks live() once more.
            engine::Handle<PanelAction> self(&r);
            shell::MessageBoxScript::open(
                r.object()->scene(),
                [self, mode](shell::MessageBoxScript::MessageBoxResult result) {
                    auto* row = self.get();
                    if (result != shell::MessageBoxScript::MessageBoxResult::YES || !row || !row->live())
                        return;
                    macroEditor::guarded("Macro editor action", [&] {
                        // The manager is loaded again instead of captured, as it may have changed
                        // while the box was open.
                        if (templateGlobalManager* m = templateGlobalManager::TGMStatic.load())
                            m->enableModeInCurrentTemplate(mode);
                        row->setMode(mode);
                    });
                },
                "This mode is currently not enabled for this project, do you wish to enable it?",
                shell::MessageBoxScript::MessageBoxButtons::YesNo);
        },
        shell::SelectorScript::selectionMode::SINGLE);
}

// ---- Output fields.

void PanelAction::buttonSelectJoy(int i)
{
    // The index is checked before a window opens, because the answer uses it unchecked on an array
    // of three.
    if (i < 0 || i > 2)
        return;
    openSelector(
        "Select joystick", oneTo(4), {},
        [i](PanelAction& r, const std::vector<std::string>& chosen) {
            // Index 1 writes joyid2. An empty answer stores 0.
            std::int32_t* fields[3] { &r.AC->joyid1, &r.AC->joyid2, &r.AC->joyid3 };
            *fields[i] = readInt(chosen);
            r.resetControl();
        },
        shell::SelectorScript::selectionMode::SINGLE);
}

// Offers 1 to 128 and stores the number as shown, not counted from zero; an empty answer stores 0.
void PanelAction::buttonSelectJButton()
{
    openSelector(
        "Select joystick", oneTo(128), {},
        [](PanelAction& r, const std::vector<std::string>& chosen) {
            r.AC->jbutton = readInt(chosen);
            r.resetControl();
        },
        shell::SelectorScript::selectionMode::SINGLE);
}

// Offers 1 to 4; an empty answer sets povid back to 0.
void PanelAction::buttonSelectPovid()
{
    openSelector(
        "Select joystick", oneTo(4), {},
        [](PanelAction& r, const std::vector<std::string>& chosen) {
            r.AC->povid = readInt(chosen);
            r.resetControl();
        },
        shell::SelectorScript::selectionMode::SINGLE);
}

void PanelAction::buttonSelectAxis(int i)
{
    if (i < 0 || i > 2)
        return;
    openSelector(
        "Select joystick", getAllAxisStrings(), {},
        [i](PanelAction& r, const std::vector<std::string>& chosen) {
            // Index 2 writes jaxis3. An empty answer clears the axis to NULL_ instead of keeping
            // the old one.
            networkLayer::axis* fields[3] { &r.AC->jaxis1, &r.AC->jaxis2, &r.AC->jaxis3 };
            *fields[i] = chosen.empty() ? networkLayer::axis::NULL_ : axisFromString(chosen.front());
            r.resetControl();
        },
        shell::SelectorScript::selectionMode::SINGLE);
}

// This picker has its own template and component, so the steps of openSelector are repeated here:
// check the template, destroy an object without the component, have the editor track the window,
// and check the row when the tag arrives.
void PanelAction::buttonSelectEMTag(int i)
{
    if (i < 0 || i > 2)
        return;
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    if (!prefabs || !prefabs->EMTagsSelectorShadingPanel) {
        engine::logWarning("Macro editor: no template for the EM-tag picker.");
        return;
    }
    engine::SceneObject* root = prefabs->EMTagsSelectorShadingPanel.instantiate(object()->scene());
    auto* picker = root ? root->getComponent<EMTagsSelectorScript>() : nullptr;
    if (!picker) {
        if (root)
            root->destroy();
        return;
    }
    if (macroEditor* e = parentME.get())
        e->trackWindow(root);
    engine::Handle<PanelAction> self(this);
    picker->LoadControl([self, i](const std::string& tag) {
        auto* r = self.get();
        if (!r || !r->live())
            return;
        std::string* fields[3] { &r->AC->EMTag1, &r->AC->EMTag2, &r->AC->EMTag3 };
        *fields[i] = tag;
        macroEditor::guarded("Macro editor action", [&] { r->resetControl(); });
    });
}

// Opens with the current key selected. Unlike the number pickers, an empty answer leaves the key
// as it was.
void PanelAction::buttonSelectKey()
{
    engine::Handle<PanelAction> self(this);
    shell::SelectorScript* picker = shell::showKeySelector(object()->scene(), networkLayer::getKeysNames(),
        networkLayer::keyToString(AC->key), [self](std::vector<std::string> chosen) {
            auto* r = self.get();
            if (!r || !r->live() || chosen.empty())
                return;
            r->AC->key = networkLayer::stringToKey(chosen.front());
            macroEditor::guarded("Macro editor action", [&] { r->resetControl(); });
        });
    // Null means no picker was opened, so there is no window for the editor to track.
    if (!picker)
        engine::logWarning("Macro editor: no template for the key picker.");
    else if (macroEditor* e = parentME.get())
        e->trackWindow(picker->object());
}

void PanelAction::buttonSelectModifierKey()
{
    std::vector<std::string> selected;
    // Unused slots are left out, so None is not passed as a selected name.
    for (networkLayer::Keys k : { AC->modifier1, AC->modifier2, AC->modifier3, AC->modifier4 })
        if (k != networkLayer::Keys::None)
            selected.push_back(networkLayer::keyToString(k));
    openSelector(
        "Select modifier key", networkLayer::getModifierKeysNames(), selected,
        [](PanelAction& r, const std::vector<std::string>& chosen) {
            networkLayer::Keys* fields[4] { &r.AC->modifier1, &r.AC->modifier2, &r.AC->modifier3,
                &r.AC->modifier4 };
            // Writes all four slots on each answer, in the order chosen. Two keys fill modifier1
            // and modifier2 and set the others to None, an empty answer clears all four, and keys
            // past the fourth are dropped.
            for (std::size_t i = 0; i < 4; ++i)
                *fields[i]
                    = i < chosen.size() ? networkLayer::stringToKey(chosen[i]) : networkLayer::Keys::None;
            r.resetControl();
        },
        shell::SelectorScript::selectionMode::MULTIPLE);
}

void PanelAction::buttonSelectInputText(const std::string& text)
{
    // A notice that arrives while the row is being drawn is not an edit. Taking it would write the
    // value back and start another redraw inside the first.
    if (loading)
        return;
    AC->inputText = text;
    resetControl();
}

void PanelAction::buttonSelectInputTextEOL(bool on)
{
    if (loading)
        return;
    AC->inputTextEOL = on;
    resetControl();
}

void PanelAction::inputFieldLiteral(int i, const std::string& text)
{
    if (loading || i < 0 || i > 2)
        return;
    float* fields[3] { &AC->valueLiteral1, &AC->valueLiteral2, &AC->valueLiteral3 };
    // The value is stored even when a message comes with it; the message is then shown to the
    // user. There is no redraw, so the typed text stays in the field.
    const unitValue v = readUnitValue(text);
    *fields[i] = v.value;
    if (v.message)
        macroEditor::tell(object()->scene(), v.message);
}

// Stores the text without a redraw, as nothing else in the row is refreshed for it here.
void PanelAction::inputFieldText(const std::string& text)
{
    if (loading)
        return;
    AC->stringLiteral = text;
}

// ---- Targets and origin.

void PanelAction::pickDestination()
{
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    if (!prefabs || !prefabs->ListSelectorShadingPanel) {
        engine::logWarning("Macro editor: no template for the target list.");
        return;
    }
    engine::SceneObject* root = prefabs->ListSelectorShadingPanel.instantiate(object()->scene());
    auto* list = root ? root->getComponent<ListSelectorScript>() : nullptr;
    if (!list) {
        if (root)
            root->destroy();
        return;
    }
    if (macroEditor* e = parentME.get())
        e->trackWindow(root);
    // The window gets the IDs as texts in a list of its own, apart from targetID. Adding or
    // removing entries there leaves the action alone until setTargetList receives the answer.
    auto entries = std::make_shared<std::vector<std::string>>();
    for (std::int32_t ID : AC->targetID)
        entries->push_back(shell::formatD(ID));
    engine::Handle<PanelAction> self(this);
    list->loadSelector(
        "List of targets", entries,
        [self](std::vector<std::string> texts) {
            auto* r = self.get();
            if (r && r->live())
                macroEditor::guarded("Macro editor action", [&] { r->setTargetList(texts); });
        },
        nullptr,
        [self](ListSelectorScript& l) {
            auto* r = self.get();
            if (r && r->live())
                r->beginAddTarget(l);
        },
        EndAddTarget, true);
}

// Starts the pick of one more target. The list window is remembered in LSS and hidden, not
// destroyed, so its entries survive while the user chooses a control.
void PanelAction::beginAddTarget(ListSelectorScript& list)
{
    macroEditor* e = parentME.get();
    if (!e)
        return;
    // Counts the entries in the open window, not targetID, since targets added in this session are
    // not in the action yet.
    if (list.selectionList && list.selectionList->size() >= networkLayer::action::maxTargets) {
        engine::logWarning("Macro editor: a new target refused: the action lists as many as it may.");
        return;
    }
    LSS = engine::Handle<ListSelectorScript>(&list);
    list.object()->setActive(false);
    engine::Handle<PanelAction> self(this);
    e->beginPick([self](std::int32_t ID) {
        if (auto* r = self.get())
            r->pickedDestinationControlCallback(ID);
    });
}

void PanelAction::pickedDestinationControlCallback(std::int32_t ID)
{
    macroEditor* e = parentME.get();
    // endPick comes before live(), so pick mode is ended even if the row has lost its action
    // meanwhile. When endPick returns false the ID is ignored.
    if (!e || !e->endPick() || !live())
        return;
    ListSelectorScript* list = LSS.get();
    // Cleared at once, so a later pick cannot reach this window again by way of LSS.
    LSS = nullptr;
    if (!list)
        return;
    // The window is shown again before the ID goes to it as text, 42 as "42". If the window was
    // gone, the function has already returned and the ID is dropped.
    list->object()->setActive(true);
    if (EndAddTarget)
        EndAddTarget(shell::formatD(ID));
}

// Replaces the whole target list by the window's entries, in their order. Entries that are no
// number are skipped and take no place under the limit: "5", "x", "7" gives 5 and 7. Repeated IDs
// are kept, and an empty list leaves the action without targets.
void PanelAction::setTargetList(const std::vector<std::string>& entries)
{
    AC->targetID.clear();
    for (const std::string& t : entries) {
        if (AC->targetID.size() >= networkLayer::action::maxTargets)
            break;
        if (auto v = shell::parseInt32(t))
            AC->targetID.push_back(*v);
    }
    resetControl();
}

// Picks the control a value is read from. No window is open for this, so nothing is hidden and LSS
// stays untouched.
void PanelAction::pickOrigin()
{
    macroEditor* e = parentME.get();
    if (!e)
        return;
    engine::Handle<PanelAction> self(this);
    e->beginPick([self](std::int32_t ID) {
        if (auto* r = self.get())
            r->pickedOriginControlCallback(ID);
    });
}

void PanelAction::pickedOriginControlCallback(std::int32_t ID)
{
    macroEditor* e = parentME.get();
    if (!e || !e->endPick() || !live())
        return;
    // Written straight into the action, replacing the earlier origin, because no list window has
    // to confirm it.
    AC->valueFromControlID = ID;
    macroEditor::guarded("Macro editor action", [&] { resetControl(); });
}

} // namespace editors
