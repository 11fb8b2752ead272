// The rotation section: loading and applying angles, the sliders, and keeping the control in bounds.
#include "editmode/EditParametersManager.h"

#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "documents/base/ValueForms.h"
#include "editmode/EditTextPanel.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "project/templateGlobalManager.h"
#include "shell/InputParsing.h"
#include "shell/ProjectScreens.h"

#include <array>
#include <cmath>
#include <deque>

using networkLayer::ctrlType;

namespace {

// The most rounds of placing and measuring that correct() makes, so it ends even when the distance
// never settles between 0 and 1.
constexpr int kMeasurements = 16;

struct ScreenBox {
    glm::vec2 min { 0 };
    glm::vec2 max { 0 };
    bool finite { false };
};

// The upright box on the screen around a rectangle that may be turned, so all four corners count
// and not just two opposite ones. It starts from the first corner, because starting from zero
// would pull the screen's origin into the box.
ScreenBox screenBoxOf(const engine::RectTransform& rect)
{
    ScreenBox box;
    const std::array<glm::vec3, 4> corners = rect.worldCorners();
    box.min = box.max = rect.worldToScreenPoint(corners[0]);
    for (const glm::vec3& c : corners) {
        const glm::vec2 p = rect.worldToScreenPoint(c);
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    box.finite = std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x)
        && std::isfinite(box.max.y);
    return box;
}

} // namespace

void EditParametersManager::start()
{
    engine::Scene& s = scene();
    if (engine::SceneObject* c = s.find("Canvas"))
        canvas = c->handle();
    if (engine::SceneObject* c = s.find("Main Camera"))
        cam = c->getComponent<engine::Camera>();
    if (engine::SceneObject* all = s.find("allView"))
        allViewRect = all->rectTransform();

    engine::SceneObject* window = paramEditorMenu.get();
    EditTextPanel* panel = window ? window->getComponent<EditTextPanel>() : nullptr;
    if (panel)
        panel->InitialiseEditMenu();
    else
        engine::logError("No property window: the label and colour editors stay unset.");

    // A second start repeats the lookups above but must not add the listeners again, or each
    // slider move would be handled twice.
    if (subscribed_)
        return;
    subscribed_ = true;
    // The listeners hold a handle instead of a plain pointer: sliders and toggle may outlive this
    // manager, and the calls then do nothing.
    engine::Handle<EditParametersManager> self(this);
    for (int axis = 0; axis < 3; ++axis)
        if (engine::ui::Slider* sl = slider(axis))
            sl->onValueChanged.addListener([self, axis](float value) {
                if (EditParametersManager* m = self.get())
                    m->sliderMoved(axis, value);
            });
    // Switching the frame loads the angles of the same control again, as numbers in the newly
    // chosen frame.
    if (engine::ui::Toggle* local = localRotation.get())
        local->onValueChanged.addListener([self](bool) {
            if (EditParametersManager* m = self.get())
                m->GetRotation();
        });
}

// Puts angle 0 in the middle of the slider: 0 gives 180, 90 gives 270, 180 gives 360 and 270 gives
// 90. -30 and 330 both give 150, so either form of the same turn shows alike.
float EditParametersManager::sliderValueOf(float angle)
{
    return angle <= 180 ? angle + 180 : angle - 180;
}

// The way back from sliderValueOf, with results from 0 up to 360: 150 gives 330, 180 gives 0, 270
// gives 90. Both ends of the slider, 0 and 360, mean 180. An angle of -30 therefore comes back as
// 330.
float EditParametersManager::angleOfSlider(float value)
{
    return value < 180 ? value + 180 : value - 180;
}

// Picks the rectangle that must stay in view, in falling order: a descendant named "Drag Zone",
// the drag handle's rectangle, the control's own. The two types excluded below use their own at
// once. The result can be null for a control without a rectangle.
engine::RectTransform* EditParametersManager::dragZoneOf(engine::SceneObject& control, ctrlType type)
{
    if (type != ctrlType::MESH_HOLDER && type != ctrlType::MULTI_SWITCH_POSITION) {
        // Breadth-first, level by level in child order: the nearest "Drag Zone" wins.
        std::deque<engine::SceneObject*> queue;
        for (engine::SceneObject* c : control.children())
            queue.push_back(c);
        while (!queue.empty()) {
            engine::SceneObject* o = queue.front();
            queue.pop_front();
            // An object with the right name but no rectangle is passed over, and its children are
            // still searched.
            if (o->name() == "Drag Zone" && o->rectTransform())
                return o->rectTransform();
            for (engine::SceneObject* c : o->children())
                queue.push_back(c);
        }
        // The templates carry the drag handle instead: on the root, or on the switch's strip.
        if (DragPanel* handle = control.getComponentInChildren<DragPanel>(true))
            if (engine::RectTransform* rt = handle->object()->rectTransform())
                return rt;
    }
    return control.rectTransform();
}

