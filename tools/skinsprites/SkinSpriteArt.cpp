// Shape drawing for the built-in sprites: signed distances turned into anti-aliased coverage.
#include "tools/skinsprites/SkinSpriteArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace skinsprites {

namespace {

using engine::render::Image;
using engine::render::Rgba8;

struct Colour {
    float r, g, b, a;
};

constexpr Colour kWhite { 1, 1, 1, 1 };
constexpr Colour kBlack { 0, 0, 0, 1 };

float clamp01(float v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

std::uint8_t toByte(float v)
{
    return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

// Distance from (x, y) to a rounded box centred at (cx, cy) with half sizes hw, hh and corner
// radius r; negative inside.
float roundedBox(float x, float y, float cx, float cy, float hw, float hh, float r)
{
    const float qx = std::abs(x - cx) - (hw - r);
    const float qy = std::abs(y - cy) - (hh - r);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A box with its corners cut at 45 degrees by `cut` pixels.
float chamferBox(float x, float y, float cx, float cy, float hw, float hh, float cut)
{
    const float dx = std::abs(x - cx);
    const float dy = std::abs(y - cy);
    const float box = std::max(dx - hw, dy - hh);
    const float corner = (dx + dy - (hw + hh - cut)) * 0.70710678f;
    return std::max(box, corner);
}

float circle(float x, float y, float cx, float cy, float r)
{
    const float dx = x - cx;
    const float dy = y - cy;
    return std::sqrt(dx * dx + dy * dy) - r;
}

// Distance to a segment, for strokes.
float segment(float x, float y, float ax, float ay, float bx, float by)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    const float ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey);
}

// Inside a triangle (counter-clockwise a, b, c): the largest of the three edge distances.
float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy)
{
    auto edge = [&](float x0, float y0, float x1, float y1) {
        const float ex = x1 - x0, ey = y1 - y0;
        const float len = std::sqrt(ex * ex + ey * ey);
        return ((x - x0) * ey - (y - y0) * ex) / len;
    };
    return std::max({ edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay) });
}

float coverage(float distance)
{
    return clamp01(0.5f - distance);
}

using Shader = std::function<Colour(float x, float y)>;

// Samples the shader at pixel centres, y up.
Image paint(int w, int h, const Shader& shader)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c = shader(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            image.set(x, y, { toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a) });
        }
    return image;
}

// Source-over of colour `top` with coverage `k` on `under`.
Colour over(Colour under, Colour top, float k)
{
    const float a = top.a * k;
    const float outA = a + under.a * (1 - a);
    if (outA <= 0)
        return { 0, 0, 0, 0 };
    auto mix = [&](float t, float u) { return (t * a + u * under.a * (1 - a)) / outA; };
    return { mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), outA };
}

Colour grey(float v, float a = 1)
{
    return { v, v, v, a };
}

// A filled shape with an outline of `line` pixels: distance d from the shape's edge.
Colour outlined(float d, Colour fill, Colour edge, float line)
{
    Colour c = over({ 0, 0, 0, 0 }, edge, coverage(d));
    return over(c, fill, coverage(d + line));
}

Image solid(Colour c)
{
    return paint(4, 4, [c](float, float) { return c; });
}

Image uiSprite()
{
    return paint(32, 32, [](float x, float y) {
        return outlined(roundedBox(x, y, 16, 16, 16, 16, 6), kWhite, grey(0.72f), 1);
    });
}

Image inputFieldBackground()
{
    return paint(32, 32, [](float x, float y) {
        Colour c = outlined(roundedBox(x, y, 16, 16, 16, 16, 4), kWhite, grey(0.6f), 1.5f);
        // A faint inner shadow along the top edge: fields read as sunk in.
        const float shade = clamp01((y - 24) / 6) * 0.12f;
        return Colour { c.r - shade, c.g - shade, c.b - shade, c.a };
    });
}

Image knob()
{
    return paint(32, 32,
        [](float x, float y) { return outlined(circle(x, y, 16, 16, 15), kWhite, grey(0.65f), 1.5f); });
}

Image checkmark()
{
    return paint(32, 32, [](float x, float y) {
        const float d = std::min(segment(x, y, 6, 16, 13, 8), segment(x, y, 13, 8, 26, 25)) - 3;
        return Colour { 1, 1, 1, coverage(d) };
    });
}

// A bevelled grey button: lighter top, darker bottom, rounded corners.
Image greyButton(float base, float radius)
{
    return paint(64, 64, [=](float x, float y) {
        const float d = roundedBox(x, y, 32, 32, 32, 32, radius);
        const float light = base + (y / 64.0f - 0.5f) * 0.2f;
        return outlined(d, grey(light), grey(base * 0.55f), 2);
    });
}

