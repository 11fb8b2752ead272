// templateGlobalManager, the control factory: records to live controls and back, for buttons to texts (types
// 1 to 9), inventories and models, and the steps the factory's files share.
#include "controls/DragPanel.h"
#include "controls/DragSetAsNewParent.h"
#include "controls/Edit.h"
#include "controls/MeshHolderScript.h"
#include "controls/MeshRendererQEV.h"
#include "controls/MultiAxisSlider.h"
#include "controls/POV.h"
#include "controls/PaletteGrip.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/Slider2D.h"
#include "controls/SwapRenderingMode.h"
#include "controls/buttonExtFunctions.h"
#include "controls/inventoryBlock.h"
#include "controls/sliderExtendedFunctions.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "project/controlFactoryShared.h"
#include "project/controlTypeTable.h"
#include "project/recordNumbers.h"
#include "project/templateGlobalManager.h"
#include "shell/PrefabManager.h"
#include "shell/WindowOrder.h"

#include <cmath>
#include <string>

namespace {

// Finds the pad component that the 2D slider steps below style and read. The result can be null
// for an object without a pad, so load2DSlider, getDataOfSlider2D and thirdAxisPanelOf each test
// it before use.
Slider2D* padOf(engine::SceneObject* GO)
{
    return project::slider2DPadOf(GO);
}

// loadPanel styles every panel in this list, while getDataOfPanel reads back just the last one.
// Both depend on the list coming in the same order.
std::vector<engine::SceneObject*> contentPanels(engine::SceneObject* GO)
{
    return project::contentPanelsOf(GO);
}

} // namespace

// ---- Shared operations.

void templateGlobalManager::setTemplate(engine::SceneObject* GO, bool isTemplate)
{
    // Switches a control between palette entry and live control by reworking its drag handles; a
    // null object is accepted and ignored. Handles on inactive children are included, so a hidden
    // part is switched along with the rest.
    if (!GO)
        return;
    for (DragPanel* handle : GO->getComponentsInChildren<DragPanel>(true)) {
        handle->isTemplate = isTemplate;
        engine::SceneObject* o = handle->object();
        // Only the handle that moves the whole entry picks it up.
        PaletteGrip::set(*o, isTemplate && handle->getPanelRectTranform() == GO->rectTransform());
        // A palette handle ends with neither raycaster nor canvas. They are taken off in the
        // reverse of the order in which giveHandleCanvas adds them: raycaster first, then the
        // canvas it works with.
        if (isTemplate) {
            if (auto* r = o->getComponent<engine::ui::GraphicRaycaster>())
                o->removeComponentImmediate(r);
            if (auto* c = o->getComponent<engine::Canvas>())
                o->removeComponentImmediate(c);
            continue;
        }
        // A live handle gets back what the template branch strips. Repeating the call is harmless
        // because components already present are kept.
        giveHandleCanvas(GO, *handle);
    }
}

void templateGlobalManager::giveHandleCanvas(engine::SceneObject* GO, engine::Component& handle)
{
    engine::SceneObject* o = handle.object();
    // With a canvas already on the handle this whole block is skipped, so the control keeps its
    // current parent. The unparenting described below happens just when a canvas is really added.
    if (!o->getComponent<engine::Canvas>()) {
        // The canvas is made and takes on override sorting under the main canvas, then the
        // object leaves it again; a control object that gains a canvas is thus always left
        // unparented. Made outside it, a canvas wakes as a root and stretches over the screen:
        // the second handle of a control (a switch's position) came after the first had
        // already unparented the control.
        GO->setParent(Canvas(), false);
        auto* canvas = o->addComponent<engine::Canvas>();
        // Sorting order is stored before override sorting is turned on, and both are set while the
        // control still sits under the main canvas, before the second setParent detaches it.
        canvas->setSortingOrder(shell::windowOrder::liveControls);
        canvas->setOverrideSorting(true);
        GO->setParent(nullptr, false);
    }
    // Tested apart from the canvas, so a handle that has a canvas but lost its raycaster still
    // gets one. With the flag off, graphics turned away from the viewer can still be hit. A
    // raycaster that already exists keeps its own setting.
    if (!o->getComponent<engine::ui::GraphicRaycaster>())
        o->addComponent<engine::ui::GraphicRaycaster>()->ignoreReversedGraphics = false;
}

void templateGlobalManager::setEditScriptData(engine::SceneObject* GO, CtrlPtr ctrl)
{
    // Hands the record to the first Edit component found on the object or below it, inactive
    // children included. The pointer is moved out of the by-value parameter, so ctrl must not be
    // used after that assignment.
    if (!GO)
        return;
    if (auto* edit = GO->getComponentInChildren<Edit>(true)) {
        edit->ctrlData = std::move(ctrl);
        return;
    }
    // Reached when no Edit exists: the record is dropped and the event is logged as information,
    // not as an error.
    engine::logInfo("Object " + GO->name() + " does not have the Edit script.");
}

// Applies a record's texture choice to an image. The name decides between three outcomes: no name
// or "default" keeps the present sprite, "NULL" removes it, and another name is looked up among
// the resources.
void templateGlobalManager::setCorrectSpriteForResource(
    const networkLayer::textureData& TD, engine::ui::Image& img)
{
    // Set before the name is examined, so the aspect flag takes effect even for "default", where
    // the sprite itself stays as it is.
    img.setPreserveAspect(TD.preserveAspect);
    if (!TD.name || *TD.name == "default")
        return;
    if (*TD.name == "NULL") {
        img.setSprite(nullptr);
        return;
    }
    // A name that finds no resource, or one without a sprite, leaves the old picture in place
    // instead of blanking the image.
    if (auto res = getSelectedResource(*TD.name); res && res->sprite)
        img.setSprite(res->sprite);
}

