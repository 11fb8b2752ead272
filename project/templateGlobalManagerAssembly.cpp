// templateGlobalManager, placing: control templates and assemblies with fresh identifiers, the add operations
// and duplication.
#include "actions/model/action.h"
#include "controls/DragPanel.h"
#include "controls/DragSetAsNewParent.h"
#include "controls/Edit.h"
#include "controls/PanelExtendedFunc.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "project/controlTypeTable.h"
#include "project/templateGlobalManager.h"
#include "shell/MessageBoxScript.h"

#include <deque>
#include <limits>
#include <string>
#include <unordered_set>

using networkLayer::ctrlType;

namespace {

constexpr const char* kTargetNotFound = "Error: target ID not found.";
constexpr const char* kNoCtrlData = "Fail to get ctrl data";
constexpr const char* kTypeNotSupported = "Current ctrl Type not supported";

// The four types here pair with the four link fields in kContainerLinks below. A new container
// type has to be added to both, or its children would drop out of the load order and duplicating
// it would not ask about them.
bool isContainer(ctrlType t)
{
    return t == ctrlType::SLIDER_2D || t == ctrlType::PANEL || t == ctrlType::MESH_RENDERER
        || t == ctrlType::MULTI_SWITCH_RENDERER;
}

// Copies by writing the record to XML and reading it back, so the copy holds what the XML form
// carries and shares nothing with the source through this route. Returns null when the XML cannot
// be read back, and callers test for that.
std::shared_ptr<networkLayer::templateCtrl> copyRecord(const networkLayer::templateCtrl& ctrl)
{
    std::unique_ptr<pugi::xml_document> document = ctrl.ToXml();
    std::unique_ptr<networkLayer::templateCtrl> copy = networkLayer::templateCtrl::FromXml(document.get());
    return copy ? std::shared_ptr<networkLayer::templateCtrl>(std::move(copy)) : nullptr;
}

// The four fields through which a record names the control that contains it.
constexpr std::int32_t networkLayer::templateCtrl::*kContainerLinks[] {
    &networkLayer::templateCtrl::onPanelID, &networkLayer::templateCtrl::onSlider2DID,
    &networkLayer::templateCtrl::onMeshRenderer3DID, &networkLayer::templateCtrl::onMultiSwitchRendererID
};

} // namespace

// Returns the new number of the first entry whose old number matches, so with duplicate old
// numbers the earliest entry wins. An empty result means the number is not in the list, which lets
// callers tell a reference outside the group from a renumbered one.
std::optional<std::int32_t> templateGlobalManager::getChangeNewID(
    const std::vector<IDChange>& list, std::int32_t oldID)
{
    for (const IDChange& c : list)
        if (c.oldID == oldID)
            return c.newID;
    return std::nullopt;
}

// Builds the scene object for a record and loads the record into it; parenting and registering are
// left to the caller. The record is modified in place, since its actionBlockID is replaced, so
// callers pass a copy and not the palette's own record.
engine::SceneObject* templateGlobalManager::instanciateCtrl(const CtrlPtr& ctrl)
{
    if (!ctrl)
        return nullptr;
    // The type is checked first, so a record that cannot be built leaves no orphan block.
    const project::controlTypeOps* ops = project::controlTypeTable::find(ctrl->type);
    if (!ops)
        return nullptr;
    // The control gets its own copy of the block it names, so two controls built from one record
    // do not share a block. If the record names block 4 and the next free number is 9, block 4
    // stays as it is and the record ends up naming 9.
    if (ctrl->actionBlockID != -1) {
        BlockPtr source = getActionBlock(ctrl->actionBlockID);
        BlockPtr copy = source ? source->copy() : nullptr;
        // A number is taken only once a copy exists. If the source block is unknown, the copy
        // fails or no number is left, the record falls back to -1, meaning no block, and the
        // control is still built.
        const std::int32_t ID = copy ? getNewActionBlockID() : -1;
        ctrl->actionBlockID = ID;
        if (ID != -1) {
            copy->ID = ID;
            appendActionBlock(std::move(copy));
        }
    }
    engine::SceneObject* GO = (this->*ops->create)(ctrl, ctrl->type != ctrlType::MESH_HOLDER);
    if (GO)
        (this->*ops->load)(GO, *ctrl);
    return GO;
}

