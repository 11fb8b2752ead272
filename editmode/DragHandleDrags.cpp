// Drags on control handles: who moves, what goes transparent, what a drop leaves behind.
#include "editmode/DragHandleDrags.h"

#include "actions/ISelectorDialog.h"
#include "actions/model/actionBlock.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/ScreenManager.h"
#include "controls/Slider2D.h"
#include "editmode/DragManager.h"
#include "editmode/ResizePanel.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "link/multiThreadManager.h"
#include "project/templateGlobalManager.h"
#include "shell/MessageBoxScript.h"

#include <cmath>
#include <pugixml.hpp>

namespace {

using networkLayer::ctrlType;

// Content objects of containers: what lies below them belongs to other controls.
bool isContentObject(const engine::SceneObject* o)
{
    // Compares identity with the content object the parent names, so an ordinary child of a panel
    // or 2D slider does not count. A root has no parent and is no content.
    const engine::SceneObject* up = o->parent();
    if (!up)
        return false;
    if (auto* panel = up->getComponent<PanelExtendedFunc>(); panel && panel->contentPanel.get() == o)
        return true;
    if (auto* pad = up->getComponent<Slider2D>(); pad && pad->thirdAxisPanel.get() == o)
        return true;
    return false;
}

// Depth-first search that tries the object itself before its children. Content objects are skipped
// with all that lies below them, so a container does not pick up the toggle of a control placed
// inside it.
engine::ui::Toggle* ownToggle(engine::SceneObject& o)
{
    if (auto* t = o.getComponent<engine::ui::Toggle>())
        return t;
    for (engine::SceneObject* child : o.children())
        if (!isContentObject(child))
            if (engine::ui::Toggle* t = ownToggle(*child))
                return t;
    return nullptr;
}

// True when a is drawn above b: at their lowest common ancestor, a's branch comes later.
bool drawnAbove(const engine::SceneObject* a, const engine::SceneObject* b)
{
    // Both paths are built root first, so the first index at which they differ lies just below the
    // lowest common ancestor. For root/A/x and root/B, with A at sibling index 0 and B at 2, that
    // index is 1, and x is not above B because 0 > 2 fails.
    std::vector<const engine::SceneObject*> pathA, pathB;
    for (auto* o = a; o; o = o->parent())
        pathA.insert(pathA.begin(), o);
    for (auto* o = b; o; o = o->parent())
        pathB.insert(pathB.begin(), o);
    std::size_t i = 0;
    while (i < pathA.size() && i < pathB.size() && pathA[i] == pathB[i])
        ++i;
    if (i == 0 || i >= pathA.size() || i >= pathB.size())
        return false; // one inside the other, or different roots
    return pathA[i]->siblingIndex() > pathB[i]->siblingIndex();
}

} // namespace

void DragHandleDrags::initialize(DragPanel& handle)
{
    // The toggle is searched for once per handle. begin passes it on to the drag manager, so a
    // handle must have come through here before it starts to move.
    if (handle.initialized)
        return;
    handle.initialized = true;
    engine::RectTransform* rect = handle.getPanelRectTranform();
    if (rect)
        handle.toggle = engine::Handle<engine::ui::Toggle>(ownToggle(*rect->object()));
}

DragPanel* DragHandleDrags::handleOnTop(DragPanel& handle, glm::vec2 position)
{
    // Without the view of all screens there is nothing to compare with, and the pressed handle
    // moves itself.
    ScreenManager* screens = ScreenManager::SCMStatic.get();
    engine::SceneObject* allView = screens ? screens->allView.get() : nullptr;
    if (!allView)
        return &handle;
    DragPanel* winner = &handle;
    for (DragPanel* other : allView->getComponentsInChildren<DragPanel>()) {
        // Palette entries are no candidates: a press on a placed control must not pick up an entry
        // that lies over it.
        if (other == &handle || other->isTemplate)
            continue;
        engine::RectTransform* rect = other->object()->rectTransform();
        // Each candidate is compared with the winner so far, not with the pressed handle, so a
        // later one must lie above those already accepted. Nested handles do not displace each
        // other, because drawnAbove is false for them.
        if (rect && rect->containsScreenPoint(position) && drawnAbove(other->object(), winner->object()))
            winner = other;
    }
    return winner;
}

