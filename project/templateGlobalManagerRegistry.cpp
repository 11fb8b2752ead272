// templateGlobalManager, the live-control registry: identifiers, the action-block list, the virtual
// joysticks' use and the published view.
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/Slider2D.h"
#include "engine/Log.h"
#include "project/controlTypeTable.h"
#include "project/templateGlobalManager.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_set>

namespace {

// Kept in 64 bits so it can be compared with a counter that has gone one past it.
constexpr std::int64_t kTopID = std::numeric_limits<std::int32_t>::max();

// Hands out the counter's value and advances it; past the top of the identifier range the
// answer is -1, and the counter never wraps into identifiers already in use.
std::int32_t takeID(std::int64_t& counter, const char* what)
{
    if (counter > kTopID || counter < 0) {
        engine::logError(std::string("No ") + what + " identifier is left below 2147483648");
        return -1;
    }
    // After handing out 2147483647 the counter stands at 2147483648, and the next call takes the
    // error path.
    return static_cast<std::int32_t>(counter++);
}

bool isScreenPanel(const engine::SceneObject& o)
{
    const std::string& n = o.name();
    // "Screen3Panel" passes: 6 letters, one digit from 1 to 6 and 5 letters make 12. Testing the
    // length first keeps the reads at positions 6 and 7 in range.
    return n.size() == 12 && n.compare(0, 6, "Screen") == 0 && n.compare(7, 5, "Panel") == 0 && n[6] >= '1'
        && n[6] <= '6';
}

} // namespace

void templateGlobalManager::registerControl(engine::SceneObject* GO, CtrlPtr ctrl)
{
    if (!GO || !ctrl)
        return;
    // While holdViews is set, a run of registrations is not published one by one; a view has to be
    // published afterwards for readers to see them.
    allGOList.emplace_back(engine::Handle<engine::SceneObject>(GO), std::move(ctrl));
    if (!holdViews)
        publishView();
}

// Does not return null: an unregistered object gets a fresh default record, and changes to that
// record reach no registry entry. Use getFullControlData to learn whether the object is
// registered.
templateGlobalManager::CtrlPtr templateGlobalManager::getControlData(engine::SceneObject* GO)
{
    if (const GOInfos* e = getFullControlData(GO))
        return e->data;
    return std::make_shared<templateCtrl>();
}

// On failure both outputs are cleared, so old values in the caller's variables do not survive.
// Entries whose object is gone are passed over even when the identifier matches.
bool templateGlobalManager::getControlData(std::int32_t ID, engine::SceneObject*& GO, CtrlPtr& ctrl)
{
    for (const GOInfos& e : allGOList)
        if (e.GO && e.data->ID == ID) {
            GO = e.GO.get();
            ctrl = e.data;
            return true;
        }
    GO = nullptr;
    ctrl = nullptr;
    return false;
}

std::vector<templateGlobalManager::GOInfos> templateGlobalManager::getControlData(
    const std::vector<networkLayer::ctrlType>& types)
{
    std::vector<GOInfos> out;
    for (const GOInfos& e : allGOList)
        if (e.GO && std::find(types.begin(), types.end(), e.data->type) != types.end())
            out.push_back(e);
    return out;
}

// The returned pointer leads into allGOList and goes stale when a control is registered or
// removed, so copy the entry before changing the list, as removeControl does.
const templateGlobalManager::GOInfos* templateGlobalManager::getFullControlData(engine::SceneObject* GO) const
{
    if (!GO)
        return nullptr;
    for (const GOInfos& e : allGOList)
        if (e.GO.get() == GO)
            return &e;
    return nullptr;
}

// Finds direct children; removeControl repeats the call to reach deeper levels. The links read
// here are written by walkupUntilReachContainer, so run updateChildDataTree first if objects may
// have moved.
std::vector<templateGlobalManager::GOInfos> templateGlobalManager::getAllControlsWithParentID(std::int32_t ID)
{
    std::vector<GOInfos> out;
    for (const GOInfos& e : allGOList) {
        engine::SceneObject* o = e.GO.get();
        if (!o)
            continue;
        const templateCtrl& d = *e.data;
        bool child = d.onPanelID == ID || d.onSlider2DID == ID || d.onMeshRenderer3DID == ID;
        if (!child && d.onMultiSwitchRendererID == ID) {
            // Positions still in a palette entry's tree are not the switch's live children.
            auto* drag = o->getComponentInChildren<DragPanel>(true);
            child = drag && !drag->isTemplate;
        }
        if (child)
            out.push_back(e);
    }
    return out;
}

