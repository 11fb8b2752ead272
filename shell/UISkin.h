// The skin: the store of skin values every skinned widget takes its look from, and the painter component.
#pragma once

#include "engine/Component.h"
#include "engine/RectTransform.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace engine {
class Sprite;
}
namespace engine::ui {
// Named only in references below, so a declaration is enough here; code that touches the image's
// members needs the full type.
class Image;
}

namespace shell {

// The store is the class's statics: one copy per process, set to the defaults at static
// initialisation and written afterwards only by loadXml. A value is named after its
// section and attribute (`BackColor` of `topPanel` is topPanelBackColor). Main thread only.
//
// The component paints its widget from the store by `type`: on its first frame and at
// every repaint that loadXml runs. Each update flag switches one aspect of painting (colours,
// sprites, centre fill, text margins) on or off; the row layout of TOP_PANEL_SCREEN and the
// frame of TOP_PANEL_EDIT_BUTTON are always painted. A widget that lacks a part its type
// needs gets one log line naming it; the rest of it is still painted.
class UISkin : public engine::Component {
public:
    // Each number is written out and the underlying type is fixed at 32 bits, so a new entry in
    // the middle shifts no other value. Renumbering an entry would change the meaning of any type
    // kept as a plain integer.
    enum class skinType : int32_t {
        TOP_PANEL = 0,
        TOP_PANEL_SCREEN = 1,
        TOP_PANEL_SCREEN_BUTTON = 2,
        TOP_PANEL_EDIT_BUTTON = 3,
        TEMPLATE_PANEL = 4,
        TEMPLATE_PANEL_BUTTON = 5,
        TEMPLATE_PANEL_SCROLL = 6,
        TEMPLATE_PANEL_BUTTON_CONTROL_TYPE = 7,
        // A switch differs from a toggle button in what the store holds for it: the two switch
        // types have a text colour for the active and for the inactive state, while toggle buttons
        // have two back colours but a single text colour.
        TEMPLATE_PANEL_BUTTON_TEMPLATE_SWITCH = 8,
        TEMPLATE_PANEL_BUTTON_ASSIGNMENT_SWITCH = 9,
        WINDOW_BACKGROUND = 10,
        WINDOW_TITLE_BACKGROUND = 11,
        WINDOW_TITLE_TEXT = 12,
        WINDOW_BUTTON_OK = 13,
        WINDOW_BUTTON_CANCEL = 14,
        WINDOW_BUTTON_OTHER = 15,
        WINDOW_TOGGLE_BUTTON = 16,
        WINDOW_CHECK_BOX = 17,
        WINDOW_INPUT_FIELD = 18,
        WINDOW_SLIDER = 19,
        CONTEXT_MENU = 20,
        CONTEXT_MENU_BUTTON = 21,
        CONTEXT_MENU_TOGGLE_BUTTON = 22,
        PROPERTY_MENU = 23,
        PROPERTY_MENU_BUTTON = 24,
        PROPERTY_MENU_TOGGLE_BUTTON = 25,
        PROPERTY_MENU_CHECK_BOX = 26,
        PROPERTY_MENU_INPUT_FIELD = 27,
        PROPERTY_MENU_SLIDER = 28,
        PROPERTY_MENU_TEXT = 29,
        WINDOW_TEXT = 30,
        // The numbering skips 31: WINDOW_TEXT is 30 and this is 32. A loop over 0 to 44, or a cast
        // from an integer, can therefore give a value that names no type, and a switch over the
        // type has to cope with that.
        WINDOW_SCROLL_RECTANGLE = 32,
        WINDOW_SCROLL_BAR = 33,
        MACRO_PANEL_ACTION_BACKGROUND = 34,
        MACRO_BUTTON_ADD_ACTION_NODE = 35,
        // The store values that match this type carry an extra word: they begin with
        // macroPanelActionAxisZoneBackground. A search for the type's own wording does not find
        // them.
        MACRO_PANEL_AXIS_ZONE_BACKGROUND = 36,
        MACRO_SETTER_CHECK_BOX = 37,
        PROPERTY_MENU_TOGGLE_GROUP_TRIANGLE_RIGHT = 38,
        PROPERTY_MENU_TOGGLE_GROUP_TRIANGLE_DOWN = 39,
        // This type and the check box one after it have their own colours, sprite names and
        // margins, separate from those of the plain window button and check box. Changing
        // windowButtonOtherColor, for example, leaves a button on a scroll rectangle as it was.
        WINDOW_BUTTON_ON_SCROLL_RECTANGLE = 40,
        WINDOW_CHECK_BOX_ON_SCROLL_RECTANGLE = 41,
        TEMPLATE_PANEL_TEXT = 42,
        WINDOW_TOGGLE_GROUP_TRIANGLE_RIGHT = 43,
        WINDOW_TOGGLE_GROUP_TRIANGLE_DOWN = 44,
    };

