// Building the inventory's objects.
#include "controls/InventoryTemplates.h"

#include "controls/EditDragRelay.h"
#include "controls/ModelTemplates.h"
#include "controls/inventoryBlock.h"
#include "controls/inventoryButton.h"
#include "controls/inventoryEmpty.h"
#include "controls/inventoryTab.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace controls {

namespace {

// The anchors lo and hi are fractions of the parent's rect, and zero offsets put the edges exactly
// on them, so the part follows the parent's size. With lo { 0, 0.85 } and hi { 1, 1 } in a parent
// 200 high, it takes the top 30. The image added here is the one the templates later fetch with
// getComponent.
engine::SceneObject* stretched(engine::Scene& scene, const char* name, engine::SceneObject* parent,
    glm::vec2 lo, glm::vec2 hi, glm::vec4 colour)
{
    engine::SceneObject* o = scene.createUiObject(name, parent);
    o->rectTransform()->setAnchors(lo, hi);
    o->rectTransform()->setOffsetMin({ 0, 0 });
    o->rectTransform()->setOffsetMax({ 0, 0 });
    o->addComponent<engine::ui::Image>()->setColor(colour);
    return o;
}

} // namespace

// Nothing is created until build is called with a scene; each call makes a new tree and returns
// its root without a parent. The lambda captures nothing, so the template can be copied and kept.
shell::ObjectTemplate inventoryBlockTemplate()
{
    shell::ObjectTemplate t;
    t.name = "InventoryBlock";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("InventoryBlock");
        auto* background = root->addComponent<engine::ui::Image>();
        background->setColor({ 0.2f, 0.2f, 0.2f, 1 });
        auto* group = root->addComponent<engine::ui::CanvasGroup>();
        // The three areas tile the root without overlap: in a root of 400 by 200 the tabs get 400
        // by 30, the view 380 by 170 and the bar 20 by 170. Changing one fraction means changing
        // its neighbours' too.
        auto* inventory = root->addComponent<inventoryBlock>();
        engine::SceneObject* tabs
            = stretched(scene, "Tabs", root, { 0, 0.85f }, { 1, 1 }, { 0.3f, 0.3f, 0.3f, 1 });
        tabs->addComponent<engine::ui::ToggleGroup>();
        // Tabs stand side by side from the left, each as wide as its template.
        auto* row = tabs->addComponent<engine::ui::HorizontalLayoutGroup>();
        // Both width settings are off so that a tab keeps the 120 set in its own template; with
        // the spacing of 4, the second tab begins 124 after the first.
        row->setChildControlWidth(false);
        row->setChildForceExpandWidth(false);
        row->setSpacing(4);
        engine::SceneObject* view
            = stretched(scene, "ScrollView", root, { 0, 0 }, { 0.95f, 0.85f }, { 0.1f, 0.1f, 0.1f, 1 });
        auto* scroll = view->addComponent<engine::ui::ScrollRect>();
        // In edit mode the drags on the view, the bar and the cells move the inventory.
        view->addComponent<EditDragRelay>();
        engine::SceneObject* content = scene.createUiObject("Content", view);
        scroll->setContent(content->rectTransform());
        // The view is its own viewport, so the visible share is measured against its rect: a view
        // 170 high over content 340 high gives a handle half as long as the bar.
        scroll->setViewport(view->rectTransform());
        engine::SceneObject* bar
            = stretched(scene, "Scrollbar", root, { 0.95f, 0 }, { 1, 0.85f }, { 0.15f, 0.15f, 0.15f, 1 });
        engine::SceneObject* handle
            = stretched(scene, "Handle", bar, { 0, 0 }, { 1, 1 }, { 0.6f, 0.6f, 0.6f, 1 });
        // The bar and the view keep each other in step: the handle shows the visible share
        // of the cells, and dragging it scrolls them.
        auto* scrollbar = bar->addComponent<engine::ui::Scrollbar>();
        bar->addComponent<EditDragRelay>();
        scrollbar->setHandleRect(handle->rectTransform());
        scrollbar->setDirection(engine::ui::Scrollbar::Direction::BottomToTop);
        scroll->setVerticalScrollbar(scrollbar);

        // The fields are filled last because the component was added before these children
        // existed.
        inventory->tabs = tabs->handle();
        inventory->contentPanel = content->handle();
        inventory->tabRT = engine::Handle<engine::RectTransform>(tabs->rectTransform());
        inventory->scrollRT = engine::Handle<engine::RectTransform>(view->rectTransform());
        inventory->scrollBarRT = engine::Handle<engine::RectTransform>(bar->rectTransform());
        inventory->contentRT = engine::Handle<engine::RectTransform>(content->rectTransform());
        inventory->background = engine::Handle<engine::ui::Image>(background);
        inventory->tabImage = engine::Handle<engine::ui::Image>(tabs->getComponent<engine::ui::Image>());
        // This is the view's image, not one of the content object, which has none.
        inventory->ContentPanelImage
            = engine::Handle<engine::ui::Image>(view->getComponent<engine::ui::Image>());
        inventory->HandleImage = engine::Handle<engine::ui::Image>(handle->getComponent<engine::ui::Image>());
        inventory->ScrollZoneImage
            = engine::Handle<engine::ui::Image>(bar->getComponent<engine::ui::Image>());
        inventory->canvasGroup = engine::Handle<engine::ui::CanvasGroup>(group);
        return root;
    };
    return t;
}

