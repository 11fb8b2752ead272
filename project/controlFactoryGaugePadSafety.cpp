// templateGlobalManager, the control factory for gauges, eight-way pads and safety buttons (types 11 to 13).
#include "controls/Pad8.h"
#include "controls/SafetyButton.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "project/controlFactoryShared.h"
#include "project/templateGlobalManager.h"

namespace {

// Builds, fills and reads back three kinds of control on top of the shared factory helpers. The
// create methods instantiate the type's object template, the load methods push a record's values
// onto an existing scene object, and the getDataOf methods build a fresh record from the scene
// object and its registered data. Gauges and pads find their images by name through the image
// table, while the safety button reaches its own through pointers held by its component. A setting
// added to a load method needs its counterpart in the matching getDataOf method, or it is lost
// when the control is read back.
void readColor(engine::ui::Image* img, Color& out)
{
    if (img)
        out = toColor(img->color());
}

// The safety button's order: the slot first, then the colour.
void slotThenColour(
    templateGlobalManager& m, engine::ui::Image* img, Color color, const templateCtrl& c, texturetype type)
{
    if (!img)
        return;
    // A record without this slot leaves the current sprite in place, and the colour is still
    // applied.
    if (const auto* td = slot(c, type))
        m.setCorrectSpriteForResource(*td, *img);
    // Set last, so the record's colour stands whatever the sprite call did to the image;
    // FactoryShared::image works in the opposite order.
    img->setColor(toVec(color));
}

Pad8* pad8Of(engine::SceneObject* GO)
{
    return GO->getComponentInChildren<Pad8>(true);
}
SafetyButton* safetyOf(engine::SceneObject* GO)
{
    return GO->getComponentInChildren<SafetyButton>(true);
}

// The image must sit on the handle rect's own object, as children are not searched. An unset rect
// or a missing image gives null, which slotThenColour and readColor both skip.
engine::ui::Image* handleImageOf(SafetyButton& b)
{
    auto* rt = b.handleRT.get();
    return rt ? rt->object()->getComponent<engine::ui::Image>() : nullptr;
}

} // namespace

// The result is null, with an error logged, when the type has no table entry, there is no prefab
// manager or the template is unset.
engine::SceneObject* templateGlobalManager::createGauge(const CtrlPtr& ctrl, bool isTemplate)
{
    return FactoryShared { *this }.create(ctrlType::GAUGE, ctrl, isTemplate);
}

engine::SceneObject* templateGlobalManager::createPAD8(const CtrlPtr& ctrl, bool isTemplate)
{
    return FactoryShared { *this }.create(ctrlType::PAD8, ctrl, isTemplate);
}

engine::SceneObject* templateGlobalManager::createSafetyButton(const CtrlPtr& ctrl, bool isTemplate)
{
    return FactoryShared { *this }.create(ctrlType::SAFETY_BUTTON, ctrl, isTemplate);
}

// ---- Gauges.

void templateGlobalManager::loadGauge(engine::SceneObject* gauge, templateCtrl& c)
{
    FactoryShared { *this }.layout(gauge, c);
    FactoryShared { *this }.namedParts(gauge, ctrlType::GAUGE, c);
}

templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfGauge(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    // common also appends the action block ID to ids. It measures the ratio from the rect: 200 by
    // 50 gives 4, while a height of 0 keeps the registered ratio.
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::GAUGE);
    engine::SceneObject* GO = GOI.GO.get();
    // A gauge must have its background and fill; the handle is optional.
    FactoryShared::readPart(GO, FactoryShared::row(ctrlType::GAUGE, texturetype::BACKGROUND), *c, true);
    // row dereferences the table lookup directly, so the image table must keep an entry for each
    // gauge slot read here.
    FactoryShared::readPart(GO, FactoryShared::row(ctrlType::GAUGE, texturetype::FOREGROUND), *c, true);
    FactoryShared::readPart(GO, FactoryShared::row(ctrlType::GAUGE, texturetype::HANDLE_1), *c, false);
    return c;
}

