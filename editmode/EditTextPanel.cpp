// The property window's opening, its label editors and its colour routing.
#include "editmode/EditTextPanel.h"

#include "controls/Edit.h"
#include "editmode/EditParametersManager.h"
#include "editmode/IPropertySections.h"
#include "editmode/ISimpleActionPanel.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/scene3d/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/IColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "project/templateGlobalManager.h"

#include <charconv>
#include <string>
#include <string_view>

namespace {

using engine::ui::FontStyle;
using networkLayer::ctrlType;

// Looks up the project record of a scene object. The result is null when the registry is not up,
// when control is null, or when the registry has no record to give, so callers test it before use;
// ImportOldText turns a null into ctrlType::NULL_.
std::shared_ptr<networkLayer::templateCtrl> recordOf(engine::SceneObject* control)
{
    templateGlobalManager* registry = templateGlobalManager::TGMStatic.load();
    return registry && control ? registry->getControlData(control) : nullptr;
}

// The editor of interface I on a section object or under it, hidden ones included.
template <class I> I* editorOn(const engine::Handle<engine::SceneObject>& section)
{
    // Hidden objects must be searched because showSectionsFor sets up each editor before it
    // switches the sections on. An empty handle, or a section without such an editor, gives null,
    // and callers then skip the step.
    engine::SceneObject* o = section.get();
    return o ? o->getComponentInChildren<I>(true) : nullptr;
}

void show(const engine::Handle<engine::SceneObject>& section, bool on)
{
    if (engine::SceneObject* o = section.get())
        o->setActive(on);
}

// Reads the section's own switch, the one show() sets, so ImportOldText can ask which sections
// showSectionsFor chose instead of testing the control type a second time.
bool shown(const engine::Handle<engine::SceneObject>& section)
{
    engine::SceneObject* o = section.get();
    return o && o->activeSelf();
}

// Gives the caption for the style chooser. Bold and italic together read "BoldItalic", without the
// "And" of the enumerator, and any value outside the four falls through to "Normal".
std::string styleName(FontStyle style)
{
    switch (style) {
    case FontStyle::Bold:
        return "Bold";
    case FontStyle::Italic:
        return "Italic";
    case FontStyle::BoldAndItalic:
        return "BoldItalic";
    case FontStyle::Normal:
        break;
    }
    return "Normal";
}

// The integer a size field holds, white space around it allowed; none when it is no
// integer, out of range or below 1.
std::optional<int32_t> fontSizeOf(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign, so one leading plus is dropped by
    // hand. " +24 " therefore gives 24, while "+-3" parses as -3 and fails the test against 1.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test rejects trailing characters: "12pt" parses as 12 but stops at the 'p', so it
    // gives none. An empty field, "0" and a number too large for int32_t give none as well.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// The widgets of one label editor.
struct LabelEditor {
    // Bare pointers taken from the handles for the length of one call; each may be null, and
    // fill() skips the ones that are. Don't keep a LabelEditor beyond the call that builds it.
    engine::ui::InputField* field;
    engine::ui::InputField* size;
    engine::ui::Text* font;
    engine::ui::Toggle* bestFit;
    engine::ui::Text* style;
    engine::ui::Image* swatch;
};

// Copies the label's present look into its editor and never the other way round. The input fields
// and the toggle are set without notification, so that showing a label does not run the handlers
// that write to it.
void fill(const LabelEditor& editor, const engine::ui::Text& label)
{
    if (editor.field)
        editor.field->setTextWithoutNotify(label.text());
    if (editor.font) {
        // A font is identified by its name here, so the same string serves as the chooser's font
        // and as its caption: the chooser shows the name written in that font.
        editor.font->setFont(label.font());
        editor.font->setText(label.font());
    }
    if (editor.size)
        editor.size->setTextWithoutNotify(std::to_string(label.fontSize()));
    if (editor.bestFit)
        editor.bestFit->setIsOnWithoutNotify(label.resizeTextForBestFit());
    if (editor.style) {
        editor.style->setFontStyle(label.fontStyle());
        editor.style->setText(styleName(label.fontStyle()));
    }
    if (editor.swatch)
        editor.swatch->setColor(label.color());
}

// Text that is no valid size leaves the label at its last size, so a field that is empty or half
// typed does no harm. The field itself is not corrected.
void applySize(engine::ui::Text* label, engine::ui::InputField* field)
{
    if (!label || !field)
        return;
    if (auto size = fontSizeOf(field->text()))
        label->setFontSize(*size);
}

// The sender is the text whose font is taken over. The chooser is updated even when there is no
// label to change, and a null sender changes neither of them.
void applyFont(engine::ui::Text* label, engine::ui::Text* chooser, const engine::ui::Text* sender)
{
    if (!sender)
        return;
    if (label)
        label->setFont(sender->font());
    if (chooser) {
        chooser->setFont(sender->font());
        chooser->setText(sender->text());
    }
}

void applyStyle(engine::ui::Text* label, engine::ui::Text* chooser, const engine::ui::Text* sender)
{
    if (!sender)
        return;
    if (label)
        label->setFontStyle(sender->fontStyle());
    if (chooser) {
        chooser->setFontStyle(sender->fontStyle());
        chooser->setText(sender->text());
    }
}

// Applies the toggle's current state, so it has to run after the toggle has changed; a missing
// toggle counts as off. While best fit is on, the size field is locked because the label picks its
// own size, up to 300, and text that still doesn't fit is cut off.
void applyBestFit(engine::ui::Text* label, engine::ui::Toggle* toggle, engine::ui::InputField* size)
{
    const bool on = toggle && toggle->isOn();
    if (size)
        size->setInteractable(!on);
    if (!label)
        return;
    if (on) {
        label->setResizeTextForBestFit(true);
        label->setResizeTextMaxSize(300);
        label->setVerticalOverflow(engine::ui::VerticalWrapMode::Truncate);
    } else {
        label->setResizeTextForBestFit(false);
        label->setVerticalOverflow(engine::ui::VerticalWrapMode::Overflow);
        // With best fit off, the typed size counts again, so it is put back on the label here. If
        // the field holds no valid size, the label keeps the one it has.
        applySize(label, size);
    }
}

} // namespace

// Must run before the first ImportOldText, which refuses to open until initialised_ is set. The
// widget handles are copied from the manager once, so handles assigned to the manager later do not
// reach this window.
void EditTextPanel::InitialiseEditMenu()
{
    if (engine::SceneObject* found = scene().find("EditParametersManager"))
        manager = found->handle();
    staticEditTextPanel = engine::Handle<EditTextPanel>(this);
    editTextMenu = object()->handle();
    // A missing picker is no failure: openPickerFor calls findPicker again at each use, so one
    // that appears later is found and subscribed then.
    if (!findPicker())
        engine::logWarning("The property window has no colour picker yet: its swatches only pick targets.");
    if (engine::SceneObject* m = manager.get())
        EPM = engine::Handle<EditParametersManager>(m->getComponent<EditParametersManager>());
    if (EditParametersManager* epm = EPM.get()) {
        inputFieldText = epm->inputFieldText;
        inputFieldFontSize = epm->inputFieldFontSize;
        dropDownFont = epm->dropDownFont;
        autoResize = epm->autoResize;
        dropDownFontType = epm->dropDownFontType;
        textColor = epm->textColor;
        inputFieldActiveText = epm->inputFieldActiveText;
        inputFieldActiveFontSize = epm->inputFieldActiveFontSize;
        dropDownActiveFont = epm->dropDownActiveFont;
        autoResizeActive = epm->autoResizeActive;
        dropDownActiveFontType = epm->dropDownActiveFontType;
        textColorActive = epm->textColorActive;
        imageColor = epm->imageColor;
    } else {
        engine::logError(
            "The property window finds no \"EditParametersManager\": its label editors stay unset.");
    }
    // Set even when the manager was not found. The window can then still open and show its
    // sections, and the label code skips the widgets it lacks.
    initialised_ = true;
}

void EditTextPanel::start()
{
    wireTopPanel();
    // Only handles that are still empty are filled in, so a panel or parent assigned beforehand
    // stays. The parent is derived from the panel, which is why the panel comes first.
    if (!panelRectTransform)
        panelRectTransform = engine::Handle<engine::RectTransform>(rectTransform());
    if (!parentRectTransform)
        if (engine::RectTransform* rt = panelRectTransform.get())
            parentRectTransform = engine::Handle<engine::RectTransform>(rt->parentRect());
}

void EditTextPanel::wireTopPanel()
{
    engine::SceneObject* bar = topPanel.get();
    // The flag is set only once a bar is there, so a call without one can be repeated later, while
    // a second call with one does not add a second listener to each button.
    if (!bar || topPanelWired_)
        return;
    topPanelWired_ = true;
    // The listeners hold a handle instead of this, because the buttons may outlive the window; a
    // click after that finds the handle empty and does nothing.
    engine::Handle<EditTextPanel> self(this);
    for (engine::ui::Button* b : bar->getComponentsInChildren<engine::ui::Button>(true))
        b->onClick.addListener([self] {
            if (EditTextPanel* w = self.get())
                w->ForceClose();
        });
}

// The picker's handler captures a bare this, so the connection must end before the object goes.
// The static handle is cleared only if it still names this window, which leaves a newer one in
// place.
void EditTextPanel::onDestroy()
{
    pickerConnection_.disconnect();
    if (staticEditTextPanel.get() == this)
        staticEditTextPanel = {};
}

engine::ui::IColorPicker* EditTextPanel::colorPicker() const
{
    // The picker is kept as a component handle, which notices its destruction, and is cast to the
    // interface at each use. An empty handle, or a component that is no picker, gives null.
    return dynamic_cast<engine::ui::IColorPicker*>(picker.get());
}

// Uses the picker already known if it is alive, otherwise searches the picker panel, hidden parts
// included, and remembers what it finds. Null means that neither gave one.
engine::ui::IColorPicker* EditTextPanel::findPicker()
{
    engine::ui::IColorPicker* p = colorPicker();
    if (!p)
        if (engine::SceneObject* panel = pickerPanel.get())
            if ((p = panel->getComponentInChildren<engine::ui::IColorPicker>(true)))
                picker = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(p));
    // A picker placed (or replaced) after the set-up is subscribed when first used.
    if (p && subscribedPicker_.get() != picker.get()) {
        pickerConnection_ = p->onValueChanged().connect(this, [this](glm::vec4 c) { onPickerColor(c); });
        subscribedPicker_ = picker;
    }
    pickerInit = picker;
    return p;
}

