// Server-choice window rows and the choice.
#include "connection/windows/PcSelectManager.h"

#include "connection/windows/connectionWindows.h"
#include "engine/Log.h"
#include "engine/ui/ToggleGroup.h"
#include "link/multiThreadManager.h"
#include "shell/MessageBoxScript.h"
#include "shell/ToggleSelectorScript.h"

#include <algorithm>

namespace networkLayer {

namespace {

// Keeps the rows of the server-choice window in step with a list of server names and passes the
// picked name to the connection component. AddPcList does not touch the rows itself: it defers
// fillList through the main-thread queue, or through a routine when there is no queue. The window
// button is bound to ReturnselectedPC, which reads the choice back from the rows. The rows are the
// only record of the names, so the code reaches them through liveRows, which ignores those already
// marked for removal.
bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The rows under the panel, in child order, leaving out those being removed.
std::vector<shell::ToggleSelectorScript*> liveRows(engine::SceneObject* panel)
{
    std::vector<shell::ToggleSelectorScript*> rows;
    // A null panel gives no rows, so callers may pass the handle's content before the window has
    // been made.
    if (!panel)
        return rows;
    // A destroyed row can remain among the children for a while. If it were counted, a name
    // removed and then offered again would seem present and get no new row.
    for (engine::SceneObject* child : panel->children())
        if (!child->isDestroyPending())
            if (auto* row = child->getComponent<shell::ToggleSelectorScript>())
                rows.push_back(row);
    return rows;
}

} // namespace

// An early try at the lookup. activateWindow, deactiveWindow and AddPcList repeat it, so a peer
// that appears later is still found.
void PcSelectManager::start()
{
    awakeJob();
}

void PcSelectManager::awakeJob()
{
    // The object is searched by its IConnectionStarter interface but held as a plain component,
    // hence the cast across here and the cast back in ReturnselectedPC.
    if (!NL)
        if (auto* holder = objectOrNamed(scene(), networkManager, "netWorkLayerGO"))
            if (auto* starter = holder->getComponent<IConnectionStarter>())
                NL = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(starter));
    if (!MTM) {
        auto* holder = objectOrNamed(scene(), MTManager, "MultiThreadManagerGO");
        // The shared manager is used only when no holder object is found; a holder without the
        // component leaves MTM empty.
        auto* queues
            = holder ? holder->getComponent<multiThreadManager>() : multiThreadManager::MTMStatic.load();
        MTM = engine::Handle<multiThreadManager>(queues);
    }
}

bool PcSelectManager::ensureWindow()
{
    if (pcSelectWindow)
        return true;
    engine::SceneObject* window = makeHiddenWindow(scene(), &shell::PrefabManager::pcSelectWindow);
    // pcSelectWindow stays unset on failure, so the next call tries again.
    if (!window)
        return false;
    pcSelectWindow = engine::Handle<engine::SceneObject>(window);
    pcSelectPanel = engine::Handle<engine::SceneObject>(window->findPart("pcSelectPanel"));
    shell::bindButton(window->findPart("SelectButton"), engine::Handle<PcSelectManager>(this),
        &PcSelectManager::ReturnselectedPC);
    return true;
}

void PcSelectManager::activateWindow()
{
    awakeJob();
    if (!ensureWindow())
        return;
    shell::raiseWindow(*pcSelectWindow);
    // Only the rows present now are removed. A list handed over earlier but still waiting for
    // fillList appears afterwards.
    Clear();
}

void PcSelectManager::deactiveWindow()
{
    awakeJob();
    // Uses the handle directly rather than ensureWindow, so closing never builds a window.
    if (auto* window = pcSelectWindow.get()) {
        window->setActive(false);
        window->setAsLastSibling();
    }
}

bool PcSelectManager::isOpen() const
{
    auto* window = pcSelectWindow.get();
    return window && window->activeSelf();
}

void PcSelectManager::Clear()
{
    for (shell::ToggleSelectorScript* row : liveRows(pcSelectPanel.get()))
        row->object()->destroy();
}

void PcSelectManager::AddPcList(std::vector<std::string> pcList)
{
    awakeJob();
    if (auto* queues = MTM.get()) {
        // The action owns the list and holds the manager by handle, looked up again when it runs,
        // so nothing happens if the manager is gone by then.
        queues->enqueueActionOnMainThread(
            [self = engine::Handle<PcSelectManager>(this), list = std::move(pcList)] {
                if (auto* manager = self.get())
                    manager->fillList(list);
            },
            1);
        return;
    }
    startRoutine(fillListNextFrame(std::move(pcList)));
}

// Taken by value because the coroutine must own the list across the wait; a reference could dangle
// by the next frame.
engine::Routine PcSelectManager::fillListNextFrame(std::vector<std::string> pcList)
{
    co_await engine::nextFrame();
    fillList(pcList);
}

// With rows A and B and the list B, C, row A is destroyed, B keeps its row and its on state, and C
// is appended.
void PcSelectManager::fillList(const std::vector<std::string>& pcList)
{
    if (!ensureWindow())
        return;
    engine::SceneObject* panel = pcSelectPanel.get();
    shell::PrefabManager* registry = shell::PrefabManager::PMStatic.get();
    // Tested before any row is dropped, so a failure here leaves the rows as they were.
    if (!panel || !registry || !registry->ToggleSelector) {
        engine::logError("The server-choice window cannot show its rows.");
        return;
    }
    for (shell::ToggleSelectorScript* row : liveRows(panel))
        if (!contains(pcList, row->text))
            row->object()->destroy();
    auto* group = panel->getComponent<engine::ui::ToggleGroup>();
    for (const std::string& name : pcList) {
        // Read afresh for each name so that rows added in this loop count too: a list naming C
        // twice gives one row.
        const auto rows = liveRows(panel);
        if (std::any_of(rows.begin(), rows.end(), [&](auto* row) { return row->text == name; }))
            continue;
        engine::SceneObject* rowObject = registry->ToggleSelector.instantiate(scene());
        auto* row = rowObject ? rowObject->getComponent<shell::ToggleSelectorScript>() : nullptr;
        if (!row)
            continue;
        row->LoadToggle(name, { 0, 0, 0, 1 }, nullptr, group);
        rowObject->setParent(panel, false);
        rowObject->setAsLastSibling();
    }
}

std::vector<std::string> PcSelectManager::rowNames() const
{
    std::vector<std::string> names;
    for (shell::ToggleSelectorScript* row : liveRows(pcSelectPanel.get()))
        names.push_back(row->text);
    return names;
}

void PcSelectManager::ReturnselectedPC()
{
    for (shell::ToggleSelectorScript* row : liveRows(pcSelectPanel.get())) {
        if (!row->isOn())
            continue;
        if (auto* starter = dynamic_cast<IConnectionStarter*>(NL.get()))
            starter->selectComputer(row->text);
        else
            engine::logError("The server-choice window finds no connection component.");
        // Stops at the first row that is on even when no component was found, so the error is
        // logged once per press.
        return;
    }
}

} // namespace networkLayer
