// Holds the built-in skin assets for the app's lifetime: the UI sprites, their textures and the skins.
#pragma once

#include "engine/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AssetCatalogue;
class Sprite;
class Texture2D;
struct TextAsset;
} // namespace engine

namespace shell {

// Turns every built-in PNG of the catalogue into one sprite under the same name (decoded
// from memory, pivot at the centre, 100 pixels per unit, the 9-slice border that the text
// asset "SpriteBorders" gives it). A PNG that does not decode, or a border entry that names
// no image or does not read, gets one log line and no sprite; names already holding a
// sprite are left as they are. Returns the sprites made.
std::vector<std::shared_ptr<engine::Sprite>> loadBuiltInSprites(engine::AssetCatalogue& assets);

// On one object of the app's scene. At awake it makes the built-in sprites (above) in the
// engine's catalogue and keeps references to them, their textures, the skin list and the
// five built-in skins, so the lookups find them by name, and the 14 base control templates
// of the demo palette.
class SkinSpriteHolder : public engine::Component {
public:
    static const std::vector<std::string>& spriteNames();
    static const std::vector<std::string>& skinNames();
    static const std::vector<std::string>& baseTemplateNames();

    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    std::shared_ptr<engine::TextAsset> SkinInstructions;
    std::vector<std::shared_ptr<engine::TextAsset>> skins;
    std::vector<std::shared_ptr<engine::TextAsset>> baseTemplates;

    void awake() override;
};

} // namespace shell
