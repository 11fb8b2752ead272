// actionBlock and actionNode (actions/model/actionBlock.h), running a block for one event: curves, node
// matching, value gates and waits.
#include "actions/actionServices.h"
#include "actions/model/actionBlock.h"
#include "actions/triggerArgs.h"
#include "connection/commandData.h"
#include "engine/Log.h"
#include "link/multiThreadManager.h"
#include "shell/IEditModeServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace networkLayer {

namespace {

// Edit mode puts a run back by this many fixed ticks, again and again until it ends.
constexpr std::int32_t editModeRecheckTicks = 10;

// Read at every run: a run that finds edit mode on waits for play mode.
bool inEditMode()
{
    const std::shared_ptr<shell::IEditFlags> flags = shell::IEditFlags::instance.load();
    return flags && flags->inEditMode();
}

std::int32_t clampedWait(const actionNode& node)
{
    return std::max<std::int32_t>(0, node.waitTicks);
}

std::int32_t saturatedSum(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

struct axisGate {
    bool compared;
    float value;
    float minimum;
    float maximum;
    std::int32_t equals;
};

template <class Test> bool gate(const actionNode& n, const triggerArgs& a, Test test)
{
    const axisGate axes[] = {
        { n.compareValue1, n.useOriginalValue1 ? a.originalValueFloat1() : a.valueFloat1(), n.minValue1,
            n.maxValue1, n.equalsValue1 },
        { n.compareValue2, n.useOriginalValue2 ? a.originalValueFloat2() : a.valueFloat2(), n.minValue2,
            n.maxValue2, n.equalsValue2 },
        { n.compareValue3, n.useOriginalValue3 ? a.originalValueFloat3() : a.valueFloat3(), n.minValue3,
            n.maxValue3, n.equalsValue3 },
    };
    bool any = false;
    bool all = true;
    bool anyCompared = false;
    for (const axisGate& g : axes) {
        if (!g.compared)
            continue;
        anyCompared = true;
        const bool pass = test(g);
        any = any || pass;
        all = all && pass;
    }
    if (!anyCompared)
        return false;
    switch (n.valueCompareGateType) {
    case valueComparerGateType::AND:
        return all;
    case valueComparerGateType::OR:
        return any;
    }
    return false;
}

bool matches(const actionNode& n, actionTrigger event, const triggerArgs& a)
{
    const actionTrigger t = n.trigger;
    if (t == actionTrigger::NONE)
        return false;
    if (t == actionTrigger::ALWAYS)
        return true;
    if (event == actionTrigger::VALUE_CHANGED) {
        switch (t) {
        case actionTrigger::VALUE_CHANGED:
            return true;
        case actionTrigger::VALUE_MORE_THAN:
            return n.checkMinTrigger(a);
        case actionTrigger::VALUE_LESS_THAN:
            return n.checkMaxTrigger(a);
        case actionTrigger::VALUE_BETWEEN:
            return n.checkBetweenTrigger(a);
        case actionTrigger::VALUE_EQUALS_INT:
            return n.checkEqualsTrigger(a);
        default:
            return false;
        }
    }
    if (t != event)
        return false;
    const bool mouse = a.type() == ctrlType::MOUSE_PAD;
    switch (event) {
    case actionTrigger::POV_CENTER_CLICK:
        return true;
    case actionTrigger::PRESSED:
        return mouse
            ? a.mouseType() == mouseEventType::BUTTON_CLICK || a.mouseType() == mouseEventType::BUTTON_DOWN
            : a.pressed();
    case actionTrigger::RELEASED:
        return mouse ? a.mouseType() == mouseEventType::BUTTON_UP : !a.pressed();
    default:
        return false;
    }
}

void append(std::vector<commandData>& to, std::vector<commandData>&& from)
{
    if (to.empty()) {
        to = std::move(from);
        return;
    }
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Waits: a node that acts in this run and has children names the tick at which they fall due,
// its own due tick plus its wait, and the block schedules a re-run starting there. In a chain
// this is the tick the next node acts at, so each node acts once, at its due tick, and the
// next re-run exists only once the previous node has acted (edit mode keeps them in order).
// A branched tree gets one re-run per distinct tick its branches name, so no branch is left
// unrun for want of the smallest wait alone.
void collectWait(const actionNode& node, std::vector<std::int32_t>& waits)
{
    const std::int32_t wait = clampedWait(node);
    if (wait <= 0)
        return;
    // Children are matched against ALWAYS; when none can act there is nothing to wait for.
    for (const auto& child : node.children)
        if (child && child->trigger == actionTrigger::ALWAYS) {
            waits.push_back(wait);
            return;
        }
}

// The children step for one node that matched at due tick `due`: its children are walked when
// the node is due at or before the run's start; later ones are reached by a later re-run.
template <class Push>
void childrenStep(const actionNode& node, std::int32_t due, std::int32_t start, Push push)
{
    if (node.children.empty() || due > start)
        return;
    const std::int32_t childDue = saturatedSum(due, clampedWait(node));
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it)
        push(it->get(), childDue);
}

// The walk of one subtree, depth first, a node's commands before its children's, without
// recursion.
std::vector<commandData> walk(const actionNode& start, actionTrigger event, triggerArgs& args,
    std::vector<std::int32_t>& waits, std::int32_t due, std::int32_t startTick)
{
    std::vector<commandData> out;
    struct step {
        const actionNode* node;
        actionTrigger trigger;
        std::int32_t due;
    };
    std::vector<step> stack { { &start, event, due } };
    while (!stack.empty()) {
        const step s = stack.back();
        stack.pop_back();
        if (!s.node || !matches(*s.node, s.trigger, args))
            continue;
        if (s.due == startTick) {
            append(out, s.node->executeActions(args));
            collectWait(*s.node, waits);
        }
        childrenStep(*s.node, s.due, startTick, [&](const actionNode* child, std::int32_t childDue) {
            stack.push_back({ child, actionTrigger::ALWAYS, childDue });
        });
    }
    return out;
}

bool modifiedKind(ctrlType type)
{
    return type == ctrlType::SLIDER_1D || type == ctrlType::SLIDER_2D || type == ctrlType::ACCELERO;
}

} // namespace

bool actionNode::checkMinTrigger(const triggerArgs& args) const
{
    return gate(*this, args, [](const axisGate& g) { return g.value >= g.minimum; });
}

bool actionNode::checkMaxTrigger(const triggerArgs& args) const
{
    return gate(*this, args, [](const axisGate& g) { return g.value < g.maximum; });
}

bool actionNode::checkBetweenTrigger(const triggerArgs& args) const
{
    return gate(*this, args, [](const axisGate& g) { return g.minimum <= g.value && g.value < g.maximum; });
}

bool actionNode::checkEqualsTrigger(const triggerArgs& args) const
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode; NaN never
    // equals a target.
    return gate(*this, args,
        [](const axisGate& g) { return std::nearbyint(static_cast<double>(g.value)) == g.equals; });
}

