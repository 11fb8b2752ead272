// The multi-position switch's selection, its positions' block runs, repeats and removal.
#include "controls/MultiSwitchRenderer.h"

#include "actions/actionBlockRunner.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/LiveControlProject.h"
#include "controls/PointerHold.h"
#include "controls/heldRepeat.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "link/multiThreadManager.h"

#include <string>

using networkLayer::actionTrigger;
using networkLayer::ctrlType;
using networkLayer::triggerArgs;

namespace {

constexpr int kFramesBeforeFirstSelection = 10;
// In momentary mode this is the gap in frames between a position's PRESSED and its RELEASED.
constexpr int kMomentaryReleaseFrames = 5;

// The step runs after its caller has returned, so callers capture handles or shared data in it,
// not a bare `this`. While no queues stand the step is dropped.
void onMainThreadLater(std::function<void()> step, int frames)
{
    if (auto* queues = multiThreadManager::MTMStatic.load())
        queues->enqueueActionOnMainThread(std::move(step), frames);
}

// The block is looked up by its ID at each use, so a position keeps no copy of it. The result can
// be null, and callers test it before raising anything.
std::shared_ptr<const networkLayer::actionBlock> blockOf(const networkLayer::templateCtrl& ctrl)
{
    LiveControlProject* project = LiveControlProject::instance;
    return project ? project->actionBlockOf(ctrl.actionBlockID) : nullptr;
}

} // namespace

// ---- The switch.

int MultiSwitchRenderer::positionCount() const
{
    // Hidden positions count too, since they stay children of the list.
    const engine::RectTransform* list = multiSwitchPosListRT.get();
    return list ? list->object()->childCount() : 0;
}

void MultiSwitchRenderer::requestPosition(int position, bool noisy)
{
    // Positions connect to the signal in attach, and a hidden one has had no first frame to do so.
    // Without this pass it would miss the request and could not be shown. Calling attach again on
    // a connected position does nothing.
    if (engine::RectTransform* list = multiSwitchPosListRT.get())
        for (auto* p : list->object()->getComponentsInChildren<MultiSwitchPsotionScript>(true))
            p->attach();
    OnSwitchNewPosRequest.emit(position, noisy);
}

void MultiSwitchRenderer::OnPointerDownMR()
{
    // With three positions and number 3 active, the increment gives 4, which is past the count, so
    // the request is for 1. A visible position that is being destroyed also comes through here to
    // show its successor.
    ++activeSwitchNum;
    if (activeSwitchNum > positionCount())
        activeSwitchNum = 1;
    requestPosition(activeSwitchNum, true);
}

void MultiSwitchRenderer::NoisyUpdate(const networkLayer::UpdatableArgs& args)
{
    if (!args.updateBool1 || !validPosition(args.updateInt1))
        return;
    requestPosition(args.updateInt1, true);
    // The next tap counts on from this number: after an update to 2 of three positions it requests
    // 3.
    activeSwitchNum = args.updateInt1;
}

void MultiSwitchRenderer::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    if (!args.updateBool1 || !validPosition(args.updateInt1))
        return;
    requestPosition(args.updateInt1, false);
    activeSwitchNum = args.updateInt1;
}

void MultiSwitchRenderer::selectFirstLater()
{
    // A switch built by a load starts while the load reports itself: one selection for both.
    if (firstSelectionPending)
        return;
    firstSelectionPending = true;
    // The switch may be destroyed during the wait. The handle then yields null and the step ends
    // without touching it.
    engine::Handle<MultiSwitchRenderer> self(this);
    onMainThreadLater(
        [self] {
            MultiSwitchRenderer* s = self.get();
            if (!s || s->isMSRBeingDestroyed)
                return;
            // Cleared when the step runs, so that a later project load can queue a selection of
            // its own.
            s->firstSelectionPending = false;
            s->requestPosition(1, true);
            s->activeSwitchNum = 1;
        },
        kFramesBeforeFirstSelection);
}

