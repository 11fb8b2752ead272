// Keeps the property window's column of sections as tall as the sections shown in it.
#pragma once

#include "engine/Component.h"

// On the scrolled content that holds the sections, beside its vertical layout group: late in
// each frame its height becomes the group's preferred height, so the window scrolls over
// exactly the sections of the control it shows. Main thread.
class SectionColumnFitter : public engine::Component {
public:
    void lateUpdate() override;
};
