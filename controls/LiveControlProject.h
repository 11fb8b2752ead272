// What the live controls need of the project manager, which implements it and publishes itself.
#pragma once

#include "actions/model/actionBlock.h"
#include "documents/screenData.h"
#include "documents/templateCtrl.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class SceneObject;
}

// Main thread only. `instance` is null while no project manager stands: the controls then
// find no record and no block, and do nothing.
class LiveControlProject {
public:
    virtual ~LiveControlProject() = default;

    // The project's block with that ID; null for -1 or an ID no block has.
    virtual std::shared_ptr<const networkLayer::actionBlock> actionBlockOf(std::int32_t ID) = 0;
    // The registered record of the object; a detached record of type NULL_ otherwise.
    virtual std::shared_ptr<networkLayer::templateCtrl> recordOf(engine::SceneObject* GO) = 0;
    // The live control with that ID and its record; false when none is registered.
    virtual bool controlWithID(
        std::int32_t ID, engine::SceneObject*& GO, std::shared_ptr<networkLayer::templateCtrl>& ctrl)
        = 0;
    // The objects of the live controls of that type, in registration order.
    virtual std::vector<engine::SceneObject*> controlsOfType(networkLayer::ctrlType type) = 0;
    // Folds every live control's rect into anchors (setAnchorOfAllControls).
    virtual void anchorAllControls() = 0;
    // Raised with true once a loaded project's controls are active.
    virtual engine::Signal<bool>& projectLoaded() = 0;
    // The loaded project's game and name; none when no project is loaded.
    virtual std::optional<std::pair<std::string, std::string>> loadedProjectKey() = 0;
    // Takes the lowest free render layer of the 3D model widgets; 10, taking nothing, when
    // none is left.
    virtual std::int32_t AvailableMeshLayer() = 0;
    // Gives a layer above 9 back.
    virtual void FreedMeshLayer(std::int32_t layer) = 0;

    // The record registered for the object; null when it is no registered control.
    std::shared_ptr<networkLayer::templateCtrl> registeredRecordOf(engine::SceneObject* GO)
    {
        auto record = recordOf(GO);
        return record && record->type != networkLayer::ctrlType::NULL_ ? record : nullptr;
    }

    static inline LiveControlProject* instance = nullptr;
};

// The assignment panel of edit mode (filled by the assignment list); null: nothing to fill.
class IAssignmentPanel {
public:
    virtual ~IAssignmentPanel() = default;
    virtual void getAssignmentOfControl(engine::SceneObject* GO) = 0;
    static inline IAssignmentPanel* instance = nullptr;
};

// The image picker (ResourcesManager.activateWindow): writes the chosen resource's name into
// the record's background and shows its sprite on `preview`; null: no picker yet.
class IImagePicker {
public:
    virtual ~IImagePicker() = default;
    virtual void activateWindow(std::shared_ptr<networkLayer::screenData> record,
        engine::Handle<engine::ui::Image> preview, int sortingOrder, bool screenButton)
        = 0;
    static inline IImagePicker* instance = nullptr;
};

// The drag manager of edit mode; null: no drag is ever in progress.
class IDragState {
public:
    virtual ~IDragState() = default;
    virtual bool dragOn() = 0;
    static inline IDragState* instance = nullptr;
};
