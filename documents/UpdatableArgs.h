// The argument of a server update to a live control; it lives in memory only.
#pragma once

#include "documents/UpdateInventory.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace networkLayer {

// The new value for a control, in the field that fits the control's type; the other fields keep
// their defaults. -1 in a float is an ordinary value; NaN marks an axis the sender did not give.
class UpdatableArgs {
public:
    bool updateBool1 { false };
    std::int32_t updateInt1 { 0 };
    float updateFloat1 { -1 };
    float updateFloat2 { -1 };
    float updateFloat3 { -1 };
    std::optional<std::string> updateString;
    std::shared_ptr<UpdateInventory> updateInventory;
};

} // namespace networkLayer
