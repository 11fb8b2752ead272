// The safety button's lock, handle, looks, auto-lock, spring and repeat.
#include "controls/SafetyButton.h"

#include "actions/actionBlockRunner.h"
#include "controls/Edit.h"
#include "controls/LiveControlProject.h"
#include "controls/PointerHold.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {
// Switches the image's whole object, not just the picture. An image that is unset or gone is
// skipped.
void show(const engine::Handle<engine::ui::Image>& image, bool shown)
{
    if (auto* i = image.get())
        i->object()->setActive(shown);
}
} // namespace

glm::vec2 SafetyButton::size() const
{
    auto* r = safetyBtnRT.get();
    return r ? r->size() : glm::vec2(0.0f);
}

// Distance of the pointer from the button's left edge, in the button's own units. It is -1 without
// a rectangle or a mapped point, which lies outside the middle third, so no slide starts on a
// locked button.
float SafetyButton::pointerX(const engine::PointerEvent& event) const
{
    auto* r = safetyBtnRT.get();
    const auto local = r ? r->screenPointToLocalPoint(event.position) : std::nullopt;
    return local ? local->x - r->rect().min.x : -1.0f;
}

bool SafetyButton::handleShown() const
{
    auto* h = handleRT.get();
    return h && h->object()->activeSelf();
}

glm::vec2 SafetyButton::handlePosition() const
{
    auto* h = handleRT.get();
    return h ? glm::vec2(h->transform().localPosition()) : glm::vec2(0.0f);
}

void SafetyButton::setHandle(glm::vec2 p)
{
    if (auto* h = handleRT.get())
        h->transform().setLocalPosition(glm::vec3(p, 0));
}

void SafetyButton::showHandle(bool shown)
{
    if (auto* h = handleRT.get())
        h->object()->setActive(shown);
}

void SafetyButton::showLocked(bool locked)
{
    show(unlockedImage, !locked);
    show(lockedImage, locked);
}

void SafetyButton::BlockRayCast()
{
    controls::blockRaysUnlessPaletteEntry(*this, canvasGroup.get());
}

void SafetyButton::start()
{
    showLocked(true);
    BlockRayCast();
    // The bridge sends PRESSED only while the button is unlocked.
    if (Edit* edit = getComponentInParent<Edit>(true)) {
        engine::Handle<SafetyButton> self(this);
        // The bridge keeps this callback, so it holds a handle instead of `this`: once the button
        // is gone it answers false.
        edit->safetyButtonActive = [self] {
            const SafetyButton* b = self.get();
            return b && b->buttonActive;
        };
    }
}

void SafetyButton::onPointerDown(engine::PointerEvent& event)
{
    if (Edit::editMode)
        return;
    // Looked up at each press, so a changed project record is picked up. The bridge's record
    // serves only while none has been found.
    if (LiveControlProject* project = LiveControlProject::instance)
        if (auto record = project->recordOf(object()))
            ctrlData = record;
    if (!ctrlData)
        if (const Edit* edit = getComponentInParent<Edit>(true))
            ctrlData = edit->ctrlData;
    const float x = pointerX(event);
    const glm::vec2 s = size();
    const float h = s.y * 0.5f;
    // The handle sets pointerDownOnHandler before it forwards its press, which tells a press on
    // the face from the start of a slide.
    if (buttonActive && !pointerDownOnHandler) {
        if (auto* face = unlockedImage.get()) {
            oldUnlockedImageColor = face->color();
            const glm::vec4 p = buttonColors.pressedColor;
            // Darkens each channel by what the pressed colour lacks from white: a face at 0.9 with
            // a pressed value of 0.8 becomes 0.7. The alpha stays, and the old colour is kept for
            // release().
            face->setColor({ oldUnlockedImageColor.r - (1 - p.r), oldUnlockedImageColor.g - (1 - p.g),
                oldUnlockedImageColor.b - (1 - p.b), oldUnlockedImageColor.a });
        }
        restoreUnlockedImageOnPointerUp = true;
        pressed = true;
    } else if (buttonActive) {
        if (unlockedAtLeft)
            show(lockRightImage, true);
        if (unlockedAtRight)
            show(lockLeftImage, true);
        onDrag_ = true;
    } else if (x > 0.33f * s.x && x < 0.66f * s.x) {
        // On a button 200 wide this takes presses between 66 and 132. The handle has to be shown
        // here, because onDrag() ignores moves while it is hidden. Its y is negative because
        // positions run down from the top-left corner.
        setHandle({ x, -h });
        showHandle(true);
        show(unlockLeftImage, true);
        show(unlockRightImage, true);
        onDrag_ = true;
    }
}