// Arranges a flat list of records into a tree by walking breadth first from the root and attaching
// each record that names the current node as its container. With root 5, record 7 on panel 5 and
// record 9 on panel 7, the result is 5, then 7, then 9, whatever their order in the list. Records
// that cannot be reached from the root are left out, and a null root gives a single node without a
// record.
std::unique_ptr<templateGlobalManager::assemblyLoadOrder> templateGlobalManager::getAssemblyLoadOrder(
    const CtrlPtr& ctrl, const std::vector<CtrlPtr>& children)
{
    auto root = std::make_unique<assemblyLoadOrder>();
    root->ctrl = ctrl;
    if (!ctrl)
        return root;
    // Numbers already placed are skipped, which ends the walk even if links form a cycle, and
    // means that of several children with the same number just the first one reached is placed.
    std::unordered_set<std::int32_t> visited { ctrl->ID };
    std::deque<assemblyLoadOrder*> queue { root.get() };
    while (!queue.empty()) {
        assemblyLoadOrder* node = queue.front();
        queue.pop_front();
        const std::int32_t ID = node->ctrl->ID;
        for (const CtrlPtr& child : children) {
            if (!child || visited.contains(child->ID))
                continue;
            bool inside = false;
            // A record counts as contained if one of its four links matches; which of them it was
            // makes no difference to the tree.
            for (auto link : kContainerLinks)
                inside = inside || (*child).*link == ID;
            if (!inside)
                continue;
            auto n = std::make_unique<assemblyLoadOrder>();
            n->parent = node;
            n->ctrl = child;
            visited.insert(child->ID);
            // The queue keeps a plain pointer to the node. It stays valid after the next line
            // because moving the unique_ptr into the children list transfers ownership without
            // moving the node itself.
            queue.push_back(n.get());
            node->children.push_back(std::move(n));
        }
    }
    return root;
}

// Searches the tree level by level and returns a pointer that the tree still owns, so it must not
// outlive the root. Nodes without a record are passed over, and a null root or an unknown number
// gives null.
templateGlobalManager::assemblyLoadOrder* templateGlobalManager::getAssemblyLoadOrderWithID(
    assemblyLoadOrder* root, std::int32_t ID)
{
    std::deque<assemblyLoadOrder*> queue;
    if (root)
        queue.push_back(root);
    while (!queue.empty()) {
        assemblyLoadOrder* node = queue.front();
        queue.pop_front();
        if (node->ctrl && node->ctrl->ID == ID)
            return node;
        for (auto& c : node->children)
            queue.push_back(c.get());
    }
    return nullptr;
}