// ---- Eight-way pads.

void templateGlobalManager::loadPAD8(engine::SceneObject* pad8, templateCtrl& c)
{
    if (Pad8* pad = pad8Of(pad8)) {
        setIfFinite(pad->springForce, c.springForce, c, "springForce");
        pad->springToCenter = c.springToCenter;
    } else {
        engine::logError("Object " + pad8->name() + " has no Pad8");
    }
    // Parts and layout do not depend on the Pad8 component, so they are applied even after the
    // error above.
    FactoryShared { *this }.namedParts(pad8, ctrlType::PAD8, c);
    FactoryShared { *this }.layout(pad8, c);
}

templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfPad8(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::PAD8);
    engine::SceneObject* GO = GOI.GO.get();
    if (Pad8* pad = pad8Of(GO)) {
        c->springForce = pad->springForce;
        c->springToCenter = pad->springToCenter;
    }
    FactoryShared::readNamedParts(GO, ctrlType::PAD8, *c);
    return c;
}

// ---- Safety buttons.

void templateGlobalManager::loadSafetyButton(engine::SceneObject* btn, templateCtrl& c)
{
    FactoryShared f { *this };
    if (SafetyButton* b = safetyOf(btn)) {
        b->autoLock = c.safetyButtonAutoLock;
        setIfFinite(b->autoLockDelay, c.safetyButtonLockDelay, c, "safetyButtonLockDelay");
        b->oneClickLock = c.safetyButtonClickLock;
        b->repeatPressedTrigger = c.repeatPressedTrigger;
        setIfFinite(
            b->repeatPressedTriggerDelay, c.repeatPressedTriggerDelay, c, "repeatPressedTriggerDelay");
        // Unlocked goes with the background slot and locked with the foreground slot; the
        // registered textures are keyed this way, so swapping them would exchange the two
        // pictures.
        slotThenColour(
            *this, b->unlockedImage.get(), c.safetyButtonUnlockedColor, c, texturetype::BACKGROUND);
        slotThenColour(*this, b->lockedImage.get(), c.safetyButtonLockedColor, c, texturetype::FOREGROUND);
        slotThenColour(*this, handleImageOf(*b), c.safetyButtonHandleColor, c, texturetype::HANDLE_1);
    } else {
        engine::logError("Object " + btn->name() + " has no SafetyButton");
    }
    f.layout(btn, c);
    f.text(btn->getComponentInChildren<engine::ui::Text>(true), c.text, c.fontName, c.fontColor, c.fontStyle,
        c.fontSize, c.autoresize);
    LoadAlphaHitTest(btn, c);
}

templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfSafetyButton(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::SAFETY_BUTTON);
    engine::SceneObject* GO = GOI.GO.get();
    if (SafetyButton* b = safetyOf(GO)) {
        c->safetyButtonAutoLock = b->autoLock;
        c->safetyButtonLockDelay = b->autoLockDelay;
        c->safetyButtonClickLock = b->oneClickLock;
        c->repeatPressedTrigger = b->repeatPressedTrigger;
        c->repeatPressedTriggerDelay = b->repeatPressedTriggerDelay;
        // Only colours are taken from the images. The textures were already copied from the
        // registered record by common, so a sprite changed only in the scene does not reach the
        // new record.
        readColor(handleImageOf(*b), c->safetyButtonHandleColor);
        readColor(b->lockedImage.get(), c->safetyButtonLockedColor);
        readColor(b->unlockedImage.get(), c->safetyButtonUnlockedColor);
    }
    readTextFields(GO->getComponentInChildren<engine::ui::Text>(true), c->text, c->fontName, c->fontColor,
        c->fontStyle, c->fontSize, c->autoresize);
    GetDataOfAlphaHitTest(GO, *c);
    return c;
}
