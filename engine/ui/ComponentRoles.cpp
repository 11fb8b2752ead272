// The role cache.
#include "engine/ui/ComponentRoles.h"

#include "engine/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <unordered_map>

namespace engine::ui {

const ComponentRoles& rolesOf(engine::Component* c)
{
    static std::unordered_map<const engine::Component*, ComponentRoles> cache;
    // Entries of gone components are swept once the cache has doubled since the last sweep:
    // with more live components than a fixed bound, a sweep at every insert would scan the
    // whole cache for each new component.
    static std::size_t sweepAt = 65536;
    auto it = cache.find(c);
    if (it != cache.end() && it->second.owner.get() == c)
        return it->second;
    if (cache.size() > sweepAt) {
        std::erase_if(cache, [](const auto& e) { return !e.second.owner; });
        sweepAt = std::max<std::size_t>(65536, cache.size() * 2);
    }
    ComponentRoles r;
    r.owner = engine::Handle<engine::Component>(c);
    r.graphic = dynamic_cast<Graphic*>(c);
    r.canvasGroup = dynamic_cast<CanvasGroup*>(c);
    r.canvas = dynamic_cast<engine::Canvas*>(c);
    r.mask = dynamic_cast<RectMask2D*>(c);
    r.raycaster = dynamic_cast<GraphicRaycaster*>(c);
    r.layoutSource = dynamic_cast<LayoutSource*>(c);
    r.layoutController = dynamic_cast<LayoutController*>(c);
    r.layoutElement = dynamic_cast<LayoutElement*>(c);
    return cache.insert_or_assign(c, std::move(r)).first->second;
}

} // namespace engine::ui
