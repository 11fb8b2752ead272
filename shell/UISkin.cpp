// Reading skin documents into the store, and painting widgets from it.
#include "shell/UISkin.h"

#include "documents/base/ValueForms.h"
#include "documents/resources/resource.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/ProjectAssets.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <variant>
#include <vector>

namespace shell {

namespace {

using Target = std::variant<glm::vec4*, bool*, int32_t*, std::string*>;

// One row of the table that ties a document attribute to a static field of UISkin. The field's
// type picks the alternative of the target, and with it the parser that store() uses, so a row
// needs no separate type mark. The views point at string literals and stay valid.
struct SkinValue {
    std::string_view section;
    std::string_view attribute;
    Target target;
};

// Every value a document can set, by section and attribute; the reader walks it.
const std::vector<SkinValue>& skinValues()
{
    // The table is built on the first call. A new skin value needs a static field and a row here,
    // because an attribute without a row is ignored in silence. Section and attribute are compared
    // exactly, case included. The field is mostly named by joining the two: "window" with
    // "TitleColor" sets windowTitleColor.
    static const std::vector<SkinValue> values {
        { "topPanel", "BackColor", &UISkin::topPanelBackColor },
        { "topPanel", "ScreenButtonBackColor", &UISkin::topPanelScreenButtonBackColor },
        { "topPanel", "ScreenButtonBackTextColor", &UISkin::topPanelScreenButtonBackTextColor },
        { "topPanel", "EditButtonBackColor", &UISkin::topPanelEditButtonBackColor },
        { "topPanel", "EditButtonBackTextColor", &UISkin::topPanelEditButtonBackTextColor },
        { "topPanel", "ScreenButtonFillCenter", &UISkin::topPanelScreenButtonFillCenter },
        { "topPanel", "EditButtonFillCenter", &UISkin::topPanelEditButtonFillCenter },
        { "topPanel", "ScreenButtonSpacingTop", &UISkin::topPanelScreenButtonSpacingTop },
        { "topPanel", "ScreenButtonSpacingBottom", &UISkin::topPanelScreenButtonSpacingBottom },
        { "topPanel", "ScreenButtonSpacing", &UISkin::topPanelScreenButtonSpacing },
        { "topPanel", "EditButtonSpacingTop", &UISkin::topPanelEditButtonSpacingTop },
        { "topPanel", "EditButtonSpacingBottom", &UISkin::topPanelEditButtonSpacingBottom },
        { "topPanel", "EditButtonSpacing", &UISkin::topPanelEditButtonSpacing },
        { "topPanel", "ScreenButtonTextHorizontalMargin", &UISkin::topPanelScreenButtonTextHorizontalMargin },
        { "topPanel", "ScreenButtonTextVerticalMargin", &UISkin::topPanelScreenButtonTextVerticalMargin },
        { "topPanel", "EditButtonTextHorizontalMargin", &UISkin::topPanelEditButtonTextHorizontalMargin },
        { "topPanel", "EditButtonTextVerticalMargin", &UISkin::topPanelEditButtonTextVerticalMargin },
        { "topPanel", "ScreenButtonSpriteName", &UISkin::topPanelScreenButtonSpriteName },
        { "topPanel", "EditButtonSpriteName", &UISkin::topPanelEditButtonSpriteName },
        { "templatePanel", "BackColor", &UISkin::templatePanelBackColor },
        { "templatePanel", "ButtonColor", &UISkin::templatePanelButtonColor },
        { "templatePanel", "ButtonTextColor", &UISkin::templatePanelButtonTextColor },
        { "templatePanel", "ScrollColor", &UISkin::templatePanelScrollColor },
        { "templatePanel", "ButtonControlTypeColor", &UISkin::templatePanelButtonControlTypeColor },
        { "templatePanel", "ButtonControlTypeTextColor", &UISkin::templatePanelButtonControlTypeTextColor },
        { "templatePanel", "ButtonTemplateSwitchActiveColor",
            &UISkin::templatePanelButtonTemplateSwitchActiveColor },
        { "templatePanel", "ButtonTemplateSwitchActiveTextColor",
            &UISkin::templatePanelButtonTemplateSwitchActiveTextColor },
        { "templatePanel", "ButtonTemplateSwitchInactiveColor",
            &UISkin::templatePanelButtonTemplateSwitchInactiveColor },
        { "templatePanel", "ButtonTemplateSwitchInactiveTextColor",
            &UISkin::templatePanelButtonTemplateSwitchInactiveTextColor },
        { "templatePanel", "ButtonAssignmentSwitchActiveColor",
            &UISkin::templatePanelButtonAssignmentSwitchActiveColor },
        { "templatePanel", "ButtonAssignmentSwitchActiveTextColor",
            &UISkin::templatePanelButtonAssignmentSwitchActiveTextColor },
        { "templatePanel", "ButtonAssignmentSwitchInactiveColor",
            &UISkin::templatePanelButtonAssignmentSwitchInactiveColor },
        { "templatePanel", "ButtonAssignmentSwitchInactiveTextColor",
            &UISkin::templatePanelButtonAssignmentSwitchInactiveTextColor },
        { "templatePanel", "TextColor", &UISkin::templatePanelTextColor },
        { "templatePanel", "ButtonFillCenter", &UISkin::templatePanelButtonFillCenter },
        { "templatePanel", "ButtonControlTypeFillCenter", &UISkin::templatePanelButtonControlTypeFillCenter },
        { "templatePanel", "ButtonTemplateSwitchInactiveFillCenter",
            &UISkin::templatePanelButtonTemplateSwitchInactiveFillCenter },
        { "templatePanel", "ButtonTemplateSwitchActiveFillCenter",
            &UISkin::templatePanelButtonTemplateSwitchActiveFillCenter },
        { "templatePanel", "ButtonAssignmentSwitchInactiveFillCenter",
            &UISkin::templatePanelButtonAssignmentSwitchInactiveFillCenter },
        { "templatePanel", "ButtonAssignmentSwitchActiveFillCenter",
            &UISkin::templatePanelButtonAssignmentSwitchActiveFillCenter },
        { "templatePanel", "ButtonTextHorizontalMargin", &UISkin::templatePanelButtonTextHorizontalMargin },
        { "templatePanel", "ButtonTextVerticalMargin", &UISkin::templatePanelButtonTextVerticalMargin },
        { "templatePanel", "ButtonControlTypeTextHorizontalMargin",
            &UISkin::templatePanelButtonControlTypeTextHorizontalMargin },
        { "templatePanel", "ButtonControlTypeTextVerticalMargin",
            &UISkin::templatePanelButtonControlTypeTextVerticalMargin },
        { "templatePanel", "ButtonTemplateSwitchTextHorizontalMargin",
            &UISkin::templatePanelButtonTemplateSwitchTextHorizontalMargin },
        { "templatePanel", "ButtonTemplateSwitchTextVerticalMargin",
            &UISkin::templatePanelButtonTemplateSwitchTextVerticalMargin },
        { "templatePanel", "ButtonAssignmentSwitchTextHorizontalMargin",
            &UISkin::templatePanelButtonAssignmentSwitchTextHorizontalMargin },
        { "templatePanel", "ButtonAssignmentSwitchTextVerticalMargin",
            &UISkin::templatePanelButtonAssignmentSwitchTextVerticalMargin },
        { "templatePanel", "ButtonSpriteName", &UISkin::templatePanelButtonSpriteName },
        { "templatePanel", "ButtonControlTypeSpriteName", &UISkin::templatePanelButtonControlTypeSpriteName },
        { "templatePanel", "ButtonTemplateSwitchActiveSpriteName",
            &UISkin::templatePanelButtonTemplateSwitchActiveSpriteName },
        { "templatePanel", "ButtonTemplateSwitchInactiveSpriteName",
            &UISkin::templatePanelButtonTemplateSwitchInactiveSpriteName },
        { "templatePanel", "ButtonAssignmentSwitchActiveSpriteName",
            &UISkin::templatePanelButtonAssignmentSwitchActiveSpriteName },
        { "templatePanel", "ButtonAssignmentSwitchInactiveSpriteName",
            &UISkin::templatePanelButtonAssignmentSwitchInactiveSpriteName },
        { "window", "BackColor", &UISkin::windowBackColor },
        { "window", "TitleColor", &UISkin::windowTitleColor },
        { "window", "TitleTextColor", &UISkin::windowTitleTextColor },
        { "window", "ButtonOKColor", &UISkin::windowButtonOKColor },
        { "window", "ButtonOKTextColor", &UISkin::windowButtonOKTextColor },
        { "window", "ButtonCancelColor", &UISkin::windowButtonCancelColor },
        { "window", "ButtonCancelTextColor", &UISkin::windowButtonCancelTextColor },
        { "window", "ButtonOtherColor", &UISkin::windowButtonOtherColor },
        { "window", "ButtonOtherTextColor", &UISkin::windowButtonOtherTextColor },
        { "window", "ToggleButtonActiveColor", &UISkin::windowToggleButtonActiveColor },
        { "window", "ToggleButtonInactiveColor", &UISkin::windowToggleButtonInactiveColor },
        { "window", "ToggleButtonTextColor", &UISkin::windowToggleButtonTextColor },
        { "window", "CheckBoxColor", &UISkin::windowCheckBoxColor },
        { "window", "CheckBoxCheckmarkColor", &UISkin::windowCheckBoxCheckmarkColor },
        { "window", "CheckBoxTextColor", &UISkin::windowCheckBoxTextColor },
        { "window", "InputFieldColor", &UISkin::windowInputFieldColor },
        { "window", "InputFieldTextColor", &UISkin::windowInputFieldTextColor },
        { "window", "InputFieldPlaceholderTextColor", &UISkin::windowInputFieldPlaceholderTextColor },
        { "window", "SliderBackColor", &UISkin::windowSliderBackColor },
        { "window", "SliderFillColor", &UISkin::windowSliderFillColor },
        { "window", "SliderHandleColor", &UISkin::windowSliderHandleColor },
        { "window", "TextColor", &UISkin::windowTextColor },
        { "window", "ScrollRectangleColor", &UISkin::windowScrollRectangleColor },
        { "window", "ScrollBarBackgroundColor", &UISkin::windowScrollBarBackgroundColor },
        { "window", "ScrollBarForegroundColor", &UISkin::windowScrollBarForegroundColor },
        { "window", "ButtonOnScrollRectangleColor", &UISkin::windowButtonOnScrollRectangleColor },
        { "window", "ButtonOnScrollRectangleTextColor", &UISkin::windowButtonOnScrollRectangleTextColor },
        { "window", "CheckOnScrollRectangleBoxColor", &UISkin::windowCheckOnScrollRectangleBoxColor },
        { "window", "CheckBoxOnScrollRectangleCheckmarkColor",
            &UISkin::windowCheckBoxOnScrollRectangleCheckmarkColor },
        { "window", "CheckBoxOnScrollRectangleTextColor", &UISkin::windowCheckBoxOnScrollRectangleTextColor },
        { "window", "ToggleGroupTriangleRightColor", &UISkin::windowToggleGroupTriangleRightColor },
        { "window", "ToggleGroupTriangleDownColor", &UISkin::windowToggleGroupTriangleDownColor },
        { "window", "ButtonOKFillCenter", &UISkin::windowButtonOKFillCenter },
        { "window", "ButtonCancelFillCenter", &UISkin::windowButtonCancelFillCenter },
        { "window", "ButtonOtherFillCenter", &UISkin::windowButtonOtherFillCenter },
        { "window", "ToggleButtonActiveFillCenter", &UISkin::windowToggleButtonActiveFillCenter },
        { "window", "ToggleButtonInactiveFillCenter", &UISkin::windowToggleButtonInactiveFillCenter },
        { "window", "ScrollRectangleFillCenter", &UISkin::windowScrollRectangleFillCenter },
        { "window", "ScrollBarBackgroundFillCenter", &UISkin::windowScrollBarBackgroundFillCenter },
        { "window", "ScrollBarForegroundFillCenter", &UISkin::windowScrollBarForegroundFillCenter },
        { "window", "ButtonOnScrollRectangleFillCenter", &UISkin::windowButtonOnScrollRectangleFillCenter },
        { "window", "ButtonOKTextHorizontalMargin", &UISkin::windowButtonOKTextHorizontalMargin },
        { "window", "ButtonOKTextVerticalMargin", &UISkin::windowButtonOKTextVerticalMargin },
        { "window", "ButtonCancelTextHorizontalMargin", &UISkin::windowButtonCancelTextHorizontalMargin },
        { "window", "ButtonCancelTextVerticalMargin", &UISkin::windowButtonCancelTextVerticalMargin },
        { "window", "ButtonOtherTextHorizontalMargin", &UISkin::windowButtonOtherTextHorizontalMargin },
        { "window", "ButtonOtherTextVerticalMargin", &UISkin::windowButtonOtherTextVerticalMargin },
        { "window", "CheckBoxTextHorizontalMargin", &UISkin::windowCheckBoxTextHorizontalMargin },
        { "window", "CheckBoxTextVerticalMargin", &UISkin::windowCheckBoxTextVerticalMargin },
        { "window", "ToggleButtonTextHorizontalMargin", &UISkin::windowToggleButtonTextHorizontalMargin },
        { "window", "ToggleButtonTextVerticalMargin", &UISkin::windowToggleButtonTextVerticalMargin },
        { "window", "InputFieldTextHorizontalMargin", &UISkin::windowInputFieldTextHorizontalMargin },
        { "window", "InputFieldTextVerticalMargin", &UISkin::windowInputFieldTextVerticalMargin },
        { "window", "ButtonOnScrollRectangleTextHorizontalMargin",
            &UISkin::windowButtonOnScrollRectangleTextHorizontalMargin },
        { "window", "ButtonOnScrollRectangleTextVerticalMargin",
            &UISkin::windowButtonOnScrollRectangleTextVerticalMargin },
        { "window", "CheckBoxOnScrollRectangleTextHorizontalMargin",
            &UISkin::windowCheckBoxOnScrollRectangleTextHorizontalMargin },
        { "window", "CheckBoxOnScrollRectangleTextVerticalMargin",
            &UISkin::windowCheckBoxOnScrollRectangleTextVerticalMargin },
        { "window", "ButtonOKSpriteName", &UISkin::windowButtonOKSpriteName },
        { "window", "ButtonCancelSpriteName", &UISkin::windowButtonCancelSpriteName },
        { "window", "ButtonOtherSpriteName", &UISkin::windowButtonOtherSpriteName },
        { "window", "ToggleButtonActiveSpriteName", &UISkin::windowToggleButtonActiveSpriteName },
        { "window", "ToggleButtonInactiveSpriteName", &UISkin::windowToggleButtonInactiveSpriteName },
        { "window", "CheckBoxSpriteName", &UISkin::windowCheckBoxSpriteName },
        { "window", "CheckBoxCheckmarkSpriteName", &UISkin::windowCheckBoxCheckmarkSpriteName },
        { "window", "InputFieldSpriteName", &UISkin::windowInputFieldSpriteName },
        { "window", "SliderBackSpriteName", &UISkin::windowSliderBackSpriteName },
        { "window", "SliderFillSpriteName", &UISkin::windowSliderFillSpriteName },
        { "window", "SliderHandleSpriteName", &UISkin::windowSliderHandleSpriteName },
        { "window", "ScrollRectangleSpriteName", &UISkin::windowScrollRectangleSpriteName },
        { "window", "ScrollBarBackgroundSpriteName", &UISkin::windowScrollBarBackgroundSpriteName },
        { "window", "ScrollBarForegroundSpriteName", &UISkin::windowScrollBarForegroundSpriteName },
        { "window", "ButtonOnScrollRectangleSpriteName", &UISkin::windowButtonOnScrollRectangleSpriteName },
        { "window", "CheckBoxOnScrollRectangleSpriteName",
            &UISkin::windowCheckBoxOnScrollRectangleSpriteName },
        { "window", "CheckBoxOnScrollRectangleCheckmarkSpriteName",
            &UISkin::windowCheckBoxOnScrollRectangleCheckmarkSpriteName },
        { "contextMenu", "BackColor", &UISkin::contextMenuBackColor },
        { "contextMenu", "ButtonColor", &UISkin::contextMenuButtonColor },
        { "contextMenu", "ButtonTextColor", &UISkin::contextMenuButtonTextColor },
        { "contextMenu", "ToggleButtonActiveColor", &UISkin::contextMenuToggleButtonActiveColor },
        { "contextMenu", "ToggleButtonInactiveColor", &UISkin::contextMenuToggleButtonInactiveColor },
        { "contextMenu", "ToggleButtonTextColor", &UISkin::contextMenuToggleButtonTextColor },
        { "contextMenu", "ButtonFillCenter", &UISkin::contextMenuButtonFillCenter },
        { "contextMenu", "ToggleButtonActiveFillCenter", &UISkin::contextMenuToggleButtonActiveFillCenter },
        { "contextMenu", "ToggleButtonInactiveFillCenter",
            &UISkin::contextMenuToggleButtonInactiveFillCenter },
        { "contextMenu", "ButtonTextHorizontalMargin", &UISkin::contextMenuButtonTextHorizontalMargin },
        { "contextMenu", "ButtonTextVerticalMargin", &UISkin::contextMenuButtonTextVerticalMargin },
        { "contextMenu", "ToggleButtonTextHorizontalMargin",
            &UISkin::contextMenuToggleButtonTextHorizontalMargin },
        { "contextMenu", "ToggleButtonTextVerticalMargin",
            &UISkin::contextMenuToggleButtonTextVerticalMargin },
        { "contextMenu", "ButtonSpriteName", &UISkin::contextMenuButtonSpriteName },
        { "contextMenu", "ToggleButtonActiveSpriteName", &UISkin::contextMenuToggleButtonActiveSpriteName },
        { "contextMenu", "ToggleButtonInactiveSpriteName",
            &UISkin::contextMenuToggleButtonInactiveSpriteName },
        { "propertyMenu", "BackColor", &UISkin::propertyMenuBackColor },
        { "propertyMenu", "ButtonColor", &UISkin::propertyMenuButtonColor },
        { "propertyMenu", "ButtonTextColor", &UISkin::propertyMenuButtonTextColor },
        { "propertyMenu", "ToggleButtonActiveColor", &UISkin::propertyMenuToggleButtonActiveColor },
        { "propertyMenu", "ToggleButtonInactiveColor", &UISkin::propertyMenuToggleButtonInactiveColor },
        { "propertyMenu", "ToggleButtonTextColor", &UISkin::propertyMenuToggleButtonTextColor },
        { "propertyMenu", "CheckBoxColor", &UISkin::propertyMenuCheckBoxColor },
        { "propertyMenu", "CheckBoxCheckmarkColor", &UISkin::propertyMenuCheckBoxCheckmarkColor },
        { "propertyMenu", "CheckBoxTextColor", &UISkin::propertyMenuCheckBoxTextColor },
        { "propertyMenu", "InputFieldColor", &UISkin::propertyMenuInputFieldColor },
        { "propertyMenu", "InputFieldTextColor", &UISkin::propertyMenuInputFieldTextColor },
        { "propertyMenu", "InputFieldPlaceholderTextColor",
            &UISkin::propertyMenuInputFieldPlaceholderTextColor },
        { "propertyMenu", "SliderBackColor", &UISkin::propertyMenuSliderBackColor },
        { "propertyMenu", "SliderFillColor", &UISkin::propertyMenuSliderFillColor },
        { "propertyMenu", "SliderHandleColor", &UISkin::propertyMenuSliderHandleColor },
        { "propertyMenu", "TextColor", &UISkin::propertyMenuTextColor },
        { "propertyMenu", "ToggleGroupTriangleRightColor",
            &UISkin::propertyMenuToggleGroupTriangleRightColor },
        { "propertyMenu", "ToggleGroupTriangleDownColor", &UISkin::propertyMenuToggleGroupTriangleDownColor },
        { "propertyMenu", "ButtonFillCenter", &UISkin::propertyMenuButtonFillCenter },
        { "propertyMenu", "ToggleButtonActiveFillCenter", &UISkin::propertyMenuToggleButtonActiveFillCenter },
        { "propertyMenu", "ToggleButtonInactiveFillCenter",
            &UISkin::propertyMenuToggleButtonInactiveFillCenter },
        { "propertyMenu", "ButtonTextHorizontalMargin", &UISkin::propertyMenuButtonTextHorizontalMargin },
        { "propertyMenu", "ButtonTextVerticalMargin", &UISkin::propertyMenuButtonTextVerticalMargin },
        { "propertyMenu", "ToggleButtonTextHorizontalMargin",
            &UISkin::propertyMenuToggleButtonTextHorizontalMargin },
        { "propertyMenu", "ToggleButtonTextVerticalMargin",
            &UISkin::propertyMenuToggleButtonTextVerticalMargin },
        { "propertyMenu", "CheckBoxTextHorizontalMargin", &UISkin::propertyMenuCheckBoxTextHorizontalMargin },
        { "propertyMenu", "CheckBoxTextVerticalMargin", &UISkin::propertyMenuCheckBoxTextVerticalMargin },
        { "propertyMenu", "InputFieldTextHorizontalMargin",
            &UISkin::propertyMenuInputFieldTextHorizontalMargin },
        { "propertyMenu", "InputFieldTextVerticalMargin", &UISkin::propertyMenuInputFieldTextVerticalMargin },
        { "propertyMenu", "ButtonSpriteName", &UISkin::propertyMenuButtonSpriteName },
        { "propertyMenu", "ToggleButtonActiveSpriteName", &UISkin::propertyMenuToggleButtonActiveSpriteName },
        { "propertyMenu", "ToggleButtonInactiveSpriteName",
            &UISkin::propertyMenuToggleButtonInactiveSpriteName },
        { "propertyMenu", "CheckBoxSpriteName", &UISkin::propertyMenuCheckBoxSpriteName },
        { "propertyMenu", "CheckBoxCheckmarkSpriteName", &UISkin::propertyMenuCheckBoxCheckmarkSpriteName },
        { "propertyMenu", "InputFieldSpriteName", &UISkin::propertyMenuInputFieldSpriteName },
        { "propertyMenu", "SliderBackSpriteName", &UISkin::propertyMenuSliderBackSpriteName },
        { "propertyMenu", "SliderFillSpriteName", &UISkin::propertyMenuSliderFillSpriteName },
        { "propertyMenu", "SliderHandleSpriteName", &UISkin::propertyMenuSliderHandleSpriteName },
        { "macro", "PanelActionBackgroundColor", &UISkin::macroPanelActionBackgroundColor },
        { "macro", "ButtonAddActionNodeColor", &UISkin::macroButtonAddActionNodeColor },
        { "macro", "ButtonAddActionNodeTextColor", &UISkin::macroButtonAddActionNodeTextColor },
        { "macro", "PanelActionAxisZoneBackgroundColor", &UISkin::macroPanelActionAxisZoneBackgroundColor },
        { "macro", "SetterCheckBoxColor", &UISkin::macroSetterCheckBoxColor },
        { "macro", "SetterCheckBoxCheckmarkColor", &UISkin::macroSetterCheckBoxCheckmarkColor },
        { "macro", "SetterCheckBoxTextColor", &UISkin::macroSetterCheckBoxTextColor },
        { "macro", "ButtonAddActionNodeFillCenter", &UISkin::macroButtonAddActionNodeFillCenter },
        { "macro", "ButtonAddActionNodeTextHorizontalMargin",
            &UISkin::macroButtonAddActionNodeTextHorizontalMargin },
        { "macro", "ButtonAddActionNodeTextVerticalMargin",
            &UISkin::macroButtonAddActionNodeTextVerticalMargin },
        { "macro", "SetterCheckBoxTextHorizontalMargin", &UISkin::macroSetterCheckBoxTextHorizontalMargin },
        { "macro", "SetterCheckBoxTextVerticalMargin", &UISkin::macroSetterCheckBoxTextVerticalMargin },
        { "macro", "PanelActionBackgroundSpriteName", &UISkin::macroPanelActionBackgroundSpriteName },
        { "macro", "ButtonAddActionNodeSpriteName", &UISkin::macroButtonAddActionNodeSpriteName },
        { "macro", "PanelActionAxisZoneBackgroundSpriteName",
            &UISkin::macroPanelActionAxisZoneBackgroundSpriteName },
        { "macro", "SetterCheckBoxSpriteName", &UISkin::macroSetterCheckBoxSpriteName },
        { "macro", "SetterCheckBoxCheckmarkSpriteName", &UISkin::macroSetterCheckBoxCheckmarkSpriteName },
    };
    return values;
}

// These are attributes of the root element itself. Their section is left blank because
// readDocument() compares the attribute name alone.
const std::array<SkinValue, 4> identityValues { {
    { "", "Name", &UISkin::lastLoadedSkinName },
    { "", "InternalName", &UISkin::lastLoadedSkinInternalName },
    { "", "defaultScreenBackground", &UISkin::lastLoadedSkinDefaultScreenBackground },
    { "", "defaultParticleEnabled", &UISkin::lastLoadedSkinDefaultParticleEnabled },
} };

// A document must have all six of these, and they are read in this order. A section added here
// becomes required, so documents without it are then reported as failed.
constexpr std::array<std::string_view, 6> kSections { "topPanel", "templatePanel", "window", "contextMenu",
    "propertyMenu", "macro" };

// Stores the text in the target when it parses by the target's family.
void store(const Target& target, std::string_view text)
{
    // Text that does not parse leaves the target as it was, so the value of the skin loaded
    // before, or the initial one, stays in force. Nothing is logged for it.
    std::visit(
        [&](auto* value) {
            using T = std::remove_pointer_t<decltype(value)>;
            // The test has to be made at compile time: the visitor is instantiated once for each
            // pointer type, and the assignments of the other branches would not compile for it.
            if constexpr (std::is_same_v<T, glm::vec4>) {
                if (auto c = documents::parseColor(text))
                    *value = glm::vec4(c->r, c->g, c->b, c->a);
            } else if constexpr (std::is_same_v<T, bool>) {
                if (auto b = documents::parseBool(text))
                    *value = *b;
            } else if constexpr (std::is_same_v<T, int32_t>) {
                if (auto i = documents::parseInt(text))
                    *value = *i;
            } else {
                *value = std::string(text);
            }
        },
        target);
}

// Driven by the attributes that are present, not by the table: a value the document does not
// mention keeps its present content. This means a skin that leaves values out inherits them from
// whichever skin was loaded before it.
void readSection(const pugi::xml_node& element, std::string_view section)
{
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        for (const SkinValue& value : skinValues())
            if (value.section == section && value.attribute == name) {
                store(value.target, attribute.value());
                // The first row that fits ends the search, so a second row with the same section
                // and attribute would have no effect.
                break;
            }
    }
}

// Every failure is thrown as an exception with a short reason, which loadXml() catches and logs.
// Nothing has been stored yet when the document is null or its root has another name.
void readDocument(const pugi::xml_document* XD)
{
    if (!XD)
        throw std::runtime_error("no document");
    const pugi::xml_node root = XD->document_element();
    if (!root || std::string_view(root.name()) != "UISkin")
        throw std::runtime_error("the root element is not UISkin");
    std::array<pugi::xml_node, kSections.size()> sections;
    // A section that is absent gives an empty node, which is tested only in the last loop. If a
    // section occurs twice, the first one is used.
    for (std::size_t i = 0; i < kSections.size(); ++i)
        sections[i] = root.child(std::string(kSections[i]).c_str());
    // The skin's own names and defaults are stored before the sections are checked, so they change
    // even when a section turns out to be missing.
    for (const pugi::xml_attribute& attribute : root.attributes())
        for (const SkinValue& value : identityValues)
            if (value.attribute == attribute.name()) {
                store(value.target, attribute.value());
                break;
            }
    for (std::size_t i = 0; i < kSections.size(); ++i) {
        // Sections are checked and read one at a time. Without "window", for example, the values
        // of topPanel and templatePanel are already stored when this throws, while contextMenu,
        // propertyMenu and macro keep their old ones.
        if (!sections[i])
            throw std::runtime_error("the section " + std::string(kSections[i]) + " is missing");
        readSection(sections[i], kSections[i]);
    }
}

// Log lines name a type by its number, so look the number up in the enum when reading them.
std::string typeNumber(UISkin::skinType type)
{
    return std::to_string(static_cast<int32_t>(type));
}

// The widget itself first, then depth first in sibling order, inactive ones included.
std::vector<engine::ui::Text*> textsOf(engine::SceneObject& object)
{
    // Since hidden texts count too, a widget with a second, inactive text fails the tests for
    // exactly one text in init(), updateToggleButton() and updateCheckBox().
    return object.getComponentsInChildren<engine::ui::Text>(true);
}

// Distances of a text's edges from its anchors, counted as positive towards the inside on all four
// sides. The order of the members matters, because the values are filled in by position.
struct Insets {
    float left, right, top, bottom;
};

// A text without a layout rectangle has no insets to keep.
Insets insetsOf(const engine::RectTransform* rt)
{
    if (!rt)
        return { 0, 0, 0, 0 };
    const glm::vec2 lo = rt->offsetMin();
    const glm::vec2 hi = rt->offsetMax();
    // The upper right offset is negative when the edge lies inside, hence the two minus signs.
    // Offsets of (10, 4) and (-12, -6) give left 10, right 12, top 6 and bottom 4.
    return { lo.x, -hi.x, -hi.y, lo.y };
}

// Takes the larger of the recorded inset and the skin's margin on each side, so a skin can push a
// text further in but not further out than it was laid out. With left 10, right 12, top 6 and
// bottom 4 recorded, margins of 11 and 5 give offsets of (11, 5) and (-12, -6). The recorded
// insets are used instead of the present ones, so a later skin with smaller margins can move the
// text back.
void applyInsets(engine::RectTransform& rt, Insets recorded, float h, float v)
{
    const glm::vec2 lo(std::max(recorded.left, h), std::max(recorded.bottom, v));
    const glm::vec2 hi(-std::max(recorded.right, h), -std::max(recorded.top, v));
    // Setting only what differs means that repainting with unchanged values leaves the rectangle
    // alone. The painters below compare colours, fill and sprites for the same reason.
    if (rt.offsetMin() != lo)
        rt.setOffsetMin(lo);
    if (rt.offsetMax() != hi)
        rt.setOffsetMax(hi);
}

engine::ui::Image* imageOf(engine::ui::Graphic* graphic)
{
    // A null graphic and a graphic of another kind both give null, so the callers report the two
    // cases alike.
    return dynamic_cast<engine::ui::Image*>(graphic);
}

// The button, toggle-button and check-box types whose one text has its insets recorded.
// CONTEXT_MENU_TOGGLE_BUTTON is not among them: its text keeps insets of 0.
bool isButtonLike(UISkin::skinType type)
{
    using T = UISkin::skinType;
    // init() asks this to decide whether to record insets. A type that is painted with a text but
    // left out here is given the skin's margins alone, since the larger of 0 and the margin is the
    // margin. Switches and input fields have two texts and their own branches in init().
    static constexpr std::array kTypes { T::TOP_PANEL_SCREEN_BUTTON, T::TOP_PANEL_EDIT_BUTTON,
        T::TEMPLATE_PANEL_BUTTON, T::TEMPLATE_PANEL_BUTTON_CONTROL_TYPE, T::WINDOW_BUTTON_OK,
        T::WINDOW_BUTTON_CANCEL, T::WINDOW_BUTTON_OTHER, T::WINDOW_TOGGLE_BUTTON, T::WINDOW_CHECK_BOX,
        T::CONTEXT_MENU_BUTTON, T::PROPERTY_MENU_BUTTON, T::PROPERTY_MENU_TOGGLE_BUTTON,
        T::PROPERTY_MENU_CHECK_BOX, T::MACRO_BUTTON_ADD_ACTION_NODE, T::MACRO_SETTER_CHECK_BOX,
        T::WINDOW_BUTTON_ON_SCROLL_RECTANGLE, T::WINDOW_CHECK_BOX_ON_SCROLL_RECTANGLE };
    return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

} // namespace

// The values are static, so one load changes them for every widget at once, and the repaint makes
// the change visible. No exception from reading gets out to the caller.
void UISkin::loadXml(const pugi::xml_document* XD)
{
    try {
        readDocument(XD);
    } catch (const std::exception& failure) {
        engine::logError(std::string("Error while loading skin: ") + failure.what());
    }
    engine::SceneObject* canvas = ProjectAssets::current().Canvas();
    // The values are not lost in this case: a widget that starts later paints itself from them.
    if (!canvas) {
        engine::logWarning("Skin values read, but no main canvas to repaint yet");
        return;
    }
    repaintAll(*canvas);
}

void UISkin::repaintAll(engine::SceneObject& root)
{
    // Handles, so that a painter that removes a widget cannot leave the walk dangling.
    std::vector<engine::Handle<UISkin>> skins;
    // Inactive widgets are included, so a window that is hidden during the load has the new look
    // when it is shown.
    for (UISkin* skin : root.getComponentsInChildren<UISkin>(true))
        skins.emplace_back(skin);
    for (auto& skin : skins)
        if (UISkin* s = skin.get())
            s->applySkin();
}

// Covers widgets that are created after the skin was loaded and so were not part of repaintAll().
void UISkin::start()
{
    applySkin();
}

// Returns nothing, which lets a painter log and leave in a single return statement. It only
// reports: whether the rest of the widget is still painted is up to the caller.
void UISkin::missing(std::string_view part) const
{
    engine::logError("SkinUI: \"" + (object() ? object()->name() : std::string()) + "\" of type "
        + typeNumber(type) + " has no " + std::string(part));
}

// Records the insets that the texts were laid out with, before any margin is applied. applySkin()
// calls it once, ahead of the first painting. Run again later, it would take the skin's margins
// for the original layout, and a skin with smaller margins could no longer bring the text back.
void UISkin::init()
{
    engine::SceneObject* self = object();
    // The flag stays false here, so the insets can still be recorded once there is an object.
    if (!self)
        return;
    if (isButtonLike(type)) {
        auto texts = textsOf(*self);
        // With no text or with several, nothing is recorded and the start fields keep their
        // initial values.
        if (texts.size() == 1) {
            Insets i = insetsOf(texts[0]->object()->rectTransform());
            startTextLeftSpacing = i.left, startTextRightSpacing = i.right;
            startTextTopSpacing = i.top, startTextBottomSpacing = i.bottom;
        }
    } else if (type == skinType::TEMPLATE_PANEL_BUTTON_TEMPLATE_SWITCH
        || type == skinType::TEMPLATE_PANEL_BUTTON_ASSIGNMENT_SWITCH) {
        // A switch has one label for each state, found by name among the direct children. These
        // names have to agree with the ones in updateSwitch(), or margins would be applied against
        // insets that were not recorded.
        for (engine::SceneObject* child : self->children()) {
            auto* text = child->getComponent<engine::ui::Text>();
            if (!text)
                continue;
            Insets i = insetsOf(child->rectTransform());
            // The plain "Label" belongs to the inactive state and goes into the inactive set.
            // "LabelActive" uses the same fields as the single text of a button.
            if (child->name() == "Label") {
                startInactiveTextLeftSpacing = i.left, startInactiveTextRightSpacing = i.right;
                startInactiveTextTopSpacing = i.top, startInactiveTextBottomSpacing = i.bottom;
            } else if (child->name() == "LabelActive") {
                startTextLeftSpacing = i.left, startTextRightSpacing = i.right;
                startTextTopSpacing = i.top, startTextBottomSpacing = i.bottom;
            }
        }
    } else if (type == skinType::WINDOW_INPUT_FIELD || type == skinType::PROPERTY_MENU_INPUT_FIELD) {
        // Input fields reuse the two sets: the typed text takes the normal one and the placeholder
        // the inactive one. updateInputField() picks them the same way.
        if (auto* field = self->getComponent<engine::ui::InputField>()) {
            if (auto* text = field->textComponent()) {
                Insets i = insetsOf(text->object()->rectTransform());
                startTextLeftSpacing = i.left, startTextRightSpacing = i.right;
                startTextTopSpacing = i.top, startTextBottomSpacing = i.bottom;
            }
            if (auto* placeholder = field->placeholder()) {
                Insets i = insetsOf(placeholder->object()->rectTransform());
                startInactiveTextLeftSpacing = i.left, startInactiveTextRightSpacing = i.right;
                startInactiveTextTopSpacing = i.top, startInactiveTextBottomSpacing = i.bottom;
            }
        }
    }
    // Set even when nothing could be recorded, so a text that is added to the widget afterwards is
    // not measured.
    initialized = true;
}

void UISkin::setTextMargins(engine::RectTransform& RT, float HorizontalMargin, float VerticalMargin) const
{
    applyInsets(RT,
        { startTextLeftSpacing, startTextRightSpacing, startTextTopSpacing, startTextBottomSpacing },
        HorizontalMargin, VerticalMargin);
}

// Works on the second set of insets, which belongs to the "Label" of a switch or to the
// placeholder of an input field.
void UISkin::setInactiveTextMargins(
    engine::RectTransform& RT, float HorizontalMargin, float VerticalMargin) const
{
    applyInsets(RT,
        { startInactiveTextLeftSpacing, startInactiveTextRightSpacing, startInactiveTextTopSpacing,
            startInactiveTextBottomSpacing },
        HorizontalMargin, VerticalMargin);
}

// The flag chooses the recorded set and has to match the one that init() filled for this text. The
// margins are the same kind of value in both cases.
void UISkin::marginsOn(
    engine::SceneObject* text, bool inactive, float HorizontalMargin, float VerticalMargin) const
{
    engine::RectTransform* rt = text->rectTransform();
    // insetsOf() passes over a missing rectangle in silence and records zeros, so this is where it
    // gets reported.
    if (!rt)
        return missing("rect transform on " + text->name());
    if (inactive)
        setInactiveTextMargins(*rt, HorizontalMargin, VerticalMargin);
    else
        setTextMargins(*rt, HorizontalMargin, VerticalMargin);
}

// Tries the selected resource of that name, then the sprite selector, then the selected resource
// of the fallback name, and takes the first sprite it gets. If all three fail, the image keeps the
// sprite it has, and nothing is logged.
void UISkin::paintSprite(engine::ui::Image& image, const std::string& name, const std::string& fallback) const
{
    // The word NULL in a skin document asks for an image without a sprite. It has to be handled
    // before the lookups, which would otherwise end in the fallback sprite.
    if (name == "NULL") {
        image.setSprite(nullptr);
        return;
    }
    ProjectAssets& assets = ProjectAssets::current();
    auto registered = [&](const std::string& n) -> std::shared_ptr<engine::Sprite> {
        auto r = assets.getSelectedResource(n);
        // A resource that exists but holds no sprite counts as not found, so the search goes on.
        return r ? r->sprite : nullptr;
    };
    std::shared_ptr<engine::Sprite> sprite = registered(name);
    if (!sprite)
        sprite = assets.spriteSelector(name);
    // The fallback is looked up among the resources only, not through the sprite selector.
    if (!sprite)
        sprite = registered(fallback);
    if (sprite && image.sprite() != sprite)
        image.setSprite(std::move(sprite));
}

// Each of the three flags of the widget guards one property, so a widget can follow the skin's
// colours and still keep its own sprite. Callers whose skin section has no fill value pass
// withFill as false, and the fillCenter argument is then ignored.
void UISkin::paintImage(engine::ui::Image& image, glm::vec4 color, bool fillCenter, const std::string& name,
    const std::string& fallback, bool withFill) const
{
    if (updateColor && image.color() != color)
        image.setColor(color);
    if (withFill && updateFillCenter && image.fillCenter() != fillCenter)
        image.setFillCenter(fillCenter);
    if (updateSkin)
        paintSprite(image, name, fallback);
}

// For panels and triangles, where the skin gives a colour alone: sprite and fill stay as the
// widget has them. A missing image is logged even if the widget does not take colours from the
// skin.
void UISkin::updateImageColor(glm::vec4 color)
{
    auto* image = object()->getComponent<engine::ui::Image>();
    if (!image)
        return missing("image");
    if (updateColor && image->color() != color)
        image->setColor(color);
}

// Looks at the widget's own object only, unlike the button painters, which also search its
// children.
void UISkin::updateTextColor(glm::vec4 color)
{
    auto* text = object()->getComponent<engine::ui::Text>();
    if (!text)
        return missing("text");
    if (updateColor && text->color() != color)
        text->setColor(color);
}

// Takes its values from the static fields directly and checks none of the update flags, so the
// spacing follows each skin.
void UISkin::updateRowLayout()
{
    auto* group = object()->getComponent<engine::ui::HorizontalLayoutGroup>();
    if (!group)
        return missing("horizontal layout group");
    group->setSpacing(static_cast<float>(topPanelScreenButtonSpacing));
    // The padding is changed in a copy and written back whole, which keeps its left and right
    // values.
    engine::ui::RectOffset padding = group->padding();
    padding.top = static_cast<float>(topPanelScreenButtonSpacingTop);
    padding.bottom = static_cast<float>(topPanelScreenButtonSpacingBottom);
    group->setPadding(padding);
}

// Insets the button's own rectangle, where updateButton() moves the text inside it. The values
// replace the present offsets and are not compared with a recorded layout.
void UISkin::updateEditButtonFrame()
{
    engine::RectTransform* rt = object()->rectTransform();
    if (!rt)
        return missing("rect transform");
    // One spacing serves both the left and the right side. A spacing of 5 with bottom 3 and top 2
    // gives the offsets (5, 3) and (-5, -2).
    const glm::vec2 lo(
        static_cast<float>(topPanelEditButtonSpacing), static_cast<float>(topPanelEditButtonSpacingBottom));
    const glm::vec2 hi(
        -static_cast<float>(topPanelEditButtonSpacing), -static_cast<float>(topPanelEditButtonSpacingTop));
    if (rt->offsetMin() != lo)
        rt->setOffsetMin(lo);
    if (rt->offsetMax() != hi)
        rt->setOffsetMax(hi);
}

// The text is handled before the image is checked, so a button without an image still gets its
// text colour and margins. The sprite passed last is the fallback for a name that is not found.
void UISkin::updateButton(glm::vec4 BackColor, glm::vec4 TextColor, bool FillCenter, int32_t HorizontalMargin,
    int32_t VerticalMargin, const std::string& SpriteName, const std::string& defaultSprite)
{
    auto* image = object()->getComponent<engine::ui::Image>();
    auto texts = textsOf(*object());
    // A button without a text is left here, before its image is painted.
    if (texts.empty()) {
        engine::logError("No text!");
        return;
    }
    // Several texts are reported but do not stop the painting. The first one is used: a text on
    // the button itself if there is one, else the first one below it.
    if (texts.size() > 1)
        engine::logError("More than one text!");
    engine::ui::Text* text = texts.front();
    if (updateColor && text->color() != TextColor)
        text->setColor(TextColor);
    if (updateTextMargins)
        marginsOn(
            text->object(), false, static_cast<float>(HorizontalMargin), static_cast<float>(VerticalMargin));
    if (!image)
        return missing("image");
    paintImage(*image, BackColor, FillCenter, SpriteName, defaultSprite);
}

// Paints the look of both states in one go, so nothing has to be repainted when the switch is
// flipped. The parts are found by name among the direct children. A child with another name is
// ignored, and a part that is absent altogether is not reported; only a part without its component
// is.
void UISkin::updateSwitch(glm::vec4 BackColorActive, glm::vec4 TextColorActive, bool FillCenterActive,
    const std::string& SpriteNameActive, glm::vec4 BackColorInactive, glm::vec4 TextColorInactive,
    bool FillCenterInactive, const std::string& SpriteNameInactive, int32_t HorizontalMargin,
    int32_t VerticalMargin, const std::string& defaultSprite)
{
    const float h = static_cast<float>(HorizontalMargin);
    const float v = static_cast<float>(VerticalMargin);
    for (engine::SceneObject* child : object()->children()) {
        const std::string& name = child->name();
        if (name == "Background" || name == "Checkmark") {
            auto* image = child->getComponent<engine::ui::Image>();
            if (!image) {
                missing("image on " + name);
                continue;
            }
            // "Background" carries the inactive look and "Checkmark" the active one.
            if (name == "Background")
                paintImage(*image, BackColorInactive, FillCenterInactive, SpriteNameInactive, defaultSprite);
            else
                paintImage(*image, BackColorActive, FillCenterActive, SpriteNameActive, defaultSprite);
        } else if (name == "Label" || name == "LabelActive") {
            auto* text = child->getComponent<engine::ui::Text>();
            if (!text) {
                missing("text on " + name);
                continue;
            }
            // The active label is measured against the normal insets and the plain one against the
            // inactive set, as init() recorded them.
            const bool active = name == "LabelActive";
            const glm::vec4 color = active ? TextColorActive : TextColorInactive;
            if (updateColor && text->color() != color)
                text->setColor(color);
            if (updateTextMargins) {
                if (active)
                    marginsOn(child, false, h, v);
                else
                    marginsOn(child, true, h, v);
            }
        }
    }
}

// Both states are painted at once here too, but the images come from the toggle's own references
// and not from child names. The target graphic takes the inactive look and the toggle's graphic
// the active one, while one text colour serves both states.
void UISkin::updateToggleButton(glm::vec4 BackColorActive, glm::vec4 BackColorInactive, glm::vec4 TextColor,
    bool FillCenterActive, bool FillCenterInactive, const std::string& SpriteNameActive,
    const std::string& SpriteNameInactive, int32_t HorizontalMargin, int32_t VerticalMargin,
    const std::string& defaultSprite)
{
    auto* toggle = object()->getComponent<engine::ui::Toggle>();
    if (!toggle)
        return missing("toggle");
    auto texts = textsOf(*object());
    // With no text or with several, colour and margins are skipped without a log line, and the
    // images are still painted.
    if (texts.size() == 1) {
        if (updateColor && texts[0]->color() != TextColor)
            texts[0]->setColor(TextColor);
        if (updateTextMargins)
            marginsOn(texts[0]->object(), false, static_cast<float>(HorizontalMargin),
                static_cast<float>(VerticalMargin));
    }
    // A missing target image does not keep the checkmark from being painted, since each image is
    // checked by itself.
    if (auto* target = imageOf(toggle->targetGraphic()))
        paintImage(*target, BackColorInactive, FillCenterInactive, SpriteNameInactive, defaultSprite);
    else
        missing("target image");
    if (auto* checkmark = imageOf(toggle->graphic()))
        paintImage(*checkmark, BackColorActive, FillCenterActive, SpriteNameActive, defaultSprite);
    else
        missing("checkmark image");
}

// Works like updateToggleButton(), with two differences: the skin has no fill value for check
// boxes, so the fill is left alone, and box and checkmark have separate fallback sprites.
void UISkin::updateCheckBox(glm::vec4 backColor, glm::vec4 CheckmarkColor, glm::vec4 textColor,
    const std::string& backSpriteName, const std::string& checkmarkSprite, int32_t HorizontalMargin,
    int32_t VerticalMargin, const std::string& defaultBackSprite, const std::string& defaultCheckmarkSprite)
{
    auto* toggle = object()->getComponent<engine::ui::Toggle>();
    if (!toggle)
        return missing("toggle");
    auto texts = textsOf(*object());
    // A check box may do without a text, so only a single text is coloured and moved, and any
    // other number passes silently.
    if (texts.size() == 1) {
        if (updateColor && texts[0]->color() != textColor)
            texts[0]->setColor(textColor);
        if (updateTextMargins)
            marginsOn(texts[0]->object(), false, static_cast<float>(HorizontalMargin),
                static_cast<float>(VerticalMargin));
    }
    if (auto* box = imageOf(toggle->targetGraphic()))
        paintImage(*box, backColor, false, backSpriteName, defaultBackSprite, false);
    else
        missing("target image");
    if (auto* checkmark = imageOf(toggle->graphic()))
        paintImage(*checkmark, CheckmarkColor, false, checkmarkSprite, defaultCheckmarkSprite, false);
    else
        missing("checkmark image");
}

// The three parts are independent: each one that is missing is logged, and the others are still
// painted. Only a missing InputField component ends the work at once, because text and placeholder
// are reached through it.
void UISkin::updateInputField(glm::vec4 backColor, glm::vec4 textColor, glm::vec4 placeHolderColor,
    const std::string& backSpriteName, int32_t HorizontalMargin, int32_t VerticalMargin,
    const std::string& defaultBackSprite)
{
    auto* field = object()->getComponent<engine::ui::InputField>();
    if (!field)
        return missing("input field");
    const float h = static_cast<float>(HorizontalMargin);
    const float v = static_cast<float>(VerticalMargin);
    if (auto* text = field->textComponent()) {
        if (updateColor && text->color() != textColor)
            text->setColor(textColor);
        if (updateTextMargins)
            marginsOn(text->object(), false, h, v);
    } else {
        missing("field text");
    }
    if (auto* placeholder = field->placeholder()) {
        if (updateColor && placeholder->color() != placeHolderColor)
            placeholder->setColor(placeHolderColor);
        // The true here selects the inactive insets, where init() stored the layout of the
        // placeholder.
        if (updateTextMargins)
            marginsOn(placeholder->object(), true, h, v);
    } else {
        missing("placeholder");
    }
    if (auto* image = object()->getComponent<engine::ui::Image>())
        paintImage(*image, backColor, false, backSpriteName, defaultBackSprite, false);
    else
        missing("image");
}

// Has no parameters for the fallback sprites, since both kinds of slider use the same ones. The
// fill of the images is left alone.
void UISkin::updateSlider(glm::vec4 backColor, glm::vec4 fillColor, glm::vec4 handleColor,
    const std::string& backSprite, const std::string& fillSprite, const std::string& handleSprite)
{
    engine::SceneObject* background = nullptr;
    // The background is looked up by name, while fill and handle are reached through the slider's
    // rectangles. The first child of that name is used.
    for (engine::SceneObject* child : object()->children())
        if (child->name() == "Background") {
            background = child;
            break;
        }
    // This is done before the slider component is looked up, so the background is painted even if
    // that component is missing.
    if (auto* image = background ? background->getComponent<engine::ui::Image>() : nullptr)
        paintImage(*image, backColor, false, backSprite, defaultSpriteName, false);
    else
        missing("background image");
    auto* slider = object()->getComponent<engine::ui::Slider>();
    if (!slider)
        return missing("slider");
    // A rectangle that is not set and one whose object has no image both give null, and both are
    // reported as a missing image.
    auto imageAt = [](engine::RectTransform* rt) {
        return rt ? rt->object()->getComponent<engine::ui::Image>() : nullptr;
    };
    if (auto* image = imageAt(slider->fillRect()))
        paintImage(*image, fillColor, false, fillSprite, defaultSpriteName, false);
    else
        missing("fill image");
    // The handle falls back to the knob sprite, where the other two parts use the general one.
    if (auto* image = imageAt(slider->handleRect()))
        paintImage(*image, handleColor, false, handleSprite, defaultKnobName, false);
    else
        missing("handle image");
}

void UISkin::updateScrollRectangle()
{
    auto* image = object()->getComponent<engine::ui::Image>();
    if (!image)
        return missing("image");
    paintImage(*image, windowScrollRectangleColor, windowScrollRectangleFillCenter,
        windowScrollRectangleSpriteName, defaultSpriteName);
    // The first child named "Image" takes the same colour as the frame, but keeps its own sprite
    // and fill. A scroll rectangle without such a child is not an error, so nothing is logged for
    // it.
    for (engine::SceneObject* child : object()->children())
        if (child->name() == "Image") {
            auto* inner = child->getComponent<engine::ui::Image>();
            if (!inner)
                return missing("image on Image");
            if (updateColor && inner->color() != windowScrollRectangleColor)
                inner->setColor(windowScrollRectangleColor);
            return;
        }
}

// The bar's own image is the background, and the image on its handle is the foreground. The
// background comes first and is painted even if the scroll bar component is missing.
void UISkin::updateScrollBar()
{
    if (auto* image = object()->getComponent<engine::ui::Image>())
        paintImage(*image, windowScrollBarBackgroundColor, windowScrollBarBackgroundFillCenter,
            windowScrollBarBackgroundSpriteName, defaultSpriteName);
    else
        missing("image");
    auto* bar = object()->getComponent<engine::ui::Scrollbar>();
    if (!bar)
        return missing("scroll bar");
    engine::RectTransform* handle = bar->handleRect();
    // A bar without a handle and a handle without an image end in the same message.
    auto* image = handle ? handle->object()->getComponent<engine::ui::Image>() : nullptr;
    if (!image)
        return missing("handle image");
    paintImage(*image, windowScrollBarForegroundColor, windowScrollBarForegroundFillCenter,
        windowScrollBarForegroundSpriteName, defaultSpriteName);
}

// For the macro panels, whose skin section gives a colour and a sprite but no fill value.
void UISkin::updateImageWithSprite(glm::vec4 color, const std::string& spriteName)
{
    auto* image = object()->getComponent<engine::ui::Image>();
    if (!image)
        return missing("image");
    paintImage(*image, color, false, spriteName, defaultSpriteName, false);
}

// The one entry point for painting, used by start() and by repaintAll(). It can be called any
// number of times, since the painters set the skin's values afresh and margins are worked out from
// the recorded insets.
void UISkin::applySkin()
{
    if (!object())
        return;
    // Recording has to come before the switch, because the painters overwrite the very offsets
    // that are recorded.
    if (!initialized)
        init();
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new type without a case. Each case returns, which leaves the line after the switch to
    // values that have none.
    switch (type) {
    case skinType::TOP_PANEL:
        return updateImageColor(topPanelBackColor);
    // This is the row that holds the screen buttons: it takes spacing and padding, and no colour.
    case skinType::TOP_PANEL_SCREEN:
        return updateRowLayout();
    case skinType::TOP_PANEL_SCREEN_BUTTON:
        return updateButton(topPanelScreenButtonBackColor, topPanelScreenButtonBackTextColor,
            topPanelScreenButtonFillCenter, topPanelScreenButtonTextHorizontalMargin,
            topPanelScreenButtonTextVerticalMargin, topPanelScreenButtonSpriteName, defaultSpriteName);
    // The only type that needs two painters: the first one does colours, sprite and text, the
    // second one the button's distance from its surroundings.
    case skinType::TOP_PANEL_EDIT_BUTTON:
        updateButton(topPanelEditButtonBackColor, topPanelEditButtonBackTextColor,
            topPanelEditButtonFillCenter, topPanelEditButtonTextHorizontalMargin,
            topPanelEditButtonTextVerticalMargin, topPanelEditButtonSpriteName, defaultSpriteName);
        return updateEditButtonFrame();
    case skinType::TEMPLATE_PANEL:
        return updateImageColor(templatePanelBackColor);
    case skinType::TEMPLATE_PANEL_BUTTON:
        return updateButton(templatePanelButtonColor, templatePanelButtonTextColor,
            templatePanelButtonFillCenter, templatePanelButtonTextHorizontalMargin,
            templatePanelButtonTextVerticalMargin, templatePanelButtonSpriteName, defaultSpriteName);
    case skinType::TEMPLATE_PANEL_SCROLL:
        return updateImageColor(templatePanelScrollColor);
    case skinType::TEMPLATE_PANEL_BUTTON_CONTROL_TYPE:
        return updateButton(templatePanelButtonControlTypeColor, templatePanelButtonControlTypeTextColor,
            templatePanelButtonControlTypeFillCenter, templatePanelButtonControlTypeTextHorizontalMargin,
            templatePanelButtonControlTypeTextVerticalMargin, templatePanelButtonControlTypeSpriteName,
            defaultSpriteName);
    // The active values are passed first, then the inactive ones. Both groups have the same types,
    // so swapping them would compile and show each state in the look of the other.
    case skinType::TEMPLATE_PANEL_BUTTON_TEMPLATE_SWITCH:
        return updateSwitch(templatePanelButtonTemplateSwitchActiveColor,
            templatePanelButtonTemplateSwitchActiveTextColor,
            templatePanelButtonTemplateSwitchActiveFillCenter,
            templatePanelButtonTemplateSwitchActiveSpriteName, templatePanelButtonTemplateSwitchInactiveColor,
            templatePanelButtonTemplateSwitchInactiveTextColor,
            templatePanelButtonTemplateSwitchInactiveFillCenter,
            templatePanelButtonTemplateSwitchInactiveSpriteName,
            templatePanelButtonTemplateSwitchTextHorizontalMargin,
            templatePanelButtonTemplateSwitchTextVerticalMargin, defaultSpriteName);
    // Shares the painter with the template switch, but reads its own set of values, so a skin can
    // style the two apart.
    case skinType::TEMPLATE_PANEL_BUTTON_ASSIGNMENT_SWITCH:
        return updateSwitch(templatePanelButtonAssignmentSwitchActiveColor,
            templatePanelButtonAssignmentSwitchActiveTextColor,
            templatePanelButtonAssignmentSwitchActiveFillCenter,
            templatePanelButtonAssignmentSwitchActiveSpriteName,
            templatePanelButtonAssignmentSwitchInactiveColor,
            templatePanelButtonAssignmentSwitchInactiveTextColor,
            templatePanelButtonAssignmentSwitchInactiveFillCenter,
            templatePanelButtonAssignmentSwitchInactiveSpriteName,
            templatePanelButtonAssignmentSwitchTextHorizontalMargin,
            templatePanelButtonAssignmentSwitchTextVerticalMargin, defaultSpriteName);
    case skinType::WINDOW_BACKGROUND:
        return updateImageColor(windowBackColor);
    case skinType::WINDOW_TITLE_BACKGROUND:
        return updateImageColor(windowTitleColor);
    case skinType::WINDOW_TITLE_TEXT:
        return updateTextColor(windowTitleTextColor);
    case skinType::WINDOW_BUTTON_OK:
        return updateButton(windowButtonOKColor, windowButtonOKTextColor, windowButtonOKFillCenter,
            windowButtonOKTextHorizontalMargin, windowButtonOKTextVerticalMargin, windowButtonOKSpriteName,
            defaultSpriteName);
    case skinType::WINDOW_BUTTON_CANCEL:
        return updateButton(windowButtonCancelColor, windowButtonCancelTextColor,
            windowButtonCancelFillCenter, windowButtonCancelTextHorizontalMargin,
            windowButtonCancelTextVerticalMargin, windowButtonCancelSpriteName, defaultSpriteName);
    case skinType::WINDOW_BUTTON_OTHER:
        return updateButton(windowButtonOtherColor, windowButtonOtherTextColor, windowButtonOtherFillCenter,
            windowButtonOtherTextHorizontalMargin, windowButtonOtherTextVerticalMargin,
            windowButtonOtherSpriteName, defaultSpriteName);
    // Here the values alternate, active before inactive, for colour, fill and sprite. This differs
    // from the grouping that updateSwitch() expects.
    case skinType::WINDOW_TOGGLE_BUTTON:
        return updateToggleButton(windowToggleButtonActiveColor, windowToggleButtonInactiveColor,
            windowToggleButtonTextColor, windowToggleButtonActiveFillCenter,
            windowToggleButtonInactiveFillCenter, windowToggleButtonActiveSpriteName,
            windowToggleButtonInactiveSpriteName, windowToggleButtonTextHorizontalMargin,
            windowToggleButtonTextVerticalMargin, defaultSpriteName);
    // The colours go in the order box, checkmark, text, and all three have the same type, so a
    // mix-up would not be caught when compiling.
    case skinType::WINDOW_CHECK_BOX:
        return updateCheckBox(windowCheckBoxColor, windowCheckBoxCheckmarkColor, windowCheckBoxTextColor,
            windowCheckBoxSpriteName, windowCheckBoxCheckmarkSpriteName, windowCheckBoxTextHorizontalMargin,
            windowCheckBoxTextVerticalMargin, defaultSpriteName, defaultCheckmarkName);
    // Input fields have a fallback sprite of their own, different from that of buttons and panels.
    case skinType::WINDOW_INPUT_FIELD:
        return updateInputField(windowInputFieldColor, windowInputFieldTextColor,
            windowInputFieldPlaceholderTextColor, windowInputFieldSpriteName,
            windowInputFieldTextHorizontalMargin, windowInputFieldTextVerticalMargin, defaultInputFieldName);
    case skinType::WINDOW_SLIDER:
        return updateSlider(windowSliderBackColor, windowSliderFillColor, windowSliderHandleColor,
            windowSliderBackSpriteName, windowSliderFillSpriteName, windowSliderHandleSpriteName);
    case skinType::CONTEXT_MENU:
        return updateImageColor(contextMenuBackColor);
    case skinType::CONTEXT_MENU_BUTTON:
        return updateButton(contextMenuButtonColor, contextMenuButtonTextColor, contextMenuButtonFillCenter,
            contextMenuButtonTextHorizontalMargin, contextMenuButtonTextVerticalMargin,
            contextMenuButtonSpriteName, defaultSpriteName);
    // No insets are recorded for this type, so the text sits exactly at the skin's margins, even
    // where those are smaller than in the layout.
    case skinType::CONTEXT_MENU_TOGGLE_BUTTON:
        return updateToggleButton(contextMenuToggleButtonActiveColor, contextMenuToggleButtonInactiveColor,
            contextMenuToggleButtonTextColor, contextMenuToggleButtonActiveFillCenter,
            contextMenuToggleButtonInactiveFillCenter, contextMenuToggleButtonActiveSpriteName,
            contextMenuToggleButtonInactiveSpriteName, contextMenuToggleButtonTextHorizontalMargin,
            contextMenuToggleButtonTextVerticalMargin, defaultSpriteName);
    case skinType::PROPERTY_MENU:
        return updateImageColor(propertyMenuBackColor);
    case skinType::PROPERTY_MENU_BUTTON:
        return updateButton(propertyMenuButtonColor, propertyMenuButtonTextColor,
            propertyMenuButtonFillCenter, propertyMenuButtonTextHorizontalMargin,
            propertyMenuButtonTextVerticalMargin, propertyMenuButtonSpriteName, defaultSpriteName);
    case skinType::PROPERTY_MENU_TOGGLE_BUTTON:
        return updateToggleButton(propertyMenuToggleButtonActiveColor, propertyMenuToggleButtonInactiveColor,
            propertyMenuToggleButtonTextColor, propertyMenuToggleButtonActiveFillCenter,
            propertyMenuToggleButtonInactiveFillCenter, propertyMenuToggleButtonActiveSpriteName,
            propertyMenuToggleButtonInactiveSpriteName, propertyMenuToggleButtonTextHorizontalMargin,
            propertyMenuToggleButtonTextVerticalMargin, defaultSpriteName);
    case skinType::PROPERTY_MENU_CHECK_BOX:
        return updateCheckBox(propertyMenuCheckBoxColor, propertyMenuCheckBoxCheckmarkColor,
            propertyMenuCheckBoxTextColor, propertyMenuCheckBoxSpriteName,
            propertyMenuCheckBoxCheckmarkSpriteName, propertyMenuCheckBoxTextHorizontalMargin,
            propertyMenuCheckBoxTextVerticalMargin, defaultSpriteName, defaultCheckmarkName);
    case skinType::PROPERTY_MENU_INPUT_FIELD:
        return updateInputField(propertyMenuInputFieldColor, propertyMenuInputFieldTextColor,
            propertyMenuInputFieldPlaceholderTextColor, propertyMenuInputFieldSpriteName,
            propertyMenuInputFieldTextHorizontalMargin, propertyMenuInputFieldTextVerticalMargin,
            defaultInputFieldName);
    case skinType::PROPERTY_MENU_SLIDER:
        return updateSlider(propertyMenuSliderBackColor, propertyMenuSliderFillColor,
            propertyMenuSliderHandleColor, propertyMenuSliderBackSpriteName, propertyMenuSliderFillSpriteName,
            propertyMenuSliderHandleSpriteName);
    case skinType::PROPERTY_MENU_TEXT:
        return updateTextColor(propertyMenuTextColor);
    case skinType::WINDOW_TEXT:
        return updateTextColor(windowTextColor);
    case skinType::WINDOW_SCROLL_RECTANGLE:
        return updateScrollRectangle();
    case skinType::WINDOW_SCROLL_BAR:
        return updateScrollBar();
    // Unlike the other panel backgrounds, the two macro panels can also be given a sprite.
    case skinType::MACRO_PANEL_ACTION_BACKGROUND:
        return updateImageWithSprite(macroPanelActionBackgroundColor, macroPanelActionBackgroundSpriteName);
    case skinType::MACRO_BUTTON_ADD_ACTION_NODE:
        return updateButton(macroButtonAddActionNodeColor, macroButtonAddActionNodeTextColor,
            macroButtonAddActionNodeFillCenter, macroButtonAddActionNodeTextHorizontalMargin,
            macroButtonAddActionNodeTextVerticalMargin, macroButtonAddActionNodeSpriteName,
            defaultSpriteName);
    case skinType::MACRO_PANEL_AXIS_ZONE_BACKGROUND:
        return updateImageWithSprite(
            macroPanelActionAxisZoneBackgroundColor, macroPanelActionAxisZoneBackgroundSpriteName);
    case skinType::MACRO_SETTER_CHECK_BOX:
        return updateCheckBox(macroSetterCheckBoxColor, macroSetterCheckBoxCheckmarkColor,
            macroSetterCheckBoxTextColor, macroSetterCheckBoxSpriteName,
            macroSetterCheckBoxCheckmarkSpriteName, macroSetterCheckBoxTextHorizontalMargin,
            macroSetterCheckBoxTextVerticalMargin, defaultSpriteName, defaultCheckmarkName);
    // The right and down triangles are separate widgets with a type each, so a skin can colour
    // them differently.
    case skinType::PROPERTY_MENU_TOGGLE_GROUP_TRIANGLE_RIGHT:
        return updateImageColor(propertyMenuToggleGroupTriangleRightColor);
    case skinType::PROPERTY_MENU_TOGGLE_GROUP_TRIANGLE_DOWN:
        return updateImageColor(propertyMenuToggleGroupTriangleDownColor);
    // The types on a scroll rectangle have their own values, so they can be set off against the
    // colour of the rectangle behind them.
    case skinType::WINDOW_BUTTON_ON_SCROLL_RECTANGLE:
        return updateButton(windowButtonOnScrollRectangleColor, windowButtonOnScrollRectangleTextColor,
            windowButtonOnScrollRectangleFillCenter, windowButtonOnScrollRectangleTextHorizontalMargin,
            windowButtonOnScrollRectangleTextVerticalMargin, windowButtonOnScrollRectangleSpriteName,
            defaultSpriteName);
    case skinType::WINDOW_CHECK_BOX_ON_SCROLL_RECTANGLE:
        // The box colour is the one field of this group that is spelled in another word order, and
        // its document attribute is spelled the same way. Renaming the attribute would make
        // existing documents lose the value.
        return updateCheckBox(windowCheckOnScrollRectangleBoxColor,
            windowCheckBoxOnScrollRectangleCheckmarkColor, windowCheckBoxOnScrollRectangleTextColor,
            windowCheckBoxOnScrollRectangleSpriteName, windowCheckBoxOnScrollRectangleCheckmarkSpriteName,
            windowCheckBoxOnScrollRectangleTextHorizontalMargin,
            windowCheckBoxOnScrollRectangleTextVerticalMargin, defaultSpriteName, defaultCheckmarkName);
    case skinType::TEMPLATE_PANEL_TEXT:
        return updateTextColor(templatePanelTextColor);
    case skinType::WINDOW_TOGGLE_GROUP_TRIANGLE_RIGHT:
        return updateImageColor(windowToggleGroupTriangleRightColor);
    case skinType::WINDOW_TOGGLE_GROUP_TRIANGLE_DOWN:
        return updateImageColor(windowToggleGroupTriangleDownColor);
    }
    // Reached only when the stored number matches no case. The widget then keeps its look,
    // although init() has already run for it.
    engine::logError("SkinUI: unknown skinType!");
}

} // namespace shell
