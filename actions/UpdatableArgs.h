// The argument record of a server or set-action update to a live control.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace networkLayer {

class UpdateInventory;

// Memory only, never written. A float the sender does not set stays -1.
class UpdatableArgs {
public:
    bool updateBool1 = false;
    std::int32_t updateInt1 = 0;
    float updateFloat1 = -1;
    float updateFloat2 = -1;
    float updateFloat3 = -1;
    std::optional<std::string> updateString;
    std::shared_ptr<const UpdateInventory> updateInventory;
};

} // namespace networkLayer
