// A model row: pickers for its mesh and texture, its render mode, scale and tap target.
#include "editmode/MeshHolderEditParam.h"

#include "controls/MeshHolderScript.h"
#include "controls/MeshRendererQEV.h"
#include "controls/SwapRenderingMode.h"
#include "documents/templateCtrl.h"
#include "editmode/CultureFloat.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"
#include "project/templateGlobalManager.h"

// Binds one row of widgets to one 3D model and its record. start looks up the shared managers,
// fetches the record and shows the stored render mode and tap target through notifying sets, so
// the same handlers that serve the user also apply the stored values to the live model. The
// handlers reach the model's parts through handles and do nothing when the part they need is gone.
void MeshHolderEditParam::start()
{
    if (engine::SceneObject* go = scene().find("ResourcesManagerGO"))
        RM = engine::Handle<ResourcesManager>(go->getComponent<ResourcesManager>());
    templateGlobalManager* tgm = nullptr;
    if (engine::SceneObject* go = scene().find("templateGlobalManagerGO"))
        tgm = go->getComponent<templateGlobalManager>();
    MeshHolderScript* model = meshHolder.get();
    if (!tgm || !model)
        return;
    ctrl = tgm->getControlData(model->object());
    if (engine::ui::Dropdown* d = materialDropdow.get()) {
        if (ctrl->meshMaterial >= 0 && ctrl->meshMaterial <= 2) {
            // Silent first, so that the notifying set below always runs the handler once.
            d->clearValue();
            d->setValue(ctrl->meshMaterial);
        } else {
            engine::logWarning("A model's stored render mode " + std::to_string(ctrl->meshMaterial)
                + " is none of opaque, fade and transparent: the row shows none");
            d->clearValue();
        }
    }
    if (engine::ui::Toggle* t = raycastTargetMesh.get()) {
        // The opposite value goes in silently first, so the notifying set that follows is a real
        // change whichever value is stored.
        t->setIsOnWithoutNotify(!ctrl->meshRaycastTarget);
        t->setIsOn(ctrl->meshRaycastTarget);
    }
}

void MeshHolderEditParam::MeshSwap()
{
    if (ResourcesManager* rm = RM.get())
        if (MeshHolderScript* model = meshHolder.get())
            rm->activateMeshWindow(model, meshHolderParamTitle.get());
}

void MeshHolderEditParam::MeshTextureSwap()
{
    if (ResourcesManager* rm = RM.get())
        if (MeshHolderScript* model = meshHolder.get())
            rm->activateMeshTextureWindow(model);
}

void MeshHolderEditParam::SwapMaterialRenderingModeOpaque(int target)
{
    static constexpr SwapRenderingMode::BlendMode modes[] = { SwapRenderingMode::BlendMode::Opaque,
        SwapRenderingMode::BlendMode::Fade, SwapRenderingMode::BlendMode::Transparent };
    // target indexes the table above, so -1 or 3 must stop here.
    if (target < 0 || target > 2)
        return;
    engine::MeshRenderer* renderer = meshHolderRenderer.get();
    if (!renderer || !renderer->material)
        return;
    SwapRenderingMode::ChangeRenderMode(
        *renderer->material, modes[target], ctrl.get(), mesRendererScript.get());
}

void MeshHolderEditParam::ChangeMeshScale(engine::ui::InputField* scaleIF)
{
    // Until initialised is set, text put into the field while the row is being built does not
    // rescale the model.
    if (!initialised || !scaleIF)
        return;
    const std::optional<float> s = editmode::readCultureFloat(scaleIF->text());
    if (!s || *s == 0)
        return;
    // Only x changes sign: typing 2 gives (-2, 2, 2), and typing -0.5 gives (0.5, -0.5, -0.5).
    if (MeshHolderScript* model = meshHolder.get())
        model->object()->transform().setLocalScale({ -*s, *s, *s });
}

void MeshHolderEditParam::RaycastTarget3DMesh()
{
    engine::ui::Toggle* t = raycastTargetMesh.get();
    if (!t)
        return;
    // The record and the collider are updated independently, so a model without a collider still
    // has its choice recorded.
    if (ctrl)
        ctrl->meshRaycastTarget = t->isOn();
    if (engine::MeshCollider* collider = meshHolderCollider.get())
        collider->setEnabled(t->isOn());
}
