// Makes the transparent pixels of a control's images let touches through.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

#include <vector>

// While on, every image of `images` takes alphaHitTestThreshold as the least alpha a
// touch needs; while off, 0 (the whole rect takes touches). Setting the threshold alone
// changes no image until the flag is set again or the first frame. Main thread only.
class alphaHitTest : public engine::Component {
public:
    std::vector<engine::Handle<engine::ui::Image>> images;
    float alphaHitTestThreshold { 0.8f };

    bool AlphaHitTestActivated() const { return activated; }
    void setAlphaHitTestActivated(bool value);

    void start() override;

private:
    void apply(float threshold);
    bool activated { false };
};
