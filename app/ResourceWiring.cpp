// The adapters between the resource registry's seams and the media widgets.
#include "app/ResourceWiring.h"

#include "connection/IResourceProgressBar.h"
#include "connection/networkLayer.h"
#include "controls/VideoClipLiraryQEV.h"
#include "controls/inventoryBlock.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"
#include "project/ResourceSeams.h"
#include "project/templateGlobalManager.h"
#include "shell/IProjectManager.h"
#include "shell/IProjectWindow.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"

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

// The project window's select button, through whichever window is installed.
class ProjectWindowLoadButton : public project::IProjectWindowLoadButton {
public:
    void InteractableDuringDownLoadindAndPostProcess(bool interactable) override
    {
        shell::IProjectWindow::current()->InteractableDuringDownLoadindAndPostProcess(interactable);
    }
};

// The connection component's bar; nothing while the component is gone.
class ConnectionProgressBar : public networkLayer::IResourceProgressBar {
public:
    void SetActiveResourcesBare(bool showBare, bool bareValueRecivedBytes, std::string title) override
    {
        if (networkLayer::Component* nl = networkLayer::NLStatic.load())
            nl->SetActiveResourcesBare(showBare, bareValueRecivedBytes, title);
    }
    void setResourceBareValue(float value) override
    {
        networkLayer::Component* nl = networkLayer::NLStatic.load();
        if (engine::ui::Slider* bar = nl ? nl->sliderResourceBare.get() : nullptr)
            bar->setValue(value);
    }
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

// The resource progress bar: a slider that takes no touches across the top of the canvas,
// its title above it on the same object, so that both show and hide with it. Hidden until a
// download or a reload shows it.
void buildProgressBar(engine::Scene& scene, networkLayer::Component& nl)
{
    engine::SceneObject* canvas = scene.find("Canvas");
    if (!canvas || nl.sliderResourceBare)
        return;
    engine::ui::Slider* bar = shell::widgets::slider(scene, "ResourceProgressBar", canvas);
    bar->object()->rectTransform()->setAnchors({ 0.25f, 0.90f }, { 0.75f, 0.93f });
    bar->setInteractable(false);
    // Over the windows that start a download; touches go through it to what lies below.
    shell::widgets::windowLayer(*bar->object(), shell::windowOrder::progress, false);
    engine::ui::Text* title
        = shell::widgets::text(scene, "Title", bar->object(), "", 18, engine::ui::TextAnchor::MiddleCenter);
    title->object()->rectTransform()->setAnchors({ 0, 1 }, { 1, 2 });
    bar->object()->setActive(false);
    nl.ressourcebareTitle = title;
    nl.sliderResourceBare = bar;
}

void wireClipLibrary(engine::Scene& scene);

} // namespace

void wireResourceRegistry(engine::Scene& scene)
{
    wireClipLibrary(scene);
    if (templateGlobalManager* manager = templateGlobalManager::TGMStatic.load()) {
        static SharedInventorySprites inventorySprites;
        static ProjectWindowLoadButton loadButton;
        manager->inventorySprites = &inventorySprites;
        manager->templateSelect = &loadButton;
        shell::IProjectManager::instance.install(
            std::make_shared<ShellProjectManager>(engine::Handle<templateGlobalManager>(manager)));
    }
    if (networkLayer::Component* nl = networkLayer::NLStatic.load()) {
        scene.build([&] {
            buildProgressBar(scene, *nl);
            return 0;
        });
        networkLayer::IResourceProgressBar::instance.install(std::make_shared<ConnectionProgressBar>());
    }
}

namespace {

void wireClipLibrary(engine::Scene& scene)
{
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    engine::SceneObject* holder = scene.find("VideoClipLibraryGO");
    VideoClipLiraryQEV* library = holder ? holder->getComponent<VideoClipLiraryQEV>() : nullptr;
    if (!manager || !library)
        return;
    // The manager keeps a plain pointer, so the adapter is never freed.
    static auto* adapter = new SceneClipLibrary(engine::Handle<VideoClipLiraryQEV>(library));
    manager->videoClipLibraryQEV = adapter;
}

} // namespace

} // namespace app
