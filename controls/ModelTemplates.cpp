// Building the model widget's and a model's objects.
#include "controls/ModelTemplates.h"

#include "controls/MeshHolderScript.h"
#include "controls/MeshRendererQEV.h"
#include "controls/SwapRenderingMode.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace controls {

// Builds object trees on demand: a shell::ObjectTemplate pairs a name with a build function, and
// no scene object exists until that function is called with a scene. Each build first creates the
// objects and their components, then stores handles to them in the controlling script, so that the
// script need not search for its parts by name. The lambdas capture nothing, so repeated builds
// share no state. The widget's tree starts with an empty model list; the models come from the
// second template.
shell::ObjectTemplate meshRendererTemplate()
{
    shell::ObjectTemplate t;
    t.name = "MeshRendererQEV";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("MeshRendererQEV");
        auto* image = root->addComponent<engine::ui::Image>();
        auto* group = root->addComponent<engine::ui::CanvasGroup>();
        auto* widget = root->addComponent<MeshRendererQEV>();

        engine::SceneObject* area = scene.createUiObject("RenderTexture", root);
        // Anchors on the parent's corners with a zero size delta keep this area exactly as large
        // as the root, so the picture follows the widget's size without further layout code.
        area->rectTransform()->setAnchors({ 0, 0 }, { 1, 1 });
        area->rectTransform()->setPivot({ 0, 1 });
        area->rectTransform()->setSizeDelta({ 0, 0 });
        area->rectTransform()->setAnchoredPosition({ 0, 0 });
        auto* raw = area->addComponent<engine::ui::RawImage>();

        engine::SceneObject* list = scene.createUiObject("MeshHolderList", root);
        list->rectTransform()->setSizeDelta({ 0, 0 });

        // Camera and lights hang under a rig of their own, beside the model list and not above it,
        // so turning or moving the list does not carry them along.
        engine::SceneObject* rig = scene.createObject("CameraRig", root);
        engine::SceneObject* cameraObject = scene.createObject("PortalCamera", rig);
        auto* camera = cameraObject->addComponent<engine::Camera>();
        engine::SceneObject* mainLight = scene.createObject("DirectionalLight", rig);
        // From above and to the left of the viewer, shining into the scene.
        mainLight->transform().setLocalEulerAngles({ 30, 20, 0 });
        auto* light = mainLight->addComponent<engine::Light>();
        engine::SceneObject* xRay = scene.createObject("XRayLight", rig);
        xRay->transform().setLocalEulerAngles({ -20, -30, 0 });
        auto* xRayLight = xRay->addComponent<engine::Light>();
        // Disabled from the start, so a fresh widget is lit by the main light alone.
        xRayLight->setEnabled(false);

        widget->meshHolderListRT = engine::Handle<engine::RectTransform>(list->rectTransform());
        widget->portalCamera = engine::Handle<engine::Camera>(camera);
        widget->directionalLight = engine::Handle<engine::Light>(light);
        widget->xRayLight = engine::Handle<engine::Light>(xRayLight);
        widget->RenderTextureRectrans = engine::Handle<engine::RectTransform>(area->rectTransform());
        widget->rawImage = engine::Handle<engine::ui::RawImage>(raw);
        widget->imageBackground = engine::Handle<engine::ui::Image>(image);
        widget->canvasGroup = engine::Handle<engine::ui::CanvasGroup>(group);
        return root;
    };
    return t;
}

// The new model has no parent. The caller must put it under a widget's meshHolderListRT, because
// the widget draws and hits only what lies there.
shell::ObjectTemplate meshHolderTemplate()
{
    shell::ObjectTemplate t;
    t.name = "MeshHolder";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* model = scene.createObject("MeshHolder");
        auto* filter = model->addComponent<engine::MeshFilter>();
        auto* collider = model->addComponent<engine::MeshCollider>();
        auto* renderer = model->addComponent<engine::MeshRenderer>();
        // Dereferences the material straight after the renderer is added, so the renderer must
        // already own one at this point.
        SwapRenderingMode::ChangeRenderMode(*renderer->material, SwapRenderingMode::BlendMode::Opaque);
        auto* holder = model->addComponent<MeshHolderScript>();
        holder->meshHolderFilter = engine::Handle<engine::MeshFilter>(filter);
        holder->meshHolderCollider = engine::Handle<engine::MeshCollider>(collider);
        holder->meshHolderRenderer = engine::Handle<engine::MeshRenderer>(renderer);
        return model;
    };
    return t;
}

} // namespace controls
