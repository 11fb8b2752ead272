// The built-in asset lookups, answered from the engine's catalogue and scene.
#include "shell/ProjectAssets.h"

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/TextAsset.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/FontLibrary.h"

#include <algorithm>

namespace shell {

// Picks who answers asset lookups: the published instance if there is one, otherwise a single
// shared fallback bound to the running engine. Because that fallback is rebound in place, a
// reference kept from an earlier call follows the latest engine. Its lookups report a miss as null
// or an empty optional, never by throwing an error of their own.
ProjectAssets& ProjectAssets::current()
{
    if (instance)
        return *instance;
    // Rebound on every call: tests make and drop engines one after another.
    static BuiltInAssets fallback(nullptr, nullptr);
    engine::Engine* running = engine::Engine::current();
    // With no engine running both pointers are null, which the lookups below test before use.
    fallback = BuiltInAssets(running ? &running->assets() : nullptr, running ? &running->scene() : nullptr);
    return fallback;
}

const std::vector<std::string>& BuiltInAssets::materialNames()
{
    static const std::vector<std::string> names { "UI UnLit", "UI Font NotMaskable",
        "UI Font Unlit Maskable" };
    return names;
}

BuiltInAssets::BuiltInAssets(engine::AssetCatalogue* assets, engine::Scene* scene)
    : assets(assets)
    , scene(scene)
{ }

std::unique_ptr<pugi::xml_document> BuiltInAssets::getResourceXml(std::string_view xmlName)
{
    if (!assets)
        return nullptr;
    auto asset = assets->find<engine::TextAsset>(xmlName);
    if (!asset)
        return nullptr;
    auto document = std::make_unique<pugi::xml_document>();
    // pugixml parses its own copy of the buffer, so the document stays valid after the asset is
    // released.
    pugi::xml_parse_result result = document->load_buffer(asset->text.data(), asset->text.size());
    if (!result) {
        engine::logError(std::string("Error while loading XML: ") + result.description());
        return nullptr;
    }
    return document;
}

std::shared_ptr<engine::Sprite> BuiltInAssets::spriteSelector(std::string_view name)
{
    return assets ? assets->find<engine::Sprite>(name) : nullptr;
}

// Asks the font library alone, so it also answers without a catalogue.
std::optional<std::string> BuiltInAssets::fontSelector(std::string_view name)
{
    if (!engine::ui::FontLibrary::knowsName(name))
        return std::nullopt;
    return std::string(name);
}

std::optional<std::string> BuiltInAssets::materialSelector(std::string_view name)
{
    const auto& names = materialNames();
    // The whole name must match, including case and spaces.
    if (std::find(names.begin(), names.end(), name) == names.end())
        return std::nullopt;
    return std::string(name);
}

std::shared_ptr<networkLayer::resource> BuiltInAssets::getSelectedResource(std::string_view)
{
    // No resource registry yet: nothing is registered.
    return nullptr;
}

engine::SceneObject* BuiltInAssets::Canvas()
{
    if (!scene)
        return nullptr;
    if (engine::SceneObject* canvas = scene->find("Canvas"))
        return canvas;
    // An inactive canvas still holds the widgets a repaint must reach.
    engine::SceneObject* found = nullptr;
    // The walk does not stop at a match, so the test on found keeps the first one. Only root
    // objects count; a nested object named "Canvas" is passed over.
    scene->forEachObject([&](engine::SceneObject& object) {
        if (!found && !object.parent() && object.name() == "Canvas")
            found = &object;
    });
    return found;
}

} // namespace shell
