// The property window: the sections of the selected control's type, its label editors and the
// routing of the colour picker to whatever a colour swatch stands for.
#pragma once

#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Signal.h"

#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Light;
}
namespace engine::ui {
class Graphic;
class IColorPicker;
class Image;
class InputField;
class ScrollRect;
class Selectable;
class Text;
class Toggle;
} // namespace engine::ui

class EditParametersManager;

// On the scene object "TextEditPanel". Every change applies at once to the live scene objects
// of the selected control (Edit::contextualMenuParent); there is no OK or Cancel, and the
// project manager reads the objects back into the record when it saves.
//
// The window is set up once by InitialiseEditMenu (the rotation section's first frame); until
// then opening and closing it do nothing. Every target it edits is held by handle: a control,
// label, image, button or light destroyed meanwhile takes no colour and no edit. The editor
// sections are found on their section objects through editmode/IPropertySections.h and the
// action panel through editmode/ISimpleActionPanel.h; a section without its editor is shown
// unfilled. Main thread.
class EditTextPanel : public engine::Component {
public:
    using Section = engine::Handle<engine::SceneObject>;

    // The section objects, set when the window is built.
    Section textParam, activeTextParam, imageParam;
    Section buttonImageParam, toggleParam, panelParam, AddLinkedPanelParam, RepeatTriggerPressedParam;
    // The safety button's section (its editor sits on it).
    Section safetybuttonED;
    Section slider1DParam, gaugeParam, acceleroParam, slider2DParam, multiaxisParam;
    Section POVParam, PadParam, MousePadParam, MultiSwitchRendererParam;
    Section videoClipParam, webpClipParam, MeshRenderer3DParam, InventoryBlockParam;
    Section toScreenParam, commandParam, RotationParam, advancedImageParam;
    // Never shown or hidden by the window.
    Section MultiSwitchPositionParam;

    // The colour picker's panel and the picker on it (found under the panel when unset).
    engine::Handle<engine::SceneObject> pickerPanel;
    engine::Handle<engine::Component> picker;
    engine::Handle<engine::Component> slider1DEditData;
    engine::Handle<engine::Component> toggleEditData;
    // The title bar; each of its buttons closes the window.
    engine::Handle<engine::SceneObject> topPanel;
    engine::Handle<EditParametersManager> EPM;
    // The scroll view over the sections; each opening starts at its top.
    engine::Handle<engine::ui::ScrollRect> sectionsView;

    // Where picked colours go; at most one is set.
    bool textEditON { false };
    bool textActiveEditON { false };
    bool imageEditON { false };
    bool btnEditDisabledON { false };
    bool lightColorOn { false };
    engine::Handle<engine::Light> editedLight;
    // Called with every picked colour, before the mode's target takes it.
    std::function<void(glm::vec4)> colorCallback;

    engine::Handle<engine::RectTransform> parentRectTransform;
    engine::Handle<engine::RectTransform> panelRectTransform;

    static inline engine::Handle<EditTextPanel> staticEditTextPanel;
    static inline engine::Handle<engine::SceneObject> editTextMenu;
    static inline engine::Handle<engine::SceneObject> manager;
    static inline engine::Handle<engine::Component> pickerInit;
    // The swatch that opened the picker last; it shows every picked colour.
    static inline engine::Handle<engine::ui::Image> pickerButtonImage;
    static inline engine::Handle<engine::ui::Text> editedText;
    static inline engine::Handle<engine::ui::Text> editedActiveText;
    static inline engine::Handle<engine::ui::Graphic> editedImage;
    // Set (possibly empty): picked colours go to these images instead of editedImage.
    static inline std::optional<std::vector<engine::Handle<engine::ui::Image>>> editedImageList;
    static inline engine::Handle<engine::ui::Selectable> editedButton;
    static inline engine::Handle<engine::ui::InputField> inputFieldText, inputFieldFontSize;
    static inline engine::Handle<engine::ui::Text> dropDownFont, dropDownFontType;
    static inline engine::Handle<engine::ui::Toggle> autoResize;
    static inline engine::Handle<engine::ui::Image> textColor;
    static inline engine::Handle<engine::ui::InputField> inputFieldActiveText, inputFieldActiveFontSize;
    static inline engine::Handle<engine::ui::Text> dropDownActiveFont, dropDownActiveFontType;
    static inline engine::Handle<engine::ui::Toggle> autoResizeActive;
    static inline engine::Handle<engine::ui::Image> textColorActive;
    static inline engine::Handle<engine::ui::Image> imageColor;

