// Small action blocks for tests and benchmarks: a joystick button and a joystick axis.
#pragma once

#include "actions/model/actionBlock.h"

#include <memory>
#include <utility>

namespace testsupport {

// A block whose PRESSED root presses joystick 1's button `button` and whose RELEASED root
// releases it.
inline std::shared_ptr<networkLayer::actionBlock> buttonBlock(std::int32_t ID, std::int32_t button)
{
    using namespace networkLayer;
    auto block = std::make_shared<actionBlock>();
    block->ID = ID;
    for (auto [trigger, type] : { std::pair { actionTrigger::PRESSED, actionType::SEND_PRESSED },
             std::pair { actionTrigger::RELEASED, actionType::SEND_RELEASED } }) {
        auto n = std::make_unique<actionNode>();
        n->trigger = trigger;
        auto a = std::make_unique<action>();
        a->type = type;
        a->jctrlMode = joyCtrlMode::VJOY;
        a->joyid1 = 1;
        a->jbutton = button;
        n->actions.push_back(std::move(a));
        block->children.push_back(std::move(n));
    }
    block->resetActionNodeParentHood();
    return block;
}

// A block that sends the control's value on joystick 1's X axis for every value change.
inline std::shared_ptr<networkLayer::actionBlock> axisBlock(std::int32_t ID)
{
    using namespace networkLayer;
    auto block = std::make_shared<actionBlock>();
    block->ID = ID;
    auto n = std::make_unique<actionNode>();
    n->trigger = actionTrigger::VALUE_CHANGED;
    auto a = std::make_unique<action>();
    a->type = actionType::SEND_VALUE;
    a->jctrlMode = joyCtrlMode::VJOY;
    a->joyid1 = 1;
    a->jaxis1 = axis::X;
    n->actions.push_back(std::move(a));
    block->children.push_back(std::move(n));
    block->resetActionNodeParentHood();
    return block;
}

} // namespace testsupport
