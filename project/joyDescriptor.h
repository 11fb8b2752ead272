// What the project's action blocks use of the four virtual joysticks.
#pragma once

#include "actions/model/actionBlock.h"
#include "connection/inputTypes.h"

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
struct controlBlock {
    std::int32_t joyid { 0 };
    std::int32_t jbutton { 0 };
    networkLayer::axis jaxis { networkLayer::axis::NULL_ };
    std::int32_t povid { 0 };
};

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

// Drops every block of `blocks` for which `inUse` answers false (by position, so the block
// that moves up is examined next), frees every slot and marks again each output that a
// VJOY action of the remaining blocks drives.
void resetJoystickCtrl(std::vector<std::shared_ptr<networkLayer::actionBlock>>& blocks,
    const std::function<bool(std::int32_t blockID)>& inUse, joystickMap& joysticks);

} // namespace project