// Builds a group of controls from a root, its children and their blocks, working on copies
// throughout. It checks, then numbers, then rewrites references, then builds parents before
// children. With duplicating set, references that leave the group are kept; otherwise they make
// the call fail. The returned root is registered but not parented, which is left to the caller. On
// a failed check the result is null and the reason goes to the log and to error, if given.
engine::SceneObject* templateGlobalManager::instanciateAssembly(const templateCtrl& ctrl,
    const std::vector<CtrlPtr>& children, const std::vector<BlockPtr>& ABList, bool duplicating,
    std::string* error)
{
    // The message is logged before it is moved into the caller's string, because it must not be
    // read after the move.
    auto fail = [&](std::string message) -> engine::SceneObject* {
        engine::logError(message);
        if (error)
            *error = std::move(message);
        return nullptr;
    };

    // Everything is checked and copied before the first identifier is taken, so that a
    // failure leaves counters, block list and registry as they were.
    std::unordered_set<std::int32_t> members { ctrl.ID };
    for (const CtrlPtr& c : children)
        if (c)
            members.insert(c->ID);
    std::unordered_set<std::int32_t> blockIDs;
    for (const BlockPtr& b : ABList)
        if (b)
            blockIDs.insert(b->ID);

    CtrlPtr rootCopy = copyRecord(ctrl);
    std::vector<CtrlPtr> childCopies;
    std::vector<BlockPtr> blockCopies;
    // These lists run parallel to childCopies and blockCopies. Null entries of the input are
    // skipped in both, so the index of a copy finds its old number here, whereas an index into
    // children or ABList might not.
    std::vector<std::int32_t> childOldIDs, blockOldIDs;
    if (!rootCopy)
        return fail(kTargetNotFound);
    for (const CtrlPtr& c : children) {
        if (!c)
            continue;
        CtrlPtr copy = copyRecord(*c);
        if (!copy)
            return fail("A control of the assembly could not be copied");
        childOldIDs.push_back(c->ID);
        childCopies.push_back(std::move(copy));
    }
    for (const BlockPtr& b : ABList) {
        if (!b)
            continue;
        BlockPtr copy = b->copy();
        if (!copy)
            return fail("An action block of the assembly could not be copied");
        blockOldIDs.push_back(b->ID);
        blockCopies.push_back(std::move(copy));
    }
    if (!duplicating) {
        // The value -1 stands for no reference and is accepted. With members 5 and 7, a target of
        // 7 passes and a target of 9 is outside.
        auto outside = [&](std::int32_t ref) { return ref != -1 && !members.contains(ref); };
        for (const BlockPtr& b : blockCopies) {
            std::vector<const networkLayer::action*> actions;
            // The cast to const selects the overload that fills a list of const actions; this pass
            // reads the blocks and changes nothing.
            static_cast<const networkLayer::actionBlock&>(*b).getAllActions(actions);
            for (const networkLayer::action* a : actions) {
                for (std::int32_t t : a->targetID)
                    if (outside(t))
                        return fail(kTargetNotFound);
                if (outside(a->valueFromControlID))
                    return fail(kTargetNotFound);
            }
        }
        // A record may name just a listed block and containers from the group. The linkedGOID
        // field is not tested, because renumberRecord later clears an outside link instead of
        // refusing the whole assembly.
        auto recordOutside = [&](const templateCtrl& r) {
            if (r.actionBlockID != -1 && !blockIDs.contains(r.actionBlockID))
                return true;
            for (auto link : kContainerLinks)
                if (outside(r.*link))
                    return true;
            return false;
        };
        if (recordOutside(*rootCopy))
            return fail(kTargetNotFound);
        for (const CtrlPtr& c : childCopies)
            if (recordOutside(*c))
                return fail(kTargetNotFound);
    }
    {
        // Every member that will be built must be of a type the factory builds.
        std::unique_ptr<assemblyLoadOrder> tree = getAssemblyLoadOrder(rootCopy, childCopies);
        // Walking the tree rather than the flat list means that a record the root does not reach,
        // and which will therefore not be built, cannot cause a refusal through its type.
        std::deque<assemblyLoadOrder*> queue { tree.get() };
        while (!queue.empty()) {
            assemblyLoadOrder* n = queue.front();
            queue.pop_front();
            if (!project::controlTypeTable::find(n->ctrl->type))
                return fail(kTypeNotSupported);
            for (auto& c : n->children)
                queue.push_back(c.get());
        }
    }
    // Each member takes one control number, each listed block one number and each member's
    // own copy of its block one more.
    const std::int64_t controlsNeeded = 1 + static_cast<std::int64_t>(childCopies.size());
    // With three controls and two listed blocks this is 2 + 3 = 5: two for the listed blocks and
    // up to three for the copies that instanciateCtrl makes. A control without a block needs none,
    // so this is an upper bound.
    const std::int64_t blocksNeeded = static_cast<std::int64_t>(blockCopies.size()) + controlsNeeded;
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    // Subtracting one turns a count into the last number used: starting at 10, three controls take
    // 10, 11 and 12. The sums are done in 64 bits, so they cannot wrap before being compared with
    // the 32-bit limit.
    if (ctrlID + controlsNeeded - 1 > top || actionID + blocksNeeded - 1 > top)
        return fail("No identifiers left for the assembly");

    // All controls are numbered before a single reference is rewritten, since a block or a record
    // may point to a member that comes later in the list.
    std::vector<IDChange> controlChanges, blockChanges;
    controlChanges.push_back({ ctrl.ID, getNewID() });
    rootCopy->ID = controlChanges.back().newID;
    for (std::size_t i = 0; i < childCopies.size(); ++i) {
        controlChanges.push_back({ childOldIDs[i], getNewID() });
        childCopies[i]->ID = controlChanges.back().newID;
    }
    // A reference without a change names something outside the group: when duplicating it
    // keeps naming it (the check above has refused it otherwise).
    auto renumber = [](const std::vector<IDChange>& changes, std::int32_t& ref) {
        // Each reference must pass through here just once, because old and new numbers may
        // overlap. With the changes 5 to 20 and 20 to 21, a reference to 5 becomes 20; a second
        // pass would wrongly turn it into 21.
        if (ref == -1)
            return;
        if (auto n = getChangeNewID(changes, ref))
            ref = *n;
    };
    // The flag stays set through all appending and registering and is cleared just before the
    // single publishView at the end. An early return added in between would leave it set.
    holdViews = true;
    for (std::size_t i = 0; i < blockCopies.size(); ++i) {
        blockChanges.push_back({ blockOldIDs[i], getNewActionBlockID() });
        blockCopies[i]->ID = blockChanges.back().newID;
        std::vector<networkLayer::action*> actions;
        blockCopies[i]->getAllActions(actions);
        for (networkLayer::action* a : actions) {
            // The actions belong to the copied block, so writing through these pointers changes
            // the copy and leaves the caller's block as it was.
            for (std::int32_t& t : a->targetID)
                renumber(controlChanges, t);
            renumber(controlChanges, a->valueFromControlID);
        }
        // The blocks must be in the list before the controls are built, because instanciateCtrl
        // looks up a record's block there by its new number.
        appendActionBlock(blockCopies[i]);
    }
    auto renumberRecord = [&](templateCtrl& r) {
        // Block numbers and control numbers are separate series, so this field is looked up in
        // blockChanges and the links below in controlChanges. Mixing them could match a number
        // that means something else.
        renumber(blockChanges, r.actionBlockID);
        for (auto link : kContainerLinks)
            renumber(controlChanges, r.*link);
        // A linked panel follows a member of its own group; one linked outside keeps its link
        // only when duplicating, since a template's link names a control of another project.
        if (r.linkedGOID != -1) {
            if (auto n = getChangeNewID(controlChanges, r.linkedGOID))
                r.linkedGOID = *n;
            else if (!duplicating)
                r.linkedGOID = -1;
        }
    };
    renumberRecord(*rootCopy);
    for (const CtrlPtr& c : childCopies)
        renumberRecord(*c);

    // The tree is built again because the links now hold new numbers. Breadth-first order means a
    // container is built and registered before setParent is called for the controls inside it.
    std::unique_ptr<assemblyLoadOrder> tree = getAssemblyLoadOrder(rootCopy, childCopies);
    std::deque<assemblyLoadOrder*> queue { tree.get() };
    while (!queue.empty()) {
        assemblyLoadOrder* node = queue.front();
        queue.pop_front();
        engine::SceneObject* GO = instanciateCtrl(node->ctrl);
        node->clone = GO;
        if (GO) {
            registerControl(GO, node->ctrl);
            if (auto* handle = GO->getComponentInChildren<DragPanel>(true))
                giveHandleCanvas(GO, *handle);
            if (auto* d = GO->getComponentInChildren<DragSetAsNewParent>(true))
                d->setNewParentAllowed = true;
            // The root is skipped here, as its place is not decided by the group.
            if (node->parent)
                setParent(GO, *node->ctrl);
        }
        for (auto& c : node->children)
            queue.push_back(c.get());
    }
    holdViews = false;
    publishView();
    return tree->clone.get();
}