std::vector<templateGlobalManager::GOInfos> templateGlobalManager::getAllControlsUsingActionBlockID(
    std::int32_t actionBlockID)
{
    std::vector<GOInfos> out;
    for (const GOInfos& e : allGOList)
        if (e.GO && e.data->actionBlockID == actionBlockID)
            out.push_back(e);
    return out;
}

std::vector<templateGlobalManager::GOInfos> templateGlobalManager::getAllControlsOfType(
    networkLayer::ctrlType type)
{
    return getControlData(std::vector<networkLayer::ctrlType> { type });
}

void templateGlobalManager::removeControl(engine::SceneObject* GO)
{
    const GOInfos* entry = getFullControlData(GO);
    if (!entry) {
        engine::logWarning(
            "removeControl: " + (GO ? GO->name() : std::string("(none)")) + " is not a registered control");
        return;
    }
    // Nested controls are found through these links, and stale ones would leave children behind or
    // take in controls that have moved out. The entry pointer stays valid, since this call neither
    // adds nor erases entries.
    updateChildDataTree();
    // The control and everything nested in it at any depth, each once.
    std::vector<GOInfos> removal { *entry };
    std::unordered_set<std::int32_t> listed { entry->data->ID };
    // The list grows while it is walked, hence the index instead of an iterator. For panel 10
    // holding slider 11 holding button 12 it becomes 10, then 10 11, then 10 11 12. The listed set
    // keeps a control from being added twice, which also ends the loop.
    for (std::size_t i = 0; i < removal.size(); ++i)
        for (GOInfos& child : getAllControlsWithParentID(removal[i].data->ID))
            if (listed.insert(child.data->ID).second)
                removal.push_back(std::move(child));
    for (const GOInfos& r : removal) {
        // Searched afresh for each removal, because the previous erase shifted the entries.
        auto it = std::find_if(
            allGOList.begin(), allGOList.end(), [&](const GOInfos& e) { return e.GO == r.GO; });
        if (it == allGOList.end())
            continue;
        if (auto* o = it->GO.get())
            o->destroy();
        allGOList.erase(it);
    }
    // Runs after the entries are gone, so blocks that were named by the removed controls alone no
    // longer count as live.
    resetJoystickCtrl();
}

bool templateGlobalManager::updateChildDataTree()
{
    bool all = true;
    // The walk stands left of the && so that it runs for each object even after one has failed;
    // the other way round, the first failure would stop the refresh of the rest.
    for (GOInfos& e : allGOList)
        if (e.GO)
            all = walkupUntilReachContainer(e.GO.get(), *e.data) && all;
    publishView();
    return all;
}

// Climbs from GO and records the nearest container in ctrl, returning false when the top is
// reached without one. An object without a parent returns false at once, with its links untouched.
bool templateGlobalManager::walkupUntilReachContainer(engine::SceneObject* GO, templateCtrl& ctrl)
{
    // The ID of the nearest Edit at or above an object.
    auto idAtOrAbove = [](engine::SceneObject* o) {
        auto* edit = o->getComponentInParent<Edit>(true);
        return edit && edit->ctrlData ? edit->ctrlData->ID : -1;
    };
    for (engine::SceneObject* T = GO; T;) {
        engine::SceneObject* P = T->parent();
        if (!P)
            return false;
        engine::SceneObject* G = P->parent();
        // Cleared at each level before the tests, so at most one link is set on return, and a
        // climb that passes some parents in vain leaves them at -1.
        ctrl.screen = -1;
        ctrl.onMeshRenderer3DID = -1;
        ctrl.onPanelID = -1;
        ctrl.onSlider2DID = -1;
        ctrl.onMultiSwitchRendererID = -1;
        if (isScreenPanel(*P)) {
            ctrl.screen = P->name()[6] - '0';
            return true;
        }
        if (P->getComponent<PanelExtendedFunc>()) {
            // The panel's identifier is sought downwards from P, while the slider and the table
            // rows below look for the Edit at or above it.
            auto* edit = P->getComponentInChildren<Edit>(true);
            ctrl.onPanelID = edit && edit->ctrlData ? edit->ctrlData->ID : -1;
            return true;
        }
        if (P->getComponent<Slider2D>()) {
            ctrl.onSlider2DID = idAtOrAbove(P);
            return true;
        }
        // The remaining containers are recognised one level higher: a table row tests the
        // grandparent and names the link field to write, so another such container needs a table
        // row rather than a branch here.
        if (G)
            for (const project::controlTypeOps& row : project::controlTypeTable::rows())
                if (row.marksGrandparent && row.containerLink && row.marksGrandparent(G)) {
                    ctrl.*(row.containerLink) = idAtOrAbove(P);
                    return true;
                }
        T = P;
    }
    return false;
}

