// The simple action panel: what the selected control's block sends, edited in place.
// One class over two source files: panelActionsScript.cpp (initialisation, redraw, the lists'
// pre-selection, the mode names) and panelActionsEdits.cpp (the edits and the pickers).
#pragma once

#include "actions/model/actionBlock.h"
#include "editmode/ISimpleActionPanel.h"
#include "editors/OwnedWindows.h"
#include "editors/actionBlockShapes.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class templateGlobalManager;

namespace networkLayer {
class templateCtrl;
}

namespace shell {
struct ObjectTemplate;
class PrefabManager;
} // namespace shell

namespace editors {

class IMacroEditor;

// Shows, for the control's record, the row blocks of its block's recognised shape (or of a
// gauge's or inventory's first setter), with the widgets of the reference action's output
// mode; any other shape shows only the macro editor and remove buttons, no block only the
// mode choice. Every edit changes a copy of the project's block and swaps it in, so the
// setter thread never reads a block that changes; the block of that ID thus changes for every
// control sharing it. The row blocks name the edited actions by their place in the block,
// bound again at each redraw. A picker's answer applies only while the panel still shows the
// control and the block it was opened for (else one log line and nothing). Main thread only.
class panelActionsScript : public engine::Component, public editmode::ISimpleActionPanel {
public:
    using CtrlPtr = std::shared_ptr<networkLayer::templateCtrl>;
    using BlockPtr = std::shared_ptr<const networkLayer::actionBlock>;

    // The widgets of one row block N, found by the names that end in N.
    struct RowWidgets {
        engine::Handle<engine::SceneObject> block, contentPanel, extButton, joystickButton, axisButton,
            buttonButton, POVButton, ButtonChangeKey, ButtonChangeModifierKey, InputFieldChangeText,
            ToggleChangeTextEOL;
        engine::Handle<engine::ui::Text> blockText, extButtonText, joystickButtonText, axisButtonText,
            buttonButtonText, POVButtonText, ButtonChangeKeyText, ButtonChangeModifierKeyText;
        engine::Handle<engine::ui::InputField> InputFieldChangeTextInputField;
        engine::Handle<engine::ui::Toggle> ToggleChangeTextEOLToggle;
        // The picker lists the openers show.
        engine::Handle<engine::SceneObject> joystickButtonBlock, axisButtonBlock, buttonButtonBlock,
            POVButtonBlock;
    };

    CtrlPtr ctrl;
    engine::Handle<templateGlobalManager> TGMStatic;
    std::vector<ActionPlace> block1ActionsToModify, block2ActionsToModify, block3ActionsToModify,
        block4ActionsToModify;
    int modifyLevelBlock1 { 0 }, modifyLevelBlock2 { 0 }, modifyLevelBlock3 { 0 }, modifyLevelBlock4 { 0 };
    // Indices in the block's setter list.
    std::vector<int> block1SettersToModify;
    bool initialized { false };
    bool loading { false };

    // The one macro editor window of the app and the component on it that implements
    // IMacroEditor; made by the first panel to initialise.
    static inline engine::Handle<engine::SceneObject> macroEditorWindow;
    static inline engine::Handle<engine::Component> ME;

    engine::Handle<engine::SceneObject> editMacroButton, removeMacroButton, setNewActionButton;
    std::array<RowWidgets, 4> rows;

    void start() override;
    void update() override { }
    // The panel's pickers and questions go when the property window closes over it, in
    // whatever way (its title bar, a load, a clear, the end of edit mode).
    void onDisable() override { owned_.closeAll(); }
    void onDestroy() override { owned_.closeAll(); }

    void resetDisplay(CtrlPtr ctrlArg) override;
    void resetDisplay();
    void macroChanged() { resetDisplay(); }
    void resetCommands();

    static std::string axisToString(networkLayer::axis jaxis);
    std::vector<std::string> getAllJCtrlModeString() const;
    // Throws NotSupportedError("Action type not supported") for any other text.
    static networkLayer::joyCtrlMode getJCtrlModeFromString(const std::string& mode);
    std::optional<std::string> defaultSelected() const;

