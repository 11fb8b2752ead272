// Forwarding the allocator's calls to the project manager.
#include "project/ProjectJoystickAllocator.h"

#include "project/templateGlobalManager.h"

namespace project {

// Relays joystick allocation to the manager through its handle; an empty vector is returned when
// the manager is gone, so callers must check the size before taking the first block.
ProjectJoystickAllocator::ProjectJoystickAllocator(engine::Handle<templateGlobalManager> managerArg)
    : manager(std::move(managerArg))
{ }

std::vector<controlBlock> ProjectJoystickAllocator::getAndUseFirstUnusedJoyCtrl(
    std::int32_t buttonNumber, std::int32_t axisNumber, std::int32_t POVNumber)
{
    templateGlobalManager* m = manager.get();
    return m ? m->getAndUseFirstUnusedJoyCtrl(buttonNumber, axisNumber, POVNumber)
             : std::vector<controlBlock> {};
}

} // namespace project