void DragHandleDrags::OnBeginDrag(DragPanel& handle, engine::PointerEvent& data)
{
    initialize(handle);
    // One drag at a time.
    if (!Edit::editMode || active_ || manager_.DragOn())
        return;
    engine::RectTransform* rect = handle.getPanelRectTranform();
    if (!rect)
        return;
    if (handle.isTemplate) {
        templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
        // A palette drop needs a project to register the control in. The manager checked here is
        // used without a further check in dropFromPalette.
        if (!manager || !manager->isTemplateLoaded()) {
            shell::MessageBoxScript::open(handle.scene(), nullptr,
                "No project is loaded. Please create or load a project before proceeding.",
                shell::MessageBoxScript::MessageBoxButtons::OK);
            return;
        }
        // The result is the handle that will move: this one for a single control, the new root's
        // for an assembly, null when no drag follows.
        DragPanel* placed = dropFromPalette(handle, data);
        if (!placed)
            return;
        // Later pointer events come to the pressed handle even when another one moves, so OnDrag
        // and OnEndDrag compare with touched_. It is set only after the drop succeeded; after a
        // failed one they find no match.
        touched_ = engine::Handle<DragPanel>(&handle);
        pointerId_ = data.pointerId;
        begin(*placed, data);
        // An assembly's containers take drops at once; the search never offers its own.
        if (placed != &handle)
            for (DragSetAsNewParent* mark :
                placed->getPanelRectTranform()->object()->getComponentsInChildren<DragSetAsNewParent>(true))
                mark->setNewParentAllowed = true;
        return;
    }
    // Where the finger went down: the drag begins only once it has moved on.
    DragPanel* mover = handleOnTop(handle, data.pressPosition);
    // Recorded on the pressed handle and cleared again by release when the drag ends.
    handle.redirectDrag = mover != &handle;
    handle.redirectTo = handle.redirectDrag ? engine::Handle<DragPanel>(mover) : engine::Handle<DragPanel>();
    // The mover may not have been pressed before, and begin reads its toggle.
    initialize(*mover);
    touched_ = engine::Handle<DragPanel>(&handle);
    pointerId_ = data.pointerId;
    begin(*mover, data);
}

