// The rotation section's component, which also owns the property window's label and image widgets.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace engine::ui {
class Image;
class InputField;
class Text;
class Toggle;
} // namespace engine::ui

// On the scene object "EditParametersManager", active from the start. On its first frame it
// initialises the property window (paramEditorMenu's EditTextPanel), which takes the widgets
// below from it then. Main thread.
class EditParametersManager : public engine::Component {
public:
    // The label editor: text field, font-size field, font chooser label, best-fit toggle,
    // font-style chooser label and colour swatch; then the same for the pressed/on label.
    engine::Handle<engine::ui::InputField> inputFieldText;
    engine::Handle<engine::ui::InputField> inputFieldFontSize;
    engine::Handle<engine::ui::Text> dropDownFont;
    engine::Handle<engine::ui::Toggle> autoResize;
    engine::Handle<engine::ui::Text> dropDownFontType;
    engine::Handle<engine::ui::Image> textColor;
    engine::Handle<engine::ui::InputField> inputFieldActiveText;
    engine::Handle<engine::ui::InputField> inputFieldActiveFontSize;
    engine::Handle<engine::ui::Text> dropDownActiveFont;
    engine::Handle<engine::ui::Toggle> autoResizeActive;
    engine::Handle<engine::ui::Text> dropDownActiveFontType;
    engine::Handle<engine::ui::Image> textColorActive;
    // The image-colour section's swatch.
    engine::Handle<engine::ui::Image> imageColor;

    // The property window.
    engine::Handle<engine::SceneObject> paramEditorMenu;

    void start() override;

    // Loads the selected control's rotation into the section; the window calls it at each
    // opening. The angles themselves belong to the rotation editor, which fills this in.
    void GetRotation() { }
};