// Tests the template type as bits, with the higher bit taking precedence: 3 and 2 give TARVIC, 1
// gives VJOY, and a value with neither bit, such as 0, gives KEYBOARD.
networkLayer::joyCtrlMode templateGlobalManager::defaultOutputMode() const
{
    const auto type = static_cast<std::int32_t>(getCurrentTemplateType());
    if (type & 2)
        return networkLayer::joyCtrlMode::TARVIC;
    if (type & 1)
        return networkLayer::joyCtrlMode::VJOY;
    return networkLayer::joyCtrlMode::KEYBOARD;
}

namespace {

// Gives the copy a default block for its type and the project's output mode.
void giveDefaultBlock(templateGlobalManager& m, networkLayer::templateCtrl& copy)
{
    std::shared_ptr<networkLayer::actionBlock> block
        = networkLayer::actionBlock::createBasic(copy.type, m.defaultOutputMode(), true, nullptr);
    if (!block) {
        copy.actionBlockID = -1;
        return;
    }
    // The number is read before the block is moved into the list, since the pointer is empty
    // afterwards.
    copy.actionBlockID = block->ID;
    m.appendActionBlock(std::move(block));
}

} // namespace

void templateGlobalManager::giveDefaultActionBlock(templateCtrl& ctrl)
{
    giveDefaultBlock(*this, ctrl);
}

