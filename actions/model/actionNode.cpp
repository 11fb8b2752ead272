// The "actionNode" element and the node's tree walks.
#include "actions/model/actionNode.h"

#include "actions/model/actionXml.h"
#include "engine/Log.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace networkLayer {

using namespace actionXml;

namespace actionNodeDetail {

// Frees a tree with a flat work list. Each node's children are moved out before the node dies, so
// its destructor finds an empty list and the call depth stays constant, even for a chain of 10000
// nodes.
void releaseIteratively(std::vector<std::unique_ptr<actionNode>>& roots)
{
    std::vector<std::unique_ptr<actionNode>> pending = std::move(roots);
    roots.clear();
    while (!pending.empty()) {
        // Ownership moves to a local, so the node is freed at the end of this pass, after its
        // children have been queued. Growth of the work list cannot disturb it.
        std::unique_ptr<actionNode> node = std::move(pending.back());
        pending.pop_back();
        // An editor that moves a node into another tree leaves an empty slot behind.
        if (!node)
            continue;
        for (auto& child : node->children)
            pending.push_back(std::move(child));
        // The moved-from slots are still there as null pointers; clearing them leaves the node's
        // destructor nothing to walk.
        node->children.clear();
    }
}

namespace {

// Goes through the attributes present, so a missing one leaves the field's default and an unknown
// name is ignored. The names must match those in writeAttributes, or a value is lost between
// writing and reading.
void readAttributes(pugi::xml_node element, actionNode& n)
{
    for (pugi::xml_attribute attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        const char* value = attribute.value();
        if (name == "trigger")
            readInto(n.trigger, value);
        else if (name == "waitTicks")
            readInto(n.waitTicks, value);
        else if (name == "minValue1")
            readInto(n.minValue1, value);
        else if (name == "minValue2")
            readInto(n.minValue2, value);
        else if (name == "minValue3")
            readInto(n.minValue3, value);
        else if (name == "maxValue1")
            readInto(n.maxValue1, value);
        else if (name == "maxValue2")
            readInto(n.maxValue2, value);
        else if (name == "maxValue3")
            readInto(n.maxValue3, value);
        else if (name == "equalsValue1")
            readInto(n.equalsValue1, value);
        else if (name == "equalsValue2")
            readInto(n.equalsValue2, value);
        else if (name == "equalsValue3")
            readInto(n.equalsValue3, value);
        else if (name == "compareValue1")
            readInto(n.compareValue1, value);
        else if (name == "compareValue2")
            readInto(n.compareValue2, value);
        else if (name == "compareValue3")
            readInto(n.compareValue3, value);
        else if (name == "valueCompareGateType")
            readInto(n.valueCompareGateType, value);
        else if (name == "useOriginalValue1")
            readInto(n.useOriginalValue1, value);
        else if (name == "useOriginalValue2")
            readInto(n.useOriginalValue2, value);
        else if (name == "useOriginalValue3")
            readInto(n.useOriginalValue3, value);
        else if (name == "triggerComments")
            n.triggerComments = value;
    }
}

// A new node field has to be added here and in readAttributes, copyFieldsFrom and sameFields.
// Block copies go through the document form, so a field left out here would vanish from every
// copied block.
void writeAttributes(const actionNode& n, pugi::xml_node xn)
{
    writeEnum(xn, "trigger", n.trigger);
    writeInt(xn, "waitTicks", n.waitTicks);
    writeFloat(xn, "minValue1", n.minValue1);
    writeFloat(xn, "minValue2", n.minValue2);
    writeFloat(xn, "minValue3", n.minValue3);
    writeFloat(xn, "maxValue1", n.maxValue1);
    writeFloat(xn, "maxValue2", n.maxValue2);
    writeFloat(xn, "maxValue3", n.maxValue3);
    writeInt(xn, "equalsValue1", n.equalsValue1);
    writeInt(xn, "equalsValue2", n.equalsValue2);
    writeInt(xn, "equalsValue3", n.equalsValue3);
    writeBool(xn, "compareValue1", n.compareValue1);
    writeBool(xn, "compareValue2", n.compareValue2);
    writeBool(xn, "compareValue3", n.compareValue3);
    writeEnum(xn, "valueCompareGateType", n.valueCompareGateType);
    writeBool(xn, "useOriginalValue1", n.useOriginalValue1);
    writeBool(xn, "useOriginalValue2", n.useOriginalValue2);
    writeBool(xn, "useOriginalValue3", n.useOriginalValue3);
    writeText(xn, "triggerComments", n.triggerComments);
}

// Sets the flag that lets the holder of the budget tell a refused tree from an element that simply
// has another name; readTree returns null for both.
bool refuse(readBudget& budget, const std::string& why)
{
    engine::logWarning("actionNode: " + why + "; the action tree is not read");
    budget.failed = true;
    return false;
}

} // namespace

// Builds the tree from an explicit stack of elements still to be read. The counts live in the
// caller's budget and are never reset here, so several roots read with one budget share the caps.
// On refusal the partly built tree is freed through root.
std::unique_ptr<actionNode> readTree(pugi::xml_node xn, readBudget& budget)
{
    if (!isElement(xn, "actionNode"))
        return nullptr;
    // Counting before comparing accepts exactly maxNodes: node 100000 passes and node 100001 is
    // refused. The root counts as well.
    if (++budget.nodes > actionNode::maxNodes) {
        refuse(budget, "more than " + std::to_string(actionNode::maxNodes) + " nodes");
        return nullptr;
    }
    auto root = std::make_unique<actionNode>();
    // The raw node pointer stays valid while the stack is worked off, because nodes live on the
    // heap and a growing children list moves only their owners.
    struct step {
        pugi::xml_node element;
        actionNode* node;
        std::size_t depth;
    };
    std::vector<step> stack { { xn, root.get(), 1 } };
    while (!stack.empty()) {
        // Copied rather than referenced, since the pop and the pushes below would invalidate a
        // reference into the stack.
        const step s = stack.back();
        stack.pop_back();
        readAttributes(s.element, *s.node);
        // Children of each kind are appended here in document order, so the order in which the
        // stack visits them later does not matter.
        for (pugi::xml_node child : s.element.children()) {
            if (isElement(child, "actionNode")) {
                // The root has depth 1, so a child of a node at depth 9999 is still read, while
                // one below depth 10000 refuses the whole tree.
                if (s.depth + 1 > actionNode::maxDepth) {
                    refuse(budget, "nested deeper than " + std::to_string(actionNode::maxDepth) + " levels");
                    return nullptr;
                }
                if (++budget.nodes > actionNode::maxNodes) {
                    refuse(budget, "more than " + std::to_string(actionNode::maxNodes) + " nodes");
                    return nullptr;
                }
                s.node->children.push_back(std::make_unique<actionNode>());
                stack.push_back({ child, s.node->children.back().get(), s.depth + 1 });
            } else if (isElement(child, "action")) {
                bool overLimit = false;
                std::unique_ptr<action> a = action::FromXml(child, overLimit);
                // An action that reports a limit fails the whole tree, whereas one that merely
                // does not read is skipped below and not counted.
                if (overLimit) {
                    budget.failed = true;
                    return nullptr;
                }
                if (!a)
                    continue;
                if (++budget.actions > actionNode::maxActions) {
                    refuse(budget, "more than " + std::to_string(actionNode::maxActions) + " actions");
                    return nullptr;
                }
                s.node->actions.push_back(std::move(a));
            }
        }
    }
    return root;
}

} // namespace actionNodeDetail

