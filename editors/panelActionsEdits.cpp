// The simple action panel's edits: output choices, pickers, mode choice, macro editor and removal.
#include "actions/model/NotSupportedError.h"
#include "connection/keyNames.h"
#include "documents/templateCtrl.h"
#include "editors/EMTagsSelectorScript.h"
#include "editors/IMacroEditor.h"
#include "editors/levelFields.h"
#include "editors/panelActionsScript.h"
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

// The whole name must be a decimal int32. "12" gives 12, while "", " 3", "12a" and 3000000000 give
// nullopt and a log entry. A null toggle gives nullopt silently. The sign and size of the number
// are not limited further, so "-1" passes.
std::optional<std::int32_t> integerName(const engine::ui::Toggle* toggle)
{
    if (!toggle)
        return std::nullopt;
    const std::string& name = toggle->object()->name();
    std::int32_t n = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, n);
    // from_chars stops at the first character it cannot use and still reports success, so ptr must
    // also have reached the end; for "12a" it stops at the "a".
    if (name.empty() || ec != std::errc() || ptr != end) {
        engine::logError("The chosen entry \"" + name + "\" is not a number; nothing is written.");
        return std::nullopt;
    }
    return n;
}

} // namespace

// Instantiates the chosen template in the panel's scene and returns the Picker component found on
// the new window. Null covers a missing prefab manager, an unset template and a window without
// that component, so callers only need to test the result. A window that does open is registered
// in owned_ here, not by the caller.
template <class Picker>
Picker* panelActionsScript::openPicker(shell::ObjectTemplate shell::PrefabManager::*prefab, const char* what)
{
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    engine::SceneObject* window
        = prefabs && (prefabs->*prefab) ? (prefabs->*prefab).instantiate(object()->scene()) : nullptr;
    auto* picker = window ? window->getComponent<Picker>() : nullptr;
    if (!picker) {
        engine::logError(std::string("No ") + what + " template.");
        // The instance is already in the scene at this point, so it would stay behind as a window
        // nobody controls.
        if (window)
            window->destroy();
        return nullptr;
    }
    owned_.track(window);
    return picker;
}

// The common path of the field edits: fetch the control's block, let change work on a copy, hand
// the copy to the project, then do what followUp asks. A change that returns false drops the copy
// and nothing is written.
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
        // The redraw takes the current block as shownBlock_ and works out the places anew, so the
        // user's next edit starts from a matching state.
        resetDisplay();
        return;
    }
    // Working on a copy leaves the project's block untouched until updateActionBlock, and gives
    // stillShows a new pointer by which to notice the edit.
    std::shared_ptr<actionBlock> edited = current->copy();
    if (!edited || !change(*edited))
        return;
    // This must come after change, because the setters are rebuilt from the actions just written.
    // RedrawOnly and None skip it: the first is used when the setters themselves were edited, the
    // second for text input.
    if (followUp == FollowUp::Setters || followUp == FollowUp::Joystick)
        edited->resetBasicSetters(ctrl->type);
    TGM->updateActionBlock(edited);
    // Without this the next edit would find current different from shownBlock_ and be refused. It
    // matters most for FollowUp::None, where no redraw refreshes the pointer.
    shownBlock_ = edited;
    if (followUp == FollowUp::Joystick)
        TGM->resetJoystickCtrl();
    if (followUp != FollowUp::None)
        resetDisplay();
}

// Applies write to every listed action of one row block, passing that block's level. An unknown
// block number yields a null list and does nothing. Levels outside 1 to 3 stop here, so the write
// callbacks can rely on the range.
void panelActionsScript::editActions(
    const char* what, int block, const std::function<void(action&, int)>& write, FollowUp followUp)
{
    const std::vector<ActionPlace>* list = actionsOf(block);
    const int level = levelOf(block);
    // An empty list writes nothing, so nothing follows either: rebuilding the setters of a
    // gauge's or inventory's block from its (absent) actions would drop the setters it lives by.
    if (!list || list->empty() || level < 1 || level > 3)
        return;
    // A copy, because list points into the panel and a redraw inside editBlock clears and refills
    // that vector.
    const std::vector<ActionPlace> places = *list;
    editBlock(
        what,
        [&](actionBlock& edited) {
            // Places are resolved against the edited copy, not the shown block, so the writes land
            // in the copy. A place that resolves to no action is skipped and the others are still
            // written.
            for (const ActionPlace& place : places)
                if (action* a = actionAt(edited, place))
                    write(*a, level);
            return true;
        },
        followUp);
}

// The counterpart of editActions for controls drawn from setters. Only row block 1 has a setter
// list, so no block number is needed. The follow-up is RedrawOnly because rebuilding the setters
// from the actions would discard what was just written.
void panelActionsScript::editSetters(const char* what, const std::function<void(setter&, int)>& write)
{
    const int level = modifyLevelBlock1;
    if (block1SettersToModify.empty() || level < 1 || level > 3)
        return;
    const std::vector<int> places = block1SettersToModify;
    editBlock(
        what,
        [&](actionBlock& edited) {
            // Indexes are checked against the copy being edited; one out of range is skipped
            // without stopping the rest.
            for (int index : places)
                if (index >= 0 && static_cast<std::size_t>(index) < edited.setters.size())
                    write(edited.setters[static_cast<std::size_t>(index)], level);
            return true;
        },
        FollowUp::RedrawOnly);
}

