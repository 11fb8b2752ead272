// One row of the macro editor's chain: a node's wait, its action rows, and the node and
// action operations.
#pragma once

#include "actions/model/actionNode.h"
#include "documents/base/DocumentEnums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "shell/PrefabManager.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine::ui {
class InputField;
}

namespace editors {

class macroEditor;

// Made from PrefabManager::PanelActionNode by the editor's rebuild and bound once with
// loadControl; it edits the node in place. The wait is shown in milliseconds of fixed ticks.
// Every handler first checks that the row is still drawn and its node still in the
// editor's block: a row destroyed by a rebuild lives to the frame's end, its node not.
// Main thread only.
class PanelActionNode : public engine::Component {
public:
    using NodeCallback = std::function<void(networkLayer::actionNode*)>;

    networkLayer::actionNode* AN { nullptr };
    networkLayer::ctrlType CT { networkLayer::ctrlType::NULL_ };
    NodeCallback addCallback, removeCallback, moveUpCallback, moveDownCallback;
    engine::Handle<macroEditor> parentME;
    engine::Handle<shell::PrefabManager> PM;
    engine::Handle<engine::SceneObject> InputFieldWaitTime;
    engine::Handle<engine::ui::InputField> InputFieldWaitTimeInputField;
    engine::Handle<engine::SceneObject> PanelActionNodeActions;
    // The editor's drawing of the block this row was made for; a row of another is never reused.
    std::uint64_t rowEpoch { 0 };

    void loadControl(networkLayer::actionNode* ANArg, networkLayer::ctrlType CTArg,
        NodeCallback addCallbackArg, NodeCallback removeCallbackArg, macroEditor* parentMEArg,
        NodeCallback moveUpCallbackArg, NodeCallback moveDownCallbackArg);
    void waitTickChanged(const std::string& text);

    void ButtonAddActionNodeClick();
    void ButtonRemoveActionNodeClick();
    void ButtonMoveUpClick();
    void ButtonMoveDownClick();
    void ButtonAddActionEmptyClick();

    void AddAction(networkLayer::action* AC);
    void removeAction(networkLayer::action* AC);
    void moveUpAction(networkLayer::action* AC);
    void moveDownAction(networkLayer::action* AC);
    void loadActions();

    // Whether the row is drawn and its node is still part of the edited block.
    bool live() const;

private:
    double tickSeconds() const;
    std::int32_t indexOf(const networkLayer::action* AC) const;
};

} // namespace editors
