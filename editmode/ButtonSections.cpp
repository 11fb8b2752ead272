// The widgets of the button, toggle, safety-button, image, panel, repeat, alpha-hit-test and
// linked-panel sections, and what each widget runs.
#include "editmode/ButtonSections.h"

#include "editmode/AddLinkedPanelEditPanel.h"
#include "editmode/ButtonImageEditData.h"
#include "editmode/EditTextPanel.h"
#include "editmode/ImageEditData.h"
#include "editmode/PanelEditData.h"
#include "editmode/RepeatTriggerPressedEditPanelScript.h"
#include "editmode/SafetyButtonEditData.h"
#include "editmode/SectionCheckBox.h"
#include "editmode/ToggleEditData.h"
#include "editmode/alphaHitTestEditData.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/WidgetBuilders.h"

#include <string>

namespace editmode {

namespace {

namespace widgets = shell::widgets;
using engine::ui::TextAnchor;

// Fills the property window's sections with rows of widgets and connects each widget to a method
// of the section's editor component. A section function finds or adds its editor, lays out rows
// under the title, stores the widgets the editor must read or repaint in its handles, and sets the
// section's height last. Listeners hold the editor by handle and pass it no values, so an editor
// reads its own widgets when it is called. The sections must already exist in the window, since
// the ones it lacks are passed over.
constexpr float rowHeight = 36;
constexpr float titleHeight = 28;

// The height is the title plus the rows: four rows give 28 + 4 * 36 = 172. The count must cover
// the highest row index used plus one, or the last row hangs below the section.
void setRows(engine::SceneObject* section, int rows)
{
    section->rectTransform()->setSizeDelta({ 0, titleHeight + rowHeight * static_cast<float>(rows) });
}

// Rows hang from the section's top edge, so they stay in place when its height is set afterwards.
// Index 2 starts at -28 - 72 = -100 and ends at -132: each row is 32 high, with a gap of 4 before
// the next.
engine::SceneObject* row(engine::Scene& scene, engine::SceneObject* section, int index)
{
    const float top = -titleHeight - rowHeight * static_cast<float>(index);
    return widgets::panel(scene, "Row" + std::to_string(index), section, { 0, 1 }, { 1, 1 },
        { 8, top - rowHeight + 4 }, { -8, top });
}

// Stretches a widget over a share of its row's width, given as fractions from 0 to 1, and over the
// full height. The inset of 2 on each side leaves 4 between neighbours that share a boundary, such
// as 0 to 0.4 and 0.4 to 1.
void span(engine::SceneObject* o, float from, float to)
{
    auto* rt = o->rectTransform();
    rt->setAnchors({ from, 0 }, { to, 1 });
    rt->setOffsetMin({ 2, 0 });
    rt->setOffsetMax({ -2, 0 });
}

// A call on the component while it lives.
template <class C> auto call(C* c, void (C::*op)())
{
    // The listener keeps a handle and not the pointer, so an event that comes after the editor is
    // gone does nothing.
    return [h = engine::Handle<C>(c), op] {
        if (C* live = h.get())
            (live->*op)();
    };
}

engine::ui::Button* button(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    const std::string& label, float from, float to)
{
    engine::ui::Button* b = widgets::button(scene, name, parent, label);
    span(b->object(), from, to);
    if (engine::SceneObject* t = b->object()->findChild("Text"))
        t->getComponent<engine::ui::Text>()->setFontSize(18);
    return b;
}

// A swatch: a button whose own image shows the colour.
engine::ui::Image* swatch(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    float from, float to, std::function<void()> onClick, engine::ui::Button** out = nullptr)
{
    // The label is empty so that nothing covers the colour. The returned image is the one the
    // editor recolours; the button itself is handed out through `out` only for a caller that must
    // enable and disable it.
    engine::ui::Button* b = button(scene, parent, name, "", from, to);
    b->onClick.addListener(std::move(onClick));
    if (out)
        *out = b;
    return b->object()->getComponent<engine::ui::Image>();
}

// The new value is dropped, so onChange runs for on and off alike and has to read the toggle, as
// ButtonImageEditData::ActiveImage does. It is called without a check: a caller with nothing to
// run passes an empty lambda, since calling an empty std::function throws.
engine::ui::Toggle* checkBox(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    const std::string& label, std::function<void()> onChange)
{
    engine::ui::Toggle* toggle = sectionCheckBox(scene, parent, name, label);
    span(toggle->object(), 0, 1);
    toggle->onValueChanged.addListener([onChange = std::move(onChange)](bool) { onChange(); });
    return toggle;
}

// The label takes the left half of the row and the field the right half. The entered text is not
// passed on, so onEndEdit has to read it from the field; an empty function is allowed here and
// binds nothing.
engine::ui::InputField* field(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    const std::string& label, std::function<void()> onEndEdit)
{
    widgets::text(scene, "Label", parent, label, 18, TextAnchor::MiddleLeft)
        ->object()
        ->rectTransform()
        ->setAnchors({ 0, 0 }, { 0.5f, 1 });
    engine::ui::InputField* f = widgets::inputField(scene, name, parent);
    span(f->object(), 0.5f, 1);
    if (onEndEdit)
        f->onEndEdit.addListener([onEndEdit = std::move(onEndEdit)](const std::string&) { onEndEdit(); });
    return f;
}

// Reuses an editor that already sits on the section, so that there are not two of them with the
// widgets' handles in only one.
template <class C> C* editorOn(engine::SceneObject* section)
{
    auto* c = section->getComponent<C>();
    return c ? c : section->addComponent<C>();
}

// Row 0 holds the normal look, row 1 the switch for an own pressed look, row 2 that look's colour
// and image, and row 3 the switch for an own pressed label.
void buttonLook(engine::Scene& scene, EditTextPanel& window, engine::SceneObject* s)
{
    auto* e = editorOn<ButtonImageEditData>(s);
    engine::SceneObject* r0 = row(scene, s, 0);
    e->InactiveColorButton
        = swatch(scene, r0, "InactiveColorButton", 0, 0.4f, call(e, &ButtonImageEditData::SetColorInactive));
    button(scene, r0, "InactiveImage", "Image", 0.4f, 1)
        ->onClick.addListener(call(e, &ButtonImageEditData::ImageSwapInactive));
    e->activeImageToggle = checkBox(scene, row(scene, s, 1), "activeImageToggle", "Own pressed look",
        call(e, &ButtonImageEditData::ActiveImage));
    engine::SceneObject* r2 = row(scene, s, 2);
    engine::ui::Button* colourButton = nullptr;
    e->activeColorButton = swatch(scene, r2, "activeColorButton", 0, 0.4f,
        call(e, &ButtonImageEditData::SetColorActive), &colourButton);
    // The pressed swatch is stored twice, as an image to recolour and as a button to disable.
    // Together with the image button below it is what setActiveButtonsUsable switches; the normal
    // look's buttons stay usable and need no handle.
    e->activeColor = colourButton;
    engine::ui::Button* imageButton = button(scene, r2, "activeImage", "Pressed image", 0.4f, 1);
    imageButton->onClick.addListener(call(e, &ButtonImageEditData::ImageSwapActive));
    e->activeImage = imageButton;
    e->activeTextToggle = checkBox(scene, row(scene, s, 3), "activeTextToggle", "Own pressed label",
        call(e, &ButtonImageEditData::ActiveText));
    // The pressed label's editor is another section of the window, not a widget made here.
    // ActiveText shows or hides it through this handle, so the window must have that section
    // before this runs.
    e->editTextActive = window.activeTextParam;
    setRows(s, 4);
}

// Same layout as buttonLook, with the on state in place of the pressed one, plus a fifth row for
// the normally-on setting. The widget names match too, but each editor has its own handles, so a
// change to the shared rows has to be made in both functions.
void toggleLook(engine::Scene& scene, EditTextPanel& window, engine::SceneObject* s)
{
    auto* e = editorOn<ToggleEditData>(s);
    engine::SceneObject* r0 = row(scene, s, 0);
    e->InactiveColorButton
        = swatch(scene, r0, "InactiveColorButton", 0, 0.4f, call(e, &ToggleEditData::SetColorInactive));
    button(scene, r0, "InactiveImage", "Image", 0.4f, 1)
        ->onClick.addListener(call(e, &ToggleEditData::ImageSwapInactive));
    e->activeImageToggle = checkBox(
        scene, row(scene, s, 1), "activeImageToggle", "Own on look", call(e, &ToggleEditData::ActiveImage));
    engine::SceneObject* r2 = row(scene, s, 2);
    engine::ui::Button* colourButton = nullptr;
    e->activeColorButton = swatch(
        scene, r2, "activeColorButton", 0, 0.4f, call(e, &ToggleEditData::SetColorActive), &colourButton);
    e->activeColor = colourButton;
    engine::ui::Button* imageButton = button(scene, r2, "activeImage", "On image", 0.4f, 1);
    imageButton->onClick.addListener(call(e, &ToggleEditData::ImageSwapActive));
    e->activeImage = imageButton;
    e->activeTextToggle = checkBox(
        scene, row(scene, s, 3), "activeTextToggle", "Own on label", call(e, &ToggleEditData::ActiveText));
    e->normallyOnToggle = checkBox(
        scene, row(scene, s, 4), "normallyOnToggle", "Normally on", call(e, &ToggleEditData::SetNormallyOn));
    e->editTextActive = window.activeTextParam;
    e->colorDec = 0.16f;
    setRows(s, 5);
}

void safetyButton(engine::Scene& scene, engine::SceneObject* s)
{
    auto* e = editorOn<SafetyButtonEditData>(s);
    e->autoLock = checkBox(scene, row(scene, s, 0), "autoLock", "Lock again by itself",
        call(e, &SafetyButtonEditData::SetAutoLockToggle));
    e->oneClickLock = checkBox(scene, row(scene, s, 1), "oneClickLock", "Lock with one press",
        call(e, &SafetyButtonEditData::SetOneClickLock));
    e->autoLockDelayInputField = field(scene, row(scene, s, 2), "autoLockDelayInputField", "Delay (s)",
        call(e, &SafetyButtonEditData::SetAutoLockDelay));
    // Three swatches share this row in thirds, in the order handle, unlocked, locked. Their images
    // are changed from the row below, which has only two buttons: one for the handle and one for
    // the button.
    engine::SceneObject* r3 = row(scene, s, 3);
    e->handleColor
        = swatch(scene, r3, "handleColor", 0, 0.33f, call(e, &SafetyButtonEditData::SetColorHandle));
    e->unlockedColor
        = swatch(scene, r3, "unlockedColor", 0.33f, 0.66f, call(e, &SafetyButtonEditData::SetColorUnlocked));
    e->lockedColor
        = swatch(scene, r3, "lockedColor", 0.66f, 1, call(e, &SafetyButtonEditData::SetColorLocked));
    engine::SceneObject* r4 = row(scene, s, 4);
    button(scene, r4, "HandleImage", "Handle image", 0, 0.5f)
        ->onClick.addListener(call(e, &SafetyButtonEditData::ImageSwapHandle));
    button(scene, r4, "ButtonImage", "Button image", 0.5f, 1)
        ->onClick.addListener(call(e, &SafetyButtonEditData::ImageSwapButton));
    setRows(s, 5);
}

void repeat(engine::Scene& scene, engine::SceneObject* s)
{
    auto* e = editorOn<RepeatTriggerPressedEditPanelScript>(s);
    // The toggle's and the field's change events are bound by Init, per control.
    e->enableRepeatToggle
        = checkBox(scene, row(scene, s, 0), "enableRepeatToggle", "Repeat while held", [] {});
    e->repeatDelayIF = field(scene, row(scene, s, 1), "repeatDelayIF", "Every (ms)",
        call(e, &RepeatTriggerPressedEditPanelScript::RepeatTriggerPressedDelayOnEndEdit));
    setRows(s, 2);
}

// The only button sits at row index 1, so the height counts two rows, 28 + 72 = 100, although row
// 0 gets no widget here. The editor needs no handle to the button.
void imagePick(engine::Scene& scene, engine::SceneObject* s)
{
    auto* e = editorOn<ImageEditData>(s);
    button(scene, row(scene, s, 1), "ImageSwap", "Image", 0, 0.4f)
        ->onClick.addListener(call(e, &ImageEditData::ImageSwap));
    setRows(s, 2);
}

void alphaHit(engine::Scene& scene, engine::SceneObject* s)
{
    auto* e = editorOn<alphaHitTestEditData>(s);
    e->activeAlphaHitTestToggle = checkBox(scene, row(scene, s, 0), "activeAlphaHitTestToggle",
        "Touch only opaque pixels", call(e, &alphaHitTestEditData::ActivateAlphaHitTest));
    e->tresholdIF = field(scene, row(scene, s, 1), "tresholdIF", "Alpha threshold",
        call(e, &alphaHitTestEditData::SetTresholdAlphaHitTest));
    setRows(s, 2);
}

void linkedPanel(engine::Scene& scene, engine::SceneObject* s)
{
    auto* e = editorOn<AddLinkedPanelEditPanel>(s);
    // ADDLinkedPanel returns the new panel, so it does not fit `call`, which takes methods
    // returning void. This lambda makes the same check that the editor is alive and drops the
    // result.
    engine::Handle<AddLinkedPanelEditPanel> h(e);
    button(scene, row(scene, s, 0), "AddLinkedPanel", "Add linked panel", 0, 1)->onClick.addListener([h] {
        if (AddLinkedPanelEditPanel* live = h.get())
            live->ADDLinkedPanel();
    });
    setRows(s, 1);
}

// The two stacking boxes are separate toggles with no toggle group joining them here, so each one
// runs its own PanelEditData method and nothing in this function switches the other off.
void panel(engine::Scene& scene, engine::SceneObject* s)
{
    auto* e = editorOn<PanelEditData>(s);
    e->toggleGroupToggle = checkBox(scene, row(scene, s, 0), "toggleGroupToggle", "One toggle on at a time",
        call(e, &PanelEditData::SetToggleGroup));
    e->horizontalStackToggle = checkBox(scene, row(scene, s, 1), "horizontalStackToggle",
        "Stack side by side", call(e, &PanelEditData::SetHorizontalStack));
    e->verticalStackToggle = checkBox(scene, row(scene, s, 2), "verticalStackToggle",
        "Stack one under another", call(e, &PanelEditData::SetVerticalStack));
    setRows(s, 3);
}

} // namespace

// Run it once per window: a second run would find the editors again through editorOn but create
// all the rows anew on top of the old ones.
void buildButtonSections(EditTextPanel& window)
{
    engine::Scene& scene = window.object()->scene();
    scene.build([&] {
        // A section the window does not have is skipped, and so gets neither editor nor widgets;
        // the others are still filled.
        const auto each = [&](EditTextPanel::Section& section, auto fill) {
            if (engine::SceneObject* s = section.get())
                fill(s);
        };
        // The button and toggle sections also get the window, because their own-label switch
        // controls the window's active text section.
        each(window.buttonImageParam, [&](engine::SceneObject* s) { buttonLook(scene, window, s); });
        each(window.toggleParam, [&](engine::SceneObject* s) { toggleLook(scene, window, s); });
        each(window.safetybuttonED, [&](engine::SceneObject* s) { safetyButton(scene, s); });
        each(window.RepeatTriggerPressedParam, [&](engine::SceneObject* s) { repeat(scene, s); });
        each(window.imageParam, [&](engine::SceneObject* s) { imagePick(scene, s); });
        each(window.advancedImageParam, [&](engine::SceneObject* s) { alphaHit(scene, s); });
        each(window.AddLinkedPanelParam, [&](engine::SceneObject* s) { linkedPanel(scene, s); });
        each(window.panelParam, [&](engine::SceneObject* s) { panel(scene, s); });
    });
}

} // namespace editmode
