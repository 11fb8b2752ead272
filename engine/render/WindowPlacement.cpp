// Fitting the app's window into a display's usable area.
#include "engine/render/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

WindowRect placeWindow(glm::ivec2 requested, const WindowRect& usable, glm::ivec2 minimum)
{
    if (usable.width <= 0 || usable.height <= 0)
        return { usable.x, usable.y, std::max(requested.x, 1), std::max(requested.y, 1) };
    glm::ivec2 size { usable.width, usable.height };
    if (requested.x > 0 && requested.y > 0) {
        if (requested.x <= usable.width && requested.y <= usable.height) {
            size = requested;
        } else {
            const double scale = std::min(static_cast<double>(usable.width) / requested.x,
                static_cast<double>(usable.height) / requested.y);
            const glm::ivec2 scaled { std::clamp(
                                          static_cast<int>(std::floor(requested.x * scale)), 1, usable.width),
                std::clamp(static_cast<int>(std::floor(requested.y * scale)), 1, usable.height) };
            // A shape kept so small that the interface no longer fits is worth less than the
            // display's own shape.
            if (scaled.x >= minimum.x && scaled.y >= minimum.y)
                size = scaled;
        }
    }
    return { usable.x + (usable.width - size.x) / 2, usable.y + (usable.height - size.y) / 2, size.x,
        size.y };
}

} // namespace engine::render
