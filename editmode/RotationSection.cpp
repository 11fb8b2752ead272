// The rotation section's rows: the frame toggles and an angle field and slider per axis.
#include "editmode/RotationSection.h"

#include "editmode/EditParametersManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/WidgetBuilders.h"

#include <string>

namespace editmode {

namespace {

namespace widgets = shell::widgets;
using engine::ui::TextAnchor;

// Lays out the rotation controls as stacked rows and hands the finished widgets to the manager
// through its handle fields. A row is placed by its index, then divided among its widgets by
// fractions of its width. Row 0 holds the local/world choice and rows 1 to 3 hold the axes. Edits
// leave here by one path: ending an edit in an angle field calls SetRotation on the manager, while
// the sliders and toggles get no listener here.
constexpr float rowHeight = 36;

engine::SceneObject* row(
    engine::Scene& scene, engine::SceneObject& parent, const std::string& name, int index)
{
    // A row is 32 units tall with a 4 unit gap below it: index 0 runs from -28 to -60 and index 1
    // from -64 to -96, down from the section's top edge.
    const float top = -28 - rowHeight * static_cast<float>(index);
    return widgets::panel(scene, name, &parent, { 0, 1 }, { 1, 1 }, { 8, top - rowHeight + 4 }, { -8, top });
}

// Takes the parent's full height between two fractions of its width. The 2 unit inset on each side
// leaves 4 units between widgets that share an edge, as the two frame toggles do at 0.5.
void span(engine::SceneObject* o, float from, float to)
{
    auto* rt = o->rectTransform();
    rt->setAnchors({ from, 0 }, { to, 1 });
    rt->setOffsetMin({ 2, 0 });
    rt->setOffsetMax({ -2, 0 });
}

engine::ui::Toggle* frameToggle(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    engine::ui::ToggleGroup* group, float from, float to)
{
    engine::SceneObject* o = scene.createUiObject(name, parent);
    span(o, from, to);
    auto* background = o->addComponent<engine::ui::Image>();
    background->setColor({ 0.8f, 0.8f, 0.8f, 1 });
    auto* toggle = o->addComponent<engine::ui::Toggle>();
    toggle->setTargetGraphic(background);
    engine::SceneObject* mark
        = widgets::panel(scene, "Checkmark", o, glm::vec2(0), glm::vec2(1), { 2, 2 }, { -2, -2 });
    auto* markImage = mark->addComponent<engine::ui::Image>();
    markImage->setColor({ 0.3f, 0.6f, 1, 1 });
    // Neither the mark nor the label takes raycasts, so they do not cover the background that
    // serves as the toggle's target graphic.
    markImage->setRaycastTarget(false);
    toggle->setGraphic(markImage);
    widgets::text(scene, "Label", o, name, 18, TextAnchor::MiddleCenter)->setRaycastTarget(false);
    toggle->setGroup(group);
    return toggle;
}

} // namespace

void buildRotationSection(engine::Scene& scene, engine::SceneObject& section, EditParametersManager& manager)
{
    engine::SceneObject* frames = row(scene, section, "FrameRow", 0);
    auto* group = frames->addComponent<engine::ui::ToggleGroup>();
    group->setAllowSwitchOff(false);
    engine::ui::Toggle* local = frameToggle(scene, frames, "Local", group, 0, 0.5f);
    engine::ui::Toggle* world = frameToggle(scene, frames, "World", group, 0.5f, 1);
    // Written without notifying, so building raises no change; the pair starts with exactly one
    // on, as the group requires.
    local->setIsOnWithoutNotify(true);
    world->setIsOnWithoutNotify(false);
    manager.localRotation = local;
    manager.globalRotation = world;

    // The listeners capture a handle instead of the reference, so an edit that ends after the
    // manager is gone does nothing.
    engine::Handle<EditParametersManager> target(&manager);
    const char* axes[] = { "X", "Y", "Z" };
    // Listed in the order of axes, so one index picks the matching name, field and slider.
    engine::Handle<engine::ui::InputField>* fields[]
        = { &manager.rotationX, &manager.rotationY, &manager.rotationZ };
    engine::Handle<engine::ui::Slider>* sliders[]
        = { &manager.rotationSliderX, &manager.rotationSliderY, &manager.rotationSliderZ };
    for (int axis = 0; axis < 3; ++axis) {
        const std::string name = axes[axis];
        // Offset by one because the frame toggles occupy row 0.
        engine::SceneObject* r = row(scene, section, name + "Row", axis + 1);
        span(widgets::text(scene, "Axis", r, name, 18, TextAnchor::MiddleLeft)->object(), 0, 0.08f);
        engine::ui::InputField* f = widgets::inputField(scene, "Rotation" + name, r);
        span(f->object(), 0.08f, 0.36f);
        if (engine::SceneObject* t = f->object()->findChild("Text"))
            if (auto* text = t->getComponent<engine::ui::Text>())
                text->setFontSize(18);
        // The end of edit only: the fields are written from code while loading and while
        // a slider moves, which must not apply anything back.
        f->onEndEdit.addListener([target](const std::string&) {
            if (EditParametersManager* m = target.get())
                m->SetRotation();
        });
        engine::ui::Slider* s = widgets::slider(scene, "RotationSlider" + name, r);
        span(s->object(), 0.4f, 1);
        s->setMinValue(0);
        s->setMaxValue(360);
        s->setValueWithoutNotify(180);
        *fields[axis] = f;
        *sliders[axis] = s;
    }
}

} // namespace editmode