DragPanel* DragHandleDrags::dropFromPalette(DragPanel& handle, engine::PointerEvent& data)
{
    // Needs the loaded project and the panel rect that OnBeginDrag has checked. All steps that can
    // fail come before the first change to the palette: on failure the fresh copy is destroyed and
    // the entry stays as it was. On success the dragged entry itself becomes the placed control,
    // and the copy takes over its place in the palette.
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    ScreenManager* screens = ScreenManager::SCMStatic.get();
    engine::RectTransform* rect = handle.getPanelRectTranform();
    engine::SceneObject* entry = rect->object();
    std::shared_ptr<networkLayer::templateCtrl> record = manager->getDataOfTemplateCtrl(entry);
    if (!record) {
        engine::logWarning("Palette entry " + entry->name() + " has no record: it cannot be dropped.");
        return nullptr;
    }
    // An assembly is built anew from its record and its entry stays in the palette, so none of the
    // steps below apply to it.
    if (record->complexTemplate)
        return dropAssembly(handle, *record, data);
    // Checked as a number, since a record may hold a value outside the known types; 1 and 19 are
    // both accepted.
    const auto type = static_cast<std::int32_t>(record->type);
    if (type < 1 || type > 19) {
        engine::logWarning("Palette entry " + entry->name() + " has an unknown control type.");
        return nullptr;
    }
    if (!screens) {
        engine::logWarning("No screens: the palette entry cannot be dropped.");
        return nullptr;
    }
    // A deep copy through the file form, for the entry that takes this one's place.
    pugi::xml_document document;
    record->AppendToXmlNode(document);
    std::shared_ptr<networkLayer::templateCtrl> copy = networkLayer::templateCtrl::FromXml(&document);
    engine::SceneObject* clone = copy ? manager->instanciateCtrl(copy) : nullptr;
    if (!clone) {
        engine::logWarning("Palette entry " + entry->name() + " could not be copied: it cannot be dropped.");
        return nullptr;
    }
    // A negative ID means none could be given; the clone exists by now and has to go.
    const std::int32_t ID = manager->getNewID();
    if (ID < 0) {
        clone->destroyImmediate();
        return nullptr;
    }
    // With no screen active, screen 1 is activated and the lookup repeated once before giving up.
    engine::SceneObject* screen = screens->getActiveScreen();
    if (!screen) {
        screens->ChangeActiveScreenIndex(1);
        screen = screens->getActiveScreen();
    }
    if (!screen) {
        clone->destroyImmediate();
        engine::logWarning("No active screen: the palette entry cannot be dropped.");
        return nullptr;
    }
    // The new ID goes to the original record, which leaves with the dragged object; the copy stays
    // with the palette entry.
    record->ID = ID;

    // The fresh entry takes the dragged one's place in the palette.
    manager->setTemplate(clone, true);
    engine::SceneObject* list = entry->parent();
    // Read while the dragged entry still stands in the list, so that the clone gets the same slot
    // and the palette keeps its order.
    const int index = entry->siblingIndex();
    clone->setParent(list, false);
    clone->setSiblingIndex(index);
    clone->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    cloneGO = engine::Handle<engine::SceneObject>(clone);

    // The handles' own canvases first: taking them leaves the control unparented.
    const glm::vec3 world = entry->transform().position();
    // Where the pointer sits inside the entry, measured before the entry changes its parent. It is
    // subtracted below to keep the same spot under the finger.
    std::optional<glm::vec2> grabbed = rect->screenPointToLocalPoint(data.position);
    manager->setTemplate(entry, false);
    entry->setParent(screen, true);
    // Restores the place from before the move; it stands if either pointer position cannot be
    // mapped.
    entry->transform().setPosition(world);
    std::optional<glm::vec2> onScreen = screen->rectTransform()->screenPointToLocalPoint(data.position);
    // With the pointer at (300, 200) on the screen and (20, -10) inside the entry, the entry goes
    // to (280, 210).
    if (onScreen && grabbed)
        entry->transform().setLocalPosition(glm::vec3(*onScreen - *grabbed, 0));
    templateParent = engine::Handle<engine::SceneObject>(screen);

    // OnEndDrag reads the type back through the manager's record of this object, so the control
    // must be registered before the drag can end.
    manager->registerControl(entry, record);
    manager->updateCtrlTemplateData(entry, clone, copy);
    handle.OnNotTamplateAnymore();
    // begin lowers and lists only marks that are raised, and release raises the listed ones again.
    // Raising the first mark here is what lets a fresh container take drops once its own drag is
    // over.
    auto marks = entry->getComponentsInChildren<DragSetAsNewParent>(true);
    if (!marks.empty())
        marks.front()->setNewParentAllowed = true;
    // The width is kept and the height follows from the ratio: 200 wide at a ratio of 1.6 gives
    // 125. A ratio that is zero, negative or not finite leaves the height alone, which also avoids
    // the division by zero.
    const float width = rect->rect().width();
    if (std::isfinite(record->templateRatio) && record->templateRatio > 0)
        rect->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, width / record->templateRatio);
    // The quaternion constructor takes w first, while the record is read as x, y, z and w. One
    // component that is not finite would spoil the whole transform, so the rotation is then left
    // out.
    const auto& q = record->rotation;
    if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
        entry->transform().setRotation(glm::quat(q.w, q.x, q.y, q.z));
    // The handles of nested parts count as placed too; handleOnTop would otherwise pass over them.
    for (DragPanel* inner : entry->getComponentsInChildren<DragPanel>(true))
        inner->isTemplate = false;
    return &handle;
}

