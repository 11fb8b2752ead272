// The property window's section for a gauge: the colours and images of its fill and background.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Image;
}
class GaugesExtendedFunc;

// The images are the ones the factory paints from the gauge's FOREGROUND (fill) and
// BACKGROUND slots, so that a pick comes back on reload. Main thread.
class GaugeEditData : public engine::Component, public editmode::IPropertySection {
public:
    engine::Handle<engine::ui::Image> colorButtonFill, colorButtonBackground;

    static inline engine::Handle<GaugesExtendedFunc> editedGO;
    static inline engine::Handle<engine::SceneObject> editedControl;

    void Init(networkLayer::ctrlType type) override;
    void SetColorFill();
    void SetColorBackground();
    void ImageSwapFill();
    void ImageSwapBackground();
};
