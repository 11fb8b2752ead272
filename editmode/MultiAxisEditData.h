// The property window's section for a three-axis slider: its spring and the looks of its parts.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <array>

namespace engine::ui {
class Image;
class InputField;
class Toggle;
} // namespace engine::ui
class MultiAxisSlider;
class ResourcesManager;

// Edits the selected control's MultiAxisSlider at once; the force takes any number that
// parses in the device's culture. The three zero marks share one colour and one image pick.
// An axis button's row is drawn last before the picker opens. Main thread.
class MultiAxisEditData : public engine::Component, public editmode::IPropertySection {
public:
    engine::Handle<engine::ui::Toggle> springToCenter;
    engine::Handle<engine::ui::InputField> springForce;
    engine::Handle<engine::ui::Image> handleColorButton, backgroundColorButton, ZerosColorButton;
    engine::Handle<engine::ui::Image> axis1FillColorButton, axis2FillColorButton, axis3FillColorButton;
    engine::Handle<engine::ui::Image> axis1BackgroundButton, axis2BackgroundButton, axis3BackgroundButton;

    static inline engine::Handle<ResourcesManager> RM;
    static inline engine::Handle<MultiAxisSlider> multiAxisSliderScript;
    static inline engine::Handle<engine::SceneObject> editedControl;

    void start() override;
    void Init(networkLayer::ctrlType type) override;
    void InitMultiAxis();
    void SetSpringToCenter();
    void SetSpringForce();
    void SethandleColor();
    void SetBackgroundColor();
    // `axis` 0..2; another does nothing.
    void SetAxisFillColor(int axis);
    void SetAxisBackgroundColor(int axis);
    void SetAxis1FillColor() { SetAxisFillColor(0); }
    void SetAxis2FillColor() { SetAxisFillColor(1); }
    void SetAxis3FillColor() { SetAxisFillColor(2); }
    void SetAxis1BackgroundColor() { SetAxisBackgroundColor(0); }
    void SetAxis2BackgroundColor() { SetAxisBackgroundColor(1); }
    void SetAxis3BackgroundColor() { SetAxisBackgroundColor(2); }
    void SetZerosColor();
    void ImageSwapHandle();
    void ImageSwapBackground();
    void ImageSwapFill(int axis);
    void ImageSwapBackgroundAxis(int axis);
    void ImageSwapFillA1() { ImageSwapFill(0); }
    void ImageSwapFillA2() { ImageSwapFill(1); }
    void ImageSwapFillA3() { ImageSwapFill(2); }
    void ImageSwapBackgroundA1() { ImageSwapBackgroundAxis(0); }
    void ImageSwapBackgroundA2() { ImageSwapBackgroundAxis(1); }
    void ImageSwapBackgroundA3() { ImageSwapBackgroundAxis(2); }
    // One pick for the three zero marks and their three slots.
    void ImageSwapZeros();

private:
    std::array<engine::ui::Image*, 3> fillButtons() const;
    std::array<engine::ui::Image*, 3> backgroundButtons() const;
};