void MultiSwitchRenderer::awake()
{
    // Remembers the template layout for keepDragAreaLayout. Without a drag handle the optional
    // stays empty and that method changes nothing.
    if (DragPanel* handle = dragPanelScript.get())
        if (engine::RectTransform* area = handle->rectTransform())
            dragAreaLayout = { area->anchorMin(), area->anchorMax(), area->offsetMin(), area->offsetMax(),
                area->pivot() };
}

void MultiSwitchRenderer::keepDragAreaLayout()
{
    // The drag handle's canvas, added while the switch stands alone, lays the area over the
    // whole screen, where it would take every touch: it goes back to its template place.
    DragPanel* handle = dragPanelScript.get();
    engine::RectTransform* area = handle ? handle->rectTransform() : nullptr;
    // This runs every frame, so the lower anchor alone serves as the sign that the area was laid
    // out anew. While it matches the remembered one, nothing is written.
    if (!area || !dragAreaLayout || area->anchorMin() == dragAreaLayout->anchorMin)
        return;
    area->setAnchors(dragAreaLayout->anchorMin, dragAreaLayout->anchorMax);
    area->setPivot(dragAreaLayout->pivot);
    area->setOffsetMin(dragAreaLayout->offsetMin);
    area->setOffsetMax(dragAreaLayout->offsetMax);
    // Scale and rotation are not part of the remembered layout; they go back to 1 and to the
    // identity, as glm's quaternion constructor takes w first.
    area->transform().setLocalScale(glm::vec3(1));
    area->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
}

void MultiSwitchRenderer::update()
{
    keepDragAreaLayout();
}

void MultiSwitchRenderer::renumberLater()
{
    // A position that is being destroyed is still a child of the list during its onDestroy.
    // Sibling indexes are therefore read one frame later.
    engine::Handle<MultiSwitchRenderer> self(this);
    onMainThreadLater(
        [self] {
            MultiSwitchRenderer* s = self.get();
            if (s && !s->isMSRBeingDestroyed)
                s->followShownPosition();
        },
        1);
}

void MultiSwitchRenderer::followShownPosition()
{
    engine::RectTransform* list = multiSwitchPosListRT.get();
    if (!list)
        return;
    // The first active child decides. If position 1 of three goes while 3 is visible, the visible
    // one is then at index 1 and the number becomes 2.
    for (int i = 0; i < list->object()->childCount(); ++i)
        if (list->object()->child(i)->activeSelf()) {
            activeSwitchNum = i + 1;
            return;
        }
}

void MultiSwitchRenderer::setToggleGroup(bool on)
{
    // Only the change from on to off releases anything; turning the mode on, or setting it to what
    // it already is, just stores the flag.
    const bool leaving = MSasToggleGroupe && !on;
    MSasToggleGroupe = on;
    engine::RectTransform* list = multiSwitchPosListRT.get();
    if (!leaving || !list)
        return;
    for (auto* p : list->object()->getComponentsInChildren<MultiSwitchPsotionScript>(true)) {
        if (!p->buttonPressed)
            continue;
        // Cleared before the record is checked, so the repeat in update stops even for a position
        // without a record or block.
        p->buttonPressed = false;
        if (!p->ctrlData)
            continue;
        if (auto block = blockOf(*p->ctrlData))
            networkLayer::actionBlockRunner::raise(std::move(block), actionTrigger::RELEASED,
                triggerArgs::getButtonArgs(false, p->ctrlData->ID));
    }
}