// Empties children before the member's own destruction, which would otherwise recurse once per
// level and could exhaust the call stack on a long chain.
actionNode::~actionNode()
{
    actionNodeDetail::releaseIteratively(children);
}

std::unique_ptr<pugi::xml_document> actionNode::ToXml() const
{
    std::unique_ptr<pugi::xml_document> document = newDocument();
    ToXmlNode(document->append_child("actionNode"));
    return document;
}

void actionNode::AppendToXmlNode(pugi::xml_node xn) const
{
    ToXmlNode(xn.append_child("actionNode"));
}

// Fills an element that the caller has already created. Every child and action slot must be
// non-null, unlike in releaseIteratively, which tolerates empty ones.
void actionNode::ToXmlNode(pugi::xml_node xn) const
{
    std::vector<std::pair<const actionNode*, pugi::xml_node>> stack { { this, xn } };
    while (!stack.empty()) {
        // Taken by value, because the pop destroys the stack entry. The element is a light handle,
        // so the copy still writes into the same document.
        auto [node, element] = stack.back();
        stack.pop_back();
        actionNodeDetail::writeAttributes(*node, element);
        // All child elements first, then the actions; the subtrees below fill in later.
        for (const auto& child : node->children)
            stack.emplace_back(child.get(), element.append_child("actionNode"));
        // The last child's subtree is filled first, but document order holds because all sibling
        // elements were appended beforehand.
        for (const auto& a : node->actions)
            a->AppendToXmlNode(element);
    }
}