DragPanel* DragHandleDrags::dropAssembly(
    DragPanel& handle, const networkLayer::templateCtrl& record, engine::PointerEvent& data)
{
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    ScreenManager* screens = ScreenManager::SCMStatic.get();
    engine::SceneObject* root = nullptr;
    std::string error;
    // root stays null both for a record without an assembly root and for a failed build; only the
    // latter may fill in an error text.
    if (record.complexTemplateRoot)
        root = manager->instanciateAssembly(*record.complexTemplateRoot, record.complexTemplateChildren,
            record.complexTemplateActionBlocks, false, &error);
    engine::SceneObject* screen = screens ? screens->getActiveScreen() : nullptr;
    if (root && !screen && screens) {
        screens->ChangeActiveScreenIndex(1);
        screen = screens->getActiveScreen();
    }
    // A root that was built but has no screen to stand on is destroyed here, so no stray assembly
    // remains.
    if (!root || !screen) {
        if (root)
            root->destroy();
        if (!error.empty())
            engine::logWarning(error);
        // No drag follows: the entry stays as it is, and its end event finds nothing to end.
        if (multiThreadManager* queues = multiThreadManager::MTMStatic.load())
            queues->enqueueWarningDisplay("Error while instantiating assembly!");
        else
            engine::logWarning("Error while instantiating assembly!");
        return nullptr;
    }
    // The handles' own canvases first: taking them leaves the root unparented.
    manager->setTemplate(root, false);
    root->setParent(screen, false);
    DragPanel* mover = nullptr;
    // Parts of the assembly have handles of their own. Only the one whose panel is the root moves
    // the whole; another would drag a part out of it.
    for (DragPanel* inner : root->getComponentsInChildren<DragPanel>(true))
        if (inner->getPanelRectTranform() == root->rectTransform()) {
            mover = inner;
            break;
        }
    // No offset is subtracted, unlike for a single control: the new root was not under the finger,
    // so it is put at the pointer itself.
    if (std::optional<glm::vec2> at = screen->rectTransform()->screenPointToLocalPoint(data.position))
        root->transform().setLocalPosition(glm::vec3(*at, 0));
    if (!mover) {
        engine::logWarning("The assembly's root has no drag handle: it stays where it was dropped.");
        return nullptr;
    }
    initialize(*mover);
    // The palette entry keeps receiving the pointer's events while the new root moves; release
    // clears this link.
    handle.redirectDrag = true;
    handle.redirectTo = engine::Handle<DragPanel>(mover);
    templateParent = engine::Handle<engine::SceneObject>(screen);
    return mover;
}

void DragHandleDrags::begin(DragPanel& handle, engine::PointerEvent& data)
{
    // Common start of both kinds of drag. The handle must have a panel rect. What is switched off
    // here is listed, on the handle or in CGL, for release to switch on again.
    engine::RectTransform* rect = handle.getPanelRectTranform();
    engine::SceneObject* control = rect->object();
    handle.DSAPList.clear();
    // While it moves, a control must not be offered its own containers as a new parent, or it
    // could be dropped into itself. Marks that were already lowered are not listed, so release
    // leaves them lowered.
    for (DragSetAsNewParent* mark : control->getComponentsInChildren<DragSetAsNewParent>())
        if (mark->setNewParentAllowed) {
            mark->setNewParentAllowed = false;
            handle.DSAPList.emplace_back(mark);
        }
    handle.isActive = true;
    dragging_ = true;
    active_ = engine::Handle<DragPanel>(&handle);
    manager_.allowSetParent = handle.allowSetParent;
    manager_.currentObjectToggle(handle.toggle.get());
    manager_.SetClickedObject(*rect, data.position, &handle);
    CGL.clear();
    // With its groups transparent to raycasts, the control under the finger does not hide the
    // possible targets beneath it. Inactive groups are included.
    for (engine::ui::CanvasGroup* group : control->getComponentsInChildren<engine::ui::CanvasGroup>(true)) {
        group->blocksRaycasts = false;
        CGL.emplace_back(group);
    }
}

