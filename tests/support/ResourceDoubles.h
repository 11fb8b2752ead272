// Test doubles of the resource registry's and the pickers' seams, recording into one ordered log.
#pragma once

#include "connection/IResourceProgressBar.h"
#include "controls/PickerSeams.h"
#include "engine/Component.h"
#include "engine/gfx/Sprite.h"
#include "project/ResourceSeams.h"
#include "tests/support/ServerSeamDoubles.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace resourcetest {

// A sprite without pixels that bears a name, as the registry matches sprites by name.
inline std::shared_ptr<engine::Sprite> namedSprite(const std::string& name)
{
    // The null first argument and the empty rectangle leave the sprite with nothing to draw, which
    // is enough for code that only compares names.
    auto s = std::make_shared<engine::Sprite>(
        nullptr, engine::PixelRect {}, glm::vec2(0.5f), 100.0f, glm::vec4(0));
    // The name is set in its own step, since none of the constructor arguments above carries it.
    s->setName(name);
    return s;
}

// Counts fixed ticks; put on any object of the scene.
class TickCounter : public engine::Component {
public:
    // Runs once per fixed tick, so a line stamped from this counter can be placed between two
    // ticks of the scene.
    void fixedUpdate() override { ++ticks; }
    long long ticks { 0 };
};

// Records "bar.show PostProcessing @<tick>", "bar.value 0.50", "bar.hide @<tick>". A value
// listed in throwAtValue makes the call throw, as an error inside a reload step.
class RecordingProgressBar : public networkLayer::IResourceProgressBar {
public:
    // `ticks` is borrowed and may be null. When it is given, the counter must outlive every show
    // or hide call made on this bar.
    RecordingProgressBar(std::shared_ptr<seamtest::SeamLog> log, const TickCounter* ticks)
        : log(std::move(log))
        , ticks(ticks)
    { }

    void SetActiveResourcesBare(bool showBare, bool bareValueRecivedBytes, std::string title) override
    {
        // A null counter leaves the tick suffix out altogether.
        const std::string at = ticks ? " @" + std::to_string(ticks->ticks) : "";
        // The parts go in a fixed order: verb, title, optional " bytes", tick. With showBare and
        // the bytes flag both true, title "Loading" and 12 ticks, the line is "bar.show Loading
        // bytes @12".
        log->add(std::string(showBare ? "bar.show " : "bar.hide ") + title
            + (bareValueRecivedBytes ? " bytes" : "") + at);
        shown = showBare;
    }
    void setResourceBareValue(float value) override
    {
        char text[32];
        // Two decimals keep the line stable for comparison: 0.5 is written "0.50" and 0.333 is
        // written "0.33". snprintf cuts the text to fit the buffer instead of running past it.
        std::snprintf(text, sizeof text, "bar.value %.2f", static_cast<double>(value));
        log->add(text);
        // Compares the 1-based number of the call, not the progress value. With throwAtValue 3,
        // the third call logs its line first and then throws; the fourth passes again because the
        // count has moved on. The default -1 is never reached, as the count starts from 0 and goes
        // up.
        if (++values == throwAtValue)
            throw std::runtime_error("injected");
    }

    std::shared_ptr<seamtest::SeamLog> log;
    const TickCounter* ticks;
    bool shown { false };
    int values { 0 };
    int throwAtValue { -1 };
};

// The colour presets, the project window's select button and the inventory sprite pool.
class RecordingRegistryPeers : public project::IColorPresets,
                               public project::IProjectWindowLoadButton,
                               public project::IInventorySprites,
                               public project::IVideoClipLibrary {
public:
    explicit RecordingRegistryPeers(std::shared_ptr<seamtest::SeamLog> log)
        : log(std::move(log))
    { }
    void updatePreset() override { log->add("presets.update"); }
    void InteractableDuringDownLoadindAndPostProcess(bool interactable) override
    {
        // Gives "projectWindow.load on" or "projectWindow.load off".
        log->add(std::string("projectWindow.load ") + (interactable ? "on" : "off"));
    }
    void clearSprites() override { log->add("inventory.clearSprites"); }
    // Hands out a copy of `clips` as the test filled it. This query writes no log line, so it does
    // not shift the order the test checks.
    std::vector<project::NamedVideoClip> videoClips() override { return clips; }

    std::shared_ptr<seamtest::SeamLog> log;
    std::vector<project::NamedVideoClip> clips;
};

// ---- Picker targets: components, so the picker can tell when they are gone.

class FakeMeshHolder : public engine::Component, public IMeshHolderTarget {
public:
    std::shared_ptr<engine::Mesh> mesh() override { return mesh_; }
    // Replaces the visible mesh only; the collider meshes are recorded separately below.
    void setMesh(std::shared_ptr<engine::Mesh> m) override { mesh_ = std::move(m); }
    // Appends instead of replacing, so a test can see how often a collider mesh was set and in
    // what order, null included.
    void setColliderMesh(std::shared_ptr<engine::Mesh> m) override { colliderMeshes.push_back(std::move(m)); }
    std::shared_ptr<engine::Mesh> mesh_;
    std::vector<std::shared_ptr<engine::Mesh>> colliderMeshes;
};

// Holds the current texture and counts how many times a material copy was asked for.
class FakeMeshRenderer : public engine::Component, public IMeshTextureTarget {
public:
    std::shared_ptr<engine::Texture2D> mainTexture() override { return texture; }
    void useMaterialCopy(std::shared_ptr<engine::Texture2D> t) override
    {
        texture = std::move(t);
        // Counts each call, even one that passes the texture already held.
        ++copies;
    }
    std::shared_ptr<engine::Texture2D> texture;
    int copies { 0 };
};

// The four slot setters all go through set(), so the double keeps only the latest slot and clip,
// plus a total over all slots.
class FakeVideoWidget : public engine::Component, public IVideoClipWidget {
public:
    void setPressedVideoClip(std::shared_ptr<engine::VideoClip> c) override { set("pressed", std::move(c)); }
    void setReleasedVideoClip(std::shared_ptr<engine::VideoClip> c) override
    {
        set("released", std::move(c));
    }
    void setActivatedLoopVideoClip(std::shared_ptr<engine::VideoClip> c) override
    {
        set("activatedLoop", std::move(c));
    }
    void setDeactivatedLoopVideoClip(std::shared_ptr<engine::VideoClip> c) override
    {
        set("deactivatedLoop", std::move(c));
    }
    // Setting pressed and then released leaves lastSlot "released" and calls 2; the earlier clip
    // is no longer held here.
    void set(std::string slot, std::shared_ptr<engine::VideoClip> c)
    {
        lastSlot = std::move(slot);
        lastClip = std::move(c);
        ++calls;
    }
    std::string lastSlot;
    std::shared_ptr<engine::VideoClip> lastClip;
    int calls { 0 };
};

// Only counts how often initialisation was requested; no clip is loaded.
class FakeWebpWidget : public engine::Component, public IWebpClipWidget {
public:
    void InitWebp() override { ++inits; }
    int inits { 0 };
};

// Keeps the last clip and a playing flag in place of real playback.
class RecordingPreviewVideo : public IPreviewVideoPlayer {
public:
    void play(std::shared_ptr<engine::VideoClip> c) override
    {
        clip = std::move(c);
        playing = true;
    }
    // `clip` is left as it is, so after a stop the test can still see what was played last.
    void stop() override { playing = false; }
    std::shared_ptr<engine::VideoClip> clip;
    bool playing { false };
};

} // namespace resourcetest