// Leaves the side flags alone. In the same drag they stop the end where the button has just locked
// from unlocking it again at the next move.
void SafetyButton::lock()
{
    buttonActive = false;
    showLocked(true);
}

void SafetyButton::onDrag(engine::PointerEvent& event)
{
    if (Edit::editMode || !onDrag_ || !handleShown())
        return;
    const float x = pointerX(event);
    const glm::vec2 s = size();
    const float h = s.y * 0.5f;
    if (buttonActive) {
        // Only the end opposite the unlocked one locks: unlocked at the left on a width of 200,
        // the handle must reach 150.
        if ((x <= 0.25f * s.x && unlockedAtRight) || (x >= 0.75f * s.x && unlockedAtLeft)) {
            lock();
            show(unlockedAtRight ? unlockRightImage : unlockLeftImage, true);
            show(lockLeftImage, false);
            show(lockRightImage, false);
        }
    } else if (x <= 0.25f * s.x && !unlockedAtRight) {
        unlockedAtLeft = buttonActive = true;
        showLocked(false);
        // The handle rests half a height from the end: on 200 by 40 that is (20, -20) here and
        // (180, -20) at the right.
        springOrigin = { h, -h };
        show(unlockLeftImage, false);
        show(unlockRightImage, false);
        show(lockRightImage, true);
    } else if (x >= 0.75f * s.x && !unlockedAtLeft) {
        unlockedAtRight = buttonActive = true;
        showLocked(false);
        springOrigin = { s.x - h, -h };
        show(unlockLeftImage, false);
        show(unlockRightImage, false);
        show(lockLeftImage, true);
    }
    // Keeps the handle inside the button, 20 to 180 on 200 by 40. A button narrower than its
    // height would give std::clamp reversed bounds, which is undefined, so the handle is centred
    // instead.
    setHandle({ h > s.x - h ? s.x * 0.5f : std::clamp(x, h, s.x - h), -h });
}

void SafetyButton::onPointerUp(engine::PointerEvent&)
{
    release();
}

// The end of a drag comes here as well as the pointer's release, so it must bear running twice for
// one press. The press state and the face colour are reset before the edit mode check, so neither
// sticks when editing begins during a press.
void SafetyButton::release()
{
    pressed = false;
    if (restoreUnlockedImageOnPointerUp) {
        restoreUnlockedImageOnPointerUp = false;
        if (auto* face = unlockedImage.get())
            face->setColor(oldUnlockedImageColor);
        // Reached only after a press on the face. The lock itself waits until update() has sprung
        // the handle to the middle.
        if (oneClickLock) {
            clicLockReq = true;
            springOrigin.x = size().x * 0.5f;
        }
    }
    pointerDownOnHandler = false;
    if (Edit::editMode)
        return;
    if (engine::Engine* e = engine())
        timeStamp = e->time().fixedTime();
    // A press and release while the handle is springing back calls off the pending auto-lock, and
    // the delay counts again from this release.
    autoLockReq = false;
    onDrag_ = false;
    for (auto* hint : { &unlockLeftImage, &unlockRightImage, &lockLeftImage, &lockRightImage })
        show(*hint, false);
    // Let go while locked, the next slide may unlock at either end.
    if (!buttonActive) {
        showHandle(false);
        unlockedAtLeft = unlockedAtRight = false;
    }
}

