// The toggle button's section of the property window: its on and off colours and images, its
// own on look and label, and whether it reports on while released.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <glm/vec4.hpp>

namespace engine::ui {
class Button;
class Image;
class Toggle;
} // namespace engine::ui
class toggleButtonExtendedFunctions;
class ResourcesManager;

// On the window's "toggleParam" section. Changes go at once to the selected toggle, held by
// handle in editedToggle until the next InitToggle. The images edited are the ones the control
// factory paints for the toggle's two slots, so a save and a reload keep what was picked.
// Main thread.
class ToggleEditData : public engine::Component, public editmode::IToggleSection {
public:
    engine::Handle<engine::ui::Image> activeColorButton, InactiveColorButton;
    engine::Handle<engine::ui::Button> activeColor, activeImage;
    engine::Handle<engine::ui::Toggle> activeTextToggle, activeImageToggle, normallyOnToggle;
    engine::Handle<engine::SceneObject> editTextActive;
    engine::Handle<ResourcesManager> RM;
    // How far the derived on colour's channels move towards the middle.
    float colorDec { 0.16f };

    static inline engine::Handle<toggleButtonExtendedFunctions> editedToggle;

    // The on colour derived from the off one: red, green and blue each move by `dec` towards
    // 0.5 (down when above it, up otherwise); alpha stays.
    static glm::vec4 derivedOnColor(glm::vec4 offColor, float dec);

    void start() override;

    bool InitToggle() override;
    void SetColorActive();
    void SetColorInactive();
    void ImageSwapActive();
    void ImageSwapInactive();
    void ImageColorChanged() override;
    void SetNormallyOn();
    void ActiveImage();
    void ActiveText();
    void EnableActiveTextMenu();

private:
    ResourcesManager* picker();
    engine::ui::Image* checkmarkImg() const;
    engine::ui::Image* backgroundImg() const;
    void setActiveButtonsUsable(bool on);
    bool ownOnLook() const;
};