bool EditParametersManager::localFrame() const
{
    // Without the toggle the angles count as local.
    const engine::ui::Toggle* local = localRotation.get();
    return !local || local->isOn();
}

engine::ui::InputField* EditParametersManager::field(int axis) const
{
    const engine::Handle<engine::ui::InputField>* fields[] = { &rotationX, &rotationY, &rotationZ };
    // The axis is 0, 1 or 2 for x, y, z and is not checked here; slider() follows the same rule.
    return fields[axis]->get();
}

engine::ui::Slider* EditParametersManager::slider(int axis) const
{
    const engine::Handle<engine::ui::Slider>* sliders[]
        = { &rotationSliderX, &rotationSliderY, &rotationSliderZ };
    return sliders[axis]->get();
}

glm::vec3 EditParametersManager::readAngles() const
{
    // With no control selected the stored angles are returned, so callers can assign the result
    // without losing them.
    engine::SceneObject* o = editedObjTransform.get();
    if (!o)
        return Angles;
    const engine::Transform& t = o->transform();
    return localFrame() ? t.localEulerAngles() : engine::Transform::quatToEuler(t.rotation());
}

void EditParametersManager::applyAngles()
{
    engine::SceneObject* o = editedObjTransform.get();
    if (!o)
        return;
    // Must use the same frame as readAngles: angles read as world angles but written as local ones
    // would turn a control whose parent is turned.
    if (localFrame())
        o->transform().setLocalEulerAngles(Angles);
    else
        o->transform().setRotation(engine::Transform::eulerToQuat(Angles));
}

void EditParametersManager::GetRotation()
{
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    // With nothing selected, or a control about to be destroyed, the references are dropped so
    // that later input cannot turn the old one. The fields keep their last text.
    if (!selected || selected->isDestroyPending()) {
        editedObjTransform = {};
        dragZoneRectTransform = {};
        editedObjCtrl.reset();
        return;
    }
    editedObjTransform = selected->handle();
    // Only a registered control has a record: the registry makes up an empty one otherwise.
    templateGlobalManager* registry = templateGlobalManager::TGMStatic.load();
    const templateGlobalManager::GOInfos* entry = registry ? registry->getFullControlData(selected) : nullptr;
    editedObjCtrl = entry ? entry->data : nullptr;
    // A control without a record is searched as type NULL_, which takes the ordinary route through
    // "Drag Zone" and the drag handle.
    dragZoneRectTransform = dragZoneOf(*selected, editedObjCtrl ? editedObjCtrl->type : ctrlType::NULL_);

    Angles = readAngles();
    // SetRotation returns at once while this is false, so a call that arrives with the fields half
    // filled cannot apply a mix of old and new angles. The slider handlers do not look at it.
    allowSetAngle = false;
    for (int axis = 0; axis < 3; ++axis)
        if (engine::ui::InputField* f = field(axis))
            f->setText(documents::formatFloat(Angles[axis]));
    allowSetAngle = true;
    setSliders();
}

void EditParametersManager::SetRotation()
{
    if (!allowSetAngle || !editedObjTransform.get())
        return;
    // Text that does not parse leaves that axis as it was: with angles (10, 20, 30), a valid 45 in
    // x and an unreadable y, the result is (45, 20, 30).
    for (int axis = 0; axis < 3; ++axis)
        if (engine::ui::InputField* f = field(axis))
            if (std::optional<float> typed = shell::parseFloat(f->text()))
                Angles[axis] = *typed;
    applyAngles();
    // Read back because the same turn can be written with other angles than those typed; the
    // sliders then show what the transform reports.
    Angles = readAngles();
    setSliders();
}

// When setValue raises the change signal, the listener runs sliderMoved, so loading a selection
// can also rewrite that axis's field, apply the angles and check the bounds.
void EditParametersManager::setSliders()
{
    // Each slider's handler applies Angles whole, so all three are read before any moves.
    const glm::vec3 angles = Angles;
    for (int axis = 0; axis < 3; ++axis)
        if (engine::ui::Slider* sl = slider(axis))
            sl->setValue(sliderValueOf(angles[axis]));
}

void EditParametersManager::sliderMoved(int axis, float value)
{
    if (!std::isfinite(value))
        return;
    const float angle = angleOfSlider(value);
    if (engine::ui::InputField* f = field(axis))
        f->setText(documents::formatFloat(angle));
    // Stored even with no control selected, so Angles, field and slider agree; only the turn and
    // the bounds check need a control.
    Angles[axis] = angle;
    if (!editedObjTransform.get())
        return;
    // The turn has to be applied first, because verifyBounds measures the corners of the control
    // as it now stands.
    applyAngles();
    verifyBounds();
}