// Lookup variant that changes no image. Null stands for "default", "NULL", a missing name and an
// unknown resource alike, so a caller that must tell "keep" from "remove" has to inspect the name
// itself or use setCorrectSpriteForResource.
std::shared_ptr<engine::Sprite> templateGlobalManager::getCorrectSpriteForResource(
    const networkLayer::textureData& TD)
{
    if (!TD.name || *TD.name == "default" || *TD.name == "NULL")
        return nullptr;
    auto res = getSelectedResource(*TD.name);
    return res ? res->sprite : nullptr;
}

// The argument is ignored: every control gets the same half-transparent light grey, whatever its
// enabled colour.
documents::Color templateGlobalManager::disabledColor(documents::Color)
{
    return { 0.82f, 0.82f, 0.82f, 0.5f };
}

namespace {
Color towardGrey(Color c, float step)
{
    auto move = [step](float v) { return v < 0.5f ? v + step : v - step; };
    return { move(c.r), move(c.g), move(c.b), c.a };
}
} // namespace

// Derives the pressed look from the enabled colour, for instance (1, 0.2, 0.5) gives (0.84, 0.36,
// 0.34). loadToggleButton also uses it for the check mark when the record has no active colour of
// its own.
documents::Color templateGlobalManager::pressedColor(documents::Color enabledColor)
{
    return towardGrey(enabledColor, 0.16f);
}

// Same rule as pressedColor with a smaller step, so hovering shows a weaker change than pressing:
// (1, 0.2, 0.5) gives (0.94, 0.26, 0.44).
documents::Color templateGlobalManager::highlightedColor(documents::Color enabledColor)
{
    return towardGrey(enabledColor, 0.06f);
}

// Dispatches on the record's type through the type table, whose rows hold member function pointers
// called on this manager. A null record and a type without a row both give null, so callers must
// test the result.
engine::SceneObject* templateGlobalManager::createControl(const CtrlPtr& ctrl, bool isTemplate)
{
    const project::controlTypeOps* ops = ctrl ? project::controlTypeTable::find(ctrl->type) : nullptr;
    return ops ? (this->*ops->create)(ctrl, isTemplate) : nullptr;
}

// Applies a record to an existing object; a null object or a type without a row is skipped
// silently. The load functions in this file use their object without a null test, so code that
// calls one directly has to make that check itself.
void templateGlobalManager::loadControl(engine::SceneObject* GO, templateCtrl& ctrl)
{
    if (const project::controlTypeOps* ops = project::controlTypeTable::find(ctrl.type); ops && GO)
        (this->*ops->load)(GO, ctrl);
}

// Builds a fresh record from a live control. The type comes from the stored record in GOI.data,
// not from inspecting the object, so GOI.data must describe GOI.GO. The null checks here are what
// allow the getDataOf functions to dereference both.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfControl(
    const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs)
{
    const project::controlTypeOps* ops = GOI.data ? project::controlTypeTable::find(GOI.data->type) : nullptr;
    if (!ops || !GOI.GO)
        return nullptr;
    return (this->*ops->getDataOf)(GOI, actionBlockIDs);
}

// This member and the two after it expose the shared steps by building a FactoryShared around this
// manager for the length of one call. The type is passed explicitly and need not be read from
// GOI.data.
templateGlobalManager::CtrlPtr templateGlobalManager::commonControlData(
    const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs, ctrlType type)
{
    return FactoryShared { *this }.common(GOI, actionBlockIDs, type);
}

void templateGlobalManager::layoutControl(engine::SceneObject* GO, const templateCtrl& ctrl)
{
    FactoryShared { *this }.layout(GO, ctrl);
}

void templateGlobalManager::paintImage(
    engine::ui::Image* img, Color color, const templateCtrl& ctrl, texturetype type)
{
    FactoryShared { *this }.image(img, color, ctrl, type);
}

// ---- Create.

#define TGM_CREATE(fn, type)                                                                                 \
    engine::SceneObject* templateGlobalManager::fn(const CtrlPtr& ctrl, bool isTemplate)                     \
    {                                                                                                        \
        return FactoryShared { *this }.create(type, ctrl, isTemplate);                                       \
    }
// Each line defines one create function with the signature that the type table stores. The type is
// fixed by the macro argument, not taken from ctrl->type, so calling createButton with another
// kind of record still asks for a button; createControl keeps the two in step by choosing the
// function from the record's type.
TGM_CREATE(createButton, ctrlType::BUTTON)
TGM_CREATE(createToggleButton, ctrlType::TOGGLE_BUTTON)
TGM_CREATE(create1DSlider, ctrlType::SLIDER_1D)
TGM_CREATE(create2DSlider, ctrlType::SLIDER_2D)
TGM_CREATE(createPanel, ctrlType::PANEL)
TGM_CREATE(createImage, ctrlType::IMAGE)
TGM_CREATE(createPOV, ctrlType::POV)
TGM_CREATE(createMultiAxis, ctrlType::MULTI_AXIS_SLIDER)
TGM_CREATE(createText, ctrlType::TEXT)
TGM_CREATE(createInventoryBlocks, ctrlType::INVENTORY_BLOCKS)
TGM_CREATE(createMeshRenderer, ctrlType::MESH_RENDERER)
TGM_CREATE(createMeshHolder, ctrlType::MESH_HOLDER)
TGM_CREATE(createAccelero, ctrlType::ACCELERO)
TGM_CREATE(createMousePad, ctrlType::MOUSE_PAD)
#undef TGM_CREATE

// ---- Buttons, toggles, texts.

