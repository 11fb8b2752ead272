// Record fields to widget slots, colours and anchoring, and back.
#include "controls/ClipWidgetRecords.h"

#include "controls/VideoAspectRatioController.h"
#include "controls/WebpPlayerGO.h"

namespace {

// The channels pass over one to one, without scaling; toColor is the way back.
glm::vec4 toVec(const documents::Color& c)
{
    return { c.r, c.g, c.b, c.a };
}

documents::Color toColor(glm::vec4 v)
{
    return { v.r, v.g, v.b, v.a };
}

// The lookup comes in as a pointer to a member function, so video and WebP clips share one set of
// rules for names. The setter is a callable, so a slot can be filled through a method or by plain
// assignment.
template <class Clip, class Setter>
void fillSlot(const networkLayer::templateCtrl::Text& name,
    std::shared_ptr<Clip> (IClipResources::*lookup)(std::string_view) const, const IClipResources& clips,
    Setter set)
{
    // A record without a name says nothing about the slot, so the clip the widget already holds
    // stays.
    if (!name || name->empty())
        return;
    // A null clip alone could mean two things, so namesNoClip is asked before the slot is emptied.
    // Without that question an unknown name would wipe a clip that is still wanted.
    if (auto clip = (clips.*lookup)(*name))
        set(std::move(clip));
    else if (clips.namesNoClip(*name))
        set(nullptr);
}

} // namespace

bool fillVideoWidget(
    engine::SceneObject& control, const networkLayer::templateCtrl& record, const IClipResources& clips)
{
    auto* w = control.getComponentInChildren<VideoAspectRatioController>(true);
    // Nothing has been changed at this point, so a false result means the control is as it was.
    if (!w)
        return false;
    const auto video = &IClipResources::videoClipNamed;
    fillSlot(record.pressedVideoClip, video, clips, [&](auto c) { w->setPressedVideoClip(std::move(c)); });
    fillSlot(record.releasedVideoClip, video, clips, [&](auto c) { w->setReleasedVideoClip(std::move(c)); });
    fillSlot(record.activatedLoopVideoClip, video, clips,
        [&](auto c) { w->setActivatedLoopVideoClip(std::move(c)); });
    fillSlot(record.deactivatedLoopVideoClip, video, clips,
        [&](auto c) { w->setDeactivatedLoopVideoClip(std::move(c)); });
    w->pressedVideoClipColor = toVec(record.pressedVideoClipColor);
    w->releasedVideoClipColor = toVec(record.releasedVideoClipColor);
    w->activatedLoopVideoClipColor = toVec(record.activatedLoopVideoClipColor);
    w->deactivatedLoopVideoClipColor = toVec(record.deactivatedLoopVideoClipColor);
    // The order decides when a record has more than one flag true: each setter that gets true
    // replaces the placement before it. With left and stretch both true the picture ends up
    // stretched.
    w->setLeftVideoPos(record.leftVideoPos);
    w->setCentreVideoPos(record.centreVideoPos);
    w->setRightVideoPos(record.rightVideoPos);
    w->setStrechVideoPos(record.strechVideoPos);
    return true;
}

