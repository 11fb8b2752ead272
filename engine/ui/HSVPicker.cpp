// Colour assignment, the user's moves on the strip, the square and the sliders, and the close callback.
#include "engine/ui/HSVPicker.h"

#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine::ui {

namespace {

// Colours come from records and swatches: a channel that is not a number counts as 0.
float sane(float channel)
{
    // The NaN test has to stand apart, since std::clamp hands NaN back unchanged. Infinities end
    // up at 0 or 1.
    return std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
}

glm::vec4 sane(glm::vec4 color)
{
    return { sane(color.r), sane(color.g), sane(color.b), sane(color.a) };
}

// The picker's conversion works on whole 0..255 steps: finer steps are cut off.
float truncatedTo255(float channel)
{
    // For example 0.5 becomes 127.5, is cut to 127 and returns as about 0.498.
    return static_cast<float>(static_cast<int>(channel * 255.0f)) / 255.0f;
}

std::string label255(float channel)
{
    // Cut off, not rounded: 0.999 shows as 254, and only a full channel shows 255.
    return std::to_string(static_cast<int>(sane(channel) * 255.0f));
}

// The strip's, the saturation overlay's and the value overlay's pixels. The overlays reach
// their end values on the edge texels, so the square's corners are exact.
constexpr int kRamp = 256;

std::shared_ptr<engine::Texture2D> hueRamp()
{
    auto t = std::make_shared<engine::Texture2D>(1, kRamp);
    for (int y = 0; y < kRamp; ++y) {
        // Dividing by kRamp - 1 puts hue 0 on the first texel and 360 on the last; hsvToRgb wraps
        // 360 to 0, so both ends are red.
        const glm::vec3 rgb = HSVPicker::hsvToRgb(360.0f * static_cast<float>(y) / (kRamp - 1), 1, 1);
        t->setPixel(0, y,
            { static_cast<std::uint8_t>(std::lround(rgb.r * 255)),
                static_cast<std::uint8_t>(std::lround(rgb.g * 255)),
                static_cast<std::uint8_t>(std::lround(rgb.b * 255)), 255 });
    }
    t->setName("HSVPicker.hue");
    t->apply();
    return t;
}

// White fading out to the right, or black fading out upwards.
std::shared_ptr<engine::Texture2D> fade(bool horizontal)
{
    auto t = horizontal ? std::make_shared<engine::Texture2D>(kRamp, 1)
                        : std::make_shared<engine::Texture2D>(1, kRamp);
    const std::uint8_t ink = horizontal ? 255 : 0;
    for (int i = 0; i < kRamp; ++i) {
        // Runs from 255 at the first texel to 0 at the last, which holds only while kRamp is 256.
        const auto alpha = static_cast<std::uint8_t>(255 - i);
        t->setPixel(horizontal ? i : 0, horizontal ? 0 : i, { ink, ink, ink, alpha });
    }
    t->setName(horizontal ? "HSVPicker.saturation" : "HSVPicker.value");
    t->apply();
    return t;
}

} // namespace

// Gives the hue in degrees from 0 up to 360, with saturation and value as fractions. The largest
// channel picks the third of the colour circle and the difference of the other two the place in
// it: (0, 0.5, 1) has blue largest, so the hue is 60 * (-0.5 + 4) = 210. Greys have no hue and
// report 0.
glm::vec3 HSVPicker::rgbToHsv(glm::vec3 rgb)
{
    const float hi = std::max({ rgb.r, rgb.g, rgb.b });
    const float lo = std::min({ rgb.r, rgb.g, rgb.b });
    const float delta = hi - lo;
    float h = 0;
    if (delta > 0) {
        if (hi == rgb.r)
            h = 60.0f * std::fmod((rgb.g - rgb.b) / delta, 6.0f);
        else if (hi == rgb.g)
            h = 60.0f * ((rgb.b - rgb.r) / delta + 2.0f);
        else
            h = 60.0f * ((rgb.r - rgb.g) / delta + 4.0f);
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
        if (h < 0)
            h += 360.0f;
    }
    // Black would divide by zero; its saturation is 0.
    const float s = hi > 0 ? delta / hi : 0.0f;
    return { h, s, hi };
}

