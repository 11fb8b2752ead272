// The eight-way pad's colours, images, auto-centre flag and dead zone.
#include "editmode/PadEditData.h"

#include "controls/Edit.h"
#include "controls/Pad8.h"
#include "editmode/ControlPartEditing.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "project/controlImageTable.h"

namespace {

using networkLayer::ctrlType;
using networkLayer::texturetype;

// Connects the pad section's widgets with the pad below the selected control. Init must run first:
// it stores the pad in padScript and copies its values into the widgets. The auto-centre and dead
// zone setters then write straight to that stored pad, while the colour and image setters look
// their parts up from the current selection on each call. The loading_ flag, shared by Init and
// those two value setters, keeps loading from being taken for editing.
engine::ui::Image* partImage(texturetype slot)
{
    return project::controlImage(Edit::contextualMenuParent.get(), ctrlType::PAD8, slot);
}

std::vector<engine::ui::Image*> partImages(texturetype slot)
{
    return project::controlImages(Edit::contextualMenuParent.get(), ctrlType::PAD8, slot);
}

} // namespace

void PadEditData::Init()
{
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    Pad8* pad = selected ? selected->getComponentInChildren<Pad8>(true) : nullptr;
    if (!pad) {
        engine::logWarning("The selected control has no eight-way pad to edit.");
        // With the handle empty, SetAutoCenter and SetDeadZone return without writing, so widgets
        // still showing an earlier pad cannot change it.
        padScript = {};
        return;
    }
    padScript = engine::Handle<Pad8>(pad);
    editmode::showColourOf(handleColorButton.get(), partImage(texturetype::HANDLE_1));
    editmode::showColourOf(middleZoneColorButton.get(), partImage(texturetype::MIDDLEGROUND));
    editmode::showColourOf(outerZoneColorButton.get(), partImage(texturetype::BACKGROUND));
    // Both value setters check this flag. It backs up the WithoutNotify calls: a change event
    // raised while the widgets are being filled would still not reach the pad. It must be cleared
    // again at the end, or later edits would be ignored.
    loading_ = true;
    if (engine::ui::Toggle* t = autoCenterToggle.get())
        t->setIsOnWithoutNotify(pad->autocenter);
    if (engine::ui::InputField* f = deadZoneInputField.get())
        f->setTextWithoutNotify(editmode::formatCultureFloat(pad->deadZone));
    loading_ = false;
}

void PadEditData::SethandleColor()
{
    editmode::pickColourFor(handleColorButton.get(), partImage(texturetype::HANDLE_1));
}

void PadEditData::SetMiddleColor()
{
    editmode::pickColourFor(middleZoneColorButton.get(), partImage(texturetype::MIDDLEGROUND));
}

void PadEditData::SetOuterColor()
{
    editmode::pickColourFor(outerZoneColorButton.get(), partImage(texturetype::BACKGROUND));
}

void PadEditData::ImageSwapHandle()
{
    editmode::pickImageFor(texturetype::HANDLE_1, partImages(texturetype::HANDLE_1));
}

void PadEditData::ImageSwapMiddle()
{
    editmode::pickImageFor(texturetype::MIDDLEGROUND, partImages(texturetype::MIDDLEGROUND));
}

void PadEditData::ImageSwapOuter()
{
    editmode::pickImageFor(texturetype::BACKGROUND, partImages(texturetype::BACKGROUND));
}

void PadEditData::SetAutoCenter()
{
    Pad8* pad = padScript.get();
    engine::ui::Toggle* t = autoCenterToggle.get();
    if (!loading_ && pad && t)
        pad->autocenter = t->isOn();
}

void PadEditData::SetDeadZone()
{
    Pad8* pad = padScript.get();
    engine::ui::InputField* f = deadZoneInputField.get();
    if (loading_ || !pad || !f)
        return;
    // The test asks whether a number came back, not whether it is nonzero, so a typed 0 is stored.
    if (auto value = editmode::parseCultureFloat(f->text()))
        pad->deadZone = *value;
}
