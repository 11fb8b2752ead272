// The top-bar look editor: opening on a button, its handlers, the custom look and closing.
#include "editmode/ScreenButtonEditParam.h"

#include "engine/Scene.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/HSVPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"
#include "project/templateGlobalManager.h"
#include "shell/InputParsing.h"
#include "shell/UISkin.h"

#include <string>

namespace {

// Edits the look of one top-bar button, applying changes to the live widgets and, for a navigation
// button with a record, to SD as well. Init binds the button, fills the window from its live look
// and sets firstInit last; the handlers return early until then. Colour edits take two steps:
// SetButtonColor binds the picker to a swatch, then SetEditedImageColor or SetEditedTextColor
// chooses what OnColorChanged paints. Customize switches between the skin's look and a stored one,
// which applyCustomLook takes from SD or from the template captured at Init.
documents::Color toRecord(glm::vec4 c)
{
    return { c.r, c.g, c.b, c.a };
}

glm::vec4 toLive(const documents::Color& c)
{
    return { c.r, c.g, c.b, c.a };
}

// Converts by number, so both enums must number their styles alike.
networkLayer::FontStyle toRecord(engine::ui::FontStyle s)
{
    return static_cast<networkLayer::FontStyle>(static_cast<std::int32_t>(s));
}

engine::ui::FontStyle toLive(networkLayer::FontStyle s)
{
    const auto v = static_cast<std::int32_t>(s);
    // A stored style outside the four draws plain.
    return v >= 0 && v <= 3 ? static_cast<engine::ui::FontStyle>(v) : engine::ui::FontStyle::Normal;
}

// The font of that name when the app has it.
std::optional<std::string> knownFont(const std::optional<std::string>& name)
{
    if (!name)
        return std::nullopt;
    // With a manager its selector has the last word; the font library is asked only when there is
    // none. An empty result tells callers to leave the current font alone.
    if (templateGlobalManager* m = templateGlobalManager::TGMStatic.load())
        return m->fontSelector(*name);
    return engine::ui::FontLibrary::knowsName(*name) ? name : std::nullopt;
}

// Null when the name is absent, no manager exists or the project has no such resource; the caller
// then keeps the sprite already shown.
std::shared_ptr<engine::Sprite> projectSprite(const std::optional<std::string>& name)
{
    templateGlobalManager* m = templateGlobalManager::TGMStatic.load();
    if (!name || !m)
        return nullptr;
    auto res = m->getSelectedResource(*name);
    return res ? res->sprite : nullptr;
}

} // namespace

const char* fontStyleName(engine::ui::FontStyle style)
{
    switch (style) {
    case engine::ui::FontStyle::Bold:
        return "Bold";
    case engine::ui::FontStyle::Italic:
        return "Italic";
    case engine::ui::FontStyle::BoldAndItalic:
        return "BoldAndItalic";
    default:
        return "Normal";
    }
}

void ScreenButtonEditParam::awake()
{
    Initialised();
}

// Tries the scene object by name first and falls back to the published instance if that gives no
// manager.
void ScreenButtonEditParam::start()
{
    if (engine::SceneObject* o = scene().find("ResourcesManagerGO"))
        RM = o->getComponent<ResourcesManager>();
    if (!RM)
        RM = ResourcesManager::RMStatic.load();
}

void ScreenButtonEditParam::Initialised()
{
    screenButtonEditParamScript = this;
    ScreenButtonParam::publishEditor(this, this);
}

// Static, so callers need no instance; does nothing when no editor is published or it is gone.
void ScreenButtonEditParam::forceCloseIfAny()
{
    if (ScreenButtonEditParam* e = screenButtonEditParamScript.get())
        e->ForceClose();
}

// Only hides the panels. The bound button, its record and firstInit stay as they are until the
// next Init.
void ScreenButtonEditParam::ForceClose()
{
    if (engine::SceneObject* w = screenButtonParamWindow.get())
        w->setActive(false);
    if (engine::SceneObject* p = pickerPanel.get())
        p->setActive(false);
}