void templateGlobalManager::loadButton(engine::SceneObject* btn, templateCtrl& c)
{
    // Placement and labels are applied before the button's own component is looked up, so they do
    // not depend on it being there.
    FactoryShared f { *this };
    f.layout(btn, c);
    f.labels(btn, c);
    // These fields are copied back one for one by getDataOfButton. A setting added here needs its
    // counterpart there, or it is lost the next time the record is built from the live control.
    if (auto* ext = btn->getComponentInChildren<buttonExtFunctions>(true)) {
        ext->activeText = c.toggleActiveText;
        ext->activeColor = c.toggleActiveColor;
        ext->ScreenNavToggle = c.ScreenNavToggle;
        ext->ToScreen = c.ToScreen;
        ext->repeatPressedTrigger = c.repeatPressedTrigger;
        ext->repeatPressedTriggerDelay = c.repeatPressedTriggerDelay;
        // The normal image takes the background colour and background texture slot. The pressed
        // image takes activeColor and goes through imageWithFallback, the same path that the
        // toggle button uses for its check mark.
        f.image(ext->normalImage.get(), c.backgroundColor, c, texturetype::BACKGROUND);
        f.imageWithFallback(ext->pressedImage.get(), c.activeColor, c);
    } else {
        // The error does not stop the load: the video, WebP and alpha hit test steps below still
        // run, and just the colours, images and behaviour flags above are left unset.
        engine::logError("Object " + btn->name() + " has no buttonExtFunctions");
    }
    LoadVideoPlayerController(btn, c);
    LoadWebpPlayerController(btn, c);
    LoadAlphaHitTest(btn, c);
}

// Toggle images are found through the part rows of the shared table, by control type and texture
// type, whereas loadButton follows references held by a component.
void templateGlobalManager::loadToggleButton(engine::SceneObject* GO, templateCtrl& c)
{
    FactoryShared f { *this };
    f.part(GO, f.row(ctrlType::TOGGLE_BUTTON, texturetype::BACKGROUND), c);
    // toggleActiveColor decides whether the record's activeColor is used or a shade derived from
    // the background. With it off, a background channel of 0.8 gives a check mark channel of 0.64,
    // so the mark stays distinguishable from what lies behind it.
    const Color check = c.toggleActiveColor ? c.activeColor : pressedColor(c.backgroundColor);
    // One part may have several images on the object; all of them get the same colour and texture.
    for (auto* img : project::imagesOfPart(GO, f.row(ctrlType::TOGGLE_BUTTON, texturetype::FOREGROUND)))
        f.imageWithFallback(img, check, c);
    f.layout(GO, c);
    f.labels(GO, c);
    // A missing component is passed over without a log entry, unlike in loadButton, and the
    // remaining steps go on.
    if (auto* ext = GO->getComponentInChildren<toggleButtonExtendedFunctions>(true)) {
        ext->activeText = c.toggleActiveText;
        ext->activeColor = c.toggleActiveColor;
        ext->normallyOn = c.toggleNormallyOn;
        ext->repeatPressedTrigger = c.repeatPressedTrigger;
        ext->repeatPressedTriggerDelay = c.repeatPressedTriggerDelay;
    }
    LoadVideoPlayerController(GO, c);
    LoadWebpPlayerController(GO, c);
    LoadAlphaHitTest(GO, c);
}

// The backdrop is looked up on the control object itself, while the text is searched for among its
// children too, inactive ones included.
void templateGlobalManager::loadText(engine::SceneObject* GO, templateCtrl& c)
{
    FactoryShared f { *this };
    if (auto* img = GO->getComponent<engine::ui::Image>()) {
        // The colour is set first and separately, so it takes effect whichever texture the record
        // names.
        img->setColor(toVec(c.backgroundColor));
        f.imageByTextRule(img, c);
    }
    f.layout(GO, c);
    f.text(GO->getComponentInChildren<engine::ui::Text>(true), c.text, c.fontName, c.fontColor, c.fontStyle,
        c.fontSize, c.autoresize);
}

// Reverse of loadButton. The record starts from the shared fields, then live values overwrite it;
// anything whose component or image is absent keeps the value that the shared step left.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfButton(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::BUTTON);
    if (auto* ext = GOI.GO->getComponentInChildren<buttonExtFunctions>(true)) {
        if (auto* i = ext->normalImage.get())
            c->backgroundColor = toColor(i->color());
        if (auto* i = ext->pressedImage.get())
            c->activeColor = toColor(i->color());
        // Normal and pressed labels are two separate text objects, stored in two separate groups
        // of fields. Swapping either the references or the field groups would exchange the
        // captions on the next load.
        readTextFields(ext->normalText.get(), c->text, c->fontName, c->fontColor, c->fontStyle, c->fontSize,
            c->autoresize);
        readTextFields(ext->buttonPressedText.get(), c->toggleActiveTextStr, c->toggleActiveFontName,
            c->toggleActiveFontColor, c->toggleActiveFontStyle, c->toggleActiveFontSize,
            c->toggleActiveAutoresize);
        c->toggleActiveText = ext->activeText;
        c->toggleActiveColor = ext->activeColor;
        c->ScreenNavToggle = ext->ScreenNavToggle;
        c->ToScreen = ext->ToScreen;
        c->repeatPressedTrigger = ext->repeatPressedTrigger;
        c->repeatPressedTriggerDelay = ext->repeatPressedTriggerDelay;
    }
    GetDataOfVideoPlayerControler(GOI.GO.get(), *c);
    GetDataOfWebpPlayerControler(GOI.GO.get(), *c);
    GetDataOfAlphaHitTest(GOI.GO.get(), *c);
    return c;
}

// Reverse of loadToggleButton: colours come from the named parts of the shared table, captions
// from objects found by name, and behaviour flags from the extended component.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfToggleButton(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::TOGGLE_BUTTON);
    engine::SceneObject* GO = GOI.GO.get();
    FactoryShared::readNamedParts(GO, ctrlType::TOGGLE_BUTTON, *c);
    // The captions are located by the object names "Label" and "LabelActive". Renaming those
    // children in the prefab would cut this function off from them.
    readTextFields(lastOf(textsNamed(GO, "Label"), GO, "Label"), c->text, c->fontName, c->fontColor,
        c->fontStyle, c->fontSize, c->autoresize);
    readTextFields(lastOf(textsNamed(GO, "LabelActive"), GO, "LabelActive"), c->toggleActiveTextStr,
        c->toggleActiveFontName, c->toggleActiveFontColor, c->toggleActiveFontStyle, c->toggleActiveFontSize,
        c->toggleActiveAutoresize);
    if (auto* ext = GO->getComponentInChildren<toggleButtonExtendedFunctions>(true)) {
        c->toggleActiveText = ext->activeText;
        c->toggleActiveColor = ext->activeColor;
        c->toggleNormallyOn = ext->normallyOn;
        c->repeatPressedTrigger = ext->repeatPressedTrigger;
        c->repeatPressedTriggerDelay = ext->repeatPressedTriggerDelay;
    }
    GetDataOfVideoPlayerControler(GO, *c);
    GetDataOfWebpPlayerControler(GO, *c);
    GetDataOfAlphaHitTest(GO, *c);
    return c;
}

