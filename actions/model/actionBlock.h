// A control's behaviour: axis curves, a tree of action nodes and setters, with its element.
#pragma once

#include "actions/model/IValueModifier.h"
#include "actions/model/action.h"
#include "actions/model/actionNode.h"
#include "actions/model/setter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace networkLayer {

class triggerArgs;

// Blocks are shared-owned: queued runs keep the block they run on alive. A block that runs
// is never edited in place; editors change a copy (copy()) and swap it in, so a run always
// walks a tree that no other thread changes.
class actionBlock : public std::enable_shared_from_this<actionBlock> {
public:
    static constexpr std::size_t maxModifiersPerAxis = 1000;
    static constexpr std::size_t maxSetters = 10000;

    actionBlock() = default;
    ~actionBlock();
    actionBlock(const actionBlock&) = delete;
    actionBlock& operator=(const actionBlock&) = delete;

    std::int32_t ID = -1;
    std::vector<std::unique_ptr<IValueModifier>> modifiersAxis1;
    std::vector<std::unique_ptr<IValueModifier>> modifiersAxis2;
    std::vector<std::unique_ptr<IValueModifier>> modifiersAxis3;
    std::vector<std::unique_ptr<actionNode>> children;
    std::vector<setter> setters;

    // A document with the declaration and one "actionBlock" root element.
    std::unique_ptr<pugi::xml_document> ToXml() const;
    // Writes "ID", the three modifier lists (always, also when empty), the root nodes and the
    // setters into the existing element xn.
    void ToXmlNode(pugi::xml_node xn) const;
    void AppendToXmlNode(pugi::xml_node xn) const;

    // None for no document or a root element of another name.
    static std::shared_ptr<actionBlock> FromXml(const pugi::xml_document* XD);
    // None for no node, another name, an "ID" that does not read, or a tree beyond the depth
    // and count caps (logged). Never throws. Sets parentAN throughout the tree.
    static std::shared_ptr<actionBlock> FromXml(pugi::xml_node xn);
    // The same; beyondBounds tells a refusal for depth or counts (the holder of the element
    // must then refuse its whole document) from one for a bad "ID".
    static std::shared_ptr<actionBlock> FromXml(pugi::xml_node xn, bool& beyondBounds);

    // Runs the block for one event (defined by the action engine, tarvic_actions). While edit
    // mode is on the run is put back by 10 fixed ticks; waits schedule re-runs on the fixed-tick
    // queue, which keep this block alive. A re-run walks only the root that scheduled it. An error inside the
    // run is logged and ends the run; it never leaves this function.
    void execute(actionTrigger trigger, const std::shared_ptr<triggerArgs>& args) const;
    void execute(
        actionTrigger trigger, const std::shared_ptr<triggerArgs>& args, std::int32_t startTickCount) const;

    // Offers a batch of server feedback to every setter of the block, in order, for the
    // controls that use it (defined by the action engine; setter thread). With the batch's
    // index each setter visits only the commands that may concern it.
    void checkAndExecuteSetters(const setterBatch& SCList, const std::vector<setterControl>& controls,
        const std::optional<asio::ip::address>& localAddress, const setterBatchIndex* index = nullptr) const;

    // The default block of a new control of type CT whose actions use mode mod (defined by
    // the action engine; main thread). Free joystick outputs come from the installed
    // allocator, the ID from the installed block holder. For a button-like control in
    // KEYBOARD mode with silent false the block is returned with an inert root and the
    // keyboard-kind picker opens; once the user has chosen, the project's block of that ID is
    // replaced by a filled copy, provided it is still this very block, and reload runs.
    // Not registered here.
    static std::shared_ptr<actionBlock> createBasic(
        ctrlType CT, joyCtrlMode mod, bool silent, std::function<void()> reload);
    // The picker's answer for `block` (the first entry counts: "Key", "Modified Key" or
    // "Text"): fills the inert root in place. Only on a block no other thread reads.
    static void keyboardActionKindChosen(
        actionBlock& block, ctrlType CT, const std::vector<std::string>& chosen);

    // The actions that send input, node by node breadth first, within a node in list order.
    std::vector<action*> getAllSendingActions();
    std::vector<const action*> getAllSendingActions() const;
    // Replaces the setters by those derived from the sending actions for a control of type
    // CT, without duplicates. In place: only on a block no other thread reads (a new block, or
    // a copy about to be swapped in; see resetBasicSettersInProject).
    void resetBasicSetters(ctrlType CT);
    // The same for the project's block of that ID, through a copy swapped in by the block
    // holder, so the setter thread never sees a half-rebuilt list. False when no block holder
    // is installed or it holds no block of that ID.
    static bool resetBasicSettersInProject(std::int32_t ID, ctrlType CT);

    // A deep copy made through the document form.
    std::shared_ptr<actionBlock> copy() const;

    // Sets every non-root node's parentAN to the node that lists it (breadth first).
    void resetActionNodeParentHood();

    // Appends every action of the tree, depth first, a node before its children, skipping
    // actions the list already holds.
    void getAllActions(std::vector<action*>& list);
    void getAllActions(std::vector<const action*>& list) const;

    // x through the axis's curves, first curve first.
    float modifyValueAxis1(float x) const;
    float modifyValueAxis2(float x) const;
    float modifyValueAxis3(float x) const;

    // The input of the axis's chain that yields modifiedValue, by a six-step halving search.
    float estimateOriginalValueOnAxis1(float modifiedValue) const;
    float estimateOriginalValueOnAxis2(float modifiedValue) const;
    float estimateOriginalValueOnAxis3(float modifiedValue) const;

    // Same ID, curves, trees and setters.
    bool sameBlock(const actionBlock& other) const;

private:
    static constexpr std::size_t allRoots = static_cast<std::size_t>(-1);
    struct reRunPlan;
    // The run behind execute: every root, or only the root at index onlyRoot (a re-run, with the
    // plan of start ticks its event has scheduled so far).
    void run(actionTrigger trigger, const std::shared_ptr<triggerArgs>& args, std::int32_t startTickCount,
        std::size_t onlyRoot, const std::shared_ptr<reRunPlan>& plan) const;
};

// The chain and search behind modifyValueAxisN and estimateOriginalValueOnAxisN.
float applyModifiers(const std::vector<std::unique_ptr<IValueModifier>>& modifiers, float x);
float estimateOriginalValue(
    const std::vector<std::unique_ptr<IValueModifier>>& modifiers, float modifiedValue);

} // namespace networkLayer
