// Widget object builders.
#include "shell/WidgetBuilders.h"

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/ui/GraphicRaycaster.h"

namespace shell::widgets {

// Builds the object trees of the shell's widgets. `panel` creates an object and sets its rect;
// `shading` and `text` add a graphic to a panel stretched over its parent, and the larger builders
// assemble their children from these. The parts are made under the widget's own object, and the
// widget component is then told which of them to use, so a part must exist before the call that
// names it. `windowLayer` is different: it creates no object and completes the root it is given.
engine::SceneObject* panel(engine::Scene& scene, std::string name, engine::SceneObject* parent,
    glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax)
{
    engine::SceneObject* o = scene.createUiObject(std::move(name), parent);
    auto* rt = o->rectTransform();
    rt->setAnchors(anchorMin, anchorMax);
    rt->setOffsetMin(offsetMin);
    rt->setOffsetMax(offsetMax);
    return o;
}

engine::SceneObject* shading(
    engine::Scene& scene, std::string name, engine::SceneObject* parent, glm::vec4 color)
{
    engine::SceneObject* o = panel(scene, std::move(name), parent, glm::vec2(0), glm::vec2(1));
    o->addComponent<engine::ui::Image>()->setColor(color);
    return o;
}

engine::ui::Text* text(engine::Scene& scene, std::string name, engine::SceneObject* parent, std::string value,
    int32_t size, engine::ui::TextAnchor alignment)
{
    engine::SceneObject* o = panel(scene, std::move(name), parent, glm::vec2(0), glm::vec2(1));
    auto* t = o->addComponent<engine::ui::Text>();
    t->setText(std::move(value));
    t->setFontSize(size);
    t->setAlignment(alignment);
    // A label lies over the whole of its parent, so it gives up its hits: a press on a button's
    // text reaches the button's image.
    t->setRaycastTarget(false);
    return t;
}

engine::ui::Button* button(
    engine::Scene& scene, std::string name, engine::SceneObject* parent, std::string label)
{
    engine::SceneObject* o = scene.createUiObject(std::move(name), parent);
    o->rectTransform()->setSizeDelta({ 160, 60 });
    auto* image = o->addComponent<engine::ui::Image>();
    auto* b = o->addComponent<engine::ui::Button>();
    b->setTargetGraphic(image);
    text(scene, "Text", o, std::move(label), 24, engine::ui::TextAnchor::MiddleCenter);
    return b;
}

engine::ui::InputField* inputField(engine::Scene& scene, std::string name, engine::SceneObject* parent)
{
    engine::SceneObject* o = scene.createUiObject(std::move(name), parent);
    o->rectTransform()->setSizeDelta({ 400, 60 });
    auto* image = o->addComponent<engine::ui::Image>();
    auto* field = o->addComponent<engine::ui::InputField>();
    field->setTargetGraphic(image);
    auto* placeholder
        = text(scene, "Placeholder", o, "Enter text...", 24, engine::ui::TextAnchor::MiddleLeft);
    placeholder->setColor({ 0.2f, 0.2f, 0.2f, 0.5f });
    auto* value = text(scene, "Text", o, "", 24, engine::ui::TextAnchor::MiddleLeft);
    // Typed text is shown as it was entered; markup in it does not change its look.
    value->setSupportRichText(false);
    // Both texts get the same margins, so typing starts where the placeholder stood. In a field of
    // 400 by 60 they leave 380 by 48.
    for (auto* t : { placeholder, value }) {
        t->object()->rectTransform()->setOffsetMin({ 10, 6 });
        t->object()->rectTransform()->setOffsetMax({ -10, -6 });
    }
    field->setTextComponent(value);
    field->setPlaceholder(placeholder);
    return field;
}

engine::ui::Slider* slider(engine::Scene& scene, std::string name, engine::SceneObject* parent)
{
    engine::SceneObject* o = scene.createUiObject(std::move(name), parent);
    o->rectTransform()->setSizeDelta({ 400, 40 });
    shading(scene, "Background", o, { 0.8f, 0.8f, 0.8f, 1 });
    // The fill takes the middle half of the height and stops 10 short of each side: 380 by 20 in
    // the slider's 400 by 40.
    engine::SceneObject* fillArea
        = panel(scene, "Fill Area", o, { 0, 0.25f }, { 1, 0.75f }, { 10, 0 }, { -10, 0 });
    engine::SceneObject* fill = panel(scene, "Fill", fillArea, glm::vec2(0), glm::vec2(1));
    fill->addComponent<engine::ui::Image>()->setColor({ 0.3f, 0.6f, 1, 1 });
    engine::SceneObject* handleArea
        = panel(scene, "Handle Slide Area", o, glm::vec2(0), glm::vec2(1), { 10, 0 }, { -10, 0 });
    // The offsets reach 10 past the anchors on both sides. When the anchors meet at one x the
    // handle is 20 wide, and the area's own margin of 10 keeps it within the slider at either end.
    engine::SceneObject* handle
        = panel(scene, "Handle", handleArea, glm::vec2(0), glm::vec2(1), { -10, 0 }, { 10, 0 });
    auto* handleImage = handle->addComponent<engine::ui::Image>();
    auto* s = o->addComponent<engine::ui::Slider>();
    s->setTargetGraphic(handleImage);
    s->setFillRect(fill->rectTransform());
    s->setHandleRect(handle->rectTransform());
    return s;
}

engine::Canvas* windowLayer(engine::SceneObject& root, int32_t sortingOrder, bool takesTouches)
{
    // A canvas already on the root is reused, so a second call changes its order and adds none.
    auto* canvas = root.getComponent<engine::Canvas>();
    if (!canvas)
        canvas = root.addComponent<engine::Canvas>();
    canvas->setSortingOrder(sortingOrder);
    canvas->setOverrideSorting(true);
    // Passing false adds no raycaster but does not remove one that is already there.
    if (takesTouches && !root.getComponent<engine::ui::GraphicRaycaster>())
        root.addComponent<engine::ui::GraphicRaycaster>();
    return canvas;
}

} // namespace shell::widgets