// Reads the same two places that loadText writes: the first text in the hierarchy and the image on
// the control object itself. Without that image the background colour stays as the shared step
// left it.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfText(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::TEXT);
    readTextFields(GOI.GO->getComponentInChildren<engine::ui::Text>(true), c->text, c->fontName, c->fontColor,
        c->fontStyle, c->fontSize, c->autoresize);
    if (auto* i = GOI.GO->getComponent<engine::ui::Image>())
        c->backgroundColor = toColor(i->color());
    return c;
}

// ---- Sliders, pads, hats, three-axis sliders.

void templateGlobalManager::load1DSlider(engine::SceneObject* GO, templateCtrl& c)
{
    // Spring settings go to the slider's component and the pictures go through the shared part
    // table. A slider lacking the component still gets its layout and its images.
    FactoryShared f { *this };
    f.layout(GO, c);
    if (auto* ext = GO->getComponentInChildren<sliderExtendedFunctions>(true)) {
        ext->springCenterX = c.springCenterX;
        ext->springForce = c.springForce;
        ext->springToCenter = c.springToCenter;
    }
    // The part rows are chosen by type, so this call and readNamedParts in getDataOfSlider1D must
    // name the same type for colours to survive a round trip.
    f.namedParts(GO, ctrlType::SLIDER_1D, c);
}

// The three pictures of a 2D slider come from nesting, not from names: the control object holds
// the background, the pad object the foreground, and the pad's first child the handle.
void templateGlobalManager::load2DSlider(engine::SceneObject* GO, templateCtrl& c)
{
    FactoryShared f { *this };
    // Looked up once and used twice, before and after the layout. Without a pad, just the
    // background image and the layout are applied.
    Slider2D* pad = padOf(GO);
    f.image(GO->getComponent<engine::ui::Image>(), c.backgroundColor, c, texturetype::BACKGROUND);
    if (pad) {
        f.image(imageOf(pad->object()), c.foregroundColor, c, texturetype::FOREGROUND);
        // The handle must remain the pad's first child: another object inserted before it would
        // receive the handle colour here and be read as the handle in getDataOfSlider2D.
        if (pad->object()->childCount() > 0)
            f.image(imageOf(pad->object()->child(0)), c.handleColor, c, texturetype::HANDLE_1);
    }
    f.layout(GO, c);
    // Spring on/off and the two centres go through setters, so the pad can act on the change; the
    // rest are plain fields. They are set after layout, when the control's placement from the
    // record has already been applied.
    if (pad) {
        pad->springForce = c.springForce;
        pad->setSpringToCenter(c.springToCenter);
        pad->setSpringCenterX(c.springCenterX);
        pad->setSpringCenterY(c.springCenterY);
        pad->autoCenterOnClickX = c.autoCenterOnClickX;
        pad->autoCenterOnClickY = c.autoCenterOnClickY;
        pad->slidingPanelOn = c.slidingPanelOn;
    }
}

// Spring behaviour belongs to the POV component and is skipped when there is none; images and
// placement do not depend on it.
void templateGlobalManager::loadPOV(engine::SceneObject* GO, templateCtrl& c)
{
    FactoryShared f { *this };
    if (auto* pov = GO->getComponentInChildren<POV>(true)) {
        pov->springForce = c.springForce;
        pov->springToCenter = c.springToCenter;
    }
    f.namedParts(GO, ctrlType::POV, c);
    f.layout(GO, c);
}

namespace {
// The object names of the value captions, shared by loading and reading so both visit the same
// texts in the same order.
const char* const kPercentageTexts[] = { "PercentageText1", "PercentageText2", "PercentageText3" };
} // namespace

// Same sequence as loadPOV, followed by the captions.
void templateGlobalManager::loadMultiAxis(engine::SceneObject* GO, templateCtrl& c)
{
    FactoryShared f { *this };
    if (auto* m = GO->getComponentInChildren<MultiAxisSlider>(true)) {
        m->springForce = c.springForce;
        m->springToCenter = c.springToCenter;
    }
    f.namedParts(GO, ctrlType::MULTI_AXIS_SLIDER, c);
    f.layout(GO, c);
    // The record holds a single text style, so every caption found under the three names receives
    // the same font, colour, style and size. A name without a match adds nothing to the loop.
    for (const char* name : kPercentageTexts)
        for (auto* t : textsNamed(GO, name))
            f.text(t, c.text, c.fontName, c.fontColor, c.fontStyle, c.fontSize, c.autoresize, false);
}

// Reverse of load1DSlider. Without the slider component, the spring fields keep what the shared
// step put in the new record.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfSlider1D(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::SLIDER_1D);
    engine::SceneObject* GO = GOI.GO.get();
    if (auto* ext = GO->getComponentInChildren<sliderExtendedFunctions>(true)) {
        c->springCenterX = ext->springCenterX;
        c->springForce = ext->springForce;
        c->springToCenter = ext->springToCenter;
    }
    FactoryShared::readNamedParts(GO, ctrlType::SLIDER_1D, *c);
    return c;
}

