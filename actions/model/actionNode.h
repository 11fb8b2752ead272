// One node of an action block's tree: trigger, value gates, wait, actions and child nodes.
#pragma once

#include "actions/model/action.h"
#include "actions/model/actionEnums.h"

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace networkLayer {

class triggerArgs;
class commandData;

// Trees can be long chains (the macro editor nests one node per step), so every walk over a
// tree here, destruction included, uses an explicit stack instead of recursion.
class actionNode {
public:
    // Deepest tree a document may hold (a root is at depth 1) and the most nodes and actions
    // one tree or block may hold; documents beyond them read as none.
    static constexpr std::size_t maxDepth = 10000;
    static constexpr std::size_t maxNodes = 100000;
    static constexpr std::size_t maxActions = 100000;

    actionNode() = default;
    ~actionNode();
    actionNode(const actionNode&) = delete;
    actionNode& operator=(const actionNode&) = delete;

    // The node whose children list holds this one; kept by actionBlock::resetActionNodeParentHood.
    actionNode* parentAN = nullptr;
    actionTrigger trigger = actionTrigger::NONE;
    std::vector<std::unique_ptr<action>> actions;
    std::vector<std::unique_ptr<actionNode>> children;
    std::int32_t waitTicks = 0;
    float minValue1 = 0;
    float minValue2 = 0;
    float minValue3 = 0;
    float maxValue1 = 0;
    float maxValue2 = 0;
    float maxValue3 = 0;
    std::int32_t equalsValue1 = 0;
    std::int32_t equalsValue2 = 0;
    std::int32_t equalsValue3 = 0;
    bool compareValue1 = false;
    bool compareValue2 = false;
    bool compareValue3 = false;
    bool useOriginalValue1 = false;
    bool useOriginalValue2 = false;
    bool useOriginalValue3 = false;
    std::string triggerComments;
    valueComparerGateType valueCompareGateType = valueComparerGateType::AND;

    // A document with the declaration and this subtree as its "actionNode" root element.
    std::unique_ptr<pugi::xml_document> ToXml() const;
    // Writes the attributes, then one "actionNode" per child and one "action" per action.
    void ToXmlNode(pugi::xml_node xn) const;
    void AppendToXmlNode(pugi::xml_node xn) const;

    static std::unique_ptr<actionNode> FromXml(const pugi::xml_document* XD);
    // Reads a subtree; parentAN is not set. None for no node, another name, or a subtree deeper
    // than maxDepth or larger than the caps (logged).
    static std::unique_ptr<actionNode> FromXml(pugi::xml_node xn);

    // Execution, defined by the action engine (tarvic_actions). curTickCount is the node's due
    // tick, startTickCount the run's start tick; waits that fall due later are added to
    // reExecutionTickCount. Walks the subtree without recursion. Negative waits count as 0.
    std::vector<commandData> execute(actionTrigger triggerArg, triggerArgs& args,
        std::vector<std::int32_t>& reExecutionTickCount, std::int32_t curTickCount,
        std::int32_t startTickCount) const;
    std::vector<commandData> executeActions(triggerArgs& args) const;
    std::vector<commandData> executeChildrenNodes(actionTrigger triggerArg, triggerArgs& args,
        std::vector<std::int32_t>& reExecutionTickCount, std::int32_t curTickCount,
        std::int32_t startTickCount) const;
    // The value gates over the compared axes, combined by valueCompareGateType.
    bool checkMinTrigger(const triggerArgs& args) const;
    bool checkMaxTrigger(const triggerArgs& args) const;
    bool checkBetweenTrigger(const triggerArgs& args) const;
    bool checkEqualsTrigger(const triggerArgs& args) const;
    void getAllActions(std::vector<action*>& list);

    // Same fields, actions and subtree shape (parentAN is not compared).
    bool sameTree(const actionNode& other) const;

    // Copies the node's own fields, not its actions, children or parent.
    void copyFieldsFrom(const actionNode& other);
    bool sameFields(const actionNode& other) const;
};

namespace actionNodeDetail {
// Shared by the node and block readers: reads one subtree within the remaining budgets.
struct readBudget {
    std::size_t nodes = 0;
    std::size_t actions = 0;
    bool failed = false;
};
std::unique_ptr<actionNode> readTree(pugi::xml_node xn, readBudget& budget);
// Moves every node of the subtrees into a flat list so that they are freed without recursion.
void releaseIteratively(std::vector<std::unique_ptr<actionNode>>& roots);
} // namespace actionNodeDetail

} // namespace networkLayer