Image greySwitch(bool on)
{
    return paint(64, 32, [=](float x, float y) {
        const float body = roundedBox(x, y, 32, 16, 32, 16, 16);
        Colour c = outlined(body, grey(on ? 0.85f : 0.45f), grey(0.3f), 1.5f);
        const float knobX = on ? 48.0f : 16.0f;
        return over(c, grey(on ? 1.0f : 0.75f), coverage(circle(x, y, knobX, 16, 12)));
    });
}

Image circleSprite()
{
    return paint(64, 64, [](float x, float y) {
        return Colour { 1, 1, 1, coverage(circle(x, y, 32, 32, 31)) };
    });
}

// A gamepad: a rounded body with two grips, a cross on the left and four buttons on the right.
float gamepadShape(float x, float y)
{
    const float body = roundedBox(x, y, 32, 36, 26, 12, 10);
    const float grips = std::min(circle(x, y, 14, 24, 10), circle(x, y, 50, 24, 10));
    return std::min(body, grips);
}

float gamepadControls(float x, float y)
{
    const float cross = std::min(roundedBox(x, y, 18, 34, 6, 2, 1), roundedBox(x, y, 18, 34, 2, 6, 1));
    float buttons = circle(x, y, 46, 40, 2.5f);
    buttons = std::min(buttons, circle(x, y, 46, 28, 2.5f));
    buttons = std::min(buttons, circle(x, y, 40, 34, 2.5f));
    buttons = std::min(buttons, circle(x, y, 52, 34, 2.5f));
    return std::min(cross, buttons);
}

Image gamepad(bool inverse)
{
    return paint(64, 64, [=](float x, float y) {
        const float inside = coverage(gamepadShape(x, y)) * (1 - coverage(gamepadControls(x, y)));
        return Colour { 1, 1, 1, inverse ? 1 - inside : inside };
    });
}

Image padlock(bool locked)
{
    return paint(32, 32, [=](float x, float y) {
        const float body = roundedBox(x, y, 16, 10, 11, 9, 2);
        // The shackle: a ring's upper half, lifted and shifted aside when open.
        const float lift = locked ? 0.0f : 4.0f;
        const float sx = locked ? 16.0f : 20.0f;
        const float ring = std::abs(circle(x, y, sx, 20 + lift, 7)) - 2;
        const float shackle = std::max(ring, 19 + lift - y);
        const float legs = locked
            ? std::max(std::abs(std::abs(x - 16) - 7) - 2, std::max(y - (20 + lift), 18 - y))
            : std::max(std::abs(x - 27) - 2, std::max(y - (20 + lift), 18 - y));
        const float keyhole = std::min(circle(x, y, 16, 12, 2), roundedBox(x, y, 16, 8, 1, 3, 0.5f));
        const float shape = std::max(std::min({ body, shackle, legs }), -keyhole);
        return Colour { 1, 1, 1, coverage(shape) };
    });
}

// Sci-fi frames: chamfered boxes with a bright rim and a darker glassy fill.
Image sfFrame(float cut, float fillAlpha, float rim, bool titleBar)
{
    return paint(64, 64, [=](float x, float y) {
        const float d = chamferBox(x, y, 32, 32, 31, 31, cut);
        Colour c = over({ 0, 0, 0, 0 }, kWhite, coverage(d));
        c = over(c, grey(0.5f, 0), 0);
        const float inner = coverage(d + rim);
        Colour fill = grey(0.75f, fillAlpha);
        if (titleBar)
            fill = grey(0.75f + (y / 64.0f) * 0.25f, fillAlpha);
        // Cut out the inside of the rim, then lay the translucent fill in.
        Colour out { c.r, c.g, c.b, c.a * (1 - inner) };
        return over(out, fill, inner);
    });
}

// The HUD button: a bright chamfered rim with a glow that fades out well inside the 9-slice
// border, so a button drawn without its centre shows an even frame and no box within it.
Image sfButton()
{
    return paint(64, 64, [](float x, float y) {
        const float d = chamferBox(x, y, 32, 32, 31, 31, 10);
        const float rim = coverage(d) * (1 - coverage(d + 2));
        const float glow = coverage(d + 2) * clamp01(1 - (-d - 2) / 7) * 0.45f;
        return over(grey(0.75f, glow), kWhite, rim);
    });
}