    // Overlays a skin document (root `UISkin`, sections topPanel, templatePanel, window,
    // contextMenu, propertyMenu, macro) on the store, value by value as each parses, then
    // repaints every skin component on the main canvas and below it, inactive ones
    // included. No document, another root or a missing section: "Error while loading
    // skin: " with the reason, what was stored stays and the rest is not read; the repaint
    // runs all the same. Values that do not parse keep what they had, silently.
    static void loadXml(const pugi::xml_document* XD);
    // Repaints every skin component below `root` (itself first, then depth first).
    static void repaintAll(engine::SceneObject& root);

    // Skin values.
    // Colours (red, green, blue, alpha), stored as read and not clamped.
    static inline glm::vec4 topPanelBackColor { 1, 1, 1, 0.5686f };
    // The inline keyword lets these writable statics be defined in the header and still be one
    // object across all the sources that include it. Without it each would need a separate
    // definition in a single source file.
    static inline glm::vec4 topPanelScreenButtonBackColor { 1, 1, 1, 1 };
    static inline glm::vec4 topPanelScreenButtonBackTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 topPanelEditButtonBackColor { 1, 1, 1, 1 };
    static inline glm::vec4 topPanelEditButtonBackTextColor { 0, 0, 0, 1 };
    // Equal red, green and blue give a neutral grey; 0.8392 is about 214 on a scale of 255. The
    // same grey is repeated in other panel, menu, slider and scroll bar backgrounds, but each is
    // its own variable, so a change here does not carry over to them.
    static inline glm::vec4 templatePanelBackColor { 0.8392f, 0.8392f, 0.8392f, 1 };
    static inline glm::vec4 templatePanelButtonColor { 1, 1, 1, 1 };
    static inline glm::vec4 templatePanelButtonTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 templatePanelScrollColor { 1, 1, 1, 1 };
    static inline glm::vec4 templatePanelButtonControlTypeColor { 1, 1, 1, 1 };
    static inline glm::vec4 templatePanelButtonControlTypeTextColor { 0, 0, 0, 1 };
    // In the defaults the active and inactive states differ in this back colour alone, white
    // against half grey. Text colour, sprite name and fill flag are the same for both, so giving
    // the two back colours one value would make the states look alike until a skin sets them
    // apart.
    static inline glm::vec4 templatePanelButtonTemplateSwitchActiveColor { 1, 1, 1, 1 };
    static inline glm::vec4 templatePanelButtonTemplateSwitchActiveTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 templatePanelButtonTemplateSwitchInactiveColor { 0.5f, 0.5f, 0.5f, 1 };
    static inline glm::vec4 templatePanelButtonTemplateSwitchInactiveTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 templatePanelButtonAssignmentSwitchActiveColor { 1, 1, 1, 1 };
    static inline glm::vec4 templatePanelButtonAssignmentSwitchActiveTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 templatePanelButtonAssignmentSwitchInactiveColor { 0.5f, 0.5f, 0.5f, 1 };
    static inline glm::vec4 templatePanelButtonAssignmentSwitchInactiveTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 templatePanelTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 windowBackColor { 0.8392f, 0.8392f, 0.8392f, 1 };
    static inline glm::vec4 windowTitleColor { 0.3882f, 0.4196f, 1, 1 };
    static inline glm::vec4 windowTitleTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 windowButtonOKColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowButtonOKTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 windowButtonCancelColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowButtonCancelTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 windowButtonOtherColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowButtonOtherTextColor { 0, 0, 0, 1 };
    // The two back colours go with the one windowToggleButtonTextColor, which is why
    // updateToggleButton takes a single text colour. A text colour that is unreadable on either
    // background spoils that state, so choose it against both.
    static inline glm::vec4 windowToggleButtonActiveColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowToggleButtonInactiveColor { 0.5f, 0.5f, 0.5f, 1 };
    static inline glm::vec4 windowToggleButtonTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 windowCheckBoxColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowCheckBoxCheckmarkColor { 0.5f, 0.5f, 0.5f, 1 };
    static inline glm::vec4 windowCheckBoxTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 windowInputFieldColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowInputFieldTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 windowInputFieldPlaceholderTextColor { 0, 0, 0, 1 };
    // A slider is coloured in three parts: back, fill and handle. Each part also has a sprite
    // name, but the store holds no fill flag and no margins for sliders.
    static inline glm::vec4 windowSliderBackColor { 0.8392f, 0.8392f, 0.8392f, 1 };
    static inline glm::vec4 windowSliderFillColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowSliderHandleColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 windowScrollRectangleColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowScrollBarBackgroundColor { 0.8392f, 0.8392f, 0.8392f, 1 };
    static inline glm::vec4 windowScrollBarForegroundColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowButtonOnScrollRectangleColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowButtonOnScrollRectangleTextColor { 0, 0, 0, 1 };
    // The word order differs from the neighbouring values, which begin with
    // windowCheckBoxOnScrollRectangle. This is the box colour of the same widget, and a search by
    // that prefix passes over it.
    static inline glm::vec4 windowCheckOnScrollRectangleBoxColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowCheckBoxOnScrollRectangleCheckmarkColor { 1, 1, 1, 1 };
    static inline glm::vec4 windowCheckBoxOnScrollRectangleTextColor { 0, 0, 0, 1 };
    // The right and down triangles are separate skin types with a colour each. The store has no
    // sprite name for either, so a skin can tint a triangle but has no value here with which to
    // swap its picture.
    static inline glm::vec4 windowToggleGroupTriangleRightColor { 0, 0, 0, 1 };
    static inline glm::vec4 windowToggleGroupTriangleDownColor { 0, 0, 0, 1 };
    static inline glm::vec4 contextMenuBackColor { 0.8392f, 0.8392f, 0.8392f, 1 };
    static inline glm::vec4 contextMenuButtonColor { 1, 1, 1, 1 };
    static inline glm::vec4 contextMenuButtonTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 contextMenuToggleButtonActiveColor { 1, 1, 1, 1 };
    static inline glm::vec4 contextMenuToggleButtonInactiveColor { 0.5f, 0.5f, 0.5f, 1 };
    static inline glm::vec4 contextMenuToggleButtonTextColor { 0, 0, 0, 1 };
    // The property menu keeps a full set of its own for widgets the window section also has, such
    // as buttons, check boxes, input fields and sliders. The defaults match the window's, but
    // nothing links them, so a skin that restyles both has to set both.
    static inline glm::vec4 propertyMenuBackColor { 0.8392f, 0.8392f, 0.8392f, 1 };
    static inline glm::vec4 propertyMenuButtonColor { 1, 1, 1, 1 };
    static inline glm::vec4 propertyMenuButtonTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 propertyMenuToggleButtonActiveColor { 1, 1, 1, 1 };
    static inline glm::vec4 propertyMenuToggleButtonInactiveColor { 0.5f, 0.5f, 0.5f, 1 };
    static inline glm::vec4 propertyMenuToggleButtonTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 propertyMenuCheckBoxColor { 1, 1, 1, 1 };
    static inline glm::vec4 propertyMenuCheckBoxCheckmarkColor { 0.5f, 0.5f, 0.5f, 1 };
    static inline glm::vec4 propertyMenuCheckBoxTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 propertyMenuInputFieldColor { 1, 1, 1, 1 };
    static inline glm::vec4 propertyMenuInputFieldTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 propertyMenuInputFieldPlaceholderTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 propertyMenuSliderBackColor { 0.8392f, 0.8392f, 0.8392f, 1 };
    static inline glm::vec4 propertyMenuSliderFillColor { 1, 1, 1, 1 };
    static inline glm::vec4 propertyMenuSliderHandleColor { 1, 1, 1, 1 };
    static inline glm::vec4 propertyMenuTextColor { 0, 0, 0, 1 };
    static inline glm::vec4 propertyMenuToggleGroupTriangleRightColor { 0, 0, 0, 1 };
    static inline glm::vec4 propertyMenuToggleGroupTriangleDownColor { 0, 0, 0, 1 };
    static inline glm::vec4 macroPanelActionBackgroundColor { 1, 0.8667f, 0.9176f, 1 };
    static inline glm::vec4 macroButtonAddActionNodeColor { 1, 1, 1, 1 };
    static inline glm::vec4 macroButtonAddActionNodeTextColor { 0, 0, 0, 1 };
    // Besides topPanelBackColor, this is the one default whose alpha is below 1. The other colours
    // start fully opaque.
    static inline glm::vec4 macroPanelActionAxisZoneBackgroundColor { 1, 0.7961f, 0.8471f, 0.9255f };
    static inline glm::vec4 macroSetterCheckBoxColor { 1, 1, 1, 1 };
    static inline glm::vec4 macroSetterCheckBoxCheckmarkColor { 1, 1, 1, 1 };
    static inline glm::vec4 macroSetterCheckBoxTextColor { 0, 0, 0, 1 };
    // Section topPanel: fill flags, integers, sprite names.
    static inline bool topPanelScreenButtonFillCenter { false };
    // The two top panel fill flags start false, while the fill flags of all the other sections
    // start true. Before a skin is loaded, these buttons are therefore the ones asked to be drawn
    // without their centre.
    static inline bool topPanelEditButtonFillCenter { false };
    // The spacing values exist for the top panel alone. They are signed and are kept apart from
    // the text margins: spacing concerns the layout of the buttons, margins the text inside one.
    static inline int32_t topPanelScreenButtonSpacingTop { 0 };
    static inline int32_t topPanelScreenButtonSpacingBottom { 0 };
    static inline int32_t topPanelScreenButtonSpacing { 0 };
    static inline int32_t topPanelEditButtonSpacingTop { 0 };
    static inline int32_t topPanelEditButtonSpacingBottom { 0 };
    static inline int32_t topPanelEditButtonSpacing { 0 };
    // Margins are stored as whole numbers and become floats when they reach setTextMargins. The
    // default 0 does not mean that nothing changes: the larger value wins, so a recorded inset of
    // 10 stays 10, but a recorded inset of -3 is raised to 0.
    static inline int32_t topPanelScreenButtonTextHorizontalMargin { 0 };
    static inline int32_t topPanelScreenButtonTextVerticalMargin { 0 };
    static inline int32_t topPanelEditButtonTextHorizontalMargin { 0 };
    static inline int32_t topPanelEditButtonTextVerticalMargin { 0 };
    // This is the name the skin asks for; the component's defaultSpriteName is the separate
    // fallback. Both start as the same text, so the two differ only once a skin or a component
    // sets its own.
    static inline std::string topPanelScreenButtonSpriteName { "UISprite" };
    static inline std::string topPanelEditButtonSpriteName { "UISprite" };
    // Section templatePanel: fill flags, integers, sprite names.
    static inline bool templatePanelButtonFillCenter { true };
    static inline bool templatePanelButtonControlTypeFillCenter { true };
    static inline bool templatePanelButtonTemplateSwitchActiveFillCenter { true };
    static inline bool templatePanelButtonTemplateSwitchInactiveFillCenter { true };
    static inline bool templatePanelButtonAssignmentSwitchActiveFillCenter { true };
    static inline bool templatePanelButtonAssignmentSwitchInactiveFillCenter { true };
    // One pair of margins serves all four sides of the text: horizontal for left and right,
    // vertical for top and bottom. A skin cannot give the left side a different margin from the
    // right.
    static inline int32_t templatePanelButtonTextHorizontalMargin { 0 };
    static inline int32_t templatePanelButtonTextVerticalMargin { 0 };
    static inline int32_t templatePanelButtonControlTypeTextHorizontalMargin { 0 };
    static inline int32_t templatePanelButtonControlTypeTextVerticalMargin { 0 };
    // The switch has a sprite name and a fill flag for each state but only this one pair of
    // margins, which applies to the active and the inactive text alike.
    static inline int32_t templatePanelButtonTemplateSwitchTextHorizontalMargin { 0 };
    static inline int32_t templatePanelButtonTemplateSwitchTextVerticalMargin { 0 };
    static inline int32_t templatePanelButtonAssignmentSwitchTextHorizontalMargin { 0 };
    static inline int32_t templatePanelButtonAssignmentSwitchTextVerticalMargin { 0 };
    static inline std::string templatePanelButtonSpriteName { "UISprite" };
    static inline std::string templatePanelButtonControlTypeSpriteName { "UISprite" };
    static inline std::string templatePanelButtonTemplateSwitchActiveSpriteName { "UISprite" };
    static inline std::string templatePanelButtonTemplateSwitchInactiveSpriteName { "UISprite" };
    static inline std::string templatePanelButtonAssignmentSwitchActiveSpriteName { "UISprite" };
    static inline std::string templatePanelButtonAssignmentSwitchInactiveSpriteName { "UISprite" };
    // Section window: fill flags, integers, sprite names.
    static inline bool windowButtonOKFillCenter { true };
    static inline bool windowButtonCancelFillCenter { true };
    static inline bool windowButtonOtherFillCenter { true };
    static inline bool windowToggleButtonActiveFillCenter { true };
    static inline bool windowToggleButtonInactiveFillCenter { true };
    static inline bool windowScrollRectangleFillCenter { true };
    static inline bool windowScrollBarBackgroundFillCenter { true };
    static inline bool windowScrollBarForegroundFillCenter { true };
    static inline bool windowButtonOnScrollRectangleFillCenter { true };
    static inline int32_t windowButtonOKTextHorizontalMargin { 0 };
    static inline int32_t windowButtonOKTextVerticalMargin { 0 };
    static inline int32_t windowButtonCancelTextHorizontalMargin { 0 };
    static inline int32_t windowButtonCancelTextVerticalMargin { 0 };
    static inline int32_t windowButtonOtherTextHorizontalMargin { 0 };
    static inline int32_t windowButtonOtherTextVerticalMargin { 0 };
    static inline int32_t windowCheckBoxTextHorizontalMargin { 0 };
    static inline int32_t windowCheckBoxTextVerticalMargin { 0 };
    static inline int32_t windowToggleButtonTextHorizontalMargin { 0 };
    static inline int32_t windowToggleButtonTextVerticalMargin { 0 };
    static inline int32_t windowInputFieldTextHorizontalMargin { 0 };
    static inline int32_t windowInputFieldTextVerticalMargin { 0 };
    static inline int32_t windowButtonOnScrollRectangleTextHorizontalMargin { 0 };
    static inline int32_t windowButtonOnScrollRectangleTextVerticalMargin { 0 };
    static inline int32_t windowCheckBoxOnScrollRectangleTextHorizontalMargin { 0 };
    static inline int32_t windowCheckBoxOnScrollRectangleTextVerticalMargin { 0 };
    static inline std::string windowButtonOKSpriteName { "UISprite" };
    static inline std::string windowButtonCancelSpriteName { "UISprite" };
    static inline std::string windowButtonOtherSpriteName { "UISprite" };
    static inline std::string windowToggleButtonActiveSpriteName { "UISprite" };
    static inline std::string windowToggleButtonInactiveSpriteName { "UISprite" };
    static inline std::string windowCheckBoxSpriteName { "UISprite" };
    // The mark is a second image on top of the box, so it has its own name here and its own
    // fallback, defaultCheckmarkName, on the component. Falling back to the box sprite would put a
    // second box where the mark belongs.
    static inline std::string windowCheckBoxCheckmarkSpriteName { "Checkmark" };
    static inline std::string windowInputFieldSpriteName { "InputFieldBackground" };
    static inline std::string windowSliderBackSpriteName { "UISprite" };
    static inline std::string windowSliderFillSpriteName { "UISprite" };
    static inline std::string windowSliderHandleSpriteName { "Knob" };
    static inline std::string windowScrollRectangleSpriteName { "UISprite" };
    static inline std::string windowScrollBarBackgroundSpriteName { "UISprite" };
    static inline std::string windowScrollBarForegroundSpriteName { "UISprite" };
    static inline std::string windowButtonOnScrollRectangleSpriteName { "UISprite" };
    static inline std::string windowCheckBoxOnScrollRectangleSpriteName { "UISprite" };
    static inline std::string windowCheckBoxOnScrollRectangleCheckmarkSpriteName { "Checkmark" };
    // Section contextMenu: fill flags, integers, sprite names.
    static inline bool contextMenuButtonFillCenter { true };
    static inline bool contextMenuToggleButtonActiveFillCenter { true };
    static inline bool contextMenuToggleButtonInactiveFillCenter { true };
    static inline int32_t contextMenuButtonTextHorizontalMargin { 0 };
    static inline int32_t contextMenuButtonTextVerticalMargin { 0 };
    static inline int32_t contextMenuToggleButtonTextHorizontalMargin { 0 };
    static inline int32_t contextMenuToggleButtonTextVerticalMargin { 0 };
    static inline std::string contextMenuButtonSpriteName { "UISprite" };
    static inline std::string contextMenuToggleButtonActiveSpriteName { "UISprite" };
    static inline std::string contextMenuToggleButtonInactiveSpriteName { "UISprite" };
    // Section propertyMenu: fill flags, integers, sprite names.
    static inline bool propertyMenuButtonFillCenter { true };
    static inline bool propertyMenuToggleButtonActiveFillCenter { true };
    static inline bool propertyMenuToggleButtonInactiveFillCenter { true };
    static inline int32_t propertyMenuButtonTextHorizontalMargin { 0 };
    static inline int32_t propertyMenuButtonTextVerticalMargin { 0 };
    static inline int32_t propertyMenuToggleButtonTextHorizontalMargin { 0 };
    static inline int32_t propertyMenuToggleButtonTextVerticalMargin { 0 };
    static inline int32_t propertyMenuCheckBoxTextHorizontalMargin { 0 };
    static inline int32_t propertyMenuCheckBoxTextVerticalMargin { 0 };
    static inline int32_t propertyMenuInputFieldTextHorizontalMargin { 0 };
    static inline int32_t propertyMenuInputFieldTextVerticalMargin { 0 };
    static inline std::string propertyMenuButtonSpriteName { "UISprite" };
    static inline std::string propertyMenuToggleButtonActiveSpriteName { "UISprite" };
    static inline std::string propertyMenuToggleButtonInactiveSpriteName { "UISprite" };
    static inline std::string propertyMenuCheckBoxSpriteName { "UISprite" };
    static inline std::string propertyMenuCheckBoxCheckmarkSpriteName { "Checkmark" };
    static inline std::string propertyMenuInputFieldSpriteName { "InputFieldBackground" };
    static inline std::string propertyMenuSliderBackSpriteName { "UISprite" };
    static inline std::string propertyMenuSliderFillSpriteName { "UISprite" };
    static inline std::string propertyMenuSliderHandleSpriteName { "Knob" };
    // Section macro: fill flags, integers, sprite names.
    static inline bool macroButtonAddActionNodeFillCenter { true };
    static inline int32_t macroButtonAddActionNodeTextHorizontalMargin { 0 };
    static inline int32_t macroButtonAddActionNodeTextVerticalMargin { 0 };
    static inline int32_t macroSetterCheckBoxTextHorizontalMargin { 0 };
    static inline int32_t macroSetterCheckBoxTextVerticalMargin { 0 };
    static inline std::string macroPanelActionBackgroundSpriteName { "UISprite" };
    static inline std::string macroButtonAddActionNodeSpriteName { "UISprite" };
    // The two macro backgrounds have a colour and a sprite name but no fill flag, unlike
    // macroButtonAddActionNode, which has all three. That is the pair of values
    // updateImageWithSprite accepts.
    static inline std::string macroPanelActionAxisZoneBackgroundSpriteName { "UISprite" };
    static inline std::string macroSetterCheckBoxSpriteName { "UISprite" };
    static inline std::string macroSetterCheckBoxCheckmarkSpriteName { "Checkmark" };

