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
#include <typeinfo>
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
    // Which casts succeed depends on the type alone; a load makes thousands of components of a
    // few types, and a failed cast walks the whole hierarchy. Only the roles the type was seen
    // to have are cast again.
    static std::unordered_map<const std::type_info*, unsigned> rolesOfType;
    const std::type_info* type = &typeid(*c);
    auto known = rolesOfType.find(type);
    const unsigned has = known == rolesOfType.end() ? ~0u : known->second;
    auto cast = [&]<class T>(T*& out, unsigned bit) {
        if (has & bit)
            out = dynamic_cast<T*>(c);
    };
    cast(r.graphic, 1u << 0);
    cast(r.canvasGroup, 1u << 1);
    cast(r.canvas, 1u << 2);
    cast(r.mask, 1u << 3);
    cast(r.raycaster, 1u << 4);
    cast(r.layoutSource, 1u << 5);
    cast(r.layoutController, 1u << 6);
    cast(r.layoutElement, 1u << 7);
    if (known == rolesOfType.end())
        rolesOfType.emplace(type,
            (r.graphic ? 1u << 0 : 0u) | (r.canvasGroup ? 1u << 1 : 0u) | (r.canvas ? 1u << 2 : 0u)
                | (r.mask ? 1u << 3 : 0u) | (r.raycaster ? 1u << 4 : 0u) | (r.layoutSource ? 1u << 5 : 0u)
                | (r.layoutController ? 1u << 6 : 0u) | (r.layoutElement ? 1u << 7 : 0u));
    return cache.insert_or_assign(c, std::move(r)).first->second;
}

} // namespace engine::ui