// Clears the modes and the callback but leaves the edited handles as they are. With no mode set,
// onPickerColor paints the swatch alone, so the leftover handles have no effect on colours.
void EditTextPanel::forgetTarget()
{
    textEditON = textActiveEditON = imageEditON = btnEditDisabledON = lightColorOn = false;
    colorCallback = nullptr;
}

// Each flag is a comparison with the same mode, so exactly one is true afterwards. Set them
// through here, because onPickerColor takes the first flag it finds true and ignores the rest.
void EditTextPanel::setMode(Mode mode)
{
    imageEditON = mode == Mode::Image;
    textEditON = mode == Mode::Label;
    textActiveEditON = mode == Mode::PressedLabel;
    lightColorOn = mode == Mode::Light;
    btnEditDisabledON = mode == Mode::Disabled;
}

// Opens the window for the control in Edit::contextualMenuParent. The order matters: old targets
// are dropped, the sections are initialised and switched, the window is shown, and only then are
// the fields filled, since that step asks which sections are on.
void EditTextPanel::ImportOldText()
{
    if (!initialised_) {
        engine::logWarning("The property window is not set up yet: it cannot open.");
        return;
    }
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    if (!selected || selected->isDestroyPending()) {
        engine::logWarning("The property window has no selected control to open for.");
        return;
    }
    // Taken before the section editors run, because they may destroy the control. The raw pointer
    // is fetched again from this handle afterwards, and the opening stops if it is gone.
    engine::Handle<engine::SceneObject> selectedHandle = selected->handle();

    // A fresh opening edits nothing of the control shown before, even where this one has
    // no label or image of its own.
    forgetTarget();
    editedText = {};
    editedActiveText = {};
    editedImage = {};
    editedImageList.reset();
    editedButton = {};
    editedLight = {};
    if (auto screens = editmode::IScreenButtonEditor::instance.load())
        screens->ForceClose();
    show(pickerPanel, false);
    show(videoClipParam, false);
    show(webpClipParam, false);
    show(advancedImageParam, false);

    std::shared_ptr<networkLayer::templateCtrl> record = recordOf(selected);
    const ctrlType type = record ? record->type : ctrlType::NULL_;
    showSectionsFor(type, *selected);
    // An editor may have destroyed the control on the way.
    selected = selectedHandle.get();
    if (!selected)
        return;
    // RotationParam is not among the sections showSectionsFor switches, so it is set here: on for
    // each type but MESH_HOLDER, and also on for a control without a record.
    show(RotationParam, type != ctrlType::MESH_HOLDER);
    object()->setActive(true);
    object()->setAsLastSibling();
    if (engine::ui::ScrollRect* view = sectionsView.get())
        view->setVerticalNormalizedPosition(1);

    if (EditParametersManager* epm = EPM.get())
        epm->GetRotation();

    if (shown(textParam))
        fillLabelEditors(*selected, type);
    if (shown(imageParam))
        if (auto* image = selected->getComponentInChildren<engine::ui::Image>()) {
            editedImage = engine::Handle<engine::ui::Graphic>(image);
            if (engine::ui::Image* swatch = imageColor.get())
                swatch->setColor(image->color());
        }
    // The command section is switched on only for types the switch knows, and such a type comes
    // from a record, so record is not null here.
    if (shown(commandParam))
        if (auto* panel = editorOn<editmode::ISimpleActionPanel>(commandParam))
            panel->resetDisplay(record);
}

