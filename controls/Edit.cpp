// The control event bridge's handlers: the road of each event to the action block, and edit mode.
#include "controls/Edit.h"

#include "actions/actionBlockRunner.h"
#include "controls/AcceleroAngle.h"
#include "controls/DragPanel.h"
#include "controls/LiveControlProject.h"
#include "controls/MeshRendererQEV.h"
#include "controls/MultiAxisSlider.h"
#include "controls/MultiSwitchRenderer.h"
#include "controls/POV.h"
#include "controls/Pad8.h"
#include "controls/Slider2D.h"
#include "controls/sliderExtendedFunctions.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PointerRouter.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "link/multiThreadManager.h"
#include "shell/PrefabManager.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <utility>

using networkLayer::actionTrigger;
using networkLayer::ctrlType;
using networkLayer::triggerArgs;

void Edit::start()
{
    // The connections are made once, here; a part added to the control later is not bound by this
    // call.
    subscribe();
    canvas = scene().find("Canvas");
}

namespace {

// The parts a bridge binds, and the bridge itself, as bits.
enum PartKind : unsigned {
    kSlider = 1u << 0,
    kToggle = 1u << 1,
    kHat = 1u << 2,
    kTilt = 1u << 3,
    kPad8 = 1u << 4,
    kAxes = 1u << 5,
    // Not a part to bind: this bit marks the object at which the walk through the tree stops.
    kBridge = 1u << 6,
};

// Which kinds a component's type is, cast out once per type: a control has many parts, and
// seven failed casts on each of them add up over thousands of controls.
unsigned kindsOf(engine::Component& c)
{
    // One table for all bridges, without a lock, so it relies on main-thread use. The key is the
    // address of the type's description; a second address for the same type would only cost one
    // more round of casts.
    static std::unordered_map<const std::type_info*, unsigned> known;
    const std::type_info* type = &typeid(c);
    auto it = known.find(type);
    if (it != known.end())
        return it->second;
    unsigned kinds = 0;
    // The bits are combined and not chosen with else, so a type that passes two of the casts is
    // offered to both slots.
    kinds |= dynamic_cast<sliderExtendedFunctions*>(&c) ? kSlider : 0u;
    kinds |= dynamic_cast<toggleButtonExtendedFunctions*>(&c) ? kToggle : 0u;
    kinds |= dynamic_cast<POV*>(&c) ? kHat : 0u;
    kinds |= dynamic_cast<AcceleroAngle*>(&c) ? kTilt : 0u;
    kinds |= dynamic_cast<Pad8*>(&c) ? kPad8 : 0u;
    kinds |= dynamic_cast<MultiAxisSlider*>(&c) ? kAxes : 0u;
    kinds |= dynamic_cast<Edit*>(&c) ? kBridge : 0u;
    known.emplace(type, kinds);
    return kinds;
}

// The slot test keeps the first match of the walk, and the bit test spares the cast for components
// of other kinds.
template <class T> void keepFirst(T*& slot, engine::Component& c, unsigned kinds, unsigned kind)
{
    if (!slot && (kinds & kind))
        slot = dynamic_cast<T*>(&c);
}

// The components of the control's own parts, inactive ones included, depth first. A control
// placed on this one (an object with an Edit of its own) is its own business, and the walk
// does not go into it: a panel's bridge costs its own parts, not every control nested in it.
template <class Visit> void forOwnParts(engine::SceneObject& object, engine::SceneObject& root, Visit& visit)
{
    // The root is exempt because it carries this bridge itself; without the exemption the walk
    // would end before its first visit. The test runs over all components before any is visited,
    // so nothing of a nested control is bound, whatever the order of its components.
    if (&object != &root)
        for (int i = 0; i < object.componentCount(); ++i)
            if (kindsOf(*object.component(i)) & kBridge)
                return;
    for (int i = 0; i < object.componentCount(); ++i)
        visit(*object.component(i));
    for (int i = 0; i < object.childCount(); ++i)
        forOwnParts(*object.child(i), root, visit);
}

} // namespace

