// Explicit minimum, preferred and flexible sizes for one child of a layout group.
#pragma once

#include "engine/Component.h"
#include "engine/ui/LayoutSource.h"

namespace engine::ui {

// Values below 0 are unset and leave the size to the object's other sources.
class LayoutElement : public engine::Component, public LayoutSource {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void setIgnoreLayout(bool value);
    float minWidth() const { return values_[0]; }
    void setMinWidth(float v) { set(0, v); }
    float minHeight() const { return values_[3]; }
    void setMinHeight(float v) { set(3, v); }
    float preferredWidth() const { return values_[1]; }
    void setPreferredWidth(float v) { set(1, v); }
    float preferredHeight() const { return values_[4]; }
    void setPreferredHeight(float v) { set(4, v); }
    float flexibleWidth() const { return values_[2]; }
    void setFlexibleWidth(float v) { set(2, v); }
    float flexibleHeight() const { return values_[5]; }
    void setFlexibleHeight(float v) { set(5, v); }

    LayoutSizes layoutSizes(int axis) const override;
    int layoutPriority() const override { return 1; }

    void onEnable() override { markDirty(); }
    void onDisable() override { markDirty(); }

private:
    void set(int index, float value);
    void markDirty();

    bool ignoreLayout_ { false };
    // min, preferred, flexible width; then the same for height.
    float values_[6] = { -1, -1, -1, -1, -1, -1 };
};

} // namespace engine::ui
