// The top-bar look editor's window: its widgets and their bindings to the editor.
#include "editmode/ScreenButtonEditParam.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/HSVPicker.h"
#include "engine/ui/HSVPickerBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"

#include <functional>
#include <string>
#include <vector>

namespace {

namespace widgets = shell::widgets;
using Skin = shell::UISkin::skinType;

// Builds the look editor's window and a colour picker panel beside it, leaves both hidden and
// returns the editor component that sits on the window's root. Small helpers place and skin the
// widgets. The builder adds the rows from top to bottom, stores the widgets the editor works with
// in its fields and ties their events to its methods. Each event reaches the editor through a
// handle, so it does nothing once that handle yields null. The order of building matters: the rows
// come first, then the shading over the style rows, then the lists over both.
constexpr glm::vec2 windowSize { 520, 430 };
constexpr float rowHeight = 40;
constexpr float labelWidth = 150;

// Top-left placement, y downwards.
engine::SceneObject* placed(engine::SceneObject* o, glm::vec2 topLeft, glm::vec2 size)
{
    // Both anchors sit on the parent's top-left corner, so the size delta is the plain size and
    // the parent's own size has no effect. The y is negated because anchored positions grow
    // upwards: { 10, 74 } is stored as { 10, -74 }.
    engine::RectTransform* rt = o->rectTransform();
    rt->setAnchors({ 0, 1 }, { 0, 1 });
    rt->setPivot({ 0, 1 });
    rt->setAnchoredPosition({ topLeft.x, -topLeft.y });
    rt->setSizeDelta(size);
    return o;
}

void skinned(engine::SceneObject* o, Skin type)
{
    // Adds a new skin component on each call, so call it once per object. The colour buttons look
    // this component up again to switch its colouring off.
    o->addComponent<shell::UISkin>()->type = type;
}

engine::ui::Text* label(engine::Scene& scene, engine::SceneObject* parent, const char* value, float y)
{
    auto* t = widgets::text(
        scene, std::string("Label") + value, parent, value, 20, engine::ui::TextAnchor::MiddleLeft);
    // Spans x 10 to 150, ending exactly where the row's control begins at labelWidth.
    placed(t->object(), { 10, y }, { labelWidth - 10, rowHeight });
    t->setColor({ 0, 0, 0, 1 });
    return t;
}

engine::ui::Toggle* toggle(engine::Scene& scene, const char* name, engine::SceneObject* parent, glm::vec2 at)
{
    engine::SceneObject* o = placed(scene.createUiObject(name, parent), at, { rowHeight, rowHeight });
    auto* box = o->addComponent<engine::ui::Image>();
    box->setColor({ 1, 1, 1, 1 });
    // The mark's anchors leave a fifth of the box free on each side, which makes it 24 wide in a
    // box of 40.
    engine::SceneObject* mark = widgets::panel(scene, "Checkmark", o, { 0.2f, 0.2f }, { 0.8f, 0.8f });
    auto* markImage = mark->addComponent<engine::ui::Image>();
    markImage->setColor({ 0.2f, 0.2f, 0.2f, 1 });
    auto* t = o->addComponent<engine::ui::Toggle>();
    t->setTargetGraphic(box);
    t->setGraphic(markImage);
    skinned(o, Skin::WINDOW_CHECK_BOX);
    return t;
}

engine::ui::Button* button(engine::Scene& scene, const char* name, engine::SceneObject* parent,
    const std::string& caption, glm::vec2 at, glm::vec2 size, Skin look)
{
    engine::ui::Button* b = widgets::button(scene, name, parent, caption);
    placed(b->object(), at, size);
    skinned(b->object(), look);
    return b;
}

// A list of choices under `opener` that opens and closes with it; each row's label carries
// the look it stands for and is handed to `choose`.
void choiceList(engine::Scene& scene, engine::SceneObject* window, engine::ui::Button* opener,
    const char* name, glm::vec2 at, const std::vector<std::function<void(engine::ui::Text&)>>& looks,
    std::function<void(engine::ui::Text*)> choose)
{
    const glm::vec2 rowSize { 220, 34 };
    // The list is exactly as tall as its rows: four looks give 4 * 34 = 136.
    engine::SceneObject* list = placed(
        scene.createUiObject(name, window), at, { rowSize.x, rowSize.y * static_cast<float>(looks.size()) });
    list->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 1 });
    list->setActive(false);
    // The listeners outlive this call, so they hold the list by handle and check it on each click
    // instead of keeping the raw pointer.
    engine::Handle<engine::SceneObject> listHandle(list);
    opener->onClick.addListener([listHandle] {
        if (engine::SceneObject* l = listHandle.get())
            l->setActive(!l->activeSelf());
    });
    float y = 0;
    int n = 0;
    // Rows are numbered from 0 in the order of `looks`, as in "FontListRow0". Both y and n advance
    // before the label is looked up, so a row without a Text child keeps its place and number but
    // gets no look and no click.
    for (const auto& look : looks) {
        engine::ui::Button* row
            = widgets::button(scene, std::string(name) + "Row" + std::to_string(n++), list, "");
        placed(row->object(), { 0, y }, rowSize);
        y += rowSize.y;
        engine::SceneObject* textObject = row->object()->findChild("Text");
        auto* text = textObject ? textObject->getComponent<engine::ui::Text>() : nullptr;
        if (!text)
            continue;
        text->setColor({ 0, 0, 0, 1 });
        text->setFontSize(20);
        // Runs after the default colour and size, so a look may override either of them.
        look(*text);
        engine::Handle<engine::ui::Text> textHandle(text);
        // The choice is reported first and the list closes after it. `choose` is called even when
        // the label is gone and then receives null, so it has to cope with that.
        row->onClick.addListener([choose, textHandle, listHandle] {
            choose(textHandle.get());
            if (engine::SceneObject* l = listHandle.get())
                l->setActive(false);
        });
    }
}

} // namespace

