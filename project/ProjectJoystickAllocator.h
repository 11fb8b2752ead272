// The project manager's joystick bookkeeping as the default-block builders reach it.
#pragma once

#include "actions/IJoystickAllocator.h"
#include "engine/Handle.h"

class templateGlobalManager;

namespace project {

// Installed by the project manager; main thread. Hands out nothing once the manager is gone.
class ProjectJoystickAllocator : public networkLayer::IJoystickAllocator {
public:
    explicit ProjectJoystickAllocator(engine::Handle<templateGlobalManager> manager);
    std::vector<controlBlock> getAndUseFirstUnusedJoyCtrl(
        std::int32_t buttonNumber, std::int32_t axisNumber, std::int32_t POVNumber) override;

private:
    engine::Handle<templateGlobalManager> manager;
};

} // namespace project