// Works in two passes: the switch runs the editors of the type and marks the wanted rows, then the
// loop at the end applies all rows at once. Sections left over from the previous control go off in
// that same loop.
void EditTextPanel::showSectionsFor(ctrlType type, engine::SceneObject& selected)
{
    // Every section the window switches, with whether this type shows it.
    struct Row {
        Section* section;
        bool on;
    };
    std::vector<Row> rows;
    // A section must be in this list to be switched at all: on() matches by member address and
    // silently ignores one that is missing. When adding a section, add it here as well as to its
    // case.
    for (Section* s : { &textParam, &activeTextParam, &imageParam, &buttonImageParam, &toggleParam,
             &panelParam, &AddLinkedPanelParam, &RepeatTriggerPressedParam, &safetybuttonED, &slider1DParam,
             &gaugeParam, &acceleroParam, &slider2DParam, &multiaxisParam, &POVParam, &PadParam,
             &MousePadParam, &MultiSwitchRendererParam, &videoClipParam, &webpClipParam, &MeshRenderer3DParam,
             &InventoryBlockParam, &toScreenParam, &commandParam, &advancedImageParam })
        rows.push_back({ s, false });
    const auto on = [&rows](std::initializer_list<Section*> sections) {
        for (Section* s : sections)
            for (Row& r : rows)
                if (r.section == s)
                    r.on = true;
    };
    const auto init = [type](const Section& section) {
        if (auto* editor = editorOn<editmode::IPropertySection>(section))
            editor->Init(type);
    };
    const auto linkPanel = [&selected](const Section& section) {
        if (auto* editor = editorOn<editmode::ILinkedPanelSection>(section))
            editor->setLinkedGO(selected.handle());
    };

    switch (type) {
    case ctrlType::BUTTON: {
        init(toScreenParam);
        init(RepeatTriggerPressedParam);
        bool pressedLabel = false;
        // InitButton does the set-up and also tells whether the button has a pressed label to
        // edit, which decides on activeTextParam. Without an editor on the section, the
        // pressed-label fields stay hidden.
        if (auto* look = editorOn<editmode::IButtonLookSection>(buttonImageParam))
            pressedLabel = look->InitButton();
        on({ &textParam, &buttonImageParam, &commandParam, &toScreenParam, &RepeatTriggerPressedParam,
            &videoClipParam, &webpClipParam, &advancedImageParam });
        if (pressedLabel)
            on({ &activeTextParam });
        break;
    }
    case ctrlType::TOGGLE_BUTTON: {
        bool onLabel = false;
        auto* toggle = editorOn<editmode::IToggleSection>(toggleParam);
        // Kept beyond this call so that onPickerColor can tell the toggle section about a colour
        // change. It stays set while other types are shown, hence the check of the type there.
        toggleEditData = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(toggle));
        if (toggle)
            onLabel = toggle->InitToggle();
        linkPanel(AddLinkedPanelParam);
        init(RepeatTriggerPressedParam);
        on({ &textParam, &toggleParam, &commandParam, &AddLinkedPanelParam, &RepeatTriggerPressedParam,
            &videoClipParam, &webpClipParam, &advancedImageParam });
        if (onLabel)
            on({ &activeTextParam });
        break;
    }
    case ctrlType::SLIDER_1D:
        if (auto* editor = editorOn<editmode::IPropertySection>(slider1DParam)) {
            slider1DEditData = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(editor));
            editor->Init(type);
        }
        on({ &slider1DParam, &commandParam, &advancedImageParam });
        break;
    case ctrlType::SLIDER_2D:
        init(slider2DParam);
        on({ &slider2DParam, &commandParam });
        break;
    case ctrlType::PANEL:
        init(panelParam);
        on({ &panelParam, &imageParam });
        break;
    // A plain image has no editor to initialise: ImportOldText finds its image and fills the
    // swatch once this section is on.
    case ctrlType::IMAGE:
        on({ &imageParam });
        break;
    case ctrlType::POV:
        init(POVParam);
        on({ &POVParam, &commandParam });
        break;
    case ctrlType::MULTI_AXIS_SLIDER:
        init(multiaxisParam);
        on({ &multiaxisParam, &commandParam });
        break;
    case ctrlType::TEXT:
        on({ &textParam, &imageParam, &commandParam });
        break;
    case ctrlType::ACCELERO:
        init(acceleroParam);
        on({ &acceleroParam, &commandParam });
        break;
    case ctrlType::GAUGE:
        init(gaugeParam);
        on({ &gaugeParam, &commandParam });
        break;
    case ctrlType::PAD8:
        init(PadParam);
        on({ &PadParam, &commandParam });
        break;
    case ctrlType::SAFETY_BUTTON:
        init(safetybuttonED);
        init(RepeatTriggerPressedParam);
        on({ &textParam, &safetybuttonED, &commandParam, &RepeatTriggerPressedParam });
        break;
    case ctrlType::INVENTORY_BLOCKS:
        init(InventoryBlockParam);
        on({ &InventoryBlockParam, &commandParam });
        break;
    case ctrlType::MOUSE_PAD:
        init(MousePadParam);
        on({ &MousePadParam, &commandParam });
        break;
    case ctrlType::MESH_RENDERER:
        init(MeshRenderer3DParam);
        on({ &MeshRenderer3DParam });
        break;
    case ctrlType::MESH_HOLDER:
        linkPanel(AddLinkedPanelParam);
        // The screen-navigation section is shown here too, so it must show this holder's
        // screen rather than the last button's.
        init(toScreenParam);
        on({ &AddLinkedPanelParam, &toScreenParam, &commandParam });
        break;
    case ctrlType::MULTI_SWITCH_RENDERER:
        init(MultiSwitchRendererParam);
        on({ &MultiSwitchRendererParam });
        break;
    case ctrlType::MULTI_SWITCH_POSITION:
        // A switch position shares this section with MULTI_SWITCH_RENDERER; the type passed to
        // Init lets the editor tell the two apart.
        init(MultiSwitchRendererParam);
        init(RepeatTriggerPressedParam);
        on({ &textParam, &imageParam, &commandParam, &MultiSwitchRendererParam, &RepeatTriggerPressedParam,
            &advancedImageParam });
        break;
    default:
        // No record, or a type this window does not know: the rotation section alone.
        break;
    }
    // The clip and advanced-image sections were hidden at the start of ImportOldText, so for a
    // button they go off and come on again here, after their type's editors have been initialised.
    for (const Row& r : rows)
        show(*r.section, r.on);
}

