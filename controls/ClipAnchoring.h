// Left, centre, right or stretched placement of a clip widget's picture over its button.
#pragma once

#include "engine/RectTransform.h"
#include "engine/ui/AspectRatioFitter.h"

// The four flags of a clip widget; at most one is true after any setter.
struct ClipAnchorFlags {
    bool left { false };
    bool centre { false };
    bool right { false };
    bool strech { false };
};

enum class ClipAnchor { Left, Centre, Right, Stretch };

// Setting a placement to true switches the fitter on in its mode, moves the anchors (the
// fitter off while they move, offsets zeroed) and leaves that flag alone set; setting it
// to false only clears its own flag. Either component may be missing.
void setClipAnchor(ClipAnchorFlags& flags, ClipAnchor which, bool value,
    engine::ui::AspectRatioFitter* fitter, engine::RectTransform* rect);

// Clears the flags, switches the fitter off, sets both anchors with zero offsets and
// switches the fitter on again when asked.
void anchorClipRect(ClipAnchorFlags& flags, glm::vec2 max, glm::vec2 min, bool enableAspectRatioFiter,
    engine::ui::AspectRatioFitter* fitter, engine::RectTransform* rect);
