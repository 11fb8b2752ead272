// The context menu's opening, entries, long press and closing.
#include "editmode/ContextualMenuManager.h"

#include "actions/ISelectorDialog.h"
#include "connection/networkLayer.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/ScreenManager.h"
#include "documents/resources/resource.h"
#include "editmode/IControlResize.h"
#include "editmode/IPropertyWindow.h"
#include "engine/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "link/multiThreadManager.h"
#include "project/templateGlobalManager.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using networkLayer::ctrlType;

namespace {

// Null when the entry is gone or has no toggle, so callers must test the result.
engine::ui::Toggle* toggleOf(const engine::Handle<engine::SceneObject>& entry)
{
    engine::SceneObject* o = entry.get();
    return o ? o->getComponent<engine::ui::Toggle>() : nullptr;
}

// Also turns away the results of dividing by a zero height: 100 / 0 gives infinity and 0 / 0 gives
// NaN.
bool positive(float v)
{
    return std::isfinite(v) && v > 0.0f;
}

// The answer of the screen choice: the control, found again by handle, moves under every
// screen of that title (the last one wins).
void sendToScreen(const engine::Handle<engine::SceneObject>& target, const std::vector<std::string>& chosen)
{
    engine::SceneObject* GO = target.get();
    ScreenManager* screens = ScreenManager::SCMStatic.get();
    // The selector answers later, so control and screens are looked up again; an answer without
    // exactly one title changes nothing.
    if (!GO || !screens || chosen.size() != 1)
        return;
    Edit* edit = GO->getComponentInChildren<Edit>(true);
    for (const ScreenManager::screenBasicData& s : screens->getScreenBasicData()) {
        engine::SceneObject* screen = s.screen.get();
        if (!screen || s.screenTitle != chosen.front())
            continue;
        // The record's screen id is updated along with the parent, so data and scene name the same
        // screen.
        if (edit && edit->ctrlData)
            edit->ctrlData->screen = s.screenID;
        GO->setParent(screen, false);
    }
}

} // namespace

// Only stores the request; start() reads it, so this must run before the menu's first frame. The
// separate flag makes a null record still count as a request.
void ContextualMenuManager::ExternalInit(std::shared_ptr<networkLayer::templateCtrl> record)
{
    ExternalInitCtrl = std::move(record);
    ExternalInitReq = true;
}

// A hidden entry is also left out of the height that fitHeight() computes.
void ContextualMenuManager::show(const engine::Handle<engine::SceneObject>& entry, bool shown)
{
    if (engine::SceneObject* o = entry.get())
        o->setActive(shown);
}

