// The top-bar look editor: text, font, size, style, colours, image and custom look of one of the
// top bar's buttons.
#pragma once

#include "controls/IScreenButtonLookEditor.h"
#include "controls/ScreenButtonParam.h"
#include "documents/screenData.h"
#include "documents/template_.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Signal.h"
#include "engine/ui/FontLibrary.h"

#include <glm/vec4.hpp>
#include <memory>

class ResourcesManager;

namespace engine {
class Scene;
}

namespace engine::ui {
class HSVPicker;
class Image;
class InputField;
class Text;
class Toggle;
} // namespace engine::ui

// One instance, in the editor window, published in screenButtonEditParamScript (and to the
// top-bar buttons) when it awakes. Every change applies at once: to the live button, and for
// a navigation button with a screen record also to that record, which the project saves. The
// edit and show-top-bar buttons keep their look on the live button only; the project reads it
// back from there when it saves. A navigation button with no record is edited live only.
// Handlers do nothing while the editor is being filled (firstInit false). Main thread.
class ScreenButtonEditParam : public engine::Component, public IScreenButtonLookEditor {
public:
    static inline engine::Handle<ScreenButtonEditParam> screenButtonEditParamScript;

    // Style maximum of a fitted label, and the look off's font.
    static constexpr std::int32_t bestFitMaximum = 300;
    static constexpr const char* defaultFont = "Arial";
    // The image picker's canvas order over this window.
    static constexpr std::int32_t imagePickerOrder = 20;

    // Window parts (set by the builder).
    engine::Handle<engine::SceneObject> screenButtonParamWindow;
    engine::Handle<engine::ui::HSVPicker> picker;
    engine::Handle<engine::SceneObject> pickerPanel;
    engine::Handle<engine::ui::InputField> inputFieldText;
    engine::Handle<engine::ui::InputField> inputFieldFontSize;
    engine::Handle<engine::ui::Text> dropDownFont;
    engine::Handle<engine::ui::Toggle> autoResize;
    engine::Handle<engine::ui::Text> dropDownFontType;
    engine::Handle<engine::ui::Toggle> customizetoggle;
    engine::Handle<engine::SceneObject> shadingPanel;
    engine::Handle<engine::ui::Image> screenbuttonBackgroundImageColor;
    engine::Handle<engine::ui::Image> sceenbuttonTextColor;

    // Which colour the picker edits.
    bool imageEditON { false };
    bool textEditON { false };
    bool isEditButton { false };
    bool isShowTopBarButton { false };
    engine::Handle<ResourcesManager> RM;
    engine::Handle<engine::ui::Image> editedImage;
    engine::Handle<engine::ui::Text> editedText;
    std::shared_ptr<networkLayer::screenData> SD;
    // The live scene as a project when the editor opened: the look the edit and show-top-bar
    // buttons had then, which turning the custom look back on restores.
    std::shared_ptr<networkLayer::template_> currentTemplate;
    engine::Handle<ScreenButtonParam> SBP;
    engine::Handle<engine::ui::Image> pickerButtonImage;
    bool firstInit { false };

    void awake() override;
    void start() override;

    void Init(ScreenButtonParam& button) override;
    // Hides the window and the picker's panel.
    void ForceClose();
    void Initialised();

    void SendText();
    void SetFontSize();
    void SetFontType(engine::ui::Text* sender);
    void AutoFill();
    void SetFontStyle(engine::ui::Text* sender);
    void SetButtonColor(engine::ui::Image* buttonImage);
    void SetEditedImageColor(int);
    void SetEditedTextColor(int);
    void ImageSwap();
    void Customize();
    // The picker's colour changes while the editor is bound.
    void OnColorChanged(glm::vec4 color);

    // Closes the editor when there is one; what a project load or clear, the property window's
    // opening and edit mode's forced end call.
    static void forceCloseIfAny();

private:
    // Whether the edited button is a navigation button whose record takes the edits.
    bool writesRecord() const { return SD && !isEditButton && !isShowTopBarButton; }
    void showShading(bool notCustom);
    void applyCustomLook();
    void skinFlags(bool on);

    engine::ScopedConnection pickerConnection;
};

// The name the style list shows for a style.
const char* fontStyleName(engine::ui::FontStyle style);

// The editor's window "ScreenButtonEditWindow" under `canvas`, hidden, on its own layer: the
// text and size fields, the font and style lists, best fit, the custom-look toggle with the
// shading over the style controls, the two colour buttons, the image button, a close button,
// and the picker's panel "PickerPanel" with its own picker. Runs inside its own build scope.
ScreenButtonEditParam* buildScreenButtonEditWindow(engine::Scene& scene, engine::SceneObject* canvas);
