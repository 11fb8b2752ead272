// The hat switch's section of the property window: the colours and images of its four parts.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class POV;

namespace engine::ui {
class Image;
}

// On the "POVParam" section. Every change reaches the live hat at once; the colours and
// images reach the record when the project is saved. The images are those the factory paints
// for the hat's texture slots. Main thread.
class POVEditData : public engine::Component, public editmode::IPropertySection {
public:
    // The swatches, set when the section is built.
    engine::Handle<engine::ui::Image> handleColorButton, centerZoneColorButton, middleZoneColorButton,
        outerZoneColorButton;
    // The hat being edited.
    static inline engine::Handle<POV> povScript;

    // The first hat below the selected control; each swatch takes its part's colour. A
    // selection without a hat leaves the section as it was, with a log line.
    void POVInit();
    void Init(networkLayer::ctrlType) override { POVInit(); }

    void SethandleColor();
    void SetCenterColor();
    void SetMiddleColor();
    void SetOuterColor();
    void ImageSwapHandle();
    void ImageSwapCenter();
    void ImageSwapMiddle();
    void ImageSwapOuter();
};