// A gauge keeps its joystick in its setters, other controls in their actions, hence the two paths.
// Both callbacks dereference joyidOf without a test, relying on editSetters and editActions to
// pass only levels 1 to 3.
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

// Unlike the other number choices, a name outside "1" to "8" is not refused: it writes
// axis::NULL_, which clears the axis. Only a null toggle leaves the axis alone.
void panelActionsScript::setNewAxis(engine::ui::Toggle* toggle, int block)
{
    if (!toggle)
        return;
    const std::string& name = toggle->object()->name();
    axis value = axis::NULL_;
    // The digit is the enum value: '3' - '0' is 3, which axisToString draws as "Z". The length
    // test keeps "12" from being read as axis 1.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '8')
        value = static_cast<axis>(name[0] - '0');
    if (ctrl && ctrl->type == ctrlType::GAUGE) {
        editSetters("Axis", [&](setter& s, int level) { *jaxisOf(s, level) = value; });
        return;
    }
    editActions(
        "Axis", block, [&](action& a, int level) { *jaxisOf(a, level) = value; }, FollowUp::Joystick);
}

// The button number has no per-level variant, so the level is ignored. There is no gauge path
// either: a gauge has an empty action list, and editActions then writes nothing.
void panelActionsScript::setNewButton(engine::ui::Toggle* toggle, int block)
{
    const std::optional<std::int32_t> n = integerName(toggle);
    if (n)
        editActions(
            "Button", block, [&](action& a, int) { a.jbutton = *n; }, FollowUp::Joystick);
}

// Works as setNewButton does: povid is one field for all levels, and a control without listed
// actions is left alone.
void panelActionsScript::setNewPOV(engine::ui::Toggle* toggle, int block)
{
    const std::optional<std::int32_t> n = integerName(toggle);
    if (n)
        editActions(
            "POV", block, [&](action& a, int) { a.povid = *n; }, FollowUp::Joystick);
}

// Records what a picker is opened for, to be compared by stillShows when the answer arrives. The
// control is held weakly, so a waiting picker does not keep a removed one alive. The block is held
// strongly, so its address cannot be reused by a newer block and pass the comparison by chance.
panelActionsScript::Opening panelActionsScript::opening() const
{
    return { ctrl, projectBlock() };
}

// A picker answers later, when the user may have selected another control, reloaded the project or
// edited the block. The answer counts only if the same control is shown and it still has the same
// block object. Two null blocks match, which lets a mode be chosen for a control that has none
// yet. A true result also proves that the manager and ctrl are not null.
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
    auto* picker = openPicker<EMTagsSelectorScript>(
        &shell::PrefabManager::EMTagsSelectorShadingPanel, "EM tag picker");
    if (!picker)
        return;
    // The callback holds a handle instead of this, because the panel may be gone by the time the
    // picker answers; get() then yields null and the answer is dropped.
    engine::Handle<panelActionsScript> self(this);
    const Opening opened = opening();
    picker->LoadControl([self, opened, block](const std::string& tag) {
        panelActionsScript* panel = self.get();
        if (!panel || !panel->stillShows(opened, "EM tag"))
            return;
        // The layout is tested when the answer arrives. For a gauge or an inventory the tag goes
        // to the listed setters and block plays no part.
        if (panel->setterLayout())
            panel->editSetters("EM tag", [&](setter& s, int level) { *EMTagOf(s, level) = tag; });
        else
            panel->editActions(
                "EM tag", block, [&](action& a, int level) { *EMTagOf(a, level) = tag; }, FollowUp::Setters);
    });
}

// Stores the first chosen name as the key of every action listed for the block.
void panelActionsScript::setNewKey(int block, const std::string& currentKey)
{
    if (block < 1 || block > 4)
        return;
    engine::Handle<panelActionsScript> self(this);
    const Opening opened = opening();
    shell::SelectorScript* picker = shell::showKeySelector(object()->scene(), networkLayer::getKeysNames(),
        currentKey, [self, opened, block](std::vector<std::string> chosen) {
            panelActionsScript* panel = self.get();
            // An empty answer keeps the present key. It is tested before stillShows, so it does
            // not log a dropped answer.
            if (chosen.empty() || !panel || !panel->stillShows(opened, "Key"))
                return;
            const Keys key = networkLayer::stringToKey(chosen.front());
            panel->editActions(
                "Key", block, [&](action& a, int) { a.key = key; }, FollowUp::Setters);
        });
    // This selector is not made by openPicker, so it has to be registered in owned_ here.
    if (picker)
        owned_.track(picker->object());
}