std::unique_ptr<actionNode> actionNode::FromXml(const pugi::xml_document* XD)
{
    if (!XD)
        return nullptr;
    return FromXml(XD->document_element());
}

// Uses a fresh budget, so the caps apply to this subtree alone. The failed flag is discarded, and
// the caller sees null whatever the reason.
std::unique_ptr<actionNode> actionNode::FromXml(pugi::xml_node xn)
{
    actionNodeDetail::readBudget budget;
    return actionNodeDetail::readTree(xn, budget);
}

// Must cover the same fields as sameFields, so that a node compares equal to its source after the
// copy.
void actionNode::copyFieldsFrom(const actionNode& o)
{
    trigger = o.trigger;
    waitTicks = o.waitTicks;
    minValue1 = o.minValue1;
    minValue2 = o.minValue2;
    minValue3 = o.minValue3;
    maxValue1 = o.maxValue1;
    maxValue2 = o.maxValue2;
    maxValue3 = o.maxValue3;
    equalsValue1 = o.equalsValue1;
    equalsValue2 = o.equalsValue2;
    equalsValue3 = o.equalsValue3;
    compareValue1 = o.compareValue1;
    compareValue2 = o.compareValue2;
    compareValue3 = o.compareValue3;
    useOriginalValue1 = o.useOriginalValue1;
    useOriginalValue2 = o.useOriginalValue2;
    useOriginalValue3 = o.useOriginalValue3;
    triggerComments = o.triggerComments;
    valueCompareGateType = o.valueCompareGateType;
}

// Floats are compared exactly, so a node holding a NaN differs even from itself. A changed
// triggerComments also makes two nodes differ.
bool actionNode::sameFields(const actionNode& o) const
{
    return trigger == o.trigger && waitTicks == o.waitTicks && minValue1 == o.minValue1
        && minValue2 == o.minValue2 && minValue3 == o.minValue3 && maxValue1 == o.maxValue1
        && maxValue2 == o.maxValue2 && maxValue3 == o.maxValue3 && equalsValue1 == o.equalsValue1
        && equalsValue2 == o.equalsValue2 && equalsValue3 == o.equalsValue3
        && compareValue1 == o.compareValue1 && compareValue2 == o.compareValue2
        && compareValue3 == o.compareValue3 && useOriginalValue1 == o.useOriginalValue1
        && useOriginalValue2 == o.useOriginalValue2 && useOriginalValue3 == o.useOriginalValue3
        && triggerComments == o.triggerComments && valueCompareGateType == o.valueCompareGateType;
}

// Compares node pairs by position, so the same children or actions in another order count as
// different.
bool actionNode::sameTree(const actionNode& other) const
{
    std::vector<std::pair<const actionNode*, const actionNode*>> stack { { this, &other } };
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        // The sizes must be compared before the loops below, which index both nodes with the
        // bounds of the first.
        if (!a->sameFields(*b) || a->actions.size() != b->actions.size()
            || a->children.size() != b->children.size())
            return false;
        for (std::size_t i = 0; i < a->actions.size(); ++i)
            if (!(*a->actions[i] == *b->actions[i]))
                return false;
        for (std::size_t i = 0; i < a->children.size(); ++i)
            stack.emplace_back(a->children[i].get(), b->children[i].get());
    }
    return true;
}

} // namespace networkLayer

namespace networkLayer {

// Adds to what the caller passes in: a list already holding A, with a tree of A and B, ends as A,
// B. The list does not own the actions, so its pointers last only as long as they do.
void actionNode::getAllActions(std::vector<action*>& list)
{
    // A set of what the list holds, so that a large tree is not searched once per action.
    std::unordered_set<const action*> seen(list.begin(), list.end());
    std::vector<actionNode*> stack { this };
    while (!stack.empty()) {
        actionNode* node = stack.back();
        stack.pop_back();
        // The insert succeeds only the first time a pointer is seen, so it tests for a duplicate
        // and records the action in one step.
        for (const auto& a : node->actions)
            if (seen.insert(a.get()).second)
                list.push_back(a.get());
        // Pushed in reverse so that the first child is popped first: with children C1 and C2, the
        // whole subtree of C1 is listed before C2.
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.push_back(it->get());
    }
}

} // namespace networkLayer
