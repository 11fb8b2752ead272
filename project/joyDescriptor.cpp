// Recounting the virtual-joystick outputs in use.
#include "project/joyDescriptor.h"

#include "actions/model/action.h"
#include "engine/Log.h"

#include <string>

namespace project {

// Tracks which buttons, axes and hats of each virtual joystick are taken, and hands out free ones.
// A recount through resetJoystickCtrl clears every used flag here and sets it again from the
// actions of the counted blocks. getAndUseFirstUnusedJoyCtrl then reads and sets the same flags,
// so its picks are only as good as the last recount plus the picks made since. The find functions
// return pointers into these lists, and a reset rebuilds the lists, so such a pointer must not be
// kept across a recount.
void joyDescriptor::reset()
{
    usedButtons.clear();
    usedButtons.reserve(buttonCount);
    for (std::int32_t id = 1; id <= buttonCount; ++id)
        usedButtons.emplace_back(id, false);
    usedAxis.clear();
    // The loop casts every integer from X to SL1 inclusive to an axis, so the enum values between
    // them must stay contiguous.
    for (std::int32_t a = static_cast<std::int32_t>(networkLayer::axis::X);
         a <= static_cast<std::int32_t>(networkLayer::axis::SL1); ++a)
        usedAxis.emplace_back(static_cast<networkLayer::axis>(a), false);
    usedPov.clear();
    for (std::int32_t id = 1; id <= povCount; ++id)
        usedPov.emplace_back(id, false);
}

// An id outside the list, such as 0, matches no entry and is ignored; marking the same button
// twice changes nothing.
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

// The two predicates differ in effect: a block failing keep is erased from the caller's vector for
// good, while one failing counted stays there and merely leaves its outputs free.
void resetJoystickCtrl(std::vector<std::shared_ptr<networkLayer::actionBlock>>& blocks,
    const std::function<bool(std::int32_t blockID)>& keep,
    const std::function<bool(std::int32_t blockID)>& counted, joystickMap& joysticks)
{
    // Null blocks go first, tested before keep reads the ID; the counting loop below dereferences
    // every remaining block without a check.
    std::erase_if(
        blocks, [&](const std::shared_ptr<networkLayer::actionBlock>& b) { return !b || !keep(b->ID); });
    for (auto& [id, joystick] : joysticks)
        joystick.reset();

    // A joystick id that isn't in the map yields null, so that part of an action is skipped and no
    // joystick is added.
    auto joystick = [&](std::int32_t id) -> joyDescriptor* {
        auto it = joysticks.find(id);
        return it == joysticks.end() ? nullptr : &it->second;
    };
    using networkLayer::axis;
    using networkLayer::joyCtrlType;
    auto mark = [&](const networkLayer::action* a) {
        if (a->jctrlMode != networkLayer::joyCtrlMode::VJOY)
            return;
        // The action's type decides what each joystick id refers to. A BUTTON action uses only
        // joyid1, while an AXIS action can take one axis on each of the three.
        if (joyDescriptor* j = joystick(a->joyid1)) {
            if (a->jctrlType == joyCtrlType::BUTTON)
                j->setButtonUsed(a->jbutton);
            else if (a->jctrlType == joyCtrlType::POV)
                j->setPOVUsed(a->povid);
            else if (a->jctrlType == joyCtrlType::AXIS && a->jaxis1 != axis::NULL_)
                j->setAxisUsed(a->jaxis1);
        }
        // A POV action can take two outputs: with joyid1 = 1, povid = 2, joyid2 = 3 and jbutton =
        // 5, hat 2 of joystick 1 and button 5 of joystick 3 are both marked.
        if (joyDescriptor* j = joystick(a->joyid2)) {
            if (a->jctrlType == joyCtrlType::POV)
                j->setButtonUsed(a->jbutton);
            else if (a->jctrlType == joyCtrlType::AXIS && a->jaxis2 != axis::NULL_)
                j->setAxisUsed(a->jaxis2);
        }
        if (joyDescriptor* j = joystick(a->joyid3))
            if (a->jctrlType == joyCtrlType::AXIS && a->jaxis3 != axis::NULL_)
                j->setAxisUsed(a->jaxis3);
    };
    // Block by block: gathering every block into one list would make each gathering check
    // against all the actions before it.
    std::vector<const networkLayer::action*> actions;
    actions.reserve(1024);
    for (const auto& block : blocks) {
        if (!counted(block->ID))
            continue;
        actions.clear();
        static_cast<const networkLayer::actionBlock&>(*block).getAllActions(actions);
        for (const networkLayer::action* a : actions)
            mark(a);
    }
}

// Results are grouped by joystick, then by kind. Asking for 2 buttons and 1 axis when the first
// joystick has one free button and a free axis gives button, axis, button, so callers must look at
// which field is set, not at the position.
std::vector<controlBlock> getAndUseFirstUnusedJoyCtrl(
    joystickMap& joysticks, std::int32_t buttonNumber, std::int32_t axisNumber, std::int32_t POVNumber)
{
    std::vector<controlBlock> result;
    std::int32_t buttons = 0, axes = 0, hats = 0;
    for (auto& [joyid, j] : joysticks) {
        // A request for zero of everything stops here at once, with an empty result and no flag
        // changed.
        if (buttons >= buttonNumber && axes >= axisNumber && hats >= POVNumber)
            break;
        for (auto& b : j.usedButtons) {
            if (buttons >= buttonNumber)
                break;
            if (!b.used) {
                // Setting the flag while picking keeps a later call from handing out the same
                // button before the next recount.
                b.used = true;
                result.push_back({ .joyid = joyid, .jbutton = b.id });
                ++buttons;
            }
        }
        for (auto& a : j.usedAxis) {
            if (axes >= axisNumber)
                break;
            if (!a.used) {
                a.used = true;
                result.push_back({ .joyid = joyid, .jaxis = a.jaxis });
                ++axes;
            }
        }
        for (auto& p : j.usedPov) {
            if (hats >= POVNumber)
                break;
            if (!p.used) {
                p.used = true;
                result.push_back({ .joyid = joyid, .povid = p.id });
                ++hats;
            }
        }
    }
    // The caller keeps what it got; a control given fewer outputs than its kind drives is worth
    // a line, since nothing else tells the user why part of it does nothing.
    if (buttons < buttonNumber || axes < axisNumber || hats < POVNumber)
        engine::logWarning("Virtual joysticks ran out of free outputs: asked for "
            + std::to_string(buttonNumber) + " buttons, " + std::to_string(axisNumber) + " axes and "
            + std::to_string(POVNumber) + " hats, got " + std::to_string(buttons) + ", "
            + std::to_string(axes) + " and " + std::to_string(hats));
    return result;
}

namespace {

joyDescriptor* findJoystick(joystickMap& joysticks, std::int32_t joyid)
{
    auto it = joysticks.find(joyid);
    return it == joysticks.end() ? nullptr : &it->second;
}

} // namespace

// Null means either an unknown joystick or an unknown button. The entry is matched by its id, not
// used as an index, since ids start at 1.
buttonBlock* findButton(joystickMap& joysticks, std::int32_t joyid, std::int32_t buttonid)
{
    if (joyDescriptor* j = findJoystick(joysticks, joyid))
        for (auto& b : j->usedButtons)
            if (b.id == buttonid)
                return &b;
    return nullptr;
}

axisBlock* findAxis(joystickMap& joysticks, std::int32_t joyid, networkLayer::axis jaxis)
{
    if (joyDescriptor* j = findJoystick(joysticks, joyid))
        for (auto& a : j->usedAxis)
            if (a.jaxis == jaxis)
                return &a;
    return nullptr;
}

POVBlock* findPOV(joystickMap& joysticks, std::int32_t joyid, std::int32_t povid)
{
    if (joyDescriptor* j = findJoystick(joysticks, joyid))
        for (auto& p : j->usedPov)
            if (p.id == povid)
                return &p;
    return nullptr;
}

} // namespace project
