// The logged probe ray.
#include "controls/Raybubling.h"

#include "controls/MeshRendererQEV.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

void Raybubling::onPointerDown(engine::PointerEvent& eventData)
{
    auto* widget = getComponent<MeshRendererQEV>();
    if (!widget)
        return;
    // The hit test sets the widget's ctrlData; keep it as it was.
    auto kept = widget->ctrlData;
    engine::SceneObject* hit = widget->GameObjectHit(eventData.position);
    widget->ctrlData = std::move(kept);
    engine::logInfo(hit ? "Ray hit " + hit->name() : std::string("Ray hit nothing"));
}
