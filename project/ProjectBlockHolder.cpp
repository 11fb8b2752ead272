// Forwarding the block holder's calls to the project manager.
#include "project/ProjectBlockHolder.h"

#include "project/templateGlobalManager.h"

namespace project {

// Passes action-block requests to the manager, looking its handle up afresh on each call so that a
// destroyed manager is noticed.
ProjectBlockHolder::ProjectBlockHolder(engine::Handle<templateGlobalManager> managerArg)
    : manager(std::move(managerArg))
{ }

std::int32_t ProjectBlockHolder::getNewActionBlockID()
{
    templateGlobalManager* m = manager.get();
    // -1 stands for no ID and matches the initial actionBlockID of a registry view entry, so
    // callers must check for it before using the result.
    return m ? m->getNewActionBlockID() : -1;
}

std::shared_ptr<networkLayer::actionBlock> ProjectBlockHolder::getActionBlock(std::int32_t ID)
{
    templateGlobalManager* m = manager.get();
    return m ? m->getActionBlock(ID) : nullptr;
}

void ProjectBlockHolder::updateActionBlock(std::shared_ptr<networkLayer::actionBlock> block)
{
    if (templateGlobalManager* m = manager.get())
        m->updateActionBlock(std::move(block));
}

} // namespace project