engine::SceneObject* templateGlobalManager::addMeshHolder(engine::SceneObject* meshListGO, int siblingIndex)
{
    CtrlPtr copy = meshHolderTemplateData ? copyRecord(*meshHolderTemplateData) : nullptr;
    // The type and the supply of control numbers are checked before anything is built, so a
    // refusal here leaves no half-made object.
    if (!copy || !meshListGO || !project::controlTypeTable::find(ctrlType::MESH_HOLDER)
        || nextControlID() > std::numeric_limits<std::int32_t>::max()) {
        engine::logWarning("No model can be added: the palette holds no model-holder template");
        return nullptr;
    }
    engine::SceneObject* GO = instanciateCtrl(copy);
    if (!GO)
        return nullptr;
    // The number is taken after the object exists, so a failed build does not use one up; it must
    // still be set before the control is registered.
    copy->ID = getNewID();
    GO->setParent(meshListGO, false);
    GO->setLayer(meshListGO->layer());
    GO->setSiblingIndex(siblingIndex);
    registerControl(GO, copy);
    // This overwrites the block number that instanciateCtrl left in the record, so the new holder
    // starts with the default block for its type, or with -1 if there is none.
    giveDefaultBlock(*this, *copy);
    publishView();
    return GO;
}

engine::SceneObject* templateGlobalManager::addMultiSwitchPosition(
    engine::SceneObject* meshListGO, int siblingIndex, bool createBasicAB)
{
    CtrlPtr copy = multiSwitchPositionTemplateData ? copyRecord(*multiSwitchPositionTemplateData) : nullptr;
    if (!copy || !meshListGO || !project::controlTypeTable::find(ctrlType::MULTI_SWITCH_POSITION)
        || nextControlID() > std::numeric_limits<std::int32_t>::max()) {
        engine::logWarning("No position can be added: the palette holds no multi-switch position template");
        return nullptr;
    }
    copy->ID = getNewID();
    engine::SceneObject* GO = instanciateCtrl(copy);
    if (!GO)
        return nullptr;
    GO->setParent(meshListGO, false);
    GO->setSiblingIndex(siblingIndex);
    // Anchors from 0 to 1 with zero offsets make the position fill its parent. The same anchors
    // are written to the record below, so that object and record agree.
    if (auto* rt = GO->rectTransform()) {
        rt->setAnchors({ 0, 0 }, { 1, 1 });
        rt->setOffsetMin({ 0, 0 });
        rt->setOffsetMax({ 0, 0 });
    }
    copy->anchMin = { 0, 0 };
    copy->anchMax = { 1, 1 };
    // Without createBasicAB the object is returned placed and numbered, but it is neither
    // registered nor published here and keeps the block chosen by instanciateCtrl.
    if (createBasicAB) {
        registerControl(GO, copy);
        giveDefaultBlock(*this, *copy);
        publishView();
    }
    return GO;
}

