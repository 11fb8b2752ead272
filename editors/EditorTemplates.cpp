// Builders of the editors' picker windows.
#include "editors/EditorTemplates.h"

#include "editors/EMTagsSelectorScript.h"
#include "editors/ListSelectorScript.h"
#include "editors/SelectorActivatorScript.h"
#include "editors/SubWindowTemplates.h"
#include "engine/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowTemplateParts.h"

namespace editors {

namespace {

using Kind = shell::TemplatePart::Kind;
using SkinType = shell::UISkin::skinType;
using namespace shell::templateParts;

// The rows of a picker's content panel: one column, full width, as tall as each row is.
void rowColumn(engine::SceneObject* content)
{
    // The group sets each row's width but leaves its height alone and shares out no spare height,
    // so a row has to bring its own height. Short lists stay packed at the top, with 5 units
    // between rows.
    auto* list = content->addComponent<engine::ui::VerticalLayoutGroup>();
    list->setPadding({ 0, 0, 5, 5 });
    list->setSpacing(5);
    list->setChildAlignment(engine::ui::TextAnchor::UpperLeft);
    list->setChildControlWidth(true);
    list->setChildForceExpandWidth(true);
    list->setChildControlHeight(false);
    list->setChildForceExpandHeight(false);
}

void button(
    engine::Scene& scene, engine::SceneObject* row, const char* name, const char* label, SkinType type)
{
    // The skin type is applied to the finished button. No click handler is attached here: a
    // window's script finds its buttons by name and binds them, as
    // ListSelectorScript::loadSelector does.
    skinned(shell::widgets::button(scene, name, row, label), type);
}

} // namespace

// Describes the window without making it. The scene objects come into being when build runs, and
// since that lambda captures nothing, each run makes a separate window from the scene it is given.
shell::ObjectTemplate listSelectorTemplate()
{
    shell::ObjectTemplate t;
    t.name = "ListSelectorShadingPanel";
    // These names must match those used in build and those that ListSelectorScript::loadSelector
    // passes to findPart. RemovetButton is spelled the same in all three places; changing it in
    // one alone would leave the button without its click handler.
    t.parts = { { "WindowTitle", Kind::Text }, { "ContentPanel", Kind::ToggleGroupPanel },
        { "AddButton", Kind::Button }, { "RemovetButton", Kind::Button }, { "OKButton", Kind::Button },
        { "CancelButton", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "ListSelectorShadingPanel");
        // The script sits on the root because it looks up its parts from its own object, and
        // because its close() destroys that object and with it the whole window.
        root->addComponent<ListSelectorScript>();
        engine::SceneObject* window = tallWindowPanel(scene, root);
        windowTitle(scene, window);
        // The anchors span the whole window and the offsets cut the margins: 20 at each side, 100
        // at the bottom for the button row and 70 at the top for the title.
        rowColumn(scrolledContent(
            scene, window, "ScrollView", "ContentPanel", { 0, 0 }, { 1, 1 }, { 20, 100 }, { -20, -70 }));
        engine::SceneObject* row = buttonRow(scene, window);
        button(scene, row, "AddButton", "Add", SkinType::WINDOW_BUTTON_OTHER);
        button(scene, row, "RemovetButton", "Remove", SkinType::WINDOW_BUTTON_OTHER);
        button(scene, row, "OKButton", "OK", SkinType::WINDOW_BUTTON_OK);
        button(scene, row, "CancelButton", "Cancel", SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

// Works like listSelectorTemplate, but with two toggle panels. Both start empty; the rows are
// added by the script once the window is loaded.
shell::ObjectTemplate emTagsSelectorTemplate()
{
    shell::ObjectTemplate t;
    t.name = "EMTagsSelectorShadingPanel";
    t.parts = { { "ContentPanelCategories", Kind::ToggleGroupPanel },
        { "ContentPanelEMTags", Kind::ToggleGroupPanel }, { "SelectButton", Kind::Button },
        { "CancelButton", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "EMTagsSelectorShadingPanel");
        root->addComponent<EMTagsSelectorScript>();
        engine::SceneObject* window = tallWindowPanel(scene, root);
        auto* title = shell::widgets::text(
            scene, "Title", window, "Select EM tag", 30, engine::ui::TextAnchor::MiddleCenter);
        // The title takes the band from 0.9 to 0.98 of the height, and both views below end at
        // 0.9, so a change to one limit needs the other. The text is fixed, so the title is not
        // listed among the parts.
        placeBand(title->object(), 0.9f, 0.98f);
        skinned(title, SkinType::WINDOW_TITLE_TEXT);
        // Categories on the left, the chosen category's tags on the right.
        rowColumn(scrolledContent(scene, window, "CategoriesView", "ContentPanelCategories", { 0, 0 },
            { 0.4f, 0.9f }, { 20, 100 }, { -5, 0 }));
        // Both views meet at 0.4 of the width. The left one stops 5 units before that line and
        // this one starts 5 after it, which leaves a gap of 10.
        rowColumn(scrolledContent(scene, window, "EMTagsView", "ContentPanelEMTags", { 0.4f, 0 }, { 1, 0.9f },
            { 5, 100 }, { -20, 0 }));
        engine::SceneObject* row = buttonRow(scene, window);
        button(scene, row, "SelectButton", "Select", SkinType::WINDOW_BUTTON_OK);
        button(scene, row, "CancelButton", "Cancel", SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

shell::ObjectTemplate selectorActivatorTemplate()
{
    shell::ObjectTemplate t;
    t.name = "SelectorActivatorShadingPanel";
    t.parts = { { "WindowTitle", Kind::Text }, { "ContentPanelInactive", Kind::ToggleGroupPanel },
        { "ContentPanelActive", Kind::ToggleGroupPanel }, { "InputFieldComments", Kind::InputField },
        { "OKButton", Kind::Button }, { "SelectButton", Kind::Button }, { "CancelButton", Kind::Button },
        { "ButtonActive", Kind::Button }, { "ButtonInactive", Kind::Button },
        { "ButtonMoveUp", Kind::Button }, { "ButtonMoveDown", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "SelectorActivatorShadingPanel");
        root->addComponent<SelectorActivatorScript>();
        engine::SceneObject* window = windowPanel(scene, root);
        // Replaces the anchors that windowPanel set: the window covers 0.8 of the width and 0.9 of
        // the height, centred.
        window->rectTransform()->setAnchors({ 0.1f, 0.05f }, { 0.9f, 0.95f });
        windowTitle(scene, window);
        // The entries that can be activated on the left, the active ones in order on the
        // right, the buttons that move them in between.
        rowColumn(scrolledContent(scene, window, "InactiveView", "ContentPanelInactive", { 0, 0 },
            { 0.42f, 1 }, { 20, 180 }, { 0, -70 }));
        rowColumn(scrolledContent(scene, window, "ActiveView", "ContentPanelActive", { 0.58f, 0 }, { 1, 1 },
            { 0, 180 }, { -20, -70 }));
        // Fills the strip between the two lists, from 0.42 to 0.58 of the width, with 10 units
        // free at each side. It has the same bottom and top margins as the lists, so all three
        // line up.
        engine::SceneObject* moves = shell::widgets::panel(
            scene, "MoveButtons", window, { 0.42f, 0 }, { 0.58f, 1 }, { 10, 180 }, { -10, -70 });
        const struct {
            const char* name;
            const char* label;
        } moveButtons[] = { { "ButtonActive", ">" }, { "ButtonInactive", "<" }, { "ButtonMoveUp", "Up" },
            { "ButtonMoveDown", "Down" } };
        // Each button is 0.15 high and the next starts 0.2 lower, leaving 0.05 between them. The
        // four run from 0.95 to 0.8, 0.75 to 0.6, 0.55 to 0.4 and 0.35 to 0.2; a fifth would still
        // fit, from 0.15 to 0.
        float top = 0.95f;
        for (const auto& b : moveButtons) {
            auto* made = shell::widgets::button(scene, b.name, moves, b.label);
            auto* rt = made->object()->rectTransform();
            rt->setAnchors({ 0, top - 0.15f }, { 1, top });
            rt->setOffsetMin(glm::vec2(0));
            rt->setOffsetMax(glm::vec2(0));
            skinned(made, SkinType::WINDOW_BUTTON_OTHER);
            top -= 0.2f;
        }
        auto* comments = shell::widgets::inputField(scene, "InputFieldComments", window);
        auto* crt = comments->object()->rectTransform();
        // Anchored to the bottom edge, so its height stays 60 units (165 less 105) whatever the
        // window's size. The lists above start at 180, 15 units over its top; a taller field needs
        // their bottom offsets raised as well.
        crt->setAnchors({ 0, 0 }, { 1, 0 });
        crt->setOffsetMin({ 20, 105 });
        crt->setOffsetMax({ -20, 165 });
        skinned(comments, SkinType::WINDOW_INPUT_FIELD);
        engine::SceneObject* row = buttonRow(scene, window);
        button(scene, row, "OKButton", "OK", SkinType::WINDOW_BUTTON_OK);
        button(scene, row, "SelectButton", "Select", SkinType::WINDOW_BUTTON_OK);
        button(scene, row, "CancelButton", "Cancel", SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

// Overwrites the fields without looking at what they held. The registry has these templates only
// after this call, so it must come before any of the windows or rows is made from it.
void installEditorTemplates(shell::PrefabManager& prefabs)
{
    prefabs.SelectorActivatorShadingPanel = selectorActivatorTemplate();
    prefabs.ListSelectorShadingPanel = listSelectorTemplate();
    prefabs.EMTagsSelectorShadingPanel = emTagsSelectorTemplate();
    prefabs.SettersShadingPanel = settersWindowTemplate();
    prefabs.PanelSetter = setterRowTemplate();
    prefabs.AxisValueModifierShadingPanel = axisCurveWindowTemplate();
    prefabs.PanelValueModifier = curveRowTemplate();
    prefabs.macroShadingPanel = macroEditorTemplate();
    prefabs.PanelActionNode = panelActionNodeTemplate();
    prefabs.PanelAction = panelActionTemplate();
}

} // namespace editors
