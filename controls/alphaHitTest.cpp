// The hit-test switch: the images' minimum alpha follows the flag.
#include "controls/alphaHitTest.h"

#include "engine/Log.h"

#include <cmath>

void alphaHitTest::setAlphaHitTestActivated(bool value)
{
    activated = value;
    apply(value ? alphaHitTestThreshold : 0.0f);
}

void alphaHitTest::start()
{
    // The threshold may have been set after the flag: it is in force from the first frame.
    if (activated)
        apply(alphaHitTestThreshold);
}

void alphaHitTest::apply(float threshold)
{
    // A threshold that is not a number would make every pixel refuse or take touches at
    // random; the images keep what they have.
    if (!std::isfinite(threshold)) {
        engine::logError("Hit-test threshold is not a finite number; the images keep theirs");
        return;
    }
    for (const auto& h : images)
        if (auto* image = h.get())
            image->setAlphaHitTestMinimumThreshold(threshold);
}
