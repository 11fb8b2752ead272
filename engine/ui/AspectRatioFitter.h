// Keeps a rect at a width-to-height ratio, by one side or within its parent.
#pragma once

#include "engine/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutMath.h"

namespace engine::ui {

// Zero or invalid sizes and ratios leave the rect as it is (never a NaN rect).
class AspectRatioFitter : public engine::Component, public LayoutController {
public:
    AspectMode aspectMode() const { return mode_; }
    void setAspectMode(AspectMode mode);
    float aspectRatio() const { return ratio_; }
    void setAspectRatio(float ratio);

    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
    void onEnable() override { markDirty(); }
    void onRectTransformDimensionsChange() override { markDirty(); }

private:
    void markDirty();
    void apply(int axis);

    AspectMode mode_ { AspectMode::None };
    float ratio_ { 1.0f };
};

} // namespace engine::ui
