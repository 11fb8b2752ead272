// The property window's objects: title bar, sections in one column, label editors, picker panel.
#include "editmode/PropertyWindow.h"

#include "controls/DragPanel.h"
#include "editmode/EditParametersManager.h"
#include "editmode/EditTextPanel.h"
#include "editmode/RotationSection.h"
#include "editmode/ScreenNavEditParam.h"
#include "editmode/SectionCheckBox.h"
#include "editmode/SectionColumnFitter.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"

#include <string>
#include <utility>

namespace editmode {

namespace {

namespace widgets = shell::widgets;
using engine::ui::FontStyle;
using engine::ui::TextAnchor;

// Builds the property window as a tree of UI objects and ties it to the EditTextPanel component on
// its root. Small helpers make the pieces: a titled section in the column, a row inside a section,
// a drop-down chooser, and a complete label editor that is used once for the label and once for
// the pressed label. buildPropertyWindow makes the sections first, then EditParametersManager, and
// only then the label editors, whose widgets it stores in that manager's handles. Listeners hold
// handles instead of raw pointers and test them when they fire, so they do nothing once their
// target is gone.
constexpr float rowHeight = 36;

// The label editor's operations, for the label or for the pressed/on label.
struct LabelOperations {
    // Pointers to members let one labelEditor serve both labels. The brace lists in
    // buildPropertyWindow fill them by position, and three of them have the same type, so swapping
    // two of those would still compile and call the wrong operation.
    void (EditTextPanel::*sendText)();
    void (EditTextPanel::*setFontSize)();
    // This one and setFontStyle receive the Text of the clicked entry, from which the choice can
    // be read.
    void (EditTextPanel::*setFontType)(const engine::ui::Text*);
    void (EditTextPanel::*autoFill)();
    void (EditTextPanel::*setFontStyle)(const engine::ui::Text*);
};

engine::SceneObject* section(engine::Scene& scene, engine::SceneObject* column, const std::string& name,
    const std::string& title, float height)
{
    // The height passed in is that of the whole section, title included, which is why callers add
    // 28 to the height of their rows.
    engine::SceneObject* s = scene.createUiObject(name, column);
    // The column keeps each section's own height, so a long window runs past its bottom edge
    // rather than squeezing its sections.
    s->rectTransform()->setSizeDelta({ 0, height });
    s->addComponent<engine::ui::Image>()->setColor({ 0.97f, 0.97f, 0.98f, 1 });
    auto* caption = widgets::text(scene, "Title", s, title, 18, TextAnchor::UpperLeft);
    caption->object()->rectTransform()->setOffsetMin({ 8, 0 });
    caption->object()->rectTransform()->setOffsetMax({ -8, -4 });
    return s;
}

// A row of a section, `index` rows below its title.
engine::SceneObject* row(
    engine::Scene& scene, engine::SceneObject* parent, const std::string& name, int index)
{
    // The top 28 units belong to the title, and each row leaves 4 units free below it. Row 0 runs
    // from -28 down to -60 and row 1 starts at -64; row 4 runs from -172 to -204, which fits a
    // section 28 + 5 * 36 = 208 high.
    const float top = -28 - rowHeight * static_cast<float>(index);
    return widgets::panel(scene, name, parent, { 0, 1 }, { 1, 1 }, { 8, top - rowHeight + 4 }, { -8, top });
}

void fitLeft(engine::SceneObject* o, float from, float to)
{
    // Takes the share of the parent's width between the two fractions and its full height, with 2
    // units free on either side. In a parent 200 wide, 0 to 0.4 gives 2 to 78.
    auto* rt = o->rectTransform();
    rt->setAnchors({ from, 0 }, { to, 1 });
    rt->setOffsetMin({ 2, 0 });
    rt->setOffsetMax({ -2, 0 });
}

// A field sized for a section row.
engine::ui::InputField* field(engine::Scene& scene, engine::SceneObject* parent, const std::string& name)
{
    engine::ui::InputField* f = widgets::inputField(scene, name, parent);
    // Both texts get the same size and insets, so the placeholder stands where the typed text will
    // appear. A part that is not found is skipped.
    for (const char* part : { "Text", "Placeholder" })
        if (engine::SceneObject* o = f->object()->findChild(part))
            if (auto* t = o->getComponent<engine::ui::Text>()) {
                t->setFontSize(18);
                o->rectTransform()->setOffsetMin({ 8, 2 });
                o->rectTransform()->setOffsetMax({ -8, -2 });
            }
    return f;
}

engine::ui::Toggle* checkBox(engine::Scene& scene, engine::SceneObject* parent, const std::string& label)
{
    return sectionCheckBox(scene, parent, "BestFit", label, { 32, 6, 18, 40 });
}

// A chooser: a button showing the current choice and, under it, the list of entries it
// opens. Each entry's own text goes to `choose`; choosing closes the list.
engine::ui::Text* chooser(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    const std::vector<std::pair<std::string, FontStyle>>& entries, bool entriesAreFonts,
    std::function<void(const engine::ui::Text*)> choose)
{
    engine::ui::Button* current = widgets::button(scene, name, parent, "");
    fitLeft(current->object(), 0, 1);
    // This label shows the current choice and is what the chooser returns. Nothing in here writes
    // a chosen entry into it; that is left to whoever holds the returned Text.
    auto* label = current->object()->findChild("Text")->getComponent<engine::ui::Text>();
    label->setFontSize(18);
    // The list hangs from the button's bottom edge and is exactly as tall as its entries: the four
    // font styles give 4 * 36 = 144.
    engine::SceneObject* list = widgets::panel(scene, name + "List", current->object(), { 0, 0 }, { 1, 0 },
        { 0, -rowHeight * static_cast<float>(entries.size()) }, { 0, 0 });
    list->addComponent<engine::ui::Image>()->setColor({ 0.92f, 0.92f, 0.95f, 1 });
    auto* column = list->addComponent<engine::ui::VerticalLayoutGroup>();
    // Entries keep the preferred height set below instead of being stretched over the list.
    column->setChildForceExpandHeight(false);
    engine::Handle<engine::SceneObject> listHandle = list->handle();
    for (const auto& [text, style] : entries) {
        engine::ui::Button* entry = widgets::button(scene, "Entry", list, text);
        entry->object()->addComponent<engine::ui::LayoutElement>()->setPreferredHeight(rowHeight);
        auto* entryText = entry->object()->findChild("Text")->getComponent<engine::ui::Text>();
        entryText->setFontSize(18);
        // Each entry is drawn in what it offers, a font in its own face and a style in that style.
        // For fonts the style half of the pair is ignored.
        if (entriesAreFonts)
            entryText->setFont(text);
        else
            entryText->setFontStyle(style);
        engine::Handle<engine::ui::Text> sender(entryText);
        // Everything is captured by value, because the locals and the choose parameter end with
        // this function while the listener lives on with the button. The choice is reported first
        // and the list hidden afterwards.
        entry->onClick.addListener([sender, listHandle, choose] {
            if (const engine::ui::Text* t = sender.get())
                choose(t);
            if (engine::SceneObject* l = listHandle.get())
                l->setActive(false);
        });
    }
    list->setActive(false);
    // The button toggles, so a second press closes the list without choosing anything.
    current->onClick.addListener([listHandle] {
        if (engine::SceneObject* l = listHandle.get())
            l->setActive(!l->activeSelf());
    });
    return label;
}

// One label editor's widgets in `s`, handed to the rotation section's fields through `out`.
struct LabelWidgets {
    // Plain pointers, meant for use during the build only; buildPropertyWindow turns them into
    // handles for anything that lasts. font and style are the choosers' current-choice labels, not
    // their lists.
    engine::ui::InputField* text;
    engine::ui::InputField* size;
    engine::ui::Text* font;
    engine::ui::Toggle* bestFit;
    engine::ui::Text* style;
    engine::ui::Image* swatch;
};

LabelWidgets labelEditor(
    engine::Scene& scene, engine::SceneObject* s, engine::Handle<EditTextPanel> window, LabelOperations ops)
{
    // Binds an operation to the window and returns something callable without arguments. The
    // window is looked up at each call, not now. callWith below does the same for operations that
    // also need the clicked entry's Text.
    const auto call = [window](void (EditTextPanel::*op)()) {
        return [window, op] {
            if (EditTextPanel* w = window.get())
                (w->*op)();
        };
    };
    const auto callWith = [window](void (EditTextPanel::*op)(const engine::ui::Text*)) {
        return [window, op](const engine::ui::Text* sender) {
            if (EditTextPanel* w = window.get())
                (w->*op)(sender);
        };
    };
    LabelWidgets out {};
    out.text = field(scene, row(scene, s, "TextRow", 0), "TextField");
    fitLeft(out.text->object(), 0, 1);
    // The text is sent on each change, while typing. The string that comes with the event is
    // dropped, as the operation takes no argument.
    out.text->onValueChanged.addListener([send = call(ops.sendText)](const std::string&) { send(); });

    engine::SceneObject* sizeRow = row(scene, s, "SizeRow", 1);
    out.size = field(scene, sizeRow, "FontSizeField");
    fitLeft(out.size->object(), 0, 0.4f);
    // The size waits for the end of the edit, so typing 18 does not first apply a size of 1.
    out.size->onEndEdit.addListener([apply = call(ops.setFontSize)](const std::string&) { apply(); });
    out.bestFit = checkBox(scene, sizeRow, "Best fit");
    // Shares the row with the size field, which ends at 0.4; the step to 0.45 keeps the two apart.
    fitLeft(out.bestFit->object(), 0.45f, 1);
    out.bestFit->onValueChanged.addListener([fill = call(ops.autoFill)](bool) { fill(); });

    // The font names are read once, while the window is built; a font that joins the library later
    // does not appear in this list. Normal only fills the pair, as the chooser ignores it for
    // fonts.
    std::vector<std::pair<std::string, FontStyle>> fonts;
    for (const std::string& name : engine::ui::FontLibrary::names())
        fonts.emplace_back(name, FontStyle::Normal);
    out.font = chooser(scene, row(scene, s, "FontRow", 2), "Font", fonts, true, callWith(ops.setFontType));
    out.style = chooser(scene, row(scene, s, "StyleRow", 3), "FontStyle",
        { { "Normal", FontStyle::Normal }, { "Bold", FontStyle::Bold }, { "Italic", FontStyle::Italic },
            { "BoldItalic", FontStyle::BoldAndItalic } },
        false, callWith(ops.setFontStyle));

    // No listener is attached here, because the two labels pass their colour on in different ways;
    // buildPropertyWindow adds it through the returned swatch.
    engine::ui::Button* colour = widgets::button(scene, "TextColor", row(scene, s, "ColorRow", 4), "");
    fitLeft(colour->object(), 0, 0.4f);
    out.swatch = colour->object()->getComponent<engine::ui::Image>();
    return out;
}

} // namespace

EditTextPanel* buildPropertyWindow(engine::Scene& scene)
{
    // Tested before anything is made, so a scene without the canvas gets no half-built window.
    engine::SceneObject* canvas = scene.find("Canvas");
    if (!canvas)
        return nullptr;
    return scene.build([&]() -> EditTextPanel* {
        engine::SceneObject* root
            = widgets::panel(scene, "TextEditPanel", canvas, { 0.05f, 0.08f }, { 0.5f, 0.92f });
        // Over the live controls' handles and the edit menu, taking its own touches.
        widgets::windowLayer(*root, shell::windowOrder::window);
        root->addComponent<engine::ui::Image>()->setColor({ 0.85f, 0.86f, 0.9f, 0.98f });
        auto* panel = root->addComponent<EditTextPanel>();
        // The handle that the listeners of both label editors and of the colour swatches capture.
        engine::Handle<EditTextPanel> window(panel);

        engine::SceneObject* top
            = widgets::panel(scene, "TopPanel", root, { 0, 1 }, { 1, 1 }, { 0, -48 }, { 0, 0 });
        top->addComponent<engine::ui::Image>()->setColor({ 0.3f, 0.35f, 0.45f, 1 });
        auto* title = widgets::text(scene, "Title", top, "Properties", 22, TextAnchor::MiddleLeft);
        title->setColor({ 1, 1, 1, 1 });
        title->object()->rectTransform()->setOffsetMin({ 12, 0 });
        engine::ui::Button* close = widgets::button(scene, "CloseButton", top, "X");
        // Pinned to the right end of the 48 high bar, which makes the button 44 wide and 40 high.
        close->object()->rectTransform()->setAnchors({ 1, 0 }, { 1, 1 });
        close->object()->rectTransform()->setOffsetMin({ -48, 4 });
        close->object()->rectTransform()->setOffsetMax({ -4, -4 });
        // The title bar moves the window; a window never changes parent.
        auto* drag = top->addComponent<DragPanel>();
        // The component sits on the bar but is given the root's rectangle, so dragging the bar
        // moves the whole window.
        drag->tagetedRectTrans = engine::Handle<engine::RectTransform>(root->rectTransform());
        drag->allowSetParent = false;
        panel->topPanel = top->handle();

        // The sections scroll when the shown ones are taller than the window.
        engine::SceneObject* view
            = widgets::panel(scene, "Sections", root, glm::vec2(0), glm::vec2(1), { 6, 24 }, { -6, -52 });
        // The view's insets of 52 at the top and 24 at the bottom clear the 48 title bar and the
        // 20 resize strip, with 4 units to spare at each.
        view->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 0.01f });
        auto* scroll = view->addComponent<engine::ui::ScrollRect>();
        engine::SceneObject* column = widgets::panel(scene, "SectionList", view, { 0, 1 }, { 1, 1 });
        // With the pivot on the top edge the column grows downwards when its height changes, and
        // the first section stays where it is.
        column->rectTransform()->setPivot({ 0.5f, 1 });
        column->addComponent<SectionColumnFitter>();
        scroll->setContent(column->rectTransform());
        scroll->setViewport(view->rectTransform());
        panel->sectionsView = engine::Handle<engine::ui::ScrollRect>(scroll);
        auto* layout = column->addComponent<engine::ui::VerticalLayoutGroup>();
        layout->setChildForceExpandHeight(false);
        // The layout only places the sections; their height stays what their own size delta says,
        // so a section can be made taller later through that value.
        layout->setChildControlHeight(false);
        layout->setSpacing(6);

        // A plain section has just its title and a starting height of 40; whatever fills it has to
        // set the height it needs. Sections stand in the column in the order in which they are
        // created here, so moving a call moves the section on screen.
        const auto plain = [&](const std::string& name, const std::string& title_) {
            return section(scene, column, name, title_, 40)->handle();
        };
        // Room for the title and the five rows that labelEditor adds further down. A sixth row
        // would need this height and that of the pressed label raised together.
        engine::SceneObject* text = section(scene, column, "textParam", "Label", 28 + 5 * rowHeight);
        engine::SceneObject* active
            = section(scene, column, "activeTextParam", "Label when pressed", 28 + 5 * rowHeight);
        engine::SceneObject* image = section(scene, column, "imageParam", "Image colour", 28 + rowHeight);
        panel->textParam = text->handle();
        panel->activeTextParam = active->handle();
        panel->imageParam = image->handle();
        panel->buttonImageParam = plain("buttonImageParam", "Button look");
        panel->toggleParam = plain("toggleParam", "Toggle");
        panel->panelParam = plain("panelParam", "Panel");
        panel->AddLinkedPanelParam = plain("AddLinkedPanelParam", "Linked panel");
        panel->RepeatTriggerPressedParam = plain("RepeatTriggerPressedParam", "Repeat while held");
        panel->safetybuttonED = plain("safetybuttonED", "Safety button");
        panel->slider1DParam = plain("slider1DParam", "Slider");
        panel->gaugeParam = plain("gaugeParam", "Gauge");
        panel->acceleroParam = plain("acceleroParam", "Tilt");
        panel->slider2DParam = plain("slider2DParam", "2D slider");
        panel->multiaxisParam = plain("multiaxisParam", "3-axis slider");
        panel->POVParam = plain("POVParam", "Hat switch");
        panel->PadParam = plain("PadParam", "8-way pad");
        panel->MousePadParam = plain("MousePadParam", "Mouse pad");
        panel->MultiSwitchRendererParam = plain("MultiSwitchRendererParam", "Multi-position switch");
        panel->MultiSwitchPositionParam = plain("MultiSwitchPositionParam", "Switch position");
        panel->videoClipParam = plain("videoClipParam", "Video clips");
        panel->webpClipParam = plain("webpClipParam", "Animated images");
        panel->MeshRenderer3DParam = plain("MeshRenderer3DParam", "3D model");
        panel->InventoryBlockParam = plain("InventoryBlockParam", "Inventory");
        panel->toScreenParam
            = section(scene, column, "toScreenParam", "Go to screen", 28 + screenNavSectionHeight)->handle();
        // Has to follow the assignment above, since the section is reached through the handle just
        // stored.
        buildScreenNavSection(scene, panel->toScreenParam.get());
        // Tall enough for the simple action panel's top buttons and four row blocks.
        panel->commandParam = section(scene, column, "commandParam", "Action", 28 + 480)->handle();
        // The action section's simple action panel is placed here when the app is put together.
        widgets::panel(scene, "actionPanel", panel->commandParam.get(), glm::vec2(0), glm::vec2(1), { 0, 0 },
            { 0, -28 });
        panel->RotationParam
            = section(scene, column, "RotationParam", "Rotation", 28 + 4 * rowHeight)->handle();
        panel->advancedImageParam = plain("advancedImageParam", "Advanced image");
        // The one section switched off by itself at this point; the others are out of sight only
        // because the root is.
        panel->MultiSwitchPositionParam.get()->setActive(false);

        // The colour picker sits beside the window; the app places the picker on this panel.
        engine::SceneObject* picker
            = widgets::panel(scene, "PickerPanel", root, { 1, 0.3f }, { 1, 1 }, { 8, 0 }, { 328, 0 });
        // Anchored to the window's right edge, it starts 8 units outside it, is 320 wide and
        // covers the upper 70 percent of the height. As a child of the root it moves and hides
        // with the window.
        picker->addComponent<engine::ui::Image>()->setColor({ 0.95f, 0.95f, 0.95f, 1 });
        picker->setActive(false);
        panel->pickerPanel = picker->handle();

        // The height-only resize handle of the window goes on this strip.
        widgets::panel(scene, "ResizeHandle", root, { 0, 0 }, { 1, 0 }, { 0, 0 }, { 0, 20 });

        // Made outside the window's tree, so it stays active although the window is switched off
        // at the end of the build.
        auto* epm = scene.createObject("EditParametersManager")->addComponent<EditParametersManager>();
        epm->paramEditorMenu = root->handle();
        // The manager must exist by now, because the rotation section is built against it.
        buildRotationSection(scene, *panel->RotationParam.get(), *epm);
        // The operations are listed in the order of the LabelOperations fields: text, size, font,
        // best fit, style. The pressed label's list below has to keep the same order.
        const LabelWidgets normal = labelEditor(scene, text, window,
            { &EditTextPanel::SendText, &EditTextPanel::SetFontSize, &EditTextPanel::SetFontType,
                &EditTextPanel::AutoFill, &EditTextPanel::SetFontStyle });
        const LabelWidgets pressed = labelEditor(scene, active, window,
            { &EditTextPanel::SendTextActive, &EditTextPanel::SetActiveFontSize,
                &EditTextPanel::SetActiveFontType, &EditTextPanel::ActiveAutoFill,
                &EditTextPanel::SetActiveFontStyle });
        // From here on the widgets are held by handles, the plain label's first and then the
        // pressed label's. Each pair must come from the matching editor, or the manager would show
        // one label's values in the other's fields.
        epm->inputFieldText = engine::Handle<engine::ui::InputField>(normal.text);
        epm->inputFieldFontSize = engine::Handle<engine::ui::InputField>(normal.size);
        epm->dropDownFont = engine::Handle<engine::ui::Text>(normal.font);
        epm->autoResize = engine::Handle<engine::ui::Toggle>(normal.bestFit);
        epm->dropDownFontType = engine::Handle<engine::ui::Text>(normal.style);
        epm->textColor = engine::Handle<engine::ui::Image>(normal.swatch);
        epm->inputFieldActiveText = engine::Handle<engine::ui::InputField>(pressed.text);
        epm->inputFieldActiveFontSize = engine::Handle<engine::ui::InputField>(pressed.size);
        epm->dropDownActiveFont = engine::Handle<engine::ui::Text>(pressed.font);
        epm->autoResizeActive = engine::Handle<engine::ui::Toggle>(pressed.bestFit);
        epm->dropDownActiveFontType = engine::Handle<engine::ui::Text>(pressed.style);
        epm->textColorActive = engine::Handle<engine::ui::Image>(pressed.swatch);

        engine::ui::Button* imageSwatch
            = widgets::button(scene, "ImageColor", row(scene, image, "ColorRow", 0), "");
        fitLeft(imageSwatch->object(), 0, 0.4f);
        epm->imageColor
            = engine::Handle<engine::ui::Image>(imageSwatch->object()->getComponent<engine::ui::Image>());

        // The swatches point the picker at what the window edits now.
        const auto onSwatch = [window](engine::ui::Button* b, auto target) {
            // Joins a swatch button to the action that opens the picker for it. The target is
            // passed the live window and the swatch's image, and is not called when the window is
            // gone.
            engine::Handle<engine::ui::Image> swatch(b->object()->getComponent<engine::ui::Image>());
            b->onClick.addListener([window, swatch, target] {
                if (EditTextPanel* w = window.get())
                    target(*w, swatch.get());
            });
        };
        // The editor returns the image of its colour button, so the button is fetched back from
        // the same object.
        onSwatch(normal.swatch->object()->getComponent<engine::ui::Button>(),
            [](EditTextPanel& w, engine::ui::Image* s) {
                // editedText is read at the click, not at build time, so the swatch works on the
                // label being edited at that moment.
                w.SetEditedTextColor(s, EditTextPanel::editedText.get());
            });
        // The pressed label keeps the label editor's target: its colour comes by callback.
        onSwatch(pressed.swatch->object()->getComponent<engine::ui::Button>(),
            [](EditTextPanel& w, engine::ui::Image* s) {
                // The callback looks the pressed label up anew for each colour it receives and
                // ignores the colour when there is none.
                w.SetColorCallback(s, [](glm::vec4 c) {
                    if (engine::ui::Text* t = EditTextPanel::editedActiveText.get())
                        t->setColor(c);
                });
            });
        onSwatch(imageSwatch, [](EditTextPanel& w, engine::ui::Image* s) {
            // As with the label, the edited image is looked up at the click.
            w.SetImageColor(s, EditTextPanel::editedImage.get());
        });

        root->setActive(false);
        return panel;
    });
}

} // namespace editmode
