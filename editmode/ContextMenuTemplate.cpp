// Builds the context menu's tree and binds its entries.
#include "editmode/ContextMenuTemplate.h"

#include "controls/Edit.h"
#include "editmode/ContextMenuEntryRelay.h"
#include "editmode/ContextualMenuManager.h"
#include "editmode/DeleteContextualMenu.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "project/controlTemplates.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"

#include <functional>
#include <memory>
#include <string>

namespace editmode {

namespace {

namespace widgets = shell::widgets;
using Menu = engine::Handle<ContextualMenuManager>;

constexpr float kWidth = 220;
constexpr float kEntryHeight = 40;
constexpr float kSpacerHeight = 6;

// Last step of the button, spacer and toggle builders: gives the row its size and the relay that
// reports presses to the menu, then returns the same object.
engine::SceneObject* entryRoot(engine::SceneObject* o, float height, Menu menu, bool lockRatio = false)
{
    // Placed by the menu's layout, top down; its own height stays.
    o->rectTransform()->setAnchors({ 0, 1 }, { 0, 1 });
    // With both anchors on one point the size delta is the row's real size, which fitHeight()
    // relies on when it adds up the rows.
    o->rectTransform()->setSizeDelta({ kWidth, height });
    auto* relay = o->addComponent<ContextMenuEntryRelay>();
    relay->menu = menu;
    relay->lockRatio = lockRatio;
    return o;
}

// An empty onClick adds no listener; the Delete entry uses this to attach its own afterwards.
engine::SceneObject* button(engine::Scene& scene, engine::SceneObject* parent, const char* name,
    const char* label, Menu menu, std::function<void()> onClick)
{
    engine::ui::Button* b = widgets::button(scene, name, parent, label);
    if (onClick)
        b->onClick.addListener(std::move(onClick));
    return entryRoot(b->object(), kEntryHeight, menu);
}

// Carries a relay like the other rows, so a press that lands on the line also counts as holding an
// entry.
engine::SceneObject* spacer(engine::Scene& scene, engine::SceneObject* parent, const char* name, Menu menu)
{
    engine::SceneObject* o = widgets::panel(scene, name, parent, glm::vec2(0), glm::vec2(1));
    o->addComponent<engine::ui::Image>()->setColor({ 0.6f, 0.6f, 0.6f, 1 });
    return entryRoot(o, kSpacerHeight, menu);
}

// The whole row is the toggle, with its background as target graphic and the check mark as the
// graphic for the on state.
engine::SceneObject* toggle(engine::Scene& scene, engine::SceneObject* parent, const char* name,
    const char* label, Menu menu, bool lockRatio, std::function<void(bool)> onChange)
{
    engine::SceneObject* o = widgets::panel(scene, name, parent, glm::vec2(0), glm::vec2(1));
    auto* back = o->addComponent<engine::ui::Image>();
    back->setColor({ 0.95f, 0.95f, 0.95f, 1 });
    auto* t = o->addComponent<engine::ui::Toggle>();
    t->setTargetGraphic(back);
    engine::SceneObject* box = widgets::panel(scene, "Background", o, { 0, 0.5f }, { 0, 0.5f });
    box->rectTransform()->setSizeDelta({ 24, 24 });
    box->rectTransform()->setAnchoredPosition({ 20, 0 });
    box->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 1 });
    engine::SceneObject* check = widgets::panel(scene, "Checkmark", box, { 0.15f, 0.15f }, { 0.85f, 0.85f });
    auto* mark = check->addComponent<engine::ui::Image>();
    mark->setColor({ 0.2f, 0.2f, 0.2f, 1 });
    // The mark and the label let the pointer through, so a press on them reaches the row that
    // holds the toggle and the relay.
    mark->setRaycastTarget(false);
    t->setGraphic(mark);
    engine::ui::Text* text = widgets::text(scene, "Label", o, label, 18, engine::ui::TextAnchor::MiddleLeft);
    text->setColor({ 0, 0, 0, 1 });
    text->setRaycastTarget(false);
    // Keeps the left 40 units of the row free for the box.
    text->object()->rectTransform()->setOffsetMin({ 40, 0 });
    t->onValueChanged.addListener(std::move(onChange));
    return entryRoot(o, kEntryHeight, menu, lockRatio);
}