std::vector<commandData> actionNode::executeActions(triggerArgs& args) const
{
    std::vector<commandData> out;
    for (const auto& a : actions)
        append(out, a->execute(args));
    return out;
}

std::vector<commandData> actionNode::execute(actionTrigger triggerArg, triggerArgs& args,
    std::vector<std::int32_t>& reExecutionTickCount, std::int32_t curTickCount,
    std::int32_t startTickCount) const
{
    return walk(*this, triggerArg, args, reExecutionTickCount, curTickCount, startTickCount);
}

std::vector<commandData> actionNode::executeChildrenNodes(actionTrigger triggerArg, triggerArgs& args,
    std::vector<std::int32_t>& reExecutionTickCount, std::int32_t curTickCount,
    std::int32_t startTickCount) const
{
    std::vector<commandData> out;
    if (curTickCount == startTickCount)
        collectWait(*this, reExecutionTickCount);
    std::vector<std::pair<const actionNode*, std::int32_t>> children;
    childrenStep(*this, curTickCount, startTickCount,
        [&](const actionNode* child, std::int32_t due) { children.emplace_back(child, due); });
    // childrenStep hands the children over last first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        append(out, walk(*it->first, triggerArg, args, reExecutionTickCount, it->second, startTickCount));
    return out;
}