void Edit::subscribe()
{
    // The first part of each kind in the own tree.
    sliderExtendedFunctions* slider = nullptr;
    toggleButtonExtendedFunctions* toggle = nullptr;
    POV* hat = nullptr;
    AcceleroAngle* tilt = nullptr;
    Pad8* pad8 = nullptr;
    MultiAxisSlider* axes = nullptr;
    // One walk fills all six slots, and the connections are made afterwards, so the tree is not
    // searched once per kind.
    auto visit = [&](engine::Component& c) {
        const unsigned kinds = kindsOf(c);
        if (!kinds)
            return;
        keepFirst(slider, c, kinds, kSlider);
        keepFirst(toggle, c, kinds, kToggle);
        keepFirst(hat, c, kinds, kHat);
        keepFirst(tilt, c, kinds, kTilt);
        keepFirst(pad8, c, kinds, kPad8);
        keepFirst(axes, c, kinds, kAxes);
    };
    forOwnParts(*object(), *object(), visit);
    if (slider)
        connections.emplace_back(
            slider->OnValueChanged.connect(this, [this](float v) { OnValueChanged(v); }));
    if (toggle)
        connections.emplace_back(
            toggle->OnValueChanged.connect(this, [this](bool v) { OnValueChangedOnToggle(v); }));
    // The 2D pad only as a direct child: pads of controls placed on this one are theirs.
    for (int i = 0; i < object()->childCount(); ++i)
        if (auto* pad = object()->child(i)->getComponent<Slider2D>()) {
            connections.emplace_back(pad->OnValueChanged.connect(
                this, [this](float x, float y) { OnValueChangedOn2DSlider(x, y); }));
            // Only the first pad among the direct children is bound.
            break;
        }
    if (hat) {
        connections.emplace_back(
            hat->OnAnglechange.connect(this, [this](int a, bool fast) { OnValueChangedOnPOV(a, fast); }));
        connections.emplace_back(hat->OnPOVToCenter.connect(this, [this] { OnPOVCenter(); }));
    }
    if (tilt)
        connections.emplace_back(
            tilt->OnValueChanged.connect(this, [this](float x, float z) { OnValueChangedOnAccelero(x, z); }));
    if (pad8)
        connections.emplace_back(
            pad8->OnPad8Change.connect(this, [this](int code) { OnValueChangedPad8(code); }));
    if (axes)
        connections.emplace_back(axes->OnValuechange.connect(
            this, [this](float a, float b, float c) { OnValueChangedOnMultiAxis(a, b, c); }));
}

// Needs ctrlData to be set, as it is read without a test. True means a block was found and the
// event was handed to the runner; the press handlers use this to decide whether a RELEASED is owed
// later.
bool Edit::raise(actionTrigger trigger, std::shared_ptr<triggerArgs> args)
{
    LiveControlProject* project = LiveControlProject::instance;
    auto block = project ? project->actionBlockOf(ctrlData->actionBlockID) : nullptr;
    if (!block)
        return false;
    networkLayer::actionBlockRunner::raise(std::move(block), trigger, std::move(args));
    return true;
}

void Edit::releasePush()
{
    // Cleared before the event goes out and also when the record is gone, so the same press cannot
    // be released again by onDisable.
    pushPressed = false;
    if (ctrlData)
        raise(actionTrigger::RELEASED, triggerArgs::getButtonArgs(false, ctrlData->ID));
}

void Edit::onPointerDown(engine::PointerEvent& event)
{
    // Comes before every play-mode test, so a press in edit mode never reaches an action block or
    // the override.
    if (editMode) {
        editModePointerDown(event);
        return;
    }
    if (!enableStandardRequesting) {
        if (OnPointerDownOverride)
            OnPointerDownOverride(event);
        return;
    }
    if (!ctrlData) {
        engine::logError("Error: ctrlData not defined");
        return;
    }
    // An ID of -1 means no block is assigned: nothing is sent and no release becomes owed.
    if (ctrlData->actionBlockID == -1)
        return;
    switch (ctrlData->type) {
    case ctrlType::BUTTON:
        // A second press before the release (another finger) owes no second RELEASED.
        if (raise(actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, ctrlData->ID)))
            pushPressed = true;
        break;
    case ctrlType::SAFETY_BUTTON:
        // The order matters: an unset callback or a closed safety cover stops the chain before
        // raise, so the flag is set only for a PRESSED that really went out.
        if (safetyButtonActive && safetyButtonActive()
            && raise(actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, ctrlData->ID)))
            safetyButtonPressed = true;
        break;
    default:
        break;
    }
}