// Buttons and toggles carry two labels, told apart by the names of their direct children; other
// types have one, the first text found in their tree. A label that is not found leaves its handle
// empty and its editor fields as they were.
void EditTextPanel::fillLabelEditors(engine::SceneObject& selected, ctrlType type)
{
    const LabelEditor normal { inputFieldText.get(), inputFieldFontSize.get(), dropDownFont.get(),
        autoResize.get(), dropDownFontType.get(), textColor.get() };
    if (type == ctrlType::BUTTON || type == ctrlType::TOGGLE_BUTTON) {
        const LabelEditor pressed { inputFieldActiveText.get(), inputFieldActiveFontSize.get(),
            dropDownActiveFont.get(), autoResizeActive.get(), dropDownActiveFontType.get(),
            textColorActive.get() };
        for (engine::SceneObject* child : selected.children()) {
            auto* text = child->getComponent<engine::ui::Text>();
            if (!text)
                continue;
            // The test for an empty handle makes the first match win, which relies on
            // ImportOldText having cleared both handles. With the children "Label", "Label" and
            // "LabelActive", the first and the third are taken and the second is ignored.
            if (child->name() == "Label" && !editedText) {
                editedText = engine::Handle<engine::ui::Text>(text);
                fill(normal, *text);
            } else if (child->name() == "LabelActive" && !editedActiveText) {
                editedActiveText = engine::Handle<engine::ui::Text>(text);
                fill(pressed, *text);
            }
        }
        return;
    }
    if (auto* text = selected.getComponentInChildren<engine::ui::Text>()) {
        editedText = engine::Handle<engine::ui::Text>(text);
        fill(normal, *text);
    }
}

