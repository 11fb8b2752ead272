// The root of a UI tree: maps its layout units onto the screen's pixels.
#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

// A root canvas (one with no canvas above it) covers the whole screen: each layout stage
// sizes its RectTransform to screen / scale and scales it by scale, where scale is
// scaleFactor times the engine's canvas share, so world space under it is backbuffer
// pixels and layouts do not change with the resolution level or the screen's density. A
// nested canvas only groups drawing (sorting order) and is laid out like any rect.
class Canvas : public Component {
public:
    enum class ScaleMode {
        // scaleFactor as set.
        ConstantPixelSize,
        // Scaled so that referenceResolution fits the screen, blending the width and the
        // height ratios by matchWidthOrHeight (0 width, 1 height) on a logarithmic scale.
        ScaleWithScreenSize,
    };

    ScaleMode scaleMode() const { return mode; }
    void setScaleMode(ScaleMode m) { assign(mode, m); }
    glm::vec2 referenceResolution() const { return reference; }
    void setReferenceResolution(glm::vec2 r) { assign(reference, r); }
    float matchWidthOrHeight() const { return match; }
    void setMatchWidthOrHeight(float m) { assign(match, glm::clamp(m, 0.0f, 1.0f)); }
    // The factor set for ConstantPixelSize; scaleFactor() is the one in effect.
    void setScaleFactor(float s) { assign(constantScale, s > 0.0f ? s : 1.0f); }
    float scaleFactor() const;
    // The least a root canvas covers, in layout units, whatever the mode: on a screen smaller
    // than that the factor shrinks so that the interface is scaled down whole rather than
    // cut off. Zero (the default) or a value that is not a positive number in an axis sets
    // no floor in it.
    glm::vec2 minimumSize() const { return minimum; }
    void setMinimumSize(glm::vec2 units);

    int sortingOrder() const { return sorting; }
    void setSortingOrder(int order) { assign(sorting, order); }
    // A nested canvas that sorts by its own order instead of its place in the parent's.
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool value) { assign(overrideSorting_, value); }

    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Lays a root canvas over a screen of the given size in pixels; the engine calls it
    // each layout stage. Does nothing on a nested canvas.
    void applyScreen(glm::vec2 screenPixels);
    glm::vec2 screenSize() const { return lastScreen; }

    void awake() override;

private:
    template <class T> void assign(T& field, T value)
    {
        if (field != value) {
            field = value;
            markForRedraw();
        }
    }

    ScaleMode mode { ScaleMode::ConstantPixelSize };
    glm::vec2 reference { 800.0f, 600.0f };
    float match { 0.0f };
    float constantScale { 1.0f };
    glm::vec2 minimum { 0.0f };
    int sorting { 0 };
    bool overrideSorting_ { false };
    glm::vec2 lastScreen { 0.0f };
};

} // namespace engine
