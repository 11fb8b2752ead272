// What the resource registry asks of subsystems built on top of the project manager; app/ wires them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class VideoClip;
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

} // namespace project