    // The loaded skin's identity.
    static inline std::string lastLoadedSkinName { "None" };
    // This starts as a real name while lastLoadedSkinName starts as "None". To tell whether a skin
    // has been loaded, the internal name is no guide, since it is filled in from the start.
    static inline std::string lastLoadedSkinInternalName { "whiteSkin" };
    static inline std::string lastLoadedSkinDefaultScreenBackground { "default" };
    static inline bool lastLoadedSkinDefaultParticleEnabled { true };
    // The separator of a colour's pieces.
    static constexpr char semicolon = ';';

    // The component.
    skinType type { skinType::TOP_PANEL };
    // The flags belong to the component, not to the store, so clearing one affects this widget
    // alone and survives a change of skin.
    bool updateColor { true };
    bool updateSkin { true };
    bool updateFillCenter { true };
    bool updateTextMargins { true };
    std::string defaultSpriteName { "UISprite" };
    std::string defaultCheckmarkName { "Checkmark" };
    std::string defaultInputFieldName { "InputFieldBackground" };
    std::string defaultKnobName { "Knob" };
    // Insets of the active text (of the field's text for input fields) and of the inactive
    // text (switches) or the placeholder (input fields), recorded at the first paint: left
    // and bottom are the lower-left offset, right and top the negated upper-right offset.
    float startTextLeftSpacing { 0 };
    // The sign is turned so that a positive number means space inside the edge on all four sides.
    // An upper-right offset of (-12, -5) is recorded as right 12 and top 5, and has to be negated
    // again when it is written back.
    float startTextRightSpacing { 0 };
    float startTextTopSpacing { 0 };
    float startTextBottomSpacing { 0 };
    float startInactiveTextLeftSpacing { 0 };
    float startInactiveTextRightSpacing { 0 };
    float startInactiveTextTopSpacing { 0 };
    float startInactiveTextBottomSpacing { 0 };
    // Recording must happen once, because painting writes the margins into the same offsets the
    // insets are read from. With a recorded inset of 10, a margin of 16 gives 16; if 16 were then
    // recorded, a later skin with margin 4 would stay at 16 instead of returning to 10.
    bool initialized { false };

