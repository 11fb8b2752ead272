// The editor sections of the property window as the window sees them; the per-type editors
// implement these, so the window opens, fills and closes them without depending on them.
#pragma once

#include "documents/templateCtrl.h"
#include "engine/Handle.h"
#include "link/installedInstance.h"

namespace engine {
class SceneObject;
}

namespace editmode {

// A component on (or under) a section object of the window. Each takes the selected control
// (Edit::contextualMenuParent) itself. A section without one shows without being filled.
// Main thread.
class IPropertySection {
public:
    virtual ~IPropertySection() = default;
    // Fills the section for the selected control, of type `type`.
    virtual void Init(networkLayer::ctrlType type) = 0;
};

// The button-look section of push buttons.
class IButtonLookSection {
public:
    virtual ~IButtonLookSection() = default;
    // Fills the section; true when the button shows a label of its own while pressed.
    virtual bool InitButton() = 0;
};

// The toggle section of toggle buttons.
class IToggleSection {
public:
    virtual ~IToggleSection() = default;
    // Fills the section; true when the toggle shows a label of its own while on.
    virtual bool InitToggle() = 0;
    // The picker gave the toggle's edited image a new colour.
    virtual void ImageColorChanged() = 0;
};

// The section that adds a linked panel to a toggle button or a mesh holder.
class ILinkedPanelSection {
public:
    virtual ~ILinkedPanelSection() = default;
    virtual void setLinkedGO(engine::Handle<engine::SceneObject> control) = 0;
};

// The screen-button editor, a window of its own; installed by app/. Unset, closing it is
// skipped. Main thread.
class IScreenButtonEditor {
public:
    virtual ~IScreenButtonEditor() = default;
    virtual void ForceClose() = 0;

    static inline installedInstance<IScreenButtonEditor> instance;
};

} // namespace editmode
