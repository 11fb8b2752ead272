// Model collider set-up, layer following and record look-up.
#include "controls/MeshHolderScript.h"

#include "controls/LiveControlProject.h"
#include "engine/SceneObject.h"

// Starts from the hit's collider: the object that carries it is what the project looks up. A hit
// without a collider, or no current project, gives null without a look-up.
std::shared_ptr<networkLayer::templateCtrl> MeshHolderScript::MeshHolderHit(
    const engine::RaycastHit& MeshHit) const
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
    // Uses the same clear-then-set order as setColliderMesh, with whatever mesh the filter holds
    // by the first frame.
    collider->setSharedMesh(nullptr);
    collider->setSharedMesh(filter->mesh);
}

void MeshHolderScript::onParentChanged()
{
    // A model moved out to the root keeps the layer it had. The layer is set on this object alone,
    // not on its children.
    if (auto* parent = object()->parent())
        object()->setLayer(parent->layer());
}

std::shared_ptr<engine::Mesh> MeshHolderScript::mesh()
{
    auto* filter = meshHolderFilter.get();
    return filter ? filter->mesh : nullptr;
}

// Changes only the drawn mesh. The collider keeps its old shape until setColliderMesh is called
// too, so hits follow the new shape only after both.
void MeshHolderScript::setMesh(std::shared_ptr<engine::Mesh> mesh)
{
    if (auto* filter = meshHolderFilter.get())
        filter->mesh = std::move(mesh);
}

void MeshHolderScript::setColliderMesh(std::shared_ptr<engine::Mesh> mesh)
{
    // Cleared first: the collider takes the bounds only when its mesh is set.
    if (auto* collider = meshHolderCollider.get()) {
        collider->setSharedMesh(nullptr);
        collider->setSharedMesh(std::move(mesh));
    }
}

std::shared_ptr<engine::Texture2D> MeshHolderScript::mainTexture()
{
    auto* renderer = meshHolderRenderer.get();
    return renderer && renderer->material ? renderer->material->mainTexture : nullptr;
}

void MeshHolderScript::useMaterialCopy(std::shared_ptr<engine::Texture2D> mainTexture)
{
    auto* renderer = meshHolderRenderer.get();
    if (!renderer)
        return;
    // A copy, so that models that shared the material keep their texture.
    auto copy = renderer->material ? std::make_shared<engine::Material>(*renderer->material)
                                   : std::make_shared<engine::Material>();
    // The texture goes onto the copy, so a null one clears it for this model alone.
    copy->mainTexture = std::move(mainTexture);
    renderer->material = std::move(copy);
}
