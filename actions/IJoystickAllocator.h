// Free virtual-joystick outputs for default action blocks: the project manager implements it.
#pragma once

#include "actions/model/actionEnums.h"
#include "link/installedInstance.h"

#include <cstdint>
#include <vector>

namespace networkLayer {

// Installed by the project manager's joystick bookkeeping; tests install doubles. Main thread.
class IJoystickAllocator {
public:
    // One output handed out: a button fills joyid and jbutton, an axis joyid and jaxis, a hat
    // joyid and povid.
    struct controlBlock {
        std::int32_t joyid { 0 };
        std::int32_t jbutton { 0 };
        axis jaxis { axis::NULL_ };
        std::int32_t povid { 0 };
    };

    virtual ~IJoystickAllocator() = default;
    // Marks that many free buttons, axes and hats used and returns them, buttons first, then
    // axes, then hats; shorter than asked when outputs run out (what it did hand out stays
    // used).
    virtual std::vector<controlBlock> getAndUseFirstUnusedJoyCtrl(
        std::int32_t buttonNumber, std::int32_t axisNumber, std::int32_t POVNumber)
        = 0;

    static inline installedInstance<IJoystickAllocator> instance;
};

} // namespace networkLayer