engine::SceneObject* templateGlobalManager::addPanel(engine::SceneObject* LinkedGO)
{
    engine::SceneObject* screen = SM ? SM->screen(SM->getActiveScreenIndex()) : nullptr;
    CtrlPtr copy = panelTemplateData ? copyRecord(*panelTemplateData) : nullptr;
    if (!copy || !screen || nextControlID() > std::numeric_limits<std::int32_t>::max()) {
        engine::logWarning(screen ? "No panel can be added: the palette holds no panel template"
                                  : "No panel can be added: no screen is active");
        return nullptr;
    }
    // The new panel has a block of its own, never the palette entry's.
    BlockPtr source = getActionBlock(copy->actionBlockID);
    BlockPtr block = source ? source->copy() : nullptr;
    // Cleared first, so that the panel ends up without a block if there is no source, the copy
    // fails or no block number is left.
    copy->actionBlockID = -1;
    if (block) {
        const std::int32_t ID = getNewActionBlockID();
        if (ID != -1) {
            block->ID = ID;
            copy->actionBlockID = ID;
            appendActionBlock(std::move(block));
        }
    }
    // The panel is created directly and not through instanciateCtrl, which would copy the block a
    // second time.
    engine::SceneObject* GO = createPanel(copy, false);
    if (!GO)
        return nullptr;
    loadPanel(GO, *copy);
    copy->ID = getNewID();
    setTemplate(GO, false);
    setEditScriptData(GO, copy);
    GO->setParent(screen, false);
    if (auto* rt = GO->rectTransform()) {
        // The panel is centred on the screen, taking a fifth of its width (0.4 to 0.6) and two
        // fifths of its height (0.3 to 0.7). The record receives the same anchors below.
        rt->setAnchors({ 0.4f, 0.3f }, { 0.6f, 0.7f });
        rt->setOffsetMin({ 0, 0 });
        rt->setOffsetMax({ 0, 0 });
    }
    copy->anchMin = { 0.4f, 0.3f };
    copy->anchMax = { 0.6f, 0.7f };
    copy->linkedGOID = getControlData(LinkedGO)->ID;
    if (auto* ext = GO->getComponentInChildren<PanelExtendedFunc>(true)) {
        ext->LoadedFromXml = false;
        ext->linkedGOID = copy->linkedGOID;
    }
    registerControl(GO, copy);
    return GO;
}

// Duplicates the control whose contextual menu is open. Containers first ask whether their
// children should come along; other types are copied at once. The two duplicate methods look the
// control up again when they run, so the answer applies to the contextual menu's control at that
// moment.
void templateGlobalManager::duplicateControl()
{
    const GOInfos* entry = getFullControlData(Edit::contextualMenuParent.get());
    if (!entry) {
        engine::logError(kNoCtrlData);
        return;
    }
    if (!isContainer(entry->data->type)) {
        duplicateSimpleControl();
        return;
    }
    shell::MessageBoxScript::open(
        scene(),
        [self = engine::Handle<templateGlobalManager>(this)](shell::MessageBoxScript::MessageBoxResult r) {
            // The answer can arrive after the manager is gone, so the callback holds a handle and
            // tests it instead of relying on a captured this.
            if (!self)
                return;
            if (r == shell::MessageBoxScript::MessageBoxResult::YES)
                self->duplicateComplexTemplate();
            else
                self->duplicateSimpleControl();
        },
        "Do you want to duplicate children too?", shell::MessageBoxScript::MessageBoxButtons::YesNo);
}