// Shifts the rectangle along one axis (0 is x, 1 is y) until the drag zone's outermost corner
// meets the given screen edge. It places, measures and corrects repeatedly, since the zone can be
// a nested rectangle whose corner need not move by exactly the shift. False means nothing was
// moved, or the starting offsets were put back.
bool EditParametersManager::correct(engine::RectTransform& rect, engine::RectTransform& parent, int axis,
    glm::vec2 edge, bool towardsMax) const
{
    engine::RectTransform* zone = dragZoneRectTransform.get();
    const std::optional<glm::vec2> boundPoint = parent.screenPointToLocalPoint(edge);
    if (!zone || !boundPoint || !std::isfinite((*boundPoint)[axis]))
        return false;
    const float bound = (*boundPoint)[axis];

    // The drag zone's extreme corner on the axis, in the parent's space.
    const auto measure = [&]() -> std::optional<float> {
        std::optional<float> extreme;
        for (const glm::vec3& c : zone->worldCorners()) {
            const std::optional<glm::vec2> p = parent.screenPointToLocalPoint(zone->worldToScreenPoint(c));
            if (!p || !std::isfinite((*p)[axis]))
                return std::nullopt;
            const float v = (*p)[axis];
            // On the upper side the largest corner is the one sticking out, on the lower side the
            // smallest.
            if (!extreme || (towardsMax ? v > *extreme : v < *extreme))
                extreme = v;
        }
        return extreme;
    };

    // The shift goes on top of the starting offsets, so the rectangle keeps its size
    // whatever they were (a stacked panel's child, a control not yet folded into anchors).
    const glm::vec2 startMin = rect.offsetMin();
    const glm::vec2 startMax = rect.offsetMax();
    // Both offsets get the same shift, always counted from the start values, so rounds do not pile
    // up and place(0) restores the beginning.
    const auto place = [&](float shift) {
        glm::vec2 min = startMin, max = startMax;
        min[axis] += shift;
        max[axis] += shift;
        rect.setOffsetMin(min);
        rect.setOffsetMax(max);
    };
    float shift = 0;
    for (int measurement = 1; measurement <= kMeasurements; ++measurement) {
        place(shift);
        const std::optional<float> corner = measure();
        const float d = corner ? bound - *corner : 0;
        if (!corner || !std::isfinite(d) || !std::isfinite(shift + d)) {
            place(0);
            return false;
        }
        // Example with the bound at 400 and the corner at 430: d is -30, so the next round places
        // a shift of -30. If the corner then measures 399.5, d is 0.5 and the search ends. Leaving
        // before the addition below matters: the rectangle stays where it was last measured.
        if ((d > 0 && d < 1) || measurement == kMeasurements)
            break;
        shift += d;
    }
    return true;
}

void EditParametersManager::verifyBounds()
{
    engine::SceneObject* o = editedObjTransform.get();
    engine::RectTransform* rect = o ? o->rectTransform() : nullptr;
    engine::RectTransform* zone = dragZoneRectTransform.get();
    engine::RectTransform* parent = rect ? rect->parentRect() : nullptr;
    if (!rect || !zone || !parent)
        return;

    engine::SceneObject* canvasObject = canvas.get();
    engine::RectTransform* bounds = nullptr;
    // Panels are held within the whole canvas, other controls within the main view. A control
    // without a record is logged and gets the canvas too.
    if (!editedObjCtrl) {
        engine::logError("Fail to get edited ctrl data.");
        bounds = canvasObject ? canvasObject->rectTransform() : nullptr;
    } else if (editedObjCtrl->type == ctrlType::PANEL) {
        bounds = canvasObject ? canvasObject->rectTransform() : nullptr;
    } else {
        bounds = allViewRect.get();
    }
    if (!bounds)
        return;

    const ScreenBox area = screenBoxOf(*bounds);
    const ScreenBox dz = screenBoxOf(*zone);
    if (!area.finite || !dz.finite)
        return;

    bool moved = false;
    // At most one side per axis is corrected. A zone sticking out on both sides, being wider than
    // the area, is aligned to the upper bound.
    if (dz.max.x > area.max.x)
        moved |= correct(*rect, *parent, 0, { area.max.x, area.max.y }, true);
    else if (dz.min.x < area.min.x)
        moved |= correct(*rect, *parent, 0, { area.min.x, area.min.y }, false);

    if (dz.max.y > area.max.y)
        moved |= correct(*rect, *parent, 1, { area.max.x, area.max.y }, true);
    else if (dz.min.y < area.min.y)
        moved |= correct(*rect, *parent, 1, { area.min.x, area.min.y }, false);

    // The anchors are taken anew only after a shift, since the correction changed only the
    // offsets.
    if (moved)
        if (shell::ProjectScreens* screens = shell::ProjectScreens::instance)
            screens->SetAnchor(*rect);
}
