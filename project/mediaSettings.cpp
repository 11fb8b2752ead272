// templateGlobalManager, the media settings: the video, animated-image and hit-test settings of controls,
// record to widgets and back.
#include "controls/ClipWidgetRecords.h"
#include "controls/IClipResources.h"
#include "controls/alphaHitTest.h"
#include "engine/Log.h"
#include "project/templateGlobalManager.h"

#include <cmath>

namespace {

// Clips by name from the project's resource registry.
class RegistryClips : public IClipResources {
public:
    // Keeps only a reference to the manager, so an instance must not outlive it; the loaders below
    // build one as a temporary that lasts for a single fill call.
    explicit RegistryClips(templateGlobalManager& manager)
        : m(manager)
    { }
    // Null has two causes here: the registry has no such name, or the resource it found holds no
    // video clip.
    std::shared_ptr<engine::VideoClip> videoClipNamed(std::string_view name) const override
    {
        auto r = m.getSelectedResource(name);
        return r ? r->videoClip : nullptr;
    }
    std::shared_ptr<WebPClip> webPClipNamed(std::string_view name) const override
    {
        auto r = m.getSelectedResource(name);
        return r ? r->webPClip : nullptr;
    }
    // True for every name the registry knows, even one that has a clip, so it tells the two causes
    // apart only after a lookup above gave null.
    bool namesNoClip(std::string_view name) const override { return m.getSelectedResource(name) != nullptr; }

private:
    templateGlobalManager& m;
};

} // namespace

void templateGlobalManager::LoadVideoPlayerController(engine::SceneObject* GO, templateCtrl& ctrl)
{
    if (GO)
        fillVideoWidget(*GO, ctrl, RegistryClips(*this));
}

void templateGlobalManager::LoadWebpPlayerController(engine::SceneObject* GO, templateCtrl& ctrl)
{
    if (GO)
        fillWebpWidget(*GO, ctrl, RegistryClips(*this));
}

void templateGlobalManager::LoadAlphaHitTest(engine::SceneObject* GO, templateCtrl& ctrl)
{
    auto* hit = GO ? GO->getComponentInChildren<alphaHitTest>(true) : nullptr;
    if (!hit)
        return;
    hit->setAlphaHitTestActivated(ctrl.AlphaHitTestActivated);
    // The activation flag is applied either way; a NaN or infinite threshold is logged and leaves
    // the widget's own value in place, so it never reaches the hit test.
    if (std::isfinite(ctrl.alphaHitTestThreshold))
        hit->alphaHitTestThreshold = ctrl.alphaHitTestThreshold;
    else
        engine::logError("Control " + std::to_string(ctrl.ID)
            + ": hit-test threshold is not a number; the template's stays");
}

void templateGlobalManager::GetDataOfVideoPlayerControler(engine::SceneObject* btn, templateCtrl& ctrl)
{
    if (btn)
        writeVideoWidget(*btn, ctrl);
}

void templateGlobalManager::GetDataOfWebpPlayerControler(engine::SceneObject* btn, templateCtrl& ctrl)
{
    if (btn)
        writeWebpWidget(*btn, ctrl);
}

void templateGlobalManager::GetDataOfAlphaHitTest(engine::SceneObject* btn, templateCtrl& ctrl)
{
    // Without a hit-test widget both fields of the record keep the values they came with.
    if (auto* hit = btn ? btn->getComponentInChildren<alphaHitTest>(true) : nullptr) {
        ctrl.AlphaHitTestActivated = hit->AlphaHitTestActivated();
        ctrl.alphaHitTestThreshold = hit->alphaHitTestThreshold;
    }
}
