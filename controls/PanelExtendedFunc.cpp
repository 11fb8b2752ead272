// The panel control's link, load rule, layout queries and edit-mode drag bar.
#include "controls/PanelExtendedFunc.h"

#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/LiveControlProject.h"
#include "controls/MeshRendererQEV.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "engine/RectTransform.h"
#include "engine/ui/Toggle.h"

// Shows and hides a panel on behalf of a linked control, answers layout questions about its
// content and, in edit mode, positions its drag bar. start() resolves the link before it
// subscribes to the project's load signal, because the load handler decides the panel's first
// state from linkValid, linkedGO and linkedCtrl. After that the linked control's own signal drives
// ActivatePanelLinked(), which switches the whole panel object on or off. The drag bar and the
// layout queries don't depend on the link.
void PanelExtendedFunc::start()
{
    if (!toggleGroup)
        toggleGroup = getComponent<engine::ui::ToggleGroup>();
    if (auto* content = contentPanel.get())
        backgroundImage = content->getComponent<engine::ui::Image>();
    if (linkedGOID == -1)
        return;
    RegisterEventLinkedPanel();
    if (LiveControlProject* project = LiveControlProject::instance)
        loadedConnection
            = project->projectLoaded().connect(this, [this](bool loaded) { onProjectLoaded(loaded); });
}

// Stores the control as soon as the project finds it, but sets linkValid only once a signal is
// connected. A control of another type therefore leaves linkedGO and linkedCtrl filled and the
// link still invalid.
void PanelExtendedFunc::RegisterEventLinkedPanel()
{
    LiveControlProject* project = LiveControlProject::instance;
    engine::SceneObject* GO = nullptr;
    std::shared_ptr<networkLayer::templateCtrl> ctrl;
    if (!project || !project->controlWithID(linkedGOID, GO, ctrl) || !GO || !ctrl)
        return;
    linkedGO = GO;
    linkedCtrl = ctrl;
    if (ctrl->type == networkLayer::ctrlType::TOGGLE_BUTTON) {
        if (auto* toggle = GO->getComponentInChildren<toggleButtonExtendedFunctions>(true)) {
            linkConnection = toggle->OnActivateLinkedPanel.connect(
                this, [this](std::int32_t ID, bool show) { ActivatePanelLinked(ID, show); });
            linkValid = true;
        }
    } else if (ctrl->type == networkLayer::ctrlType::MESH_HOLDER) {
        // Every part of a model shares its model's event; the part's ID tells them apart.
        if (auto* model = GO->getComponentInParent<MeshRendererQEV>(true)) {
            linkConnection = model->OnActivateLinkedPanel.connect(
                this, [this](std::int32_t ID, bool show) { ActivatePanelLinked(ID, show); });
            linkValid = true;
        }
    }
}

// Guards both places that would hide the panel for its link: a control inside it would vanish
// along with it and could not bring it back.
bool PanelExtendedFunc::linkInsidePanel() const
{
    engine::SceneObject* GO = linkedGO.get();
    return GO && GO->isChildOf(object());
}

void PanelExtendedFunc::onProjectLoaded(bool loaded)
{
    if (!loaded)
        return;
    // A link that cannot open the panel again leaves it shown.
    if (!linkValid || !linkedGO || linkInsidePanel())
        return;
    // A toggle's panel starts as toggleNormallyOn says; a panel linked to a model part fails the
    // type test and starts hidden.
    object()->setActive(linkedCtrl && linkedCtrl->type == networkLayer::ctrlType::TOGGLE_BUTTON
        && linkedCtrl->toggleNormallyOn);
}

void PanelExtendedFunc::ActivatePanelLinked(std::int32_t crtlID, bool showP)
{
    if (linkInsidePanel())
        return;
    // An event for another ID closes this panel whatever showP says: with linkedGOID 7, an event
    // for part 9 of the same model hides it.
    if (crtlID != linkedGOID) {
        object()->setActive(false);
        return;
    }
    // A toggle dictates the state. For a model part, showP true opens the panel and false flips
    // it, so repeated events with false open and close it in turn.
    if (!linkedCtrl || linkedCtrl->type == networkLayer::ctrlType::TOGGLE_BUTTON)
        object()->setActive(showP);
    else
        object()->setActive(showP || !object()->activeSelf());
}

void PanelExtendedFunc::update()
{
    if (!Edit::editMode)
        return;
    engine::RectTransform* bar = Dragpanel ? Dragpanel->rectTransform() : nullptr;
    if (!bar)
        return;
    // Runs until the bar has been raised once. A template returns before the flag is set, so its
    // bar is left alone and the test repeats next frame.
    if (!upperPosition) {
        auto* drag = getComponent<DragPanel>();
        if (drag && drag->isTemplate)
            return;
        bar->setAnchoredPosition({ 0, 40 });
        upperPosition = true;
    }
    engine::SceneObject* top = topBar.get();
    if (top && !top->activeInHierarchy()) {
        // With a bar 30 high the limit is -40: a panel at y -35 gets offset 0, one at -60 gets 40.
        const float y = transform().localPosition().y;
        bar->setAnchoredPosition(y >= -10.0f - bar->rect().size.y ? glm::vec2(0) : glm::vec2(0, 40));
    }
}

bool PanelExtendedFunc::autoLayoutActive() const
{
    engine::SceneObject* content = contentPanel.get();
    if (!content)
        return false;
    if (auto* h = content->getComponent<engine::ui::HorizontalLayoutGroup>(); h && h->enabled())
        return true;
    auto* v = content->getComponent<engine::ui::VerticalLayoutGroup>();
    return v && v->enabled();
}

int PanelExtendedFunc::childControlCount() const
{
    return contentPanel ? contentPanel->childCount() : 0;
}

// Writes both pointers in every case, null for a missing group, and returns true only when both
// exist. Unlike autoLayoutActive(), it ignores whether they are enabled.
bool PanelExtendedFunc::getLayoutGroups(
    engine::ui::HorizontalLayoutGroup*& horizontal, engine::ui::VerticalLayoutGroup*& vertical) const
{
    engine::SceneObject* content = contentPanel.get();
    horizontal = content ? content->getComponent<engine::ui::HorizontalLayoutGroup>() : nullptr;
    vertical = content ? content->getComponent<engine::ui::VerticalLayoutGroup>() : nullptr;
    return horizontal && vertical;
}

int PanelExtendedFunc::getIndexOfChildControl(const engine::SceneObject* GO) const
{
    engine::SceneObject* content = contentPanel.get();
    // Only direct children of the content count; a control nested deeper gives -1.
    if (!content || !GO || GO->parent() != content)
        return -1;
    return GO->siblingIndex();
}

void PanelExtendedFunc::SetToggleGroupActive()
{
    engine::ui::ToggleGroup* group = toggleGroup.get();
    if (!group)
        return;
    group->setEnabled(true);
    for (engine::SceneObject* child : object()->children())
        if (auto* t = child->getComponent<engine::ui::Toggle>())
            t->setGroup(group);
}
