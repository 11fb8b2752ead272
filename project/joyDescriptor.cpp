// Recounting the virtual-joystick outputs in use.
#include "project/joyDescriptor.h"

#include "actions/model/action.h"

namespace project {

void joyDescriptor::reset()
{
    usedButtons.clear();
    usedButtons.reserve(buttonCount);
    for (std::int32_t id = 1; id <= buttonCount; ++id)
        usedButtons.emplace_back(id, false);
    usedAxis.clear();
    for (std::int32_t a = static_cast<std::int32_t>(networkLayer::axis::X);
         a <= static_cast<std::int32_t>(networkLayer::axis::SL1); ++a)
        usedAxis.emplace_back(static_cast<networkLayer::axis>(a), false);
    usedPov.clear();
    for (std::int32_t id = 1; id <= povCount; ++id)
        usedPov.emplace_back(id, false);
}

void joyDescriptor::setButtonUsed(std::int32_t id)
{
    for (auto& b : usedButtons)
        if (b.id == id) {
            b.used = true;
            return;
        }
}

void joyDescriptor::setAxisUsed(networkLayer::axis jaxis)
{
    for (auto& a : usedAxis)
        if (a.jaxis == jaxis) {
            a.used = true;
            return;
        }
}

void joyDescriptor::setPOVUsed(std::int32_t id)
{
    for (auto& p : usedPov)
        if (p.id == id) {
            p.used = true;
            return;
        }
}

joystickMap makeJoystickList()
{
    joystickMap joysticks;
    for (std::int32_t id = 1; id <= 4; ++id)
        joysticks.emplace(id, joyDescriptor());
    return joysticks;
}

void resetJoystickCtrl(std::vector<std::shared_ptr<networkLayer::actionBlock>>& blocks,
    const std::function<bool(std::int32_t blockID)>& inUse, joystickMap& joysticks)
{
    std::erase_if(blocks, [&](const std::shared_ptr<networkLayer::actionBlock>& b) { return !b || !inUse(b->ID); });
    for (auto& [id, joystick] : joysticks)
        joystick.reset();

    std::vector<const networkLayer::action*> actions;
    actions.reserve(1024);
    for (const auto& block : blocks)
        static_cast<const networkLayer::actionBlock&>(*block).getAllActions(actions);

    auto joystick = [&](std::int32_t id) -> joyDescriptor* {
        auto it = joysticks.find(id);
        return it == joysticks.end() ? nullptr : &it->second;
    };
    using networkLayer::axis;
    using networkLayer::joyCtrlType;
    for (const networkLayer::action* a : actions) {
        if (a->jctrlMode != networkLayer::joyCtrlMode::VJOY)
            continue;
        if (joyDescriptor* j = joystick(a->joyid1)) {
            if (a->jctrlType == joyCtrlType::BUTTON)
                j->setButtonUsed(a->jbutton);
            else if (a->jctrlType == joyCtrlType::POV)
                j->setPOVUsed(a->povid);
            else if (a->jctrlType == joyCtrlType::AXIS && a->jaxis1 != axis::NULL_)
                j->setAxisUsed(a->jaxis1);
        }
        if (joyDescriptor* j = joystick(a->joyid2)) {
            if (a->jctrlType == joyCtrlType::POV)
                j->setButtonUsed(a->jbutton);
            else if (a->jctrlType == joyCtrlType::AXIS && a->jaxis2 != axis::NULL_)
                j->setAxisUsed(a->jaxis2);
        }
        if (joyDescriptor* j = joystick(a->joyid3))
            if (a->jctrlType == joyCtrlType::AXIS && a->jaxis3 != axis::NULL_)
                j->setAxisUsed(a->jaxis3);
    }
}

} // namespace project
