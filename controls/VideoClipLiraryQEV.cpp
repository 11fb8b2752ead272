// Reading the built-in clips from the asset catalogue.
#include "controls/VideoClipLiraryQEV.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"

#include <algorithm>

// Turns the catalogue's raw WebM assets into video clips, giving each clip its own copy of the
// bytes. On awake the component fills its list this way only if the list is still empty, so clips
// set beforehand are kept.
std::vector<std::shared_ptr<engine::VideoClip>> VideoClipLiraryQEV::builtInClips(
    const engine::AssetCatalogue& assets)
{
    std::vector<std::shared_ptr<engine::VideoClip>> clips;
    auto raw = assets.all<engine::RawAsset>();
    // Sorting by name makes the order of the library independent of the order the catalogue
    // returns.
    std::sort(raw.begin(), raw.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, asset] : raw) {
        if (!asset || asset->extension != "webm")
            continue;
        std::string error;
        auto bytes
            = std::make_shared<const std::vector<std::uint8_t>>(asset->bytes.begin(), asset->bytes.end());
        if (auto clip = engine::VideoClip::fromBytes(name, std::move(bytes), &error))
            clips.push_back(std::move(clip));
        else
            engine::logError("Built-in video clip \"" + name + "\" left out: " + error);
    }
    return clips;
}

void VideoClipLiraryQEV::awake()
{
    if (videoClipLibrary.empty())
        if (engine::Engine* e = engine())
            videoClipLibrary = builtInClips(e->assets());
}
