// The push button's press and release, held repeats and server text.
#include "controls/buttonExtFunctions.h"

#include "actions/actionBlockRunner.h"
#include "controls/Edit.h"
#include "controls/LiveControlProject.h"
#include "controls/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace {
void setShown(engine::Component* c, bool shown)
{
    if (c && c->object())
        c->object()->setActive(shown);
}
} // namespace

void buttonExtFunctions::onPointerDown(engine::PointerEvent&)
{
    if (LiveControlProject* project = LiveControlProject::instance)
        ctrlData = project->recordOf(object());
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
    showReleasedLook();
    SwitchScreen();
}

void buttonExtFunctions::onDisable()
{
    // The bridge sends the owed release; here only the look returns.
    if (buttonPressed)
        showReleasedLook();
}

void buttonExtFunctions::SwitchScreen()
{
    if (!ScreenNavToggle || ToScreen == -1 || Edit::editMode)
        return;
    if (ScreenManager* screens = ScreenManager::SCMStatic.get())
        screens->ChangeActiveScreenIndex(ToScreen);
}

void buttonExtFunctions::update()
{
    if (!repeatPressedTrigger || !buttonPressed || Edit::editMode || !engine())
        return;
    rPTDRemainigTime -= static_cast<float>(engine()->time().deltaTime());
    if (rPTDRemainigTime > 0)
        return;
    // The overshoot is dropped: at most one repeat per frame, whatever the period.
    rPTDRemainigTime = repeatPressedTriggerDelay;
    if (!ctrlData || ctrlData->type != networkLayer::ctrlType::BUTTON)
        return;
    LiveControlProject* project = LiveControlProject::instance;
    if (auto block = project ? project->actionBlockOf(ctrlData->actionBlockID) : nullptr)
        networkLayer::actionBlockRunner::raise(std::move(block), networkLayer::actionTrigger::PRESSED,
            networkLayer::triggerArgs::getButtonArgs(true, ctrlData->ID));
}

void buttonExtFunctions::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    if (auto* t = txt.get())
        t->setText(args.updateString.value_or(std::string()));
}
