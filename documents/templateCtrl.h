// The document record of one control of any kind, with its texture slots and links.
#pragma once

#include "documents/base/DocumentEnums.h"
#include "documents/base/ValueForms.h"
#include "documents/textureData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace documents {
class XmlTextWriter;
}

namespace networkLayer {

class actionBlock;

// One control as the server stores it. The writer writes only the attribute groups of the
// record's `type`; the reader reads every attribute it knows whatever the type. A copy made by
// ToXml followed by FromXml keeps exactly the fields of the type's groups and the texture slots.
class templateCtrl {
public:
    using Color = documents::Color;
    using Vector2 = documents::Vector2;
    using Quaternion = documents::Quaternion;
    using Text = std::optional<std::string>;

    // A control element holding more texture slots than this is refused whole.
    static constexpr std::size_t kMaxTextureSlots = 4096;

    std::int32_t ID { -1 };
    Text name;
    ctrlType type { ctrlType::NULL_ };
    std::int32_t subType { 0 };
    Text description;
    Text gameName;
    allTextureData textures;
    Text text;
    Vector2 anchMin;
    Vector2 anchMax;
    Color fontColor;
    Text fontName;
    std::int32_t fontSize { 0 };
    FontStyle fontStyle { FontStyle::Normal };
    bool autoresize { false };
    Color backgroundColor;
    Color foregroundColor;
    Color activeColor { Color::white() };
    Quaternion rotation;
    std::int32_t screen { 0 };
    std::int32_t onPanelID { -1 };
    std::int32_t childPos { -1 };
    std::int32_t onSlider2DID { -1 };
    std::int32_t onMeshRenderer3DID { -1 };
    std::int32_t onMultiSwitchRendererID { -1 };
    std::int32_t linkedGOID { -1 };
    bool panelToggleGroup { false };
    bool panelTogGrpAllowOff { false };
    bool panelVerticalStack { false };
    bool panelHorizontalStack { false };
    bool ScreenNavToggle { false };
    std::int32_t ToScreen { 0 };
    Color handleColor;
    float springForce { 0 };
    bool springToCenter { false };
    float springCenterX { 0 };
    float springCenterY { 0 };
    bool autoCenterOnClickX { false };
    bool autoCenterOnClickY { false };
    bool slidingPanelOn { false };
    Color multiAxis1;
    Color multiAxis2;
    Color multiAxis3;
    Color multiAxis1Fill;
    Color multiAxis2Fill;
    Color multiAxis3Fill;
    Color multiAxisZero1;
    Color multiAxisZero2;
    Color multiAxisZero3;
    Color povInner;
    Color povMiddle;
    Color povOuter;
    Color AcceleroXBackground;
    Color AcceleroXFill;
    Color AcceleroXHandle;
    float AcceleroXRange { 0 };
    float AcceleroXCenter { 0 };
    float AcceleroXSmooth { 0 };
    bool AcceleroXInvert { false };
    Color AcceleroZBackground;
    Color AcceleroZFill;
    Color AcceleroZHandle;
    float AcceleroZRange { 0 };
    float AcceleroZCenter { 0 };
    float AcceleroZSmooth { 0 };
    bool AcceleroZInvert { false };
    bool toggleActiveText { false };
    bool toggleActiveColor { false };
    Text toggleActiveTextStr { "Pressed" };
    Color toggleActiveFontColor { Color::black() };
    Text toggleActiveFontName;
    std::int32_t toggleActiveFontSize { 20 };
    FontStyle toggleActiveFontStyle { FontStyle::Normal };
    bool toggleActiveAutoresize { true };
    bool toggleNormallyOn { false };
    bool safetyButtonAutoLock { false };
    bool safetyButtonClickLock { false };
    float safetyButtonLockDelay { 0 };
    Color safetyButtonHandleColor;
    Color safetyButtonLockedColor;
    Color safetyButtonUnlockedColor;
    Color inventoryBlockBackgroundColor;
    Color inventoryBlockTabsColor;
    Color inventoryBlockContentColor;
    Color inventoryBlockScrollColor;
    Color inventoryBlockScrollZoneColor;
    Color inventoryBlockEmptyColor;
    Text inventoryName;
    InventoryType inventoryType { InventoryType::BLOCKS };
    Color mouseLeftButtonColor;
    Color mouseMiddleButtonColor;
    Color mouseRightButtonColor;
    Color mouseX1ButtonColor;
    Color mouseX2ButtonColor;
    Color mouseLeftButtonTextColor;
    Color mouseMiddleButtonTextColor;
    Color mouseRightButtonTextColor;
    Color mouseX1ButtonTextColor;
    Color mouseX2ButtonTextColor;
    Color mouseScrollBarColor;
    Text mouseButtonLeftText;
    Text mouseButtonMiddleText;
    Text mouseButtonRightText;
    Text mouseButtonX1Text;
    Text mouseButtonX2Text;
    bool mouseAbsolute { false };
    bool animationOn { false };
    float animationDelay { 0 };
    float rotationSpeedX { 0 };
    float rotationSpeedY { 0 };
    float rotationSpeedZ { 0 };
    float dragForce { 0 };
    float dragRotationSpeed { 0 };
    Color lightColor;
    Text meshHolder;
    Text meshTexture;
    std::int32_t meshMaterial { 0 };
    float meshScale { 0 };
    bool meshRaycastTarget { true };
    bool MultiSwitchAsToggleGroupe { true };
    float templateRatio { 2.5f };
    bool lockRatio { false };
    bool autoresizeChildren { false };
    std::int32_t actionBlockID { -1 };
    bool repeatPressedTrigger { false };
    float repeatPressedTriggerDelay { 0.04f };
    Text pressedVideoClip;
    Text releasedVideoClip;
    Text activatedLoopVideoClip;
    Text deactivatedLoopVideoClip;
    Text randomStartVideoClip;
    Color pressedVideoClipColor;
    Color releasedVideoClipColor;
    Color activatedLoopVideoClipColor;
    Color deactivatedLoopVideoClipColor;
    bool leftVideoPos { false };
    bool centreVideoPos { false };
    bool rightVideoPos { false };
    bool strechVideoPos { false };
    Text activeIntroWebpClip;
    Text inactiveIntroWebpClip;
    Text activeLoopWebpClip;
    Text inactiveLoopWebpClip;
    Text randomStartWebpClip;
    Color activeIntroWebpClipColor { Color::white() };
    Color inactiveIntroWebpClipColor { Color::white() };
    Color activeLoopWebpClipColor { Color::white() };
    Color inactiveLoopWebpClipColor { Color::white() };
    bool leftWebpPos { false };
    bool centreWebpPos { false };
    bool rightWebpPos { false };
    bool strechWebpPos { false };
    bool AlphaHitTestActivated { false };
    float alphaHitTestThreshold { 0.8f };