// Hides the window and the picker but keeps the targets and the mode; the next ImportOldText
// clears them. Before the set-up it does nothing.
void EditTextPanel::ForceClose()
{
    if (!initialised_)
        return;
    object()->setActive(false);
    show(pickerPanel, false);
}

// Works before start() too, since it falls back on the window's own rectangle and that rectangle's
// parent when the handles are empty.
void EditTextPanel::SetAnchor()
{
    engine::RectTransform* panel = panelRectTransform.get();
    if (!panel)
        panel = rectTransform();
    engine::RectTransform* parent = parentRectTransform.get();
    if (!parent && panel)
        parent = panel->parentRect();
    if (!panel || !parent)
        return;
    // The four old values are read before the first write, so the result does not depend on what
    // setAnchors does to the offsets. The offsets are written last and end up as computed here.
    const auto fold = engine::ui::foldOffsetsIntoAnchors(
        panel->anchorMin(), panel->anchorMax(), panel->offsetMin(), panel->offsetMax(), parent->rect().size);
    panel->setAnchors(fold.anchorMin, fold.anchorMax);
    panel->setOffsetMin(fold.offsetMin);
    panel->setOffsetMax(fold.offsetMax);
}

// Copies the field as it stands, so an empty field empties the label. Only the label in the scene
// changes here, not the control's record.
void EditTextPanel::SendText()
{
    if (engine::ui::Text* label = editedText.get())
        if (engine::ui::InputField* field = inputFieldText.get())
            label->setText(field->text());
}

