// Edit-mode switching: user taps, forced switches and applying the state.
#include "shell/menuButtonScript.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "link/multiThreadManager.h"
#include "shell/IEditModeServices.h"
#include "shell/IServerCommands.h"

#include <functional>
#include <vector>

namespace shell {

namespace {

// The server's commands arrive on the decode thread; the switch is only ever touched
// through its handle on the main thread.
class EditModeSwitchSeam : public IEditModeSwitch {
public:
    explicit EditModeSwitchSeam(engine::Handle<menuButtonScript> b)
        : button(b)
    { }
    void forceEditModeOn() override { queue(&menuButtonScript::forceEditModeOn); }
    void forceEditModeOff() override { queue(&menuButtonScript::forceEditModeOff); }

private:
    void queue(void (menuButtonScript::*step)())
    {
        // Without work queues the command is dropped here, whereas `onMainThread` would run the
        // step on the calling thread.
        if (auto* queues = multiThreadManager::MTMStatic.load())
            queues->enqueueActionOnMainThread([b = button, step] {
                // The button is looked up when the action runs, so one destroyed in the meantime
                // is skipped.
                if (auto* m = b.get())
                    (m->*step)();
            });
    }
    engine::Handle<menuButtonScript> button;
};

// At once on the main thread, else at the next main-thread pass.
void onMainThread(std::function<void()> step)
{
    if (auto* queues = multiThreadManager::MTMStatic.load())
        queues->enqueueActionOnMainThread(std::move(step));
    else
        step();
}

// Collects the object and everything below it, parents first, whether active or not. The list is
// complete before any object is switched, so switching cannot disturb the walk.
void gather(engine::SceneObject& o, std::vector<engine::Handle<engine::SceneObject>>& out)
{
    out.emplace_back(&o);
    for (int i = 0; i < o.childCount(); ++i)
        gather(*o.child(i), out);
}

} // namespace

void menuButtonScript::awake()
{
    menuButtonScriptPointer = engine::Handle<menuButtonScript>(this);
    seam = std::make_shared<EditModeSwitchSeam>(engine::Handle<menuButtonScript>(this));
    IEditModeSwitch::instance.install(seam);
}

void menuButtonScript::onDestroy()
{
    // Withdraws the seam only while it is still the installed one; a later button that has put its
    // own in place keeps it.
    if (IEditModeSwitch::instance.load() == seam)
        IEditModeSwitch::instance.install(nullptr);
    if (menuButtonScriptPointer.get() == this)
        menuButtonScriptPointer.reset();
}

void menuButtonScript::onPointerUp(engine::PointerEvent& event)
{
    // A press taken away (by the system, or by the look editor a held press opens) is no tap.
    if (event.cancelled)
        return;
    // In edit mode a secondary release belongs to the Edit button's own editor.
    const bool secondaryUp = engine() && engine()->input().getMouseButtonUp(1);
    // The secondary button is held back in edit mode alone; in play mode its release switches just
    // as a primary one does.
    const bool editing = templatePanel && templatePanel->activeSelf();
    if (editing && secondaryUp)
        return;
    menuClick();
}

void menuButtonScript::menuClick()
{
    // The flag and the palette must both be set before `postProcessEditMode`, which reads them.
    // Without a palette there is nothing to flip and the mode counts as off.
    sendEditStatus = true;
    if (templatePanel)
        templatePanel->setActive(!templatePanel->activeSelf());
    postProcessEditMode();
    raiseSwitchedNextFrame();
}

void menuButtonScript::forceEditModeOn()
{
    engine::Handle<menuButtonScript> self(this);
    onMainThread([self] {
        if (auto* m = self.get()) {
            // A forced switch is not reported: the command came from the server, and an answer
            // would send it straight back.
            m->sendEditStatus = false;
            if (m->templatePanel)
                m->templatePanel->setActive(true);
            m->postProcessEditMode();
        }
    });
    // Queued apart from the step above; the event reads the palette when it runs, not now.
    raiseSwitchedNextFrame();
}

void menuButtonScript::forceEditModeOff()
{
    engine::Handle<menuButtonScript> self(this);
    onMainThread([self] {
        if (auto* m = self.get()) {
            // Editors are closed first, while the palette and the edit flags still say edit mode.
            if (auto windows = IEditModeWindows::instance.load())
                windows->forceCloseEditors();
            m->sendEditStatus = false;
            if (m->templatePanel)
                m->templatePanel->setActive(false);
            m->postProcessEditMode();
        }
    });
    raiseSwitchedNextFrame();
}

// The state is read at the moment of raising, so on followed by off before that pass raises two
// events that both report off.
void menuButtonScript::raiseSwitchedNextFrame()
{
    engine::Handle<menuButtonScript> self(this);
    auto raise = [self] {
        if (auto* m = self.get())
            m->EditModeSwitched.invoke(m->templatePanel && m->templatePanel->activeSelf());
    };
    if (auto* queues = multiThreadManager::MTMStatic.load())
        queues->enqueueActionOnMainThread(raise, 1);
    else
        engine::logError("No work queues: the edit-mode event is not raised.");
}

// Applies the state and never chooses it: callers set the palette first. Running it again with the
// palette unchanged applies the same state once more.
void menuButtonScript::postProcessEditMode()
{
    std::vector<engine::Handle<engine::SceneObject>> objects;
    if (allView)
        gather(*allView, objects);
    const bool on = templatePanel && templatePanel->activeSelf();
    // Each handle is checked again, since switching an earlier object may have destroyed a later
    // one.
    for (auto& h : objects)
        if (auto* o = h.get(); o && o->tag() == "EditMode")
            o->setActive(on);
    auto flags = IEditFlags::instance.load();
    if (flags)
        flags->setEditMode(on);
    // A pick asked for in edit mode must not stay pending once play mode is back.
    if (!on && flags)
        flags->clearPickRequest();
    // The flag keeps its value from the last switch, so a direct call of this method follows that
    // switch in telling the server or not.
    if (sendEditStatus)
        if (auto server = IServerCommands::instance.load())
            on ? server->sendEnterEditMode() : server->sendExitEditMode();
    if (auto windows = IEditModeWindows::instance.load(); windows && allView)
        on ? windows->enterEditMode(*allView) : windows->leaveEditMode(*allView);
}

} // namespace shell