// The base templates' pictures. The controls draw them stretched over their whole part, so
// each is drawn at about the size of a palette entry; each carries its own dark rim, so it
// reads on a light palette and on a dark one alike, and the control's colour tints it.

constexpr Colour kRim { 0.22f, 0.22f, 0.24f, 1 };

// A control's face: a light face, a shade lighter at the top, inside a dark rounded rim.
Colour faceAt(float x, float y, float w, float h)
{
    const float d = roundedBox(x, y, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, 8);
    const float light = 0.86f + 0.14f * (y / h);
    return outlined(d, grey(light), kRim, 3);
}

Image templateFace()
{
    return paint(96, 64, [](float x, float y) { return faceAt(x, y, 96, 64); });
}

// A toggle: the face with the lit bar of its on state along the foot.
Image templateToggle()
{
    return paint(96, 64, [](float x, float y) {
        const Colour c = faceAt(x, y, 96, 64);
        return over(c, { 0.25f, 0.6f, 1, 1 }, coverage(roundedBox(x, y, 48, 10, 36, 3.5f, 3.5f)));
    });
}

// A padlock of the given size with its body's lower-left corner at (x0, y0).
float padlockShape(float x, float y, float x0, float y0, float size)
{
    const float u = (x - x0) / size * 32, v = (y - y0) / size * 32;
    const float body = roundedBox(u, v, 16, 10, 11, 9, 2);
    const float ring = std::abs(circle(u, v, 16, 20, 7)) - 2.5f;
    const float shackle = std::max(ring, 19 - v);
    const float legs = std::max(std::abs(std::abs(u - 16) - 7) - 2.5f, std::max(v - 20, 18 - v));
    return std::min({ body, shackle, legs }) * size / 32;
}

// A safety button: the face with its padlock in the upper-left corner.
Image templateSafety()
{
    return paint(96, 64, [](float x, float y) {
        const Colour c = faceAt(x, y, 96, 64);
        return over(c, kRim, coverage(padlockShape(x, y, 7, 30, 28)));
    });
}

// A panel: a rim, a darker title band along the top and a light body.
Image templatePanel()
{
    return paint(96, 64, [](float x, float y) {
        const float d = roundedBox(x, y, 48, 32, 47.5f, 31.5f, 5);
        const Colour body = y > 48 ? grey(0.6f) : grey(0.94f);
        Colour c = outlined(d, body, kRim, 3);
        // The seam under the title band.
        return over(c, kRim, coverage(std::abs(y - 48) - 0.75f) * coverage(d + 3));
    });
}

// A framed picture: sky, a sun and two hills inside a dark frame.
Image templatePicture()
{
    return paint(96, 64, [](float x, float y) {
        const float frame = roundedBox(x, y, 48, 32, 47.5f, 31.5f, 3);
        Colour c { 0.55f, 0.75f, 0.95f, 1 };
        c = over(c, { 1, 0.85f, 0.3f, 1 }, coverage(circle(x, y, 70, 44, 8)));
        c = over(c, { 0.32f, 0.62f, 0.3f, 1 }, coverage(circle(x, y, 28, -14, 38)));
        c = over(c, { 0.2f, 0.5f, 0.25f, 1 }, coverage(circle(x, y, 78, -24, 40)));
        return over(over({ 0, 0, 0, 0 }, kRim, coverage(frame)), c, coverage(frame + 4));
    });
}

// A hat: a ring with an arrow for each of the eight directions.
Image templateHatRing()
{
    return paint(64, 64, [](float x, float y) {
        Colour c = outlined(circle(x, y, 32, 32, 31), grey(0.95f), kRim, 3);
        c = over(c, grey(0.55f), coverage(std::abs(circle(x, y, 32, 32, 12)) - 1.5f));
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 0.78539816f;
            const float dx = std::cos(a), dy = std::sin(a);
            const float tipX = 32 + dx * 27, tipY = 32 + dy * 27;
            const float baseX = 32 + dx * 18, baseY = 32 + dy * 18;
            const float side = i % 2 == 0 ? 5.5f : 4.0f;
            float ax = baseX - dy * side, ay = baseY + dx * side;
            float bx = baseX + dy * side, by = baseY - dx * side;
            // Counter-clockwise, so that the distance is negative inside.
            if ((ax - tipX) * (by - tipY) - (ay - tipY) * (bx - tipX) < 0) {
                std::swap(ax, bx);
                std::swap(ay, by);
            }
            const float k = coverage(triangle(x, y, tipX, tipY, ax, ay, bx, by));
            c = over(c, kRim, k);
        }
        return c;
    });
}

