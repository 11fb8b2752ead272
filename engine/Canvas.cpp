// Screen fitting of root canvases.
#include "engine/Canvas.h"

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Works out how many pixels a layout unit covers and lays a root canvas over the screen with it.
// applyScreen stores the screen size before asking for the factor, which is computed from that
// stored size; until then only the constant factor counts. awake applies the screen once when
// there is an engine.
float Canvas::scaleFactor() const
{
    float scale = constantScale;
    if (mode != ScaleMode::ConstantPixelSize && lastScreen.x > 0.0f && lastScreen.y > 0.0f
        && reference.x > 0.0f && reference.y > 0.0f) {
        // With reference 800x600, screen 1600x600 and match 0.5, the logarithms are 1 and 0, the
        // blend is 0.5 and the scale is about 1.41.
        float logWidth = std::log2(lastScreen.x / reference.x);
        float logHeight = std::log2(lastScreen.y / reference.y);
        scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    for (int axis = 0; axis < 2; ++axis)
        if (minimum[axis] > 0.0f && lastScreen[axis] > 0.0f)
            scale = std::min(scale, lastScreen[axis] / minimum[axis]);
    return scale;
}

void Canvas::setMinimumSize(glm::vec2 units)
{
    // NaN is caught here too: it never equals itself, so assign would mark a redraw on every call.
    for (int axis = 0; axis < 2; ++axis)
        if (!std::isfinite(units[axis]) || units[axis] < 0.0f)
            units[axis] = 0.0f;
    assign(minimum, units);
}

bool Canvas::isRootCanvas() const
{
    for (auto* o = object()->parent(); o; o = o->parent())
        if (o->getComponent<Canvas>())
            return false;
    return true;
}

Canvas* Canvas::rootCanvas()
{
    Canvas* root = this;
    for (auto* o = object()->parent(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>())
            root = c;
    return root;
}

void Canvas::applyScreen(glm::vec2 screenPixels)
{
    if (!isRootCanvas())
        return;
    auto* rect = rectTransform();
    if (!rect)
        rect = object()->addComponent<RectTransform>();
    lastScreen = screenPixels;
    float scale = scaleFactor();
    // The share is not part of scaleFactor(), so that value alone is not the pixels per unit.
    if (const Engine* e = engine())
        scale *= e->canvasShare();
    rect->setAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect->setPivot(glm::vec2(0.5f));
    rect->setSizeDelta(screenPixels / scale);
    transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
    rect->setAnchoredPosition(screenPixels * 0.5f);
}

void Canvas::awake()
{
    if (auto* e = engine())
        applyScreen(glm::vec2(e->platform().screenSize()));
}

} // namespace engine