    // Paints the widget; records the insets first when that was not done yet.
    void applySkin();
    // Records the text insets once.
    void init();
    // Each inset becomes the larger of its recorded value and the margin (horizontal for
    // left and right, vertical for top and bottom): a margin widens, never narrows.
    void setTextMargins(engine::RectTransform& RT, float HorizontalMargin, float VerticalMargin) const;
    // Same rule as setTextMargins, but on the inactive insets. With left 5, right 12, top 0 and
    // bottom 3 recorded, margins of 8 and 2 give 8, 12, 2 and 3, which means a lower-left offset
    // of (8, 3) and an upper-right offset of (-12, -2).
    void setInactiveTextMargins(
        engine::RectTransform& RT, float HorizontalMargin, float VerticalMargin) const;

    // The look comes in as arguments, so one painter can serve the button types of all sections.
    // The strings are references and can point straight at the store, so the store must not be
    // rewritten while a paint is running.
    void updateButton(glm::vec4 BackColor, glm::vec4 TextColor, bool FillCenter, int32_t HorizontalMargin,
        int32_t VerticalMargin, const std::string& SpriteName, const std::string& defaultSprite);
    // Takes the whole active set first, then the whole inactive set. Both states share the margins
    // and the one fallback sprite, though each text keeps its own recorded insets.
    void updateSwitch(glm::vec4 BackColorActive, glm::vec4 TextColorActive, bool FillCenterActive,
        const std::string& SpriteNameActive, glm::vec4 BackColorInactive, glm::vec4 TextColorInactive,
        bool FillCenterInactive, const std::string& SpriteNameInactive, int32_t HorizontalMargin,
        int32_t VerticalMargin, const std::string& defaultSprite);
    // Here the arguments are paired by kind, active then inactive, not grouped by state as in
    // updateSwitch. The colours are all the same type, so a call written in the other order
    // compiles and paints the wrong parts.
    void updateToggleButton(glm::vec4 BackColorActive, glm::vec4 BackColorInactive, glm::vec4 TextColor,
        bool FillCenterActive, bool FillCenterInactive, const std::string& SpriteNameActive,
        const std::string& SpriteNameInactive, int32_t HorizontalMargin, int32_t VerticalMargin,
        const std::string& defaultSprite);
    // Box and mark each come with a name and a fallback. There is no fill argument, in line with
    // the store, which has no fill flag for check boxes.
    void updateCheckBox(glm::vec4 backColor, glm::vec4 CheckmarkColor, glm::vec4 textColor,
        const std::string& backSpriteName, const std::string& checkmarkSprite, int32_t HorizontalMargin,
        int32_t VerticalMargin, const std::string& defaultBackSprite,
        const std::string& defaultCheckmarkSprite);
    // The placeholder takes the role the inactive text has in a switch: it has its own colour and
    // insets but shares the margins with the field's text.
    void updateInputField(glm::vec4 backColor, glm::vec4 textColor, glm::vec4 placeHolderColor,
        const std::string& backSpriteName, int32_t HorizontalMargin, int32_t VerticalMargin,
        const std::string& defaultBackSprite);

