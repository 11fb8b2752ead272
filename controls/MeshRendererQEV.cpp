// Gestures, auto rotation, tap hit tests and the render target of the 3D model widget.
#include "controls/MeshRendererQEV.h"

#include "actions/actionBlockRunner.h"
#include "actions/triggerArgs.h"
#include "controls/Edit.h"
#include "controls/LiveControlProject.h"
#include "controls/MeshHolderScript.h"
#include "controls/MeshRendererBackgroundCVExtFunc.h"
#include "controls/PointerHold.h"
#include "controls/ScreenManager.h"
#include "documents/templateCtrl.h"
#include "engine/Engine.h"
#include "engine/InputEvents.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/scene3d/Physics.h"
#include "engine/scene3d/Ray.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace {

// A NaN or infinite value becomes 0, which as a blend weight leaves the first operand unchanged. A
// long frame saturates: 0.25 s times 10 is 2.5 and gives 1, so a blend never overshoots.
float clamp01(double value)
{
    return static_cast<float>(std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 1.0));
}

void setLayerDeep(engine::SceneObject& object, int layer)
{
    object.setLayer(layer);
    for (engine::SceneObject* child : object.children())
        setLayerDeep(*child, layer);
}

// The field of view the camera is placed for: the model list's plane then spans the target's height.
constexpr float placementFieldOfView = 60.0f;

} // namespace

// Sets up in dependency order: the background and layer first, then the camera's masks, roots and
// listeners, and last the render target and camera position, which need the area's size.
void MeshRendererQEV::start()
{
    if (auto* light = xRayLight.get())
        if (auto* main = directionalLight.get())
            light->color = main->color;
    gameObjectRT = engine::Handle<engine::RectTransform>(rectTransform());
    // Must come before the layers are set below, because it creates the background object that
    // setLayerDeep then moves to this widget's layer.
    makeBackground();

    if (LiveControlProject* project = LiveControlProject::instance) {
        meshLayer = project->AvailableMeshLayer();
        // Remembers that the layer came from the project, so that onDestroy gives back only a
        // layer that was really taken. Without a project, meshLayer keeps its preset value.
        layerTaken_ = true;
    }
    if (auto* background = meshRendererBacgroundCVGO.get())
        setLayerDeep(*background, meshLayer);
    if (auto* list = meshHolderListRT.get())
        for (engine::SceneObject* child : list->object()->children())
            setLayerDeep(*child, meshLayer);
    // A mask with just this widget's layer bit, used for the camera and both lights.
    const unsigned int mask = engine::layerBit(meshLayer);
    if (auto* camera = portalCamera.get()) {
        camera->cullingMask = mask;
        // Drawing and hits are kept to this widget's own models and lights, which also holds
        // when widgets share a layer.
        if (auto* list = meshHolderListRT.get())
            camera->drawRoot = list->object()->handle();
        if (auto* rig = camera->object()->parent())
            camera->lightRoot = rig->handle();
        // Connected before the first setTargetTexture below, so the image is already listening
        // when that texture arrives. The lambda holds a handle, because the image may be gone when
        // a later change comes.
        engine::Handle<engine::ui::RawImage> shown = rawImage;
        targetConnection_ = camera->targetTextureChanged.connect(
            this, [shown](const std::shared_ptr<engine::render::RenderTexture>& texture) {
                if (auto* image = shown.get())
                    image->setRenderTexture(texture);
            });
    }
    for (auto* light : { directionalLight.get(), xRayLight.get() })
        if (light)
            light->cullingMask = mask;
    BlockRayCast();
    // Set before resize is connected, since resize creates no target while this is false.
    started_ = true;
    if (auto* area = RenderTextureRectrans.get()) {
        engine::Handle<MeshRendererQEV> self(this);
        resizeConnection_ = area->sizeChanged.connect(this, [self] {
            if (auto* widget = self.get())
                widget->resize();
        });
    }
    if (auto* camera = portalCamera.get()) {
        const glm::ivec2 size = renderTextureSize();
        camera->setTargetTexture({ size.x, size.y, true, 2 });
    }
    placeCamera();
}