void EditTextPanel::SetFontSize()
{
    applySize(editedText.get(), inputFieldFontSize.get());
}

void EditTextPanel::SetFontType(const engine::ui::Text* sender)
{
    applyFont(editedText.get(), dropDownFont.get(), sender);
}

void EditTextPanel::AutoFill()
{
    applyBestFit(editedText.get(), autoResize.get(), inputFieldFontSize.get());
}

void EditTextPanel::SetFontStyle(const engine::ui::Text* sender)
{
    applyStyle(editedText.get(), dropDownFontType.get(), sender);
}

void EditTextPanel::SendTextActive()
{
    if (engine::ui::Text* label = editedActiveText.get())
        if (engine::ui::InputField* field = inputFieldActiveText.get())
            label->setText(field->text());
}

void EditTextPanel::SetActiveFontSize()
{
    applySize(editedActiveText.get(), inputFieldActiveFontSize.get());
}

void EditTextPanel::SetActiveFontType(const engine::ui::Text* sender)
{
    applyFont(editedActiveText.get(), dropDownActiveFont.get(), sender);
}

void EditTextPanel::ActiveAutoFill()
{
    applyBestFit(editedActiveText.get(), autoResizeActive.get(), inputFieldActiveFontSize.get());
}

void EditTextPanel::SetActiveFontStyle(const engine::ui::Text* sender)
{
    applyStyle(editedActiveText.get(), dropDownActiveFontType.get(), sender);
}

