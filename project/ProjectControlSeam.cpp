// Forwarding of the live controls' calls to the project manager.
#include "project/ProjectControlSeam.h"

#include "project/templateGlobalManager.h"

namespace project {

ProjectControlSeam::ProjectControlSeam(engine::Handle<templateGlobalManager> manager)
    : manager(std::move(manager))
{ }

std::shared_ptr<networkLayer::templateCtrl> ProjectControlSeam::getControlData(engine::SceneObject& object)
{
    // Only registered controls: the manager's own lookup would answer a detached record.
    const GOInfos* info = manager ? manager->getFullControlData(&object) : nullptr;
    return info ? info->data : nullptr;
}

std::shared_ptr<const networkLayer::actionBlock> ProjectControlSeam::getActionBlock(std::int32_t ID)
{
    return manager ? manager->getActionBlock(ID) : nullptr;
}

int ProjectControlSeam::AvailableMeshLayer()
{
    return manager ? manager->AvailableMeshLayer() : 10;
}

void ProjectControlSeam::FreedMeshLayer(int layer)
{
    if (manager)
        manager->FreedMeshLayer(layer);
}

} // namespace project
