// What the property window's control sections share: numbers in the device's culture, the
// control's painted images, the colour and image pickers they open.
#pragma once

#include "documents/templateCtrl.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
namespace ui {
class Image;
}
} // namespace engine

namespace editmode::sliderSections {

// A number typed in the device's culture: its decimal separator only (a '.' does not parse
// where the separator is another), no group separators; not finite fails.
std::optional<float> parseNumber(std::string_view text);
// A number in the device culture's default form, and as a whole number (rounded half away
// from zero).
std::string formatNumber(float value);
std::string formatWhole(float value);

// The first image the factory paints for that slot of the control (null when none).
engine::ui::Image* paintedImage(
    engine::SceneObject* control, networkLayer::ctrlType type, networkLayer::texturetype slot);

// Opens the resource picker for the control's record: every image the factory paints for
// each slot, in order, takes the pick, and each slot of the record names it. Without a
// resource manager, record or image, one line is logged and nothing opens.
void pickImage(engine::SceneObject* control, networkLayer::ctrlType type,
    const std::vector<networkLayer::texturetype>& slots);

// Points the property window's colour picker at `target` (or at every image of `list`),
// with `button` showing the colour. Without a window or target nothing happens.
void pickColour(
    engine::ui::Image* button, engine::ui::Image* target, const std::vector<engine::ui::Image*>& list = {});

// Draws the button's row last in its layout, over the rows below it.
void raiseRow(engine::ui::Image* button);

// Shows the image's colour on the button (either may be null).
void showColour(engine::ui::Image* button, const engine::ui::Image* image);

} // namespace editmode::sliderSections
