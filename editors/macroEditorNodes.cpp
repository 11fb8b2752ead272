// The macro editor's node operations: add, move up and down, remove.
#include "editors/actionNames.h"
#include "editors/macroEditor.h"
#include "shell/MessageBoxScript.h"
#include "shell/SelectorScript.h"

#include <algorithm>
#include <deque>

namespace editors {

using networkLayer::actionNode;
using networkLayer::actionTrigger;

namespace {

using NodeList = std::vector<std::unique_ptr<actionNode>>;

// Reshapes the node trees of the edited block by moving owning pointers between child lists, so a
// kept node stays at its address while its place changes. The chain that can be reordered starts
// at currentlyEditedAN, a root, and follows first children. An edit looks up its node, checks the
// caps if it adds to an existing tree, relinks, and points currentlyEditedAN at the right root.
// afterNodeChange must come last, since it reads the finished tree.
std::size_t depthOf(const actionNode& root)
{
    std::size_t deepest = 0;
    std::vector<std::pair<const actionNode*, std::size_t>> stack { { &root, 1 } };
    while (!stack.empty()) {
        auto [n, d] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, d);
        for (const auto& c : n->children)
            stack.emplace_back(c.get(), d + 1);
    }
    return deepest;
}

// Counts over all roots together, because the node cap applies to the block. The explicit stack
// keeps long chains off the call stack.
std::size_t countOf(const NodeList& roots)
{
    std::size_t count = 0;
    std::vector<const actionNode*> stack;
    for (const auto& r : roots)
        stack.push_back(r.get());
    while (!stack.empty()) {
        const actionNode* n = stack.back();
        stack.pop_back();
        ++count;
        for (const auto& c : n->children)
            stack.push_back(c.get());
    }
    return count;
}

actionNode* firstChild(actionNode* n)
{
    return n->children.empty() ? nullptr : n->children.front().get();
}

// Swaps the node in `slot` (a root entry, or its parent's first child) with its own first
// child, each keeping the rest of the chain below it; gives the node now in `slot`.
actionNode* swapWithFirstChild(std::unique_ptr<actionNode>& slot)
{
    // The node in the slot must have a child, as front() on an empty list is undefined. A over B
    // over C becomes B over A over C; further children of A or B stay with their owner.
    actionNode* upper = slot.get();
    std::unique_ptr<actionNode> lowerU = std::move(upper->children.front());
    actionNode* lower = lowerU.get();
    const bool lowerHadChild = !lower->children.empty();
    // The vacated first entry is refilled in place, which keeps the other children's order. When
    // the lower node is a leaf, the entry is erased so that no null child remains.
    if (lowerHadChild)
        upper->children.front() = std::move(lower->children.front());
    else
        upper->children.erase(upper->children.begin());
    // The upper node has to leave the slot before the lower one is assigned to it, or that
    // assignment would destroy it.
    std::unique_ptr<actionNode> upperU = std::move(slot);
    if (lowerHadChild)
        lower->children.front() = std::move(upperU);
    else
        lower->children.push_back(std::move(upperU));
    slot = std::move(lowerU);
    return lower;
}

} // namespace

std::vector<std::unique_ptr<actionNode>>* macroEditor::roots()
{
    return AB ? &AB->children : nullptr;
}