// A hat's middle: a disc well inside its square, so that the ring's arrows show round it.
Image templateHatMiddle()
{
    return paint(
        64, 64, [](float x, float y) { return outlined(circle(x, y, 32, 32, 19), kWhite, grey(0.6f), 2); });
}

// An 8-way pad: a framed plate with a cross for the four main directions and a notch for
// each diagonal.
Image templatePad8()
{
    return paint(64, 64, [](float x, float y) {
        const float plate = roundedBox(x, y, 32, 32, 31.5f, 31.5f, 10);
        Colour c = outlined(plate, grey(0.93f), kRim, 3);
        const float cross = std::min(roundedBox(x, y, 32, 32, 24, 7, 2), roundedBox(x, y, 32, 32, 7, 24, 2));
        c = over(c, kRim, coverage(cross));
        for (float dx : { -1.0f, 1.0f })
            for (float dy : { -1.0f, 1.0f })
                c = over(c, grey(0.55f), coverage(circle(x, y, 32 + dx * 18, 32 + dy * 18, 3.5f)));
        return c;
    });
}

// A slider's track: a framed plate with a groove along its length and marks at the ends and
// the middle.
Image templateTrack()
{
    return paint(96, 48, [](float x, float y) {
        const float plate = roundedBox(x, y, 48, 24, 47.5f, 23.5f, 6);
        Colour c = outlined(plate, grey(0.93f), kRim, 3);
        c = over(c, grey(0.55f), coverage(roundedBox(x, y, 48, 24, 38, 2, 2)));
        for (float mx : { 10.0f, 48.0f, 86.0f })
            c = over(c, grey(0.45f), coverage(roundedBox(x, y, mx, 24, 1, 9, 1)));
        return c;
    });
}

// A 2D pad's field: a framed square with a grid and its centre cross.
Image templateField()
{
    return paint(64, 64, [](float x, float y) {
        const float d = roundedBox(x, y, 32, 32, 31.5f, 31.5f, 4);
        Colour c = outlined(d, grey(0.93f), kRim, 3);
        const float gx = std::abs(std::fmod(x + 16, 16.0f) - 8.0f);
        const float gy = std::abs(std::fmod(y + 16, 16.0f) - 8.0f);
        const float grid = coverage(std::min(8.0f - gx, 8.0f - gy) - 0.5f) * coverage(d + 3);
        c = over(c, grey(0.7f), grid);
        const float cross = std::min(std::abs(x - 32), std::abs(y - 32)) - 0.9f;
        return over(c, grey(0.4f), coverage(cross) * coverage(d + 3));
    });
}

// A gauge's scale: a framed face with ticks along its foot, every fifth one long.
Image templateGauge()
{
    return paint(96, 64, [](float x, float y) {
        Colour c = faceAt(x, y, 96, 64);
        for (int i = 0; i <= 10; ++i) {
            const float tx = 12 + static_cast<float>(i) * 7.2f;
            const float top = i % 5 == 0 ? 22.0f : 15.0f;
            const float tick = std::max(std::abs(x - tx) - 1.0f, std::max(6 - y, y - top));
            c = over(c, kRim, coverage(tick));
        }
        return c;
    });
}

// A text's ground: a pale sheet in a thin square frame, with a rule under the line.
Image templateTextGround()
{
    return paint(96, 64, [](float x, float y) {
        const float d = roundedBox(x, y, 48, 32, 47.5f, 31.5f, 2);
        Colour c = outlined(d, { 0.99f, 0.97f, 0.88f, 1 }, kRim, 3);
        return over(c, grey(0.45f), coverage(std::abs(y - 14) - 1) * coverage(d + 10));
    });
}

Image sfBackground()
{
    return paint(64, 64, [](float x, float y) {
        // A faint grid on a dark translucent plate.
        const float gx = std::abs(std::fmod(x, 16.0f) - 8.0f);
        const float gy = std::abs(std::fmod(y, 16.0f) - 8.0f);
        const float line = coverage(std::min(8.0f - gx, 8.0f - gy) - 0.5f);
        return over(grey(0.2f, 0.85f), grey(0.6f), line * 0.5f);
    });
}

Image toggleButton()
{
    return paint(64, 64, [](float x, float y) {
        const float outer = roundedBox(x, y, 32, 32, 32, 32, 8);
        Colour c = outlined(outer, grey(0.92f), grey(0.55f), 2);
        const float inner = roundedBox(x, y, 32, 32, 24, 24, 5);
        return over(c, kWhite, coverage(inner));
    });
}

