// The "actionBlock" element and the block's tree walks and axis chains.
#include "actions/model/actionBlock.h"

#include "actions/model/actionXml.h"
#include "actions/model/valueModifierManager.h"
#include "engine/Log.h"

#include <cmath>
#include <deque>
#include <string_view>
#include <unordered_set>

namespace networkLayer {

using namespace actionXml;

namespace {

// The position in this array is the axis index. The lists arrays in ToXmlNode and FromXml must
// keep the same order, or curves would move to another axis.
constexpr const char* modifierListNames[] = { "modifiersAxis1", "modifiersAxis2", "modifiersAxis3" };

// Every limit in FromXml ends here, so that the flag, the warning and the null result stay
// together. The flag tells the caller that a block was refused for its size, not for a wrong name
// or an unreadable ID.
std::shared_ptr<actionBlock> refuse(const actionBlock& block, bool& beyondBounds, const std::string& why)
{
    beyondBounds = true;
    engine::logWarning("actionBlock " + std::to_string(block.ID) + ": " + why + "; the block is not read");
    return nullptr;
}

// Lists a node's own actions before those of its children, and siblings in their stored order. The
// two parameters let the const and the plain getAllActions share one body. The explicit stack
// keeps a deep tree from using up the call stack.
template <class Action, class Node>
void collectActions(const std::vector<std::unique_ptr<actionNode>>& roots, std::vector<Action*>& list)
{
    // Starting with what the list already holds means that a second call with the same list adds
    // no action twice.
    std::unordered_set<const action*> seen(list.begin(), list.end());
    std::vector<Node*> stack;
    // Pushing in reverse puts the first root on top of the stack. With roots A and B, where A has
    // a child C, the order is A, C, B.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        for (const auto& a : node->actions)
            if (seen.insert(a.get()).second)
                list.push_back(a.get());
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.push_back(it->get());
    }
}

} // namespace

// Left to the unique_ptr members, the release of a tree would recurse once per level, and a very
// deep one could overflow the stack.
actionBlock::~actionBlock()
{
    actionNodeDetail::releaseIteratively(children);
}

std::unique_ptr<pugi::xml_document> actionBlock::ToXml() const
{
    std::unique_ptr<pugi::xml_document> document = newDocument();
    ToXmlNode(document->append_child("actionBlock"));
    return document;
}

void actionBlock::AppendToXmlNode(pugi::xml_node xn) const
{
    ToXmlNode(xn.append_child("actionBlock"));
}

void actionBlock::ToXmlNode(pugi::xml_node xn) const
{
    writeInt(xn, "ID", ID);
    const std::vector<std::unique_ptr<IValueModifier>>* lists[]
        = { &modifiersAxis1, &modifiersAxis2, &modifiersAxis3 };
    for (int i = 0; i < 3; ++i) {
        // The list element is written even for an axis without curves. Roots and setters follow in
        // stored order, and the reader appends in document order, so children[0] is the same root
        // after a round trip.
        pugi::xml_node listElement = xn.append_child(modifierListNames[i]);
        for (const auto& modifier : *lists[i])
            valueModifierManager::serializeValueModifier(*modifier, listElement);
    }
    for (const auto& root : children)
        root->AppendToXmlNode(xn);
    for (const auto& s : setters)
        s.AppendToXmlNode(xn);
}

std::shared_ptr<actionBlock> actionBlock::FromXml(const pugi::xml_document* XD)
{
    if (!XD)
        return nullptr;
    return FromXml(XD->document_element());
}

std::shared_ptr<actionBlock> actionBlock::FromXml(pugi::xml_node xn)
{
    bool beyondBounds = false;
    return FromXml(xn, beyondBounds);
}

// Clears the flag first, so after the call it speaks for this element alone. Unreadable parts are
// skipped, but an exceeded limit discards the whole block.
std::shared_ptr<actionBlock> actionBlock::FromXml(pugi::xml_node xn, bool& beyondBounds)
{
    beyondBounds = false;
    if (!isElement(xn, "actionBlock"))
        return nullptr;
    auto block = std::make_shared<actionBlock>();
    for (pugi::xml_attribute attribute : xn.attributes()) {
        if (std::string_view(attribute.name()) != "ID")
            continue;
        // An ID that does not parse makes the block unreadable without setting beyondBounds. A
        // missing ID attribute is accepted and keeps the default.
        std::optional<std::int32_t> id = readInt(attribute.value());
        if (!id)
            return nullptr;
        block->ID = *id;
    }
    std::vector<std::unique_ptr<IValueModifier>>* lists[]
        = { &block->modifiersAxis1, &block->modifiersAxis2, &block->modifiersAxis3 };
    // One budget serves all the roots, so the limits hold for the block as a whole and cannot be
    // avoided by spreading nodes over many roots.
    actionNodeDetail::readBudget budget;
    for (pugi::xml_node child : xn.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string_view name = child.name();
        bool isList = false;
        for (int i = 0; i < 3; ++i) {
            if (name != modifierListNames[i])
                continue;
            isList = true;
            for (pugi::xml_node element : child.children()) {
                if (!isElement(element, "valueModifier"))
                    continue;
                std::unique_ptr<IValueModifier> modifier
                    = valueModifierManager::deserializeValueModifier(element);
                // An unreadable curve is left out and does not count towards the limit.
                if (!modifier)
                    continue;
                if (lists[i]->size() >= maxModifiersPerAxis)
                    return refuse(*block, beyondBounds,
                        "more than " + std::to_string(maxModifiersPerAxis) + " curves on one axis");
                lists[i]->push_back(std::move(modifier));
            }
        }
        if (isList)
            continue;
        if (name == "actionNode") {
            std::unique_ptr<actionNode> root = actionNodeDetail::readTree(child, budget);
            // The budget has to be asked before the root: a null root alone means one node to
            // skip, while a failed budget refuses the block.
            if (budget.failed)
                return refuse(*block, beyondBounds, "its action tree is too large or too deep");
            if (root)
                block->children.push_back(std::move(root));
        } else if (name == "setter") {
            std::unique_ptr<setter> s = setter::FromXml(child);
            if (!s)
                continue;
            if (block->setters.size() >= maxSetters)
                return refuse(*block, beyondBounds, "more than " + std::to_string(maxSetters) + " setters");
            block->setters.push_back(std::move(*s));
        }
    }
    block->resetActionNodeParentHood();
    return block;
}

