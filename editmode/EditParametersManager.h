// The rotation section's component, which also owns the property window's label and image widgets.
#pragma once

#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {
class Camera;
class RectTransform;
} // namespace engine

namespace engine::ui {
class Image;
class InputField;
class Slider;
class Text;
class Toggle;
} // namespace engine::ui

// On the scene object "EditParametersManager", active from the start. On its first frame it
// initialises the property window (paramEditorMenu's EditTextPanel), which takes the widgets
// below from it then, and subscribes its sliders and the frame toggle.
//
// The rotation section shows the selected control's three Euler angles (degrees) in three
// fields and three sliders, in the control's own frame (localRotation on) or in world space.
// Every change goes at once to the control's scene object only; the record takes it on save.
// A slider change, and so every loading and typed angle that moves a slider, then nudges the
// control back until its drag zone lies inside its bounds: the whole "Canvas" for a panel,
// the main view "allView" for any other control. Main thread.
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

    // The three angles in degrees; their end of edit runs SetRotation.
    engine::Handle<engine::ui::InputField> rotationX, rotationY, rotationZ;
    // The three angles shifted by half a turn, over [0, 360]: the middle is angle 0.
    engine::Handle<engine::ui::Slider> rotationSliderX, rotationSliderY, rotationSliderZ;
    // Angles in the control's own frame, or in world space (one of the two is on).
    engine::Handle<engine::ui::Toggle> localRotation, globalRotation;

    // Found on the first frame: "Main Camera" (none for the app's screen-space UI, whose
    // points map straight to the screen) and the main view "allView".
    engine::Handle<engine::Camera> cam;
    engine::Handle<engine::RectTransform> allViewRect;
    // False while the fields are filled from the control, so that nothing writes back.
    bool allowSetAngle { true };

    // The angles shown now, in degrees.
    static inline glm::vec3 Angles { 0 };
    // The selected control's object, its drag zone and its record, from the last loading.
    static inline engine::Handle<engine::SceneObject> editedObjTransform;
    static inline engine::Handle<engine::RectTransform> dragZoneRectTransform;
    static inline std::shared_ptr<networkLayer::templateCtrl> editedObjCtrl;
    // The scene object "Canvas", a panel's bounds.
    static inline engine::Handle<engine::SceneObject> canvas;

    void start() override;

    // Loads the selected control (Edit::contextualMenuParent) into the section; the window
    // calls it at each opening, and a change of frame calls it again.
    void GetRotation();
    // Applies the angles the three fields hold; text that is no "en-US" float (comma
    // decimals, "NaN", infinities) leaves its angle alone.
    void SetRotation();
    // Puts Angles on the three sliders, which runs their handlers where a value changes.
    void setSliders();
    // Moves the edited control until its drag zone is back inside its bounds, each axis by
    // at most 16 measurements, then folds its rectangle into anchors (ProjectScreens).
    void verifyBounds();
    // Kept for the window's menu toggle, which needs nothing from here.
    void ActivateParamEditorMenuToggle() { }

    // The slider position that shows `angle`, and the angle a slider position shows.
    static float sliderValueOf(float angle);
    static float angleOfSlider(float value);
    // The object whose corners must stay in bounds: the nearest descendant named "Drag
    // Zone", else the object of the control's drag handle, else the control itself (always
    // for a model holder and a switch position).
    static engine::RectTransform* dragZoneOf(engine::SceneObject& control, networkLayer::ctrlType type);

private:
    void sliderMoved(int axis, float value);
    bool localFrame() const;
    void applyAngles();
    glm::vec3 readAngles() const;
    engine::ui::InputField* field(int axis) const;
    engine::ui::Slider* slider(int axis) const;
    // One axis's correction towards `edge` (a screen point on the bounds' edge); false when
    // nothing could be measured, in which case the rectangle is left as it was.
    bool correct(engine::RectTransform& rect, engine::RectTransform& parent, int axis, glm::vec2 edge,
        bool towardsMax) const;

    bool subscribed_ { false };
};
