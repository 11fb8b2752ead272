// Selecting a colour-preset swatch.
#include "editmode/ColorPresetToggle.h"

#include "editmode/PresetColorPanel.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"

// A click stores this swatch's colour and handle in PresetColorPanel's static selection and tints
// the apply button, which is looked up once here.
void ColorPresetToggle::start()
{
    applyButtonColor = scene().find("PresetColorPanel/ApplyColorButton");
}

void ColorPresetToggle::SendSelf()
{
    auto* image = getComponent<engine::ui::Image>();
    // A swatch without an image selects opaque white.
    const glm::vec4 color = image ? image->color() : glm::vec4(1);
    PresetColorPanel::selectedPresetColor = color;
    PresetColorPanel::selectedPresetColorButton = object()->handle();
    if (engine::SceneObject* button = applyButtonColor.get())
        if (auto* buttonImage = button->getComponent<engine::ui::Image>())
            buttonImage->setColor(color);
    // Raised last, after colour and swatch are set.
    PresetColorPanel::presetColorSelected = true;
}