void SafetyButton::onDisable()
{
    // Its screen went while it was held: no release event will come.
    if (pressed || onDrag_)
        release();
}

// Counts down while the face is held and raises PRESSED straight at the runner. Overshoot is
// dropped: with a delay of 0.5 and frames of 0.2 it fires at every third frame. A delay of 0 fires
// every frame.
void SafetyButton::repeat()
{
    if (!repeatPressedTrigger || !pressed || Edit::editMode || !engine())
        return;
    rPTDRemainigTime -= static_cast<float>(engine()->time().deltaTime());
    if (rPTDRemainigTime > 0)
        return;
    rPTDRemainigTime = repeatPressedTriggerDelay;
    if (!ctrlData || ctrlData->type != networkLayer::ctrlType::SAFETY_BUTTON)
        return;
    LiveControlProject* project = LiveControlProject::instance;
    if (auto block = project ? project->actionBlockOf(ctrlData->actionBlockID) : nullptr)
        networkLayer::actionBlockRunner::raise(std::move(block), networkLayer::actionTrigger::PRESSED,
            networkLayer::triggerArgs::getButtonArgs(true, ctrlData->ID));
}

void SafetyButton::update()
{
    engine::Engine* e = engine();
    if (!e)
        return;
    const glm::vec2 s = size();
    const float h = s.y * 0.5f;
    // The wait starts at the last release and never runs out under a finger on the face.
    if (autoLock && !onDrag_ && !pressed && buttonActive
        && e->time().fixedTime() >= timeStamp + autoLockDelay) {
        autoLockReq = true;
        springOrigin = { s.x * 0.5f, -h };
    }
    // Despite its name, atCenter means that the handle has reached springOrigin, which may be an
    // end.
    const bool springing = (!onDrag_ && buttonActive && !atCenter) || clicLockReq;
    if (springing) {
        const glm::vec2 p = handlePosition();
        setHandle(p + (springOrigin - p) * controls::springStep(springForce, e->time().deltaTime()));
    }
    // Arrival is within 5 units and acts once, on the change to atCenter. Springing from 20 to a
    // middle of 100, the button locks once the handle reaches 95.
    if (std::fabs(springOrigin.x - handlePosition().x) > 5.0f) {
        atCenter = false;
    } else if (!atCenter) {
        atCenter = true;
        if (autoLockReq || clicLockReq) {
            autoLockReq = clicLockReq = false;
            lock();
            showHandle(false);
        }
    }
    repeat();
    // No event arrives during the auto-lock wait, so frames are requested until it has run out.
    const bool waiting = autoLock && buttonActive;
    if (springing || pressed || onDrag_ || waiting)
        requestFrames();
}

void SafetyButton::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    // An update without a string clears the label.
    if (auto* t = txt.get())
        t->setText(args.updateString.value_or(std::string()));
}

void SafetyButtonHandle::onPointerDown(engine::PointerEvent& event)
{
    if (SafetyButton* b = safetyButtonScript.get()) {
        // Must come before the call, which picks its branch by this flag. release() clears it, in
        // edit mode too.
        b->pointerDownOnHandler = true;
        b->onPointerDown(event);
    }
}

void SafetyButtonHandle::onPointerUp(engine::PointerEvent& event)
{
    if (SafetyButton* b = safetyButtonScript.get())
        b->onPointerUp(event);
}

void SafetyButtonHandle::onDrag(engine::PointerEvent& event)
{
    if (SafetyButton* b = safetyButtonScript.get())
        b->onDrag(event);
}

void SafetyButtonInteractable::onEnable()
{
    if (auto* b = safetyButton.get())
        b->setInteractable(true);
}

void SafetyButtonInteractable::onDisable()
{
    if (auto* b = safetyButton.get())
        b->setInteractable(false);
}
