// The kind of a Tarvic-mode tag value.
#pragma once

#include <cstdint>

namespace networkLayer {

enum class EMType : int32_t {
    NONE = 0,
    BUTTON = 1,
    AXIS = 2,
    POV = 3,
    TEXT = 4,
    INVENTORY = 5,
    MOUSE_BUTTON = 6,
    MOUSE_COORDINATES = 7,
    MOUSE_SCROLL = 8,
};

} // namespace networkLayer
