// The eight-way pad's section of the property window: three parts' colours and images, its
// auto-centre flag and its dead zone.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class Pad8;

namespace engine::ui {
class Image;
class InputField;
class Toggle;
} // namespace engine::ui

// On the "PadParam" section. Every change reaches the live pad at once; colours and images
// reach the record when the project is saved, while auto-centre and the dead zone stay on
// the pad: a saved project does not keep them, and a reload gives the template's values.
// Main thread.
class PadEditData : public engine::Component, public editmode::IPropertySection {
public:
    // Set when the section is built.
    engine::Handle<engine::ui::Image> handleColorButton, middleZoneColorButton, outerZoneColorButton;
    engine::Handle<engine::ui::Toggle> autoCenterToggle;
    engine::Handle<engine::ui::InputField> deadZoneInputField;
    // The pad being edited.
    static inline engine::Handle<Pad8> padScript;

    // The first pad below the selected control: swatches, toggle and field show its values,
    // without writing back. A selection without a pad leaves the section, with a log line.
    void Init();
    void Init(networkLayer::ctrlType) override { Init(); }

    void SethandleColor();
    void SetMiddleColor();
    void SetOuterColor();
    void ImageSwapHandle();
    void ImageSwapMiddle();
    void ImageSwapOuter();
    // The pad's autocenter := the toggle.
    void SetAutoCenter();
    // The pad's deadZone := the field's number (unclamped); unparsable text changes nothing.
    void SetDeadZone();

private:
    bool loading_ { false };
};
