// The animated-image section: loading the edited widget when shown, picker openings and anchoring.
#include "editmode/WebpEditData.h"

#include "controls/Edit.h"
#include "controls/WebpPlayerGO.h"
#include "editmode/EditTextPanel.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"

namespace {

// Shows the selected control's first animated-image widget in the section and passes the user's
// changes on to it. onEnable fills the colour buttons and toggles while initilised is false, so
// the anchoring handlers ignore the reports this causes. Afterwards clips go through swap, slot
// tints through setColor and anchoring through position, each working on the static
// editedWebpPlayer. onDisable empties that handle, so the section must be shown again before its
// handlers have a target.
void showColor(const engine::Handle<engine::ui::Image>& button, glm::vec4 color)
{
    if (engine::ui::Image* b = button.get())
        b->setColor(color);
}

} // namespace

void WebpEditData::start()
{
    if (engine::SceneObject* go = scene().find("ResourcesManagerGO"))
        RM = engine::Handle<ResourcesManager>(go->getComponent<ResourcesManager>());
}

ResourcesManager* WebpEditData::resources()
{
    // A missing or destroyed manager is looked up again at each request; null is still possible,
    // and swap returns on it.
    if (!RM.get())
        start();
    return RM.get();
}

void WebpEditData::onEnable()
{
    // Cleared before any widget is touched, and left false when nothing is selected, so position
    // passes nothing on.
    initilised = false;
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    if (!selected)
        return;
    WebpPlayerGO* webp = selected->getComponentInChildren<WebpPlayerGO>(true);
    // A null result is stored too, so the widget of an earlier selection is not edited by mistake.
    editedWebpPlayer = engine::Handle<WebpPlayerGO>(webp);
    if (!webp)
        engine::logWarning(
            "The animated-image section found no animated-image widget on the selected control");
    if (webp) {
        showColor(ColorButtonPressed, webp->activeIntroColor);
        showColor(ColorButtonReleased, webp->inactiveIntroColor);
        showColor(ColorButtonActiveLoop, webp->activeLoopColor);
        showColor(ColorButtonInactiveLoop, webp->inactiveLoopColor);
        const bool flags[]
            = { webp->leftWebpPos(), webp->centreWebpPos(), webp->rightWebpPos(), webp->strechWebpPos() };
        const engine::Handle<engine::ui::Toggle>* toggles[]
            = { &leftVideoPosToggle, &centerVideoPosToggle, &rightVideoPosToggle, &strechVideoPosToggle };
        // All four go off first, so a toggle left on from the previous widget cannot stay lit when
        // this one has no matching flag.
        for (const auto* t : toggles)
            if (engine::ui::Toggle* toggle = t->get())
                toggle->setIsOn(false);
        // For a right-anchored widget only flags[2] is true, so rightVideoPosToggle alone is
        // switched on.
        for (int i = 0; i < 4; ++i)
            if (flags[i])
                if (engine::ui::Toggle* toggle = toggles[i]->get())
                    toggle->setIsOn(true);
    }
    // Set last, and also when no widget was found; position checks the widget separately.
    initilised = true;
}

void WebpEditData::onDisable()
{
    // A colour callback carries its own copy of the widget handle, so emptying editedWebpPlayer
    // below would not stop it. It has to be cleared here.
    if (EditTextPanel* window = EditTextPanel::staticEditTextPanel.get())
        window->colorCallback = nullptr;
    editedWebpPlayer = {};
}

void WebpEditData::swap(int slot)
{
    WebpPlayerGO* webp = editedWebpPlayer.get();
    ResourcesManager* rm = resources();
    if (!webp || !rm)
        return;
    // The array follows the slot numbers used by the four swap handlers: swap(2) passes
    // activeLoopWebpClip together with videoMode value 2. Reordering one side alone would pair a
    // clip with the wrong slot.
    const std::shared_ptr<WebPClip>* current[] = { &webp->activeIntroWebpClip, &webp->inactiveIntroWebpClip,
        &webp->activeLoopWebpClip, &webp->inactiveLoopWebpClip };
    rm->ActivateWebpClipWindows(webp, static_cast<ResourcesManager::videoMode>(slot), *current[slot]);
}

void WebpEditData::WebpClipSwapActiveIntro()
{
    swap(0);
}
void WebpEditData::WebpClipSwapInactiveIntro()
{
    swap(1);
}
void WebpEditData::WebpClipSwapActivatedLoop()
{
    swap(2);
}
void WebpEditData::WebpClipSwapInactiveLoop()
{
    swap(3);
}

void WebpEditData::setColor(engine::ui::Image* button, void (WebpPlayerGO::*setter)(glm::vec4))
{
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    if (!window || !editedWebpPlayer.get())
        return;
    // The local copy fixes the target at the moment the picker opens; the static handle may point
    // to another widget by the time a colour arrives.
    engine::Handle<WebpPlayerGO> target = editedWebpPlayer;
    window->SetColorCallback(button, [target, setter](glm::vec4 c) {
        if (WebpPlayerGO* w = target.get())
            (w->*setter)(c);
    });
}

void WebpEditData::WebpClipSetColorPressed()
{
    setColor(ColorButtonPressed.get(), &WebpPlayerGO::SetColorActiveIntro);
}
void WebpEditData::WebpClipSetColorReleased()
{
    setColor(ColorButtonReleased.get(), &WebpPlayerGO::SetColorInactiveIntro);
}
void WebpEditData::WebpClipSetColorActiveLoop()
{
    setColor(ColorButtonActiveLoop.get(), &WebpPlayerGO::SetColorActiveLoop);
}
void WebpEditData::WebpClipSetColorInactiveLoop()
{
    setColor(ColorButtonInactiveLoop.get(), &WebpPlayerGO::SetColorInactiveLoop);
}

void WebpEditData::SetColorVideoClip()
{
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    WebpPlayerGO* webp = editedWebpPlayer.get();
    if (window && webp)
        window->SetImageColor(videoClipColorButton.get(), webp->rawImage.get());
}

void WebpEditData::position(
    const engine::Handle<engine::ui::Toggle>& toggle, void (WebpPlayerGO::*setter)(bool))
{
    WebpPlayerGO* webp = editedWebpPlayer.get();
    engine::ui::Toggle* t = toggle.get();
    // Only a toggle that is now on counts. Going from left to right, the left toggle's off report
    // is dropped and the right one's calls setRightWebpPos(true).
    if (initilised && webp && t && t->isOn())
        (webp->*setter)(true);
}

void WebpEditData::WebpPositionLeftToggle()
{
    position(leftVideoPosToggle, &WebpPlayerGO::setLeftWebpPos);
}
void WebpEditData::WebpPositionCenterToggle()
{
    position(centerVideoPosToggle, &WebpPlayerGO::setCentreWebpPos);
}
void WebpEditData::WebpPositionRightToggle()
{
    position(rightVideoPosToggle, &WebpPlayerGO::setRightWebpPos);
}
void WebpEditData::WebpPositionStrechToggle()
{
    position(strechVideoPosToggle, &WebpPlayerGO::setStrechWebpPos);
}
