// Builders of the shell's window and row templates.
#include "shell/ShellTemplates.h"

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/InputWindowScript.h"
#include "shell/MessageBoxScript.h"
#include "shell/SelectorScript.h"
#include "shell/ToggleSelectorScript.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"
#include "shell/WindowTemplateParts.h"
#include "shell/quantityWindowScript.h"

namespace shell {

namespace {

using engine::ui::TextAnchor;
using Kind = TemplatePart::Kind;
using SkinType = UISkin::skinType;
using namespace templateParts;

} // namespace

// Nothing is built here: the returned template carries a name, a list of parts and a function that
// makes the objects when given a scene. The part names repeat those used inside the function, so a
// rename has to be made in both places.
ObjectTemplate messageBoxTemplate()
{
    ObjectTemplate t;
    t.name = "MessageBoxShadingPanel";
    t.parts = { { "TextMessage", Kind::Text }, { "OKButton", Kind::Button }, { "YesButton", Kind::Button },
        { "NoButton", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "MessageBoxShadingPanel");
        root->addComponent<MessageBoxScript>();
        engine::SceneObject* window = windowPanel(scene, root);
        auto* message = widgets::text(scene, "TextMessage", window, "", 28, TextAnchor::MiddleCenter);
        // Keeps 20 units free at the sides and top, and 110 at the bottom for the row of buttons.
        message->object()->rectTransform()->setOffsetMin({ 20, 110 });
        message->object()->rectTransform()->setOffsetMax({ -20, -20 });
        // A long message shrinks from size 28 down to 12 at the least to fit its area.
        message->setResizeTextForBestFit(true);
        message->setResizeTextMinSize(12);
        message->setResizeTextMaxSize(28);
        skinned(message, SkinType::WINDOW_TEXT);
        engine::SceneObject* row = buttonRow(scene, window);
        // All three buttons are in the template together; which of them a given box shows is not
        // decided here. Yes shares the skin of OK, No that of Cancel.
        skinned(widgets::button(scene, "OKButton", row, "OK"), SkinType::WINDOW_BUTTON_OK);
        skinned(widgets::button(scene, "YesButton", row, "Yes"), SkinType::WINDOW_BUTTON_OK);
        skinned(widgets::button(scene, "NoButton", row, "No"), SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

ObjectTemplate inputWindowTemplate()
{
    ObjectTemplate t;
    t.name = "InputShadingPanel";
    t.parts = { { "InputField", Kind::InputField }, { "WindowTitle", Kind::Text },
        { "messageText", Kind::Text }, { "OKButton", Kind::Button }, { "CancelButton", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "InputShadingPanel");
        root->addComponent<InputWindowScript>();
        engine::SceneObject* window = windowPanel(scene, root);
        auto* title = widgets::text(scene, "WindowTitle", window, "", 30, TextAnchor::MiddleCenter);
        // Both anchors lie on the top edge, so the offsets count down from it: the title runs from
        // 10 to 60 below the top and the prompt from 70 to 120, each 50 high at any window height.
        title->object()->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
        title->object()->rectTransform()->setOffsetMin({ 20, -60 });
        title->object()->rectTransform()->setOffsetMax({ -20, -10 });
        auto* prompt = widgets::text(scene, "messageText", window, "", 24, TextAnchor::MiddleLeft);
        prompt->object()->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
        prompt->object()->rectTransform()->setOffsetMin({ 20, -120 });
        prompt->object()->rectTransform()->setOffsetMax({ -20, -70 });
        skinned(title, SkinType::WINDOW_TITLE_TEXT);
        skinned(prompt, SkinType::WINDOW_TEXT);
        auto* field = widgets::inputField(scene, "InputField", window);
        auto* frt = field->object()->rectTransform();
        // Anchored to the middle line, from 40 below it to 20 above: the field stays 60 high and
        // only its width follows the window.
        frt->setAnchors({ 0, 0.5f }, { 1, 0.5f });
        frt->setOffsetMin({ 20, -40 });
        frt->setOffsetMax({ -20, 20 });
        skinned(field, SkinType::WINDOW_INPUT_FIELD);
        engine::SceneObject* row = buttonRow(scene, window);
        skinned(widgets::button(scene, "OKButton", row, "OK"), SkinType::WINDOW_BUTTON_OK);
        skinned(widgets::button(scene, "CancelButton", row, "Cancel"), SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

// The amount can be typed or dragged, so the window has a number field and a slider. Both are set
// to whole numbers, which lets either show what the other holds without rounding.
ObjectTemplate quantityWindowTemplate()
{
    ObjectTemplate t;
    t.name = "quantityShadingPanel";
    t.parts = { { "InputField", Kind::InputField }, { "WindowTitle", Kind::Text },
        { "SliderQuantity", Kind::Slider }, { "OKButton", Kind::Button }, { "CancelButton", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "quantityShadingPanel");
        root->addComponent<quantityWindowScript>();
        engine::SceneObject* window = windowPanel(scene, root);
        auto* title = widgets::text(scene, "WindowTitle", window, "", 30, TextAnchor::MiddleCenter);
        title->object()->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
        title->object()->rectTransform()->setOffsetMin({ 20, -60 });
        title->object()->rectTransform()->setOffsetMax({ -20, -10 });
        skinned(title, SkinType::WINDOW_TITLE_TEXT);
        auto* field = widgets::inputField(scene, "InputField", window);
        field->setContentType(engine::ui::ContentType::IntegerNumber);
        skinned(field, SkinType::WINDOW_INPUT_FIELD);
        auto* frt = field->object()->rectTransform();
        // Runs from 80 to 140 below the top edge, leaving 20 free under the title, which ends at
        // 60.
        frt->setAnchors({ 0, 1 }, { 1, 1 });
        frt->setOffsetMin({ 20, -140 });
        frt->setOffsetMax({ -20, -80 });
        auto* slider = widgets::slider(scene, "SliderQuantity", window);
        // Only the lower bound is fixed here; the upper one is left to whoever opens the window.
        slider->setMinValue(1);
        slider->setWholeNumbers(true);
        // Starts on the minimum without raising a change event, as this is setup and not a choice
        // by the user.
        slider->setValueWithoutNotify(1);
        auto* srt = slider->object()->rectTransform();
        // The slider lies just under the middle line, 40 high, while the field hangs from the top
        // edge. A very low window would bring the two together.
        srt->setAnchors({ 0, 0.5f }, { 1, 0.5f });
        srt->setOffsetMin({ 20, -40 });
        srt->setOffsetMax({ -20, 0 });
        skinned(slider, SkinType::WINDOW_SLIDER);
        engine::SceneObject* row = buttonRow(scene, window);
        skinned(widgets::button(scene, "OKButton", row, "OK"), SkinType::WINDOW_BUTTON_OK);
        skinned(widgets::button(scene, "CancelButton", row, "Cancel"), SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

ObjectTemplate toggleSelectorTemplate()
{
    ObjectTemplate t;
    t.name = "ToggleSelector";
    t.parts = { { "Label", Kind::Text } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("ToggleSelector");
        // The height of 60 matters: the picker's single column takes over the width of its rows
        // but leaves their height alone.
        root->rectTransform()->setSizeDelta({ 400, 60 });
        auto* background = root->addComponent<engine::ui::Image>();
        auto* toggle = root->addComponent<engine::ui::Toggle>();
        root->addComponent<ToggleSelectorScript>();
        // The background shows the pressed and hovered states and, being the row's own image,
        // takes presses over the whole row.
        toggle->setTargetGraphic(background);
        // Stretched over the whole row, so a ticked row is tinted from edge to edge. It is half
        // transparent and made before the label, which therefore draws on top of it.
        engine::SceneObject* check = widgets::panel(scene, "Checkmark", root, glm::vec2(0), glm::vec2(1));
        auto* checkImage = check->addComponent<engine::ui::Image>();
        checkImage->setColor({ 0.3f, 0.6f, 1, 0.5f });
        // Presses pass through the tint to the row's background.
        checkImage->setRaycastTarget(false);
        checkImage->setType(engine::ui::Image::Type::Sliced);
        toggle->setGraphic(checkImage);
        auto* label = widgets::text(scene, "Label", root, "", 24, TextAnchor::MiddleLeft);
        // Rows show names that come from the server; tags in them are shown as typed.
        label->setSupportRichText(false);
        label->object()->rectTransform()->setOffsetMin({ 12, 0 });
        label->object()->rectTransform()->setOffsetMax({ -12, 0 });
        skinned(root, SkinType::WINDOW_TOGGLE_BUTTON);
        return root;
    };
    return t;
}

namespace {

// A toggle with a check box on the left and its label beside it.
engine::ui::Toggle* labelledToggle(
    engine::Scene& scene, std::string name, engine::SceneObject* parent, std::string label)
{
    engine::SceneObject* o = scene.createUiObject(std::move(name), parent);
    // A starting size only: the password window places the row again with placeBand().
    o->rectTransform()->setSizeDelta({ 400, 50 });
    // The whole row, label included, takes the press.
    o->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 0 });
    auto* toggle = o->addComponent<engine::ui::Toggle>();
    // Anchored to the middle of the left edge: from 0 to 40 across and 20 up and down, a 40 by 40
    // square at any row height.
    engine::SceneObject* box
        = widgets::panel(scene, "Background", o, { 0, 0.5f }, { 0, 0.5f }, { 0, -20 }, { 40, 20 });
    auto* boxImage = box->addComponent<engine::ui::Image>();
    boxImage->setColor({ 0.8f, 0.8f, 0.8f, 1 });
    // The visible box shows the pressed state, since the row's own image is fully transparent.
    toggle->setTargetGraphic(boxImage);
    // Inset by 8 on each side, so the tick is 24 by 24 inside the box of 40.
    engine::SceneObject* check
        = widgets::panel(scene, "Checkmark", box, glm::vec2(0), glm::vec2(1), { 8, 8 }, { -8, -8 });
    auto* checkImage = check->addComponent<engine::ui::Image>();
    checkImage->setColor({ 0.3f, 0.6f, 1, 1 });
    checkImage->setRaycastTarget(false);
    toggle->setGraphic(checkImage);
    auto* text = widgets::text(scene, "Label", o, std::move(label), 24, TextAnchor::MiddleLeft);
    // The box takes 40, and another 12 keep the label clear of it.
    text->object()->rectTransform()->setOffsetMin({ 52, 0 });
    return toggle;
}

} // namespace

// The confirming button is named "OkButton" here, not "OKButton" as in the message, input and
// quantity windows. Parts are looked up by name, so the spelling has to be kept.
ObjectTemplate passwordWindowTemplate()
{
    ObjectTemplate t;
    t.name = "passwordPanel";
    t.parts = { { "passwordField", Kind::InputField }, { "togglePasswordRemember", Kind::Toggle },
        { "serverPort", Kind::InputField }, { "OkButton", Kind::Button }, { "CancelButton", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "passwordPanel", windowOrder::connection);
        engine::SceneObject* window = tallWindowPanel(scene, root);
        auto* title
            = widgets::text(scene, "WindowTitle", window, "Server password", 30, TextAnchor::MiddleCenter);
        // The bands are fractions of the window's height, listed from the top: title 0.87 to 0.98,
        // password 0.72 to 0.85, check box 0.60 to 0.70, port 0.44 to 0.57. They must not overlap,
        // so a taller one needs its neighbours moved.
        placeBand(title->object(), 0.87f, 0.98f);
        skinned(title, SkinType::WINDOW_TITLE_TEXT);
        auto* password = widgets::inputField(scene, "passwordField", window);
        skinned(password, SkinType::WINDOW_INPUT_FIELD);
        // Masks the typed characters on screen; the field's text itself is unchanged.
        password->setContentType(engine::ui::ContentType::Password);
        placeBand(password->object(), 0.72f, 0.85f);
        auto* remember = labelledToggle(scene, "togglePasswordRemember", window, "Remember password");
        placeBand(remember->object(), 0.60f, 0.70f);
        skinned(remember, SkinType::WINDOW_CHECK_BOX);
        // The label and field share one band through this row, so they move together; inside it
        // they split the width at 0.45.
        engine::SceneObject* portRow
            = widgets::panel(scene, "serverPortRow", window, glm::vec2(0), glm::vec2(1));
        placeBand(portRow, 0.44f, 0.57f);
        auto* label
            = widgets::text(scene, "serverPortLabel", portRow, "Server port", 24, TextAnchor::MiddleLeft);
        label->object()->rectTransform()->setAnchors({ 0, 0 }, { 0.45f, 1 });
        skinned(label, SkinType::WINDOW_TEXT);
        // Typed as text: the port is parsed on OK, where a bad value has its own answer.
        auto* port = widgets::inputField(scene, "serverPort", portRow);
        port->object()->rectTransform()->setAnchors({ 0.45f, 0 }, { 1, 1 });
        // With stretched anchors the size is added to the anchored area, so zero makes the field
        // fill its 55 percent of the row exactly.
        port->object()->rectTransform()->setSizeDelta({ 0, 0 });
        skinned(port, SkinType::WINDOW_INPUT_FIELD);
        engine::SceneObject* row = buttonRow(scene, window);
        skinned(widgets::button(scene, "OkButton", row, "Connect"), SkinType::WINDOW_BUTTON_OK);
        skinned(widgets::button(scene, "CancelButton", row, "Cancel"), SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

// There is no Cancel button: the window offers only Select.
ObjectTemplate pcSelectWindowTemplate()
{
    ObjectTemplate t;
    t.name = "pcSelectWindow";
    t.parts = { { "SelectButton", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "pcSelectWindow", windowOrder::connection);
        engine::SceneObject* window = tallWindowPanel(scene, root);
        auto* title = widgets::text(
            scene, "WindowTitle", window, "Choose your computer", 30, TextAnchor::MiddleCenter);
        placeBand(title->object(), 0.87f, 0.98f);
        skinned(title, SkinType::WINDOW_TITLE_TEXT);
        // The top edge at 0.85 stays under the title band, which begins at 0.87, and the lowest
        // 100 units are left to the button row.
        engine::SceneObject* list
            = widgets::panel(scene, "pcSelectPanel", window, { 0, 0 }, { 1, 0.85f }, { 20, 100 }, { -20, 0 });
        // Ties the rows together so that ticking one computer unticks the other, provided each row
        // is put in this group.
        list->addComponent<engine::ui::ToggleGroup>();
        auto* layout = list->addComponent<engine::ui::VerticalLayoutGroup>();
        layout->setSpacing(6);
        // Rows keep their own height and are packed with gaps of 6; a short list is not spread
        // over the panel.
        layout->setChildForceExpandHeight(false);
        layout->setChildControlHeight(false);
        engine::SceneObject* row = buttonRow(scene, window);
        skinned(widgets::button(scene, "SelectButton", row, "Select"), SkinType::WINDOW_BUTTON_OK);
        return root;
    };
    return t;
}

// The size changes only the name and the window's anchors. Parts and script are the same, so
// SelectorScript loads either kind in the same way.
ObjectTemplate selectorTemplate(bool large)
{
    ObjectTemplate t;
    t.name = large ? "SelectorLargeShadingPanel" : "SelectorShadingPanel";
    // SelectorScript::loadSelector() finds these four by exactly these names.
    t.parts = { { "WindowTitle", Kind::Text }, { "ContentPanel", Kind::ToggleGroupPanel },
        { "SelectButton", Kind::Button }, { "CancelButton", Kind::Button } };
    // The name and size are captured by value because the function runs after this call has
    // returned, when the local variables are gone.
    t.build = [name = t.name, large](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, name);
        root->addComponent<SelectorScript>();
        engine::SceneObject* window = windowPanel(scene, root);
        // The large picker covers 90 percent of the width and height; the other is centred with
        // half the width and 80 percent of the height.
        if (large) {
            window->rectTransform()->setAnchors({ 0.05f, 0.05f }, { 0.95f, 0.95f });
        } else {
            window->rectTransform()->setAnchors({ 0.25f, 0.1f }, { 0.75f, 0.9f });
        }
        windowTitle(scene, window);
        // The rows scroll inside a clipped view; the picker sizes the content to its rows.
        engine::SceneObject* content = scrolledContent(
            scene, window, "ScrollView", "ContentPanel", { 0, 0 }, { 1, 1 }, { 20, 100 }, { -20, -70 });
        // The picker's own group keeps its one row on.
        content->getComponent<engine::ui::ToggleGroup>()->setAllowSwitchOff(false);
        // Sits outside the scrolled view, in the 100 units left free below it, so Select and
        // Cancel stay in reach however long the list is.
        engine::SceneObject* row = buttonRow(scene, window);
        skinned(widgets::button(scene, "SelectButton", row, "Select"), SkinType::WINDOW_BUTTON_OK);
        skinned(widgets::button(scene, "CancelButton", row, "Cancel"), SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

} // namespace shell
