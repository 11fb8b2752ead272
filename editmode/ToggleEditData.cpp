// The toggle button's section.
#include "editmode/ToggleEditData.h"

#include "controls/toggleButtonExtendedFunctions.h"
#include "editmode/SectionTools.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"
#include "project/controlImageTable.h"

using networkLayer::ctrlType;
using networkLayer::texturetype;

glm::vec4 ToggleEditData::derivedOnColor(glm::vec4 offColor, float dec)
{
    const auto move = [dec](float v) { return v > 0.5f ? v - dec : v + dec; };
    return { move(offColor.r), move(offColor.g), move(offColor.b), offColor.a };
}

// Called only for its side effect of filling RM early; the pick operations call it again when they
// need the manager.
void ToggleEditData::start()
{
    picker();
}

// Searches only while RM is empty, so a manager that was not there at start is still found on a
// later call. May return null.
ResourcesManager* ToggleEditData::picker()
{
    if (!RM)
        RM = engine::Handle<ResourcesManager>(editmode::sections::findResourcesManager());
    return RM.get();
}

// Asks the control image table first and falls back to the image the toggle component itself
// refers to. Null when no toggle is being edited, so callers check the result or pass it on.
engine::ui::Image* ToggleEditData::checkmarkImg() const
{
    toggleButtonExtendedFunctions* ext = editedToggle.get();
    if (!ext)
        return nullptr;
    engine::ui::Image* img
        = project::controlImage(ext->object(), ctrlType::TOGGLE_BUTTON, texturetype::FOREGROUND);
    return img ? img : ext->checkmarkImg.get();
}

// Same lookup and fallback as checkmarkImg, for the off look.
engine::ui::Image* ToggleEditData::backgroundImg() const
{
    toggleButtonExtendedFunctions* ext = editedToggle.get();
    if (!ext)
        return nullptr;
    engine::ui::Image* img
        = project::controlImage(ext->object(), ctrlType::TOGGLE_BUTTON, texturetype::BACKGROUND);
    return img ? img : ext->backgroundImg.get();
}

void ToggleEditData::setActiveButtonsUsable(bool on)
{
    if (auto* b = activeColor.get())
        b->setInteractable(on);
    if (auto* b = activeImage.get())
        b->setInteractable(on);
}

// A missing switch counts as off, which means the on look follows the off look.
bool ToggleEditData::ownOnLook() const
{
    const engine::ui::Toggle* t = activeImageToggle.get();
    return t && t->isOn();
}

// Returns whether the on-state text is enabled, and false when the selection has no toggle.
// editedToggle must be set before the swatches are filled, because checkmarkImg and backgroundImg
// read it.
bool ToggleEditData::InitToggle()
{
    engine::SceneObject* control = editmode::sections::selectedControl();
    auto* ext = control ? control->getComponentInChildren<toggleButtonExtendedFunctions>(true) : nullptr;
    editedToggle = engine::Handle<toggleButtonExtendedFunctions>(ext);
    if (!ext)
        return false;
    if (auto* swatch = activeColorButton.get())
        if (auto* img = checkmarkImg())
            swatch->setColor(img->color());
    if (auto* swatch = InactiveColorButton.get())
        if (auto* img = backgroundImg())
            swatch->setColor(img->color());
    // The three switches are set without notifying, so loading a control does not run their change
    // listeners.
    if (auto* t = activeTextToggle.get())
        t->setIsOnWithoutNotify(ext->activeText);
    if (auto* t = activeImageToggle.get())
        t->setIsOnWithoutNotify(ext->activeColor);
    if (auto* t = normallyOnToggle.get())
        t->setIsOnWithoutNotify(ext->normallyOn);
    setActiveButtonsUsable(ext->activeColor);
    // Reads the switch just set above, and uses the control's own flag when the window has no such
    // switch.
    const engine::ui::Toggle* text = activeTextToggle.get();
    return text ? text->isOn() : ext->activeText;
}

void ToggleEditData::SetColorActive()
{
    if (editedToggle)
        editmode::sections::pickColor(activeColorButton.get(), checkmarkImg());
}

void ToggleEditData::SetColorInactive()
{
    if (editedToggle)
        editmode::sections::pickColor(InactiveColorButton.get(), backgroundImg());
}

void ToggleEditData::ImageSwapActive()
{
    if (editedToggle)
        editmode::sections::pickImage(picker(), { { checkmarkImg(), texturetype::FOREGROUND } });
}

void ToggleEditData::ImageSwapInactive()
{
    if (!editedToggle)
        return;
    // With its own on look, only the off image is replaced. Otherwise the pick goes to both
    // images, so the on state follows the off state.
    if (ownOnLook())
        editmode::sections::pickImage(picker(), { { backgroundImg(), texturetype::BACKGROUND } });
    else
        editmode::sections::pickImage(picker(),
            { { backgroundImg(), texturetype::BACKGROUND }, { checkmarkImg(), texturetype::FOREGROUND } });
}

// Recomputes the on colour from the off colour unless the control has its own on look. Both images
// must exist, otherwise nothing changes.
void ToggleEditData::ImageColorChanged()
{
    if (ownOnLook())
        return;
    engine::ui::Image* background = backgroundImg();
    engine::ui::Image* check = checkmarkImg();
    if (!background || !check)
        return;
    // Derived from the background rather than the checkmark's current colour, so repeated calls
    // give the same result and do not drift.
    check->setColor(derivedOnColor(background->color(), colorDec));
    if (auto* swatch = activeColorButton.get())
        swatch->setColor(check->color());
}

void ToggleEditData::SetNormallyOn()
{
    if (auto* ext = editedToggle.get())
        if (const engine::ui::Toggle* t = normallyOnToggle.get())
            ext->normallyOn = t->isOn();
}

// Changes only the flag and the two buttons. Switching the own look off leaves the on colour as it
// is until ImageColorChanged next runs.
void ToggleEditData::ActiveImage()
{
    engine::ui::Toggle* t = activeImageToggle.get();
    auto* ext = editedToggle.get();
    if (!t || !ext)
        return;
    ext->activeColor = t->isOn();
    setActiveButtonsUsable(t->isOn());
}

// Stores the flag first, then shows or hides the text editor to match the same switch.
void ToggleEditData::ActiveText()
{
    engine::ui::Toggle* t = activeTextToggle.get();
    auto* ext = editedToggle.get();
    if (!t || !ext)
        return;
    ext->activeText = t->isOn();
    EnableActiveTextMenu();
}

// If the switch or the editor object is missing, visibility stays as it was.
void ToggleEditData::EnableActiveTextMenu()
{
    if (engine::SceneObject* editor = editTextActive.get())
        if (const engine::ui::Toggle* t = activeTextToggle.get())
            editor->setActive(t->isOn());
}