// Settles which of three menus is shown: the short one for an external record, the template
// deletion for a palette entry, or the full one for a live control. Each path ends in fitHeight(),
// except when the control is gone and the menu closes.
void ContextualMenuManager::start()
{
    // The property window gives way to the menu, which draws over its siblings.
    if (engine::SceneObject* parent = object()->parent())
        if (engine::SceneObject* window = parent->findChild("TextEditPanel"))
            window->setActive(false);
    object()->setAsLastSibling();
    // Woken only now, under the scene's canvas, so that its own canvas keeps the menu's shape.
    if (engine::SceneObject* content = object()->findChild("Content"))
        content->setActive(true);

    // A control already marked for destruction can still resolve through its handle, so both cases
    // are tested.
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    if (!selected || selected->isDestroyPending()) {
        engine::logWarning("Context menu: its control is gone; the menu closes.");
        close();
        return;
    }
    // The long press works on this copy, even if Edit::contextualMenuParent has moved on to
    // another control by then.
    control = engine::Handle<engine::SceneObject>(selected);

    // Hidden in both short menus. The entries left out of the list differ between the two and are
    // set one by one.
    const engine::Handle<engine::SceneObject>* allButDelete[] = { &AddTemplateButton, &DuplicateButton,
        &SendBackButton, &SendToScreenButton, &SpacerRatio, &LockRatioToggle, &AutoresizeChildrenToggle };
    // Tested before the Edit lookup, so the record handed in wins over the one the selected
    // object's Edit carries.
    if (ExternalInitReq) {
        // A model's part or a switch's position: its properties and its removal only.
        ctrl = ExternalInitCtrl;
        show(EditParamButton, true);
        show(Spacer, true);
        show(DeleteButton, true);
        for (const auto* entry : allButDelete)
            show(*entry, false);
        show(deleteCtrlTemplateButton, false);
        ExternalInitReq = false;
        fitHeight();
        return;
    }

    Edit* edit = selected->getComponentInChildren<Edit>(true);
    ctrl = edit ? edit->ctrlData : nullptr;
    DP = edit ? edit->controlDragPanel : engine::Handle<DragPanel>();
    DragPanel* handle = DP.get();
    panelRectTransform
        = engine::Handle<engine::RectTransform>(handle ? handle->getPanelRectTranform() : nullptr);

    // A control without an Edit or a drag panel also lands here. Its record may then be null, in
    // which case CallDeleteTemplate() does nothing.
    if (!handle || handle->isTemplate) {
        // A palette entry: only its template can be deleted, on the server.
        for (const auto* entry : allButDelete)
            show(*entry, false);
        show(EditParamButton, false);
        show(Spacer, false);
        show(DeleteButton, false);
        show(deleteCtrlTemplateButton, true);
        fitHeight();
        return;
    }

    show(deleteCtrlTemplateButton, false);
    // Controls inside containers stay with their container.
    ScreenManager* screens = ScreenManager::SCMStatic.get();
    show(SendToScreenButton, screens && screens->isParentIsScreen(selected));
    // Without a record there is nowhere to store a locked ratio, so that toggle and its spacer go;
    // the remaining entries stay.
    if (!ctrl) {
        show(SpacerRatio, false);
        show(LockRatioToggle, false);
        fitHeight();
        return;
    }
    // Keeps the toggle callbacks from writing back while the record is being read. Otherwise a
    // change event from setIsOn could replace a stored ratio of 1.5 with 2 on a control of 200 by
    // 100.
    loading = true;
    if (engine::ui::Toggle* lock = toggleOf(LockRatioToggle))
        lock->setIsOn(ctrl->lockRatio);
    const bool panel = ctrl->type == ctrlType::PANEL;
    show(AutoresizeChildrenToggle, panel);
    if (engine::ui::Toggle* autoresize = toggleOf(AutoresizeChildrenToggle); autoresize && panel)
        autoresize->setIsOn(ctrl->autoresizeChildren);
    loading = false;
    fitHeight();
}

// Sums padding, visible rows and the gaps between them. The short menu for an external record has
// rows of 40, 6 and 40, padding of 8 and two gaps of 2, which makes 98; a single palette entry
// gives 48 with no gap.
void ContextualMenuManager::fitHeight()
{
    engine::RectTransform* rt = object()->rectTransform();
    auto* layout = object()->getComponentInChildren<engine::ui::VerticalLayoutGroup>(true);
    if (!rt || !layout)
        return;
    float height = layout->padding().top + layout->padding().bottom;
    int shown = 0;
    // Looks at the entry's own active flag, so the sum doesn't depend on whether its parents are
    // active.
    for (engine::SceneObject* child : layout->object()->children())
        if (child->activeSelf() && child->rectTransform()) {
            height += child->rectTransform()->sizeDelta().y;
            ++shown;
        }
    if (shown > 1)
        height += layout->spacing() * static_cast<float>(shown - 1);
    rt->setSizeDelta({ rt->sizeDelta().x, height });
}

// A requested close waits while an entry is held, so the menu isn't destroyed in the middle of a
// press.
void ContextualMenuManager::update()
{
    if (destroyPending && !isButtonPressed)
        close();
}

void ContextualMenuManager::onDestroy()
{
    pressTimer.reset();
}

// Stops the timer before the object goes. May be called again while destruction is pending.
void ContextualMenuManager::close()
{
    if (pressTimer) {
        pressTimer->stop();
        pressTimer.reset();
    }
    if (!object()->isDestroyPending())
        object()->destroy();
}

