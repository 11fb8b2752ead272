// The hue/saturation/value colour picker: hue strip, saturation/value square, RGBA sliders.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Signal.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/IColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

namespace engine::ui {

// The picker's parts are found by the builder (buildHSVPicker) or set by hand before the
// first assignment. Every colour change, whether assigned or made by the user, raises
// onValueChanged once with the new colour; moving the sliders on the way raises nothing.
// Assigning drops a pending close callback, and so does a slider move (a slider move is an
// assignment); hue and square moves keep it. The close callback runs once, the next time
// the picker's object is hidden; destroying the picker drops it unrun. Main thread.
class HSVPicker : public engine::Component, public IColorPicker {
public:
    // The red, green, blue and alpha sliders and their value labels, in that order.
    static constexpr int channelCount = 4;

    // Channels in 0..1.
    glm::vec4 currentColor { 1, 1, 1, 1 };
    // Shows currentColor.
    engine::Handle<Image> colorImage;
    // Set up once (slider listeners, the strip's and the square's textures).
    bool initialized { false };
    // While true, slider moves change currentColor without assigning it again.
    bool dontAssignUpdate { false };
    // Run once at the next hide; null when none.
    std::function<void()> callback;

    // The hue strip (bottom: hue 0, top: hue 360) and its pointer, anchored along it.
    engine::Handle<RawImage> hueStrip;
    engine::Handle<engine::RectTransform> huePointer;
    // The square: a plain image tinted with the pure hue under two overlays made once, a
    // white one fading out to the right (saturation) and a black one fading in downwards
    // (value); the cursor is anchored at (saturation, value).
    engine::Handle<Image> squareHue;
    engine::Handle<RawImage> saturationOverlay;
    engine::Handle<RawImage> valueOverlay;
    engine::Handle<engine::RectTransform> squareCursor;
    std::array<engine::Handle<Slider>, channelCount> sliders;
    std::array<engine::Handle<Text>, channelCount> labels;

    // Channels outside 0..1 are clamped and a channel that is not a number counts as 0;
    // finer steps than 1/255 are kept in currentColor but not in the strip's and the
    // square's places.
    void AssignColor(glm::vec4 color) override;
    void AssignColor(glm::vec4 color, std::function<void()> closeCallback) override;
    Signal<glm::vec4>& onValueChanged() override { return valueChanged; }

    // The user's moves on the strip (0..1 along it) and on the square (saturation, value).
    void moveHue(float position);
    void moveSaturationValue(glm::vec2 position);

    // Where the strip and the square stand now, each in 0..1.
    float hue() const { return hue_; }
    glm::vec2 saturationValue() const { return { saturation_, value_ }; }

    // Sets the picker up when it is not yet: the slider listeners and the textures.
    void setUp();

    // Conversions on channels in 0..1; hue in degrees 0..360 (0 for greys).
    static glm::vec3 rgbToHsv(glm::vec3 rgb);
    static glm::vec3 hsvToRgb(float hueDegrees, float saturation, float value);

    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    // currentColor from the strip's and the square's places, alpha kept; then the shared
    // tail of every change.
    void applyHsv();
    // Shows currentColor, raises the event and moves the sliders and labels to it.
    void publish();
    void placeMarkers();
    void updateSliders();
    void onSlider(int channel, float value);

    Signal<glm::vec4> valueChanged;
    float hue_ { 0 };
    float saturation_ { 0 };
    float value_ { 1 };
    std::shared_ptr<engine::Texture2D> hueTexture_;
    std::shared_ptr<engine::Texture2D> saturationTexture_;
    std::shared_ptr<engine::Texture2D> valueTexture_;
};

} // namespace engine::ui