std::ptrdiff_t macroEditor::rootIndex(const actionNode* node) const
{
    if (!AB || !node)
        return -1;
    for (std::size_t i = 0; i < AB->children.size(); ++i)
        if (AB->children[i].get() == node)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// Searches every branch, not just the first-child chain. The argument is compared by address and
// not dereferenced.
bool macroEditor::holds(const actionNode* node) const
{
    if (!AB || !node)
        return false;
    std::vector<const actionNode*> stack;
    for (const auto& r : AB->children)
        stack.push_back(r.get());
    while (!stack.empty()) {
        const actionNode* n = stack.back();
        stack.pop_back();
        if (n == node)
            return true;
        for (const auto& c : n->children)
            stack.push_back(c.get());
    }
    return false;
}

bool macroEditor::holds(const networkLayer::action* act) const
{
    if (!AB || !act)
        return false;
    std::vector<const actionNode*> stack;
    for (const auto& r : AB->children)
        stack.push_back(r.get());
    while (!stack.empty()) {
        const actionNode* n = stack.back();
        stack.pop_back();
        for (const auto& a : n->actions)
            if (a.get() == act)
                return true;
        for (const auto& c : n->children)
            stack.push_back(c.get());
    }
    return false;
}

// Needs a loaded block. Depth is taken from the deepest root, so one root at maxDepth also blocks
// additions under shorter ones.
bool macroEditor::roomForNode(const char* what) const
{
    // A block beyond the reader's caps would not read back once saved.
    std::size_t deepest = 0;
    for (const auto& r : AB->children)
        deepest = std::max(deepest, depthOf(*r));
    if (countOf(AB->children) + 1 > actionNode::maxNodes || deepest + 1 > actionNode::maxDepth) {
        engine::logWarning(
            std::string("Macro editor: ") + what + " refused: the block holds as many nodes as it may.");
        return false;
    }
    return true;
}

void macroEditor::afterNodeChange()
{
    AB->resetActionNodeParentHood();
    loadCurrentActionNode();
}

void macroEditor::addActionNode()
{
    if (!AB)
        return;
    if (!currentlyEditedAN) {
        shell::PrefabManager* prefabs = PM.get();
        if (!prefabs)
            return;
        engine::SceneObject* w = makeWindow(prefabs->SelectorShadingPanel, "trigger");
        auto* picker = w ? w->getComponent<shell::SelectorScript>() : nullptr;
        if (!picker)
            return;
        engine::Handle<macroEditor> self(this);
        // The answer arrives later, when the editor may be gone or hold another block. The weak
        // pointer lets the callback notice this without keeping the old block alive.
        std::weak_ptr<networkLayer::actionBlock> forBlock = AB;
        picker->loadSelector(
            "Select trigger", getAllTriggerStrings(),
            [self, forBlock](std::vector<std::string> chosen) {
                auto* e = self.get();
                if (!e || !e->AB || e->AB != forBlock.lock() || chosen.empty())
                    return;
                guarded("Macro editor", [&] {
                    // The node is built and its trigger converted before the block is touched, so
                    // an error there leaves the block as it was.
                    auto node = std::make_unique<actionNode>();
                    node->trigger = getActionTriggerFromString(chosen.front());
                    e->currentlyEditedAN = node.get();
                    e->newRows();
                    // The old roots live until the handler returns, which is after the redraw, so
                    // pointers to them do not dangle while it runs.
                    NodeList dropped = std::move(e->AB->children);
                    e->AB->children.clear();
                    e->AB->children.push_back(std::move(node));
                    e->afterNodeChange();
                });
            },
            nullptr, shell::SelectorScript::selectionMode::SINGLE);
        return;
    }
    const std::ptrdiff_t i = rootIndex(currentlyEditedAN);
    if (i < 0 || !roomForNode("A new head"))
        return;
    NodeList& list = *roots();
    auto head = std::make_unique<actionNode>();
    // The new head takes over the root's trigger and the old root becomes ALWAYS: a root with
    // trigger T over X turns into T over ALWAYS over X.
    head->trigger = list[i]->trigger;
    list[i]->trigger = actionTrigger::ALWAYS;
    head->children.push_back(std::move(list[i]));
    list[i] = std::move(head);
    currentlyEditedAN = list[i].get();
    afterNodeChange();
}

// Inserts the new node between `to` and its whole child list: `to` with children B and C becomes
// `to` over the new node, which holds B and C.
void macroEditor::addActionNode(actionNode* to)
{
    if (!currentlyEditedAN || !holds(to) || !roomForNode("A new node"))
        return;
    auto node = std::make_unique<actionNode>();
    node->trigger = actionTrigger::ALWAYS;
    node->children = std::move(to->children);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the push.
    to->children.clear();
    to->children.push_back(std::move(node));
    afterNodeChange();
}

void macroEditor::moveActionNodeUp(actionNode* node)
{
    if (!currentlyEditedAN || !node)
        return;
    // P trails the walk by one node and Q by two, giving the parent and grandparent without using
    // stored parent links.
    actionNode* Q = nullptr;
    actionNode* P = nullptr;
    actionNode* cur = currentlyEditedAN;
    while (cur && cur != node) {
        Q = P;
        P = cur;
        cur = firstChild(cur);
    }
    // Either the node is not on the first-child chain, or it is the root and has nothing above it.
    if (!cur || !P)
        return;
    const std::ptrdiff_t rootAt = Q ? -1 : rootIndex(P);
    if (!Q && rootAt < 0)
        return;
    // The slot is the one that owns P: Q's first child, or the root entry when P is the root. Q,
    // P, node, X becomes Q, node, P, X.
    swapWithFirstChild(Q ? Q->children.front() : (*roots())[rootAt]);
    if (!Q)
        currentlyEditedAN = node;
    afterNodeChange();
}

void macroEditor::moveActionNodeDown(actionNode* node)
{
    // The swap needs a child to bring up, so the last node of the chain stays where it is.
    if (!currentlyEditedAN || !node || node->children.empty())
        return;
    actionNode* P = nullptr;
    actionNode* cur = currentlyEditedAN;
    while (cur && cur != node) {
        P = cur;
        cur = firstChild(cur);
    }
    if (!cur)
        return;
    const std::ptrdiff_t rootAt = P ? -1 : rootIndex(node);
    if (!P && rootAt < 0)
        return;
    actionNode* S = swapWithFirstChild(P ? P->children.front() : (*roots())[rootAt]);
    // The former child now sits in the root list, and the next walk has to start from it.
    if (!P)
        currentlyEditedAN = S;
    afterNodeChange();
}

// Searches breadth-first through all roots, so nodes off the first-child chain can be removed too.
// Each queue entry carries its parent, whose list owns the node.
void macroEditor::removeActionNode(actionNode* node)
{
    if (!AB || !currentlyEditedAN || !node)
        return;
    NodeList& list = *roots();
    for (std::size_t r = 0; r < list.size(); ++r) {
        std::deque<ANSearch> queue { { list[r].get(), nullptr } };
        while (!queue.empty()) {
            const ANSearch s = queue.front();
            queue.pop_front();
            if (s.AN != node) {
                for (const auto& c : s.AN->children)
                    queue.push_back({ c.get(), s.AN });
                continue;
            }
            if (s.parentAN) {
                NodeList& siblings = s.parentAN->children;
                auto it = std::find_if(
                    siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == node; });
                // Taking ownership before the erase keeps the node alive while its children are
                // handed over. They go to the end: siblings A, node, B with node's children C and
                // D become A, B, C, D.
                std::unique_ptr<actionNode> gone = std::move(*it);
                siblings.erase(it);
                for (auto& c : gone->children)
                    siblings.push_back(std::move(c));
                gone->children.clear();
            } else if (node->children.size() > 1) {
                // One root entry can take one child, so a root with several is refused and the
                // block stays unchanged.
                tell(object()->scene(), "Cannot remove root child with more than one child.");
                return;
            } else if (node->children.size() == 1) {
                std::unique_ptr<actionNode> gone = std::move(list[r]);
                std::unique_ptr<actionNode> child = std::move(gone->children.front());
                gone->children.clear();
                // The child moves into the root's entry and inherits its trigger, losing its own:
                // T over ALWAYS leaves a single root with T.
                child->trigger = gone->trigger;
                currentlyEditedAN = child.get();
                list[r] = std::move(child);
            } else {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(r));
                // With no root left this becomes null, and the next addActionNode() asks for a
                // trigger again.
                currentlyEditedAN = list.empty() ? nullptr : list.front().get();
            }
            afterNodeChange();
            // Leaving at once matters, since the queue may still point at the removed node and the
            // root list may have shrunk.
            return;
        }
    }
}

} // namespace editors