// The start object is tested first, then its tree breadth first, so the shallowest match wins, and
// among siblings the first child.
engine::SceneObject* templateGlobalManager::walkDown(engine::SceneObject* GO, std::string_view name)
{
    if (!GO)
        return nullptr;
    if (GO->name() == name)
        return GO;
    std::deque<engine::SceneObject*> queue { GO };
    while (!queue.empty()) {
        engine::SceneObject* o = queue.front();
        queue.pop_front();
        for (int i = 0; i < o->childCount(); ++i) {
            engine::SceneObject* c = o->child(i);
            if (c->name() == name)
                return c;
            queue.push_back(c);
        }
    }
    return nullptr;
}

engine::SceneObject* templateGlobalManager::walkDownGO(engine::SceneObject* GO, engine::SceneObject* sought)
{
    if (!GO || !sought)
        return nullptr;
    return sought->isChildOf(GO) ? sought : nullptr;
}

engine::SceneObject* templateGlobalManager::walkupUntilReach(
    std::string_view name, engine::SceneObject* start)
{
    // The start object's own name is not tested; the search begins at its parent.
    for (engine::SceneObject* o = start; o && o->parent(); o = o->parent())
        if (o->parent()->name() == name)
            return o->parent();
    return nullptr;
}

std::int32_t templateGlobalManager::getNewID()
{
    return takeID(ctrlID, "control");
}

std::int32_t templateGlobalManager::getNewActionBlockID()
{
    return takeID(actionID, "action-block");
}

// ---- Action blocks.

templateGlobalManager::BlockPtr templateGlobalManager::getActionBlock(std::int32_t ID) const
{
    // -1 is how a control says it has no block, so it is answered without a search.
    if (ID == -1)
        return nullptr;
    for (const BlockPtr& b : lists->actionBlockList)
        if (b && b->ID == ID)
            return b;
    return nullptr;
}

void templateGlobalManager::appendActionBlock(BlockPtr block)
{
    if (!block)
        return;
    allActionBlocks().push_back(std::move(block));
    publishView();
}

// Replaces a block by its identifier: the old one is erased and the new one appended, so it moves
// to the end of the list. A block not yet listed is simply added, and empty slots are swept out on
// the way.
void templateGlobalManager::updateActionBlock(BlockPtr block)
{
    if (!block)
        return;
    const std::int32_t ID = block->ID;
    std::erase_if(allActionBlocks(), [ID](const BlockPtr& b) { return !b || b->ID == ID; });
    allActionBlocks().push_back(std::move(block));
    publishView();
}

void templateGlobalManager::removeActionBlock(std::int32_t ID)
{
    std::erase_if(allActionBlocks(), [ID](const BlockPtr& b) { return !b || b->ID == ID; });
    publishView();
}

// Both checks are needed, because palette entries are kept in a list of their own and the search
// for live controls reads allGOList alone.
void templateGlobalManager::removeActionBlockIfUnused(std::int32_t ID)
{
    if (!getAllControlsUsingActionBlockID(ID).empty())
        return;
    if (blockNamedByPalette(ID))
        return;
    removeActionBlock(ID);
}