void templateGlobalManager::duplicateSimpleControl()
{
    const GOInfos* found = getFullControlData(Edit::contextualMenuParent.get());
    if (!found) {
        engine::logError(kNoCtrlData);
        return;
    }
    // The entry is held by value, so the rest of the method does not depend on the found pointer
    // while the duplicate is being registered.
    const GOInfos entry = *found;
    engine::SceneObject* source = entry.GO.get();
    const ctrlType type = entry.data->type;
    const project::controlTypeOps* ops = project::controlTypeTable::find(type);
    // Refused before anything is copied or numbered.
    if (!ops || !ops->getDataOf || nextControlID() > std::numeric_limits<std::int32_t>::max()) {
        engine::logError(kTypeNotSupported);
        return;
    }
    DragPanel* handle = nullptr;
    // A container may hold controls with handles of their own, so for a container just a handle
    // sitting directly under the source is accepted. For other types the first handle found will
    // do.
    for (DragPanel* d : source->getComponentsInChildren<DragPanel>(true))
        if (!isContainer(type) || d->object()->parent() == source) {
            handle = d;
            break;
        }

    // The copy's number is known before its block is copied, so the block's references to
    // the source control can name the copy instead: a control that drives itself then
    // drives its duplicate, not the original.
    const std::int32_t newID = getNewID();
    std::int32_t blockID = -1;
    if (BlockPtr block = getActionBlock(entry.data->actionBlockID)) {
        BlockPtr copy = block->copy();
        const std::int32_t ID = copy ? getNewActionBlockID() : -1;
        if (ID != -1) {
            copy->ID = ID;
            std::vector<networkLayer::action*> actions;
            copy->getAllActions(actions);
            for (networkLayer::action* a : actions) {
                // With source 12 and copy 30, a target of 12 becomes 30 while a target of 15
                // stays, so the duplicate still drives the other controls that its source drives.
                for (std::int32_t& t : a->targetID)
                    if (t == entry.data->ID)
                        t = newID;
                if (a->valueFromControlID == entry.data->ID)
                    a->valueFromControlID = newID;
            }
            blockID = ID;
            appendActionBlock(std::move(copy));
        }
    }
    std::vector<std::int32_t> used;
    CtrlPtr record = (this->*ops->getDataOf)(entry, used);
    if (!record) {
        engine::logError(kTypeNotSupported);
        return;
    }
    // Both numbers are set explicitly after the record is read from the source, so that the
    // duplicate is registered under its own identity and names its own block, or -1 if none was
    // copied.
    record->ID = newID;
    record->actionBlockID = blockID;
    // These two types are not shifted; the add methods above place them by sibling index in a
    // list. Without a handle the shift goes into the record before the object is created, while
    // with a handle it needs the built and parented object and so comes last.
    const bool positioned = type == ctrlType::MESH_HOLDER || type == ctrlType::MULTI_SWITCH_POSITION;
    if (!handle && !positioned)
        duplicateShiftAnchors(*record, 0.05f);
    engine::SceneObject* GO = (this->*ops->create)(record, false);
    if (!GO)
        return;
    setParent(GO, *record);
    registerControl(GO, record);
    (this->*ops->load)(GO, *record);
    if (handle && !positioned)
        duplicateShiftAnchors(GO, source, handle);
}

// Duplicates a container together with its children by gathering them as records and passing those
// to instanciateAssembly. If the gathering fails, the control is duplicated alone; if the assembly
// fails, nothing more is done.
void templateGlobalManager::duplicateComplexTemplate()
{
    const GOInfos* found = getFullControlData(Edit::contextualMenuParent.get());
    if (!found) {
        engine::logError(kNoCtrlData);
        return;
    }
    const GOInfos entry = *found;
    CtrlPtr root;
    std::vector<CtrlPtr> children;
    std::vector<BlockPtr> blocks;
    // The same gathering as saving a template with children; references leaving the group
    // stay, since a duplicate sits beside its original.
    if (!prepareDataForSavingTemplateWithChildren("", false, root, children, blocks) || !root) {
        engine::logWarning("The control's children cannot be gathered; it is duplicated alone");
        duplicateSimpleControl();
        return;
    }
    engine::SceneObject* GO = instanciateAssembly(*root, children, blocks, true);
    if (!GO)
        return;
    const GOInfos* made = getFullControlData(GO);
    if (!made)
        return;
    // Handles gain their canvases while the copy is still unparented (gaining one leaves the
    // object unparented); the copy is placed after.
    DragPanel* rootHandle = nullptr;
    for (DragPanel* d : GO->getComponentsInChildren<DragPanel>(true)) {
        d->isTemplate = false;
        giveHandleCanvas(GO, *d);
        // Just a handle directly under the copy belongs to the root; deeper ones belong to the
        // children and must not decide how far the whole copy moves.
        if (!rootHandle && d->object()->parent() == GO)
            rootHandle = d;
    }
    setParent(GO, *made->data);
    if (rootHandle)
        duplicateShiftAnchors(GO, entry.GO.get(), rootHandle);
    for (DragSetAsNewParent* d : GO->getComponentsInChildren<DragSetAsNewParent>(true))
        d->setNewParentAllowed = true;
}

