// Clips drawing and hits of everything below it to its own rectangle.
#pragma once

#include "engine/Component.h"

namespace engine::ui {

// The clip is the screen-space bounding box of the rect, so it is exact for unrotated
// rects, which is how scroll views are laid out.
class RectMask2D : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine::ui