void DragHandleDrags::OnDrag(DragPanel& handle, engine::PointerEvent& data)
{
    // A second finger, or a handle other than the pressed one, does not steer the running drag.
    if (&handle != touched_.get() || data.pointerId != pointerId_)
        return;
    DragPanel* mover = active_.get();
    if (!mover || !mover->isActive)
        return;
    manager_.Drag(data, mover->object()->rectTransform());
}

void DragHandleDrags::release(DragPanel& handle)
{
    // Undoes begin. Groups and marks are held by handle, so those destroyed during the drag are
    // skipped.
    handle.isActive = false;
    for (auto& group : CGL)
        if (engine::ui::CanvasGroup* g = group.get())
            g->blocksRaycasts = true;
    CGL.clear();
    for (auto& mark : handle.DSAPList)
        if (DragSetAsNewParent* m = mark.get())
            m->setNewParentAllowed = true;
    handle.DSAPList.clear();
    // The redirect lies on the pressed handle, not on the mover, so it has to be cleared before
    // touched_ is emptied.
    if (DragPanel* touched = touched_.get()) {
        touched->redirectDrag = false;
        touched->redirectTo = {};
    }
    active_ = {};
    touched_ = {};
    dragging_ = false;
}

void DragHandleDrags::OnEndDrag(DragPanel& handle, engine::PointerEvent& data)
{
    if (&handle != touched_.get() || data.pointerId != pointerId_)
        return;
    DragPanel* mover = active_.get();
    // The moving control was destroyed during the drag: there is nothing to drop, but the drag
    // state still has to be cleared.
    if (!mover) {
        abort();
        return;
    }
    // A moved control keeps its handle's minimum size; the palette entry an assembly was
    // dragged from is not touched.
    DragPanel* touched = touched_.get();
    // When the pressed handle is itself the mover, the second slot is null and the check runs
    // once.
    for (DragPanel* dropped :
        { mover, touched != mover && touched && !touched->isTemplate ? touched : nullptr })
        if (dropped)
            if (auto resize = engine::handleCast<ResizePanel>(dropped->associatedResizePanel))
                resize->checkMinSize();
    engine::RectTransform* rect = mover->getPanelRectTranform();
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    if (rect && manager) {
        // The order matters: minimum size first, then the fit of the square-locked types, then the
        // anchors, so that the anchors are set on the final rect.
        const ctrlType CT = manager->getControlData(rect->object())->type;
        resetSizeOfSquareLockedControls(*rect, CT);
        manager->SetAnchor(*rect);
    }
    manager_.EndDrag();
    if (rect)
        giveDefaultBlock(*rect->object());
    // Released last: while the drop is being handled active_ is still set, and OnBeginDrag refuses
    // another drag.
    release(*mover);
}

void DragHandleDrags::abort()
{
    if (DragPanel* mover = active_.get())
        release(*mover);
    else {
        // The mover is gone and its list of marks with it, but the canvas groups are listed here
        // and those still standing must take raycasts again.
        for (auto& group : CGL)
            if (engine::ui::CanvasGroup* g = group.get())
                g->blocksRaycasts = true;
        CGL.clear();
        active_ = {};
        touched_ = {};
        dragging_ = false;
    }
}

