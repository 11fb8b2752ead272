// The video section: loading the edited widget when shown, picker openings and anchoring.
#include "editmode/VideoClipEditData.h"

#include "controls/Edit.h"
#include "controls/VideoAspectRatioController.h"
#include "editmode/EditTextPanel.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"

namespace {

// Loads the selected control's first video widget into the section and sends each later pick
// straight back to it. onEnable stores the widget in the static editedVideo, and the click
// handlers read it from there, so they do nothing until it holds a live widget. The four slots
// share swap and setColor, told apart by an index or a setter. Anchoring skips both helpers and
// calls the widget directly.
void showColor(const engine::Handle<engine::ui::Image>& button, glm::vec4 color)
{
    if (engine::ui::Image* b = button.get())
        b->setColor(color);
}

} // namespace

void VideoClipEditData::start()
{
    // When the object is not found, RM keeps its old value, so this can be run again later.
    if (engine::SceneObject* go = scene().find("ResourcesManagerGO"))
        RM = engine::Handle<ResourcesManager>(go->getComponent<ResourcesManager>());
}

ResourcesManager* VideoClipEditData::resources()
{
    // RM may be empty or its manager gone, so the lookup is repeated on demand. The result can
    // still be null, which callers have to check.
    if (!RM.get())
        start();
    return RM.get();
}

void VideoClipEditData::onEnable()
{
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    if (!selected)
        return;
    VideoAspectRatioController* video = selected->getComponentInChildren<VideoAspectRatioController>(true);
    // Stored even when null: a control without a video widget then drops the previous one, and the
    // handlers find nothing to change.
    editedVideo = engine::Handle<VideoAspectRatioController>(video);
    if (!video) {
        engine::logWarning("The video section found no video widget on the selected control");
        return;
    }
    showColor(ColorButtonPressed, video->pressedVideoClipColor);
    showColor(ColorButtonReleased, video->releasedVideoClipColor);
    showColor(ColorButtonActiveLoop, video->activatedLoopVideoClipColor);
    showColor(ColorButtonInactiveLoop, video->deactivatedLoopVideoClipColor);
    // Read all four first: switching one on applies it to the widget again.
    const bool flags[]
        = { video->leftVideoPos(), video->centreVideoPos(), video->rightVideoPos(), video->strechVideoPos() };
    const engine::Handle<engine::ui::Toggle>* toggles[]
        = { &leftVideoPosToggle, &centerVideoPosToggle, &rightVideoPosToggle, &strechVideoPosToggle };
    // For a centred widget the flags read false, true, false, false, so only centerVideoPosToggle
    // is switched on here; the exclusive group turns the others off.
    for (int i = 0; i < 4; ++i)
        if (flags[i])
            if (engine::ui::Toggle* t = toggles[i]->get())
                t->setIsOn(true);
}

void VideoClipEditData::onDisable()
{
    // This clears whatever callback the window holds, whichever section set it.
    if (EditTextPanel* window = EditTextPanel::staticEditTextPanel.get())
        window->colorCallback = nullptr;
}

void VideoClipEditData::swap(int slot)
{
    VideoAspectRatioController* video = editedVideo.get();
    ResourcesManager* rm = resources();
    if (!video || !rm)
        return;
    // The slot indexes this array and is also cast to videoMode, so both orders must agree. There
    // is no range check: only 0 to 3 may be passed.
    const std::shared_ptr<engine::VideoClip>* current[] = { &video->pressedVideoClip(),
        &video->releasedVideoClip(), &video->activatedLoopVideoClip(), &video->deactivatedLoopVideoClip() };
    rm->ActivateVideoClipWindows(video, static_cast<ResourcesManager::videoMode>(slot), *current[slot]);
}

void VideoClipEditData::VideoClipSwapPressed()
{
    swap(0);
}
void VideoClipEditData::VideoClipSwapReleased()
{
    swap(1);
}
void VideoClipEditData::VideoClipSwapActivatedLoop()
{
    swap(2);
}
void VideoClipEditData::VideoClipSwapDeactivatedLoop()
{
    swap(3);
}

void VideoClipEditData::setColor(
    engine::ui::Image* button, void (VideoAspectRatioController::*setter)(glm::vec4))
{
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    if (!window || !editedVideo.get())
        return;
    // The widget is looked up per pick: one destroyed meanwhile takes nothing.
    engine::Handle<VideoAspectRatioController> target = editedVideo;
    // The lambda copies the handle and the setter and does not capture the section, so selecting
    // another control later does not redirect picks from this opening.
    window->SetColorCallback(button, [target, setter](glm::vec4 c) {
        if (VideoAspectRatioController* v = target.get())
            (v->*setter)(c);
    });
}

void VideoClipEditData::VideoClipSetColorPressed()
{
    setColor(ColorButtonPressed.get(), &VideoAspectRatioController::SetColorPressed);
}
void VideoClipEditData::VideoClipSetColorReleased()
{
    setColor(ColorButtonReleased.get(), &VideoAspectRatioController::SetColorReleased);
}
void VideoClipEditData::VideoClipSetColorActiveLoop()
{
    setColor(ColorButtonActiveLoop.get(), &VideoAspectRatioController::SetColorActiveLoop);
}
void VideoClipEditData::VideoClipSetColorInactiveLoop()
{
    setColor(ColorButtonInactiveLoop.get(), &VideoAspectRatioController::SetColorInactiveLoop);
}

void VideoClipEditData::SetColorVideoClip()
{
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    VideoAspectRatioController* video = editedVideo.get();
    // The window gets the picture's image itself here, so none of the slot colour setters is
    // involved.
    if (window && video)
        window->SetImageColor(videoClipColorButton.get(), video->rawImage.get());
}

void VideoClipEditData::VideoPositionLeftToggle()
{
    // The toggle's state is not read. Going from left to right, the left toggle's report applies
    // left again, then the right one's report applies right, which therefore stays.
    if (VideoAspectRatioController* v = editedVideo.get())
        v->setLeftVideoPos(true);
}
void VideoClipEditData::VideoPositionCenterToggle()
{
    if (VideoAspectRatioController* v = editedVideo.get())
        v->setCentreVideoPos(true);
}
void VideoClipEditData::VideoPositionRightToggle()
{
    if (VideoAspectRatioController* v = editedVideo.get())
        v->setRightVideoPos(true);
}
void VideoClipEditData::VideoPositionStrechToggle()
{
    if (VideoAspectRatioController* v = editedVideo.get())
        v->setStrechVideoPos(true);
}