void ScreenButtonEditParam::Init(ScreenButtonParam& button)
{
    // Blocks the handlers while the widgets are filled, so a half-filled window cannot write back
    // to the button.
    firstInit = false;
    SBP = &button;
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    // Captured before any edit of this session, so turning the custom look off and on again can
    // return to the look at opening.
    currentTemplate = manager ? manager->getCurrentTemplate() : nullptr;
    if (engine::SceneObject* w = screenButtonParamWindow.get())
        w->setActive(true);
    // One edit window at a time: the property window closes.
    if (manager && manager->editWindows)
        manager->editWindows->forceCloseEditTextPanel();
    isShowTopBarButton = button.isShowTopBarButton;
    isEditButton = button.isEditbutton;
    editedImage = button.imageScreenButton;
    editedText = button.textScreenButton;
    // Dropped first so that a button without a record cannot write into the record of the one
    // edited before.
    SD = nullptr;

    engine::ui::Text* text = editedText.get();
    engine::ui::Image* image = editedImage.get();
    if (text) {
        if (auto* f = inputFieldText.get())
            f->setTextWithoutNotify(text->text());
        if (auto* f = inputFieldFontSize.get()) {
            f->setTextWithoutNotify(shell::formatD(text->fontSize()));
            // Best fit chooses the size itself, so the size field is locked while it is on.
            f->setInteractable(!text->resizeTextForBestFit());
        }
        if (auto* t = autoResize.get())
            t->setIsOnWithoutNotify(text->resizeTextForBestFit());
        if (auto* d = dropDownFont.get()) {
            // The entry is drawn in the font it names, and the font's name doubles as its caption.
            d->setFont(text->font());
            d->setText(text->font());
        }
        if (auto* d = dropDownFontType.get()) {
            d->setFontStyle(text->fontStyle());
            d->setText(fontStyleName(text->fontStyle()));
        }
        if (auto* c = sceenbuttonTextColor.get())
            c->setColor(text->color());
    }
    if (image)
        if (auto* c = screenbuttonBackgroundImageColor.get())
            c->setColor(image->color());
    if (auto* t = customizetoggle.get())
        t->setIsOnWithoutNotify(button.customButton);
    showShading(!button.customButton);

    // Brings the record in line with what the button shows now, so later edits start from the same
    // values in both. The custom flag goes the other way: the record's value replaces the one just
    // taken from the button.
    if (!isEditButton && !isShowTopBarButton && button.screenDataCurent) {
        SD = button.screenDataCurent;
        if (text) {
            SD->name = text->text();
            SD->buttonFontSize = text->fontSize();
            SD->buttonFontAutoresize = text->resizeTextForBestFit();
            SD->fontName = text->font();
            SD->buttonFontStyle = toRecord(text->fontStyle());
            SD->buttonFontColor = toRecord(text->color());
        }
        if (image)
            SD->buttonBackgroundColor = toRecord(image->color());
        if (auto* t = customizetoggle.get())
            t->setIsOnWithoutNotify(SD->customButton);
        showShading(!SD->customButton);
    }

    if (engine::ui::HSVPicker* p = picker.get()) {
        // The connection holds a handle, so a colour change arriving after the editor is gone is
        // ignored.
        engine::Handle<ScreenButtonEditParam> self(this);
        pickerConnection = p->onValueChanged().connect([self](glm::vec4 c) {
            if (ScreenButtonEditParam* e = self.get())
                e->OnColorChanged(c);
        });
    }
    // Set last, once the widgets, record and picker connection are in place; from here the
    // handlers act.
    firstInit = true;
}

// The shading covers the style controls, so it is shown while the custom look is off.
void ScreenButtonEditParam::showShading(bool notCustom)
{
    if (engine::SceneObject* s = shadingPanel.get())
        s->setActive(notCustom);
}

void ScreenButtonEditParam::SendText()
{
    if (!firstInit)
        return;
    // A missing field counts as empty text, which clears the label.
    const std::string value = inputFieldText ? inputFieldText->text() : std::string();
    if (engine::ui::Text* t = editedText.get())
        t->setText(value);
    if (writesRecord())
        SD->name = value;
}

void ScreenButtonEditParam::SetFontSize()
{
    if (!firstInit || !inputFieldFontSize)
        return;
    // Both limits are inclusive. Rejected text stays in the field, and neither the label nor the
    // record changes.
    const auto size = shell::parseInt32(inputFieldFontSize->text());
    // Text that is no size the fonts can draw changes nothing.
    if (!size || *size < engine::ui::FontLibrary::kMinSize || *size > engine::ui::FontLibrary::kMaxSize)
        return;
    if (engine::ui::Text* t = editedText.get())
        t->setFontSize(*size);
    if (writesRecord())
        SD->buttonFontSize = *size;
}

// The sender carries the choice: its own font is the value applied and its text becomes the list's
// caption. The record stores the font, not the caption.
void ScreenButtonEditParam::SetFontType(engine::ui::Text* sender)
{
    if (!firstInit || !sender)
        return;
    const std::string font = sender->font();
    if (engine::ui::Text* t = editedText.get())
        t->setFont(font);
    if (engine::ui::Text* d = dropDownFont.get()) {
        d->setFont(font);
        d->setText(sender->text());
    }
    if (writesRecord())
        SD->fontName = font;
}