// Closes the menu even if there was no property window to open.
void ContextualMenuManager::CallEditPanel()
{
    if (auto window = editmode::IPropertyWindow::instance.load())
        window->ImportOldText();
    else
        engine::logWarning("Context menu: no property window to open.");
    close();
}

void ContextualMenuManager::CallSetAsTemplate()
{
    if (templateGlobalManager* TGM = templateGlobalManager::TGMStatic.load())
        TGM->saveSelectedTemplate();
}

void ContextualMenuManager::CallDuplicate()
{
    if (templateGlobalManager* TGM = templateGlobalManager::TGMStatic.load())
        TGM->duplicateControl();
}

// Siblings are drawn in order, so the first one lies behind the rest.
void ContextualMenuManager::CallSendToBackGRD()
{
    if (engine::SceneObject* GO = Edit::contextualMenuParent.get())
        GO->setAsFirstSibling();
}

// Returns before the user has chosen; the move itself happens in sendToScreen() when the selector
// answers.
void ContextualMenuManager::CallSendToScreen()
{
    ScreenManager* screens = ScreenManager::SCMStatic.get();
    auto picker = networkLayer::ISelectorDialog::instance.load();
    if (!screens || !picker) {
        engine::logWarning("Context menu: no screens or no selector; the control stays where it is.");
        return;
    }
    std::vector<std::string> titles;
    for (const ScreenManager::screenBasicData& s : screens->getScreenBasicData())
        titles.push_back(s.screenTitle);
    // Taken now: the menu is gone by the time the user answers.
    engine::Handle<engine::SceneObject> target = Edit::contextualMenuParent;
    picker->loadSelector(
        "Select screen", titles,
        [target](const std::vector<std::string>& chosen) { sendToScreen(target, chosen); },
        networkLayer::ISelectorDialog::selectionMode::SINGLE);
}

// Stores the flag and takes the control's present shape as its ratio, on either change of the
// toggle: 200 by 100 gives 2.
void ContextualMenuManager::CallLockRatio(bool on)
{
    if (loading || !ctrl)
        return;
    ctrl->lockRatio = on;
    engine::RectTransform* rt = panelRectTransform.get();
    // Without a drag panel's transform the control's own is measured.
    if (!rt)
        if (engine::SceneObject* GO = Edit::contextualMenuParent.get())
            rt = GO->rectTransform();
    if (!rt)
        return;
    // A flat control keeps the ratio it had.
    const glm::vec2 size = rt->rect().size;
    // May divide by zero; the test below then discards the result.
    const float ratio = size.x / size.y;
    if (positive(size.y) && positive(ratio))
        ctrl->templateRatio = ratio;
}

// Ignored while start() is setting the toggle from the record.
void ContextualMenuManager::CallChildrenAutoresize(bool on)
{
    if (loading || !ctrl)
        return;
    ctrl->autoresizeChildren = on;
}

// Asks the server to delete the template by name within the selected game; a missing link and a
// refused request give the same warning.
void ContextualMenuManager::CallDeleteTemplate()
{
    if (!ctrl)
        return;
    networkLayer::Component* link = networkLayer::NLStatic.load();
    if (!link || !link->sendDeleteCtrlTemplate(ctrl->name, networkLayer::selectedGameName()))
        engine::logWarning(
            "Context menu: the control template could not be deleted: no server took the request.");
}

// Returns the resource named in the BACKGROUND slot if it is one of the four image types below,
// otherwise null. The long press depends on it both when it starts and when it fires.
std::shared_ptr<networkLayer::resource> ContextualMenuManager::backgroundImage() const
{
    if (!ctrl)
        return nullptr;
    auto slot = ctrl->textures.find(networkLayer::texturetype::BACKGROUND);
    templateGlobalManager* TGM = templateGlobalManager::TGMStatic.load();
    if (slot == ctrl->textures.end() || !slot->second.name || !TGM)
        return nullptr;
    std::shared_ptr<networkLayer::resource> res = TGM->getSelectedResource(*slot->second.name);
    if (!res)
        return nullptr;
    using networkLayer::resourceType;
    switch (res->type) {
    case resourceType::IMAGE_PNG:
    case resourceType::IMAGE_JPG:
    case resourceType::TEXTURE_DXT1:
    case resourceType::TEXTURE_DXT5:
        return res;
    default:
        return nullptr;
    }
}

