// Building the sections' check box.
#include "editmode/SectionCheckBox.h"

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/WidgetBuilders.h"

namespace editmode {

// Puts a toggle and a clear image on one object and hangs the box, its mark and the label under
// it, sized by `look`. The box is tied only to the object's left edge and vertical centre, so the
// caller may choose the object's size.
engine::ui::Toggle* sectionCheckBox(engine::Scene& scene, engine::SceneObject* parent,
    const std::string& name, const std::string& label, CheckBoxLook look)
{
    namespace widgets = shell::widgets;
    engine::SceneObject* o = scene.createUiObject(name, parent);
    o->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 0 });
    auto* toggle = o->addComponent<engine::ui::Toggle>();
    const float half = look.box / 2;
    // With a box of 28 the offsets run from { 0, -14 } to { 28, 14 }: a square centred on the left
    // edge's middle.
    engine::SceneObject* box
        = widgets::panel(scene, "Background", o, { 0, 0.5f }, { 0, 0.5f }, { 0, -half }, { look.box, half });
    auto* boxImage = box->addComponent<engine::ui::Image>();
    boxImage->setColor({ 0.8f, 0.8f, 0.8f, 1 });
    toggle->setTargetGraphic(boxImage);
    engine::SceneObject* check = widgets::panel(scene, "Checkmark", box, glm::vec2(0), glm::vec2(1),
        { look.inset, look.inset }, { -look.inset, -look.inset });
    auto* checkImage = check->addComponent<engine::ui::Image>();
    checkImage->setColor({ 0.3f, 0.6f, 1, 1 });
    checkImage->setRaycastTarget(false);
    toggle->setGraphic(checkImage);
    // At the default offset of 36 the label starts 8 past the box.
    widgets::text(scene, "Label", o, label, look.labelSize, engine::ui::TextAnchor::MiddleLeft)
        ->object()
        ->rectTransform()
        ->setOffsetMin({ look.labelOffset, 0 });
    return toggle;
}

} // namespace editmode