    // The lists' choices; the toggle's name is the number chosen.
    void setNewJoystick(engine::ui::Toggle* toggle, int block);
    void setNewAxis(engine::ui::Toggle* toggle, int block);
    void setNewButton(engine::ui::Toggle* toggle, int block);
    void setNewPOV(engine::ui::Toggle* toggle, int block);

    void setNewEMTag1() { setNewEMTag(1); }
    void setNewEMTag2() { setNewEMTag(2); }
    void setNewEMTag3() { setNewEMTag(3); }
    void setNewEMTag4() { setNewEMTag(4); }
    void setNewEMTag(int block);

    void setNewKey1() { setNewKey(1, keyText(1)); }
    void setNewKey2() { setNewKey(2, keyText(2)); }
    void setNewKey3() { setNewKey(3, keyText(3)); }
    void setNewKey4() { setNewKey(4, keyText(4)); }
    void setNewKey(int block, const std::string& currentKey);

    void setNewModifierKey1() { setNewModifierKey(1); }
    void setNewModifierKey2() { setNewModifierKey(2); }
    void setNewModifierKey3() { setNewModifierKey(3); }
    void setNewModifierKey4() { setNewModifierKey(4); }
    void setNewModifierKey(int block);

    void setNewInputText1(const std::string& value) { setNewInputText(1, value); }
    void setNewInputText2(const std::string& value) { setNewInputText(2, value); }
    void setNewInputText3(const std::string& value) { setNewInputText(3, value); }
    void setNewInputText4(const std::string& value) { setNewInputText(4, value); }
    void setNewInputText(int block, const std::string& value);

    void setNewInputTextEOL1(bool value) { setNewInputTextEOL(1, value); }
    void setNewInputTextEOL2(bool value) { setNewInputTextEOL(2, value); }
    void setNewInputTextEOL3(bool value) { setNewInputTextEOL(3, value); }
    void setNewInputTextEOL4(bool value) { setNewInputTextEOL(4, value); }
    void setNewInputTextEOL(int block, bool value);

    void setNewAction();
    void editMacro();
    void removeMacro();

    // The block the last redraw showed.
    const BlockPtr& shownBlock() const { return shownBlock_; }
    static IMacroEditor* macroEditor();

private:
    enum class FollowUp { None, RedrawOnly, Setters, Joystick };
    // What a picker was opened for.
    struct Opening {
        std::weak_ptr<networkLayer::templateCtrl> ctrl;
        BlockPtr block;
    };

    void initialise();
    void bindWidgets();
    std::vector<ActionPlace>* actionsOf(int block);
    int levelOf(int block) const;
    bool setterLayout() const;
    std::string keyText(int block) const;
    templateGlobalManager* manager() const;
    BlockPtr projectBlock() const;

    void hideAll();
    void showSetterRow(const networkLayer::actionBlock& block);
    void showActionRows(const networkLayer::actionBlock& block);
    void fillWidgets(RowWidgets& row, unsigned widgets, const networkLayer::action& a, int level);

    // Changes a copy of the shown block (change returns false when it writes nothing) and
    // swaps it in, then the follow-up.
    void editBlock(
        const char* what, const std::function<bool(networkLayer::actionBlock&)>& change, FollowUp followUp);
    // Writes into every action of the block's list; false when the block or level names none.
    void editActions(const char* what, int block,
        const std::function<void(networkLayer::action&, int level)>& write, FollowUp followUp);
    void editSetters(const char* what, const std::function<void(networkLayer::setter&, int level)>& write);
    Opening opening() const;
    // Makes a window from the registry's `prefab` for this panel to own, and gives its picker;
    // none, with one log line naming `what`, when the template is unset or has no such picker.
    template <class Picker>
    Picker* openPicker(shell::ObjectTemplate shell::PrefabManager::*prefab, const char* what);
    bool stillShows(const Opening& opened, const char* what) const;
    void modeChosen(const Opening& opened, const std::vector<std::string>& chosen);
    void applyMode(networkLayer::joyCtrlMode mode);

    BlockPtr shownBlock_;
    OwnedWindows owned_;
};

} // namespace editors