glm::ivec2 MeshRendererQEV::renderTextureSize() const
{
    // The fallback replaces both sides together. An area of 300.4 by 199.6 gives 300 by 200, but
    // 0.4 by 100 rounds to a zero width and gives 256 by 256. A side that is not finite counts as
    // zero.
    glm::ivec2 size(256, 256);
    if (auto* area = RenderTextureRectrans.get()) {
        const glm::vec2 s = area->rect().size;
        const glm::ivec2 rounded(static_cast<int>(std::lround(std::isfinite(s.x) ? s.x : 0.0f)),
            static_cast<int>(std::lround(std::isfinite(s.y) ? s.y : 0.0f)));
        if (rounded.x > 0 && rounded.y > 0)
            size = rounded;
    }
    return size;
}

void MeshRendererQEV::resize()
{
    auto* camera = portalCamera.get();
    if (!camera)
        return;
    // Released before the size is looked at, so a collapsed area holds no render target. Unlike
    // start, this path does not fall back to 256 by 256; the next change to a real size creates
    // the target again.
    camera->releaseTargetTexture();
    auto* area = RenderTextureRectrans.get();
    if (!area || !started_)
        return;
    const glm::vec2 s = area->rect().size;
    if (!(std::lround(s.x) > 0 && std::lround(s.y) > 0))
        return;
    const glm::ivec2 size = renderTextureSize();
    camera->setTargetTexture({ size.x, size.y, true, 2 });
    placeCamera();
}

void MeshRendererQEV::placeCamera()
{
    auto* camera = portalCamera.get();
    auto* area = RenderTextureRectrans.get();
    if (!camera || !area)
        return;
    // Moves the camera's parent when there is one, which start also uses as the light root, so
    // camera and lights keep their arrangement. The centre is worked out in the widget's space,
    // which suits a rig placed directly under the widget.
    engine::SceneObject* rig = camera->object()->parent() ? camera->object()->parent() : camera->object();
    const engine::Rect rect = area->rect();
    const glm::vec3 world = area->transform().transformPoint(glm::vec3(rect.center(), 0.0f));
    const glm::vec3 centre = transform().inverseTransformPoint(world);
    const float height = rect.size.y > 0.0f ? rect.size.y : 256.0f;
    // Half the height over the tangent of half the angle: a height of 600 gives 300 / 0.577, about
    // 520 units. The constant angle is used, not the camera's current one, so a resize keeps the
    // user's zoom.
    const float distance = height * 0.5f / std::tan(glm::radians(placementFieldOfView * 0.5f));
    // The camera looks along +z at the model list's plane.
    rig->transform().setLocalPosition(glm::vec3(centre.x, centre.y, -distance));
    camera->farClipPlane = distance * 10.0f + 1000.0f;
    // The near plane grows with the distance: about 5.2 at 520 units, while at 17 units the floor
    // of 0.3 applies.
    camera->nearClipPlane = std::max(0.3f, distance * 0.01f);
}

void MeshRendererQEV::makeBackground()
{
    engine::Scene& s = scene();
    engine::SceneObject* background = nullptr;
    engine::ui::Image* image = nullptr;
    s.build([&] {
        background = s.createUiObject("meshRendererBacgroundCV");
        background->addComponent<MeshRendererBackgroundCVExtFunc>();
        image = background->addComponent<engine::ui::Image>();
    });
    auto* rect = background->rectTransform();
    rect->setPivot({ 0, 0 });
    rect->setAnchors({ 0.5f, 0.5f }, { 0.5f, 0.5f });
    // The look is copied from the original image before imageBackground is pointed at the new one.
    // From then on, changes made through that handle reach the picture the camera draws.
    if (auto* original = imageBackground.get()) {
        image->setSprite(original->sprite());
        image->setColor(original->color());
    }
    image->setRaycastTarget(false);
    imageBackground = engine::Handle<engine::ui::Image>(image);
    meshRendererBacgroundCVGO = background->handle();
    // The background object is under no canvas, so only the widget's camera draws it.
    if (auto* camera = portalCamera.get()) {
        engine::Handle<engine::ui::Image> shown(image);
        // Runs when the camera draws and fits the image to the target's pixel size each time, so a
        // resize needs no extra step here. Once the image is gone it draws nothing.
        camera->backgroundPainter = [shown](engine::render::DrawList& list, glm::ivec2 size) {
            auto* img = shown.get();
            if (!img)
                return;
            img->object()->rectTransform()->setSizeDelta(glm::vec2(size));
            list.beginCanvas(0);
            img->emit(list, engine::ui::DrawContext {});
            list.endCanvas();
        };
    }
}

