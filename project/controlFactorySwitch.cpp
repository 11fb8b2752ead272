// templateGlobalManager, the control factory's multi-position switch and its positions (types 18 and 19).
#include "controls/MultiSwitchRenderer.h"
#include "project/controlFactoryShared.h"

// Creates, fills and reads back a multi-position switch and its single positions, and answers two
// questions about switches for the rest of the factory. The switch itself carries only layout and
// one grouping flag, while a position carries an image, a label, repeat settings and alpha
// hit-test data. Loading writes a record onto an existing object; reading back starts from the
// shared fields and then adds what the component holds.
engine::SceneObject* templateGlobalManager::createMultiSwitchRenderer(const CtrlPtr& ctrl, bool isTemplate)
{
    return FactoryShared { *this }.create(ctrlType::MULTI_SWITCH_RENDERER, ctrl, isTemplate);
}

engine::SceneObject* templateGlobalManager::createMultiSwitchPosition(const CtrlPtr& ctrl, bool isTemplate)
{
    return FactoryShared { *this }.create(ctrlType::MULTI_SWITCH_POSITION, ctrl, isTemplate);
}

void templateGlobalManager::loadMultiSwitchRenderer(
    engine::SceneObject* MultiSwitchRendererGO, templateCtrl& c)
{
    FactoryShared { *this }.layout(MultiSwitchRendererGO, c);
    if (auto* renderer = MultiSwitchRendererGO->getComponentInChildren<MultiSwitchRenderer>(true))
        renderer->MSasToggleGroupe = c.MultiSwitchAsToggleGroupe;
    else
        engine::logError("Object " + MultiSwitchRendererGO->name() + " has no MultiSwitchRenderer");
}

void templateGlobalManager::loadMultiSwitchPosition(engine::SceneObject* MSP, templateCtrl& c)
{
    FactoryShared f { *this };
    auto* position = MSP->getComponentInChildren<MultiSwitchPsotionScript>(true);
    if (!position) {
        engine::logError("Object " + MSP->name() + " has no MultiSwitchPsotionScript");
        // Leaves before layout and text too, so an object without the component keeps its anchors
        // and rotation, unlike a safety button, which is still laid out.
        return;
    }
    f.image(position->MSPImage.get(), c.backgroundColor, c, texturetype::BACKGROUND);
    f.layout(MSP, c);
    // An unset text becomes an empty string, while an unset or unknown font name keeps the current
    // font. With autoresize on, vertical overflow is truncated; with it off, text may overflow.
    f.text(MSP->getComponentInChildren<engine::ui::Text>(true), c.text, c.fontName, c.fontColor, c.fontStyle,
        c.fontSize, c.autoresize);
    position->repeatPressedTrigger = c.repeatPressedTrigger;
    setIfFinite(
        position->repeatPressedTriggerDelay, c.repeatPressedTriggerDelay, c, "repeatPressedTriggerDelay");
    LoadAlphaHitTest(MSP, c);
}

templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfMultiSwitchRenderer(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::MULTI_SWITCH_RENDERER);
    // Without a renderer the flag keeps the default of the new record.
    if (auto* renderer = GOI.GO->getComponentInChildren<MultiSwitchRenderer>(true))
        c->MultiSwitchAsToggleGroupe = renderer->MSasToggleGroupe;
    return c;
}

templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfMultiSwitchPosition(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    // For an object with a parent, common stores the sibling index as childPos, so the third child
    // gets 2.
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::MULTI_SWITCH_POSITION);
    if (auto* position = GOI.GO->getComponentInChildren<MultiSwitchPsotionScript>(true)) {
        readTextFields(position->MSPText.get(), c->text, c->fontName, c->fontColor, c->fontStyle, c->fontSize,
            c->autoresize);
        // A missing image leaves the new record's default background colour.
        if (auto* img = position->MSPImage.get())
            c->backgroundColor = toColor(img->color());
        c->repeatPressedTrigger = position->repeatPressedTrigger;
        c->repeatPressedTriggerDelay = position->repeatPressedTriggerDelay;
    }
    GetDataOfAlphaHitTest(GOI.GO.get(), *c);
    return c;
}

namespace project {

// Gives null when the control, its renderer or the list rect is missing, so a null control may be
// passed in.
engine::SceneObject* switchPositionListOf(engine::SceneObject* control)
{
    auto* renderer = control ? control->getComponentInChildren<MultiSwitchRenderer>(true) : nullptr;
    auto* list = renderer ? renderer->multiSwitchPosListRT.get() : nullptr;
    return list ? list->object() : nullptr;
}

// Looks only at the object itself, so a parent that merely contains a switch is not one. Unlike
// switchPositionListOf, it needs a non-null object.
bool isMultiSwitch(engine::SceneObject* object)
{
    return object->getComponent<MultiSwitchRenderer>() != nullptr;
}

} // namespace project