void ScreenButtonEditParam::SetFontStyle(engine::ui::Text* sender)
{
    if (!firstInit || !sender)
        return;
    // The style is read from how the sender is drawn, so its caption never needs parsing.
    const engine::ui::FontStyle style = sender->fontStyle();
    if (engine::ui::Text* t = editedText.get())
        t->setFontStyle(style);
    if (engine::ui::Text* d = dropDownFontType.get()) {
        d->setFontStyle(style);
        d->setText(sender->text());
    }
    if (writesRecord())
        SD->buttonFontStyle = toRecord(style);
}

void ScreenButtonEditParam::AutoFill()
{
    if (!firstInit)
        return;
    const bool on = autoResize && autoResize->isOn();
    if (auto* f = inputFieldFontSize.get())
        f->setInteractable(!on);
    engine::ui::Text* t = editedText.get();
    if (t) {
        t->setResizeTextForBestFit(on);
        // A fitted label may grow up to bestFitMaximum and is cut off at its box; a label of fixed
        // size may run past it.
        if (on) {
            t->setResizeTextMaxSize(bestFitMaximum);
            t->setVerticalOverflow(engine::ui::VerticalWrapMode::Truncate);
        } else
            t->setVerticalOverflow(engine::ui::VerticalWrapMode::Overflow);
    }
    if (writesRecord())
        SD->buttonFontAutoresize = on;
    // Leaving best fit applies the size in the field again, to the label and the record, since the
    // field was locked meanwhile.
    if (!on)
        SetFontSize();
}

void ScreenButtonEditParam::OnColorChanged(glm::vec4 color)
{
    if (!firstInit)
        return;
    // The flags decide the target, image before text. With neither set the colour is dropped and
    // the swatch keeps its own.
    if (imageEditON) {
        if (engine::ui::Image* i = editedImage.get())
            i->setColor(color);
        if (writesRecord())
            SD->buttonBackgroundColor = toRecord(color);
    } else if (textEditON) {
        if (engine::ui::Text* t = editedText.get())
            t->setColor(color);
        if (writesRecord())
            SD->buttonFontColor = toRecord(color);
    } else
        return;
    if (engine::ui::Image* b = pickerButtonImage.get())
        b->setColor(color);
}

void ScreenButtonEditParam::SetButtonColor(engine::ui::Image* buttonImage)
{
    if (!firstInit || !buttonImage)
        return;
    // Cleared before the picker is given the swatch's colour, so a change it raises in response
    // paints nothing. The target has to be chosen after this call, because a choice made earlier
    // is lost here.
    imageEditON = false;
    textEditON = false;
    engine::SceneObject* panel = pickerPanel.get();
    // Pressing the same swatch again toggles the panel; pressing another rebinds the picker and
    // leaves the panel open.
    if (buttonImage == pickerButtonImage.get()) {
        if (panel)
            panel->setActive(!panel->activeSelf());
    } else {
        pickerButtonImage = buttonImage;
        if (panel)
            panel->setActive(true);
    }
    if (engine::ui::HSVPicker* p = picker.get())
        p->AssignColor(buttonImage->color());
}

void ScreenButtonEditParam::SetEditedImageColor(int)
{
    if (!firstInit)
        return;
    // The two flags are set as a pair so that one target is active at a time; the argument is not
    // used.
    imageEditON = true;
    textEditON = false;
}

void ScreenButtonEditParam::SetEditedTextColor(int)
{
    if (!firstInit)
        return;
    imageEditON = false;
    textEditON = true;
}

void ScreenButtonEditParam::ImageSwap()
{
    if (!firstInit)
        return;
    ResourcesManager* rm = RM.get();
    engine::ui::Image* image = editedImage.get();
    if (!rm || !image)
        return;
    // Ownership is read from the image's own object as well as from this editor's state. Only a
    // navigation button with a record passes that record to the image window; the others hand over
    // just the live image.
    ScreenButtonParam* owner = image->object()->getComponentInChildren<ScreenButtonParam>(true);
    const bool liveOnly = !owner || owner->isEditbutton || owner->isShowTopBarButton || !writesRecord();
    if (liveOnly)
        rm->activateWindow(image, imagePickerOrder);
    else
        rm->activateWindow(SD, image, imagePickerOrder, true);
}