float MeshRendererQEV::fieldOfView() const
{
    auto* camera = portalCamera.get();
    return camera ? camera->fieldOfView() : 60.0f;
}

void MeshRendererQEV::setFieldOfView(float degrees)
{
    auto* camera = portalCamera.get();
    if (!camera || !std::isfinite(degrees))
        return;
    // Pinch and scroll both zoom through this clamp, so neither can push the angle out of range.
    camera->setFieldOfView(std::clamp(degrees, minFieldOfView, maxFieldOfView));
}

void MeshRendererQEV::turn(float aboutUp, float aboutRight)
{
    auto* list = meshHolderListRT.get();
    auto* own = gameObjectRT.get();
    if (!list || !own || !std::isfinite(aboutUp) || !std::isfinite(aboutRight))
        return;
    // The axes come from the widget, not from the models, so a sideways drag turns the models
    // sideways on screen however they already stand. The new rotations are therefore multiplied in
    // front of the current one.
    const glm::vec3 up = glm::normalize(own->transform().transformDirection(glm::vec3(0, 1, 0)));
    const glm::vec3 right = glm::normalize(own->transform().transformDirection(glm::vec3(1, 0, 0)));
    const glm::quat turned = glm::angleAxis(glm::radians(aboutRight), right)
        * glm::angleAxis(glm::radians(aboutUp), up) * list->transform().rotation();
    // Normalised at each step, or rounding errors from many small turns would build up and distort
    // the rotation.
    list->transform().setRotation(glm::normalize(turned));
}

std::optional<glm::vec3> MeshRendererQEV::localPoint(glm::vec2 screenPoint) const
{
    auto* own = rectTransform();
    if (!own)
        return std::nullopt;
    const auto local = own->screenPointToLocalPoint(screenPoint);
    if (!local || !std::isfinite(local->x) || !std::isfinite(local->y))
        return std::nullopt;
    return glm::vec3(*local, 0.0f);
}

void MeshRendererQEV::panTo(glm::vec2 screenPoint)
{
    auto* list = meshHolderListRT.get();
    const auto local = localPoint(screenPoint);
    if (!list || !local)
        return;
    // The offset was taken at the press, so the models don't jump to the pointer. With the list at
    // x 50 and a press at x 10 the offset is 40; moving to x 30 puts the list at 70. The offset
    // also carries the list's depth, as the local point has z 0.
    list->transform().setLocalPosition(*local + offsetToOriginal);
}

void MeshRendererQEV::update()
{
    const engine::Time& time = engine()->time();
    const double dt = time.deltaTime();
    if (auto* light = xRayLight.get())
        if (auto* main = directionalLight.get())
            light->color = main->color;
    if (pointerDown) {
        // Smooths the drag into the speed used after release. At 0.02 s the weight is 0.2, so a
        // movement of 10 lifts a speed of 0 to 2; a still frame then lowers it to 1.6.
        avgSpeed = glm::mix(avgSpeed, pointerDelta, clamp01(dt * 10.0));
        // Consumed once per frame, so a finger held still before lifting lets the speed die away.
        pointerDelta = glm::vec2(0.0f);
    } else if (animationOn && time.fixedTime() >= animStopTimeStamp + animationDelay) {
        // Reached only once the delay since the last release has passed, measured in fixed time.
        // Until then the branch below lets the drag's spin fade. X and Y speeds turn about the
        // widget's axes, Z about the list's own forward axis.
        turn(rotationSpeedX * static_cast<float>(dt), 0.0f);
        turn(0.0f, rotationSpeedY * static_cast<float>(dt));
        if (auto* list = meshHolderListRT.get()) {
            const glm::vec3 forward
                = glm::normalize(list->transform().transformDirection(glm::vec3(0, 0, 1)));
            const float angle = rotationSpeedZ * static_cast<float>(dt);
            if (std::isfinite(angle))
                list->transform().setRotation(glm::normalize(
                    glm::angleAxis(glm::radians(angle), forward) * list->transform().rotation()));
        }
    } else {
        // The leftover speed shrinks toward zero and is applied with the same signs and factor as
        // a drag, so the spin continues in the direction of the finger.
        avgSpeed = glm::mix(avgSpeed, glm::vec2(0.0f), clamp01(dt * dragForce));
        turn(-(DRS10 * avgSpeed.x), DRS10 * avgSpeed.y);
    }
    // This delay runs on ordinary time from the tap, not on the fixed time used for the auto
    // rotation.
    if (requestReleased && time.time() - timeFlag > releaseDelay)
        settleOwedRelease();
    // Turning by itself, following a finger, a spin fading out and an owed release all need
    // the next frame; a model at rest lets the loop sleep.
    if (pointerDown || animationOn || requestReleased || glm::length(avgSpeed) > 1e-3f)
        requestFrames();
}

