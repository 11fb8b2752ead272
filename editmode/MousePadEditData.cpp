// The mouse pad's section: filling it without writing back, and its twenty-five operations.
#include "editmode/MousePadEditData.h"

#include "controls/Edit.h"
#include "controls/MousePad.h"
#include "editmode/ControlPartEditing.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "project/controlImageTable.h"

namespace {

using networkLayer::ctrlType;
using networkLayer::texturetype;

// Connects the property section to the mouse pad on the selected control and passes each edit on
// to the live parts. mousePadInit must run first: it stores the pad and finds each button's image
// and label, which the text and colour handlers then use. The five buttons share helpers that take
// an index, and the named handlers only supply that index. This table, buttons() and padButtons in
// mousePadInit all follow the same order, so a change to one must be made in the others.
constexpr std::array<texturetype, 5> kButtonSlots { texturetype::MOUSE_BUTTON_LEFT,
    texturetype::MOUSE_BUTTON_MIDDLE, texturetype::MOUSE_BUTTON_RIGHT, texturetype::MOUSE_BUTTON_X1,
    texturetype::MOUSE_BUTTON_X2 };

// The images are looked up under the current selection at the time of the call, not through MP or
// the handles stored by mousePadInit.
std::vector<engine::ui::Image*> slotImages(texturetype slot)
{
    return project::controlImages(Edit::contextualMenuParent.get(), ctrlType::MOUSE_PAD, slot);
}

// The pointer to member lets one null check serve the background, touch area and wheel strip. The
// result is null when the pad or that part is gone.
engine::ui::Image* padPart(engine::Handle<engine::ui::Image> MousePad::*part)
{
    MousePad* pad = MousePadEditData::MP.get();
    return pad ? (pad->*part).get() : nullptr;
}

} // namespace

// The entries point at this component's own handles, so writing through image or label in
// mousePadInit fills the MP members. They must not be kept longer than the component lives.
std::array<MousePadEditData::ButtonRefs, 5> MousePadEditData::buttons()
{
    return { { { &LeftButtonColor, &LeftButtonTextColor, &IFLeftButton, &MPLeftButtonColor,
                   &MPLeftButtonText },
        { &MiddleButtonColor, &MiddleButtonTextColor, &IFMiddleButton, &MPMiddleButtonColor,
            &MPMiddleButtonText },
        { &RightButtonColor, &RightButtonTextColor, &IFRightButton, &MPRightButtonColor, &MPRightButtonText },
        { &X1ButtonColor, &X1ButtonTextColor, &IFX1Button, &MPX1ButtonColor, &MPX1ButtonText },
        { &X2ButtonColor, &X2ButtonTextColor, &IFX2Button, &MPX2ButtonColor, &MPX2ButtonText } } };
}

void MousePadEditData::mousePadInit()
{
    // Raised before any widget is written and lowered on both ways out. If it stayed true,
    // absoluteChanged and textChanged would ignore the user's edits.
    loading = true;
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    MousePad* pad = selected ? selected->getComponent<MousePad>() : nullptr;
    if (!pad) {
        engine::logWarning("The selected control has no mouse pad to edit.");
        // With the handle emptied, absoluteChanged and padPart find no pad, so a previously edited
        // one is no longer changed through MP.
        MP = {};
        loading = false;
        return;
    }
    MP = engine::Handle<MousePad>(pad);
    // These buttons serve only to find the labels; the images come from the control image table by
    // slot.
    const engine::Handle<engine::ui::Button>* padButtons[]
        = { &pad->LeftButton, &pad->MiddleButton, &pad->RightButton, &pad->X1Button, &pad->X2Button };
    const auto refs = buttons();
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const ButtonRefs& b = refs[i];
        engine::ui::Button* button = padButtons[i]->get();
        *b.image = ImageRef(project::controlImage(selected, ctrlType::MOUSE_PAD, kButtonSlots[i]));
        *b.label
            = TextRef(button ? button->object()->getComponentInChildren<engine::ui::Text>(true) : nullptr);
        // The swatches and the field read the image and label handles, so those two must be
        // assigned first.
        editmode::showColourOf(b.swatch->get(), b.image->get());
        editmode::showColourOf(b.textSwatch->get(), b.label->get());
        if (engine::ui::InputField* f = b.field->get())
            f->setText(b.label->get() ? b.label->get()->text() : std::string());
    }
    // This set may notify absoluteChanged, which loading keeps from writing back.
    if (engine::ui::Toggle* t = absoluteToggle.get())
        t->setIsOn(pad->absolute);
    editmode::showColourOf(backgroundButtonColor.get(), pad->background.get());
    editmode::showColourOf(foregroundButtonColor.get(), pad->PadImage.get());
    editmode::showColourOf(scrollBarButtonColor.get(), pad->scrollBar.get());
    loading = false;
}