void Edit::onPointerUp(engine::PointerEvent& event)
{
    // Releasing before the hold time has passed means no context menu, so the watch ends before
    // anything else is decided.
    stopHold();
    if (menuHoldPointer() == event.pointerId)
        menuHoldPointer() = noPointer;
    // A press sent in play mode is released even when edit mode came on meanwhile.
    const bool owed = pushPressed || safetyButtonPressed;
    if (editMode && !owed)
        return;
    // In edit mode an owed release passes this test even with standard requesting off, because its
    // PRESSED has already been sent.
    if (!editMode && !enableStandardRequesting) {
        if (OnPointerUpOverride)
            OnPointerUpOverride(event);
        return;
    }
    if (!ctrlData) {
        engine::logError("Error: ctrlData not defined");
        return;
    }
    if (ctrlData->actionBlockID == -1) {
        // The block was unassigned while the button was held, so no receiver is left and the debt
        // is dropped instead of lingering until the next release.
        pushPressed = safetyButtonPressed = false;
        return;
    }
    switch (ctrlData->type) {
    case ctrlType::BUTTON:
        if (editMode && !pushPressed)
            return;
        releasePush();
        break;
    case ctrlType::SAFETY_BUTTON:
        // A release without a PRESSED behind it, such as one from a press on the closed cover,
        // sends nothing.
        if (safetyButtonPressed) {
            safetyButtonPressed = false;
            raise(actionTrigger::RELEASED, triggerArgs::getButtonArgs(false, ctrlData->ID));
        }
        break;
    default:
        break;
    }
}

void Edit::onDisable()
{
    // The watch must not go on for a control that is no longer shown.
    stopHold();
    // A held button whose screen goes away gets no release event: send the owed one now.
    if (pushPressed)
        releasePush();
    if (safetyButtonPressed && ctrlData) {
        safetyButtonPressed = false;
        raise(actionTrigger::RELEASED, triggerArgs::getButtonArgs(false, ctrlData->ID));
    }
}

// The common gate of all value handlers. True also guarantees that ctrlData is set, which is why
// they read its ID without a test. Controls with standard requesting off leave first and log no
// error for a missing record.
bool Edit::valueEventAllowed(ctrlType type)
{
    if (!enableStandardRequesting)
        return false;
    if (!ctrlData) {
        engine::logError("Error: ctrlData not defined");
        return false;
    }
    // The type test drops signals of bound parts that do not match the record, for example a
    // toggle inside a control whose record says SLIDER_1D.
    return !editMode && ctrlData->type == type;
}

void Edit::OnValueChanged(float value)
{
    if (valueEventAllowed(ctrlType::SLIDER_1D))
        raise(actionTrigger::VALUE_CHANGED, triggerArgs::getSliderArgs(value, ctrlData->ID));
}

void Edit::OnValueChangedOn2DSlider(float positionX, float positionY)
{
    if (valueEventAllowed(ctrlType::SLIDER_2D))
        raise(actionTrigger::VALUE_CHANGED, triggerArgs::getSlider2DArgs(positionX, positionY, ctrlData->ID));
}

void Edit::OnValueChangedOnToggle(bool value)
{
    // A toggle has no VALUE_CHANGED: on goes out as PRESSED and off as RELEASED, with the same
    // arguments as a push button.
    if (valueEventAllowed(ctrlType::TOGGLE_BUTTON))
        raise(value ? actionTrigger::PRESSED : actionTrigger::RELEASED,
            triggerArgs::getButtonArgs(value, ctrlData->ID));
}

void Edit::OnValueChangedOnPOV(std::int32_t value, bool outerRing)
{
    // The angle is sent times 100, so 90 becomes 9000, while -1 is a marker and must stay -1;
    // scaled, it would become -100.
    if (valueEventAllowed(ctrlType::POV))
        raise(actionTrigger::VALUE_CHANGED,
            triggerArgs::getPOVArgs(value == -1 ? -1 : value * 100, outerRing, ctrlData->ID));
}

void Edit::OnPOVCenter()
{
    if (valueEventAllowed(ctrlType::POV))
        raise(actionTrigger::POV_CENTER_CLICK, triggerArgs::getPOVCenterArgs(ctrlData->ID));
}

void Edit::OnValueChangedOnMultiAxis(float value1, float value2, float value3)
{
    // Uses the three-value form of the 2D slider's arguments.
    if (valueEventAllowed(ctrlType::MULTI_AXIS_SLIDER))
        raise(
            actionTrigger::VALUE_CHANGED, triggerArgs::getSlider2DArgs(value1, value2, value3, ctrlData->ID));
}

void Edit::OnValueChangedOnAccelero(float xVal, float zVal)
{
    if (valueEventAllowed(ctrlType::ACCELERO))
        raise(actionTrigger::VALUE_CHANGED, triggerArgs::getAcceleroArgs(xVal, zVal, ctrlData->ID));
}