void MeshRendererQEV::OnPointerDown(engine::PointerEvent& eventData)
{
    // Only the first pointer starts a gesture. A second one joins it without resetting the speed
    // or the pan offset.
    if (pointerIDList.empty()) {
        pointerDown = true;
        avgSpeed = pointerDelta = glm::vec2(0.0f);
        if (auto* list = meshHolderListRT.get())
            if (const auto local = localPoint(eventData.position))
                offsetToOriginal = list->transform().localPosition() - *local;
    }
    // At most two different pointers are followed, and the list and the map gain and lose entries
    // together. Ids from 0 upward count as touches, negative ones as mouse buttons.
    if (pointerIDList.size() < 2
        && std::find(pointerIDList.begin(), pointerIDList.end(), eventData.pointerId)
            == pointerIDList.end()) {
        pointerIDList.push_back(eventData.pointerId);
        followed_[eventData.pointerId] = { eventData.position, eventData.position, eventData.pointerId >= 0 };
    }
}

void MeshRendererQEV::OnDrag(engine::PointerEvent& eventData)
{
    auto it = followed_.find(eventData.pointerId);
    if (it == followed_.end())
        return;
    // Refreshed at each drag event, so a changed dragRotationSpeed takes effect with the next one;
    // update uses the same factor for the fading spin.
    DRS10 = dragRotationSpeed / 10.0f;
    Followed& moved = it->second;
    moved.current = eventData.position;
    const auto rotate = [&](glm::vec2 movement) {
        draged = true;
        // Replaced, not added up: with several moves in a frame each one turns the models at once,
        // but only the last feeds the average speed.
        pointerDelta = movement;
        turn(-(DRS10 * movement.x), DRS10 * movement.y);
    };

    // Two fingers make a pinch or a pan; two mouse buttons (or a finger and the mouse) move as one pointer.
    if (pointerIDList.size() == 2 && followed_[pointerIDList[0]].touch && followed_[pointerIDList[1]].touch) {
        Followed& first = followed_[pointerIDList[0]];
        Followed& second = followed_[pointerIDList[1]];
        const float previous = glm::distance(first.anchor, second.anchor);
        const float current = glm::distance(first.current, second.current);
        // The first change of 4 or more chooses zoom or pan, and the choice holds until every
        // pointer is up. Anchors move only when a step is taken, so slow movements add up. Fingers
        // going from 200 to 210 apart change the angle by -10 times the zoom speed.
        if ((std::fabs(previous - current) >= 4.0f && !dragMode) || zoomMode) {
            zoomMode = true;
            draged = true;
            setFieldOfView(fieldOfView() + (previous - current) * perspectiveZoomSpeed);
            first.anchor = first.current;
            second.anchor = second.current;
        } else if ((glm::distance(first.current, first.anchor) >= 4.0f && !zoomMode) || dragMode) {
            // The pan is judged by and follows the first finger only; both anchors still move
            // along.
            dragMode = true;
            draged = true;
            panTo(first.current);
            first.anchor = first.current;
            second.anchor = second.current;
        }
        // Two touches never rotate, even while their movement is below both thresholds.
        return;
    }
    if (!moved.touch) {
        const glm::vec2 movement = moved.current - moved.anchor;
        // Moved before the button is checked. Movement with the right button is dropped and does
        // not set draged, so on its own such a press still ends as a tap.
        moved.anchor = moved.current;
        if (eventData.pointerId == engine::mouseMiddlePointer) {
            draged = true;
            panTo(eventData.position);
            return;
        }
        if (eventData.pointerId != engine::mouseLeftPointer || movement == glm::vec2(0.0f))
            return;
        rotate(movement);
        return;
    }
    const glm::vec2 movement = moved.current - moved.anchor;
    // Small touch jitter stays a tap. Moves of 2 and then 2 in one direction reach 4, and the
    // whole 4 is then applied.
    if (glm::length(movement) < 3.0f)
        return; // kept: later moves add to it
    moved.anchor = moved.current;
    rotate(movement);
}