    // Run time only, never written or read: a palette entry that stands for an assembly of
    // controls. The palette owns the records these refer to.
    bool complexTemplate { false };
    std::shared_ptr<templateCtrl> complexTemplateRoot;
    std::vector<std::shared_ptr<templateCtrl>> complexTemplateChildren;
    std::vector<std::shared_ptr<actionBlock>> complexTemplateActionBlocks;

    // A new document (declaration "1.0", "UTF-8") whose root `templateCtrl` holds the record.
    std::unique_ptr<pugi::xml_document> ToXml() const;
    // Appends a `templateCtrl` element as the last child of `parent` and fills it.
    void AppendToXmlNode(pugi::xml_node& parent) const;
    // Writes the groups of the record's type onto `element`, in group order, and one
    // `textureData` child per slot.
    void ToXmlNode(pugi::xml_node& element) const;
    // Writes the element AppendToXmlNode appends, straight to text.
    void AppendToXmlText(documents::XmlTextWriter& out) const;

    // Null for no document or a root of another name; else the element reader.
    static std::unique_ptr<templateCtrl> FromXml(const pugi::xml_document* document);
    // Null for an empty node, another name, an `ID` that is not an integer, two slots of one
    // texture type, or more than kMaxTextureSlots slots. Never throws.
    static std::unique_ptr<templateCtrl> FromXml(const pugi::xml_node& node);

    // The colour form of a clip colour; white when the value does not have that form.
    static Color ReadColorFromXML(const pugi::xml_attribute& attribute);
};

} // namespace networkLayer
