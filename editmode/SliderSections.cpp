// The rows of the slider-like controls' sections and their bindings.
#include "editmode/SliderSections.h"

#include "editmode/AcceleroEditData.h"
#include "editmode/EditTextPanel.h"
#include "editmode/GaugeEditData.h"
#include "editmode/MultiAxisEditData.h"
#include "editmode/Slider1DEditData.h"
#include "editmode/Slider2DEditData.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/WidgetBuilders.h"

#include <string>

namespace editmode {

namespace {

namespace widgets = shell::widgets;
using engine::ui::TextAnchor;

// The pitch from one row's top to the next, including the gap between them.
constexpr float kRowHeight = 36;
// Space kept free above the first row; it counts in both the row offsets and the section's final
// height.
constexpr float kTitleHeight = 28;

// Builds the rows of one section and binds them to its editor E.
template <class E> class Rows {
public:
    // The section is held by reference because it is used only while the rows are built. The
    // editor is held by handle because the listeners copy it and outlive this object.
    Rows(engine::SceneObject& section, E& editor)
        : scene_(section.scene())
        , section_(section)
        , editor_(&editor)
    { }
    // The height is set when the builder function returns and its local Rows is destroyed, so
    // every row must be added before then. The six rows of slider1D give 28 + 36 * 6 + 6 = 250.
    ~Rows()
    {
        // The section keeps its rows' height.
        section_.rectTransform()->setSizeDelta(
            { 0, kTitleHeight + kRowHeight * static_cast<float>(count_) + 6 });
    }

    // Adds a row with a box 32 units wide starting at the row's middle. `op` receives no value:
    // the listener drops the new state and the editor reads it back from its own handle, so the
    // caller must store the returned toggle in the editor.
    engine::ui::Toggle* toggle(const std::string& name, const std::string& label, void (E::*op)())
    {
        engine::SceneObject* r = row(name, label);
        engine::SceneObject* o
            = widgets::panel(scene_, name, r, { 0.5f, 0 }, { 0.5f, 1 }, { 0, 2 }, { 32, -2 });
        auto* toggle = o->addComponent<engine::ui::Toggle>();
        auto* box = o->addComponent<engine::ui::Image>();
        box->setColor({ 0.8f, 0.8f, 0.8f, 1 });
        toggle->setTargetGraphic(box);
        engine::SceneObject* check
            = widgets::panel(scene_, "Checkmark", o, glm::vec2(0), glm::vec2(1), { 6, 6 }, { -6, -6 });
        auto* mark = check->addComponent<engine::ui::Image>();
        mark->setColor({ 0.3f, 0.6f, 1, 1 });
        // The mark lies over the box, so it is taken out of hit testing and presses reach the box
        // beneath.
        mark->setRaycastTarget(false);
        toggle->setGraphic(mark);
        // Captures the handle, not a pointer or this object: Rows is gone by the time a press
        // arrives, and an editor that has been destroyed makes the listener do nothing.
        toggle->onValueChanged.addListener([e = editor_, op](bool) {
            if (E* editor = e.get())
                (editor->*op)();
        });
        return toggle;
    }

    // A number field; `op` runs when its edit ends.
    engine::ui::InputField* field(const std::string& name, const std::string& label, void (E::*op)())
    {
        engine::SceneObject* r = row(name, label);
        engine::ui::InputField* f = widgets::inputField(scene_, name, r);
        place(f->object(), 0.5f, 1);
        // Typed text and placeholder get the same size, so the field looks alike empty or filled.
        // A child or Text component that is missing is skipped.
        for (const char* part : { "Text", "Placeholder" })
            if (engine::SceneObject* o = f->object()->findChild(part))
                if (auto* t = o->getComponent<engine::ui::Text>())
                    t->setFontSize(18);
        // Waiting for the end of the edit keeps half-typed numbers from being applied. As with the
        // toggle, the text is not passed on; the editor reads its own field.
        f->onEndEdit.addListener([e = editor_, op](const std::string&) {
            if (E* editor = e.get())
                (editor->*op)();
        });
        return f;
    }

    // A colour swatch (bound to `colour` unless null) and, unless null, an image button.
    engine::ui::Image* look(
        const std::string& name, const std::string& label, void (E::*colour)(), void (E::*image)())
    {
        engine::SceneObject* r = row(name, label);
        engine::ui::Button* swatch = widgets::button(scene_, name, r, "");
        // The || binds before the ?:, so a swatch with either operation ends at 0.72 of the row,
        // leaving a narrow gap before the image button at 0.74. Only a swatch with neither fills
        // the whole right half.
        place(swatch->object(), 0.5f, colour || image ? 0.72f : 1);
        // Without a colour operation the swatch is display only; the one-axis slider passes null
        // here for all three of its colours.
        if (colour)
            bind(swatch, colour);
        else
            swatch->setInteractable(false);
        if (image) {
            // The suffix gives the image button a different object name from the swatch, which
            // carries the plain name.
            engine::ui::Button* pick = widgets::button(scene_, name + "Image", r, "Image");
            place(pick->object(), 0.74f, 1);
            if (auto* t = pick->object()->findChild("Text"))
                if (auto* text = t->getComponent<engine::ui::Text>())
                    text->setFontSize(16);
            bind(pick, image);
        }
        // Editors keep the swatch's Image, not its Button, because the Image is what they recolour
        // and hand to the colour picker.
        return swatch->object()->getComponent<engine::ui::Image>();
    }

private:
    // Rows stack in call order, so the order of calls in each builder is the order on screen.
    // Every call takes a new position, and toggle, field and look each call it exactly once.
    engine::SceneObject* row(const std::string& name, const std::string& label)
    {
        // The post-increment uses the count before this row: the first top is -28 and the second
        // -64. With the 4 units left at the bottom, the first row spans -28 to -60, 32 units high.
        const float top = -kTitleHeight - kRowHeight * static_cast<float>(count_++);
        engine::SceneObject* r = widgets::panel(
            scene_, name + "Row", &section_, { 0, 1 }, { 1, 1 }, { 8, top - kRowHeight + 4 }, { -8, top });
        auto* text = widgets::text(scene_, "Label", r, label, 17, TextAnchor::MiddleLeft);
        place(text->object(), 0, 0.5f);
        return r;
    }
    // `from` and `to` are fractions of the parent's width: 0 to 0.5 is the label's half and 0.5 to
    // 1 the widget's. The object takes the parent's full height and is inset 2 units on the left
    // and right.
    static void place(engine::SceneObject* o, float from, float to)
    {
        auto* rt = o->rectTransform();
        rt->setAnchors({ from, 0 }, { to, 1 });
        rt->setOffsetMin({ 2, 0 });
        rt->setOffsetMax({ -2, 0 });
    }
    // Same handle capture as in toggle and field, so a click after the editor is gone has no
    // effect.
    void bind(engine::ui::Button* button, void (E::*op)())
    {
        button->onClick.addListener([e = editor_, op] {
            if (E* editor = e.get())
                (editor->*op)();
        });
    }

    engine::Scene& scene_;
    engine::SceneObject& section_;
    // A copy goes into every listener, which checks it before each call.
    engine::Handle<E> editor_;
    // Rows added so far; it gives both the next row's offset and the section's height on
    // destruction.
    int count_ { 0 };
};

// Adds the editor first, since Rows needs it to bind the operations, then stores each returned
// widget in the editor's handles. The widgets are not given the slider's values here. The looks
// pass null for the colour, so only their image buttons respond.
void slider1D(engine::SceneObject& s)
{
    auto* e = s.addComponent<Slider1DEditData>();
    using E = Slider1DEditData;
    Rows<E> rows(s, *e);
    e->springToCenter = engine::Handle<engine::ui::Toggle>(
        rows.toggle("springToCenter", "Spring to rest", &E::SetSpringToCenter));
    e->springCenter = engine::Handle<engine::ui::InputField>(
        rows.field("springCenter", "Rest point %", &E::SetSpringCenter));
    e->springForce = engine::Handle<engine::ui::InputField>(
        rows.field("springForce", "Spring force", &E::SetSpringForce));
    e->buttonImageHandleColor = engine::Handle<engine::ui::Image>(
        rows.look("buttonImageHandleColor", "Handle", nullptr, &E::ImageSwapHandle));
    e->buttonImageFillColor = engine::Handle<engine::ui::Image>(
        rows.look("buttonImageFillColor", "Fill", nullptr, &E::ImageSwapFill));
    e->buttonImageBackgroundColor = engine::Handle<engine::ui::Image>(
        rows.look("buttonImageBackgroundColor", "Background", nullptr, &E::ImageSwapBackground));
}

// Both looks pass a colour and an image operation, so swatch and button are live. Two rows make
// the section 28 + 36 * 2 + 6 = 106 high.
void gauge(engine::SceneObject& s)
{
    auto* e = s.addComponent<GaugeEditData>();
    using E = GaugeEditData;
    Rows<E> rows(s, *e);
    e->colorButtonFill = engine::Handle<engine::ui::Image>(
        rows.look("colorButtonFill", "Fill", &E::SetColorFill, &E::ImageSwapFill));
    e->colorButtonBackground = engine::Handle<engine::ui::Image>(
        rows.look("colorButtonBackground", "Background", &E::SetColorBackground, &E::ImageSwapBackground));
}

// Lists the Z axis before X, each as invert, range and centre, then the shared smoothing and the
// four looks. Eleven rows make the section 430 high.
void accelero(engine::SceneObject& s)
{
    auto* e = s.addComponent<AcceleroEditData>();
    using E = AcceleroEditData;
    using F = engine::Handle<engine::ui::InputField>;
    using I = engine::Handle<engine::ui::Image>;
    Rows<E> rows(s, *e);
    e->invertZ = engine::Handle<engine::ui::Toggle>(rows.toggle("invertZ", "Invert Z", &E::SetInvertZ));
    e->rangeZ = F(rows.field("rangeZ", "Range Z", &E::SetRangeZ));
    e->centerZ = F(rows.field("centerZ", "Centre Z", &E::SetCenterZ));
    e->invertX = engine::Handle<engine::ui::Toggle>(rows.toggle("invertX", "Invert X", &E::SetInvertX));
    e->rangeX = F(rows.field("rangeX", "Range X", &E::SetRangeX));
    e->centerX = F(rows.field("centerX", "Centre X", &E::SetCenterX));
    e->smooth = F(rows.field("smooth", "Smoothing", &E::SetSmooth));
    e->colorButtonFillZ = I(rows.look("colorButtonFillZ", "Z fill", &E::SetColorFillZ, &E::ImageSwapFillZ));
    e->colorButtonBackgroundZ = I(rows.look(
        "colorButtonBackgroundZ", "Z background", &E::SetColorBackgroundZ, &E::ImageSwapBackgroundZ));
    e->colorButtonFillX = I(rows.look("colorButtonFillX", "X fill", &E::SetColorFillX, &E::ImageSwapFillX));
    e->colorButtonBackgroundX = I(rows.look(
        "colorButtonBackgroundX", "X background", &E::SetColorBackgroundX, &E::ImageSwapBackgroundX));
}

// The ten rows make the section 394 high. They stay without the pad's values until
// Slider2DEditData::InitSlider2D fills them from the selected control.
void slider2D(engine::SceneObject& s)
{
    auto* e = s.addComponent<Slider2DEditData>();
    using E = Slider2DEditData;
    using F = engine::Handle<engine::ui::InputField>;
    using T = engine::Handle<engine::ui::Toggle>;
    using I = engine::Handle<engine::ui::Image>;
    Rows<E> rows(s, *e);
    // The string names the scene object as well as the row, which is the same name with "Row"
    // added; the second string is the visible label.
    e->springToCenter2D = T(rows.toggle("springToCenter2D", "Spring to rest", &E::SetSpringToCenter2D));
    e->springForce2D = F(rows.field("springForce2D", "Spring force", &E::SetSpringForce2D));
    e->springCenterX = F(rows.field("springCenterX", "Rest X %", &E::SetSpringCenterX));
    e->springCenterY = F(rows.field("springCenterY", "Rest Y %", &E::SetSpringCenterY));
    e->slidingPanelOn = T(rows.toggle("slidingPanelOn", "Sliding panel", &E::SetSlidingPanelOn));
    e->autoCenterX = T(rows.toggle("autoCenterX", "Centre on press X", &E::SetAutoCenterX));
    e->autoCenterY = T(rows.toggle("autoCenterY", "Centre on press Y", &E::SetAutoCenterY));
    e->handle2DButton = I(rows.look("handle2DButton", "Handle", &E::SetHandleColor2D, &E::ImageSwapHandle2D));
    e->dragAreaButton
        = I(rows.look("dragAreaButton", "Pad", &E::SetDragAreaColor2D, &E::ImageSwapDragArea2D));
    e->backgroud2DButton = I(
        rows.look("backgroud2DButton", "Background", &E::SetBackgroundColor2D, &E::ImageSwapBackground2D));
}

// The general looks come first, then the three fills and the three backgrounds, each group in axis
// order. Each axis has its own pair of operations, so a new row must be given the pair that
// matches its handle.
void multiAxis(engine::SceneObject& s)
{
    auto* e = s.addComponent<MultiAxisEditData>();
    using E = MultiAxisEditData;
    using I = engine::Handle<engine::ui::Image>;
    Rows<E> rows(s, *e);
    e->springToCenter = engine::Handle<engine::ui::Toggle>(
        rows.toggle("springToCenter", "Spring to centre", &E::SetSpringToCenter));
    e->springForce = engine::Handle<engine::ui::InputField>(
        rows.field("springForce", "Spring force", &E::SetSpringForce));
    e->handleColorButton
        = I(rows.look("handleColorButton", "Handle", &E::SethandleColor, &E::ImageSwapHandle));
    e->backgroundColorButton = I(
        rows.look("backgroundColorButton", "Background", &E::SetBackgroundColor, &E::ImageSwapBackground));
    e->ZerosColorButton
        = I(rows.look("ZerosColorButton", "Zero marks", &E::SetZerosColor, &E::ImageSwapZeros));
    e->axis1FillColorButton
        = I(rows.look("axis1FillColorButton", "Axis 1 fill", &E::SetAxis1FillColor, &E::ImageSwapFillA1));
    e->axis2FillColorButton
        = I(rows.look("axis2FillColorButton", "Axis 2 fill", &E::SetAxis2FillColor, &E::ImageSwapFillA2));
    e->axis3FillColorButton
        = I(rows.look("axis3FillColorButton", "Axis 3 fill", &E::SetAxis3FillColor, &E::ImageSwapFillA3));
    e->axis1BackgroundButton = I(rows.look("axis1BackgroundButton", "Axis 1 background",
        &E::SetAxis1BackgroundColor, &E::ImageSwapBackgroundA1));
    e->axis2BackgroundButton = I(rows.look("axis2BackgroundButton", "Axis 2 background",
        &E::SetAxis2BackgroundColor, &E::ImageSwapBackgroundA2));
    e->axis3BackgroundButton = I(rows.look("axis3BackgroundButton", "Axis 3 background",
        &E::SetAxis3BackgroundColor, &E::ImageSwapBackgroundA3));
}

} // namespace

// Meant to run once for a window: each call adds new editors and rows without looking for existing
// ones.
void buildSliderSections(EditTextPanel& window)
{
    engine::Scene& scene = window.scene();
    scene.build([&] {
        // Pairs the address of each section handle with the function that fills it. A new section
        // needs one more entry here and a builder of the same signature.
        const std::pair<EditTextPanel::Section*, void (*)(engine::SceneObject&)> sections[] {
            { &window.slider1DParam, &slider1D },
            { &window.gaugeParam, &gauge },
            { &window.acceleroParam, &accelero },
            { &window.slider2DParam, &slider2D },
            { &window.multiaxisParam, &multiAxis },
        };
        // The handle is resolved just before its builder runs, so builders always receive an
        // existing object and need no null check.
        for (const auto& [section, build] : sections)
            if (engine::SceneObject* s = section->get())
                build(*s);
        return 0;
    });
}

} // namespace editmode
