// Writer and reader of the control element, driven by one table of its attributes.
#include "documents/templateCtrl.h"

#include "documents/base/XmlHelpers.h"
#include "engine/Log.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace networkLayer {

namespace {

using documents::addValue;
using Attribute = pugi::xml_attribute;

// The default read style of a field follows from its type: texts unchanged, integers, floats
// and booleans direct, enumerations and composite values guarded.
void readField(const Attribute& a, std::optional<std::string>& field)
{
    documents::readText(a, field);
}
void readField(const Attribute& a, std::int32_t& field)
{
    documents::readDirect(a, field);
}
void readField(const Attribute& a, float& field)
{
    documents::readDirect(a, field);
}
void readField(const Attribute& a, bool& field)
{
    documents::readDirect(a, field);
}
// Takes the types that have no overload above. A non-const reference allows no conversion, so a
// new field of type double would land here and be read guarded, not go to the float version.
template <class T> void readField(const Attribute& a, T& field)
{
    documents::readGuarded(a, field);
}

// A field's writer, to a tree node or straight to text.
template <class Element> using FieldWriter = void (*)(const templateCtrl&, Element&);

// One row of the attribute table: the XML name and the functions that move one member in and out.
// They are plain function pointers, made from lambdas without captures, and a pointer cannot be a
// template, so each output kind has its own. The members are filled by position, so the macros
// below must keep this order.
struct Field {
    const char* name;
    void (*read)(templateCtrl&, const Attribute&);
    FieldWriter<pugi::xml_node> writeNode;
    FieldWriter<documents::XmlTextWriter> writeText;

