// What the per-type sections of the property window share: the selected control's record,
// the colour and image pickers aimed at a part, and numbers in the device's culture.
#pragma once

#include "documents/templateCtrl.h"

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
class Text;
} // namespace ui
} // namespace engine

namespace editmode {

// The record of the selected control (Edit::contextualMenuParent); null when there is none or
// it is not registered.
std::shared_ptr<networkLayer::templateCtrl> selectedRecord();

// The swatch shows the colour of `from`; either null: nothing.
void showColourOf(engine::ui::Image* swatch, const engine::ui::Graphic* from);

// The property window's colour picker for a swatch and the image (or label) it colours.
// Without the window, a log line.
void pickColourFor(engine::ui::Image* swatch, engine::ui::Graphic* image);
void pickTextColourFor(engine::ui::Image* swatch, engine::ui::Text* label);

// The image picker for the selected control's record and one texture slot, writing into
// `images`. With no picker, no record or no image: nothing but a log line.
void pickImageFor(networkLayer::texturetype slot, const std::vector<engine::ui::Image*>& images);

// A number typed in the device's culture; none when it does not parse (or is not finite).
std::optional<float> parseCultureFloat(std::string_view text);
// A number as the device's culture writes it.
std::string formatCultureFloat(float value);

} // namespace editmode