// Follows the same nesting as load2DSlider: own image, pad image, then the pad's first child. Each
// image is optional, and a missing one leaves its colour field untouched.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfSlider2D(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::SLIDER_2D);
    engine::SceneObject* GO = GOI.GO.get();
    if (auto* i = GO->getComponent<engine::ui::Image>())
        c->backgroundColor = toColor(i->color());
    if (Slider2D* pad = padOf(GO)) {
        if (auto* i = imageOf(pad->object()))
            c->foregroundColor = toColor(i->color());
        // The child count is tested before child(0) is asked for; the inner test then covers a
        // first child that carries no image.
        if (pad->object()->childCount() > 0)
            if (auto* i = imageOf(pad->object()->child(0)))
                c->handleColor = toColor(i->color());
        c->springForce = pad->springForce;
        c->springToCenter = pad->springToCenter();
        c->springCenterX = pad->springCenterX();
        c->springCenterY = pad->springCenterY();
        c->autoCenterOnClickX = pad->autoCenterOnClickX;
        c->autoCenterOnClickY = pad->autoCenterOnClickY;
        c->slidingPanelOn = pad->slidingPanelOn;
    }
    return c;
}

// Reverse of loadPOV: spring settings from the component, colours from the named parts.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfPOV(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::POV);
    engine::SceneObject* GO = GOI.GO.get();
    if (auto* pov = GO->getComponentInChildren<POV>(true)) {
        c->springForce = pov->springForce;
        c->springToCenter = pov->springToCenter;
    }
    FactoryShared::readNamedParts(GO, ctrlType::POV, *c);
    return c;
}

// Reverse of loadMultiAxis, with one style to be recovered from several captions.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfMultiAxis(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::MULTI_AXIS_SLIDER);
    engine::SceneObject* GO = GOI.GO.get();
    if (auto* m = GO->getComponentInChildren<MultiAxisSlider>(true)) {
        c->springForce = m->springForce;
        c->springToCenter = m->springToCenter;
    }
    FactoryShared::readNamedParts(GO, ctrlType::MULTI_AXIS_SLIDER, *c);
    // The last caption found wins. Since loadMultiAxis gives all of them the same style, one is
    // enough to represent them; a caption restyled alone is kept just when it is that last one.
    // With no match, last stays null.
    engine::ui::Text* last = nullptr;
    for (const char* name : kPercentageTexts)
        for (auto* t : textsNamed(GO, name))
            last = t;
    readTextFields(last, c->text, c->fontName, c->fontColor, c->fontStyle, c->fontSize, c->autoresize);
    return c;
}

// ---- Panels and images.

void templateGlobalManager::loadPanel(engine::SceneObject* GO, templateCtrl& c)
{
    // Settings go to every content panel of the object, but the background picture goes to one
    // image, the one chosen by the loop below.
    FactoryShared f { *this };
    f.layout(GO, c);
    engine::ui::Image* panelImage = nullptr;
    for (engine::SceneObject* content : contentPanels(GO)) {
        // Layout groups are switched on or off, not added or removed, so a later load can enable
        // them again. The horizontal and vertical flags are applied independently of each other.
        if (auto* h = content->getComponent<engine::ui::HorizontalLayoutGroup>())
            h->setEnabled(c.panelHorizontalStack);
        if (auto* v = content->getComponent<engine::ui::VerticalLayoutGroup>())
            v->setEnabled(c.panelVerticalStack);
        if (auto* g = content->getComponent<engine::ui::ToggleGroup>()) {
            g->setEnabled(c.panelToggleGroup);
            g->setAllowSwitchOff(c.panelTogGrpAllowOff);
        }
        // Overwritten on each pass, so after the loop this is the image of the last content panel,
        // or null when that panel has none, even if an earlier one did. getDataOfPanel takes the
        // last panel as well, which keeps both directions in agreement.
        panelImage = imageOf(content);
    }
    if (!panelImage)
        engine::logError("Object " + GO->name() + " has no ContentPanel image");
    f.image(panelImage, c.backgroundColor, c, texturetype::BACKGROUND);
    // -1 means the record links to nothing. In that case the component is not touched and keeps
    // whatever link it had, so loading such a record does not clear an older link.
    if (c.linkedGOID != -1)
        if (auto* ext = GO->getComponentInChildren<PanelExtendedFunc>(true))
            ext->linkedGOID = c.linkedGOID;
}

// Treats the image exactly as loadText treats its backdrop, colour first and then the texture
// rule; there is no caption to style.
void templateGlobalManager::loadImage(engine::SceneObject* GO, templateCtrl& c)
{
    FactoryShared f { *this };
    if (auto* img = GO->getComponent<engine::ui::Image>()) {
        img->setColor(toVec(c.backgroundColor));
        f.imageByTextRule(img, c);
    }
    f.layout(GO, c);
}

templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfPanel(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::PANEL);
    // An object without content panels is allowed: the stack, toggle group and colour fields then
    // stay as the shared step left them.
    const auto contents = contentPanels(GOI.GO.get());
    if (!contents.empty()) {
        engine::SceneObject* content = contents.back();
        if (auto* h = content->getComponent<engine::ui::HorizontalLayoutGroup>())
            c->panelHorizontalStack = h->enabled();
        if (auto* v = content->getComponent<engine::ui::VerticalLayoutGroup>())
            c->panelVerticalStack = v->enabled();
        if (auto* g = content->getComponent<engine::ui::ToggleGroup>()) {
            c->panelToggleGroup = g->enabled();
            c->panelTogGrpAllowOff = g->allowSwitchOff();
        }
        if (auto* i = imageOf(content))
            c->backgroundColor = toColor(i->color());
    }
    // The link is carried over from the stored record and not read from PanelExtendedFunc, so a
    // change made to the live component alone does not reach the new record.
    c->linkedGOID = GOI.data->linkedGOID;
    return c;
}

// The control object's own image is the single live source here; images on children are not
// considered.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfImage(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::IMAGE);
    if (auto* i = GOI.GO->getComponent<engine::ui::Image>())
        c->backgroundColor = toColor(i->color());
    return c;
}