void MousePadEditData::absoluteChanged()
{
    MousePad* pad = MP.get();
    engine::ui::Toggle* t = absoluteToggle.get();
    if (!loading && pad && t)
        pad->absolute = t->isOn();
}

// button must be 0 to 4, since it indexes the array directly; 3, for example, copies the X1 field
// to the X1 label. A missing field or label makes the call do nothing.
void MousePadEditData::textChanged(int button)
{
    const ButtonRefs b = buttons()[static_cast<std::size_t>(button)];
    engine::ui::InputField* f = b.field->get();
    engine::ui::Text* label = b.label->get();
    if (!loading && f && label)
        label->setText(f->text());
}

void MousePadEditData::textChangedLeftButton()
{
    textChanged(0);
}
void MousePadEditData::textChangedMiddleButton()
{
    textChanged(1);
}
void MousePadEditData::textChangedRightButton()
{
    textChanged(2);
}
void MousePadEditData::textChangedX1Button()
{
    textChanged(3);
}
void MousePadEditData::textChangedX2Button()
{
    textChanged(4);
}

void MousePadEditData::SetBackgroundColor()
{
    editmode::pickColourFor(backgroundButtonColor.get(), padPart(&MousePad::background));
}

void MousePadEditData::SetForegroundColor()
{
    editmode::pickColourFor(foregroundButtonColor.get(), padPart(&MousePad::PadImage));
}

void MousePadEditData::SetScrollBarColor()
{
    editmode::pickColourFor(scrollBarButtonColor.get(), padPart(&MousePad::scrollBar));
}

// Takes the swatch and the image from the same entry, so the picked colour belongs to the button
// whose swatch shows it. The index must be 0 to 4.
void MousePadEditData::pickButtonColour(int button)
{
    const ButtonRefs b = buttons()[static_cast<std::size_t>(button)];
    editmode::pickColourFor(b.swatch->get(), b.image->get());
}

// Works like pickButtonColour, but goes through the text variant of the picker because the target
// is a label, not an image.
void MousePadEditData::pickLabelColour(int button)
{
    const ButtonRefs b = buttons()[static_cast<std::size_t>(button)];
    editmode::pickTextColourFor(b.textSwatch->get(), b.label->get());
}

void MousePadEditData::SetLeftButtonColor()
{
    pickButtonColour(0);
}
void MousePadEditData::SetMiddleButtonColor()
{
    pickButtonColour(1);
}
void MousePadEditData::SetRightButtonColor()
{
    pickButtonColour(2);
}
void MousePadEditData::SetX1ButtonColor()
{
    pickButtonColour(3);
}
void MousePadEditData::SetX2ButtonColor()
{
    pickButtonColour(4);
}
void MousePadEditData::SetLeftButtonTextColor()
{
    pickLabelColour(0);
}
void MousePadEditData::SetMiddleButtonTextColor()
{
    pickLabelColour(1);
}
void MousePadEditData::SetRightButtonTextColor()
{
    pickLabelColour(2);
}
void MousePadEditData::SetX1ButtonTextColor()
{
    pickLabelColour(3);
}
void MousePadEditData::SetX2ButtonTextColor()
{
    pickLabelColour(4);
}

void MousePadEditData::ImageSwapBackground()
{
    editmode::pickImageFor(texturetype::BACKGROUND, slotImages(texturetype::BACKGROUND));
}

void MousePadEditData::ImageSwapForeground()
{
    editmode::pickImageFor(texturetype::FOREGROUND, slotImages(texturetype::FOREGROUND));
}

void MousePadEditData::ImageSwapScrollBar()
{
    editmode::pickImageFor(texturetype::HANDLE_1, slotImages(texturetype::HANDLE_1));
}

// The slot is used twice, to tell the picker what kind of image is chosen and to find the images
// it applies to. Index 1, for example, gives MOUSE_BUTTON_MIDDLE for both.
void MousePadEditData::pickButtonImage(int button)
{
    const texturetype slot = kButtonSlots[static_cast<std::size_t>(button)];
    editmode::pickImageFor(slot, slotImages(slot));
}

void MousePadEditData::ImageSwapLeftButton()
{
    pickButtonImage(0);
}
void MousePadEditData::ImageSwapMiddleButton()
{
    pickButtonImage(1);
}
void MousePadEditData::ImageSwapRightButton()
{
    pickButtonImage(2);
}
void MousePadEditData::ImageSwapX1Button()
{
    pickButtonImage(3);
}
void MousePadEditData::ImageSwapX2Button()
{
    pickButtonImage(4);
}
