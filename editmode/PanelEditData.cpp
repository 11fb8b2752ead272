// The panel's section.
#include "editmode/PanelEditData.h"

#include "controls/PanelExtendedFunc.h"
#include "editmode/SectionTools.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "project/controlImageTable.h"
#include "shell/ProjectScreens.h"

// Edits how the selected panel arranges its children. PanelInit finds the content panel and its
// toggle group, keeps handles to both and shows their state; the setters then work on those
// handles, so it has to run again when the selection changes. Turning a stack off ends in
// SetAnchor, which gives each child its own anchors again.
void PanelEditData::Init(networkLayer::ctrlType)
{
    PanelInit();
}

void PanelEditData::PanelInit()
{
    engine::SceneObject* control = editmode::sections::selectedControl();
    engine::SceneObject* content = nullptr;
    if (control) {
        if (auto* ext = control->getComponentInChildren<PanelExtendedFunc>(true))
            content = ext->contentPanel.get();
        if (!content) {
            // Used when there is no PanelExtendedFunc or its panel is empty. The last panel in the
            // list is taken, and an empty list leaves none.
            const auto panels = project::contentPanelsOf(control);
            content = panels.empty() ? nullptr : panels.back();
        }
    }
    // Written even when nothing was found, so that the setters return early instead of changing
    // the panel of an earlier selection.
    editedContentPanel = content ? content->handle() : engine::Handle<engine::SceneObject>();
    editedToggleGroup = engine::Handle<engine::ui::ToggleGroup>(
        content ? content->getComponent<engine::ui::ToggleGroup>() : nullptr);
    if (!content)
        return;
    const auto showEnabled
        = [](const engine::Handle<engine::ui::Toggle>& toggle, const engine::Component* c) {
              // A component that is absent shows as off, the same as one that is disabled. Setting
              // without notifying keeps this from running the setters.
              if (auto* t = toggle.get())
                  t->setIsOnWithoutNotify(c && c->enabled());
          };
    showEnabled(toggleGroupToggle, editedToggleGroup.get());
    showEnabled(horizontalStackToggle, content->getComponent<engine::ui::HorizontalLayoutGroup>());
    showEnabled(verticalStackToggle, content->getComponent<engine::ui::VerticalLayoutGroup>());
}

void PanelEditData::SetToggleGroup()
{
    engine::SceneObject* content = editedContentPanel.get();
    engine::ui::ToggleGroup* group = editedToggleGroup.get();
    const engine::ui::Toggle* t = toggleGroupToggle.get();
    if (!content || !group || !t)
        return;
    const bool on = t->isOn();
    group->setEnabled(on);
    // Only direct children that carry a Toggle themselves join or leave the group; toggles deeper
    // down are not reached.
    for (engine::SceneObject* child : content->children())
        if (auto* toggle = child->getComponent<engine::ui::Toggle>())
            toggle->setGroup(on ? group : nullptr);
}

namespace {

template <class Layout>
void setStack(engine::SceneObject* content, const engine::ui::Toggle* t,
    bool networkLayer::templateCtrl::*field, PanelEditData& section)
{
    if (!content || !t)
        return;
    const bool on = t->isOn();
    // The record is changed whether or not the live panel has the layout component; without a
    // record only the live panel changes.
    if (auto record = editmode::sections::selectedRecord())
        (*record).*field = on;
    auto* layout = content->getComponent<Layout>();
    if (on) {
        if (layout)
            layout->setEnabled(true);
        // No anchoring here: an enabled layout group positions the children itself.
        return;
    }
    if (layout)
        layout->setEnabled(false);
    // Must follow the disabling, since a layout that is still active would go on placing the
    // children.
    section.SetAnchor();
}

} // namespace

void PanelEditData::SetHorizontalStack()
{
    setStack<engine::ui::HorizontalLayoutGroup>(editedContentPanel.get(), horizontalStackToggle.get(),
        &networkLayer::templateCtrl::panelHorizontalStack, *this);
}

void PanelEditData::SetVerticalStack()
{
    setStack<engine::ui::VerticalLayoutGroup>(editedContentPanel.get(), verticalStackToggle.get(),
        &networkLayer::templateCtrl::panelVerticalStack, *this);
}

void PanelEditData::SetAnchor()
{
    engine::SceneObject* content = editedContentPanel.get();
    shell::ProjectScreens* screens = shell::ProjectScreens::instance;
    if (!content || !screens)
        return;
    for (engine::SceneObject* child : content->children())
        if (engine::RectTransform* rt = child->rectTransform())
            screens->SetAnchor(*rt);
}
