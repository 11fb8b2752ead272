// Switching the alpha hit test of a control's images.
#include "controls/alphaHitTest.h"

#include "engine/Log.h"

#include <cmath>

void alphaHitTest::apply(float threshold)
{
    // A threshold that is not a number would make every pixel refuse or take touches at
    // random; the images keep what they have.
    if (!std::isfinite(threshold)) {
        engine::logError("Hit-test threshold is not a finite number; the images keep theirs");
        return;
    }
    for (auto& image : images)
        if (auto* i = image.get())
            i->setAlphaHitTestMinimumThreshold(threshold);
}

void alphaHitTest::setAlphaHitTestActivated(bool value)
{
    activated = value;
    apply(value ? alphaHitTestThreshold : 0.0f);
}

void alphaHitTest::update()
{
    if (activated && !init) {
        apply(alphaHitTestThreshold);
        init = true;
    }
}