void MultiSwitchRenderer::fillPaletteEntry()
{
    engine::RectTransform* list = multiSwitchPosListRT.get();
    MultiSwitchProject* project = MultiSwitchProject::instance;
    // An entry that already has two or more positions is left as it is, so the pair is not added
    // on top of them.
    if (!list || !project || positionCount() > 1)
        return;
    for (int index : { 0, 1 }) {
        engine::SceneObject* GO = project->addSwitchPosition(list->object(), index, true);
        auto* position = GO ? GO->getComponentInChildren<MultiSwitchPsotionScript>(true) : nullptr;
        if (!position)
            continue;
        // The labels count from 0 while position numbers count from 1: the entry's first position
        // gets " 0" added to its text and is selected as 1.
        if (engine::ui::Text* label = position->MSPText.get())
            label->setText(label->text() + " " + std::to_string(index));
        // Marks the position as part of a palette entry, which makes its onDestroy take the
        // template branch and leave the selection alone.
        if (DragPanel* handle = position->DP.get())
            handle->isTemplate = true;
    }
    // Runs over the whole list, so a position that was there before the two new ones is hidden as
    // well.
    for (int i = 0; i < list->object()->childCount(); ++i)
        list->object()->child(i)->setActive(i == 0);
}

void MultiSwitchRenderer::start()
{
    keepDragAreaLayout();
    LiveControlProject* project = LiveControlProject::instance;
    // A project that is already loaded is handled here, since its report may have gone out before
    // the connection below was made.
    if (project && project->loadedProjectKey())
        selectFirstLater();
    if (project)
        loadedConnection = project->projectLoaded().connect(this, [this](bool loaded) {
            if (loaded)
                selectFirstLater();
        });
    if (DragPanel* handle = dragPanelScript.get(); handle && handle->isTemplate)
        fillPaletteEntry();
}

void MultiSwitchRenderer::onDestroy()
{
    // Positions destroyed after this see the flag and neither select a successor nor ask for the
    // switch's removal. Steps still in the queue check it too.
    isMSRBeingDestroyed = true;
    loadedConnection.disconnect();
}

// ---- A position.

int MultiSwitchPsotionScript::positionNumber() const
{
    // Worked out from the sibling order at each call, so the numbers close up by themselves when a
    // position in front is removed.
    return object()->siblingIndex() + 1;
}

void MultiSwitchPsotionScript::attach()
{
    if (attached)
        return;
    // Both requestPosition and start call this. Without the flag the second call would connect
    // again and the position would answer each request twice.
    attached = true;
    engine::SceneObject* parent = object()->parent();
    MSR = engine::Handle<MultiSwitchRenderer>(
        parent ? parent->getComponentInParent<MultiSwitchRenderer>(true) : nullptr);
    if (MultiSwitchRenderer* s = MSR.get()) {
        connections.emplace_back(s->OnSwitchNewPosRequest.connect(
            this, [this](int position, bool noisy) { TiggerSwitch(position, noisy); }));
        if (DragPanel* handle = s->dragPanelScript.get())
            connections.emplace_back(handle->notTemplateAnymore.connect(
                this, [this](bool dropped) { onDroppedAsControl(dropped); }));
    }
    if (LiveControlProject* project = LiveControlProject::instance)
        ctrlData = project->recordOf(object());
}

void MultiSwitchPsotionScript::start()
{
    attach();
}

void MultiSwitchPsotionScript::onDroppedAsControl(bool dropped)
{
    MultiSwitchProject* project = MultiSwitchProject::instance;
    // An ID of -1 marks a record that has no block yet; a record that already names one keeps it.
    if (dropped && project && ctrlData && ctrlData->actionBlockID == -1)
        project->giveDefaultActionBlock(*ctrlData);
}