    // The two overloads let writeContent make the same call for a node and for text; the element's
    // type picks the pointer.
    void write(const templateCtrl& r, pugi::xml_node& e) const { writeNode(r, e); }
    void write(const templateCtrl& r, documents::XmlTextWriter& e) const { writeText(r, e); }
};

// Expands to two initialisers parted by a comma, the node writer first and the text writer second,
// to match writeNode and writeText.
#define FIELD_WRITERS(f)                                                                                     \
    [](const templateCtrl& r, pugi::xml_node& e) { addValue(e, #f, r.f); },                                  \
        [](const templateCtrl& r, documents::XmlTextWriter& e) { addValue(e, #f, r.f); }
// The member's name becomes the attribute's name, so renaming a member changes the file format.
// FIELD(rotation) gives the name "rotation", a reader that calls readField on r.rotation with the
// overload for its type, and the two writers.
#define FIELD(f)                                                                                             \
    Field                                                                                                    \
    {                                                                                                        \
#f, [](templateCtrl & r, const Attribute& a) { readField(a, r.f); }, FIELD_WRITERS(f)                \
    }
// Like FIELD except for the reader: a clip colour that cannot be parsed becomes white instead of
// going through the guarded read. Writing is the same.
#define CLIP_COLOR(f)                                                                                        \
    Field                                                                                                    \
    {                                                                                                        \
#f, [](templateCtrl & r, const Attribute& a) { r.f = templateCtrl::ReadColorFromXML(a); },           \
            FIELD_WRITERS(f)                                                                                 \
    }

// Every attribute except `ID` (the identity, read first by hand) and the legacy `textures`.
const Field kFields[] = {
    FIELD(name),
    FIELD(type),
    FIELD(subType),
    FIELD(description),
    FIELD(gameName),
    FIELD(text),
    FIELD(anchMin),
    FIELD(anchMax),
    FIELD(fontColor),
    FIELD(fontName),
    FIELD(fontSize),
    FIELD(fontStyle),
    FIELD(autoresize),
    FIELD(backgroundColor),
    FIELD(foregroundColor),
    FIELD(activeColor),
    FIELD(rotation),
    FIELD(screen),
    FIELD(onPanelID),
    FIELD(childPos),
    FIELD(onSlider2DID),
    FIELD(onMeshRenderer3DID),
    FIELD(onMultiSwitchRendererID),
    FIELD(linkedGOID),
    FIELD(panelToggleGroup),
    FIELD(panelTogGrpAllowOff),
    FIELD(panelVerticalStack),
    FIELD(panelHorizontalStack),
    FIELD(ScreenNavToggle),
    FIELD(ToScreen),
    FIELD(handleColor),
    FIELD(springForce),
    FIELD(springToCenter),
    FIELD(springCenterX),
    FIELD(springCenterY),
    FIELD(autoCenterOnClickX),
    FIELD(autoCenterOnClickY),
    FIELD(slidingPanelOn),
    FIELD(multiAxis1),
    FIELD(multiAxis2),
    FIELD(multiAxis3),
    FIELD(multiAxis1Fill),
    FIELD(multiAxis2Fill),
    FIELD(multiAxis3Fill),
    FIELD(multiAxisZero1),
    FIELD(multiAxisZero2),
    FIELD(multiAxisZero3),
    FIELD(povInner),
    FIELD(povMiddle),
    FIELD(povOuter),
    FIELD(AcceleroXBackground),
    FIELD(AcceleroXFill),
    FIELD(AcceleroXHandle),
    FIELD(AcceleroXRange),
    FIELD(AcceleroXCenter),
    FIELD(AcceleroXSmooth),
    FIELD(AcceleroXInvert),
    FIELD(AcceleroZBackground),
    FIELD(AcceleroZFill),
    FIELD(AcceleroZHandle),
    FIELD(AcceleroZRange),
    FIELD(AcceleroZCenter),
    FIELD(AcceleroZSmooth),
    FIELD(AcceleroZInvert),
    FIELD(toggleActiveText),
    FIELD(toggleActiveColor),
    FIELD(toggleActiveTextStr),
    FIELD(toggleActiveFontColor),
    FIELD(toggleActiveFontName),
    FIELD(toggleActiveFontSize),
    FIELD(toggleActiveFontStyle),
    FIELD(toggleActiveAutoresize),
    FIELD(toggleNormallyOn),
    FIELD(safetyButtonAutoLock),
    FIELD(safetyButtonClickLock),
    FIELD(safetyButtonLockDelay),
    FIELD(safetyButtonHandleColor),
    FIELD(safetyButtonLockedColor),
    FIELD(safetyButtonUnlockedColor),
    FIELD(inventoryBlockBackgroundColor),
    FIELD(inventoryBlockTabsColor),
    FIELD(inventoryBlockContentColor),
    FIELD(inventoryBlockScrollColor),
    FIELD(inventoryBlockScrollZoneColor),
    FIELD(inventoryBlockEmptyColor),
    FIELD(inventoryName),
    FIELD(inventoryType),
    FIELD(mouseLeftButtonColor),
    FIELD(mouseMiddleButtonColor),
    FIELD(mouseRightButtonColor),
    FIELD(mouseX1ButtonColor),
    FIELD(mouseX2ButtonColor),
    FIELD(mouseLeftButtonTextColor),
    FIELD(mouseMiddleButtonTextColor),
    FIELD(mouseRightButtonTextColor),
    FIELD(mouseX1ButtonTextColor),
    FIELD(mouseX2ButtonTextColor),
    FIELD(mouseScrollBarColor),
    FIELD(mouseButtonLeftText),
    FIELD(mouseButtonMiddleText),
    FIELD(mouseButtonRightText),
    FIELD(mouseButtonX1Text),
    FIELD(mouseButtonX2Text),
    FIELD(mouseAbsolute),
    FIELD(animationOn),
    FIELD(animationDelay),
    FIELD(rotationSpeedX),
    FIELD(rotationSpeedY),
    FIELD(rotationSpeedZ),
    FIELD(dragForce),
    FIELD(dragRotationSpeed),
    FIELD(lightColor),
    FIELD(meshHolder),
    FIELD(meshTexture),
    FIELD(meshMaterial),
    FIELD(meshScale),
    FIELD(meshRaycastTarget),
    FIELD(MultiSwitchAsToggleGroupe),
    FIELD(templateRatio),
    FIELD(lockRatio),
    FIELD(autoresizeChildren),
    FIELD(actionBlockID),
    FIELD(repeatPressedTrigger),
    FIELD(repeatPressedTriggerDelay),
    FIELD(pressedVideoClip),
    FIELD(releasedVideoClip),
    FIELD(activatedLoopVideoClip),
    FIELD(deactivatedLoopVideoClip),
    FIELD(randomStartVideoClip),
    CLIP_COLOR(pressedVideoClipColor),
    CLIP_COLOR(releasedVideoClipColor),
    CLIP_COLOR(activatedLoopVideoClipColor),
    CLIP_COLOR(deactivatedLoopVideoClipColor),
    FIELD(leftVideoPos),
    FIELD(centreVideoPos),
    FIELD(rightVideoPos),
    FIELD(strechVideoPos),
    FIELD(activeIntroWebpClip),
    FIELD(inactiveIntroWebpClip),
    FIELD(activeLoopWebpClip),
    FIELD(inactiveLoopWebpClip),
    FIELD(randomStartWebpClip),
    CLIP_COLOR(activeIntroWebpClipColor),
    CLIP_COLOR(inactiveIntroWebpClipColor),
    CLIP_COLOR(activeLoopWebpClipColor),
    CLIP_COLOR(inactiveLoopWebpClipColor),
    FIELD(leftWebpPos),
    FIELD(centreWebpPos),
    FIELD(rightWebpPos),
    FIELD(strechWebpPos),
    FIELD(AlphaHitTestActivated),
    FIELD(alphaHitTestThreshold),
};

#undef FIELD
#undef CLIP_COLOR
#undef FIELD_WRITERS

// A group of attributes and the control types that write it (bit n for type n; kEveryType for
// groups written whatever the type, unknown numbers included).
struct Group {
    // Either kEveryType or a mask built by types(); a control writes the group when its own bit is
    // set here.
    std::uint32_t types;
    // In output order. Each name must match a row of kFields, or building Tables throws.
    std::vector<const char*> names;
};

// Compared for equality and not used as a mask. That is how a type number without a bit of its own
// still gets these groups.
constexpr std::uint32_t kEveryType = 0xFFFFFFFFu;

// Turns a list of type numbers into a mask. For { 1, 17 } it sets bits 1 and 17: 0x2 | 0x20000 =
// 0x20002. The numbers must lie between 0 and 31, as a larger shift of a 32-bit value is
// undefined.
constexpr std::uint32_t types(std::initializer_list<int> list)
{
    std::uint32_t mask = 0;
    for (int t : list)
        mask |= 1u << t;
    return mask;
}

// Group 1 is split around the texture children; `ID` is written by hand before it.
const std::vector<Group> kGroups = {
    { kEveryType, { "name", "type", "subType", "description", "gameName" } },
    { kEveryType, { "text", "anchMin", "anchMax" } },
    { types({ 1, 17 }), { "ScreenNavToggle", "ToScreen" } },
    { types({ 1, 2, 13, 19 }), { "repeatPressedTrigger", "repeatPressedTriggerDelay" } },
    { types({ 1, 2, 8, 9, 13, 19 }), { "fontColor", "fontName", "fontSize", "fontStyle", "autoresize" } },
    { types({ 1, 2, 3, 4, 5, 6, 8, 9, 11, 15, 16, 19 }), { "backgroundColor" } },
    { types({ 3, 4, 11, 15 }), { "foregroundColor" } },
    { kEveryType,
        { "rotation", "screen", "onPanelID", "childPos", "onSlider2DID", "onMeshRenderer3DID",
            "onMultiSwitchRendererID" } },
    { types({ 5 }),
        { "panelToggleGroup", "panelTogGrpAllowOff", "panelHorizontalStack", "panelVerticalStack",
            "linkedGOID" } },
    { types({ 3, 4, 7, 8, 11, 12 }), { "handleColor" } },
    { types({ 3, 4, 7, 8, 12 }), { "springForce", "springToCenter" } },
    { types({ 3, 4 }), { "springCenterX" } },
    { types({ 4 }), { "springCenterY", "autoCenterOnClickX", "autoCenterOnClickY", "slidingPanelOn" } },
    { types({ 8 }),
        { "multiAxis1", "multiAxis2", "multiAxis3", "multiAxis1Fill", "multiAxis2Fill", "multiAxis3Fill",
            "multiAxisZero1", "multiAxisZero2", "multiAxisZero3" } },
    { types({ 7 }), { "povInner" } },
    { types({ 7, 12 }), { "povMiddle", "povOuter" } },
    { types({ 10 }),
        { "AcceleroXBackground", "AcceleroXFill", "AcceleroXHandle", "AcceleroXRange", "AcceleroXCenter",
            "AcceleroXSmooth", "AcceleroXInvert", "AcceleroZBackground", "AcceleroZFill", "AcceleroZHandle",
            "AcceleroZRange", "AcceleroZCenter", "AcceleroZSmooth", "AcceleroZInvert" } },
    { kEveryType, { "actionBlockID" } },
    { types({ 1, 2 }),
        { "toggleActiveText", "toggleActiveColor", "toggleActiveTextStr", "toggleActiveFontColor",
            "toggleActiveFontName", "toggleActiveFontSize", "toggleActiveFontStyle", "toggleActiveAutoresize",
            "toggleNormallyOn", "activeColor" } },
    { types({ 13 }),
        { "safetyButtonAutoLock", "safetyButtonClickLock", "safetyButtonLockDelay", "safetyButtonHandleColor",
            "safetyButtonLockedColor", "safetyButtonUnlockedColor" } },
    { types({ 14 }),
        { "inventoryBlockBackgroundColor", "inventoryBlockContentColor", "inventoryBlockScrollColor",
            "inventoryBlockScrollZoneColor", "inventoryBlockEmptyColor", "inventoryBlockTabsColor",
            "inventoryName", "inventoryType" } },
    { kEveryType, { "templateRatio", "lockRatio", "autoresizeChildren" } },
    { types({ 15 }),
        { "mouseLeftButtonColor", "mouseMiddleButtonColor", "mouseRightButtonColor", "mouseX1ButtonColor",
            "mouseX2ButtonColor", "mouseLeftButtonTextColor", "mouseMiddleButtonTextColor",
            "mouseRightButtonTextColor", "mouseX1ButtonTextColor", "mouseX2ButtonTextColor",
            "mouseScrollBarColor", "mouseButtonLeftText", "mouseButtonMiddleText", "mouseButtonRightText",
            "mouseButtonX1Text", "mouseButtonX2Text", "mouseAbsolute" } },
    { types({ 16 }),
        { "animationOn", "animationDelay", "rotationSpeedX", "rotationSpeedY", "rotationSpeedZ", "dragForce",
            "dragRotationSpeed", "lightColor" } },
    { types({ 17 }), { "meshHolder", "meshTexture", "meshScale", "meshMaterial", "meshRaycastTarget" } },
    { types({ 18 }), { "MultiSwitchAsToggleGroupe" } },
    { types({ 1, 2 }),
        { "pressedVideoClip", "releasedVideoClip", "activatedLoopVideoClip", "deactivatedLoopVideoClip",
            "randomStartVideoClip", "pressedVideoClipColor", "releasedVideoClipColor",
            "activatedLoopVideoClipColor", "deactivatedLoopVideoClipColor", "leftVideoPos", "centreVideoPos",
            "rightVideoPos", "strechVideoPos", "activeIntroWebpClip", "inactiveIntroWebpClip",
            "activeLoopWebpClip", "inactiveLoopWebpClip", "randomStartWebpClip", "activeIntroWebpClipColor",
            "inactiveIntroWebpClipColor", "activeLoopWebpClipColor", "inactiveLoopWebpClipColor",
            "leftWebpPos", "centreWebpPos", "rightWebpPos", "strechWebpPos" } },
    { types({ 1, 2, 3, 13, 19 }), { "AlphaHitTestActivated", "alphaHitTestThreshold" } },
};

// The tables resolved once: attribute name to field, and each group's fields in order.
struct Tables {
    // The keys are views of the string literals in kFields, which live as long as the program, so
    // nothing is copied and the reader can look up a name without building a string.
    std::unordered_map<std::string_view, const Field*> byName;
    // The mask of each group with its fields already looked up, in the order in which writeContent
    // emits them.
    std::vector<std::pair<std::uint32_t, std::vector<const Field*>>> groups;

    // The name map must be complete before the groups are resolved, because the second loop looks
    // up every name in it. A field listed in kFields but in no group would be read and never
    // written, so a new attribute needs an entry in both tables.
    Tables()
    {
        // The stored pointers stay valid because kFields is a static array that never moves. Were
        // a name listed twice, emplace would keep the first row.
        for (const Field& field : kFields)
            byName.emplace(field.name, &field);
        for (const Group& group : kGroups) {
            std::vector<const Field*> fields;
            // The lookup uses at(), so a misspelt name throws std::out_of_range on the first use
            // of the tables. Indexing with [] would instead store a null pointer for writeContent
            // to follow.
            for (const char* name : group.names)
                fields.push_back(byName.at(name));
            groups.emplace_back(group.types, std::move(fields));
        }
    }
};

const Tables& tables()
{
    // Built on the first call and shared by readers and writers from then on. kGroups is filled
    // during start-up, so tables() must not be reached from a static initialiser that may run
    // before it.
    static const Tables instance;
    return instance;
}

// Both the legacy list and the child elements add their slots through here, so the size limit and
// the rule of one slot per type hold across the two together. False means that the caller must
// give up the whole record.
bool addSlot(templateCtrl& record, std::int32_t type, textureData slot)
{
    // Tested before the insertion, so the map never grows past kMaxTextureSlots. Once it is full,
    // a repeated type is reported as too many slots as well.
    if (record.textures.size() >= templateCtrl::kMaxTextureSlots) {
        engine::logWarning("templateCtrl: too many texture slots; the control is not read");
        return false;
    }
    // On a repeated type emplace changes nothing and returns false in second; the first slot is
    // not overwritten.
    if (!record.textures.emplace(static_cast<texturetype>(type), std::move(slot)).second) {
        engine::logWarning("templateCtrl: texture type " + documents::formatInt(type)
            + " occurs twice; the control is not read");
        return false;
    }
    return true;
}

// The legacy list "type|name|flag;..." ; false when it would give a second slot of one type.
bool readLegacyTextures(templateCtrl& record, std::string_view value)
{
    // Two kinds of bad input are treated differently: a malformed entry is skipped and the rest
    // still read, while a refusal by addSlot ends the reading.
    for (std::string_view entry : documents::splitDropEmpty(value, ';')) {
        // Empty pieces vanish before the count, so "3||true" has two pieces and is skipped for
        // want of a name.
        auto pieces = documents::splitDropEmpty(entry, '|');
        // Pieces after the third are ignored, not treated as an error.
        if (pieces.size() < 3)
            continue;
        auto type = documents::parseInt(pieces[0]);
        auto flag = documents::parseBool(pieces[2]);
        if (!type || !flag)
            continue;
        // The name is copied into a string of its own, as the piece is just a view into the
        // attribute's text.
        if (!addSlot(record, *type, textureData(std::string(pieces[1]), *flag)))
            return false;
    }
    return true;
}

bool readTextureChild(templateCtrl& record, const pugi::xml_node& child)
{
    // Optional, so that a missing attribute can be told from the number 0 or an empty name.
    std::optional<std::int32_t> type;
    std::optional<std::string> name;
    bool preserveAspect = false;
    for (const Attribute& a : child.attributes()) {
        std::string_view attributeName = a.name();
        if (attributeName == "textureType") {
            // A value that is not an integer leaves the type unset, and the child is then passed
            // over below.
            if (auto value = documents::parseInt(a.value()))
                type = value;
        } else if (attributeName == "name") {
            // An attribute with an empty value still counts as a name here, whereas the legacy
            // list skips an entry with an empty name.
            name.emplace(a.value());
        } else if (attributeName == "preserveAspect") {
            documents::readDirect(a, preserveAspect);
        }
    }
    // True here means "carry on", not "slot added": an incomplete child is ignored and the control
    // is kept.
    if (!type || !name)
        return true;
    return addSlot(record, *type, textureData(std::move(name), preserveAspect));
}

// `ID`, the groups of the record's type, then one `textureData` child per slot.
template <class Element> void writeContent(const templateCtrl& r, Element& element)
{
    // Not part of the tables, because the reader treats a bad ID as a reason to reject the
    // control.
    addValue(element, "ID", r.ID);
    auto typeNumber = static_cast<std::int32_t>(r.type);
    // The range check comes before the shift, since a negative number or one of 32 and more would
    // make the shift undefined. Type 5 gives 1 << 5 = 32; types 0 and 40 give 0 and match no
    // restricted group. A new type above 19 needs this limit raised as well as its entries in
    // kGroups.
    std::uint32_t typeBit = (typeNumber >= 1 && typeNumber <= 19) ? (1u << typeNumber) : 0;
    for (const auto& [groupTypes, fields] : tables().groups) {
        // Type 17, for example, writes the unconditional groups, the one with ScreenNavToggle and
        // the one with meshHolder. A member outside the type's groups is left out even when it is
        // set: foregroundColor on a control of type 1 is read but not written back.
        if (groupTypes != kEveryType && (groupTypes & typeBit) == 0)
            continue;
        for (const Field* field : fields)
            field->write(r, element);
    }
    // Slots go out as child elements whichever way they came in, so a record read from the legacy
    // textures attribute is written in the newer form.
    for (const auto& entry : r.textures) {
        documents::appendElement(element, "textureData", [&](auto& child) {
            addValue(child, "textureType", entry.first);
            addValue(child, "name", entry.second.name);
            addValue(child, "preserveAspect", entry.second.preserveAspect);
        });
    }
}

} // namespace

std::unique_ptr<pugi::xml_document> templateCtrl::ToXml() const
{
    auto document = documents::newDocument();
    // A named variable is needed because ToXmlNode takes its node by non-const reference.
    pugi::xml_node root = document->append_child("templateCtrl");
    ToXmlNode(root);
    return document;
}

void templateCtrl::AppendToXmlNode(pugi::xml_node& parent) const
{
    pugi::xml_node element = parent.append_child("templateCtrl");
    ToXmlNode(element);
}

void templateCtrl::ToXmlNode(pugi::xml_node& element) const
{
    writeContent(*this, element);
}

void templateCtrl::AppendToXmlText(documents::XmlTextWriter& out) const
{
    // Runs the same groups as the node writer, but through the writeText pointers, so the choice
    // and order of attributes are the same in both outputs.
    documents::appendElement(out, "templateCtrl", [&](auto& element) { writeContent(*this, element); });
}

std::unique_ptr<templateCtrl> templateCtrl::FromXml(const pugi::xml_document* document)
{
    if (!document)
        return nullptr;
    pugi::xml_node root = documents::rootElement(*document, "templateCtrl");
    if (!root)
        return nullptr;
    return FromXml(root);
}

std::unique_ptr<templateCtrl> templateCtrl::FromXml(const pugi::xml_node& node)
{
    if (!documents::isElement(node, "templateCtrl"))
        return nullptr;
    auto record = std::make_unique<templateCtrl>();
    const Tables& t = tables();
    // The type's groups are not consulted while reading. Every known attribute is taken, which
    // also means that type may stand before or after the attributes it governs.
    for (const Attribute& a : node.attributes()) {
        std::string_view name = a.name();
        if (name == "ID") {
            // A control is not read under a wrong identity: an ID that does not parse rejects it.
            // If the attribute is missing, the member keeps its default.
            auto id = documents::parseInt(a.value());
            if (!id) {
                engine::logWarning("templateCtrl: the ID \"" + documents::makeXmlSafe(a.value())
                    + "\" is not an integer; the control is not read");
                return nullptr;
            }
            record->ID = *id;
        } else if (name == "textures") {
            // Handled before the child elements, so a type named both here and in a textureData
            // child is found as a duplicate when the child is read.
            if (!readLegacyTextures(*record, a.value()))
                return nullptr;
        } else if (auto it = t.byName.find(name); it != t.byName.end()) {
            // Calls the row's reader, which stores into the matching member. Names that are not in
            // the table are passed over without a message.
            it->second->read(*record, a);
        }
    }
    // Children with other names are ignored. A false result comes from addSlot, and the
    // half-filled record is then destroyed on return.
    for (const pugi::xml_node& child : node.children()) {
        if (documents::isElement(child, "textureData") && !readTextureChild(*record, child))
            return nullptr;
    }
    return record;
}

documents::Color templateCtrl::ReadColorFromXML(const pugi::xml_attribute& attribute)
{
    // Has no way to report failure: text that is not a colour gives white, so a bad clip colour
    // never costs the control.
    return documents::parseColor(attribute.value()).value_or(Color::white());
}

} // namespace networkLayer
