// The three-axis slider: a handle in a triangle whose closeness to each corner gives three
// shares adding up to 1, with bars, percent texts, the spring and server updates.
#pragma once

#include "actions/IUpdatable.h"
#include "controls/PointerHold.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/Signal.h"

#include <array>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class RectTransform;
namespace ui {
class CanvasGroup;
class Text;
} // namespace ui
} // namespace engine

// Sits below the control's object. The bars start at the triangle's corners (bar1 at the
// top, bar2 right of bar3) and point to the centre; their length is the distance from a
// corner to the centre. A drag raises OnValuechange at most once per frame; a releasing
// self-centring slider glides back with one event per frame, the last with the centre's
// shares. Updates give shares, not a position: the handle goes to the best match a short
// search finds, while the shares are shown and sent as given (a NaN or -1 share, the mark
// of an axis the sender left out, keeps the current one). While the triangle has no size,
// nothing is reported.
//
// Main thread only.
class MultiAxisSlider : public engine::Component,
                        public engine::DragHandler,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public networkLayer::IUpdatable {
public:
    struct threePercent {
        float percent1 { 0 }, percent2 { 0 }, percent3 { 0 };
        // The point after it was brought into the triangle.
        glm::vec2 point { 0.0f };
    };
    struct errorResult {
        float axis1Error { 0 }, axis2Error { 0 }, axis3Error { 0 };
        float getMaxError() const { return std::max(axis1Error, std::max(axis2Error, axis3Error)); }
    };

    float springForce { 0 };
    bool springToCenter { false };
    // Set in the object template.
    std::array<engine::Handle<engine::RectTransform>, 3> bars;
    std::array<engine::Handle<engine::RectTransform>, 3> fills;
    std::array<engine::Handle<engine::ui::Text>, 3> percentageTexts;
    engine::Handle<engine::RectTransform> handleRectTransform;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;

    engine::Signal<float, float, float> OnValuechange;

    // The shares, the control's values.
    std::array<float, 3> shares() const { return share; }
    glm::vec2 handlePosition() const;
    glm::vec2 middle() const { return center; }
    glm::vec2 corner(int i) const { return corners[i]; }
    float side() const { return barLenght; }
    bool atCentre() const { return atCenter; }

    // Reads the corners again and puts the handle at the centre.
    void sizeChange();
    threePercent getPointPercent(glm::vec2 point) const;
    errorResult getError(
        const threePercent& p, float axis1, float axis2, float axis3, float minErr, bool& underMinErr) const;
    glm::vec2 guessHandlePos(float axis1, float axis2, float axis3) const;
    void FillBar(engine::RectTransform* fill, float value);
    void Percentage();
    // A share as the texts show it: a whole percent with group separators, then "%".
    static std::string percentText(float share);

    void start() override;
    void update() override;
    void onDisable() override;
    void onParentChanged() override;
    void onRectTransformDimensionsChange() override;
    void onPointerDown(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;

    void SilentUpdate(const networkLayer::UpdatableArgs& args) override;
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override;

private:
    glm::vec2 keepInside(glm::vec2 p) const;
    void PlaceCursor(const engine::PointerEvent& event);
    void placeHandle(glm::vec2 p);
    void showShares();
    std::array<float, 3> applyUpdate(const networkLayer::UpdatableArgs& args);

    controls::PointerHold hold;
    controls::SizeWatch sizes;
    std::array<glm::vec2, 3> corners {};
    float barLenght { 0 };
    float barBackgroundLenght { 0 };
    glm::vec2 center { 0.0f };
    glm::vec2 newpos { 0.0f };
    std::array<float, 3> closeness {};
    std::array<float, 3> share { 1.0f / 3, 1.0f / 3, 1.0f / 3 };
    bool atCenter { false };
    bool updating { false };
    bool activeOnValueChanged { false };
};
