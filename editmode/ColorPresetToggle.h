// One colour-preset swatch: its resource and its click, which selects it.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <memory>

namespace networkLayer {
class resource;
}

// On the swatch's object, beside its image (whose colour is the preset's). Main thread.
class ColorPresetToggle : public engine::Component {
public:
    // The preset's COLOR resource.
    std::shared_ptr<networkLayer::resource> Tag;
    // Found at "PresetColorPanel/ApplyColorButton" on the first frame.
    engine::Handle<engine::SceneObject> applyButtonColor;

    // Selects this swatch: its colour becomes the selected preset colour and the apply
    // button shows it.
    void SendSelf();

    void start() override;
};