// The manager sits on the root and the entries on the inactive "Content" child, so the manager can
// start while the entries are still asleep. ContextualMenuManager::start() finds that child by
// this name and wakes it.
engine::SceneObject* buildMenu(engine::Scene& scene)
{
    engine::SceneObject* root = scene.createUiObject("ContextualMenu");
    auto* rt = root->rectTransform();
    rt->setAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    // With the pivot in the top-left corner, a change of height moves the lower edge and leaves
    // the corner where the menu was opened.
    rt->setPivot({ 0, 1 });
    // The extra 8 is the layout's padding of 4 on either side, 228 in all. The height of 400 is
    // provisional until fitHeight() replaces it.
    rt->setSizeDelta({ kWidth + 8, 400 });
    // The canvas goes on a child that the menu shows on its first frame: a canvas with none
    // above it is fitted to the screen when it wakes, and until the bridge puts the menu under
    // "Canvas" there is none above it. Its order puts it above the controls it was opened on
    // and the palette, whose entries open it too.
    engine::SceneObject* content = widgets::panel(scene, "Content", root, glm::vec2(0), glm::vec2(1));
    widgets::windowLayer(*content, shell::windowOrder::window);
    content->addComponent<engine::ui::Image>()->setColor({ 0.85f, 0.85f, 0.88f, 0.97f });
    auto* layout = content->addComponent<engine::ui::VerticalLayoutGroup>();
    layout->setPadding({ 4, 4, 4, 4 });
    layout->setSpacing(2);
    // The layout must leave heights alone: rows keep their 40 or 6, the values fitHeight() sums.
    layout->setChildControlHeight(false);
    layout->setChildForceExpandHeight(false);
    layout->setChildControlWidth(true);
    layout->setChildForceExpandWidth(true);
    auto* manager = root->addComponent<ContextualMenuManager>();
    Menu m(manager);
    // Turns a manager method into a click listener. The handle is resolved at each click, so a
    // listener that outlives the menu does nothing.
    auto call = [m](void (ContextualMenuManager::*f)()) {
        return [m, f] {
            if (ContextualMenuManager* menu = m.get())
                (menu->*f)();
        };
    };
    // The same for toggles, passing the new state on.
    auto callBool = [m](void (ContextualMenuManager::*f)(bool)) {
        return [m, f](bool on) {
            if (ContextualMenuManager* menu = m.get())
                (menu->*f)(on);
        };
    };
    using M = ContextualMenuManager;
    // The entries are kept in the manager's members so that start() can show or hide them for the
    // control at hand. Their creation order is their order in the column.
    manager->EditParamButton
        = button(scene, content, "EditParamButton", "Properties", m, call(&M::CallEditPanel));
    manager->AddTemplateButton
        = button(scene, content, "AddTemplateButton", "Save as template", m, call(&M::CallSetAsTemplate));
    manager->DuplicateButton
        = button(scene, content, "DuplicateButton", "Duplicate", m, call(&M::CallDuplicate));
    manager->SendBackButton
        = button(scene, content, "SendBackButton", "Send to back", m, call(&M::CallSendToBackGRD));
    manager->SendToScreenButton
        = button(scene, content, "SendToScreenButton", "Send to screen", m, call(&M::CallSendToScreen));
    manager->SpacerRatio = spacer(scene, content, "SpacerRatio", m);
    // The one entry built with lockRatio true, so holding it can start the long press.
    manager->LockRatioToggle
        = toggle(scene, content, "LockRatioToggle", "Lock ratio", m, true, callBool(&M::CallLockRatio));
    manager->AutoresizeChildrenToggle = toggle(scene, content, "AutoresizeChildrenToggle", "Resize children",
        m, false, callBool(&M::CallChildrenAutoresize));
    // Shown for panels only.
    manager->AutoresizeChildrenToggle.get()->setActive(false);
    manager->Spacer = spacer(scene, content, "Spacer", m);
    // Deletion goes through the DeleteContextualMenu component on the entry itself, not through a
    // manager method, hence the empty callback.
    engine::SceneObject* del = button(scene, content, "DeleteButton", "Delete", m, {});
    auto* remover = del->addComponent<DeleteContextualMenu>();
    engine::Handle<DeleteContextualMenu> removerHandle(remover);
    del->getComponent<engine::ui::Button>()->onClick.addListener([removerHandle] {
        if (DeleteContextualMenu* r = removerHandle.get())
            r->Delete();
    });
    manager->DeleteButton = del;
    content->setActive(false);
    // Added under the already inactive "Content", so it too stays asleep until start(), and it
    // comes last in the column.
    manager->deleteCtrlTemplateButton = button(
        scene, content, "deleteCtrlTemplateButton", "Delete template", m, call(&M::CallDeleteTemplate));
    return root;
}

} // namespace

shell::ObjectTemplate contextMenuTemplate()
{
    shell::ObjectTemplate t;
    t.name = "ContextualMenu";
    t.build = buildMenu;
    return t;
}

// Wraps the build function of the control templates, so the menu is attached when a control is
// built. A template whose build is replaced afterwards loses the wrapper.
void installContextMenu(shell::PrefabManager& prefabs)
{
    // One immutable template is shared by the wrapped builders and the bridges they fill.
    auto menu = std::make_shared<const shell::ObjectTemplate>(contextMenuTemplate());
    for (shell::ObjectTemplate* t : project::controlTemplates(prefabs)) {
        if (!*t)
            continue;
        // The old build is moved into the wrapper before the wrapper takes its place. A null root
        // is passed through, and an Edit that already has a menuCont keeps it, so a second install
        // wouldn't replace the first menu.
        t->build = [inner = std::move(t->build), menu](engine::Scene& scene) {
            engine::SceneObject* root = inner(scene);
            if (root)
                for (Edit* edit : root->getComponentsInChildren<Edit>(true))
                    if (!edit->menuCont)
                        edit->menuCont = menu;
            return root;
        };
    }
}

} // namespace editmode
