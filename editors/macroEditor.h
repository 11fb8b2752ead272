// The macro editor: a control's roots, the chain under the current root with its value gates,
// and the doors to the setter and axis-curve windows, all on a private copy of its block.
#pragma once

#include "actions/model/actionBlock.h"
#include "documents/templateCtrl.h"
#include "editors/IMacroEditor.h"
#include "editors/SelectorActivatorScript.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "shell/PrefabManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class InputField;
class Text;
class Toggle;
} // namespace engine::ui

namespace networkLayer {
class template_;
}

namespace editors {

// One per run, made hidden from PrefabManager::macroShadingPanel and reused. loadWindow
// opens it on a copy of the control's stored block; a control without one first gets a new
// block, made, appended and referenced at once, and the editor edits a copy of that too.
// OK stores the copy into the project the editor was opened for (replacing every block of
// its ID) and calls dataChanged; Cancel stores it only for a block made at this opening,
// which then keeps its changes. A load or clear of the project, leaving edit mode, or
// forceClose() closes the editor as Cancel does, with every window opened from it; after a
// load or clear nothing is stored. Rows and picker answers re-find what they edit and do
// nothing once it is gone. Values outside the name tables are kept; the redraw or handler
// that meets one ends there with a log line. Main thread only.
class macroEditor : public engine::Component, public IMacroEditor {
public:
    using Records = SelectorActivatorScript::Records;

    // One entry of the breadth-first search of a node removal.
    struct ANSearch {
        networkLayer::actionNode* AN { nullptr };
        networkLayer::actionNode* parentAN { nullptr };
    };

    std::shared_ptr<networkLayer::actionBlock> AB;
    networkLayer::actionNode* currentlyEditedAN { nullptr };
    std::shared_ptr<networkLayer::templateCtrl> ctrl;
    engine::Handle<shell::PrefabManager> PM;
    std::function<void()> dataChanged;
    bool initialized { false };
    bool loading { true };

    engine::Handle<engine::SceneObject> ButtonCurrentTrigger;
    engine::Handle<engine::ui::Text> ButtonCurrentTriggerText;
    engine::Handle<engine::SceneObject> ButtonAddActionNodeEmpty;
    engine::Handle<engine::SceneObject> ContentPanelActionNodes;
    engine::Handle<engine::SceneObject> ButtonAxis;
    engine::Handle<engine::SceneObject> ButtonSetters;
    engine::Handle<engine::SceneObject> ButtonTriggerGate1;
    engine::Handle<engine::SceneObject> ButtonTriggerGate2;
    engine::Handle<engine::ui::Toggle> ToggleMultiValue;
    engine::Handle<engine::SceneObject> PanelTriggerValue1;
    engine::Handle<engine::SceneObject> PanelTriggerValue23;
    // Index 0 to 2 stand for the parts numbered 1 to 3.
    std::array<engine::Handle<engine::SceneObject>, 3> PanelTriggerBetween, PanelTriggerMore,
        PanelTriggerLess, PanelTriggerEquals;
    std::array<engine::Handle<engine::ui::InputField>, 3> InputFieldTriggerBetweenMore,
        InputFieldTriggerBetweenLess, InputFieldTriggerMore, InputFieldTriggerLess, InputFieldTriggerEquals;
    std::array<engine::Handle<engine::ui::Text>, 3> TextTriggerValue;
    std::array<engine::Handle<engine::ui::Toggle>, 3> ToggleTriggerValueEnable, ToggleOriginalValue;

    // IMacroEditor.
    void loadWindow(std::shared_ptr<networkLayer::templateCtrl> ctrlArg) override;
    bool opened() const override { return opened_; }
    void setDataChanged(std::function<void()> redraw) override { dataChanged = std::move(redraw); }

    void init();

    static Records getAllTriggerSDB();
    // One record per root, tagged with it (an actionNode*), the current root selected.
    Records getCurrentlyActiveTriggersSDB() const;

    void loadCurrentActionNode();
    void Clear();
    void setTriggerData();

    void ButtonCurrentTriggerClick();
    void triggersSet(const Records& activeTriggers, const Records& selectedTriggers);

