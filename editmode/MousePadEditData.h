// The mouse pad's section of the property window: absolute moves, the colours and images of
// its background, touch area, wheel strip and five buttons, and the buttons' labels.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <array>
#include <string>

class MousePad;

namespace engine::ui {
class Image;
class InputField;
class Text;
class Toggle;
} // namespace engine::ui

// On the "MousePadParam" section. Every change reaches the live pad at once; the project
// manager reads it back into the record when it saves. Main thread.
class MousePadEditData : public engine::Component, public editmode::IPropertySection {
public:
    using ImageRef = engine::Handle<engine::ui::Image>;
    using TextRef = engine::Handle<engine::ui::Text>;
    using FieldRef = engine::Handle<engine::ui::InputField>;

    // Set when the section is built.
    engine::Handle<engine::ui::Toggle> absoluteToggle;
    ImageRef backgroundButtonColor, foregroundButtonColor, scrollBarButtonColor;
    ImageRef LeftButtonColor, MiddleButtonColor, RightButtonColor, X1ButtonColor, X2ButtonColor;
    ImageRef LeftButtonTextColor, MiddleButtonTextColor, RightButtonTextColor, X1ButtonTextColor,
        X2ButtonTextColor;
    FieldRef IFLeftButton, IFMiddleButton, IFRightButton, IFX1Button, IFX2Button;

    // Found by mousePadInit: each button's image and first label.
    ImageRef MPLeftButtonColor, MPMiddleButtonColor, MPRightButtonColor, MPX1ButtonColor, MPX2ButtonColor;
    TextRef MPLeftButtonText, MPMiddleButtonText, MPRightButtonText, MPX1ButtonText, MPX2ButtonText;
    // True while mousePadInit fills the section: the handlers then write nothing back.
    bool loading { false };

    // The pad being edited.
    static inline engine::Handle<MousePad> MP;

    // The pad on the selected control's object. A selection without one leaves the section
    // as it was, with a log line.
    void mousePadInit();
    void Init(networkLayer::ctrlType) override { mousePadInit(); }

    void absoluteChanged();
    void textChangedLeftButton();
    void textChangedMiddleButton();
    void textChangedRightButton();
    void textChangedX1Button();
    void textChangedX2Button();

    void SetBackgroundColor();
    void SetForegroundColor();
    void SetScrollBarColor();
    void SetLeftButtonColor();
    void SetMiddleButtonColor();
    void SetRightButtonColor();
    void SetX1ButtonColor();
    void SetX2ButtonColor();
    void SetLeftButtonTextColor();
    void SetMiddleButtonTextColor();
    void SetRightButtonTextColor();
    void SetX1ButtonTextColor();
    void SetX2ButtonTextColor();

    void ImageSwapBackground();
    void ImageSwapForeground();
    void ImageSwapScrollBar();
    void ImageSwapLeftButton();
    void ImageSwapMiddleButton();
    void ImageSwapRightButton();
    void ImageSwapX1Button();
    void ImageSwapX2Button();

private:
    // One mouse button's widgets and parts, in the order left, middle, right, X1, X2.
    struct ButtonRefs {
        ImageRef* swatch;
        ImageRef* textSwatch;
        FieldRef* field;
        ImageRef* image;
        TextRef* label;
    };
    std::array<ButtonRefs, 5> buttons();
    void textChanged(int button);
    void pickButtonColour(int button);
    void pickLabelColour(int button);
    void pickButtonImage(int button);
};
