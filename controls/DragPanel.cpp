// The drag handle's hand-over of presses and releases to the control's bridge.
#include "controls/DragPanel.h"

#include "controls/Edit.h"
#include "controls/IDragHandles.h"
#include "engine/SceneObject.h"

#include <utility>

// Pointer events on the handle take two roads: drags go to the IDragHandles instance, presses and
// releases to the bridge found above the handle. A press that opened the context menu is marked
// when its drag begins and stays marked until the drag ends, so edit mode sees no part of it. The
// rectangle to move is looked up on first use and looked up again only if its handle reads empty.
engine::RectTransform* DragPanel::getPanelRectTranform()
{
    if (!panelRectTransform)
        panelRectTransform = tagetedRectTrans
            ? tagetedRectTrans
            : engine::Handle<engine::RectTransform>(object()->rectTransform());
    return panelRectTransform.get();
}

void DragPanel::onBeginDrag(engine::PointerEvent& data)
{
    // A press held until it opened the context menu moves nothing.
    menuPress = Edit::pressOpenedMenu(data.pointerId);
    if (menuPress)
        return;
    if (IDragHandles* drags = IDragHandles::instance)
        drags->OnBeginDrag(*this, data);
}

void DragPanel::onDrag(engine::PointerEvent& data)
{
    if (menuPress)
        return;
    if (IDragHandles* drags = IDragHandles::instance)
        drags->OnDrag(*this, data);
}

void DragPanel::onEndDrag(engine::PointerEvent& data)
{
    // Reads and clears the mark in one step, so the next drag starts unmarked.
    if (std::exchange(menuPress, false))
        return;
    if (IDragHandles* drags = IDragHandles::instance)
        drags->OnEndDrag(*this, data);
}

void DragPanel::findEditScript()
{
    // Set before the search, so a handle without a bridge does not walk its parents again on each
    // press.
    searched = true;
    parentEdit.reset();
    // ControlEditTarget is not a component type, so every component is fetched and cast.
    for (engine::Component* c : object()->getComponentsInParent<engine::Component>(true))
        if (dynamic_cast<ControlEditTarget*>(c)) {
            parentEdit = c;
            return;
        }
}

ControlEditTarget* DragPanel::parentEditScript()
{
    if (!searched)
        findEditScript();
    return dynamic_cast<ControlEditTarget*>(parentEdit.get());
}

void DragPanel::onPointerDown(engine::PointerEvent& eventData)
{
    ControlEditTarget* edit = parentEditScript();
    if (edit && parentEdit->object() != object())
        edit->OnPointerDown(eventData);
}

void DragPanel::onPointerUp(engine::PointerEvent& eventData)
{
    ControlEditTarget* edit = parentEditScript();
    if (edit && parentEdit->object() != object())
        edit->OnPointerUp(eventData);
}
