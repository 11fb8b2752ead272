// The toggle button's state changes, looks, repeats and server updates.
#include "controls/toggleButtonExtendedFunctions.h"

#include "controls/Edit.h"
#include "controls/LiveControlProject.h"
#include "controls/PartVisibility.h"
#include "controls/heldRepeat.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

using controls::setShown;

// The toolkit toggle's event drives the control: ToggleValueChanged reads the widget, and
// valueChangedFunc sends out the logical state, then sets look and video. Server updates take the
// same path by setting the widget, and disableValueChanged closes the outgoing part for silent
// ones. buttonPressed, written at start and whenever a state goes out, gates the repeats in
// update.
void toggleButtonExtendedFunctions::playVideo(bool status)
{
    if (auto* video = VARC.get()) {
        if (status)
            video->playActivatedVideo();
        else
            video->playDeactivatedVideo();
    }
}

void toggleButtonExtendedFunctions::onEnable()
{
    // A toggle that has not been found yet counts as off.
    const engine::ui::Toggle* t = toggle.get();
    playVideo(t ? t->isOn() : false);
}

void toggleButtonExtendedFunctions::start()
{
    if (!toggle)
        toggle = getComponent<engine::ui::Toggle>();
    if (auto* t = toggle.get(); t && !bound) {
        bound = true;
        engine::Handle<toggleButtonExtendedFunctions> self(this);
        t->onValueChanged.addListener([self](bool) {
            if (auto* s = self.get())
                s->ToggleValueChanged();
        });
    }
    // The off look, and linked panels told of the starting state; the bridge is left out.
    if (LiveControlProject* project = LiveControlProject::instance)
        ctrlData = project->recordOf(object());
    showLook(false);
    // The widget is taken as off here, and false != normallyOn is just normallyOn, the same result
    // valueChangedFunc would give.
    buttonPressed = normallyOn;
    if (ctrlData)
        OnActivateLinkedPanel.emit(ctrlData->ID, normallyOn);
}

void toggleButtonExtendedFunctions::ToggleValueChanged()
{
    if (auto* t = toggle.get())
        isOn = t->isOn();
    valueChangedFunc(isOn);
}

void toggleButtonExtendedFunctions::showLook(bool status)
{
    if (status) {
        // Without activeText the normal label serves both states.
        setShown(labelTxt.get(), !activeText);
        setShown(labelActiveTxt.get(), activeText);
        setShown(backgroundImg.get(), false);
        setShown(checkmarkImg.get(), true);
    } else {
        setShown(labelTxt.get(), true);
        setShown(labelActiveTxt.get(), false);
        setShown(backgroundImg.get(), true);
        setShown(checkmarkImg.get(), false);
    }
}

void toggleButtonExtendedFunctions::valueChangedFunc(bool status)
{
    // Looked up on each change, so a record replaced since start is picked up; without a project
    // the previous one is kept.
    if (LiveControlProject* project = LiveControlProject::instance)
        ctrlData = project->recordOf(object());
    if (!disableValueChanged) {
        // With normallyOn set, switching the widget on gives true != true, so false is sent.
        const bool pressed = status != normallyOn;
        OnValueChanged.emit(pressed);
        if (ctrlData)
            OnActivateLinkedPanel.emit(ctrlData->ID, pressed);
        buttonPressed = pressed;
    }
    showLook(status);
    playVideo(status);
}

void toggleButtonExtendedFunctions::update()
{
    if (!repeatPressedTrigger || !buttonPressed || Edit::editMode || !engine())
        return;
    // Keeps frames coming while pressed, as the countdown advances only in update.
    requestFrames();
    // The countdown carries over between pressed periods.
    controls::stepHeldRepeat(rPTDRemainigTime, repeatPressedTriggerDelay, engine()->time().deltaTime(),
        ctrlData.get(), networkLayer::ctrlType::TOGGLE_BUTTON);
}

void toggleButtonExtendedFunctions::applyUpdate(const networkLayer::UpdatableArgs& args)
{
    // The inversion undoes itself: a logical true on a normally-on toggle turns the widget off.
    isOn = args.updateBool1 != normallyOn;
    if (args.updateString)
        if (auto* t = labelTxt.get())
            t->setText(*args.updateString);
    // The toolkit toggle raises its event only when its state changes.
    if (auto* t = toggle.get())
        t->setIsOn(isOn);
}

void toggleButtonExtendedFunctions::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    // Raised only around this call, relying on setIsOn to raise its event before it returns; the
    // next tap is sent out again.
    disableValueChanged = true;
    applyUpdate(args);
    disableValueChanged = false;
}

void toggleButtonExtendedFunctions::NoisyUpdate(const networkLayer::UpdatableArgs& args)
{
    // If the widget already has the wanted state no event follows, so even a noisy update then
    // sends nothing.
    disableValueChanged = false;
    applyUpdate(args);
}
