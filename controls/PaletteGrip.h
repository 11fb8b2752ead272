// The invisible face over a palette entry's drag handle that takes every press for it.
#pragma once

#include "engine/Component.h"

#include <string_view>

namespace engine {
class SceneObject;
}

// A palette entry is only ever picked up: whatever its parts do with touches once placed
// (a slider's own drag, a gauge's bar, parts that let rays through), presses on the entry
// must reach its drag handle. The grip is a transparent picture stretched over the handle's
// object and drawn above its parts, blocking rays whatever the groups above it say; the pointer routing then
// finds the handle as the nearest drag handler. It keeps itself the last child but for the resize handle, so
// parts added later stay below.
class PaletteGrip : public engine::Component {
public:
    static constexpr const char* objectName = "PaletteGrip";
    // The edit-mode resize handle a control template may carry, kept above the grip.
    static constexpr std::string_view resizeHandleName = "ResizeHandle";

    // Puts a grip over `handleObject`, or takes it away; nothing when already so.
    static void set(engine::SceneObject& handleObject, bool on);

    void update() override;
};
