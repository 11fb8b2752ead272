// The push button's press and release, held repeats and server text.
#include "controls/buttonExtFunctions.h"

#include "controls/Edit.h"
#include "controls/LiveControlProject.h"
#include "controls/PartVisibility.h"
#include "controls/ScreenManager.h"
#include "controls/heldRepeat.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

using controls::setShown;

// Turns pointer events into the button's look, its widgets' animations, held repeats and a screen
// switch. A press stores the control's record and starts the countdown that update steps while
// buttonPressed stays true. A release puts the look back, which clears that flag, and then tries
// the screen switch. Disabling a held button restores the look too, but switches no screen.
void buttonExtFunctions::onPointerDown(engine::PointerEvent&)
{
    if (auto* video = VARC.get())
        video->playActivatedVideo();
    if (auto* webp = webpPlayerControllerGO.get())
        webp->StartActiveWebpSequence();
    if (LiveControlProject* project = LiveControlProject::instance)
        ctrlData = project->recordOf(object());
    // The countdown starts full, so the first repeat comes one delay after the press, not with it.
    rPTDRemainigTime = repeatPressedTriggerDelay;
    buttonPressed = true;
    if (activeColor) {
        setShown(pressedImage.get(), true);
        if (auto* n = normalImage.get())
            n->setEnabled(false);
    }
    if (activeText) {
        setShown(buttonPressedText.get(), true);
        setShown(normalText.get(), false);
    }
}

// Restores both parts whatever activeColor and activeText say, so a flag changed during a press
// cannot leave the pressed look behind.
void buttonExtFunctions::showReleasedLook()
{
    buttonPressed = false;
    setShown(pressedImage.get(), false);
    if (auto* n = normalImage.get())
        n->setEnabled(true);
    setShown(buttonPressedText.get(), false);
    setShown(normalText.get(), true);
}

void buttonExtFunctions::onPointerUp(engine::PointerEvent&)
{
    if (auto* video = VARC.get())
        video->playDeactivatedVideo();
    if (auto* webp = webpPlayerControllerGO.get())
        webp->StartInactiveWebpSequence();
    showReleasedLook();
    SwitchScreen();
}

// The video widget starts with the button; its released state follows two frames on.
engine::Routine buttonExtFunctions::playReleasedVideoLater()
{
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    if (auto* v = VARC.get())
        v->playDeactivatedVideo();
}

void buttonExtFunctions::onEnable()
{
    if (auto* webp = webpPlayerControllerGO.get())
        webp->StartInactiveWebpSequence();
    if (VARC && engine()) {
        // A start still waiting from an earlier enable is stopped first, so quick hiding and
        // showing plays the released video once.
        stopRoutine(shownVideo);
        shownVideo = startRoutine(playReleasedVideoLater());
    }
}

void buttonExtFunctions::onDisable()
{
    // The bridge sends the owed release; here only the look returns.
    if (buttonPressed)
        showReleasedLook();
}

void buttonExtFunctions::SwitchScreen()
{
    // In edit mode a release must not leave the screen being edited.
    if (!ScreenNavToggle || ToScreen == -1 || Edit::editMode)
        return;
    if (ScreenManager* screens = ScreenManager::SCMStatic.get())
        screens->ChangeActiveScreenIndex(ToScreen);
}

void buttonExtFunctions::update()
{
    // Returning before requestFrames means frames are asked for only while a repeat is really
    // counting.
    if (!repeatPressedTrigger || !buttonPressed || Edit::editMode || !engine())
        return;
    // The repeat counts frame time while the button is held.
    requestFrames();
    controls::stepHeldRepeat(rPTDRemainigTime, repeatPressedTriggerDelay, engine()->time().deltaTime(),
        ctrlData.get(), networkLayer::ctrlType::BUTTON);
}

void buttonExtFunctions::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    if (auto* t = txt.get())
        t->setText(args.updateString.value_or(std::string()));
}
