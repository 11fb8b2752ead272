// The desktop editor's layout: screens in a scene viewer, orientation and ratio choices, run/stop.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine::ui {
class AspectRatioFitter;
class Dropdown;
class InputField;
class LayoutElement;
class ScrollRect;
class Toggle;
} // namespace engine::ui

namespace shell {

class HardwareManager;

// The phone layout removes the whole desktop layout (`PCEditorBase`) when this component
// is created, so its handlers never run there; a scene that keeps the parts (no
// PCEditorBase set) can use them. The screens are laid out again through ProjectScreens
// after every change. Main thread.
class PCEditorUIManager : public engine::Component {
public:
    engine::Handle<engine::SceneObject> PCEditorBase;
    engine::Handle<engine::RectTransform> sceneViewer;
    engine::Handle<engine::SceneObject> leftPanel;
    engine::Handle<engine::ui::LayoutElement> leftPanelLayoutElement;
    engine::Handle<engine::ui::LayoutElement> rightPanelLayoutElement;
    float leftPanelLayoutElementMinWidth { 0 };
    float rightPanelLayoutElementMinWidth { 0 };
    engine::Handle<engine::SceneObject> ParamEditWindow;
    engine::Handle<engine::ui::ScrollRect> scrollRect;
    // 0 landscape, 1 portrait.
    engine::Handle<engine::ui::Dropdown> OrientationDropDown;
    // 0 ratio 1.333, 1 ratio 1.778, 2 the ratio field.
    engine::Handle<engine::ui::Dropdown> ResolutionDropDown;
    engine::Handle<engine::ui::InputField> ratioInputField;
    engine::Handle<engine::ui::AspectRatioFitter> aspectRatioEditorView;
    engine::Handle<engine::ui::Toggle> runStopToggle;
    engine::Handle<HardwareManager> HMScript;
    bool silentUpdateRatioField { false };

    void ScreenOrientationSelectionEPC();
    void ResoultionEditorPCChange();
    void RatioChanged();
    void RunStopProject();

    void awake() override;

private:
    bool portrait() const;
    // The ratio the viewer had before a custom ratio that is not a usable number.
    float currentRatio() const;
    void layOutScreens();
};

} // namespace shell
