// Switching the alpha hit test of a control's images.
#include "controls/alphaHitTest.h"

// Writes one threshold to whichever images are set. Switching the test off writes 0, and update
// writes the threshold again while active with init cleared.
void alphaHitTest::apply(float threshold)
{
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