// Moves the anchors in the record so that the copy does not cover its source. Both ends of an axis
// get the same shift, which keeps the size, and the two axes are decided separately.
void templateGlobalManager::duplicateShiftAnchors(templateCtrl& tmpCtrl, float shiftClone)
{
    auto shift = [shiftClone](float mn, float mx) {
        // With a shift of 0.05, anchors 0.2 to 0.4 become 0.25 to 0.45. Anchors 0.90 to 0.98 would
        // reach 1.03, so they go the other way, to 0.85 to 0.93.
        if (mx + shiftClone > 1)
            return mn + shiftClone < 0 ? 0.0f : -shiftClone;
        return shiftClone;
    };
    const float dx = shift(tmpCtrl.anchMin.x, tmpCtrl.anchMax.x);
    const float dy = shift(tmpCtrl.anchMin.y, tmpCtrl.anchMax.y);
    tmpCtrl.anchMin.x += dx;
    tmpCtrl.anchMax.x += dx;
    tmpCtrl.anchMin.y += dy;
    tmpCtrl.anchMax.y += dy;
}

// Places the copy beside its source by one handle width or height, measured against the source's
// parent. Just the size of the handle is read, so the source's handle and the copy's both serve.
// If a needed rectangle is missing, nothing moves.
void templateGlobalManager::duplicateShiftAnchors(
    engine::SceneObject* GO, engine::SceneObject* oldGO, engine::Component* oldDP)
{
    engine::RectTransform* copyRT = GO ? GO->rectTransform() : nullptr;
    engine::RectTransform* sourceRT = oldGO ? oldGO->rectTransform() : nullptr;
    engine::RectTransform* handleRT = oldDP ? oldDP->object()->rectTransform() : nullptr;
    engine::RectTransform* parentRT = sourceRT ? sourceRT->parentRect() : nullptr;
    if (!copyRT || !handleRT || !parentRT)
        return;
    const glm::vec3 p = oldGO->transform().localPosition();
    const float x = p.x, y = p.y;
    const float w = handleRT->rect().width(), h = handleRT->rect().height();
    const float W = parentRT->rect().width(), H = parentRT->rect().height();
    // Each flag tells whether a handle-sized area fits on that side. With W 800, w 100 and x 300,
    // the right side needs 500 and fits; at x 650 it would need 850, so left is what remains. The
    // vertical tests use -y as the distance from the top.
    const bool left = !(x - w < 0), right = !(W < x + 2 * w), above = !(-y - h < 0), below = !(H < 2 * h - y);
    using Edge = engine::RectTransform::Edge;
    // Sideways comes before vertical, and right before left: x 300 with w 100 gives an inset of
    // 400, and x 650 one of 550. Vertically, y -200 with h 50 in a height of 600 gives a top inset
    // of 250. The copy keeps its own size, and if no side fits it stays where it is.
    if (left || right)
        copyRT->setInsetAndSizeFromParentEdge(Edge::Left, right ? x + w : x - w, copyRT->rect().width());
    else if (above || below)
        copyRT->setInsetAndSizeFromParentEdge(Edge::Top, below ? h - y : -y - h, copyRT->rect().height());
    else
        return;
    SetAnchor(*copyRT);
}
