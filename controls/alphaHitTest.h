// Lets touches on the transparent parts of a control's images pass to what lies below.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

#include <array>

// The threshold is applied when the test is switched on, and again on the next frame after
// init is cleared (the property editor clears it when it changes the threshold).
class alphaHitTest : public engine::Component {
public:
    std::array<engine::Handle<engine::ui::Image>, 3> images;
    float alphaHitTestThreshold { 1 };
    bool init { false };

    bool AlphaHitTestActivated() const { return activated; }
    void setAlphaHitTestActivated(bool value);
    void update() override;

private:
    void apply(float threshold);
    bool activated { false };
};
