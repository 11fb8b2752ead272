// Finding a live control's parts for actions and setters.
#include "project/ProjectActionControls.h"

#include "actions/IUpdatable.h"
#include "controls/GaugesExtendedFunc.h"
#include "controls/MultiAxisSlider.h"
#include "controls/MultiSwitchRenderer.h"
#include "controls/POV.h"
#include "controls/SafetyButton.h"
#include "controls/Slider2D.h"
#include "controls/buttonExtFunctions.h"
#include "controls/inventoryBlock.h"
#include "controls/sliderExtendedFunctions.h"
#include "controls/textExtendedFunctions.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "engine/ui/Toggle.h"
#include "project/templateGlobalManager.h"

namespace project {

// Answers questions about a control ID by two routes. Type and action-block queries read one
// published view and never touch the manager. The component queries go through object(), which
// asks the manager for the control's scene object, and then search that object's hierarchy for the
// wanted component. A missing manager, control or component comes back as null or an empty
// optional, so callers must test each result.
ProjectActionControls::ProjectActionControls(
    engine::Handle<templateGlobalManager> managerArg, std::shared_ptr<RegistryViewSlot> viewsArg)
    : manager(std::move(managerArg))
    , views(std::move(viewsArg))
{ }

std::optional<networkLayer::ctrlType> ProjectActionControls::controlType(std::int32_t ID)
{
    // Holding the view in a local keeps its entries alive while e points into them, even if a
    // newer view is stored meanwhile.
    const auto view = views->load();
    if (const RegistryView::Entry* e = view->find(ID))
        return e->type;
    return std::nullopt;
}

std::vector<std::int32_t> ProjectActionControls::controlsUsingActionBlock(std::int32_t actionBlockID)
{
    return views->load()->controlsUsingActionBlock(actionBlockID);
}

engine::SceneObject* ProjectActionControls::object(std::int32_t ID) const
{
    templateGlobalManager* m = manager.get();
    if (!m)
        return nullptr;
    engine::SceneObject* GO = nullptr;
    std::shared_ptr<networkLayer::templateCtrl> ctrl;
    // GO is handed on only when the lookup succeeds; the record fetched with it is dropped. The
    // result is a raw pointer that does not keep the object alive.
    return m->getControlData(ID, GO, ctrl) ? GO : nullptr;
}

namespace {
template <class T> networkLayer::IUpdatable* firstUpdatable(engine::SceneObject* GO)
{
    // The search is by concrete type and the cast then reaches the interface; a failed search
    // gives null, which dynamic_cast passes through as null.
    return dynamic_cast<networkLayer::IUpdatable*>(GO->getComponentInChildren<T>(true));
}
} // namespace

networkLayer::IUpdatable* ProjectActionControls::updatable(
    std::int32_t ID, networkLayer::updatableComponent component)
{
    engine::SceneObject* GO = object(ID);
    return GO ? updatableIn(*GO, component) : nullptr;
}

networkLayer::IUpdatable* ProjectActionControls::updatableIn(
    engine::SceneObject& object, networkLayer::updatableComponent component)
{
    engine::SceneObject* GO = &object;
    using C = networkLayer::updatableComponent;
    switch (component) {
    case C::toggleButtonExtendedFunctions:
        return firstUpdatable<toggleButtonExtendedFunctions>(GO);
    case C::sliderExtendedFunctions:
        return firstUpdatable<sliderExtendedFunctions>(GO);
    case C::Slider2D:
        return firstUpdatable<Slider2D>(GO);
    case C::buttonExtFunctions:
        return firstUpdatable<buttonExtFunctions>(GO);
    case C::textExtendedFunctions:
        return firstUpdatable<textExtendedFunctions>(GO);
    case C::POV:
        return firstUpdatable<POV>(GO);
    case C::SafetyButton:
        return firstUpdatable<SafetyButton>(GO);
    case C::MultiAxisSlider:
        return firstUpdatable<MultiAxisSlider>(GO);
    // A position's switch is found among its parents.
    case C::MultiSwitchRenderer:
        // This is the one case that searches upwards: given a position's object, a downward search
        // would miss the switch that contains it.
        return GO->getComponentInParent<MultiSwitchRenderer>(true);
    case C::inventoryBlock:
        return firstUpdatable<inventoryBlock>(GO);
    case C::GaugesExtendedFunc:
        return firstUpdatable<GaugesExtendedFunc>(GO);
    }
    // Reached when component matches none of the cases, so an unhandled value reads the same as a
    // component that was not found.
    return nullptr;
}

std::optional<bool> ProjectActionControls::toggleState(std::int32_t ID)
{
    engine::SceneObject* GO = object(ID);
    auto* toggle = GO ? GO->getComponentInChildren<engine::ui::Toggle>(true) : nullptr;
    // An empty result means there is no toggle to read, which callers can tell apart from a toggle
    // that is off (false).
    if (!toggle)
        return std::nullopt;
    return toggle->isOn();
}

std::optional<float> ProjectActionControls::sliderValue(std::int32_t ID)
{
    engine::SceneObject* GO = object(ID);
    auto* slider = GO ? GO->getComponentInChildren<sliderExtendedFunctions>(true) : nullptr;
    if (!slider)
        return std::nullopt;
    return slider->originalValueOfSlider();
}

std::optional<std::array<float, 3>> ProjectActionControls::slider2DPosition(std::int32_t ID)
{
    engine::SceneObject* GO = object(ID);
    auto* pad = GO ? GO->getComponentInChildren<Slider2D>(true) : nullptr;
    if (!pad)
        return std::nullopt;
    // The array order is X, Y, Z, copied at the time of the call, so later movement does not show
    // in it.
    return std::array<float, 3> { pad->positionX, pad->positionY, pad->positionZ };
}

} // namespace project
