// What the resource registry asks of subsystems built on top of the project manager; app/ wires them.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class VideoClip;
}
namespace networkLayer {
class resource;
}

namespace project {

// One clip of the scene's built-in clip library, by the name it is registered under.
struct NamedVideoClip {
    std::string name;
    std::shared_ptr<engine::VideoClip> clip;
};

// The scene's clip library (VideoClipLiraryQEV of the media widgets implements it); its
// clips in library order. It may hold none.
class IVideoClipLibrary {
public:
    virtual ~IVideoClipLibrary() = default;
    virtual std::vector<NamedVideoClip> videoClips() = 0;
};

// The colour-preset grid of edit mode (PresetColorPanel).
class IColorPresets {
public:
    virtual ~IColorPresets() = default;
    // Rebuilds one swatch per registered colour resource.
    virtual void updatePreset() = 0;
};

// The project window's select button (templateSelectManager of the shell's windows).
class IProjectWindowLoadButton {
public:
    virtual ~IProjectWindowLoadButton() = default;
    // Does nothing when the button already is in that state.
    virtual void InteractableDuringDownLoadindAndPostProcess(bool interactable) = 0;
};

// The item-sprite pool that every inventory control shares (inventoryBlock.clearSprites).
class IInventorySprites {
public:
    virtual ~IInventorySprites() = default;
    virtual void clearSprites() = 0;
};

// Resource lists on their way from any thread to the project manager's next frame.
class ResourceMailbox {
public:
    struct Delivery {
        // false: a reload (clearAndAppendResources); true: an append without clearing.
        bool append { false };
        std::vector<std::shared_ptr<networkLayer::resource>> list;
    };
    void post(Delivery delivery)
    {
        std::lock_guard lock(mutex);
        deliveries.push_back(std::move(delivery));
    }
    std::vector<Delivery> take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(deliveries, {});
    }

private:
    std::mutex mutex;
    std::vector<Delivery> deliveries;
};

} // namespace project
