// The multi-position switch's section of the property window: its mode, its positions' rows
// with their order, adding a position and the selected control's background image.
#pragma once

#include "documents/templateCtrl.h"
#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "shell/PrefabManager.h"

#include <functional>

class MultiSwitchRenderer;

namespace engine::ui {
class Toggle;
}

// On the "MultiSwitchRendererParam" section; opened for the switch itself and for any of its
// positions, whose switch it then edits. Every change reaches the live switch at once; the
// project manager stores mode and order when it saves. Main thread.
class MuiltiSwitchEditPanelScript : public engine::Component, public editmode::IPropertySection {
public:
    // Set when the section is built. The two mode toggles share a group that keeps one on.
    engine::Handle<engine::SceneObject> ContentPanelTrans;
    shell::ObjectTemplate ManageMSPositionPrefab;
    engine::Handle<engine::ui::Toggle> msAsToggleGroupeTG, msAsButtonClick;
    // Told the number of rows after each rebuild, so the section can grow to show them all.
    std::function<void(int rows)> onRowsChanged;

    // Found by Init.
    engine::Handle<MultiSwitchRenderer> MSR;
    engine::Handle<engine::SceneObject> switchPosListGO;
    networkLayer::ctrlType oldCtrlType { networkLayer::ctrlType::NULL_ };

    // The switch: the selected control's own for a switch, else the first above it. With no
    // switch (a position with none above it): no rows, and a log line.
    void Init(networkLayer::ctrlType ctrlType) override;
    // One row per position, hidden ones included, in their order.
    void creatSwitchPosMenus();
    // A new, hidden position at the end with a block of its own, then the rows again. With no
    // position template nothing changes.
    void AddSwitchPos();
    // The switch's mode := the toggle-group toggle. Leaving toggle-group mode releases the
    // position it held pressed (the release runs once edit mode is over).
    void MSAsToggleGroupe();
    // The image picker for the selected control's background image.
    void ImageSwapInactive();

private:
    bool loading_ { false };
};
