// The property window's section for a tilt control: both axes' bands, inversion, smoothing, looks.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Image;
class InputField;
class Toggle;
} // namespace engine::ui
class AcceleroAngle;

// Edits the selected control's AcceleroAngle at once. Ranges and centres take any number (a
// range of 0 included: the control maps it as a step); one smoothing weight goes to both
// axes. Text that does not parse in the device's culture changes nothing. The Z bar's images
// are the slots numbered 1 and the X bar's those numbered 2, as the factory paints them.
// Main thread.
class AcceleroEditData : public engine::Component, public editmode::IPropertySection {
public:
    engine::Handle<engine::ui::Toggle> invertZ, invertX;
    engine::Handle<engine::ui::InputField> rangeZ, centerZ, rangeX, centerX, smooth;
    engine::Handle<engine::ui::Image> colorButtonFillZ, colorButtonBackgroundZ, colorButtonFillX,
        colorButtonBackgroundX;

    static inline engine::Handle<AcceleroAngle> editedAccelero;
    static inline engine::Handle<engine::SceneObject> editedControl;

    void Init(networkLayer::ctrlType type) override;
    void SetInvertZ();
    void SetInvertX();
    void SetRangeZ();
    void SetCenterZ();
    void SetRangeX();
    void SetCenterX();
    void SetSmooth();
    void SetColorFillZ();
    void SetColorBackgroundZ();
    void SetColorFillX();
    void SetColorBackgroundX();
    void ImageSwapFillZ();
    void ImageSwapBackgroundZ();
    void ImageSwapFillX();
    void ImageSwapBackgroundX();
};
