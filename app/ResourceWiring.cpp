// The adapters between the resource registry's seams and the media widgets.
#include "app/ResourceWiring.h"

#include "controls/VideoClipLiraryQEV.h"
#include "engine/Handle.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/video/VideoClip.h"
#include "project/ResourceSeams.h"
#include "project/templateGlobalManager.h"

#include <memory>

namespace app {
namespace {

// The clip library's clips under their own names; none once the library is gone.
class SceneClipLibrary : public project::IVideoClipLibrary {
public:
    explicit SceneClipLibrary(engine::Handle<VideoClipLiraryQEV> library) : library(std::move(library)) {}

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

} // namespace

void wireResourceRegistry(engine::Scene& scene)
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

} // namespace app