// A raised button: a highlight along the top, a shadow along the bottom.
Image buttonDefault()
{
    return paint(64, 64, [](float x, float y) {
        const float d = roundedBox(x, y, 32, 32, 32, 32, 8);
        const float bevel = clamp01((-d) / 6);
        const float shade = y > 32 ? 1.0f : 0.86f + 0.14f * bevel;
        Colour c = outlined(d, grey(shade), grey(0.5f), 1.5f);
        const float highlight = coverage(roundedBox(x, y, 32, 56, 26, 3, 3)) * 0.5f;
        return over(c, kWhite, highlight);
    });
}

// A button with its upper-right corner cut away.
Image buttonCorner()
{
    return paint(64, 64, [](float x, float y) {
        const float box = roundedBox(x, y, 32, 32, 32, 32, 4);
        const float cut = (x + y - 104) * 0.70710678f;
        return outlined(std::max(box, cut), kWhite, grey(0.6f), 1.5f);
    });
}

Image arrow(bool down)
{
    return paint(32, 32, [=](float x, float y) {
        const float d = down ? triangle(x, y, 6, 24, 16, 8, 26, 24) : triangle(x, y, 10, 6, 10, 26, 26, 16);
        return Colour { 1, 1, 1, coverage(-d) };
    });
}

Image backgroundShadow()
{
    return paint(64, 64, [](float x, float y) {
        const float d = roundedBox(x, y, 32, 32, 20, 20, 6);
        const float t = clamp01(1 - d / 12);
        return Colour { 0, 0, 0, 0.55f * t * t };
    });
}

} // namespace

std::vector<SpriteArt> drawAll()
{
    std::vector<SpriteArt> out;
    auto add = [&](std::string name, Image image, glm::ivec4 border = glm::ivec4(0)) {
        out.push_back({ std::move(name), std::move(image), border });
    };
    add("grayBtnCtrlType", greyButton(0.62f, 10), glm::ivec4(16));
    add("grayBtnStd", greyButton(0.78f, 10), glm::ivec4(16));
    add("graySwitchOff", greySwitch(false), { 16, 12, 16, 12 });
    add("graySwitchOn", greySwitch(true), { 16, 12, 16, 12 });
    add("blackSprite", solid(kBlack));
    add("whiteSprite", solid(kWhite));
    add("transparentSprite", solid({ 0, 0, 0, 0 }));
    add("circle", circleSprite());
    add("gamepad", gamepad(false));
    add("gamepadInverse", gamepad(true));
    add("lockSprite", padlock(true));
    add("unlockSprite", padlock(false));
    add("SFButton", sfButton(), glm::ivec4(14));
    add("SFGeneric", sfFrame(6, 0.35f, 1.5f, false), glm::ivec4(10));
    add("SFTitle", sfFrame(12, 0.7f, 2, true), glm::ivec4(16));
    add("SFWindow", sfFrame(16, 0.8f, 3, false), glm::ivec4(20));
    add("SFBackground", sfBackground());
    add("UIToggleButton", toggleButton(), glm::ivec4(12));
    add("UIButtonDefault", buttonDefault(), glm::ivec4(12));
    add("UIButtonCorner_0", buttonCorner(), glm::ivec4(24));
    add("Arrowdown", arrow(true));
    add("ArrowRight", arrow(false));
    add("background_shadow", backgroundShadow(), glm::ivec4(28));
    add("UISprite", uiSprite(), glm::ivec4(10));
    add("Checkmark", checkmark());
    add("InputFieldBackground", inputFieldBackground(), glm::ivec4(10));
    add("Knob", knob());
    add("templateFace", templateFace());
    add("templateToggle", templateToggle());
    add("templateSafety", templateSafety());
    add("templatePanel", templatePanel());
    add("templatePicture", templatePicture());
    add("templateHatRing", templateHatRing());
    add("templateHatMiddle", templateHatMiddle());
    add("templateField", templateField());
    add("templatePad8", templatePad8());
    add("templateTrack", templateTrack());
    add("templateGauge", templateGauge());
    add("templateTextGround", templateTextGround());
    return out;
}

std::string borderTable(const std::vector<SpriteArt>& sprites)
{
    std::string text = "name,left,bottom,right,top\n";
    for (const SpriteArt& s : sprites)
        if (s.border != glm::ivec4(0))
            text += s.name + "," + std::to_string(s.border.x) + "," + std::to_string(s.border.y) + ","
                + std::to_string(s.border.z) + "," + std::to_string(s.border.w) + "\n";
    return text;
}

} // namespace skinsprites
