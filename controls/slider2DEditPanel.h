// The show/hide buttons of a two-axis slider's sliding panel while the layout is edited.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class SceneObject;
namespace ui {
class Image;
}
} // namespace engine
class Slider2D;

// On the slider's root. In edit mode the show button brings up the sliding panel with its
// image, so that controls can be dropped onto it; the hide button, and the start of a drag of
// the slider, put it away. Leaving edit mode hides the panel and both buttons. Each operation
// finds img and sld first if not yet done; parts that are gone are skipped. Main thread.
class slider2DEditPanel : public engine::Component {
public:
    engine::Handle<engine::SceneObject> panelToEnable, sl2D, showPanelBtn, hidePanelBtn;
    engine::Handle<engine::ui::Image> img;
    engine::Handle<Slider2D> sld;
    bool initialized { false };

    void start() override;
    void enable();
    void disable();
    void hideAll();

private:
    void setUp();
    void show(bool panel, bool showButton, bool hideButton);
};