void Edit::OnValueChangedPad8(std::int32_t value)
{
    if (valueEventAllowed(ctrlType::PAD8))
        raise(actionTrigger::VALUE_CHANGED, triggerArgs::getPad8Args(value, ctrlData->ID));
}

// ---- Edit mode.

void Edit::editModePointerDown(engine::PointerEvent& event)
{
    // A bridge watches one hold at a time; a new press replaces the earlier one.
    stopHold();
    // A mark left by an earlier press of this pointer would make the new press count as one that
    // opened the menu.
    if (menuHoldPointer() == event.pointerId)
        menuHoldPointer() = noPointer;
    if (ctrlData) {
        if (IAssignmentPanel* panel = IAssignmentPanel::instance) {
            // For these three types the panel is given the object two levels up, when both levels
            // exist; otherwise it gets the bridge's own object.
            const bool twoUp = ctrlData->type == ctrlType::POV
                || ctrlData->type == ctrlType::MULTI_AXIS_SLIDER || ctrlData->type == ctrlType::PAD8;
            engine::SceneObject* registered = object();
            if (twoUp && registered->parent() && registered->parent()->parent())
                registered = registered->parent()->parent();
            panel->getAssignmentOfControl(registered);
        }
    }
    // While picking, a left press is used up here even when no callback is set, so it neither
    // opens a menu nor starts a hold. The callback runs from a local copy.
    if (pickMode && event.button == engine::PointerButton::Left) {
        if (auto callback = pickCallback(); callback && ctrlData)
            callback(ctrlData->ID);
        return;
    }
    const bool dragging = IDragState::instance && IDragState::instance->dragOn();
    // The right button opens the menu at once; the left has to be held first, as its press may
    // still become a drag. Neither does anything during a drag.
    if (event.button == engine::PointerButton::Right && !dragging)
        openContextMenu(event);
    else if (event.button == engine::PointerButton::Left && !dragging && !event.cancelled)
        holdRoutine = startRoutine(watchHold(event));
}

void Edit::stopHold()
{
    // The handle is already zero when stopRoutine runs, so a repeated call finds nothing to stop.
    if (holdRoutine)
        stopRoutine(std::exchange(holdRoutine, 0));
}

// Run once per frame by watchHold. The press is a copy from the moment it began, so it is compared
// with the router's current state of the same pointer.
bool Edit::holdStillOn(const engine::PointerEvent& press)
{
    engine::Engine* e = engine();
    if (!e || !editMode || pickMode || !object()->activeInHierarchy())
        return false;
    engine::PointerRouter& pointers = e->pointers();
    const engine::PointerEvent* now = pointers.pointer(press.pointerId);
    // Another press of the same pointer is a press of its own.
    if (!now || !pointers.isPressed(press.pointerId) || now->dragging || now->cancelled
        || now->pressPosition != press.pressPosition)
        return false;
    // The limit is the router's own drag threshold, so a finger may tremble below it, but a
    // movement that could start a drag ends the hold.
    if (glm::distance(now->position, press.pressPosition) >= pointers.dragThreshold())
        return false;
    return !(IDragState::instance && IDragState::instance->dragOn());
}

// The event is taken by value because the routine outlives the handler that started it; a
// reference could point to an event that is gone.
engine::Routine Edit::watchHold(engine::PointerEvent press)
{
    // Frames, not a timer thread: every check reads main-thread state.
    const double due = engine()->time().unscaledTime() + menuHoldSeconds;
    for (;;) {
        co_await engine::nextFrame();
        // Checked before the time, so a press that ends in the very frame the hold falls due opens
        // no menu.
        if (!holdStillOn(press)) {
            // A routine that ends by itself must clear its handle, or stopHold would later try to
            // stop one that has finished.
            holdRoutine = 0;
            co_return;
        }
        // A hair of slack, so that 36 frames of 1/60 s count as 600 ms.
        if (engine()->time().unscaledTime() >= due - 1e-6)
            break;
    }
    holdRoutine = 0;
    openContextMenu(press);
    // Set once the menu has been asked for, so that a drag growing out of the same press is
    // recognised and moves nothing.
    menuHoldPointer() = press.pointerId;
}

