// The top-bar buttons' editor opening (secondary press or held touch) and bar hide timing.
#include "controls/ScreenButtonParam.h"

#include "controls/Edit.h"
#include "controls/IScreenButtonLookEditor.h"
#include "controls/PointerHold.h"
#include "controls/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/InputEvents.h"
#include "engine/PointerRouter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/geometric.hpp>

namespace {

// The published editor and the component that carries it (the pointer is valid while that
// component lives).
engine::Handle<engine::Component> editorOwner;
IScreenButtonLookEditor* editorTarget = nullptr;

} // namespace

IScreenButtonLookEditor* ScreenButtonParam::screenButtonEditParamScript()
{
    return editorOwner ? editorTarget : nullptr;
}

void ScreenButtonParam::publishEditor(engine::Component* owner, IScreenButtonLookEditor* editor)
{
    editorOwner = engine::Handle<engine::Component>(owner);
    editorTarget = owner ? editor : nullptr;
}

void ScreenButtonParam::start()
{
    imageScreenButton = object()->getComponentInChildren<engine::ui::Image>(true);
    textScreenButton = object()->getComponentInChildren<engine::ui::Text>(true);
    SM = ScreenManager::SCMStatic;
    if (engine::SceneObject* window = editParamWindow.get())
        for (engine::Component* c : window->getComponentsInChildren<engine::Component>(true))
            if (auto* editor = dynamic_cast<IScreenButtonLookEditor*>(c)) {
                publishEditor(c, editor);
                break;
            }
}

void ScreenButtonParam::onPointerDown(engine::PointerEvent& event)
{
    if (Edit::editMode) {
        if (event.button == engine::PointerButton::Right)
            openEditor();
        else if (event.button == engine::PointerButton::Left) {
            holding = true;
            holdPointer = event.pointerId;
            holdStart = engine() ? engine()->time().unscaledTime() : 0.0;
            holdFrom = event.position;
        }
    }
    if (ScreenManager* m = SM.get()) {
        m->deselectHideTopBarReq = false;
        m->TimerHideTopBarReq = false;
    }
}

void ScreenButtonParam::onPointerUp(engine::PointerEvent& event)
{
    if (event.pointerId == holdPointer)
        holding = false;
    if (awaitingLift)
        return;
    if (ScreenManager* m = SM.get())
        m->TimerHideTopBarReq = true;
}

void ScreenButtonParam::onDisable()
{
    holding = false;
    if (awaitingLift) {
        awaitingLift = false;
        if (ScreenManager* m = SM.get())
            m->TimerHideTopBarReq = true;
    }
}

void ScreenButtonParam::update()
{
    engine::Engine* e = engine();
    if (awaitingLift && (!e || !controls::PointerHold::anyPointerDown(e->input()))) {
        awaitingLift = false;
        if (ScreenManager* m = SM.get())
            m->TimerHideTopBarReq = true;
    }
    if (!holding)
        return;
    const engine::PointerEvent* p = e ? e->pointers().pointer(holdPointer) : nullptr;
    // Edit mode went off, the press went elsewhere, or it moved: an ordinary press.
    if (!Edit::editMode || !p || !e->pointers().isPressed(holdPointer) || p->pointerPress.get() != object()
        || glm::distance(p->position, holdFrom) >= e->pointers().dragThreshold()) {
        holding = false;
        return;
    }
    if (e->time().unscaledTime() - holdStart < holdSeconds) {
        // A finger held still sends no events: frames must keep coming for the hold to count.
        requestFrames();
        return;
    }
    holding = false;
    awaitingLift = true;
    // Taken from the button: the router delivers its up now and no click at the release.
    e->pointers().handle(engine::PointerCancel { holdPointer });
    openEditor();
}

void ScreenButtonParam::openEditor()
{
    if (IScreenButtonLookEditor* editor = screenButtonEditParamScript())
        editor->Init(*this);
}