// The start ticks already scheduled for one root's event, shared by its re-runs: a tick that
// two branches name (by different paths) is run once.
struct actionBlock::reRunPlan {
    std::mutex lock;
    std::set<std::int32_t> starts;

    bool claim(std::int32_t start)
    {
        std::lock_guard guard(lock);
        return starts.insert(start).second;
    }
};

void actionBlock::execute(actionTrigger trigger, const std::shared_ptr<triggerArgs>& args) const
{
    execute(trigger, args, 0);
}

void actionBlock::execute(
    actionTrigger trigger, const std::shared_ptr<triggerArgs>& args, std::int32_t startTickCount) const
{
    run(trigger, args, startTickCount, allRoots, nullptr);
}

// A re-run walks only the root whose waits scheduled it. Were it to walk every root, two roots
// acting on one event with delayed nodes due at the same tick would each schedule a re-run at
// that tick, and every node due then would act once per re-run, repeating its commands; the
// other roots would also collect waits relative to a start that is none of theirs. A block
// with one root behaves the same either way.
void actionBlock::run(actionTrigger trigger, const std::shared_ptr<triggerArgs>& args,
    std::int32_t startTickCount, std::size_t onlyRoot, const std::shared_ptr<reRunPlan>& plan) const
{
    if (!args)
        return;
    // Queued runs hold the block itself, so they run on it even after the project dropped it.
    // The block is never edited in place, so the root index stays valid for that object.
    auto schedule = [&](std::int32_t ticks, std::int32_t start, std::size_t root,
                        const std::shared_ptr<reRunPlan>& rootPlan) {
        std::shared_ptr<const actionBlock> self = weak_from_this().lock();
        multiThreadManager* queues = actionServices::workQueues();
        if (!self || !queues) {
            engine::logWarning("actionBlock " + std::to_string(ID)
                + (self ? ": no fixed-tick queue" : ": not shared-owned") + " for a later run; dropped");
            return;
        }
        queues->enqueueActionOnFixedUpdate(
            [self, trigger, args, start, root, rootPlan] { self->run(trigger, args, start, root, rootPlan); },
            ticks);
    };
    try {
        if (inEditMode()) {
            schedule(editModeRecheckTicks, startTickCount, onlyRoot, plan);
            return;
        }
        triggerArgs& record = *args;
        if (startTickCount == 0 && modifiedKind(record.type())) {
            record.changeSliderValue1(modifyValueAxis1(record.valueFloat1()));
            if (record.type() == ctrlType::ACCELERO) {
                record.changeSliderValue2(modifyValueAxis2(record.valueFloat2()));
            } else if (record.type() == ctrlType::SLIDER_2D) {
                record.changeSliderValue2(modifyValueAxis2(record.valueFloat2()));
                record.changeSliderValue3(modifyValueAxis3(record.valueFloat3()));
            }
        }
        std::shared_ptr<IInputCommandSink> sink;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (onlyRoot != allRoots && i != onlyRoot)
                continue;
            const actionNode* root = children[i].get();
            if (!root)
                continue;
            std::vector<std::int32_t> waits;
            std::vector<commandData> cmds = walk(*root, trigger, record, waits, 0, startTickCount);
            if (!cmds.empty()) {
                if (!sink)
                    sink = actionServices::commandSink();
                if (sink)
                    sink->appendCommand(std::move(cmds));
                else
                    engine::logWarning(
                        "actionBlock " + std::to_string(ID) + ": no command queue; commands dropped");
            }
            if (!waits.empty()) {
                std::sort(waits.begin(), waits.end());
                waits.erase(std::unique(waits.begin(), waits.end()), waits.end());
                std::shared_ptr<reRunPlan> rootPlan = plan ? plan : std::make_shared<reRunPlan>();
                for (std::int32_t w : waits) {
                    const std::int32_t start = saturatedSum(startTickCount, w);
                    if (rootPlan->claim(start))
                        schedule(w, start, i, rootPlan);
                }
            }
        }
    } catch (const std::exception& e) {
        engine::logError("actionBlock " + std::to_string(ID) + ": run stopped: " + e.what());
    } catch (...) {
        engine::logError("actionBlock " + std::to_string(ID) + ": run stopped by an unknown error");
    }
}

} // namespace networkLayer
