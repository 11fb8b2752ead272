// Model collider set-up, layer following and record look-up.
#include "controls/MeshHolderScript.h"

#include "controls/LiveControlProject.h"
#include "engine/SceneObject.h"

std::shared_ptr<networkLayer::templateCtrl> MeshHolderScript::MeshHolderHit(const engine::RaycastHit& MeshHit) const
{
    if (!MeshHit.collider || !LiveControlProject::instance)
        return nullptr;
    return LiveControlProject::instance->registeredRecordOf(MeshHit.collider->object());
}

void MeshHolderScript::start()
{
    auto* collider = meshHolderCollider.get();
    auto* filter = meshHolderFilter.get();
    if (!collider || !filter)
        return;
    collider->setSharedMesh(nullptr);
    collider->setSharedMesh(filter->mesh);
}

void MeshHolderScript::onParentChanged()
{
    if (auto* parent = object()->parent())
        object()->setLayer(parent->layer());
}