void DragHandleDrags::giveDefaultBlock(engine::SceneObject& control)
{
    // Gives a newly placed control its first action block. The first Edit found in the control or
    // below it supplies the record.
    auto edits = control.getComponentsInChildren<Edit>(true);
    if (edits.empty()) {
        engine::logWarning("Object " + control.name() + " does not have the Edit script.");
        return;
    }
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    std::shared_ptr<networkLayer::templateCtrl> record = edits.front()->ctrlData;
    // -1 stands for no block. A control that has one keeps it, so moving it again adds nothing.
    if (!manager || !record || record->actionBlockID != -1)
        return;
    // Without a loaded project no mode bit is set, and defaultBlockMode finds no mode.
    const std::int32_t bits
        = manager->isTemplateLoaded() ? static_cast<std::int32_t>(manager->getCurrentTemplateType()) : 0;
    bool asks = false;
    std::optional<networkLayer::joyCtrlMode> mode = defaultBlockMode(record->type, bits, asks);
    if (!mode && record->type == ctrlType::MOUSE_PAD) {
        // The answer comes later, when the pad may be deleted or another project loaded. The
        // callback therefore holds a handle and a weak pointer, which keep neither alive and can
        // be checked again.
        engine::Handle<engine::SceneObject> pad(&control);
        std::weak_ptr<networkLayer::template_> project = manager->currentlyLoadedTemplate;
        shell::MessageBoxScript::open(
            control.scene(),
            [pad, project](shell::MessageBoxScript::MessageBoxResult result) {
                mousePadModeAnswer(result == shell::MessageBoxScript::MessageBoxResult::YES, pad, project);
            },
            "Mouse pad can only operate if project support either keyboard or tarvic modes. Do you wish to "
            "enable one of them now?",
            shell::MessageBoxScript::MessageBoxButtons::YesNo);
        return;
    }
    if (!mode)
        return;
    // asks is true for a mouse pad only, so the pad's block is created with false here, just as in
    // mousePadModeChosen, and that of any other type with true.
    std::shared_ptr<networkLayer::actionBlock> block
        = networkLayer::actionBlock::createBasic(record->type, *mode, !asks, nullptr);
    if (!block)
        return;
    manager->appendActionBlock(block);
    record->actionBlockID = block->ID;
    // Runs once the record carries its block ID, so the pad is refreshed with the block in place.
    if (record->type == ctrlType::SLIDER_2D) {
        auto pads = control.getComponentsInChildren<Slider2D>(true);
        if (!pads.empty())
            pads.front()->ActualiseSliderDim();
    }
}

namespace {

// The pad's record while the answer still applies to it; else null.
std::shared_ptr<networkLayer::templateCtrl> padStillAsking(
    const engine::Handle<engine::SceneObject>& pad, const std::weak_ptr<networkLayer::template_>& project)
{
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    engine::SceneObject* o = pad.get();
    std::shared_ptr<networkLayer::template_> asked = project.lock();
    // Used before the selector opens and again when it answers. The comparison is by project
    // object, so a project closed or exchanged in between ends the matter.
    if (!manager || !o || !asked || manager->currentlyLoadedTemplate != asked)
        return nullptr;
    std::shared_ptr<networkLayer::templateCtrl> record = manager->getControlData(o);
    // A block given in the meantime makes the question void, so the pad does not get a second one.
    if (!record || record->type != ctrlType::MOUSE_PAD || record->actionBlockID != -1)
        return nullptr;
    return record;
}

} // namespace

void DragHandleDrags::mousePadModeAnswer(
    bool yes, engine::Handle<engine::SceneObject> pad, std::weak_ptr<networkLayer::template_> project)
{
    if (!yes || !padStillAsking(pad, project))
        return;
    std::shared_ptr<networkLayer::ISelectorDialog> picker = networkLayer::ISelectorDialog::instance.load();
    if (!picker) {
        engine::logWarning("No selector: the mouse pad's mode cannot be chosen.");
        return;
    }
    // mousePadModeChosen compares the answer with these same two texts, so both places must change
    // together.
    picker->loadSelector(
        "Mode", { "VIRTUAL KEYBOARD", "TARVIC" },
        [pad, project](const std::vector<std::string>& chosen) { mousePadModeChosen(chosen, pad, project); },
        networkLayer::ISelectorDialog::selectionMode::SINGLE);
}