// Returns null without a canvas and builds nothing. Otherwise the caller gets the editor with its
// widgets bound and both panels inactive, and something else has to show them.
ScreenButtonEditParam* buildScreenButtonEditWindow(engine::Scene& scene, engine::SceneObject* canvas)
{
    if (!canvas)
        return nullptr;
    // Declared outside the build because the lambda fills both by reference and the steps after it
    // still need them; the build's own result is not used.
    ScreenButtonEditParam* editor = nullptr;
    engine::SceneObject* pickerHolder = nullptr;
    scene.build([&] {
        engine::SceneObject* root = scene.createUiObject("ScreenButtonEditWindow", canvas);
        // Under the top bar, so that the button being edited stays in sight.
        placed(root, { 10, 74 }, windowSize);
        widgets::windowLayer(*root, shell::windowOrder::window);
        root->addComponent<engine::ui::Image>()->setColor({ 0.92f, 0.92f, 0.92f, 1 });
        skinned(root, Skin::WINDOW_BACKGROUND);
        editor = root->addComponent<ScreenButtonEditParam>();
        editor->screenButtonParamWindow = root;
        // The one handle that the listeners below copy. It can only be made once the component
        // exists, so the bindings have to follow this line.
        engine::Handle<ScreenButtonEditParam> self(editor);
        // Turns a parameterless editor method into a callback that can be stored. Events that
        // carry a value wrap it in a lambda that drops the value, so the handler has to read the
        // widget itself through the editor's fields.
        auto bind = [self](void (ScreenButtonEditParam::*handler)()) {
            return [self, handler] {
                if (ScreenButtonEditParam* e = self.get())
                    (e->*handler)();
            };
        };

        auto* title
            = widgets::text(scene, "Title", root, "Top bar button", 22, engine::ui::TextAnchor::MiddleLeft);
        placed(title->object(), { 10, 5 }, { 400, 35 });
        title->setColor({ 0, 0, 0, 1 });
        // Starts at 520 - 45 = 475 and is 40 wide, which leaves 5 free at the right edge.
        button(
            scene, "CloseButton", root, "X", { windowSize.x - 45, 5 }, { 40, 35 }, Skin::WINDOW_BUTTON_CANCEL)
            ->onClick.addListener(bind(&ScreenButtonEditParam::ForceClose));

        // The rows start below the title, which ends at 5 + 35 = 40, and each step is rowHeight +
        // 8 = 48. This gives Text 45, Custom 93, Size 141, Font 189, Style 237, Colours 285 and
        // Image 333. A row added in between moves the later rows, the lists and the shading with
        // it, but windowSize has to be raised by hand.
        float y = 45;
        label(scene, root, "Text", y);
        engine::ui::InputField* text = widgets::inputField(scene, "TextInputField", root);
        placed(text->object(), { labelWidth, y }, { 350, rowHeight });
        skinned(text->object(), Skin::WINDOW_INPUT_FIELD);
        // Fires on each change of the text, unlike the size field below, which waits for the end
        // of editing so that a half-typed number is not applied.
        text->onValueChanged.addListener(
            [f = bind(&ScreenButtonEditParam::SendText)](const std::string&) { f(); });
        editor->inputFieldText = text;

        y += rowHeight + 8;
        label(scene, root, "Custom", y);
        engine::ui::Toggle* custom = toggle(scene, "CustomizeToggle", root, { labelWidth, y });
        custom->onValueChanged.addListener([f = bind(&ScreenButtonEditParam::Customize)](bool) { f(); });
        editor->customizetoggle = custom;

        // The style controls; the shading covers them while the look is the skin's.
        const float styleTop = y + rowHeight + 8;
        y = styleTop;
        label(scene, root, "Size", y);
        engine::ui::InputField* size = widgets::inputField(scene, "FontSizeInputField", root);
        placed(size->object(), { labelWidth, y }, { 100, rowHeight });
        skinned(size->object(), Skin::WINDOW_INPUT_FIELD);
        size->onEndEdit.addListener(
            [f = bind(&ScreenButtonEditParam::SetFontSize)](const std::string&) { f(); });
        editor->inputFieldFontSize = size;
        // The box spans x 270 to 310 and its label starts at 315, on the same row as the size
        // field.
        engine::ui::Toggle* fit = toggle(scene, "AutoResizeToggle", root, { labelWidth + 120, y });
        fit->onValueChanged.addListener([f = bind(&ScreenButtonEditParam::AutoFill)](bool) { f(); });
        editor->autoResize = fit;
        auto* fitLabel
            = widgets::text(scene, "LabelFit", root, "Best fit", 20, engine::ui::TextAnchor::MiddleLeft);
        placed(fitLabel->object(), { labelWidth + 165, y }, { 150, rowHeight });
        fitLabel->setColor({ 0, 0, 0, 1 });

        y += rowHeight + 8;
        label(scene, root, "Font", y);
        engine::ui::Button* font = button(scene, "FontDropdown", root, "", { labelWidth, y },
            { 220, rowHeight }, Skin::WINDOW_BUTTON_OTHER);
        // The button is built with an empty caption; its text is handed to the editor as the place
        // for the current font. Without a Text child the field stays as it was.
        if (engine::SceneObject* t = font->object()->findChild("Text"))
            editor->dropDownFont = t->getComponent<engine::ui::Text>();
        // Kept now because y moves on before the list is built: 189 + 40 = 229, so the list opens
        // right at the button's lower edge.
        const float fontListAt = y + rowHeight;

        y += rowHeight + 8;
        label(scene, root, "Style", y);
        engine::ui::Button* style = button(scene, "FontStyleDropdown", root, "", { labelWidth, y },
            { 220, rowHeight }, Skin::WINDOW_BUTTON_OTHER);
        if (engine::SceneObject* t = style->object()->findChild("Text"))
            editor->dropDownFontType = t->getComponent<engine::ui::Text>();
        // Likewise for the styles: 237 + 40 = 277, and four rows of 34 end at 413, inside the
        // window's 430.
        const float styleListAt = y + rowHeight;

        y += rowHeight + 8;
        label(scene, root, "Colours", y);
        // Builds a button that doubles as a colour swatch and returns its image for the editor to
        // keep. `target` is the editor method that picks which colour is edited.
        auto colourButton = [&](const char* name, const char* caption, float x,
                                void (ScreenButtonEditParam::*target)(int)) {
            engine::ui::Button* b
                = button(scene, name, root, caption, { x, y }, { 110, rowHeight }, Skin::WINDOW_BUTTON_OTHER);
            auto* image = b->object()->getComponent<engine::ui::Image>();
            // The button shows the colour it edits; the skin must not paint over it.
            if (auto* skin = b->object()->getComponent<shell::UISkin>())
                skin->updateColor = false;
            // Self, target and image are copied into the listener, since this lambda's own
            // references end with the build. The swatch is handed over before the target method
            // runs, so keep these two calls in this order.
            b->onClick.addListener([self, target, img = engine::Handle<engine::ui::Image>(image)] {
                if (ScreenButtonEditParam* e = self.get()) {
                    e->SetButtonColor(img.get());
                    (e->*target)(0);
                }
            });
            return image;
        };
        // The two swatches differ only in their target method. They span x 150 to 260 and 270 to
        // 380.
        editor->screenbuttonBackgroundImageColor = colourButton(
            "BackgroundColorButton", "Button", labelWidth, &ScreenButtonEditParam::SetEditedImageColor);
        editor->sceenbuttonTextColor = colourButton(
            "TextColorButton", "Text", labelWidth + 120, &ScreenButtonEditParam::SetEditedTextColor);

        y += rowHeight + 8;
        label(scene, root, "Image", y);
        button(scene, "ImageButton", root, "Choose", { labelWidth, y }, { 150, rowHeight },
            Skin::WINDOW_BUTTON_OTHER)
            ->onClick.addListener(bind(&ScreenButtonEditParam::ImageSwap));

        // Starts 4 above the Size row, at 137, and is 333 + 40 + 8 - 137 = 244 high, so it covers
        // the rows from Size to Image. The Custom row ends at 133 and stays clear, which keeps the
        // switch that governs these controls in reach.
        engine::SceneObject* shading = placed(scene.createUiObject("ShadingPanel", root), { 0, styleTop - 4 },
            { windowSize.x, y + rowHeight + 8 - (styleTop - 4) });
        shading->addComponent<engine::ui::Image>()->setColor({ 0.5f, 0.5f, 0.5f, 0.6f });
        editor->shadingPanel = shading;

        // The lists open over the rows below them, and over the shading when it is shown.
        std::vector<std::function<void(engine::ui::Text&)>> fonts;
        // Each row shows a font's name in that very font. The name is copied into the closure, and
        // a chosen label carries both its font and its name to SetFontType.
        for (const std::string& name : engine::ui::FontLibrary::names())
            fonts.emplace_back([name](engine::ui::Text& t) {
                t.setFont(name);
                t.setText(name);
            });
        choiceList(scene, root, font, "FontList", { labelWidth, fontListAt }, fonts,
            [self](engine::ui::Text* sender) {
                if (ScreenButtonEditParam* e = self.get())
                    e->SetFontType(sender);
            });
        std::vector<std::function<void(engine::ui::Text&)>> styles;
        // The order here is the order of the rows. The caption comes from fontStyleName, so a
        // style added here needs a name there too.
        for (auto s : { engine::ui::FontStyle::Normal, engine::ui::FontStyle::Bold,
                 engine::ui::FontStyle::Italic, engine::ui::FontStyle::BoldAndItalic })
            styles.emplace_back([s](engine::ui::Text& t) {
                t.setFontStyle(s);
                t.setText(fontStyleName(s));
            });
        choiceList(scene, root, style, "FontStyleList", { labelWidth, styleListAt }, styles,
            [self](engine::ui::Text* sender) {
                if (ScreenButtonEditParam* e = self.get())
                    e->SetFontStyle(sender);
            });

        // The picker's panel, beside the window.
        pickerHolder
            = placed(scene.createUiObject("PickerPanel", canvas), { windowSize.x + 20, 74 }, { 440, 400 });
        // The panel hangs under the canvas and not under the window, so hiding the window does not
        // hide it. Its left edge is at 540, 10 past the window's right edge at 530, and both tops
        // are at 74.
        widgets::windowLayer(*pickerHolder, shell::windowOrder::window);
        pickerHolder->addComponent<engine::ui::Image>()->setColor({ 0.92f, 0.92f, 0.92f, 1 });
        editor->pickerPanel = pickerHolder;
        return 0;
    });
    // The picker goes into the holder after the build has returned and while the holder is still
    // active; only then are the panel and the window hidden.
    editor->picker = engine::ui::buildHSVPicker(scene, pickerHolder);
    pickerHolder->setActive(false);
    editor->screenButtonParamWindow->setActive(false);
    return editor;
}