// A click on the swatch already in use opens or closes the picker panel; another swatch always
// opens it. Clicking A, A, B thus opens, closes and opens again. A null swatch opens the panel but
// gives the picker no colour to start from.
void EditTextPanel::openPickerFor(engine::ui::Image* buttonImage, std::function<void()> closeCallback)
{
    engine::SceneObject* panel = pickerPanel.get();
    if (buttonImage && pickerButtonImage.get() == buttonImage) {
        if (panel)
            panel->setActive(!panel->activeSelf());
    } else {
        // Stored before AssignColor, because the picker may report the assigned colour at once and
        // onPickerColor paints whichever swatch is stored here.
        pickerButtonImage = engine::Handle<engine::ui::Image>(buttonImage);
        if (panel)
            panel->setActive(true);
    }
    engine::ui::IColorPicker* p = findPicker();
    if (!p || !buttonImage)
        return;
    if (closeCallback)
        p->AssignColor(buttonImage->color(), std::move(closeCallback));
    else
        p->AssignColor(buttonImage->color());
}

void EditTextPanel::SetImageColor(engine::ui::Image* buttonImage, engine::ui::Graphic* image,
    std::optional<std::vector<engine::Handle<engine::ui::Image>>> imageList)
{
    SetImageColor(buttonImage, image, nullptr, std::move(imageList));
}

// The old target is forgotten first and the new mode is set last, so a colour the picker reports
// while it moves to the swatch reaches neither the old target nor the new one. The other colour
// setters with a swatch and a target keep the same order.
void EditTextPanel::SetImageColor(engine::ui::Image* buttonImage, engine::ui::Graphic* image,
    std::function<void()> callback, std::optional<std::vector<engine::Handle<engine::ui::Image>>> imageList)
{
    forgetTarget();
    openPickerFor(buttonImage, std::move(callback));
    editedImage = engine::Handle<engine::ui::Graphic>(image);
    editedImageList = std::move(imageList);
    setMode(Mode::Image);
}

// Replaces editedText, which the label editor also writes to: from here on the typed text, the
// font and the size go to txt as well.
void EditTextPanel::SetEditedTextColor(engine::ui::Image* buttonImage, engine::ui::Text* txt)
{
    forgetTarget();
    openPickerFor(buttonImage, nullptr);
    editedText = engine::Handle<engine::ui::Text>(txt);
    setMode(Mode::Label);
}

// No mode is set, so a picked colour goes to the swatch and the callback only. The callback stays
// until the next forgetTarget.
void EditTextPanel::SetColorCallback(engine::ui::Image* buttonImage, std::function<void(glm::vec4)> callback)
{
    forgetTarget();
    // Installed before the picker is moved to the swatch's colour, so it receives that too.
    colorCallback = std::move(callback);
    openPickerFor(buttonImage, nullptr);
}

void EditTextPanel::SetButtonDisabledColor(engine::ui::Image* buttonImage, engine::ui::Selectable* btn)
{
    forgetTarget();
    openPickerFor(buttonImage, nullptr);
    editedButton = engine::Handle<engine::ui::Selectable>(btn);
    setMode(Mode::Disabled);
}

void EditTextPanel::SetLightColor(engine::ui::Image* buttonImage, engine::Light* edLight)
{
    forgetTarget();
    openPickerFor(buttonImage, nullptr);
    editedLight = engine::Handle<engine::Light>(edLight);
    setMode(Mode::Light);
}

// Sets neither a mode nor a callback, so the picker changes the swatch's colour and nothing else.
void EditTextPanel::SetButtonColor(engine::ui::Image* buttonImage)
{
    forgetTarget();
    openPickerFor(buttonImage, nullptr);
}