// Opens a multiple selection whose answer replaces all four modifier fields of the block's actions
// at once. The pre-selection comes from the first listed action, the same one the row is drawn
// from.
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
    auto* picker = openPicker<shell::SelectorScript>(
        &shell::PrefabManager::SelectorLargeShadingPanel, "modifier key picker");
    if (!picker)
        return;
    engine::Handle<panelActionsScript> self(this);
    const Opening opened = opening();
    picker->loadSelector(
        "Choose Key", networkLayer::getModifierKeysNames(), preselected,
        [self, opened, block](std::vector<std::string> chosen) {
            panelActionsScript* panel = self.get();
            // An empty choice is accepted here, unlike in setNewKey: all four fields become None,
            // which is how modifiers are removed.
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
    // A redraw puts values into the widgets, and their notifications must not come back as edits
    // of the block being drawn.
    if (loading)
        return;
    // FollowUp::None leaves the row as it stands; the widget already shows the new value, and the
    // setters are not rebuilt.
    editActions(
        "Text", block, [&](action& a, int) { a.inputText = value; }, FollowUp::None);
}

void panelActionsScript::setNewInputTextEOL(int block, bool value)
{
    // Needed because setIsOn notifies during a redraw; without it, drawing a control would write
    // to its block.
    if (loading)
        return;
    editActions(
        "End of line", block, [&](action& a, int) { a.inputTextEOL = value; }, FollowUp::None);
}

// Offers the modes that fit the control's type, with the project's default pre-selected if there
// is one. The answer is handled by modeChosen.
void panelActionsScript::setNewAction()
{
    if (!ctrl)
        return;
    auto* picker
        = openPicker<shell::SelectorScript>(&shell::PrefabManager::SelectorShadingPanel, "mode picker");
    if (!picker)
        return;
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

// Turns the chosen name into a mode and applies it, asking first when the project does not have
// that mode enabled. An empty choice, an unknown name or an outdated opening ends it with nothing
// changed.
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
    // Used without a null test because stillShows has just returned true, which requires a
    // manager.
    templateGlobalManager* TGM = manager();
    if (TGM->isTemplateSupportMode(mode)) {
        applyMode(mode);
        return;
    }
    engine::Handle<panelActionsScript> self(this);
    shell::MessageBoxScript* question = shell::MessageBoxScript::open(
        object()->scene(),
        [self, opened, mode](shell::MessageBoxScript::MessageBoxResult result) {
            // The message box answers later still, so the control and block are checked a second
            // time. Any result other than YES leaves both project and control as they were.
            panelActionsScript* panel = self.get();
            if (result != shell::MessageBoxScript::MessageBoxResult::YES || !panel
                || !panel->stillShows(opened, "Mode"))
                return;
            templateGlobalManager* manager = panel->manager();
            manager->enableModeInCurrentTemplate(mode);
            // The mode is queried again after enabling, so a block is made only for a mode the
            // project now reports as supported.
            if (!manager->isTemplateSupportMode(mode)) {
                engine::logError("Mode: the project did not take the mode; no block is made.");
                return;
            }
            panel->applyMode(mode);
        },
        "This mode is currently not enabled for this project, do you wish to enable it?",
        shell::MessageBoxScript::MessageBoxButtons::YesNo);
    if (question)
        owned_.track(question->object());
}

// Makes a basic block for the mode and attaches it to the control. ctrl and the manager are used
// unchecked, so call it only after stillShows has returned true, as both callers do. If
// createBasic returns null, the control keeps its block ID and only the reset and redraw happen.
void panelActionsScript::applyMode(joyCtrlMode mode)
{
    templateGlobalManager* TGM = manager();
    engine::Handle<panelActionsScript> self(this);
    std::shared_ptr<actionBlock> block = actionBlock::createBasic(ctrl->type, mode, false, [self] {
        if (panelActionsScript* panel = self.get())
            panel->resetDisplay();
    });
    if (block) {
        // Appending comes before the assignment, so the project already holds the block when the
        // control starts to refer to it.
        TGM->appendActionBlock(block);
        ctrl->actionBlockID = block->ID;
        TGM->publishView();
    }
    TGM->resetJoystickCtrl();
    resetDisplay();
}

// Opens the editor window that initialise() prepared. The window or the editor is missing if the
// template was, and then only a log entry results.
void panelActionsScript::editMacro()
{
    engine::SceneObject* window = macroEditorWindow.get();
    IMacroEditor* editor = macroEditor();
    if (!window || !editor || !ctrl) {
        engine::logError("No macro editor to open.");
        return;
    }
    // The control is loaded while the window is still hidden, so a load that ends early never
    // shows it.
    editor->loadWindow(ctrl);
    // An opening that ended early (no mode fits the control) leaves the window hidden.
    if (!editor->opened())
        return;
    window->setAsLastSibling();
    window->setActive(true);
}

// Detaches the block by setting the control's block ID to -1; the block record itself is not
// touched here. The ID is changed before the view is published and the panel redrawn, since the
// redraw looks the block up by it.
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
