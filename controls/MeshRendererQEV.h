// The 3D model widget: models drawn by a camera of its own, turned, panned and zoomed by touch, tapped like
// buttons.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"
#include "engine/Signal.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace networkLayer {
class templateCtrl;
}

// The models are the objects under `meshHolderListRT`; only they are drawn and hit, whatever
// render layer the pool gave. A tap (a touch whose pointers never moved past the
// thresholds) on a model runs that model's block with PRESSED at once and RELEASED 0.1 s
// later; every PRESSED sent gets its RELEASED, for the record of the tap, also when a new tap,
// disabling or destroying the widget, or edit mode comes first (a new tap or the end of the
// widget sends it at once). Moves below a threshold add up until they pass it. Mouse
// pointers use the desktop rules (left turns, middle pans), touches the touch rules.
// Main thread only; update() animates every frame while auto rotation or a spin runs.
class MeshRendererQEV : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::DragHandler,
                        public engine::ScrollHandler {
public:
    static constexpr float minFieldOfView = 0.1f;
    static constexpr float maxFieldOfView = 179.9f;
    static constexpr double releaseDelay = 0.1;

    engine::Handle<engine::RectTransform> meshHolderListRT;
    engine::Handle<engine::Camera> portalCamera;
    engine::Handle<engine::Light> directionalLight;
    engine::Handle<engine::RectTransform> RenderTextureRectrans;
    engine::Handle<engine::ui::RawImage> rawImage;
    engine::Handle<engine::ui::Image> imageBackground;
    engine::Handle<engine::Light> xRayLight;
    engine::Handle<engine::RectTransform> gameObjectRT;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;

    bool animationOn { true };
    float animationDelay { 0 };
    float rotationSpeedX { 0 };
    float rotationSpeedY { 0 };
    float rotationSpeedZ { 0 };
    float dragForce { 1 };
    float dragRotationSpeed { 4 };
    float perspectiveZoomSpeed { 0.1f };

    glm::vec2 avgSpeed { 0.0f };
    glm::vec2 pointerDelta { 0.0f };
    int meshLayer { 10 };
    float DRS10 { 0.4f };
    double animStopTimeStamp { 0 };
    bool pointerDown { false };
    bool draged { false };
    std::shared_ptr<networkLayer::templateCtrl> ctrlData;
    glm::vec3 offsetToOriginal { 0.0f };
    std::vector<int> pointerIDList;
    bool zoomMode { false };
    bool dragMode { false };
    engine::Handle<engine::SceneObject> meshRendererBacgroundCVGO;
    double timeFlag { 0 };
    bool requestReleased { false };

    // Raised after a tap on a model: its control ID, and whether a linked panel should show.
    engine::Signal<std::int32_t, bool> OnActivateLinkedPanel;

    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    void onPointerDown(engine::PointerEvent& eventData) override { OnPointerDown(eventData); }
    void onPointerUp(engine::PointerEvent& eventData) override { OnPointerUp(eventData); }
    void onDrag(engine::PointerEvent& eventData) override { OnDrag(eventData); }
    void onScroll(engine::PointerEvent& eventData) override { OnScroll(eventData); }
    void OnPointerDown(engine::PointerEvent& eventData);
    void OnPointerUp(engine::PointerEvent& eventData);
    void OnDrag(engine::PointerEvent& eventData);
    void OnScroll(engine::PointerEvent& eventData);

    // The model under the screen point, or null; ctrlData becomes its record (null on a miss).
    engine::SceneObject* GameObjectHit(const engine::PointerEvent& eventData);
    engine::SceneObject* GameObjectHit(glm::vec2 screenPoint);
    // Runs ctrlData's block with PRESSED (true) or RELEASED (false).
    void OnValueChangedOnToggle(bool value);
    void ActivateXRayLight();
    void BlockRayCast();

    // The target size the widget's rectangle asks for: its rounded size, 256 x 256 when a
    // side is 0 or less.
    glm::ivec2 renderTextureSize() const;
    float fieldOfView() const;

private:
    struct OwedRelease {
        std::shared_ptr<networkLayer::templateCtrl> record;
        bool pressSent { false };
    };
    struct Followed {
        glm::vec2 anchor { 0.0f }; // where the pointer was when its moves last acted
        glm::vec2 current { 0.0f };
        bool touch { true };
    };

    void makeBackground();
    void placeCamera();
    void setFieldOfView(float degrees);
    void turn(float aboutUp, float aboutRight);
    void panTo(glm::vec2 screenPoint);
    std::optional<glm::vec3> localPoint(glm::vec2 screenPoint) const;
    void resize();
    bool runBlock(const std::shared_ptr<networkLayer::templateCtrl>& record, bool pressed);
    void settleOwedRelease();
    void tap(const engine::PointerEvent& eventData);

    std::optional<OwedRelease> owed_;
    std::map<int, Followed> followed_;
    bool started_ { false };
    bool layerTaken_ { false };
    engine::ScopedConnection targetConnection_;
    engine::ScopedConnection resizeConnection_;
};