glm::vec3 HSVPicker::hsvToRgb(float hueDegrees, float saturation, float value)
{
    float h = std::isfinite(hueDegrees) ? std::fmod(hueDegrees, 360.0f) : 0.0f;
    // std::fmod keeps the sign of its input, so a negative hue needs one more turn.
    if (h < 0)
        h += 360.0f;
    const float s = sane(saturation);
    const float v = sane(value);
    const float c = v * s;
    // The middle channel, rising and falling between 0 and c over each 120 degrees. At hue 210
    // with full saturation and value, h / 60 is 3.5, x is 0.5 and case 3 gives (0, 0.5, 1).
    const float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    const float m = v - c;
    glm::vec3 rgb;
    // Adding 360 to a tiny negative hue can round to exactly 360, which would be sector 6; the
    // limit keeps it in the last one, where x is 0 and the result is still red.
    switch (std::min(static_cast<int>(h / 60.0f), 5)) {
    case 0:
        rgb = { c, x, 0 };
        break;
    case 1:
        rgb = { x, c, 0 };
        break;
    case 2:
        rgb = { 0, c, x };
        break;
    case 3:
        rgb = { 0, x, c };
        break;
    case 4:
        rgb = { x, 0, c };
        break;
    default:
        rgb = { c, 0, x };
        break;
    }
    return rgb + glm::vec3(m);
}

// Runs its body once, from the first assignment, move or start, so the widget handles must be
// filled in before that. Widgets that are not set are skipped.
void HSVPicker::setUp()
{
    if (initialized)
        return;
    initialized = true;
    for (int c = 0; c < channelCount; ++c)
        if (Slider* slider = sliders[static_cast<std::size_t>(c)].get()) {
            slider->setMinValue(0);
            slider->setMaxValue(1);
            slider->setWholeNumbers(false);
            // Added after the range is set, so those changes do not reach the picker through this
            // listener. The handle turns the listener into a no-op once the picker is gone.
            slider->onValueChanged.addListener([self = engine::Handle<HSVPicker>(this), c](float v) {
                if (HSVPicker* picker = self.get())
                    picker->onSlider(c, v);
            });
        }
    hueTexture_ = hueRamp();
    saturationTexture_ = fade(true);
    valueTexture_ = fade(false);
    if (RawImage* strip = hueStrip.get())
        strip->setTexture(hueTexture_);
    if (RawImage* overlay = saturationOverlay.get())
        overlay->setTexture(saturationTexture_);
    if (RawImage* overlay = valueOverlay.get())
        overlay->setTexture(valueTexture_);
}

// Drops a waiting close callback without running it. Hue, saturation and value come from the
// channels cut to 255 steps, while currentColor keeps the finer values. Markers and colour are set
// before publish, so listeners find the picker's state up to date.
void HSVPicker::AssignColor(glm::vec4 color)
{
    callback = nullptr;
    setUp();
    color = sane(color);
    const glm::vec3 hsv
        = rgbToHsv({ truncatedTo255(color.r), truncatedTo255(color.g), truncatedTo255(color.b) });
    hue_ = hsv.x / 360.0f;
    saturation_ = hsv.y;
    value_ = hsv.z;
    placeMarkers();
    currentColor = color;
    publish();
}

void HSVPicker::AssignColor(glm::vec4 color, std::function<void()> closeCallback)
{
    engine::Handle<HSVPicker> self(this);
    // The callback is stored afterwards because this call clears it.
    AssignColor(color);
    // A listener of the event may have closed the window for good.
    if (self)
        callback = std::move(closeCallback);
}

void HSVPicker::moveHue(float position)
{
    if (!std::isfinite(position))
        return;
    setUp();
    hue_ = std::clamp(position, 0.0f, 1.0f);
    applyHsv();
}

