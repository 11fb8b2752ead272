// What the shell and the skins need of the project manager's built-in asset lookups.
#pragma once

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetCatalogue;
class Scene;
class SceneObject;
class Sprite;
} // namespace engine

namespace networkLayer {
class resource;
}

namespace shell {

// The project manager implements these and publishes itself in `instance`; tests install
// a double. Until one is published, current() answers with the built-in lookups below,
// so the skins work before the project manager exists. Main thread only. The names are
// the project manager's own.
class ProjectAssets {
public:
    virtual ~ProjectAssets() = default;

    // The built-in text asset of that name parsed as XML; none, silently, when there is
    // no such asset; "Error while loading XML: " with the parser's message in the log
    // and none when the text is not well-formed.
    virtual std::unique_ptr<pugi::xml_document> getResourceXml(std::string_view xmlName) = 0;
    // The built-in sprite, font or material of exactly that name, or none. Names holding
    // a path separator or ".." find nothing. A font or material is handed out as the name
    // a Text's font or a Graphic's material takes.
    virtual std::shared_ptr<engine::Sprite> spriteSelector(std::string_view name) = 0;
    virtual std::optional<std::string> fontSelector(std::string_view name) = 0;
    virtual std::optional<std::string> materialSelector(std::string_view name) = 0;
    // The resource registered under that name in the resource registry, or none; its
    // sprite may be none.
    virtual std::shared_ptr<networkLayer::resource> getSelectedResource(std::string_view name) = 0;
    // The main UI canvas object: every skinned widget of the app's own UI lies on it or
    // below it. None when the scene has no canvas yet.
    virtual engine::SceneObject* Canvas() = 0;

    static inline ProjectAssets* instance = nullptr;
    // The published instance, else the built-in lookups of the running engine.
    static ProjectAssets& current();
};

// The lookups answered from an asset catalogue and a scene: sprites from the catalogue,
// fonts from the font library, the three UI material names, no registered resources, and
// the scene's object "Canvas". The project manager may build on it.
class BuiltInAssets : public ProjectAssets {
public:
    // The material names the built-in widgets ask for; all draw with the one unlit
    // pipeline, so the names are tags.
    static const std::vector<std::string>& materialNames();

    // Both are borrowed and must outlive this; a null scene has no canvas. With no
    // catalogue every lookup finds nothing.
    BuiltInAssets(engine::AssetCatalogue* assets, engine::Scene* scene);

    std::unique_ptr<pugi::xml_document> getResourceXml(std::string_view xmlName) override;
    std::shared_ptr<engine::Sprite> spriteSelector(std::string_view name) override;
    std::optional<std::string> fontSelector(std::string_view name) override;
    std::optional<std::string> materialSelector(std::string_view name) override;
    std::shared_ptr<networkLayer::resource> getSelectedResource(std::string_view name) override;
    engine::SceneObject* Canvas() override;

private:
    engine::AssetCatalogue* assets;
    engine::Scene* scene;
};

} // namespace shell