// The press is noted before the image test, so update() holds back a close even for a control
// without a background image, for which no timer starts.
void ContextualMenuManager::onChildPointerDownLockRatio()
{
    isButtonPressed = true;
    if (!backgroundImage())
        return;
    // Created on the first such press and reused for later ones. The handler captures a handle and
    // a shared flag, not this, because a queued item may run after the menu is gone.
    if (!pressTimer) {
        engine::Handle<ContextualMenuManager> self(this);
        auto flag = posted;
        // On the timer's thread: post, nothing more. One item is in flight at a time.
        auto handler = [self, flag] {
            // A previous value of true means an item is still queued, so this tick is dropped.
            if (flag->exchange(true))
                return;
            if (auto* queues = multiThreadManager::MTMStatic.load())
                queues->enqueueActionOnMainThread([self, flag] {
                    // Cleared before the work, so the next tick can queue again even if the menu
                    // has gone.
                    flag->store(false);
                    if (ContextualMenuManager* menu = self.get())
                        menu->longPressFired();
                });
            else
                flag->store(false);
        };
        pressTimer = timerFactory ? timerFactory(longPressPeriod, handler)
                                  : engine::PeriodicTimer::create(longPressPeriod, handler);
    }
    if (pressTimer)
        pressTimer->start();
}

// Runs on the main thread some time after the tick. The entry may have been released or the menu
// closed in between, so the state is tested again.
void ContextualMenuManager::longPressFired()
{
    engine::SceneObject* GO = control.get();
    if (!isButtonPressed || !GO || !ctrl || object()->isDestroyPending())
        return;
    // The timer is periodic; stopping it keeps one long press from resizing the control
    // repeatedly.
    if (pressTimer)
        pressTimer->stop();
    // Set before the image is fetched again, so the lock holds even if the image can no longer be
    // found.
    ctrl->lockRatio = true;
    std::shared_ptr<networkLayer::resource> res = backgroundImage();
    if (!res)
        return;
    // The image's own ratio; without a sprite of some height the record keeps its ratio.
    if (const engine::Sprite* sprite = res->sprite.get()) {
        const float w = sprite->rect().width;
        const float h = sprite->rect().height;
        if (positive(h) && positive(w / h))
            ctrl->templateRatio = w / h;
    }
    engine::RectTransform* rt = panelRectTransform.get();
    if (!rt)
        rt = GO->rectTransform();
    if (!rt || !positive(ctrl->templateRatio))
        return;
    const glm::vec2 size = rt->rect().size;
    // The width stays and the height follows the ratio: 300 by 100 with a ratio of 2 gives 300 / 2
    // - 100 = 50 more height.
    const float heightChange = size.x / ctrl->templateRatio - size.y;
    if (!std::isfinite(heightChange))
        return;
    // The difference is added to the size delta because, with stretched anchors, the delta is not
    // the size itself.
    const glm::vec2 sizeDelta = rt->sizeDelta() + glm::vec2(0.0f, heightChange);
    auto rules = editmode::IControlResize::instance.load();
    if (rules) {
        // With resize rules present the proposed size goes to them instead of being set here; the
        // minimum check follows and needs the drag panel.
        rules->checkSizeOfChildren(*rt, rt->object()->getComponent<PanelExtendedFunc>(), sizeDelta, ctrl);
        if (DragPanel* handle = DP.get())
            rules->checkMinSize(*handle);
    } else {
        rt->setSizeDelta(sizeDelta);
    }
    // Comes last, so the anchors are worked out from the resized rectangle.
    if (templateGlobalManager* TGM = templateGlobalManager::TGMStatic.load())
        TGM->SetAnchor(*rt);
}
