// The tilt control's smoothing, mapping and its count at the hardware manager.
#include "controls/AcceleroAngle.h"

#include "controls/Edit.h"
#include "controls/canvasGroupResetValues.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "shell/HardwareManager.h"

#include <algorithm>
#include <cmath>

namespace {

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

void letTouchesThrough(engine::ui::Slider* bar)
{
    if (!bar)
        return;
    engine::SceneObject* o = bar->object();
    auto* group = o->getComponent<engine::ui::CanvasGroup>();
    if (!group)
        group = o->addComponent<engine::ui::CanvasGroup>();
    group->blocksRaycasts = false;
    // And again after a drag in edit mode, which makes the control's groups block.
    auto* values = o->getComponent<canvasGroupResetValues>();
    if (!values)
        values = o->addComponent<canvasGroupResetValues>();
    values->InterractableValue = group->interactable;
    values->BlockRaycastValue = false;
    values->IgnoreParentGroupsValue = group->ignoreParentGroups;
}

} // namespace

float AcceleroAngle::mapped(float accel, float center, float range, bool invert)
{
    float r;
    if (range == 0)
        r = accel >= center ? 1.0f : 0.0f;
    else
        r = clamp01((accel - (center - range / 2)) / range);
    return invert ? 1 - r : r;
}

void AcceleroAngle::showOnBars(float x, float z)
{
    if (auto* bar = sliderX.get())
        bar->setValueWithoutNotify(x);
    if (auto* bar = sliderZ.get())
        bar->setValueWithoutNotify(z);
}

void AcceleroAngle::start()
{
    letTouchesThrough(sliderX.get());
    letTouchesThrough(sliderZ.get());
    const engine::Engine* e = engine();
    IsHandheld = e && e->input().isHandheld();
    showOnBars(0.5f, 0.5f);
}

void AcceleroAngle::update()
{
    if (Edit::editMode || !IsHandheld)
        return;
    shell::HardwareManager* hardware = shell::HardwareManager::hMStatic.get();
    if (!hardware)
        return;
    const glm::vec3 reading = hardware->acceleration;
    // A reading that is not a number would stay in the smoothing for good: it is skipped.
    if (std::isfinite(reading.x) && std::isfinite(reading.y) && std::isfinite(reading.z))
        inputAcceleration = reading;
    accelX = clamp01((1 - smoothX) * accelX + smoothX * (inputAcceleration.x + 1) / 2);
    accelZ = clamp01((1 - smoothZ) * accelZ + smoothZ * (inputAcceleration.z + 1) / 2);
    newXVal = mapped(accelX, centerX, rangeX, InvertX);
    newZVal = mapped(accelZ, centerZ, rangeZ, InvertZ);
    showOnBars(newXVal, newZVal);
    OnValueChanged(newXVal, newZVal);
    requestFrames();
}

void AcceleroAngle::onEnable()
{
    if (shell::HardwareManager* hardware = shell::HardwareManager::hMStatic.get()) {
        ++hardware->activeAcceleroCTRlTemplate;
        counted = true;
    }
}

void AcceleroAngle::onDisable()
{
    // Only a count this control added is taken back, so a manager that came later never
    // goes below the controls it saw.
    if (shell::HardwareManager* hardware = shell::HardwareManager::hMStatic.get(); hardware && counted)
        hardware->activeAcceleroCTRlTemplate = std::max(0, hardware->activeAcceleroCTRlTemplate - 1);
    counted = false;
    OnValueChanged(0.5f, 0.5f);
}