// ---- Inventories, 3D model widgets and their models.

namespace {

// Accepts null and passes it on, which lets callers hand over an object without testing it first.
// The search covers the object itself and its children, inactive ones included.
MeshRendererQEV* widgetOf(engine::SceneObject* GO)
{
    return GO ? GO->getComponentInChildren<MeshRendererQEV>(true) : nullptr;
}

} // namespace

void templateGlobalManager::loadInventoryBlocks(engine::SceneObject* btn, templateCtrl& c)
{
    FactoryShared f { *this };
    // Everything below depends on this component, so without it the function ends before even the
    // layout is applied. That differs from loadButton, which carries on.
    auto* inv = btn->getComponentInChildren<inventoryBlock>(true);
    if (!inv) {
        engine::logError("Object " + btn->name() + " has no inventoryBlock");
        return;
    }
    inv->inventoryName = c.inventoryName;
    // The slot set is re-sized (when the layout changes) before any image is styled.
    inv->setInventoryType(c.inventoryType);
    // Pairs each image with its colour and texture slot so that one loop can style all six. The
    // pointers are fetched after setInventoryType, so they reflect the references as that call
    // leaves them.
    const std::pair<engine::ui::Image*, std::pair<Color, texturetype>> parts[] = {
        { inv->background.get(), { c.inventoryBlockBackgroundColor, texturetype::INVENTORY_BACKGROUND } },
        { inv->ContentPanelImage.get(),
            { c.inventoryBlockContentColor, texturetype::INVENTORY_CONTENT_PANEL } },
        { inv->emptySprite.get(), { c.inventoryBlockEmptyColor, texturetype::INVENTORY_EMPTY } },
        { inv->HandleImage.get(), { c.inventoryBlockScrollColor, texturetype::INVENTORY_SCROLL } },
        { inv->ScrollZoneImage.get(),
            { c.inventoryBlockScrollZoneColor, texturetype::INVENTORY_SCROLL_ZONE } },
        { inv->tabImage.get(), { c.inventoryBlockTabsColor, texturetype::INVENTORY_TAB } },
    };
    for (const auto& [img, look] : parts) {
        if (!img)
            continue;
        // slot gives null when the record has no entry for that texture type; the image then keeps
        // its sprite and just the colour below is changed.
        if (const auto* td = slot(c, look.second))
            setCorrectSpriteForResource(*td, *img);
        img->setColor(toVec(look.first));
    }
    f.layout(btn, c);
}

// Reverse of loadInventoryBlocks: the six colours, the name and the layout type come from the live
// component, or stay as the shared step left them if it is absent.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfInventoryBlocks(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::INVENTORY_BLOCKS);
    if (auto* inv = GOI.GO->getComponentInChildren<inventoryBlock>(true)) {
        // Skips a null reference, leaving the colour field in the record as it was. The pairs
        // below must match those in loadInventoryBlocks, otherwise colours would move from one
        // part to another on a save and reload.
        auto read = [](engine::ui::Image* img, Color& out) {
            if (img)
                out = toColor(img->color());
        };
        read(inv->background.get(), c->inventoryBlockBackgroundColor);
        read(inv->ContentPanelImage.get(), c->inventoryBlockContentColor);
        read(inv->emptySprite.get(), c->inventoryBlockEmptyColor);
        read(inv->HandleImage.get(), c->inventoryBlockScrollColor);
        read(inv->ScrollZoneImage.get(), c->inventoryBlockScrollZoneColor);
        read(inv->tabImage.get(), c->inventoryBlockTabsColor);
        c->inventoryName = inv->inventoryName;
        c->inventoryType = inv->inventoryType();
    }
    return c;
}

// Layout, colour and background picture are handled before the widget component is looked up, so
// they are applied even when the function ends early for lack of it.
void templateGlobalManager::loadMeshRenderer(engine::SceneObject* MeshRend, templateCtrl& c)
{
    FactoryShared f { *this };
    f.layout(MeshRend, c);
    auto* own = MeshRend->getComponent<engine::ui::Image>();
    if (own)
        own->setColor(toVec(c.backgroundColor));
    // Here every name is looked up, "default" and "NULL" included: only a resource of
    // that very name changes the picture.
    if (const auto* td = slot(c, texturetype::BACKGROUND); own && td && td->name)
        if (auto res = getSelectedResource(*td->name); res && res->sprite) {
            own->setSprite(res->sprite);
            own->setPreserveAspect(td->preserveAspect);
        }
    auto* w = widgetOf(MeshRend);
    if (!w) {
        engine::logError("Object " + MeshRend->name() + " has no MeshRendererQEV");
        return;
    }
    w->animationOn = c.animationOn;
    // Numbers from the record pass through setIfFinite together with the record and the field's
    // name, while the flag above and the light colour below are assigned directly. A new numeric
    // setting belongs on the same path.
    setIfFinite(w->animationDelay, c.animationDelay, c, "animationDelay");
    setIfFinite(w->rotationSpeedX, c.rotationSpeedX, c, "rotationSpeedX");
    setIfFinite(w->rotationSpeedY, c.rotationSpeedY, c, "rotationSpeedY");
    setIfFinite(w->rotationSpeedZ, c.rotationSpeedZ, c, "rotationSpeedZ");
    setIfFinite(w->dragForce, c.dragForce, c, "dragForce");
    setIfFinite(w->dragRotationSpeed, c.dragRotationSpeed, c, "dragRotationSpeed");
    if (auto* light = w->directionalLight.get())
        light->color = toVec(c.lightColor);
}

