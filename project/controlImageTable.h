// Where the control factory paints each texture slot of a control type: the one table the factory,
// the property window's sections and a save use to find a control's images.
#pragma once

#include "documents/templateCtrl.h"

#include <vector>

namespace engine {
class SceneObject;
namespace ui {
class Image;
}
} // namespace engine
class Slider2D;

namespace project {

// One painted part of a control type. A part is found either by the object name the factory
// uses (`name`, looked for in the whole control or below the object `within`), or, for parts the
// control's own component holds, by `find`.
struct controlImagePart {
    using Ctrl = networkLayer::templateCtrl;
    networkLayer::ctrlType type { networkLayer::ctrlType::NULL_ };
    networkLayer::texturetype slot { networkLayer::texturetype::BACKGROUND };
    // The record's colour of the part, which a save reads back from it (none: not saved).
    documents::Color Ctrl::*color { nullptr };
    const char* name { nullptr };
    const char* within { nullptr };
    std::vector<engine::ui::Image*> (*find)(engine::SceneObject* control) { nullptr };
    // A template may lack the part without that being a fault (no log line).
    bool optional { false };
};

class controlImageTable {
public:
    // Every row, in the order the factory paints a type's parts.
    static const std::vector<controlImagePart>& rows();
    // The rows of one type (empty for a type without painted parts).
    static std::vector<const controlImagePart*> partsOf(networkLayer::ctrlType type);
    static const controlImagePart* find(networkLayer::ctrlType type, networkLayer::texturetype slot);
    // The row of a named part below the object `within` (the tilt control's bars).
    static const controlImagePart* findNamed(
        networkLayer::ctrlType type, const char* within, const char* name);
};

// The images of a part in the control's tree, inactive ones included, in pre-order.
std::vector<engine::ui::Image*> imagesOfPart(engine::SceneObject* control, const controlImagePart& part);

// The images the factory paints for that slot of a control of that type; none when the type
// has no such slot or the control lacks the part. A null control gives none.
std::vector<engine::ui::Image*> controlImages(
    engine::SceneObject* control, networkLayer::ctrlType type, networkLayer::texturetype slot);

// The image a save reads for that slot: the last of controlImages, or none.
engine::ui::Image* controlImage(
    engine::SceneObject* control, networkLayer::ctrlType type, networkLayer::texturetype slot);

// Parts several operations reach: a two-axis slider's pad (the first Slider2D directly below the
// control, else any), and a panel's content panels (direct children named "ContentPanel").
Slider2D* slider2DPadOf(engine::SceneObject* control);
std::vector<engine::SceneObject*> contentPanelsOf(engine::SceneObject* control);

} // namespace project