shell::ObjectTemplate inventoryButtonTemplate()
{
    shell::ObjectTemplate t;
    t.name = "InventoryButton";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("InventoryButton");
        auto* image = root->addComponent<engine::ui::Image>();
        auto* cell = root->addComponent<inventoryButton>();
        // The relay searches upwards only when a drag begins, so the cell can be built without a
        // parent and placed in an inventory afterwards.
        root->addComponent<EditDragRelay>();
        cell->img = engine::Handle<engine::ui::Image>(image);
        return root;
    };
    return t;
}

// Only the image and the component are added; no colour or field is set here.
shell::ObjectTemplate inventoryEmptyTemplate()
{
    shell::ObjectTemplate t;
    t.name = "InventoryEmpty";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("InventoryEmpty");
        root->addComponent<engine::ui::Image>();
        root->addComponent<inventoryEmpty>();
        return root;
    };
    return t;
}

shell::ObjectTemplate inventoryTabTemplate()
{
    shell::ObjectTemplate t;
    t.name = "InventoryTab";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("InventoryTab");
        // Both x anchors are 0, so the size delta's 120 is the real width, while the y anchors
        // span the parent and the delta of 0 adds nothing: 120 by 30 in a parent 30 high.
        root->rectTransform()->setAnchors({ 0, 0 }, { 0, 1 });
        root->rectTransform()->setSizeDelta({ 120, 0 });
        // No group is set here, since the toggle group belongs to the "Tabs" strip of the
        // inventory block, a separate tree.
        auto* toggle = root->addComponent<engine::ui::Toggle>();
        engine::SceneObject* back
            = stretched(scene, "Background", root, { 0, 0 }, { 1, 1 }, { 0.5f, 0.5f, 0.5f, 1 });
        engine::SceneObject* check
            = stretched(scene, "Checkmark", root, { 0, 0 }, { 1, 1 }, { 0.9f, 0.9f, 0.9f, 1 });
        // The checkmark is as large as the background, so switching the toggle on turns the whole
        // tab from mid to light grey.
        toggle->setGraphic(check->getComponent<engine::ui::Image>());
        engine::SceneObject* label = scene.createUiObject("Label", root);
        label->rectTransform()->setAnchors({ 0, 0 }, { 1, 1 });
        label->rectTransform()->setSizeDelta({ 0, 0 });
        auto* text = label->addComponent<engine::ui::Text>();
        // With rich text off, a label containing markup characters is shown as written.
        text->setSupportRichText(false);
        text->setAlignment(engine::ui::TextAnchor::MiddleCenter);
        text->setColor({ 0, 0, 0, 1 });
        // The label covers the whole tab, so it is kept from catching the presses meant for the
        // toggle.
        text->setRaycastTarget(false);
        auto* tab = root->addComponent<inventoryTab>();
        tab->backImg = engine::Handle<engine::ui::Image>(back->getComponent<engine::ui::Image>());
        tab->checkImg = engine::Handle<engine::ui::Image>(check->getComponent<engine::ui::Image>());
        tab->txt = engine::Handle<engine::ui::Text>(text);
        tab->toggle = engine::Handle<engine::ui::Toggle>(toggle);
        return root;
    };
    return t;
}

// Only fills the registry's slots and creates no objects; a second call overwrites them. It has to
// run before these templates are taken from the registry.
void registerControlTemplates(shell::PrefabManager& prefabs)
{
    prefabs.InventoryButton = inventoryButtonTemplate();
    prefabs.InventoryEmpty = inventoryEmptyTemplate();
    prefabs.InventoryTab = inventoryTabTemplate();
    prefabs.InventoryBlock = inventoryBlockTemplate();
    prefabs.MeshRendererQEV = meshRendererTemplate();
}

} // namespace controls