void MeshRendererQEV::OnScroll(engine::PointerEvent& eventData)
{
    setFieldOfView(fieldOfView() + eventData.scrollDelta.y);
}

void MeshRendererQEV::OnPointerUp(engine::PointerEvent& eventData)
{
    auto it = std::find(pointerIDList.begin(), pointerIDList.end(), eventData.pointerId);
    if (it == pointerIDList.end())
        return; // a pointer the widget never followed ends nothing and taps nothing
    pointerIDList.erase(it);
    followed_.erase(eventData.pointerId);
    // The gesture ends with the last pointer. Until then its modes and draged stay, so lifting one
    // finger of a pinch can't turn into a tap.
    if (!pointerIDList.empty())
        return;
    pointerDown = false;
    // Starts the wait before auto rotation resumes, after taps and drags alike.
    animStopTimeStamp = engine()->time().fixedTime();
    if (!draged && !eventData.cancelled)
        tap(eventData);
    draged = zoomMode = dragMode = false;
}

void MeshRendererQEV::tap(const engine::PointerEvent& eventData)
{
    // The previous tap's release goes out first; otherwise its record in owed_ would be
    // overwritten and its block would stay pressed.
    settleOwedRelease();
    engine::SceneObject* hit = GameObjectHit(eventData);
    // Holds its own reference to the record, so the release reaches the block that was pressed
    // even if a later hit test changes ctrlData. A tap that misses stores a null record, for which
    // settling only writes a log line.
    OwedRelease owed { ctrlData, false };
    if (hit && ctrlData) {
        // Stays false in edit mode or when no block was found, and then no release is sent either.
        owed.pressSent = !Edit::editMode && runBlock(ctrlData, true);
    }
    // Recorded before the go-to-screen, which may hide the widget and so send the release at once.
    timeFlag = engine()->time().time();
    requestReleased = true;
    owed_ = owed;
    if (hit) {
        // Kept locally so that the event below still names the tapped model if the screen change
        // leads to ctrlData being replaced.
        auto record = ctrlData;
        if (!Edit::editMode)
            if (auto* holder = hit->getComponent<MeshHolderScript>(); holder && holder->ScreenNavToggle)
                if (ScreenManager* screens = ScreenManager::SCMStatic.get())
                    screens->ChangeActiveScreenIndex(holder->ToScreen);
        if (record)
            OnActivateLinkedPanel.emit(
                record->ID, eventData.button == engine::PointerButton::Right && Edit::editMode);
    }
}

void MeshRendererQEV::settleOwedRelease()
{
    requestReleased = false;
    // Taken out and cleared before the block runs, so a nested call, such as one from onDisable,
    // finds nothing owed and the release is sent at most once.
    std::optional<OwedRelease> owed = std::move(owed_);
    owed_.reset();
    if (!owed)
        return;
    if (!owed->record) {
        engine::logInfo("Error: ctrlData not defined");
        return;
    }
    if (owed->pressSent)
        runBlock(owed->record, false);
}

engine::SceneObject* MeshRendererQEV::GameObjectHit(const engine::PointerEvent& eventData)
{
    return GameObjectHit(eventData.position);
}

