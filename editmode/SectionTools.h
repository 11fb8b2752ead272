// What the property window's control sections share: the selected control and its record, the
// colour and image pickers, and numbers in the device's culture.
#pragma once

#include "documents/templateCtrl.h"
#include "engine/Handle.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
namespace ui {
class Graphic;
class Image;
} // namespace ui
} // namespace engine
class ResourcesManager;

namespace editmode::sections {

// The control the window edits (Edit::contextualMenuParent), or null.
engine::SceneObject* selectedControl();
// Its registered record, or null.
std::shared_ptr<networkLayer::templateCtrl> selectedRecord();

// The resource picker on "ResourcesManagerGO", else the published one; null without.
ResourcesManager* findResourcesManager();

// Points the window's colour picker at `target` from the swatch `swatch`; nothing without a
// window. `images` set: every image of the list takes the colours instead.
void pickColor(engine::ui::Image* swatch, engine::ui::Graphic* target);
void pickColor(engine::ui::Image* swatch, std::vector<engine::ui::Image*> images);

// One pick of the resource picker for the selected control's record: each image takes the
// picked sprite and its slot the resource's name. A null picker, record or image list does
// nothing and logs.
struct ImageSlot {
    engine::ui::Image* image;
    networkLayer::texturetype slot;
};
void pickImage(ResourcesManager* picker, const std::vector<ImageSlot>& targets);

// Numbers as the device's culture writes them: its decimal separator in place of '.', no
// group separators; non-finite values fail.
std::optional<float> parseNumber(std::string_view text);
std::string formatNumber(float value);

} // namespace editmode::sections
