// The colour picker's objects and where they sit.
#include "engine/ui/HSVPickerBuilder.h"

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/HSVPicker.h"
#include "engine/ui/HSVPickerSurface.h"

#include <array>
#include <string>

namespace engine::ui {

namespace {

// A rect of `size` whose top left lies `topLeft` (y downwards) from the parent's top left.
engine::SceneObject* at(
    engine::Scene& scene, std::string name, engine::SceneObject* parent, glm::vec2 topLeft, glm::vec2 size)
{
    engine::SceneObject* o = scene.createUiObject(std::move(name), parent);
    engine::RectTransform* rt = o->rectTransform();
    // Both anchors and the pivot sit on top left corners, so the size delta is the size itself.
    // Anchored y grows upwards, hence the minus sign: a top left of (10, 280) is stored as (10,
    // -280).
    rt->setAnchors({ 0, 1 }, { 0, 1 });
    rt->setPivot({ 0, 1 });
    rt->setAnchoredPosition({ topLeft.x, -topLeft.y });
    rt->setSizeDelta(size);
    return o;
}

// Fills the parent less insetMin at the left and bottom and insetMax at the right and top. A
// negative inset reaches outside the parent.
engine::SceneObject* stretched(engine::Scene& scene, std::string name, engine::SceneObject* parent,
    glm::vec2 insetMin = glm::vec2(0), glm::vec2 insetMax = glm::vec2(0))
{
    engine::SceneObject* o = scene.createUiObject(std::move(name), parent);
    engine::RectTransform* rt = o->rectTransform();
    rt->setAnchors({ 0, 0 }, { 1, 1 });
    rt->setOffsetMin(insetMin);
    // The upper offset is measured from the parent's top right corner, so an inset of 6 has to be
    // stored as -6.
    rt->setOffsetMax(-insetMax);
    return o;
}

// A marker centred on its anchor point, drawn over the strip or the square but never hit,
// so presses reach the surface under it.
engine::SceneObject* marker(engine::Scene& scene, std::string name, engine::SceneObject* parent,
    glm::vec2 size, glm::vec2 anchorMin, glm::vec2 anchorMax)
{
    engine::SceneObject* o = scene.createUiObject(std::move(name), parent);
    engine::RectTransform* rt = o->rectTransform();
    // Where the two anchors differ on an axis, the marker stretches with its parent and the size
    // is added to that stretch; where they coincide, the size is the whole extent.
    rt->setAnchors(anchorMin, anchorMax);
    rt->setAnchoredPosition(glm::vec2(0));
    rt->setSizeDelta(size);
    auto* ring = o->addComponent<Image>();
    ring->setColor({ 0, 0, 0, 1 });
    ring->setRaycastTarget(false);
    // The white fill leaves 2 units of black showing all round, so the marker stands out on light
    // and dark colours alike. A 14 x 14 cursor has a 10 x 10 white centre.
    engine::SceneObject* inner = stretched(scene, "Inner", o, glm::vec2(2), glm::vec2(2));
    auto* fill = inner->addComponent<Image>();
    fill->setColor({ 1, 1, 1, 1 });
    fill->setRaycastTarget(false);
    return o;
}

Text* label(engine::Scene& scene, std::string name, engine::SceneObject* parent, glm::vec2 topLeft,
    glm::vec2 size, std::string value, TextAnchor alignment)
{
    auto* t = at(scene, std::move(name), parent, topLeft, size)->addComponent<Text>();
    t->setText(std::move(value));
    t->setFontSize(20);
    t->setAlignment(alignment);
    t->setColor({ 0, 0, 0, 1 });
    t->setRaycastTarget(false);
    return t;
}

// Builds the track, the fill and the handle first, because the slider component is then given the
// rects of the last two. Its range of 0 to 1 is that of the picker's channels.
Slider* channelSlider(engine::Scene& scene, engine::SceneObject* row, glm::vec4 fillColor)
{
    engine::SceneObject* o = at(scene, "Slider", row, { 30, 0 }, { 320, 26 });
    // Insets of 6 at the top and bottom turn the 26 high slider into a bar 14 high.
    stretched(scene, "Background", o, { 0, 6 }, { 0, 6 })
        ->addComponent<Image>()
        ->setColor({ 0.8f, 0.8f, 0.8f, 1 });
    engine::SceneObject* fillArea = stretched(scene, "Fill Area", o, { 8, 6 }, { 8, 6 });
    auto* fill = stretched(scene, "Fill", fillArea)->addComponent<Image>();
    fill->setColor(fillColor);
    fill->setRaycastTarget(false);
    engine::SceneObject* handleArea = stretched(scene, "Handle Slide Area", o, { 8, 0 }, { 8, 0 });
    // The slide area is 8 narrower than the slider on each side and the handle reaches 8 past its
    // anchors on each side. With both horizontal anchors at one point the handle is 16 wide, and
    // it stays inside the slider at either end.
    engine::SceneObject* handle = stretched(scene, "Handle", handleArea, { -8, 0 }, { -8, 0 });
    auto* knob = handle->addComponent<Image>();
    auto* slider = o->addComponent<Slider>();
    slider->setTargetGraphic(knob);
    slider->setFillRect(fill->object()->rectTransform());
    slider->setHandleRect(handle->rectTransform());
    slider->setMinValue(0);
    slider->setMaxValue(1);
    return slider;
}

} // namespace

HSVPicker* buildHSVPicker(engine::Scene& scene, engine::SceneObject* parent)
{
    return scene.build([&] {
        engine::SceneObject* root = at(scene, "HSVPicker", parent, { 0, 0 }, { 440, 400 });
        auto* picker = root->addComponent<HSVPicker>();

        engine::SceneObject* square = at(scene, "SVSquare", root, { 10, 10 }, { 260, 260 });
        picker->squareHue = square->addComponent<Image>();
        // The overlays are children of the tinted square, white before black, with the cursor
        // last. None of the three is a raycast target, so presses go to the square's own image,
        // whose object carries the surface component.
        auto* saturation = stretched(scene, "Saturation", square)->addComponent<RawImage>();
        saturation->setRaycastTarget(false);
        picker->saturationOverlay = saturation;
        auto* value = stretched(scene, "Value", square)->addComponent<RawImage>();
        value->setRaycastTarget(false);
        picker->valueOverlay = value;
        // The top left corner is saturation 0 and value 1, which matches the picker's initial
        // white.
        picker->squareCursor
            = marker(scene, "Cursor", square, { 14, 14 }, { 0, 1 }, { 0, 1 })->rectTransform();
        auto* squareSurface = square->addComponent<HSVPickerSurface>();
        squareSurface->kind = HSVPickerSurface::Kind::SaturationValueSquare;
        squareSurface->picker = picker;

        engine::SceneObject* strip = at(scene, "HueStrip", root, { 280, 10 }, { 40, 260 });
        picker->hueStrip = strip->addComponent<RawImage>();
        // The anchors span the strip's width at its bottom, hue 0. The pointer is therefore 40 + 8
        // = 48 wide, 4 over each side, and 6 high.
        picker->huePointer = marker(scene, "Pointer", strip, { 8, 6 }, { 0, 0 }, { 1, 0 })->rectTransform();
        auto* stripSurface = strip->addComponent<HSVPickerSurface>();
        stripSurface->kind = HSVPickerSurface::Kind::HueStrip;
        stripSurface->picker = picker;

        auto* color = at(scene, "Color", root, { 330, 10 }, { 100, 100 })->addComponent<Image>();
        color->setRaycastTarget(false);
        picker->colorImage = color;

        engine::SceneObject* rgba = at(scene, "RGBA", root, { 10, 280 }, { 420, 110 });
        // The index is the channel number here and in the picker's sliders and labels, so names
        // and fills must keep the order red, green, blue, alpha.
        const std::array<const char*, HSVPicker::channelCount> names { "R", "G", "B", "A" };
        const std::array<glm::vec4, HSVPicker::channelCount> fills { glm::vec4(0.9f, 0.2f, 0.2f, 1),
            glm::vec4(0.2f, 0.8f, 0.2f, 1), glm::vec4(0.2f, 0.3f, 0.9f, 1), glm::vec4(0.5f, 0.5f, 0.5f, 1) };
        for (std::size_t c = 0; c < names.size(); ++c) {
            engine::SceneObject* row
                = at(scene, names[c], rgba, { 0, 28.0f * static_cast<float>(c) }, { 420, 26 });
            label(scene, "Name", row, { 0, 0 }, { 26, 26 }, names[c], TextAnchor::MiddleCenter);
            picker->sliders[c] = channelSlider(scene, row, fills[c]);
            // Only the value label is kept by the picker; the name label never changes. "255" fits
            // the initial white and stands until the picker writes its own text.
            picker->labels[c]
                = label(scene, "Value", row, { 360, 0 }, { 60, 26 }, "255", TextAnchor::MiddleRight);
        }
        return picker;
    });
}

} // namespace engine::ui