    // Painting reads the store at that moment, so a widget created after a skin was loaded comes
    // up in that skin with no repaint. An inactive widget may be repainted before this runs, which
    // is why recording the insets hangs on a flag and not on this call.
    void start() override;

private:
    // For values that are a colour and nothing else, such as topPanelBackColor and
    // windowBackColor, which have no sprite name or fill flag in the store.
    void updateImageColor(glm::vec4 color);
    void updateTextColor(glm::vec4 color);
    void updateRowLayout();
    void updateEditButtonFrame();
    // Unlike the button and check box painters, this one has no parameters for fallback names,
    // margins or fill.
    void updateSlider(glm::vec4 backColor, glm::vec4 fillColor, glm::vec4 handleColor,
        const std::string& backSprite, const std::string& fillSprite, const std::string& handleSprite);
    // Takes no arguments, as does updateScrollBar: the store has scroll rectangle and scroll bar
    // values in the window section only. A second set for another section would need parameters
    // like those of updateButton.
    void updateScrollRectangle();
    void updateScrollBar();
    void updateImageWithSprite(glm::vec4 color, const std::string& spriteName);

    // The five-step lookup: "NULL" clears the sprite, a name that nothing finds keeps it.
    void paintSprite(engine::ui::Image& image, const std::string& name, const std::string& fallback) const;
    // Being const, it can change the image but not the component's flags or recorded insets.
    // Callers that leave out withFill get true, so a widget without a fill value of its own has to
    // pass false explicitly.
    void paintImage(engine::ui::Image& image, glm::vec4 color, bool fillCenter, const std::string& name,
        const std::string& fallback, bool withFill = true) const;
    // Margins on a text's rectangle from the active or the inactive recorded insets.
    void marginsOn(
        engine::SceneObject* text, bool inactive, float HorizontalMargin, float VerticalMargin) const;
    // One log line naming the widget, its type and the part it lacks.
    void missing(std::string_view part) const;
};

} // namespace shell
