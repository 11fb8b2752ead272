// The property window's section for a one-axis slider: its spring and the colours it shows.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Image;
class InputField;
class Toggle;
} // namespace engine::ui
class sliderExtendedFunctions;

// Edits the selected control's sliderExtendedFunctions at once. The rest point shows in
// percent and takes any number, clamped to 0..100; the force takes any number. Text that
// does not parse in the device's culture changes nothing and stays in its field. The swatches
// only show the colours; the image buttons open the resource picker for the slots the
// factory paints the handle, fill and background from. Main thread.
class Slider1DEditData : public engine::Component, public editmode::IPropertySection {
public:
    engine::Handle<engine::ui::Toggle> springToCenter;
    engine::Handle<engine::ui::InputField> springCenter, springForce;
    engine::Handle<engine::ui::Image> buttonImageHandleColor, buttonImageFillColor,
        buttonImageBackgroundColor;

    static inline engine::Handle<sliderExtendedFunctions> editedSlider;
    // The selected control the slider belongs to.
    static inline engine::Handle<engine::SceneObject> editedControl;

    void Init(networkLayer::ctrlType type) override;
    void InitSlider1D();
    void SetSpringToCenter();
    void SetSpringCenter();
    void SetSpringForce();
    void ImageSwapHandle();
    void ImageSwapFill();
    void ImageSwapBackground();
};