    // One-time set-up; the rotation section calls it on its first frame.
    void InitialiseEditMenu();
    bool initialised() const { return initialised_; }

    // Wires the title bar's buttons to ForceClose and takes the two rectangles.
    void start() override;
    void onDestroy() override;

    // Opens the window for the selected control. With none (or one gone) the window stays
    // as it was and a line is logged.
    void ImportOldText();
    // Hides the window and the picker's panel; before InitialiseEditMenu it does nothing.
    void ForceClose();
    // Re-expresses the window's rectangle as anchors of its parent, with zero offsets.
    void SetAnchor();

    // The label editor, on editedText.
    void SendText();
    // A size that does not parse as an integer, or is below 1, is ignored.
    void SetFontSize();
    // `sender` is the chosen entry of the font or style list: its font (style) and text.
    void SetFontType(const engine::ui::Text* sender);
    void AutoFill();
    void SetFontStyle(const engine::ui::Text* sender);
    // The same on editedActiveText with the pressed/on label's widgets.
    void SendTextActive();
    void SetActiveFontSize();
    void SetActiveFontType(const engine::ui::Text* sender);
    void ActiveAutoFill();
    void SetActiveFontStyle(const engine::ui::Text* sender);

    // Point the picker at one target. The swatch that opened the picker last closes it when
    // used again; another swatch keeps it open and retargets it. The picker is moved to the
    // swatch's colour, which only a callback installed by SetColorCallback receives.
    void SetImageColor(engine::ui::Image* buttonImage, engine::ui::Graphic* image,
        std::optional<std::vector<engine::Handle<engine::ui::Image>>> imageList = std::nullopt);
    // The same; `callback` runs the next time the picker is closed.
    void SetImageColor(engine::ui::Image* buttonImage, engine::ui::Graphic* image,
        std::function<void()> callback,
        std::optional<std::vector<engine::Handle<engine::ui::Image>>> imageList = std::nullopt);
    void SetEditedTextColor(engine::ui::Image* buttonImage, engine::ui::Text* txt);
    void SetColorCallback(engine::ui::Image* buttonImage, std::function<void(glm::vec4)> callback);
    void SetButtonDisabledColor(engine::ui::Image* buttonImage, engine::ui::Selectable* btn);
    void SetLightColor(engine::ui::Image* buttonImage, engine::Light* edLight);
    void SetButtonColor(engine::ui::Image* buttonImage);
    // Without opening the picker: the num-th text (inactive ones counted) or image of the
    // selected control's tree becomes the target. An index beyond them clears the colour
    // modes, sets none and logs.
    void SetEditedTextColor(int num);
    void SetActiveEditedTextColor(int num);
    void SetEditedImageColor(int num);

    // What the picker's value-changed event runs.
    void onPickerColor(glm::vec4 color);

    // The picker the window routes, when there is one.
    engine::ui::IColorPicker* colorPicker() const;

private:
    enum class Mode { None, Image, Label, PressedLabel, Light, Disabled };
    // The picker, found under pickerPanel when unset, and subscribed to once.
    engine::ui::IColorPicker* findPicker();
    // Clears the five flags and colorCallback; the targets stay for the label editors.
    void forgetTarget();
    void setMode(Mode mode);
    // Steps 2 and 3 of every swatch operation.
    void openPickerFor(engine::ui::Image* buttonImage, std::function<void()> closeCallback);
    // The section table: shows the type's sections and runs their editors.
    void showSectionsFor(networkLayer::ctrlType type, engine::SceneObject& selected);
    void fillLabelEditors(engine::SceneObject& selected, networkLayer::ctrlType type);
    void wireTopPanel();

    bool initialised_ { false };
    bool topPanelWired_ { false };
    engine::ScopedConnection pickerConnection_;
    engine::Handle<engine::Component> subscribedPicker_;
};
