// Decoding the built-in sprites and holding the skin assets.
#include "shell/SkinSpriteHolder.h"

#include "documents/base/ValueForms.h"
#include "documents/resources/ImageDecoder.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"

#include <map>
#include <span>

namespace shell {

namespace {

// name -> (left, bottom, right, top); lines that do not read are logged and left out.
std::map<std::string, glm::vec4, std::less<>> readBorders(const engine::AssetCatalogue& assets)
{
    // Only lines that pass every check reach this map, so loadBuiltInSprites() can use a border as
    // it finds it.
    std::map<std::string, glm::vec4, std::less<>> borders;
    const std::string text = assets.text("SpriteBorders");
    bool header = true;
    for (std::string_view line : documents::splitDropEmpty(text, '\n')) {
        // Splitting at '\n' leaves the '\r' of a Windows line ending in place, where it would
        // become part of the last number's field.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The first line is taken as the column header whatever it holds, so a table that starts
        // straight with data loses its first entry.
        if (header) {
            header = false;
            continue;
        }
        // "circle,8,8,8,8" gives five fields and the border (8, 8, 8, 8). Empty pieces are
        // dropped, so "circle,,8,8,8" gives four and is refused instead of shifting the numbers.
        auto fields = documents::splitDropEmpty(line, ',');
        std::optional<int32_t> values[4];
        bool ok = fields.size() == 5;
        for (std::size_t i = 0; ok && i < 4; ++i) {
            values[i] = documents::parseInt(fields[i + 1]);
            // The first bad number ends the loop with ok false, so past the check below all four
            // values are set and can be dereferenced. Both 0 and 4096 are accepted.
            ok = values[i] && *values[i] >= 0 && *values[i] <= 4096;
        }
        if (!ok) {
            engine::logError("Sprite border line not read: " + std::string(line.substr(0, 100)));
            continue;
        }
        // A later line for the same name replaces the earlier one.
        borders[std::string(fields[0])] = glm::vec4(static_cast<float>(*values[0]),
            static_cast<float>(*values[1]), static_cast<float>(*values[2]), static_cast<float>(*values[3]));
    }
    return borders;
}

} // namespace

std::vector<std::shared_ptr<engine::Sprite>> loadBuiltInSprites(engine::AssetCatalogue& assets)
{
    auto borders = readBorders(assets);
    std::vector<std::shared_ptr<engine::Sprite>> made;
    for (auto& [name, raw] : assets.all<engine::RawAsset>()) {
        if (raw->extension != "png")
            continue;
        auto border = borders.find(name);
        glm::vec4 slices = border == borders.end() ? glm::vec4(0) : border->second;
        // The entry is taken out before the two skips below, so an image that already has a sprite
        // or fails to decode is not reported at the end as an unknown name.
        if (border != borders.end())
            borders.erase(border);
        if (assets.find<engine::Sprite>(name))
            continue;
        auto texture = std::make_shared<engine::Texture2D>();
        std::string error;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(raw->bytes.data());
        if (!resources::loadImage(std::span(bytes, raw->bytes.size()), *texture, &error)) {
            engine::logError("Built-in sprite " + name + " not decoded: " + error);
            continue;
        }
        texture->setName(name);
        auto sprite = engine::Sprite::create(texture, slices);
        sprite->setName(name);
        if (assets.add(name, sprite, true))
            made.push_back(std::move(sprite));
    }
    // What is left here matched no PNG of the catalogue.
    for (auto& [name, unused] : borders)
        engine::logError("Sprite border given for " + name + ", which is no built-in image");
    return made;
}

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. awake() looks the names up in this order.
const std::vector<std::string>& SkinSpriteHolder::spriteNames()
{
    static const std::vector<std::string> names { "grayBtnCtrlType", "grayBtnStd", "graySwitchOff",
        "graySwitchOn", "blackSprite", "whiteSprite", "transparentSprite", "circle", "gamepad",
        "gamepadInverse", "lockSprite", "unlockSprite", "SFButton", "SFGeneric", "SFTitle", "SFWindow",
        "SFBackground", "UIToggleButton", "UIButtonDefault", "UIButtonCorner_0", "Arrowdown", "ArrowRight",
        "background_shadow" };
    return names;
}

const std::vector<std::string>& SkinSpriteHolder::skinNames()
{
    static const std::vector<std::string> names { "whiteFlatSkin", "grayFlatSkin", "grayBumpedSkin",
        "greenHUDSkin", "blueHUDSkin" };
    return names;
}

const std::vector<std::string>& SkinSpriteHolder::baseTemplateNames()
{
    static const std::vector<std::string> names { "AcceleroBase", "buttonBase", "gaugeBase", "imageBase",
        "multiAxisBase", "Pad8Base", "panelBase", "POVBase", "safetyButtonBase", "slider2DBase", "sliderBase",
        "textBase", "toggleButtonBase" };
    return names;
}

void SkinSpriteHolder::awake()
{
    engine::Engine* running = engine();
    if (!running)
        return;
    engine::AssetCatalogue& assets = running->assets();
    // This has to come before the lookups below, which find the sprites by name. The returned list
    // is not needed, because the lookups also pick up sprites that were in the catalogue before.
    loadBuiltInSprites(assets);
    for (const std::string& name : spriteNames())
        if (auto sprite = assets.find<engine::Sprite>(name)) {
            // Sprites and textures grow together, so the same index in both belongs to one name. A
            // missing sprite moves the later ones up, so that index need not match the one in
            // spriteNames().
            sprites.push_back(sprite);
            textures.push_back(sprite->texture());
        } else {
            engine::logError("Built-in sprite " + name + " is missing");
        }
    SkinInstructions = assets.find<engine::TextAsset>("SkinInstructions");
    // A skin that is not found is passed over without a log line, so the list can be shorter than
    // skinNames().
    for (const std::string& name : skinNames())
        if (auto skin = assets.find<engine::TextAsset>(name))
            skins.push_back(skin);
    for (const std::string& name : baseTemplateNames())
        if (auto base = assets.find<engine::TextAsset>(name))
            baseTemplates.push_back(base);
        else
            engine::logError("Built-in control template " + name + " is missing");
}

} // namespace shell