void Edit::openContextMenu(engine::PointerEvent& event)
{
    // The selection comes first, so it changes even when no menu can be built below.
    SetContextualMenuParent(event);
    engine::SceneObject* canvasObject = canvas.get();
    if (!canvasObject) {
        engine::logError("Edit: no \"Canvas\" for the context menu");
        return;
    }
    // The removal has to be immediate: if the old menu stayed in the scene until later, find would
    // return it again and this loop would not end. Old menus go even when there is no template for
    // a new one.
    while (engine::SceneObject* old = scene().find("ContextualMenu"))
        old->destroyImmediate();
    if (!menuCont || !*menuCont)
        return;
    engine::SceneObject* menu = menuCont->instantiate(scene());
    if (!menu)
        return;
    menu->setParent(canvasObject, false);
    // The name is what the loop above searches for when the next menu opens.
    menu->setName("ContextualMenu");
    if (LiveControlProject* project = LiveControlProject::instance) {
        // Looked up from the selected object and not from ctrlData, because the selection may be a
        // part with a record of its own.
        auto selected = project->recordOf(contextualMenuParent.get());
        if (selected
            && (selected->type == ctrlType::MESH_HOLDER || selected->type == ctrlType::MULTI_SWITCH_POSITION))
            if (auto* init = menu->getComponentInChildren<IContextualMenuInit>(true))
                init->setExternalInit(selected);
    }
    openMenu = menu;
    // The menu's size is known once the layout has run: place it on the next frame.
    auto menuHandle = openMenu;
    // The placing runs after this method has returned, so it captures handles and a copied point,
    // not raw pointers or the bridge. A menu closed in the meantime makes it do nothing.
    auto canvasHandle = canvas;
    const glm::vec2 at = event.pressPosition;
    auto place = [menuHandle, canvasHandle, at] {
        engine::SceneObject* m = menuHandle.get();
        engine::SceneObject* c = canvasHandle.get();
        if (!m || !c || !m->rectTransform() || !c->rectTransform())
            return;
        const engine::Rect area = c->rectTransform()->rect();
        const glm::vec2 size = m->rectTransform()->rect().size;
        const auto point = c->rectTransform()->screenPointToLocalPoint(at);
        if (!point)
            return;
        glm::vec2 local = *point;
        // The position is treated as the menu's top left corner. With a canvas from x 0 to 1920
        // and a menu 300 wide, a press at 1800 is moved to 1620. With y from -540 to 540 and a
        // height of 400, a press at -300 is moved to -140. The inner max and min keep each lower
        // bound at or below its upper bound, which std::clamp requires; a menu larger than the
        // canvas lines up with its left and top edges.
        const glm::vec2 top = area.min + area.size;
        local.x = std::clamp(local.x, area.min.x, std::max(area.min.x, top.x - size.x));
        local.y = std::clamp(local.y, std::min(area.min.y + size.y, top.y), top.y);
        m->transform().setLocalPosition(glm::vec3(local, 0));
    };
    // Without the queues the menu still opens, but stays where it was created.
    if (auto* queues = multiThreadManager::MTMStatic.load())
        queues->enqueueActionOnMainThread(std::move(place), 1);
    if (engine::Engine* e = engine())
        e->pointers().setSelected(menu);
}

void Edit::SetContextualMenuParent(engine::PointerEvent& event)
{
    contextualMenuParent
        = targetedContexMenuParent ? targetedContexMenuParent : engine::Handle<engine::SceneObject>(object());
    // Without a record the type is unknown, so the default selection above stands.
    if (!ctrlData)
        return;
    // A 3D model: the part under the pointer, through the model's own view; empty space
    // selects the model itself.
    if (ctrlData->type == ctrlType::MESH_RENDERER) {
        // Replaces the default in every case: with no part hit, the control's own object is
        // selected, even if targetedContexMenuParent is set.
        auto* widget = object()->getComponentInChildren<MeshRendererQEV>(true);
        engine::SceneObject* part = widget ? widget->GameObjectHit(event) : nullptr;
        contextualMenuParent = engine::Handle<engine::SceneObject>(part ? part : object());
    }
    // A switch pressed outside its drag area selects its visible position.
    if (ctrlData->type == ctrlType::MULTI_SWITCH_RENDERER) {
        // Inactive positions are left out, which is how the visible one is found; the renderer is
        // searched for among inactive parts too.
        auto* position = getComponentInChildren<MultiSwitchPsotionScript>(false);
        auto* renderer = getComponentInChildren<MultiSwitchRenderer>(true);
        DragPanel* dragArea = renderer ? renderer->dragPanelScript.get() : nullptr;
        engine::RectTransform* area = dragArea ? dragArea->rectTransform() : nullptr;
        // A press inside the drag area keeps the default selection. If there is no drag area,
        // every press counts as outside it.
        if (position && !(area && area->containsScreenPoint(event.pressPosition)))
            contextualMenuParent = engine::Handle<engine::SceneObject>(position->object());
    }
}