void templateGlobalManager::resetJoystickCtrl()
{
    // A palette entry's block stays so the entry can still be placed with its actions, but
    // only what live controls drive is in use on the joysticks.
    // The blocks named are gathered once: asking the registry per block is quadratic.
    std::unordered_set<std::int32_t> live, palette;
    for (const GOInfos& e : allGOList)
        if (e.GO)
            live.insert(e.data->actionBlockID);
    for (const ctrltmp& e : templateControlList)
        if (e.ctrl)
            palette.insert(e.ctrl->actionBlockID);
    project::resetJoystickCtrl(
        allActionBlocks(), [&](std::int32_t id) { return live.contains(id) || palette.contains(id); },
        [&](std::int32_t id) { return live.contains(id); }, joystickList);
    if (!holdViews)
        publishView();
}

std::vector<templateGlobalManager::controlBlock> templateGlobalManager::getAndUseFirstUnusedJoyCtrl(
    std::int32_t buttonNumber, std::int32_t axisNumber, std::int32_t POVNumber)
{
    return project::getAndUseFirstUnusedJoyCtrl(joystickList, buttonNumber, axisNumber, POVNumber);
}

// There are three answers: true, false, or empty when the joystick list has no such button. Test
// for a value before reading it, as empty is not the same as free. The POV and axis queries work
// alike.
std::optional<bool> templateGlobalManager::isCurrentButtonIsUsed(std::int32_t joyid, std::int32_t buttonid)
{
    const auto* b = project::findButton(joystickList, joyid, buttonid);
    return b ? std::optional<bool>(b->used) : std::nullopt;
}

std::optional<bool> templateGlobalManager::isCurrentPOVIsUsed(std::int32_t joyid, std::int32_t povid)
{
    const auto* p = project::findPOV(joystickList, joyid, povid);
    return p ? std::optional<bool>(p->used) : std::nullopt;
}

std::optional<bool> templateGlobalManager::isCurrentAxisIsUsed(std::int32_t joyid, networkLayer::axis jaxis)
{
    const auto* a = project::findAxis(joystickList, joyid, jaxis);
    return a ? std::optional<bool>(a->used) : std::nullopt;
}

namespace {

// Shared by the set and release methods below. False means the slot does not exist; setting a slot
// to the state it already has still returns true.
template <class Slot> bool markSlot(Slot* slot, bool used)
{
    if (!slot)
        return false;
    slot->used = used;
    return true;
}

} // namespace

bool templateGlobalManager::setButtonUse(std::int32_t joyid, std::int32_t buttonid)
{
    return markSlot(project::findButton(joystickList, joyid, buttonid), true);
}

bool templateGlobalManager::releaseButtonUse(std::int32_t joyid, std::int32_t buttonid)
{
    return markSlot(project::findButton(joystickList, joyid, buttonid), false);
}

bool templateGlobalManager::setPOVUse(std::int32_t joyid, std::int32_t povid)
{
    return markSlot(project::findPOV(joystickList, joyid, povid), true);
}

bool templateGlobalManager::releasePOVUse(std::int32_t joyid, std::int32_t povid)
{
    return markSlot(project::findPOV(joystickList, joyid, povid), false);
}

bool templateGlobalManager::setAxisUse(std::int32_t joyid, networkLayer::axis jaxis)
{
    return markSlot(project::findAxis(joystickList, joyid, jaxis), true);
}

bool templateGlobalManager::releaseAxisUse(std::int32_t joyid, networkLayer::axis jaxis)
{
    return markSlot(project::findAxis(joystickList, joyid, jaxis), false);
}

void templateGlobalManager::publishView()
{
    // A complete new view is built aside and put in place with one store, so the former view is
    // not altered under a reader that still holds it.
    auto next = std::make_shared<project::RegistryView>();
    next->entries.reserve(allGOList.size());
    // Entries whose object is gone, and empty block slots further down, are left out, so the
    // reserved sizes are upper bounds.
    for (const GOInfos& e : allGOList)
        if (e.GO)
            next->entries.push_back({ e.data->ID, e.data->type, e.data->actionBlockID, e.GO });
    next->blocks.reserve(lists->actionBlockList.size());
    for (const BlockPtr& b : lists->actionBlockList)
        if (b)
            next->blocks.push_back(b);
    views->store(std::move(next));
}