// Reverse of loadMeshRenderer for the widget's settings; with no widget the record has just the
// shared fields.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfMeshrenderer(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::MESH_RENDERER);
    if (auto* w = widgetOf(GOI.GO.get())) {
        // The colour is read through the widget's imageBackground reference, while
        // loadMeshRenderer sets it on the control object's own image. The reference therefore has
        // to point at that image for the colour to survive a round trip.
        if (auto* bg = w->imageBackground.get())
            c->backgroundColor = toColor(bg->color());
        c->animationOn = w->animationOn;
        c->animationDelay = w->animationDelay;
        c->rotationSpeedX = w->rotationSpeedX;
        c->rotationSpeedY = w->rotationSpeedY;
        c->rotationSpeedZ = w->rotationSpeedZ;
        c->dragForce = w->dragForce;
        c->dragRotationSpeed = w->dragRotationSpeed;
        if (auto* light = w->directionalLight.get())
            c->lightColor = toColor(light->color);
    }
    return c;
}

void templateGlobalManager::loadMeshHolder(engine::SceneObject* MeshHolder, templateCtrl& c)
{
    // Unlike the other load functions in this file, this one runs no shared layout step: scale is
    // the one thing it sets on the transform.
    auto* holder = MeshHolder->getComponentInChildren<MeshHolderScript>(true);
    if (!holder) {
        engine::logError("Object " + MeshHolder->name() + " has no MeshHolderScript");
        return;
    }
    // A registered name without a mesh (an image of that name, say) is treated as a name
    // the registry does not hold: the template's mesh stays.
    if (c.meshHolder)
        if (auto res = getSelectedResource(*c.meshHolder); res && res->holderMesh)
            if (auto* filter = holder->meshHolderFilter.get()) {
                // The name given to the mesh is how the choice is remembered: getDataOfMeshHolder
                // reads it back as the record's meshHolder, which the next load looks up again.
                filter->mesh = res->holderMesh;
                filter->mesh->setName(*c.meshHolder);
            }
    engine::MeshRenderer* renderer = holder->meshHolderRenderer.get();
    if (renderer && renderer->material) {
        // The texture goes into the renderer's own material (each model's template builds
        // one), so one model's texture never shows on another or on the hidden template.
        std::shared_ptr<networkLayer::resource> tex
            = c.meshTexture ? getSelectedResource(*c.meshTexture) : nullptr;
        // Three things must hold: the resource is registered, is of the mesh texture type, and has
        // a texture. If one fails, the texture is cleared, whereas an unusable mesh name leaves
        // the mesh alone. The texture's name serves the same round trip as the mesh's.
        if (tex && tex->type == networkLayer::resourceType::MESH_TEXTURE && tex->texture) {
            renderer->material->mainTexture = tex->texture;
            renderer->material->mainTexture->setName(*c.meshTexture);
        } else {
            renderer->material->mainTexture = nullptr;
        }
    }
    // A model sits two levels below its widget, inside the widget's model list, so the owner is
    // the grandparent. It is null for a model that is not nested that deep or whose grandparent is
    // no model widget.
    engine::SceneObject* parent = MeshHolder->parent();
    MeshRendererQEV* owner
        = parent && parent->parent() ? parent->parent()->getComponent<MeshRendererQEV>() : nullptr;
    if (renderer && c.meshMaterial >= 0 && c.meshMaterial <= 2) {
        // The record's number is an index into this array: 0 is Opaque, 1 Fade, 2 Transparent. The
        // order must not change, since stored records hold the number. Values outside 0 to 2 leave
        // the blend mode as it is.
        const SwapRenderingMode::BlendMode modes[] = { SwapRenderingMode::BlendMode::Opaque,
            SwapRenderingMode::BlendMode::Fade, SwapRenderingMode::BlendMode::Transparent };
        SwapRenderingMode::ChangeRenderMode(*renderer->material, modes[c.meshMaterial], &c, owner);
    }
    // The x axis is negated, which mirrors the model: a meshScale of 2 gives (-2, 2, 2).
    // getDataOfMeshHolder reads z for that reason; x would return -2 and flip the sign with each
    // save.
    if (project::finiteSetting(c.meshScale, c, "meshScale"))
        MeshHolder->transform().setLocalScale({ -c.meshScale, c.meshScale, c.meshScale });
    // Turning the collider off keeps the model visible but takes it out of collider-based hit
    // tests.
    if (auto* collider = holder->meshHolderCollider.get())
        collider->setEnabled(c.meshRaycastTarget);
    // Screen navigation is held twice, on the model's script and, where present, on a button
    // component. Both are written so they agree after a load.
    holder->ScreenNavToggle = c.ScreenNavToggle;
    holder->ToScreen = c.ToScreen;
    if (auto* ext = MeshHolder->getComponentInChildren<buttonExtFunctions>(true)) {
        ext->ScreenNavToggle = c.ScreenNavToggle;
        ext->ToScreen = c.ToScreen;
    }
}

// Reverse of loadMeshHolder, with mesh and texture recovered from the names stored on the live
// objects.
templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfMeshHolder(
    const GOInfos& GOI, std::vector<std::int32_t>& ids)
{
    auto c = FactoryShared { *this }.common(GOI, ids, ctrlType::MESH_HOLDER);
    engine::SceneObject* GO = GOI.GO.get();
    // The blend mode is taken from the stored record because it is not worked out from the live
    // material.
    c->meshMaterial = GOI.data->meshMaterial;
    c->meshScale = GO->transform().localScale().z;
    if (auto* holder = GO->getComponentInChildren<MeshHolderScript>(true)) {
        if (auto* filter = holder->meshHolderFilter.get(); filter && filter->mesh)
            c->meshHolder = filter->mesh->name();
        auto* renderer = holder->meshHolderRenderer.get();
        // "None" stands for no texture, including when there is no renderer or material. When
        // loaded again, that name clears the texture unless a mesh texture is registered under it.
        c->meshTexture = renderer && renderer->material && renderer->material->mainTexture
            ? renderer->material->mainTexture->name()
            : std::string("None");
        if (auto* collider = holder->meshHolderCollider.get())
            c->meshRaycastTarget = collider->enabled();
        c->ScreenNavToggle = holder->ScreenNavToggle;
        c->ToScreen = holder->ToScreen;
    }
    // Read after the model script, so when both components exist the button's navigation values
    // are the ones that end up in the record.
    if (auto* ext = GO->getComponentInChildren<buttonExtFunctions>(true)) {
        c->ScreenNavToggle = ext->ScreenNavToggle;
        c->ToScreen = ext->ToScreen;
    }
    return c;
}

