// The table of the images the control factory paints, by control type and texture slot.
#include "project/controlImageTable.h"

#include "controls/MousePad.h"
#include "controls/MultiSwitchRenderer.h"
#include "controls/SafetyButton.h"
#include "controls/Slider2D.h"
#include "controls/buttonExtFunctions.h"
#include "controls/inventoryBlock.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <cstring>
#include <string_view>

namespace project {

namespace {

using networkLayer::ctrlType;
using networkLayer::texturetype;
using T = networkLayer::templateCtrl;
using Images = std::vector<engine::ui::Image*>;

// Ties each painted texture slot of a control type to a colour field of the record and to a way of
// finding its images, by object name or by a finder function. The finders turn a missing
// component, handle or child into an empty list. makeRows lists the rows, rows() builds them once,
// and the lookups hand out pointers into that one table. controlImages joins the two steps: it
// picks the row for a type and slot, then has imagesOfPart follow it into the control's tree.
Images one(engine::ui::Image* img)
{
    return img ? Images { img } : Images {};
}

// Accepts null, so a finder can pass on the result of a lookup unchecked. Images on children of
// the object are not considered.
engine::ui::Image* imageOn(engine::SceneObject* o)
{
    return o ? o->getComponent<engine::ui::Image>() : nullptr;
}

// Adds an object's own images before those of its children, which gives pre-order. A match does
// not end the descent, so repeated or nested objects of that name are all collected. The object
// must not be null; imagesOfPart checks that first.
void collect(engine::SceneObject* o, std::string_view name, Images& out)
{
    if (o->name() == name)
        for (auto* img : o->getComponents<engine::ui::Image>())
            out.push_back(img);
    for (int i = 0; i < o->childCount(); ++i)
        collect(o->child(i), name, out);
}

// Takes the first component found, inactive objects included. The control is used without a null
// check, so imagesOfPart must refuse a null control before it calls a finder.
template <class C> C* componentOf(engine::SceneObject* control)
{
    return control->getComponentInChildren<C>(true);
}

// For types whose picture sits on the control's root, as imageTemplate, textTemplate and
// slider2DTemplate build it.
Images ownImage(engine::SceneObject* control)
{
    return one(imageOn(control));
}

// Follows the component's handle instead of a name, since the normal face is the root's own image
// while the pressed one is a child.
Images buttonNormal(engine::SceneObject* control)
{
    auto* ext = componentOf<buttonExtFunctions>(control);
    return one(ext ? ext->normalImage.get() : nullptr);
}
Images buttonPressed(engine::SceneObject* control)
{
    auto* ext = componentOf<buttonExtFunctions>(control);
    return one(ext ? ext->pressedImage.get() : nullptr);
}

// The pad's image is the foreground of a two-axis slider; its background is the root's own image,
// found by ownImage.
Images padArea(engine::SceneObject* control)
{
    Slider2D* pad = slider2DPadOf(control);
    return one(pad ? imageOn(pad->object()) : nullptr);
}
// The handle is taken to be the pad's first child, as slider2DTemplate creates it. A child put
// before it would be painted in its place.
Images padHandle(engine::SceneObject* control)
{
    Slider2D* pad = slider2DPadOf(control);
    return one(pad && pad->object()->childCount() > 0 ? imageOn(pad->object()->child(0)) : nullptr);
}

// The factory paints the last content panel's image.
Images panelContent(engine::SceneObject* control)
{
    // The panels come in child order, so with two of them the second one's image is taken.
    const auto contents = contentPanelsOf(control);
    return one(contents.empty() ? nullptr : imageOn(contents.back()));
}

// The member is a template argument because controlImagePart::find is a plain function pointer and
// can't carry captured state. Each member used in the table gives a function of its own.
template <engine::Handle<engine::ui::Image> SafetyButton::*member>
Images safetyImage(engine::SceneObject* control)
{
    auto* b = componentOf<SafetyButton>(control);
    return one(b ? (b->*member).get() : nullptr);
}
// SafetyButton holds its handle as a rect, so the image is reached through the rect's object.
Images safetyHandle(engine::SceneObject* control)
{
    auto* b = componentOf<SafetyButton>(control);
    auto* rt = b ? b->handleRT.get() : nullptr;
    return one(rt ? imageOn(rt->object()) : nullptr);
}

template <engine::Handle<engine::ui::Image> MousePad::*member> Images mouseImage(engine::SceneObject* control)
{
    auto* pad = componentOf<MousePad>(control);
    return one(pad ? (pad->*member).get() : nullptr);
}
// Reaches the same image as buttonImage in the mouse pad's factory code: the one on the button's
// own object. The two must agree, or a lookup by slot would find another image than the one
// painted.
template <engine::Handle<engine::ui::Button> MousePad::*member>
Images mouseButton(engine::SceneObject* control)
{
    auto* pad = componentOf<MousePad>(control);
    engine::ui::Button* b = pad ? (pad->*member).get() : nullptr;
    return one(b ? imageOn(b->object()) : nullptr);
}

template <engine::Handle<engine::ui::Image> inventoryBlock::*member>
Images inventoryImage(engine::SceneObject* control)
{
    auto* inv = componentOf<inventoryBlock>(control);
    return one(inv ? (inv->*member).get() : nullptr);
}

Images switchPosition(engine::SceneObject* control)
{
    auto* p = componentOf<MultiSwitchPsotionScript>(control);
    return one(p ? p->MSPImage.get() : nullptr);
}

// Leaves `find` null, which sends imagesOfPart to the search by name. A null `within` means the
// whole control is searched.
controlImagePart named(ctrlType type, texturetype slot, documents::Color T::*color, const char* name,
    bool optional = false, const char* within = nullptr)
{
    return { type, slot, color, name, within, nullptr, optional };
}
// Leaves the name null, so findNamed does not return such a row when it is asked for a real name.
controlImagePart found(
    ctrlType type, texturetype slot, documents::Color T::*color, Images (*find)(engine::SceneObject*))
{
    return { type, slot, color, nullptr, nullptr, find, false };
}

// Each pair of type and slot occurs once, and a new row must keep that: find stops at the first
// match, so a second row for the pair would be reachable only through rows and partsOf.
std::vector<controlImagePart> makeRows()
{
    using S = texturetype;
    using C = ctrlType;
    // The names must equal those the control templates give their objects. For example slot
    // AXIS_ZERO_2 of the three-axis slider leads to the object "Zero2" and the field
    // multiAxisZero2.
    return {
        found(C::BUTTON, S::BACKGROUND, &T::backgroundColor, &buttonNormal),
        found(C::BUTTON, S::FOREGROUND, &T::activeColor, &buttonPressed),
        named(C::TOGGLE_BUTTON, S::BACKGROUND, &T::backgroundColor, "Background"),
        named(C::TOGGLE_BUTTON, S::FOREGROUND, &T::activeColor, "Checkmark"),
        named(C::SLIDER_1D, S::BACKGROUND, &T::backgroundColor, "Background"),
        named(C::SLIDER_1D, S::FOREGROUND, &T::foregroundColor, "Fill"),
        named(C::SLIDER_1D, S::HANDLE_1, &T::handleColor, "Handle"),
        found(C::SLIDER_2D, S::BACKGROUND, &T::backgroundColor, &ownImage),
        found(C::SLIDER_2D, S::FOREGROUND, &T::foregroundColor, &padArea),
        found(C::SLIDER_2D, S::HANDLE_1, &T::handleColor, &padHandle),
        found(C::PANEL, S::BACKGROUND, &T::backgroundColor, &panelContent),
        found(C::IMAGE, S::BACKGROUND, &T::backgroundColor, &ownImage),
        named(C::POV, S::BACKGROUND, &T::povOuter, "POV"),
        named(C::POV, S::MIDDLEGROUND, &T::povMiddle, "MiddleImage"),
        named(C::POV, S::FOREGROUND, &T::povInner, "CenterImage"),
        named(C::POV, S::HANDLE_1, &T::handleColor, "Handle"),
        named(C::MULTI_AXIS_SLIDER, S::BACKGROUND, &T::backgroundColor, "MultiAxis"),
        named(C::MULTI_AXIS_SLIDER, S::AXIS_FULL_1, &T::multiAxis1Fill, "Fill1"),
        named(C::MULTI_AXIS_SLIDER, S::AXIS_FULL_2, &T::multiAxis2Fill, "Fill2"),
        named(C::MULTI_AXIS_SLIDER, S::AXIS_FULL_3, &T::multiAxis3Fill, "Fill3"),
        named(C::MULTI_AXIS_SLIDER, S::AXIS_EMPTY_1, &T::multiAxis1, "Panel1"),
        named(C::MULTI_AXIS_SLIDER, S::AXIS_EMPTY_2, &T::multiAxis2, "Panel2"),
        named(C::MULTI_AXIS_SLIDER, S::AXIS_EMPTY_3, &T::multiAxis3, "Panel3"),
        named(C::MULTI_AXIS_SLIDER, S::AXIS_ZERO_1, &T::multiAxisZero1, "Zero1"),
        named(C::MULTI_AXIS_SLIDER, S::AXIS_ZERO_2, &T::multiAxisZero2, "Zero2"),
        named(C::MULTI_AXIS_SLIDER, S::AXIS_ZERO_3, &T::multiAxisZero3, "Zero3"),
        named(C::MULTI_AXIS_SLIDER, S::HANDLE_1, &T::handleColor, "Handle"),
        found(C::TEXT, S::BACKGROUND, &T::backgroundColor, &ownImage),
        found(C::INVENTORY_BLOCKS, S::INVENTORY_BACKGROUND, &T::inventoryBlockBackgroundColor,
            &inventoryImage<&inventoryBlock::background>),
        found(C::INVENTORY_BLOCKS, S::INVENTORY_CONTENT_PANEL, &T::inventoryBlockContentColor,
            &inventoryImage<&inventoryBlock::ContentPanelImage>),
        found(C::INVENTORY_BLOCKS, S::INVENTORY_EMPTY, &T::inventoryBlockEmptyColor,
            &inventoryImage<&inventoryBlock::emptySprite>),
        found(C::INVENTORY_BLOCKS, S::INVENTORY_SCROLL, &T::inventoryBlockScrollColor,
            &inventoryImage<&inventoryBlock::HandleImage>),
        found(C::INVENTORY_BLOCKS, S::INVENTORY_SCROLL_ZONE, &T::inventoryBlockScrollZoneColor,
            &inventoryImage<&inventoryBlock::ScrollZoneImage>),
        found(C::INVENTORY_BLOCKS, S::INVENTORY_TAB, &T::inventoryBlockTabsColor,
            &inventoryImage<&inventoryBlock::tabImage>),
        found(C::MESH_RENDERER, S::BACKGROUND, &T::backgroundColor, &ownImage),
        named(C::GAUGE, S::BACKGROUND, &T::backgroundColor, "Background", true),
        named(C::GAUGE, S::FOREGROUND, &T::foregroundColor, "Fill", true),
        named(C::GAUGE, S::HANDLE_1, &T::handleColor, "Handle", true),
        named(C::PAD8, S::BACKGROUND, &T::povOuter, "Pad8", true),
        named(C::PAD8, S::MIDDLEGROUND, &T::povMiddle, "MiddleImage", true),
        named(C::PAD8, S::HANDLE_1, &T::handleColor, "Handle", true),
        found(C::SAFETY_BUTTON, S::BACKGROUND, &T::safetyButtonUnlockedColor,
            &safetyImage<&SafetyButton::unlockedImage>),
        found(C::SAFETY_BUTTON, S::FOREGROUND, &T::safetyButtonLockedColor,
            &safetyImage<&SafetyButton::lockedImage>),
        found(C::SAFETY_BUTTON, S::HANDLE_1, &T::safetyButtonHandleColor, &safetyHandle),
        // The tilt control's Z bar takes the slots numbered 1, its X bar those numbered 2.
        named(C::ACCELERO, S::AXIS_EMPTY_1, &T::AcceleroZBackground, "Background", true, "SliderZ"),
        named(C::ACCELERO, S::AXIS_FULL_1, &T::AcceleroZFill, "Fill", true, "SliderZ"),
        named(C::ACCELERO, S::HANDLE_1, &T::AcceleroZHandle, "Handle", true, "SliderZ"),
        named(C::ACCELERO, S::AXIS_EMPTY_2, &T::AcceleroXBackground, "Background", true, "SliderX"),
        named(C::ACCELERO, S::AXIS_FULL_2, &T::AcceleroXFill, "Fill", true, "SliderX"),
        named(C::ACCELERO, S::HANDLE_2, &T::AcceleroXHandle, "Handle", true, "SliderX"),
        found(C::MOUSE_PAD, S::BACKGROUND, &T::backgroundColor, &mouseImage<&MousePad::background>),
        found(C::MOUSE_PAD, S::FOREGROUND, &T::foregroundColor, &mouseImage<&MousePad::PadImage>),
        found(C::MOUSE_PAD, S::HANDLE_1, &T::mouseScrollBarColor, &mouseImage<&MousePad::scrollBar>),
        found(C::MOUSE_PAD, S::MOUSE_BUTTON_LEFT, &T::mouseLeftButtonColor,
            &mouseButton<&MousePad::LeftButton>),
        found(C::MOUSE_PAD, S::MOUSE_BUTTON_MIDDLE, &T::mouseMiddleButtonColor,
            &mouseButton<&MousePad::MiddleButton>),
        found(C::MOUSE_PAD, S::MOUSE_BUTTON_RIGHT, &T::mouseRightButtonColor,
            &mouseButton<&MousePad::RightButton>),
        found(C::MOUSE_PAD, S::MOUSE_BUTTON_X1, &T::mouseX1ButtonColor, &mouseButton<&MousePad::X1Button>),
        found(C::MOUSE_PAD, S::MOUSE_BUTTON_X2, &T::mouseX2ButtonColor, &mouseButton<&MousePad::X2Button>),
        found(C::MULTI_SWITCH_POSITION, S::BACKGROUND, &T::backgroundColor, &switchPosition),
    };
}

} // namespace

const std::vector<controlImagePart>& controlImageTable::rows()
{
    // Built on the first call and not changed afterwards, so the row pointers handed out by the
    // lookups stay valid until the program ends.
    static const std::vector<controlImagePart> table = makeRows();
    return table;
}

// Keeps the table's order. The pointers refer to the shared rows, so the caller doesn't own them.
std::vector<const controlImagePart*> controlImageTable::partsOf(networkLayer::ctrlType type)
{
    std::vector<const controlImagePart*> out;
    for (const controlImagePart& row : rows())
        if (row.type == type)
            out.push_back(&row);
    return out;
}

const controlImagePart* controlImageTable::find(networkLayer::ctrlType type, networkLayer::texturetype slot)
{
    for (const controlImagePart& row : rows())
        if (row.type == type && row.slot == slot)
            return &row;
    return nullptr;
}

const controlImagePart* controlImageTable::findNamed(
    networkLayer::ctrlType type, const char* within, const char* name)
{
    // Two nulls count as equal, but a null and a string don't. A null `within` therefore matches
    // only the rows searched in the whole control. Looking for "Fill" within "SliderX" passes over
    // the "SliderZ" row of the same name.
    const auto same = [](const char* a, const char* b) { return a && b ? std::strcmp(a, b) == 0 : a == b; };
    for (const controlImagePart& row : rows())
        if (row.type == type && same(row.within, within) && same(row.name, name))
            return &row;
    return nullptr;
}

std::vector<engine::ui::Image*> imagesOfPart(engine::SceneObject* control, const controlImagePart& part)
{
    if (!control)
        return {};
    // A finder takes precedence over a name, and it runs only after the null check above because
    // most finders use the control directly.
    if (part.find)
        return part.find(control);
    Images out;
    if (!part.name)
        return out;
    // Searching below `within` keeps equal names apart: both tilt bars have a "Fill". When that
    // object is missing, the result is empty and the rest of the control is not searched instead.
    engine::SceneObject* root = part.within ? control->findPart(part.within) : control;
    if (root)
        collect(root, part.name, out);
    return out;
}

// The type comes from the caller and is not checked against the control. With a wrong type the
// search uses that type's names and finders on this tree.
std::vector<engine::ui::Image*> controlImages(
    engine::SceneObject* control, networkLayer::ctrlType type, networkLayer::texturetype slot)
{
    const controlImagePart* part = controlImageTable::find(type, slot);
    return part ? imagesOfPart(control, *part) : Images {};
}

// Takes the last image, the one whose colour also remains when a save loops over equal names and
// overwrites the field each time.
engine::ui::Image* controlImage(
    engine::SceneObject* control, networkLayer::ctrlType type, networkLayer::texturetype slot)
{
    const auto found = controlImages(control, type, slot);
    return found.empty() ? nullptr : found.back();
}

Slider2D* slider2DPadOf(engine::SceneObject* control)
{
    if (!control)
        return nullptr;
    // Controls placed on the pad can hold a Slider2D of their own, deeper in the tree. Testing the
    // parent picks this control's own pad; the fallback below serves trees where no pad sits
    // directly under the control.
    for (auto* s : control->getComponentsInChildren<Slider2D>(true))
        if (s->object()->parent() == control)
            return s;
    return control->getComponentInChildren<Slider2D>(true);
}

// Looks at direct children only, so the content panel of a panel nested inside this one is not
// counted. A null control gives an empty list.
std::vector<engine::SceneObject*> contentPanelsOf(engine::SceneObject* control)
{
    std::vector<engine::SceneObject*> out;
    if (!control)
        return out;
    for (auto* c : control->children())
        if (c->name() == "ContentPanel")
            out.push_back(c);
    return out;
}

} // namespace project