    void addActionNode();
    void addActionNode(networkLayer::actionNode* to);
    void moveActionNodeUp(networkLayer::actionNode* node);
    void moveActionNodeDown(networkLayer::actionNode* node);
    void removeActionNode(networkLayer::actionNode* node);

    // Value i (0 to 2) of the current root.
    void setMin(int i, const std::string& text);
    void setMax(int i, const std::string& text);
    void setEquals(int i, const std::string& text);
    void enableValue(int i, bool on);
    void originalValue(int i, bool on);
    void setMin1(const std::string& t) { setMin(0, t); }
    void setMin2(const std::string& t) { setMin(1, t); }
    void setMin3(const std::string& t) { setMin(2, t); }
    void setMax1(const std::string& t) { setMax(0, t); }
    void setMax2(const std::string& t) { setMax(1, t); }
    void setMax3(const std::string& t) { setMax(2, t); }
    void setEquals1(const std::string& t) { setEquals(0, t); }
    void setEquals2(const std::string& t) { setEquals(1, t); }
    void setEquals3(const std::string& t) { setEquals(2, t); }
    void enableValue1(bool on) { enableValue(0, on); }
    void enableValue2(bool on) { enableValue(1, on); }
    void enableValue3(bool on) { enableValue(2, on); }
    void originalValue1(bool on) { originalValue(0, on); }
    void originalValue2(bool on) { originalValue(1, on); }
    void originalValue3(bool on) { originalValue(2, on); }
    void displayGateMode();
    void changeGateMode();

    void modifySettersClick();
    void modifyAxisClick();
    void OKClick();
    void cancelClick();

    // Closes as Cancel does, with every window opened from here; after a load or clear of the
    // project it stores nothing.
    void forceClose();
    // The same for the editor of this run, if one is open; for the places that force the
    // property window closed.
    static void forceCloseOpenEditor();

    // The node rows drawn so far show nodes of a block that is gone: the next drawing makes
    // every row afresh.
    void newRows() { ++rowEpoch_; }
    // Sizes the node list to its rows, for the scroll view.
    void fitContent();
    // For the rows. A window opened from the editor, closed with it.
    void trackWindow(engine::SceneObject* window);
    // Pick mode on for a row: the editor hides until endPick.
    void beginPick(std::function<void(std::int32_t)> callback);
    // Whether the editor is open but hidden while a control is picked.
    bool hiddenForPick() const { return contentHidden_; }
    // Pick mode off; the editor shows again. False when the editor closed meanwhile (the
    // answer then goes nowhere).
    bool endPick();
    // Whether the node or action is part of the block being edited.
    bool holds(const networkLayer::actionNode* node) const;
    bool holds(const networkLayer::action* act) const;
    // The project's type bits, 0 without a project.
    static networkLayer::templateType projectBits();

    // Runs a UI handler: a not-supported value (or any error) ends it with a log line.
    template <class F> static void guarded(const char* where, F&& handler);
    static void tell(engine::Scene& scene, const std::string& message);

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    std::vector<std::unique_ptr<networkLayer::actionNode>>* roots();
    std::ptrdiff_t rootIndex(const networkLayer::actionNode* node) const;
    bool roomForNode(const char* what) const;
    void afterNodeChange();
    void applyButtonsForType();
    // Whether the project, or edit mode, changed since opening.
    bool projectGone() const;
    bool editModeLeft() const;
    void close(bool storeNewBlock);
    void closeSubWindows();
    void showContent(bool on);
    void reloadMadeBlock(std::int32_t ID, std::uint64_t opening);
    engine::SceneObject* makeWindow(const shell::ObjectTemplate& t, const char* what);

    bool opened_ { false };
    bool madeAtOpening_ { false };
    bool hadProject_ { false };
    bool editModeAtOpening_ { false };
    bool pickPending_ { false };
    bool contentHidden_ { false };
    std::uint64_t opening_ { 0 };
    std::uint64_t rowEpoch_ { 0 };
    std::weak_ptr<networkLayer::template_> openedFor_;
    std::vector<engine::Handle<engine::SceneObject>> subWindows_;
    static inline engine::Handle<macroEditor> instance_;
};

} // namespace editors

#include "editors/macroEditor.inl"