// The copy goes through the document form, so it shares no nodes, curves or setters with this
// block and has its own parent links. A new field must be added to both the writer and the reader,
// or copies will lose it.
std::shared_ptr<actionBlock> actionBlock::copy() const
{
    std::unique_ptr<pugi::xml_document> document = ToXml();
    return FromXml(document.get());
}

// Walks the tree level by level and points each child at its owner. The roots' own parentAN is not
// touched. Call it again after nodes are added or moved.
void actionBlock::resetActionNodeParentHood()
{
    std::deque<actionNode*> queue;
    for (const auto& root : children)
        queue.push_back(root.get());
    while (!queue.empty()) {
        actionNode* node = queue.front();
        queue.pop_front();
        for (const auto& child : node->children) {
            child->parentAN = node;
            queue.push_back(child.get());
        }
    }
}

void actionBlock::getAllActions(std::vector<action*>& list)
{
    collectActions<action, actionNode>(children, list);
}

void actionBlock::getAllActions(std::vector<const action*>& list) const
{
    collectActions<const action, const actionNode>(children, list);
}

// Each curve receives the result of the one before it, so their order matters. An empty list
// returns x unchanged.
float applyModifiers(const std::vector<std::unique_ptr<IValueModifier>>& modifiers, float x)
{
    for (const auto& modifier : modifiers)
        x = modifier->modify(x);
    return x;
}

// Searches for an input that the curves map close to modifiedValue. It starts at 0.5 and moves by
// 1/4, 1/8 and so on down to 1/128, so the result lies between 0.0078125 and 0.9921875.
float estimateOriginalValue(
    const std::vector<std::unique_ptr<IValueModifier>>& modifiers, float modifiedValue)
{
    const float t = modifiedValue;
    float g = 0.5f;
    for (int a = 4; a <= 128; a *= 2) {
        const float fg = applyModifiers(modifiers, g);
        // Stops within one percent of the target. For a target of zero or below no value can meet
        // both tests, so all six steps run.
        if (fg > t - t / 100 && fg < t + t / 100)
            return g;
        const float lo = g - 1.0f / static_cast<float>(a);
        const float hi = g + 1.0f / static_cast<float>(a);
        // Trying both sides works for falling curves as well as rising ones; a tie goes to hi.
        // Without curves, a target of 0.8 leads through 0.75, 0.875, 0.8125 and 0.78125 to
        // 0.796875, which is close enough to return.
        g = std::fabs(t - applyModifiers(modifiers, lo)) < std::fabs(t - applyModifiers(modifiers, hi)) ? lo
                                                                                                        : hi;
    }
    return g;
}

float actionBlock::modifyValueAxis1(float x) const
{
    return applyModifiers(modifiersAxis1, x);
}
float actionBlock::modifyValueAxis2(float x) const
{
    return applyModifiers(modifiersAxis2, x);
}
float actionBlock::modifyValueAxis3(float x) const
{
    return applyModifiers(modifiersAxis3, x);
}

float actionBlock::estimateOriginalValueOnAxis1(float v) const
{
    return estimateOriginalValue(modifiersAxis1, v);
}
float actionBlock::estimateOriginalValueOnAxis2(float v) const
{
    return estimateOriginalValue(modifiersAxis2, v);
}
float actionBlock::estimateOriginalValueOnAxis3(float v) const
{
    return estimateOriginalValue(modifiersAxis3, v);
}

// Compares content, not addresses, so a copy equals its source until it is changed. Order counts:
// the same curves or roots in another sequence make a different block.
bool actionBlock::sameBlock(const actionBlock& other) const
{
    if (ID != other.ID || setters != other.setters || children.size() != other.children.size())
        return false;
    const std::vector<std::unique_ptr<IValueModifier>>* mine[]
        = { &modifiersAxis1, &modifiersAxis2, &modifiersAxis3 };
    const std::vector<std::unique_ptr<IValueModifier>>* theirs[]
        = { &other.modifiersAxis1, &other.modifiersAxis2, &other.modifiersAxis3 };
    for (int i = 0; i < 3; ++i) {
        // Equal sizes are required before the loop below, which uses one index for both lists.
        if (mine[i]->size() != theirs[i]->size())
            return false;
        for (std::size_t k = 0; k < mine[i]->size(); ++k)
            if (!sameValueModifier(*(*mine[i])[k], *(*theirs[i])[k]))
                return false;
    }
    // The number of roots was compared at the top, so index i is valid in both blocks.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!children[i]->sameTree(*other.children[i]))
            return false;
    return true;
}

} // namespace networkLayer