// Sets the three flags together: on lets the skin repaint the button, off keeps it from
// overwriting a custom look. Does nothing if the button has no skin component.
void ScreenButtonEditParam::skinFlags(bool on)
{
    if (engine::ui::Image* i = editedImage.get())
        if (auto* skin = i->object()->getComponentInChildren<shell::UISkin>(true)) {
            skin->updateColor = on;
            skin->updateSkin = on;
            skin->updateFillCenter = on;
        }
}

void ScreenButtonEditParam::Customize()
{
    if (!firstInit)
        return;
    const bool on = customizetoggle && customizetoggle->isOn();
    showShading(!on);
    // Only the flag is recorded. The stored colours, font and size are left alone when the look
    // goes off, so applyCustomLook can restore them later.
    if (writesRecord())
        SD->customButton = on;
    if (ScreenButtonParam* b = SBP.get())
        b->customButton = on;
    engine::ui::Text* text = editedText.get();
    if (!on) {
        if (text)
            if (auto font = knownFont(std::string(defaultFont)))
                text->setFont(*font);
        // Has to come before the skin list is loaded below, or that repaint would pass this button
        // by.
        skinFlags(true);
        if (text) {
            // The two special buttons fall back to fixed captions, while a navigation button keeps
            // its text.
            if (isEditButton)
                text->setText("Edit");
            else if (isShowTopBarButton)
                text->setText("");
        }
        // The repaint-only skin list brings every skinned widget back to the skin's look.
        if (templateGlobalManager* m = templateGlobalManager::TGMStatic.load()) {
            auto instructions = m->getResourceXml("SkinInstructions");
            shell::UISkin::loadXml(instructions.get());
        }
        return;
    }
    // The skin is released before the custom look goes on, so it does not paint over it.
    skinFlags(false);
    if (engine::ui::Image* i = editedImage.get())
        i->setFillCenter(true);
    applyCustomLook();
}

void ScreenButtonEditParam::applyCustomLook()
{
    struct look {
        std::optional<std::string> texture;
        documents::Color background;
        // The outer optional says whether to touch the label at all, the inner one whether a text
        // is stored. A navigation button passes an empty outer value and keeps its label; an edit
        // button with no stored text gets an empty label.
        std::optional<std::optional<std::string>> text;
        documents::Color fontColor;
        networkLayer::FontStyle style;
        std::int32_t size;
        bool autoresize;
        std::optional<std::string> font;
    };
    // Stays empty when no source fits, for example when an edit button is open but no template was
    // captured.
    std::optional<look> l;
    const networkLayer::template_* t = currentTemplate.get();
    if (isEditButton && t)
        l = look { t->editButtonTexture, t->editButtonBackgroundColor, t->editButtonText,
            t->editButtonFontColor, t->editButtonFontStyle, t->editButtonFontSize,
            t->editButtonFontAutoresize, t->editFontName };
    else if (isShowTopBarButton && t)
        l = look { t->ShowTopBarButtonTexture, t->ShowTopBarButtonBackgroundColor, t->ShowTopBarText,
            t->ShowTopBarButtonFontColor, t->ShowTopBarButtonFontStyle, t->ShowTopBarButtonFontSize,
            t->ShowTopBarButtonFontAutoresize, t->ShowTopBarFontName };
    else if (!isEditButton && !isShowTopBarButton && SD)
        l = look { SD->buttonTexture, SD->buttonBackgroundColor, std::nullopt, SD->buttonFontColor,
            SD->buttonFontStyle, SD->buttonFontSize, SD->buttonFontAutoresize, SD->fontName };
    // No record of the look (a navigation button without a screen record): the button keeps
    // the look it wears.
    if (!l)
        return;
    if (engine::ui::Image* i = editedImage.get()) {
        // A texture that cannot be found leaves the current sprite in place, yet the background
        // colour is still applied.
        if (auto sprite = projectSprite(l->texture))
            i->setSprite(sprite);
        i->setColor(toLive(l->background));
    }
    engine::ui::Text* text = editedText.get();
    if (!text)
        return;
    if (l->text)
        text->setText(l->text->value_or(""));
    text->setColor(toLive(l->fontColor));
    // Stored styles pass through the range check: 2 maps to the live style numbered 2, while 7 is
    // drawn as Normal.
    text->setFontStyle(toLive(l->style));
    text->setFontSize(l->size);
    text->setResizeTextForBestFit(l->autoresize);
    // An absent or unknown font name leaves the label in the font it already has.
    if (auto font = knownFont(l->font))
        text->setFont(*font);
}
