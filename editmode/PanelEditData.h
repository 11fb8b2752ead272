// The panel's section of the property window: its toggle group and its two stacking layouts.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Toggle;
class ToggleGroup;
} // namespace engine::ui

// On the window's "panelParam" section. Edits the selected panel's content panel, held by
// handle in editedContentPanel (with its toggle group) until the next PanelInit. Switching a
// stack off leaves the children where the layout had placed them, held by anchors alone.
// Main thread.
class PanelEditData : public engine::Component, public editmode::IPropertySection {
public:
    engine::Handle<engine::ui::Toggle> toggleGroupToggle, horizontalStackToggle, verticalStackToggle;

    static inline engine::Handle<engine::SceneObject> editedContentPanel;
    static inline engine::Handle<engine::ui::ToggleGroup> editedToggleGroup;

    void Init(networkLayer::ctrlType type) override;
    void PanelInit();
    void SetToggleGroup();
    void SetHorizontalStack();
    void SetVerticalStack();
    // Re-expresses every child of the content panel by anchors, offsets zero, through the
    // screens' own rule; nothing without the screens.
    void SetAnchor();
};
