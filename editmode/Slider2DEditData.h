// The property window's section for a two-axis slider: spring, rest point, auto-centre, looks.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Image;
class InputField;
class Toggle;
} // namespace engine::ui
class ResourcesManager;
class Slider2D;

// Edits the selected control's pad (its first Slider2D) at once. The rest point shows in whole
// percent and takes any number, clamped to 0..100 percent, after which the pad re-reads its
// sizes; the force takes any number. Text that does not parse in the device's culture
// changes nothing. A colour button's row is drawn last before the picker opens. Main thread.
class Slider2DEditData : public engine::Component, public editmode::IPropertySection {
public:
    engine::Handle<engine::ui::Toggle> springToCenter2D;
    engine::Handle<engine::ui::InputField> springForce2D, springCenterX, springCenterY;
    engine::Handle<engine::ui::Toggle> slidingPanelOn, autoCenterX, autoCenterY;
    engine::Handle<engine::ui::Image> handle2DButton, dragAreaButton, backgroud2DButton;

    static inline engine::Handle<ResourcesManager> RM;
    static inline engine::Handle<Slider2D> editedSlider, slider2DScript;
    static inline engine::Handle<engine::SceneObject> editedControl;

    void start() override;
    void Init(networkLayer::ctrlType type) override;
    void InitSlider2D();
    void SetSpringToCenter2D();
    void SetSpringCenterX();
    void SetSpringCenterY();
    void SetSpringForce2D();
    void SetSlidingPanelOn();
    void SetAutoCenterX();
    void SetAutoCenterY();
    void SetHandleColor2D();
    void SetDragAreaColor2D();
    void SetBackgroundColor2D();
    void ImageSwapHandle2D();
    void ImageSwapDragArea2D();
    void ImageSwapBackground2D();
};
