// The safety button's section.
#include "editmode/SafetyButtonEditData.h"

#include "controls/SafetyButton.h"
#include "editmode/SectionTools.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"
#include "project/controlImageTable.h"

using networkLayer::ctrlType;
using networkLayer::texturetype;

// Copies a safety button's settings into the section's widgets and carries edits from those
// widgets back to the button. Init has to run first: it finds the button in the selection and
// stores it in the static editedGO, which the other handlers read. While that handle is empty they
// change nothing. Toggles and the delay are written straight to the button, whereas colours and
// images go through the shared section tools.
void SafetyButtonEditData::start()
{
    picker();
}

// Looks the manager up again whenever the cached handle is empty, so calling it before start also
// works.
ResourcesManager* SafetyButtonEditData::picker()
{
    if (!RM)
        RM = engine::Handle<ResourcesManager>(editmode::sections::findResourcesManager());
    return RM.get();
}

// Resolved from the control on each call instead of being cached; null while no button is being
// edited.
engine::ui::Image* SafetyButtonEditData::handleImage()
{
    SafetyButton* b = editedGO.get();
    return b ? project::controlImage(b->object(), ctrlType::SAFETY_BUTTON, texturetype::HANDLE_1) : nullptr;
}

void SafetyButtonEditData::Init(networkLayer::ctrlType)
{
    engine::SceneObject* control = editmode::sections::selectedControl();
    SafetyButton* b = control ? control->getComponentInChildren<SafetyButton>(true) : nullptr;
    // Stored even when null, so selecting a control without a safety button detaches the handlers
    // from the one edited before.
    editedGO = engine::Handle<SafetyButton>(b);
    if (!b)
        return;
    // The widgets are filled without notifying, so loading does not run the setters against the
    // button being read.
    if (auto* t = autoLock.get())
        t->setIsOnWithoutNotify(b->autoLock);
    if (auto* t = oneClickLock.get())
        t->setIsOnWithoutNotify(b->oneClickLock);
    if (auto* f = autoLockDelayInputField.get())
        f->setTextWithoutNotify(editmode::sections::formatNumber(b->autoLockDelay));
    // A swatch keeps its earlier colour when the button lacks the matching image.
    const auto show = [](const engine::Handle<engine::ui::Image>& swatch, const engine::ui::Image* img) {
        if (auto* s = swatch.get(); s && img)
            s->setColor(img->color());
    };
    show(handleColor, handleImage());
    show(unlockedColor, b->unlockedImage.get());
    show(lockedColor, b->lockedImage.get());
}

void SafetyButtonEditData::SetAutoLockToggle()
{
    if (SafetyButton* b = editedGO.get())
        if (const auto* t = autoLock.get())
            b->autoLock = t->isOn();
}

void SafetyButtonEditData::SetOneClickLock()
{
    if (SafetyButton* b = editedGO.get())
        if (const auto* t = oneClickLock.get())
            b->oneClickLock = t->isOn();
}

void SafetyButtonEditData::SetAutoLockDelay()
{
    SafetyButton* b = editedGO.get();
    const auto* f = autoLockDelayInputField.get();
    if (!b || !f)
        return;
    // On a failed parse the typed text stays in the field while the button keeps its old delay.
    if (auto value = editmode::sections::parseNumber(f->text()))
        b->autoLockDelay = *value;
}

void SafetyButtonEditData::SetColorHandle()
{
    if (editedGO)
        editmode::sections::pickColor(handleColor.get(), handleImage());
}

void SafetyButtonEditData::SetColorUnlocked()
{
    if (SafetyButton* b = editedGO.get())
        editmode::sections::pickColor(unlockedColor.get(), b->unlockedImage.get());
}

void SafetyButtonEditData::SetColorLocked()
{
    if (SafetyButton* b = editedGO.get())
        editmode::sections::pickColor(lockedColor.get(), b->lockedImage.get());
}

void SafetyButtonEditData::ImageSwapHandle()
{
    if (editedGO)
        editmode::sections::pickImage(picker(), { { handleImage(), texturetype::HANDLE_1 } });
}

void SafetyButtonEditData::ImageSwapButton()
{
    // Both images go into one request, each paired with its texture slot: unlocked as the
    // background, locked as the foreground.
    if (SafetyButton* b = editedGO.get())
        editmode::sections::pickImage(picker(),
            { { b->unlockedImage.get(), texturetype::BACKGROUND },
                { b->lockedImage.get(), texturetype::FOREGROUND } });
}