bool fillWebpWidget(
    engine::SceneObject& control, const networkLayer::templateCtrl& record, const IClipResources& clips)
{
    auto* w = control.getComponentInChildren<WebpPlayerGO>(true);
    if (!w)
        return false;
    const auto webp = &IClipResources::webPClipNamed;
    // These slots are plain fields, unlike the video slots, which go through setters. Filling them
    // does not start anything by itself; the InitWebp call at the end does the follow-up work.
    fillSlot(record.activeIntroWebpClip, webp, clips, [&](auto c) { w->activeIntroWebpClip = std::move(c); });
    fillSlot(
        record.inactiveIntroWebpClip, webp, clips, [&](auto c) { w->inactiveIntroWebpClip = std::move(c); });
    fillSlot(record.activeLoopWebpClip, webp, clips, [&](auto c) { w->activeLoopWebpClip = std::move(c); });
    fillSlot(
        record.inactiveLoopWebpClip, webp, clips, [&](auto c) { w->inactiveLoopWebpClip = std::move(c); });
    w->activeIntroColor = toVec(record.activeIntroWebpClipColor);
    w->inactiveIntroColor = toVec(record.inactiveIntroWebpClipColor);
    w->activeLoopColor = toVec(record.activeLoopWebpClipColor);
    w->inactiveLoopColor = toVec(record.inactiveLoopWebpClipColor);
    w->setLeftWebpPos(record.leftWebpPos);
    w->setCentreWebpPos(record.centreWebpPos);
    w->setRightWebpPos(record.rightWebpPos);
    w->setStrechWebpPos(record.strechWebpPos);
    // Must stay last, after clips, colours and anchoring are in place, so that the initialisation
    // works on the new values and not on those of the template.
    w->InitWebp();
    return true;
}

bool writeVideoWidget(engine::SceneObject& control, networkLayer::templateCtrl& record)
{
    auto* w = control.getComponentInChildren<VideoAspectRatioController>(true);
    if (!w)
        return false;
    // An empty slot leaves the record's text alone. A name that found no clip during a fill
    // therefore survives a later write, where writing an empty text would lose it.
    auto name = [](const std::shared_ptr<engine::VideoClip>& c, networkLayer::templateCtrl::Text& out) {
        if (c)
            out = c->name();
    };
    name(w->pressedVideoClip(), record.pressedVideoClip);
    name(w->releasedVideoClip(), record.releasedVideoClip);
    name(w->activatedLoopVideoClip(), record.activatedLoopVideoClip);
    name(w->deactivatedLoopVideoClip(), record.deactivatedLoopVideoClip);
    record.pressedVideoClipColor = toColor(w->pressedVideoClipColor);
    record.releasedVideoClipColor = toColor(w->releasedVideoClipColor);
    record.activatedLoopVideoClipColor = toColor(w->activatedLoopVideoClipColor);
    record.deactivatedLoopVideoClipColor = toColor(w->deactivatedLoopVideoClipColor);
    // The flags are read back as they stand after the setters, so a record that came in with two
    // placements true is written with at most one.
    record.leftVideoPos = w->leftVideoPos();
    record.centreVideoPos = w->centreVideoPos();
    record.rightVideoPos = w->rightVideoPos();
    record.strechVideoPos = w->strechVideoPos();
    return true;
}

bool writeWebpWidget(engine::SceneObject& control, networkLayer::templateCtrl& record)
{
    auto* w = control.getComponentInChildren<WebpPlayerGO>(true);
    // The record is untouched when there is no widget, so a caller can try both write functions on
    // one control.
    if (!w)
        return false;
    // The same rule as for video: only a slot that holds a clip overwrites its name in the record.
    auto name = [](const std::shared_ptr<WebPClip>& c, networkLayer::templateCtrl::Text& out) {
        if (c)
            out = c->name;
    };
    name(w->activeIntroWebpClip, record.activeIntroWebpClip);
    name(w->inactiveIntroWebpClip, record.inactiveIntroWebpClip);
    name(w->activeLoopWebpClip, record.activeLoopWebpClip);
    name(w->inactiveLoopWebpClip, record.inactiveLoopWebpClip);
    record.activeIntroWebpClipColor = toColor(w->activeIntroColor);
    record.inactiveIntroWebpClipColor = toColor(w->inactiveIntroColor);
    record.activeLoopWebpClipColor = toColor(w->activeLoopColor);
    record.inactiveLoopWebpClipColor = toColor(w->inactiveLoopColor);
    record.leftWebpPos = w->leftWebpPos();
    record.centreWebpPos = w->centreWebpPos();
    record.rightWebpPos = w->rightWebpPos();
    record.strechWebpPos = w->strechWebpPos();
    return true;
}