void MultiSwitchPsotionScript::TiggerSwitch(int SwitchPosition, bool noisyUpdate)
{
    const bool selected = SwitchPosition == positionNumber();
    // Visibility is settled before any early return, so a position without a record still shows
    // and hides correctly.
    object()->setActive(selected);
    if (!ctrlData) {
        engine::logError("Error: ctrlData not defined");
        return;
    }
    // Silent and edit-mode requests leave buttonPressed as it was. If 1 is pressed, a silent
    // request shows 2 and a noisy one then asks for 3, position 1 still raises its RELEASED.
    if (Edit::editMode || !noisyUpdate)
        return;
    auto pressed = triggerArgs::getButtonArgs(true, ctrlData->ID);
    auto released = triggerArgs::getButtonArgs(false, ctrlData->ID);
    auto block = blockOf(*ctrlData);
    // A position that found no switch above it behaves as in toggle-group mode.
    const bool toggleGroup = !MSR || MSR->MSasToggleGroupe;
    if (toggleGroup) {
        // Going from 1 to 2 of three, position 1 raises RELEASED because it was pressed, 2 raises
        // PRESSED and 3 raises nothing. Each position decides for itself as the request reaches
        // it, so on a wrap from 3 to 1 in sibling order the PRESSED comes before the RELEASED.
        if (block && (selected || buttonPressed))
            networkLayer::actionBlockRunner::raise(std::move(block),
                selected ? actionTrigger::PRESSED : actionTrigger::RELEASED, selected ? pressed : released);
    } else if (block && selected) {
        // The block is moved into this call, so the delayed release below looks it up again.
        networkLayer::actionBlockRunner::raise(std::move(block), actionTrigger::PRESSED, pressed);
        // The release is owed even when the position goes meanwhile: block and arguments
        // travel with the step.
        if (auto again = blockOf(*ctrlData))
            onMainThreadLater(
                [again, released] {
                    networkLayer::actionBlockRunner::raise(again, actionTrigger::RELEASED, released);
                },
                kMomentaryReleaseFrames);
    }
    if (selected)
        rPTDRemainigTime = repeatPressedTriggerDelay;
    // Set in momentary mode too, and without a block, so update keeps repeating while the position
    // stays selected.
    buttonPressed = selected;
}

void MultiSwitchPsotionScript::update()
{
    if (!repeatPressedTrigger || !buttonPressed || Edit::editMode)
        return;
    controls::stepHeldRepeat(rPTDRemainigTime, repeatPressedTriggerDelay, controls::frameSeconds(*this),
        ctrlData.get(), ctrlType::MULTI_SWITCH_POSITION);
    // The countdown advances only when a frame runs, so further frames are asked for as long as
    // the position is pressed.
    requestFrames();
}

void MultiSwitchPsotionScript::onPointerDown(engine::PointerEvent& event)
{
    // In edit mode the position's drag handle has handed the press to the switch's bridge;
    // only a primary press goes on to select the position.
    if (Edit::editMode && event.button != engine::PointerButton::Left)
        return;
    if (MultiSwitchRenderer* s = MSR.get())
        s->OnPointerDownMR();
}

void MultiSwitchPsotionScript::onDestroy()
{
    // Disconnecting comes first, as the selection requested below would otherwise reach this
    // position while it goes. `attached` stays true, so requestPosition does not connect it again.
    connections.clear();
    MultiSwitchProject* project = MultiSwitchProject::instance;
    DragPanel* handle = DP.get();
    if (handle && handle->isTemplate) {
        if (project && project->isRegisteredControl(object()))
            project->removeSwitchControl(object());
        return;
    }
    MultiSwitchRenderer* s = MSR.get();
    engine::SceneObject* list = object()->parent();
    if (!s || s->isMSRBeingDestroyed || !list)
        return;
    // The position being destroyed is still counted, so 1 means that no other is left.
    if (list->childCount() <= 1) {
        // The last position goes: the whole switch goes with it, a frame later.
        engine::Handle<engine::SceneObject> switchObject(s->object());
        onMainThreadLater(
            [switchObject] {
                if (engine::SceneObject* GO = switchObject.get(); GO && MultiSwitchProject::instance)
                    MultiSwitchProject::instance->removeSwitchControl(GO);
            },
            1);
        return;
    }
    // The visible position goes: the next one is shown. Either way the numbers behind it
    // move up by one, and the switch's number follows the visible position.
    if (object()->activeSelf())
        s->OnPointerDownMR();
    // If 2 of three was visible, 3 has just been selected; a frame later it sits at index 1 and
    // the switch's number becomes 2.
    s->renumberLater();
}