// ---- The type table.

namespace project {

namespace {

// Gives the container for controls nested in a 2D slider, as the type table needs it. Null means
// no pad or no such panel.
engine::SceneObject* thirdAxisPanelOf(engine::SceneObject* control)
{
    Slider2D* pad = padOf(control);
    return pad ? pad->thirdAxisPanel.get() : nullptr;
}

// Gives the object that holds a widget's models. Each step may be missing, so the chain ends in
// null instead of failing on an object without a widget or a list.
engine::SceneObject* modelListOf(engine::SceneObject* control)
{
    auto* w = widgetOf(control);
    auto* list = w ? w->meshHolderListRT.get() : nullptr;
    return list ? list->object() : nullptr;
}

// Looks at the object itself, not at its children as widgetOf does, so an ancestor that merely
// contains a model widget is not mistaken for one.
bool isModelWidget(engine::SceneObject* object)
{
    return object->getComponent<MeshRendererQEV>() != nullptr;
}

std::vector<controlTypeOps> makeRows()
{
    using M = templateGlobalManager;
    using P = shell::PrefabManager;
    // Each row gives, in order: type, prefab member, create, load and read functions. Container
    // types add the record field with the container's ID, the function that finds the container
    // and, for two of them, a test that recognises the control. Shorter rows leave those at their
    // defaults. A new control type needs a row here, or createControl, loadControl and
    // getDataOfControl will pass over it.
    std::vector<controlTypeOps> rows = {
        { ctrlType::BUTTON, &P::buttonPrefab, &M::createButton, &M::loadButton, &M::getDataOfButton },
        { ctrlType::TOGGLE_BUTTON, &P::togglePrefab, &M::createToggleButton, &M::loadToggleButton,
            &M::getDataOfToggleButton },
        { ctrlType::SLIDER_1D, &P::sliderPrefab, &M::create1DSlider, &M::load1DSlider,
            &M::getDataOfSlider1D },
        { ctrlType::SLIDER_2D, &P::slider2DPrefab, &M::create2DSlider, &M::load2DSlider,
            &M::getDataOfSlider2D, &templateCtrl::onSlider2DID, &thirdAxisPanelOf },
        { ctrlType::PANEL, &P::panelPrefab, &M::createPanel, &M::loadPanel, &M::getDataOfPanel },
        { ctrlType::IMAGE, &P::imagePrefab, &M::createImage, &M::loadImage, &M::getDataOfImage },
        { ctrlType::POV, &P::POVPrefab, &M::createPOV, &M::loadPOV, &M::getDataOfPOV },
        { ctrlType::MULTI_AXIS_SLIDER, &P::multiAxisPrefab, &M::createMultiAxis, &M::loadMultiAxis,
            &M::getDataOfMultiAxis },
        { ctrlType::TEXT, &P::textPrefab, &M::createText, &M::loadText, &M::getDataOfText },
        { ctrlType::INVENTORY_BLOCKS, &P::InventoryBlock, &M::createInventoryBlocks, &M::loadInventoryBlocks,
            &M::getDataOfInventoryBlocks },
        { ctrlType::MESH_RENDERER, &P::MeshRendererQEV, &M::createMeshRenderer, &M::loadMeshRenderer,
            &M::getDataOfMeshrenderer, &templateCtrl::onMeshRenderer3DID, &modelListOf, &isModelWidget },
        { ctrlType::MESH_HOLDER, &P::MeshHolder, &M::createMeshHolder, &M::loadMeshHolder,
            &M::getDataOfMeshHolder },
        { ctrlType::GAUGE, &P::gaugePrefab, &M::createGauge, &M::loadGauge, &M::getDataOfGauge },
        { ctrlType::PAD8, &P::pad8Prefab, &M::createPAD8, &M::loadPAD8, &M::getDataOfPad8 },
        { ctrlType::SAFETY_BUTTON, &P::safetyButton, &M::createSafetyButton, &M::loadSafetyButton,
            &M::getDataOfSafetyButton },
        { ctrlType::ACCELERO, &P::acceleroPrefab, &M::createAccelero, &M::loadAccelero,
            &M::getDataOfAccelero },
        { ctrlType::MOUSE_PAD, &P::mousePad, &M::createMousePad, &M::loadMousePad, &M::getDataOfMousePad },
        { ctrlType::MULTI_SWITCH_RENDERER, &P::MultiSwitchRendererPrefab, &M::createMultiSwitchRenderer,
            &M::loadMultiSwitchRenderer, &M::getDataOfMultiSwitchRenderer,
            &templateCtrl::onMultiSwitchRendererID, &switchPositionListOf, &isMultiSwitch },
        { ctrlType::MULTI_SWITCH_POSITION, &P::MultiSwitchPositionPrefab, &M::createMultiSwitchPosition,
            &M::loadMultiSwitchPosition, &M::getDataOfMultiSwitchPosition },
    };
    return rows;
}

} // namespace

const std::vector<controlTypeOps>& controlTypeTable::rows()
{
    // Built on the first call and kept until the program ends, so it does not depend on the order
    // in which static objects of different files are initialised. Being const, it does not
    // reallocate, and the row pointers handed out by find stay valid.
    static const std::vector<controlTypeOps> table = makeRows();
    return table;
}

// Linear search in which the first matching row wins, so a second row for the same type would have
// no effect.
const controlTypeOps* controlTypeTable::find(ctrlType type)
{
    for (const controlTypeOps& row : rows())
        if (row.type == type)
            return &row;
    // Null is the normal answer for a type without a row; the three dispatch functions above test
    // for it before using the row.
    return nullptr;
}

} // namespace project