engine::SceneObject* MeshRendererQEV::GameObjectHit(glm::vec2 screenPoint)
{
    // Cleared first, so after any miss ctrlData is null instead of naming the model from an
    // earlier hit.
    ctrlData = nullptr;
    auto* area = RenderTextureRectrans.get();
    auto* camera = portalCamera.get();
    auto* list = meshHolderListRT.get();
    if (!area || !camera || !list)
        return nullptr;
    const auto local = area->screenPointToLocalPoint(screenPoint);
    const engine::Rect rect = area->rect();
    if (!local || !(rect.size.x > 0.0f) || !(rect.size.y > 0.0f) || !rect.contains(*local))
        return nullptr;
    // Maps the point to a share of the area and then to target pixels. In an area from -200 to
    // 200, x 100 gives 0.75; with a target 800 pixels wide that is pixel 600.
    const float u = (local->x - rect.min.x) / rect.size.x;
    const float v = (local->y - rect.min.y) / rect.size.y;
    const glm::vec2 pixel(
        u * static_cast<float>(camera->pixelWidth()), v * static_cast<float>(camera->pixelHeight()));
    // The ray is tested against this widget's model list only, so a model of another widget on the
    // same layer can't be hit.
    const auto hit = engine::raycast(*list->object(), camera->screenPointToRay(pixel));
    if (!hit)
        return nullptr;
    engine::SceneObject* model = hit->collider->object();
    engine::logInfo(model->name());
    if (LiveControlProject* project = LiveControlProject::instance)
        ctrlData = project->registeredRecordOf(model);
    return model;
}

// Returns true only when a trigger was raised. A tap relies on this to decide whether it owes a
// release.
bool MeshRendererQEV::runBlock(const std::shared_ptr<networkLayer::templateCtrl>& record, bool pressed)
{
    LiveControlProject* project = LiveControlProject::instance;
    if (!record || !project)
        return false;
    auto block = project->actionBlockOf(record->actionBlockID);
    if (!block)
        return false;
    networkLayer::actionBlockRunner::raise(std::move(block),
        pressed ? networkLayer::actionTrigger::PRESSED : networkLayer::actionTrigger::RELEASED,
        networkLayer::triggerArgs::getButtonArgs(pressed, record->ID));
    return true;
}

// Acts on the record left by the latest hit test. The value itself picks press or release, so
// nothing is stored for later.
void MeshRendererQEV::OnValueChangedOnToggle(bool value)
{
    if (!ctrlData) {
        engine::logInfo("Error: ctrlData not defined");
        return;
    }
    if (Edit::editMode)
        return;
    runBlock(ctrlData, value);
}

void MeshRendererQEV::ActivateXRayLight()
{
    auto* light = xRayLight.get();
    auto* list = meshHolderListRT.get();
    if (!light || !list)
        return;
    bool fade = false;
    // One renderer whose material is named "Fade" is enough to switch the light on; with none it
    // is switched off.
    for (auto* renderer : list->object()->getComponentsInChildren<engine::MeshRenderer>(true))
        fade = fade || (renderer->material && renderer->material->name == "Fade");
    light->setEnabled(fade);
}

void MeshRendererQEV::BlockRayCast()
{
    controls::blockRaysUnlessPaletteEntry(*this, canvasGroup.get());
}

void MeshRendererQEV::onDisable()
{
    // Sent now instead of waiting for update's delay. The pointers are forgotten as well, so a
    // gesture cut short can't block or colour the next press.
    settleOwedRelease();
    pointerIDList.clear();
    followed_.clear();
    pointerDown = draged = zoomMode = dragMode = false;
}

void MeshRendererQEV::onDestroy()
{
    // Does nothing if onDisable already settled the release, as owed_ is then empty.
    settleOwedRelease();
    if (layerTaken_ && LiveControlProject::instance)
        LiveControlProject::instance->FreedMeshLayer(meshLayer);
    layerTaken_ = false;
    // The background was created without a parent, so it has to be destroyed explicitly here.
    if (auto* background = meshRendererBacgroundCVGO.get())
        background->destroy();
    if (auto* camera = portalCamera.get())
        camera->backgroundPainter = nullptr;
}