namespace {

// The index-th component of T in the selected control's tree, hidden ones included.
template <class T> T* nthInSelected(int index)
{
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    if (!selected || index < 0)
        return nullptr;
    // The index counts through the whole tree, hidden components included, so adding or removing
    // one shifts those after it. With three texts, 0 to 2 are valid and 3 gives null.
    std::vector<T*> all = selected->getComponentsInChildren<T>(true);
    return static_cast<std::size_t>(index) < all.size() ? all[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

// Picks the target by number and leaves the picker alone: it is neither opened nor moved, and the
// swatch stays the one used last. If the number finds nothing, the old target is forgotten all the
// same, so later colours don't reach it.
void EditTextPanel::SetEditedTextColor(int num)
{
    forgetTarget();
    engine::ui::Text* text = nthInSelected<engine::ui::Text>(num);
    if (!text) {
        engine::logWarning("The selected control has no text " + std::to_string(num) + " to colour.");
        return;
    }
    editedText = engine::Handle<engine::ui::Text>(text);
    setMode(Mode::Label);
}

void EditTextPanel::SetActiveEditedTextColor(int num)
{
    forgetTarget();
    engine::ui::Text* text = nthInSelected<engine::ui::Text>(num);
    if (!text) {
        engine::logWarning("The selected control has no text " + std::to_string(num) + " to colour.");
        return;
    }
    editedActiveText = engine::Handle<engine::ui::Text>(text);
    setMode(Mode::PressedLabel);
}

// Numbers count images only, so image 1 is the second image of the control, whatever texts lie
// between them.
void EditTextPanel::SetEditedImageColor(int num)
{
    forgetTarget();
    engine::ui::Image* image = nthInSelected<engine::ui::Image>(num);
    if (!image) {
        engine::logWarning("The selected control has no image " + std::to_string(num) + " to colour.");
        return;
    }
    editedImage = engine::Handle<engine::ui::Graphic>(image);
    setMode(Mode::Image);
}

// Runs for each colour the picker reports. The swatch is painted first, then the callback runs if
// there is one, and then the colour goes to the target of the one mode that is set; a target
// destroyed meanwhile is skipped.
void EditTextPanel::onPickerColor(glm::vec4 color)
{
    if (engine::ui::Image* swatch = pickerButtonImage.get())
        swatch->setColor(color);
    if (colorCallback) {
        // The callback may retarget the window, which replaces colorCallback.
        auto callback = colorCallback;
        callback(color);
    }
    if (imageEditON) {
        // A list replaces the single image, even when it is empty, in which case nothing is
        // coloured. This path does not notify the toggle section.
        if (editedImageList) {
            for (const auto& image : *editedImageList)
                if (engine::ui::Image* i = image.get())
                    i->setColor(color);
        } else if (engine::ui::Graphic* image = editedImage.get()) {
            image->setColor(color);
            // The type is looked up again at each change because toggleEditData may stem from a
            // toggle shown earlier; without the check, recolouring a panel would notify that
            // toggle section.
            auto record = recordOf(Edit::contextualMenuParent.get());
            if (record && record->type == ctrlType::TOGGLE_BUTTON)
                if (auto* toggle = dynamic_cast<editmode::IToggleSection*>(toggleEditData.get()))
                    toggle->ImageColorChanged();
        }
    } else if (textEditON) {
        if (engine::ui::Text* t = editedText.get())
            t->setColor(color);
    } else if (textActiveEditON) {
        if (engine::ui::Text* t = editedActiveText.get())
            t->setColor(color);
    } else if (lightColorOn) {
        if (engine::Light* light = editedLight.get()) {
            light->color = color;
            // The colour is a plain field whose assignment triggers nothing, so the redraw has to
            // be asked for.
            light->markForRedraw();
        }
    } else if (btnEditDisabledON) {
        if (engine::ui::Selectable* button = editedButton.get()) {
            // The block is read, changed and written back whole, which keeps the button's other
            // state colours. The selected colour goes back to the ColorBlock default at each
            // change.
            engine::ui::ColorBlock block = button->colors();
            block.selectedColor = engine::ui::ColorBlock {}.selectedColor;
            block.disabledColor = color;
            button->setColors(block);
        }
    }
}
