// The small scene components of the shell's layout.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"

#include <string>

namespace engine::ui {
class EventSystem;
class ScrollRect;
class Toggle;
} // namespace engine::ui

namespace shell {

// On its first frame turns its rect's offsets into anchors relative to the parent's size.
// An axis along which the parent has no size keeps its offsets (no NaN anchors).
class SetAnchors : public engine::Component {
public:
    engine::Handle<engine::RectTransform> parentRectTransform;
    engine::Handle<engine::RectTransform> panelRectTransform;

    void start() override { SetAnchor(); }
    void SetAnchor();
};

// Switches one scroll view between two content panels.
class SwapContentPanels : public engine::Component {
public:
    engine::Handle<engine::ui::ScrollRect> scrollRect;
    engine::Handle<engine::SceneObject> templateContentPanel;
    engine::Handle<engine::SceneObject> assignmentContentPanel;

    void ActivateTemplateContent(engine::ui::Toggle& toggle);
    void ActivateAssignmentContent(engine::ui::Toggle& toggle);
};

class ToggleActive : public engine::Component {
public:
    void ToggleActivePanel();
};

class getEventSystem : public engine::Component {
public:
    static engine::ui::EventSystem* getCurrentEventSystem();
};

// Ends the app through the engine, so every component gets onApplicationQuit.
class ApplicationManager : public engine::Component {
public:
    void Quit();
};

// Keeps a rect square: width follows height. Starts on its second frame tick.
class AspectRatioCustomScript : public engine::Component {
public:
    engine::Handle<engine::RectTransform> rectTransform;
    float oldHeight { 0 };
    int numberOfUpdate { 0 };
    bool initialized { false };

    void AspectRatio();
    void update() override;
    void onRectTransformDimensionsChange() override;
};

// Brings an element of a scroll list into view when it is shown.
class AutoScrollDown : public engine::Component {
public:
    engine::Handle<engine::ui::ScrollRect> SR;
    engine::Handle<engine::RectTransform> SRRT;
    engine::Handle<engine::RectTransform> rectTrans;
    float scrollDelta { 50 };

    void awake() override;
    void onEnable() override { AutoScroll(rectTrans.get()); }
    void AutoScroll(engine::RectTransform* element);

private:
    void scrollStep(engine::RectTransform& element);
};

class AutoSetTextVerticalTruncate : public engine::Component { };

class EditMenuCont : public engine::Component {
public:
    engine::Handle<engine::SceneObject> menuContextual;
};

// Opens the privacy-policy page of the product's website. The site's address is a
// setting; while it is empty the button logs one line and does nothing.
class PrivacyPolicy : public engine::Component {
public:
    static inline std::string siteAddress;
    void PrivacyPolicyButtonClick();
};

struct CurrentBundleVersion {
    static inline const std::string version = "2.9.9.2";
};

// The scroll-wheel zoom of the desktop editor's scene view.
class PanZoomPanelScript : public engine::Component, public engine::ScrollHandler {
public:
    engine::Handle<engine::RectTransform> sceenviewer;
    engine::Handle<engine::RectTransform> panZoomPanelRT;
    float mouseScrolldelta { 0 };
    glm::vec2 oldPointerPos { 0 };
    glm::vec2 newPointerPos { 0 };

    void OnScroll(const engine::PointerEvent& eventData);
    void onScroll(engine::PointerEvent& event) override { OnScroll(event); }
};

} // namespace shell
