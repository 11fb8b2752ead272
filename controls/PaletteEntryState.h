// Whether a control is a palette entry, as its drag handle knows; edit mode's DragPanel implements it.
#pragma once

#include "engine/Component.h"
#include "engine/SceneObject.h"

#include <optional>

// Found in a control's tree. A control whose tree has none is a placed control.
class PaletteEntryState {
public:
    virtual ~PaletteEntryState() = default;
    virtual bool isTemplate() const = 0;

    // Whether the first drag handle in the tree (inactive parts included) marks a palette
    // entry; none when the tree has no drag handle.
    static std::optional<bool> paletteEntryIn(const engine::SceneObject& root)
    {
        for (auto* component : root.getComponentsInChildren<engine::Component>(true))
            if (auto* entry = dynamic_cast<const PaletteEntryState*>(component))
                return entry->isTemplate();
        return std::nullopt;
    }
};