void DragHandleDrags::mousePadModeChosen(const std::vector<std::string>& chosen,
    engine::Handle<engine::SceneObject> pad, std::weak_ptr<networkLayer::template_> project)
{
    if (chosen.empty())
        return;
    networkLayer::joyCtrlMode mode;
    // For a mouse pad the keyboard choice means the MOUSE mode, the same that defaultBlockMode
    // picks when the keyboard bit is set.
    if (chosen.front() == "VIRTUAL KEYBOARD")
        mode = networkLayer::joyCtrlMode::MOUSE;
    else if (chosen.front() == "TARVIC")
        mode = networkLayer::joyCtrlMode::TARVIC;
    else
        return;
    // Checked a second time, because the pad or project may have changed while the selector was
    // open.
    std::shared_ptr<networkLayer::templateCtrl> record = padStillAsking(pad, project);
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    if (!record || !manager)
        return;
    // The pad works only in a mode the project supports, so the chosen mode is enabled before the
    // block that uses it is added.
    manager->enableModeInCurrentTemplate(mode);
    std::shared_ptr<networkLayer::actionBlock> block
        = networkLayer::actionBlock::createBasic(ctrlType::MOUSE_PAD, mode, false, nullptr);
    if (!block)
        return;
    manager->appendActionBlock(block);
    record->actionBlockID = block->ID;
}

std::optional<networkLayer::joyCtrlMode> DragHandleDrags::defaultBlockMode(
    ctrlType CT, std::int32_t bits, bool& asks)
{
    using networkLayer::joyCtrlMode;
    // The project's modes are a bit set: 1 joystick, 2 tarvic, 4 keyboard. A value of 5 gives
    // SLIDER_1D VJOY, a type outside the lists below KEYBOARD, and INVENTORY_BLOCKS no mode.
    const bool joystick = bits & 1, tarvic = bits & 2, keyboard = bits & 4;
    asks = false;
    if (CT == ctrlType::MOUSE_PAD) {
        // Stays true only when a mode is returned. With neither keyboard nor tarvic it is reset,
        // and the empty result makes giveDefaultBlock ask the user.
        asks = true;
        if (keyboard)
            return joyCtrlMode::MOUSE;
        if (tarvic)
            return joyCtrlMode::TARVIC;
        asks = false;
        return std::nullopt;
    }
    // These types have no use for key presses by default, so the keyboard bit is passed over and
    // the joystick is tried next.
    const bool noKeys = CT == ctrlType::SLIDER_1D || CT == ctrlType::SLIDER_2D || CT == ctrlType::POV
        || CT == ctrlType::MULTI_AXIS_SLIDER || CT == ctrlType::ACCELERO || CT == ctrlType::GAUGE
        || CT == ctrlType::INVENTORY_BLOCKS;
    if (!noKeys && keyboard)
        return joyCtrlMode::KEYBOARD;
    // Inventory blocks skip the joystick as well, which leaves them tarvic or nothing.
    if (CT != ctrlType::INVENTORY_BLOCKS && joystick)
        return joyCtrlMode::VJOY;
    if (tarvic)
        return joyCtrlMode::TARVIC;
    return std::nullopt;
}

bool DragHandleDrags::resetSizeOfSquareLockedControls(engine::RectTransform& rect, ctrlType CT)
{
    // Only these three types take their size from their first child. False means that nothing was
    // changed, true that the fit was applied, even by a difference of zero.
    if (CT != ctrlType::POV && CT != ctrlType::MULTI_AXIS_SLIDER && CT != ctrlType::PAD8)
        return false;
    engine::SceneObject* first = rect.object()->childCount() > 0 ? rect.object()->child(0) : nullptr;
    engine::RectTransform* child = first ? first->rectTransform() : nullptr;
    if (!child)
        return false;
    // How much the control must grow, per axis, to match its child: a child of 120 by 120 in a
    // control of 100 by 120 gives (20, 0).
    const glm::vec2 d = child->rect().size - rect.rect().size;
    if (!std::isfinite(d.x) || !std::isfinite(d.y))
        return false;
    // Growing keeps the pivot in place: move so the centre stays where the child is.
    const glm::vec2 shift = (rect.pivot() - glm::vec2(0.5f)) * d;
    // With the pivot at the left edge, growing by 20 would move the centre 10 to the right, and
    // the shift of (0 - 0.5) * 20 = -10 takes that back. A centred pivot needs no shift.
    rect.transform().setLocalPosition(rect.transform().localPosition() + glm::vec3(shift, 0));
    rect.setSizeDelta(rect.sizeDelta() + d);
    return true;
}
