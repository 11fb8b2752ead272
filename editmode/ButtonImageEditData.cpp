// The push button's look section.
#include "editmode/ButtonImageEditData.h"

#include "controls/buttonExtFunctions.h"
#include "editmode/SectionTools.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"

using networkLayer::texturetype;

// Carries the look of the selected push button between its buttonExtFunctions and the section's
// widgets. InitButton comes first: it picks the button and loads the widgets from it, and the
// other edits do nothing until it has found one. Colours and images then go through the shared
// pickers straight to the button's own images, while the two toggles write its flags and adjust
// what the window offers.
void ButtonImageEditData::start()
{
    picker();
}

// Looks the manager up on first use and again whenever the held one has gone, so the image pickers
// also work if it was not there at start.
ResourcesManager* ButtonImageEditData::picker()
{
    if (!RM)
        RM = engine::Handle<ResourcesManager>(editmode::sections::findResourcesManager());
    return RM.get();
}

void ButtonImageEditData::setActiveButtonsUsable(bool on)
{
    if (auto* b = activeColor.get())
        b->setInteractable(on);
    if (auto* b = activeImage.get())
        b->setInteractable(on);
}

// Returns whether the button has its own pressed label, which is false too when the selection
// holds no such button. Inactive children are searched as well.
bool ButtonImageEditData::InitButton()
{
    engine::SceneObject* control = editmode::sections::selectedControl();
    buttonExtFunctions* ext = control ? control->getComponentInChildren<buttonExtFunctions>(true) : nullptr;
    editedButton = engine::Handle<buttonExtFunctions>(ext);
    if (!ext)
        return false;
    if (auto* swatch = activeColorButton.get())
        if (auto* img = ext->pressedImage.get())
            swatch->setColor(img->color());
    if (auto* swatch = InactiveColorButton.get())
        if (auto* img = ext->normalImage.get())
            swatch->setColor(img->color());
    // Set without notifying, so loading a button does not run ActiveText or ActiveImage and write
    // back to it.
    if (auto* t = activeTextToggle.get())
        t->setIsOnWithoutNotify(ext->activeText);
    if (auto* t = activeImageToggle.get())
        t->setIsOnWithoutNotify(ext->activeColor);
    setActiveButtonsUsable(ext->activeColor);
    return ext->activeText;
}

void ButtonImageEditData::SetColorActive()
{
    if (buttonExtFunctions* ext = editedButton.get())
        editmode::sections::pickColor(activeColorButton.get(), ext->pressedImage.get());
}

void ButtonImageEditData::SetColorInactive()
{
    if (buttonExtFunctions* ext = editedButton.get())
        editmode::sections::pickColor(InactiveColorButton.get(), ext->normalImage.get());
}

void ButtonImageEditData::ImageSwapActive()
{
    if (buttonExtFunctions* ext = editedButton.get())
        editmode::sections::pickImage(picker(), { { ext->pressedImage.get(), texturetype::FOREGROUND } });
}

void ButtonImageEditData::ImageSwapInactive()
{
    if (buttonExtFunctions* ext = editedButton.get())
        editmode::sections::pickImage(picker(), { { ext->normalImage.get(), texturetype::BACKGROUND } });
}

// The flag named activeColor covers the pressed image too, so both pressed-look buttons follow it.
void ButtonImageEditData::ActiveImage()
{
    engine::ui::Toggle* t = activeImageToggle.get();
    buttonExtFunctions* ext = editedButton.get();
    if (!t || !ext)
        return;
    ext->activeColor = t->isOn();
    setActiveButtonsUsable(t->isOn());
}

void ButtonImageEditData::ActiveText()
{
    engine::ui::Toggle* t = activeTextToggle.get();
    buttonExtFunctions* ext = editedButton.get();
    if (!t || !ext)
        return;
    ext->activeText = t->isOn();
    if (engine::SceneObject* editor = editTextActive.get())
        editor->setActive(t->isOn());
}