void HSVPicker::moveSaturationValue(glm::vec2 position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    setUp();
    saturation_ = std::clamp(position.x, 0.0f, 1.0f);
    value_ = std::clamp(position.y, 0.0f, 1.0f);
    applyHsv();
}

// Here hue, saturation and value lead and the colour follows. They are not worked back from the
// colour, so the hue survives a drag through grey or black, where it could not be recovered. Alpha
// is kept.
void HSVPicker::applyHsv()
{
    const glm::vec3 rgb = hsvToRgb(hue_ * 360.0f, saturation_, value_);
    currentColor = glm::vec4(rgb, currentColor.a);
    placeMarkers();
    publish();
}

void HSVPicker::publish()
{
    if (Image* image = colorImage.get())
        image->setColor(currentColor);
    // A listener may destroy the picker during the event; the handle tells whether members can
    // still be touched. The sliders then follow currentColor as the listeners left it.
    engine::Handle<HSVPicker> self(this);
    valueChanged.emit(currentColor);
    if (self)
        updateSliders();
}

void HSVPicker::placeMarkers()
{
    // Both anchors share one height, so hue 0.25 puts the pointer across the strip a quarter of
    // the way up.
    if (engine::RectTransform* pointer = huePointer.get())
        pointer->setAnchors({ 0, hue_ }, { 1, hue_ });
    if (engine::RectTransform* cursor = squareCursor.get())
        cursor->setAnchors({ saturation_, value_ }, { saturation_, value_ });
    // The square's base shows the pure hue; the two overlays add saturation and value on top.
    if (Image* square = squareHue.get())
        square->setColor(glm::vec4(hsvToRgb(hue_ * 360.0f, 1, 1), 1));
}

void HSVPicker::updateSliders()
{
    // Setting a slider can call onSlider, which would assign the colour again and replace hue and
    // saturation with recomputed ones. The flag prevents that, and restoring its former value
    // keeps it raised for an outer call still in its loop.
    const bool was = std::exchange(dontAssignUpdate, true);
    for (int c = 0; c < channelCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (Slider* slider = sliders[i].get())
            slider->setValue(currentColor[c]);
        if (Text* label = labels[i].get())
            label->setText(label255(currentColor[c]));
    }
    dontAssignUpdate = was;
}

// While updateSliders runs, this only stores the channel and its label; a move from elsewhere goes
// on to a full assignment, which moves the markers and notifies. NaN is ignored.
void HSVPicker::onSlider(int channel, float value)
{
    if (channel < 0 || channel >= channelCount || std::isnan(value))
        return;
    currentColor[channel] = sane(value);
    if (Text* label = labels[static_cast<std::size_t>(channel)].get())
        label->setText(label255(currentColor[channel]));
    if (!dontAssignUpdate)
        AssignColor(currentColor);
}

void HSVPicker::start()
{
    // An assignment or a move before the first frame already placed everything.
    if (initialized)
        return;
    setUp();
    // Shows the colour it holds, without an event: nobody asked for it yet.
    const glm::vec3 hsv = rgbToHsv(glm::vec3(sane(currentColor)));
    hue_ = hsv.x / 360.0f;
    saturation_ = hsv.y;
    value_ = hsv.z;
    placeMarkers();
    if (Image* image = colorImage.get())
        image->setColor(currentColor);
    // The raised flag keeps this from turning into an assignment, so valueChanged stays silent.
    updateSliders();
}

void HSVPicker::onDisable()
{
    // Hidden, not merely disabled or torn down: a destroy leaves the object active.
    if (!callback || object()->activeInHierarchy())
        return;
    // Taken out before the call, so it runs once and may itself assign a colour with a new
    // callback without losing it.
    auto run = std::exchange(callback, nullptr);
    run();
}

void HSVPicker::onDestroy()
{
    callback = nullptr;
}

} // namespace engine::ui
