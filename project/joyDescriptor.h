// What the project's action blocks use of the four virtual joysticks.
#pragma once

#include "actions/IJoystickAllocator.h"
#include "actions/model/actionBlock.h"
#include "actions/model/inputTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace project {

struct buttonBlock {
    std::int32_t id { 0 };
    bool used { false };
    buttonBlock(std::int32_t idArg, bool usedArg)
        : id(idArg)
        , used(usedArg)
    { }
};

struct axisBlock {
    networkLayer::axis jaxis { networkLayer::axis::NULL_ };
    bool used { false };
    axisBlock(networkLayer::axis jaxisArg, bool usedArg)
        : jaxis(jaxisArg)
        , used(usedArg)
    { }
};

struct POVBlock {
    std::int32_t id { 0 };
    bool used { false };
    POVBlock(std::int32_t idArg, bool usedArg)
        : id(idArg)
        , used(usedArg)
    { }
};

// One output handed out: a button fills joyid and jbutton, an axis joyid and jaxis, a hat
// joyid and povid.
using controlBlock = networkLayer::IJoystickAllocator::controlBlock;

// One virtual joystick: 128 buttons, the eight axes X to SL1 and four hats.
class joyDescriptor {
public:
    static constexpr std::int32_t buttonCount = 128;
    static constexpr std::int32_t povCount = 4;

    joyDescriptor() { reset(); }

    std::vector<buttonBlock> usedButtons;
    std::vector<axisBlock> usedAxis;
    std::vector<POVBlock> usedPov;

    // Every slot free again.
    void reset();
    // Nothing for a slot that does not exist.
    void setButtonUsed(std::int32_t id);
    void setAxisUsed(networkLayer::axis jaxis);
    void setPOVUsed(std::int32_t id);
};

// The four joysticks under their numbers 1 to 4, visited in that order.
using joystickMap = std::map<std::int32_t, joyDescriptor>;
joystickMap makeJoystickList();

// Drops every block of `blocks` for which `keep` answers false (by position, so the block
// that moves up is examined next), frees every slot and marks again each output that a
// VJOY action drives in the remaining blocks for which `counted` answers true.
void resetJoystickCtrl(std::vector<std::shared_ptr<networkLayer::actionBlock>>& blocks,
    const std::function<bool(std::int32_t blockID)>& keep,
    const std::function<bool(std::int32_t blockID)>& counted, joystickMap& joysticks);

// Hands out free outputs joystick by joystick from the lowest: on each, buttons in ascending
// id, then axes X to SL1, then hats, until each count is reached. Marks them used. A count of
// 0 or below asks for none; when the joysticks run out the list is shorter than asked, and
// one log line says what was short.
std::vector<controlBlock> getAndUseFirstUnusedJoyCtrl(
    joystickMap& joysticks, std::int32_t buttonNumber, std::int32_t axisNumber, std::int32_t POVNumber);

// The joystick's slot, or none when the joystick or the slot does not exist.
buttonBlock* findButton(joystickMap& joysticks, std::int32_t joyid, std::int32_t buttonid);
axisBlock* findAxis(joystickMap& joysticks, std::int32_t joyid, networkLayer::axis jaxis);
POVBlock* findPOV(joystickMap& joysticks, std::int32_t joyid, std::int32_t povid);

} // namespace project
