// The image pick of the property window: the selected control's main image, slot BACKGROUND.
#pragma once

#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
}
class ResourcesManager;

// On the window's "imageParam" section. Main thread.
class ImageEditData : public engine::Component {
public:
    engine::Handle<ResourcesManager> RM;

    // The image a pick for slot BACKGROUND goes into: the part the control factory paints
    // from that slot (a three-axis slider's background, a hat's outer image, a panel's content
    // panel), a switch position's first image, else the image on the control's own object.
    static engine::ui::Image* mainImageOf(engine::SceneObject* control, networkLayer::ctrlType type);

    void start() override;
    void ImageSwap();
};
