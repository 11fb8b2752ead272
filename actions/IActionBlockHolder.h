// The loaded project's action blocks as editors of a block reach them: the project manager implements it.
#pragma once

#include "link/installedInstance.h"

#include <cstdint>
#include <memory>

namespace networkLayer {

class actionBlock;

// Installed by the project manager; tests install doubles. Main thread.
class IActionBlockHolder {
public:
    virtual ~IActionBlockHolder() = default;
    // The next action-block identifier (-1 once the counter is exhausted).
    virtual std::int32_t getNewActionBlockID() = 0;
    // The project's block of that ID, or none.
    virtual std::shared_ptr<actionBlock> getActionBlock(std::int32_t ID) = 0;
    // Puts the block in place of the project's block of its ID (appends it when there is none).
    virtual void updateActionBlock(std::shared_ptr<actionBlock> block) = 0;

    static inline installedInstance<IActionBlockHolder> instance;
};

} // namespace networkLayer
