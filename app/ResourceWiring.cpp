// The adapters between the resource registry's seams and the media widgets.
#include "app/ResourceWiring.h"

#include "app/SeamWiring.h"
#include "controls/VideoClipLiraryQEV.h"
#include "controls/inventoryBlock.h"
#include "engine/Handle.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/video/VideoClip.h"
#include "project/ResourceSeams.h"
#include "project/templateGlobalManager.h"
#include "shell/IProjectManager.h"

#include <memory>

namespace app {
namespace {

// The clip library's clips under their own names; none once the library is gone.
class SceneClipLibrary : public project::IVideoClipLibrary {
public:
    explicit SceneClipLibrary(engine::Handle<VideoClipLiraryQEV> library)
        : library(std::move(library))
    { }

    std::vector<project::NamedVideoClip> videoClips() override
    {
        std::vector<project::NamedVideoClip> out;
        if (VideoClipLiraryQEV* clips = library.get())
            for (const auto& clip : clips->videoClipLibrary)
                if (clip)
                    out.push_back({ clip->name(), clip });
        return out;
    }

private:
    engine::Handle<VideoClipLiraryQEV> library;
};

// The item-sprite pool every inventory shares.
class SharedInventorySprites : public project::IInventorySprites {
public:
    void clearSprites() override { inventoryBlock::clearSprites(); }
};

// The shell's windows reach the project manager through this while it lives.
class ShellProjectManager : public shell::IProjectManager {
public:
    explicit ShellProjectManager(engine::Handle<templateGlobalManager> manager)
        : manager(std::move(manager))
    { }

    std::shared_ptr<networkLayer::template_> getCurrentTemplate() override
    {
        return manager ? manager->getCurrentTemplate() : nullptr;
    }
    void loadSpecifiedTemplate(std::shared_ptr<networkLayer::template_> temp, bool forceLoad) override
    {
        if (manager)
            manager->loadSpecifiedTemplate(std::move(temp), forceLoad);
    }
    void clearCurrentTemplate() override
    {
        if (manager)
            manager->clearCurrentTemplate();
    }
    std::optional<std::string> getCurrentTemplateName() override
    {
        return manager ? manager->getCurrentTemplateName() : std::nullopt;
    }
    std::optional<std::string> getCurrentTemplateGameName() override
    {
        return manager ? manager->getCurrentTemplateGameName() : std::nullopt;
    }
    bool updateCurrentTemplateName(const std::string& name) override
    {
        return manager && manager->updateCurrentTemplateName(name);
    }
    bool updateCurrentTemplateGameName(const std::string& gameName) override
    {
        return manager && manager->updateCurrentTemplateGameName(gameName);
    }
    void StopAppendResources() override
    {
        if (manager)
            manager->StopAppendResources();
    }

private:
    engine::Handle<templateGlobalManager> manager;
};

} // namespace

void wireResourceRegistry(engine::Scene& scene, SeamWiring& wiring)
{
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    if (!manager)
        return;
    engine::SceneObject* holder = scene.find("VideoClipLibraryGO");
    if (VideoClipLiraryQEV* library = holder ? holder->getComponent<VideoClipLiraryQEV>() : nullptr)
        wiring.assign(*manager, manager->videoClipLibraryQEV,
            std::make_shared<SceneClipLibrary>(engine::Handle<VideoClipLiraryQEV>(library)));
    wiring.assign(*manager, manager->inventorySprites, std::make_shared<SharedInventorySprites>());
    wiring.install(shell::IProjectManager::instance,
        std::make_shared<ShellProjectManager>(engine::Handle<templateGlobalManager>(manager)));
}

} // namespace app
