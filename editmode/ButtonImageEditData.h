// The push button's look section of the property window: its two colours, its two images and
// whether it shows an own colour and label while pressed.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Button;
class Image;
class Toggle;
} // namespace engine::ui
class buttonExtFunctions;
class ResourcesManager;

// On the window's "buttonImageParam" section. Every change goes at once to the selected
// button's buttonExtFunctions, held by handle in editedButton until the next InitButton: a
// button gone meanwhile takes nothing. Main thread.
class ButtonImageEditData : public engine::Component, public editmode::IButtonLookSection {
public:
    // Swatches of the pressed and the normal image.
    engine::Handle<engine::ui::Image> activeColorButton, InactiveColorButton;
    // The pressed look's colour and image buttons, usable only while it has an own colour.
    engine::Handle<engine::ui::Button> activeColor, activeImage;
    engine::Handle<engine::ui::Toggle> activeTextToggle, activeImageToggle;
    // The pressed label's editor, shown while the button has one.
    engine::Handle<engine::SceneObject> editTextActive;
    engine::Handle<ResourcesManager> RM;

    static inline engine::Handle<buttonExtFunctions> editedButton;

    void start() override;

    bool InitButton() override;
    void SetColorActive();
    void SetColorInactive();
    void ImageSwapActive();
    void ImageSwapInactive();
    void ActiveImage();
    void ActiveText();

private:
    ResourcesManager* picker();
    void setActiveButtonsUsable(bool on);
};
