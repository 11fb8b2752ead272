// Builders of the editors' picker windows.
#include "editors/EditorTemplates.h"

#include "editors/EMTagsSelectorScript.h"
#include "editors/ListSelectorScript.h"
#include "engine/RectTransform.h"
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
    skinned(shell::widgets::button(scene, name, row, label), type);
}

} // namespace

shell::ObjectTemplate listSelectorTemplate()
{
    shell::ObjectTemplate t;
    t.name = "ListSelectorShadingPanel";
    t.parts = { { "WindowTitle", Kind::Text }, { "ContentPanel", Kind::ToggleGroupPanel },
        { "AddButton", Kind::Button }, { "RemovetButton", Kind::Button }, { "OKButton", Kind::Button },
        { "CancelButton", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = windowRoot(scene, "ListSelectorShadingPanel");
        root->addComponent<ListSelectorScript>();
        engine::SceneObject* window = tallWindowPanel(scene, root);
        windowTitle(scene, window);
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
        placeBand(title->object(), 0.9f, 0.98f);
        skinned(title, SkinType::WINDOW_TITLE_TEXT);
        // Categories on the left, the chosen category's tags on the right.
        rowColumn(scrolledContent(scene, window, "CategoriesView", "ContentPanelCategories", { 0, 0 },
            { 0.4f, 0.9f }, { 20, 100 }, { -5, 0 }));
        rowColumn(scrolledContent(scene, window, "EMTagsView", "ContentPanelEMTags", { 0.4f, 0 }, { 1, 0.9f },
            { 5, 100 }, { -20, 0 }));
        engine::SceneObject* row = buttonRow(scene, window);
        button(scene, row, "SelectButton", "Select", SkinType::WINDOW_BUTTON_OK);
        button(scene, row, "CancelButton", "Cancel", SkinType::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

void installEditorTemplates(shell::PrefabManager& prefabs)
{
    prefabs.ListSelectorShadingPanel = listSelectorTemplate();
    prefabs.EMTagsSelectorShadingPanel = emTagsSelectorTemplate();
}

} // namespace editors
