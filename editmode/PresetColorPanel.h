// The colour picker's preset view: one swatch per COLOR resource of the selected game.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/HSVPicker.h"
#include "engine/ui/Image.h"
#include "project/ResourceSeams.h"
#include "shell/PrefabManager.h"

#include <glm/vec4.hpp>
#include <memory>

namespace networkLayer {
class resource;
}

// One instance, on the object "PresetColorPanel", a sibling of the picker's "Color" image.
// The presets live in the project manager's resource registry; saving and deleting go to
// the server through it. Selecting a swatch (ColorPresetToggle::SendSelf) sets the statics;
// Apply, Replace and Delete do nothing without a selection, and a rebuild of the swatches
// clears it (the selected swatch goes with the rebuild). Main thread.
class PresetColorPanel : public engine::Component, public project::IColorPresets {
public:
    static inline glm::vec4 selectedPresetColor { 1, 1, 1, 1 };
    static inline engine::Handle<engine::SceneObject> selectedPresetColorButton;
    static inline bool presetColorSelected { false };

    // The child "ColorGrid" holding the swatches.
    engine::Handle<engine::SceneObject> colorGrid;
    // The image of the child "ApplyColorButton": the selected preset's colour.
    engine::Handle<engine::ui::Image> applyButtonImage;
    // The sibling "Color": the picker's current colour.
    engine::Handle<engine::ui::Image> colorImage;
    engine::Handle<engine::ui::HSVPicker> picker;
    // One swatch: an image with a ColorPresetToggle.
    shell::ObjectTemplate colorPresetToggle;
    bool initialized { false };

    // The three lookups, once.
    void init();
    // Destroys every swatch and adds one per registered COLOR resource, in registry order.
    void updatePreset() override;
    // A swatch under the grid coloured with the resource's colour; null without a template.
    engine::SceneObject* newColorPresetFromResource(const std::shared_ptr<networkLayer::resource>& res);

    // The view's buttons.
    // A new preset of the picker's current colour, registered and sent to be saved; not selected.
    void NewColorPreset();
    // The selected preset's colour to the picker.
    void ApplyColor();
    // The selected preset takes the picker's current colour and is saved again.
    void ReplaceColor();
    // Asks the server to delete the selected preset and drops its swatch.
    void DelColor();
    void RegisterSelectedPresetColor(engine::SceneObject* colorPreset);

    // Takes itself out of the project manager's presetColors, also when it never woke
    // (a panel that was never shown).
    ~PresetColorPanel() override;

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void withdraw();
    // The selected swatch, or null (the selection cleared) when it is gone.
    engine::SceneObject* selectedSwatch();
    void clearSelection();
};
