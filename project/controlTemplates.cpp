// Builders of the control object templates.
#include "project/controlTemplates.h"

#include "controls/AcceleroAngle.h"
#include "controls/DragPanel.h"
#include "controls/DragSetAsNewParent.h"
#include "controls/Edit.h"
#include "controls/EditDragRelay.h"
#include "controls/GaugesExtendedFunc.h"
#include "controls/InventoryTemplates.h"
#include "controls/ModelTemplates.h"
#include "controls/MousePad.h"
#include "controls/MouseZone.h"
#include "controls/MultiAxisSlider.h"
#include "controls/MultiSwitchRenderer.h"
#include "controls/POV.h"
#include "controls/Pad8.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/SafetyButton.h"
#include "controls/Slider2D.h"
#include "controls/VideoAspectRatioController.h"
#include "controls/WebpPlayerGO.h"
#include "controls/alphaHitTest.h"
#include "controls/buttonExtFunctions.h"
#include "controls/mouseScroll.h"
#include "controls/slider2DEditPanel.h"
#include "controls/sliderExtendedFunctions.h"
#include "controls/textExtendedFunctions.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "engine/RectTransform.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/PrefabManager.h"
#include "shell/WidgetBuilders.h"

#include <cmath>
#include <string>

namespace project {

namespace {

using Kind = shell::TemplatePart::Kind;
using engine::ui::TextAnchor;
namespace widgets = shell::widgets;

// Fills the PrefabManager with the object templates of the controls. Each template has a build
// function that creates a root with its components and named children in a given scene, then
// points the components' handles at those children. installControlTemplates assigns all of them
// and finally wraps each with withBridgeLinked, which needs the finished tree to find the Edit
// component. The object names are a contract: controlImageTable finds many of the painted parts by
// them. The default colours here stand until a record's colours are painted.
constexpr glm::vec4 kFace { 0.85f, 0.85f, 0.85f, 1 };
constexpr glm::vec4 kDark { 0.25f, 0.25f, 0.25f, 1 };

// The root of every control: a rect of the template's size with its drag handle.
engine::SceneObject* controlRoot(engine::Scene& scene, const char* name, glm::vec2 size)
{
    engine::SceneObject* root = scene.createUiObject(name);
    root->rectTransform()->setSizeDelta(size);
    // withBridgeLinked later looks for this DragPanel on the root and gives it to Edit. A builder
    // that wants its handle elsewhere creates the root itself, as the switch does.
    root->addComponent<DragPanel>();
    return root;
}

// Stretches the object over its parent.
void stretchOver(engine::SceneObject* o)
{
    auto* rt = o->rectTransform();
    // The anchors are the parent's two opposite corners and the offsets are distances from them,
    // so zero offsets make the rect equal to the parent at whatever size it takes.
    rt->setAnchors(glm::vec2(0), glm::vec2(1));
    rt->setOffsetMin(glm::vec2(0));
    rt->setOffsetMax(glm::vec2(0));
}

engine::ui::Image* image(engine::SceneObject* o, glm::vec4 color = kFace)
{
    auto* i = o->addComponent<engine::ui::Image>();
    i->setColor(color);
    return i;
}

// The anchors are shares of the parent's size. When both are the same point the part has no size
// of its own, so such callers set a size right after. It returns the object, not the image, so
// that more components can be added.
engine::SceneObject* imagePart(engine::Scene& scene, const char* name, engine::SceneObject* parent,
    glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec4 color = kFace)
{
    engine::SceneObject* o = widgets::panel(scene, name, parent, anchorMin, anchorMax);
    image(o, color);
    return o;
}

// The text is black to stand out on the light default face; the anchors are left to widgets::text.
engine::ui::Text* label(
    engine::Scene& scene, const char* name, engine::SceneObject* parent, const char* value)
{
    auto* t = widgets::text(scene, name, parent, value, 20, TextAnchor::MiddleCenter);
    t->setColor({ 0, 0, 0, 1 });
    return t;
}

// The media parts of push and toggle buttons: a video widget (on an active object, so it
// starts with the control), an animated-image widget (shown by its own players) and the
// hit test over the control's face. Both pictures take no touches of their own.
struct MediaWidgets {
    VideoAspectRatioController* video;
    WebpPlayerGO* webp;
};

// The face must already exist, since the hit test is given it here. In both callers the labels are
// made first, so the two widgets become the root's last children.
MediaWidgets addMediaWidgets(engine::Scene& scene, engine::SceneObject* root, engine::ui::Image* face)
{
    engine::SceneObject* video = widgets::panel(scene, "VideoPlayer", root, glm::vec2(0), glm::vec2(1));
    auto* videoWidget = video->addComponent<VideoAspectRatioController>();
    engine::SceneObject* webp = widgets::panel(scene, "WebpPlayer", root, glm::vec2(0), glm::vec2(1));
    // The picture covers the whole root, so without this it would take the presses meant for the
    // button.
    webp->addComponent<engine::ui::RawImage>()->setRaycastTarget(false);
    webp->addComponent<engine::ui::AspectRatioFitter>();
    auto* webpWidget = webp->addComponent<WebpPlayerGO>();
    webp->setActive(false);
    // Only the first place of the list is filled, since these controls have one face; the safety
    // button fills three.
    root->addComponent<alphaHitTest>()->images[0] = face;
    return { videoWidget, webpWidget };
}

shell::ObjectTemplate buttonTemplate()
{
    shell::ObjectTemplate t;
    t.name = "buttonPrefab";
    // These names repeat the ones given to the objects in build, so a rename has to change both.
    t.parts = { { "Label", Kind::Text }, { "LabelActive", Kind::Text } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "buttonPrefab", { 160, 80 });
        // The root's own image is the normal face and the button's target graphic.
        // controlImageTable reaches it through normalImage, not by a name.
        auto* normal = image(root);
        auto* button = root->addComponent<engine::ui::Button>();
        button->setTargetGraphic(normal);
        auto* ext = root->addComponent<buttonExtFunctions>();
        root->addComponent<Edit>();
        engine::SceneObject* pressed
            = imagePart(scene, "PressedImage", root, glm::vec2(0), glm::vec2(1), kDark);
        // The pressed face covers the whole root, so it must start hidden or it would hide the
        // normal one. The pressed label starts hidden for the same reason.
        pressed->setActive(false);
        auto* normalText = label(scene, "Label", root, "Button");
        auto* pressedText = label(scene, "LabelActive", root, "Pressed");
        pressedText->object()->setActive(false);
        ext->normalImage = normal;
        ext->pressedImage = pressed->getComponent<engine::ui::Image>();
        ext->normalText = normalText;
        ext->buttonPressedText = pressedText;
        // Both txt and normalText refer to the label of the normal state.
        ext->txt = normalText;
        const MediaWidgets media = addMediaWidgets(scene, root, normal);
        ext->VARC = media.video;
        ext->webpPlayerControllerGO = media.webp;
        return root;
    };
    return t;
}

shell::ObjectTemplate toggleTemplate()
{
    shell::ObjectTemplate t;
    t.name = "togglePrefab";
    t.parts = { { "Label", Kind::Text }, { "LabelActive", Kind::Text } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "togglePrefab", { 160, 80 });
        auto* toggle = root->addComponent<engine::ui::Toggle>();
        auto* ext = root->addComponent<toggleButtonExtendedFunctions>();
        root->addComponent<Edit>();
        // Unlike the push button, the toggle has no image on its root. Its face is this child,
        // which controlImageTable finds by the name "Background".
        engine::SceneObject* background = imagePart(scene, "Background", root, glm::vec2(0), glm::vec2(1));
        // Covers the middle 80% in both directions, 128 by 64 of the 160 by 80 root, so the
        // background stays visible as a border.
        engine::SceneObject* check
            = imagePart(scene, "Checkmark", root, { 0.1f, 0.1f }, { 0.9f, 0.9f }, kDark);
        toggle->setTargetGraphic(background->getComponent<engine::ui::Image>());
        toggle->setGraphic(check->getComponent<engine::ui::Image>());
        auto* normal = label(scene, "Label", root, "Toggle");
        auto* active = label(scene, "LabelActive", root, "Pressed");
        active->object()->setActive(false);
        ext->toggle = toggle;
        ext->labelTxt = normal;
        ext->labelActiveTxt = active;
        ext->backgroundImg = background->getComponent<engine::ui::Image>();
        ext->checkmarkImg = check->getComponent<engine::ui::Image>();
        // The animated image shows the toggle's normal loop only: nothing drives it.
        ext->VARC = addMediaWidgets(scene, root, background->getComponent<engine::ui::Image>()).video;
        return root;
    };
    return t;
}

shell::ObjectTemplate sliderTemplate()
{
    shell::ObjectTemplate t;
    t.name = "sliderPrefab";
    t.parts = { { "Slider", Kind::Slider } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "sliderPrefab", { 400, 60 });
        auto* ext = root->addComponent<sliderExtendedFunctions>();
        root->addComponent<Edit>();
        auto* slider = widgets::slider(scene, "Slider", root);
        // The relays sit on the inner slider, not on the root, because the slider covers the root
        // and the presses land there.
        slider->object()->addComponent<sliderPointerRelay>();
        slider->object()->addComponent<EditDragRelay>();
        // Belongs to the slider's object, so it governs the slider and what is below it, but not
        // the root.
        ext->canvasGroup = slider->object()->addComponent<engine::ui::CanvasGroup>();
        // The slider follows the root's rect from here on, so resizing the control needs only the
        // root.
        stretchOver(slider->object());
        return root;
    };
    return t;
}

// A slider that takes no touches: the server moves it.
shell::ObjectTemplate gaugeTemplate()
{
    shell::ObjectTemplate t;
    t.name = "gaugePrefab";
    t.parts = { { "Slider", Kind::Slider } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "gaugePrefab", { 400, 60 });
        auto* gauge = root->addComponent<GaugesExtendedFunc>();
        root->addComponent<Edit>();
        auto* slider = widgets::slider(scene, "Slider", root);
        // Stops the user from moving the slider; the value can still be set from code, through the
        // baseSlider handle given to the gauge below.
        slider->setInteractable(false);
        slider->object()->addComponent<EditDragRelay>();
        stretchOver(slider->object());
        // The gauge component sits on the root and reaches the slider only through this handle.
        gauge->baseSlider = slider;
        return root;
    };
    return t;
}

// Edit mode's show and hide buttons of the sliding panel, both hidden until edit mode starts.
void addSlidingPanelButtons(
    engine::Scene& scene, engine::SceneObject* root, engine::SceneObject* panel, engine::SceneObject* pad)
{
    auto* edit = root->addComponent<slider2DEditPanel>();
    edit->panelToEnable = panel->handle();
    edit->sl2D = pad->handle();
    // The click listeners hold a handle, not a raw pointer, and ask it again on each click. If the
    // component is gone by then, the click does nothing.
    engine::Handle<slider2DEditPanel> target(edit);
    // Both buttons get the same place in the root's top right corner: 86 wide and 32 high, 4 away
    // from the edges. They cover each other exactly, so only one should be active at a time.
    const auto place = [&](const char* name, const char* label, void (slider2DEditPanel::*op)()) {
        engine::ui::Button* b = widgets::button(scene, name, root, label);
        auto* rt = b->object()->rectTransform();
        rt->setAnchors({ 1, 1 }, { 1, 1 });
        rt->setOffsetMin({ -90, -36 });
        rt->setOffsetMax({ -4, -4 });
        b->onClick.addListener([target, op] {
            if (slider2DEditPanel* p = target.get())
                (p->*op)();
        });
        // Hidden only after the listener is attached; the returned handle is what
        // slider2DEditPanel uses to reach the button later.
        b->object()->setActive(false);
        return b->object()->handle();
    };
    edit->showPanelBtn = place("ShowPanelButton", "Show", &slider2DEditPanel::enable);
    edit->hidePanelBtn = place("HidePanelButton", "Hide", &slider2DEditPanel::disable);
}

shell::ObjectTemplate slider2DTemplate()
{
    shell::ObjectTemplate t;
    t.name = "slider2DPrefab";
    // The tree is root, pad, handle, sliding panel, third-axis panel, each below the one before.
    // slider2DPadOf expects the pad directly below the root, and padHandle expects the handle to
    // be the pad's first child.
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "slider2DPrefab", { 300, 300 });
        image(root);
        auto* layout = root->addComponent<engine::ui::LayoutElement>();
        root->addComponent<Edit>();
        root->addComponent<DragSetAsNewParent>();
        engine::SceneObject* pad
            = widgets::panel(scene, "Pad", root, glm::vec2(0), glm::vec2(1), { 10, 10 }, { -10, -10 });
        // Counted from its top-left corner; the offsets again, so the margin stays even.
        pad->rectTransform()->setPivot({ 0, 1 });
        // With a margin the pad is 20 smaller than the root, so the new pivot alone would shift it
        // by 10 to the left and up. Setting the offsets again restores 280 by 280 in the middle of
        // the 300 by 300 root.
        pad->rectTransform()->setOffsetMin({ 10, 10 });
        pad->rectTransform()->setOffsetMax({ -10, -10 });
        image(pad, { 0.7f, 0.7f, 0.7f, 1 });
        auto* slider = pad->addComponent<Slider2D>();
        pad->addComponent<EditDragRelay>();
        slider->canvasGroup = pad->addComponent<engine::ui::CanvasGroup>();
        engine::SceneObject* handle = widgets::panel(scene, "Handle", pad, glm::vec2(0.5f), glm::vec2(0.5f));
        handle->rectTransform()->setSizeDelta({ 60, 60 });
        image(handle, kDark);
        // A child of the handle, so it travels with the handle as that moves over the pad.
        engine::SceneObject* sliding
            = widgets::panel(scene, "SlidingPanel", handle, glm::vec2(0.5f), glm::vec2(0.5f));
        sliding->rectTransform()->setSizeDelta({ 300, 300 });
        // The anchors are the handle's centre, so with this pivot the panel's top-left corner sits
        // there and the panel extends to the right and down.
        sliding->rectTransform()->setPivot({ 0, 1 });
        // Clear: it only carries the controls placed on the pad, and shows under the finger.
        engine::SceneObject* third
            = imagePart(scene, "ThirdAxisPanel", sliding, glm::vec2(0), glm::vec2(1), glm::vec4(0));
        // Starts hidden. The edit buttons added below are given this same object as the panel to
        // enable.
        third->setActive(false);
        slider->thirdAxisPanel = third;
        slider->layoutElement = layout;
        slider->slidingPanelRT = sliding->rectTransform();
        // Needs the third-axis panel and the pad, so it comes after both have been created.
        addSlidingPanelButtons(scene, root, third, pad);
        return root;
    };
    return t;
}

shell::ObjectTemplate panelTemplate()
{
    shell::ObjectTemplate t;
    t.name = "panelPrefab";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "panelPrefab", { 400, 300 });
        auto* ext = root->addComponent<PanelExtendedFunc>();
        root->addComponent<Edit>();
        root->addComponent<DragSetAsNewParent>();
        // Must be a direct child with this name, because contentPanelsOf finds it that way. The
        // panel's picture is on it, not on the root.
        engine::SceneObject* content = imagePart(scene, "ContentPanel", root, glm::vec2(0), glm::vec2(1));
        // Both layout groups are present but disabled, so children keep the places they are given.
        // The two would arrange the same children, so at most one should be enabled at a time.
        content->addComponent<engine::ui::HorizontalLayoutGroup>()->setEnabled(false);
        content->addComponent<engine::ui::VerticalLayoutGroup>()->setEnabled(false);
        content->addComponent<engine::ui::ToggleGroup>()->setEnabled(false);
        ext->contentPanel = content;
        return root;
    };
    return t;
}

shell::ObjectTemplate imageTemplate()
{
    shell::ObjectTemplate t;
    t.name = "imagePrefab";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "imagePrefab", { 200, 200 });
        // The image is on the root itself because controlImageTable looks for this type's picture
        // there.
        image(root, glm::vec4(1));
        root->addComponent<Edit>();
        return root;
    };
    return t;
}

shell::ObjectTemplate textTemplate()
{
    shell::ObjectTemplate t;
    t.name = "textPrefab";
    t.parts = { { "Text", Kind::Text } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "textPrefab", { 300, 80 });
        // Alpha 0 makes the background invisible at first, yet the image exists, so the record's
        // background colour has something to be painted on.
        image(root, { 1, 1, 1, 0 });
        root->addComponent<textExtendedFunctions>();
        root->addComponent<Edit>();
        label(scene, "Text", root, "Text");
        return root;
    };
    return t;
}

shell::ObjectTemplate povTemplate()
{
    shell::ObjectTemplate t;
    t.name = "POVPrefab";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "POVPrefab", { 240, 240 });
        // This object carries the background image under the name the table uses. The component
        // and the moving parts are one level further down, in the hat area.
        engine::SceneObject* outer = imagePart(scene, "POV", root, glm::vec2(0), glm::vec2(1));
        engine::SceneObject* hat = widgets::panel(scene, "HatArea", outer, glm::vec2(0), glm::vec2(1));
        // Directions are counted from the hat's top-left corner.
        hat->rectTransform()->setPivot({ 0, 1 });
        // Invisible, but gives the hat area a surface that takes the presses over the whole
        // control.
        image(hat, glm::vec4(0));
        auto* pov = hat->addComponent<POV>();
        hat->addComponent<EditDragRelay>();
        pov->canvasGroup = hat->addComponent<engine::ui::CanvasGroup>();
        // Edit sits two levels below the root here, so withBridgeLinked points its menu parent
        // back to the root.
        hat->addComponent<Edit>();
        // The middle image spans 15% to 85%, 168 of the 240 units, and the centre image 40% to
        // 60%, 48 units. Anchored by shares, both keep their proportions when the control is
        // resized.
        pov->middleRectrans = imagePart(
            scene, "MiddleImage", hat, { 0.15f, 0.15f }, { 0.85f, 0.85f }, { 0.7f, 0.7f, 0.7f, 1 })
                                  ->rectTransform();
        pov->centerRectrans
            = imagePart(scene, "CenterImage", hat, { 0.4f, 0.4f }, { 0.6f, 0.6f }, { 0.5f, 0.5f, 0.5f, 1 })
                  ->rectTransform();
        // A fixed size, so that moving it keeps its size.
        engine::SceneObject* handle = imagePart(scene, "Handle", hat, { 0.5f, 0.5f }, { 0.5f, 0.5f }, kDark);
        handle->rectTransform()->setSizeDelta({ 24, 36 });
        pov->handleRectTransform = handle->rectTransform();
        return root;
    };
    return t;
}

shell::ObjectTemplate multiAxisTemplate()
{
    shell::ObjectTemplate t;
    t.name = "multiAxisPrefab";
    t.parts = { { "PercentageText1", Kind::Text }, { "PercentageText2", Kind::Text },
        { "PercentageText3", Kind::Text } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "multiAxisPrefab", { 300, 300 });
        engine::SceneObject* back = imagePart(scene, "MultiAxis", root, glm::vec2(0), glm::vec2(1));
        engine::SceneObject* area = widgets::panel(scene, "AxisArea", back, glm::vec2(0), glm::vec2(1));
        // Clear, so that presses anywhere in the area reach the slider.
        image(area, glm::vec4(0));
        // The slider, its canvas group and Edit are all on the area, not on the root, so
        // withBridgeLinked has to link Edit back to the root.
        auto* axes = area->addComponent<MultiAxisSlider>();
        area->addComponent<EditDragRelay>();
        axes->canvasGroup = area->addComponent<engine::ui::CanvasGroup>();
        area->addComponent<Edit>();
        // An equilateral triangle of side 240 around the centroid, corner 1 on top, corner 2
        // right of corner 3; each bar runs from its corner to the centroid.
        const glm::vec2 centroid { 0, -20 };
        // The distance from a corner of the triangle to its centroid is the side divided by the
        // square root of 3, here about 138.6. It is also the length of each bar.
        const float length = 240.0f / std::sqrt(3.0f);
        const float towards[] = { 0, 120, 240 };
        for (int i = 0; i < 3; ++i) {
            // Object names count from 1 while the component's arrays count from 0: "Panel1" is
            // bars[0].
            const std::string n = std::to_string(i + 1);
            const float t = glm::radians(towards[i]);
            // Sine gives x and cosine gives y, so the angles run clockwise from straight up. The
            // corners come out at about (0, 118.6), (120, -89.3) and (-120, -89.3).
            const glm::vec2 corner = centroid + length * glm::vec2(std::sin(t), std::cos(t));
            engine::SceneObject* bar
                = imagePart(scene, ("Panel" + n).c_str(), area, glm::vec2(0.5f), glm::vec2(0.5f));
            // The pivot is the middle of the bar's left end, so the position below puts that end
            // on the corner and the rotation turns the bar around it. A centred pivot would lay
            // the bar across the corner.
            bar->rectTransform()->setPivot({ 0, 0.5f });
            bar->rectTransform()->setSizeDelta({ length, 20 });
            bar->transform().setLocalPosition(glm::vec3(corner, 0));
            const glm::vec2 inward = centroid - corner;
            // Turns the bar's long side towards the centroid: bar 1 by -90 degrees, straight down,
            // bar 2 by 150 and bar 3 by 30.
            bar->transform().setLocalEulerAngles({ 0, 0, glm::degrees(std::atan2(inward.y, inward.x)) });
            // A child of the bar, so it shares the bar's rotation. It starts at full length, and
            // MultiAxisSlider gets its rect through `fills`.
            engine::SceneObject* fill = imagePart(
                scene, ("Fill" + n).c_str(), bar, glm::vec2(0), glm::vec2(1), { 0.3f, 0.6f, 1, 1 });
            axes->bars[i] = bar->rectTransform();
            axes->fills[i] = fill->rectTransform();
            // Marks the first 2% of the bar, about 2.8 units, at the corner end.
            imagePart(scene, ("Zero" + n).c_str(), bar, { 0, 0 }, { 0.02f, 1 }, kDark);
            auto* pct = widgets::text(scene, "PercentageText" + n, area, "0%", 18, TextAnchor::MiddleCenter);
            auto* prt = pct->object()->rectTransform();
            // Puts the three texts side by side along the bottom: shares 0.05 to 0.31, 0.37 to
            // 0.63 and 0.69 to 0.95, with gaps of 0.06. They belong to the area, not to the bars,
            // so they stay upright.
            const float x0 = 0.05f + 0.32f * static_cast<float>(i);
            prt->setAnchors({ x0, 0.02f }, { x0 + 0.26f, 0.1f });
            axes->percentageTexts[i] = pct;
        }
        // Made after the bars and placed at the area's centre. That is 20 units above the
        // centroid, which lies at (0, -20).
        engine::SceneObject* handle
            = imagePart(scene, "Handle", area, glm::vec2(0.5f), glm::vec2(0.5f), kDark);
        handle->rectTransform()->setSizeDelta({ 30, 30 });
        axes->handleRectTransform = handle->rectTransform();
        return root;
    };
    return t;
}

shell::ObjectTemplate safetyButtonTemplate()
{
    shell::ObjectTemplate t;
    t.name = "safetyButton";
    t.parts = { { "Label", Kind::Text } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "safetyButton", { 400, 80 });
        root->addComponent<Edit>();
        auto* b = root->addComponent<SafetyButton>();
        b->canvasGroup = root->addComponent<engine::ui::CanvasGroup>();
        engine::SceneObject* face = widgets::panel(scene, "Face", root, glm::vec2(0), glm::vec2(1));
        // Positions on the button are counted from its top-left corner.
        face->rectTransform()->setPivot({ 0, 1 });
        face->rectTransform()->setOffsetMin(glm::vec2(0));
        face->rectTransform()->setOffsetMax(glm::vec2(0));
        // SafetyButton works with this face's rect, so the images, hints, label and handle are all
        // made as its children and share its coordinates.
        b->safetyBtnRT = face->rectTransform();
        b->lockedImage = imagePart(scene, "LockedImage", face, glm::vec2(0), glm::vec2(1), kDark)
                             ->getComponent<engine::ui::Image>();
        b->unlockedImage = imagePart(scene, "UnlockedImage", face, glm::vec2(0), glm::vec2(1))
                               ->getComponent<engine::ui::Image>();
        // The second value is a horizontal span, not a size: x is the left anchor and y the right
        // one. On the 400 by 80 button a hint is 100 wide and 32 high, at the left or the right
        // end.
        const std::pair<const char*, glm::vec2> hints[] = { { "UnlockLeft", { 0, 0.25f } },
            { "UnlockRight", { 0.75f, 1 } }, { "LockLeft", { 0, 0.25f } }, { "LockRight", { 0.75f, 1 } } };
        // Must keep the order of the hints above, since the loop pairs them by index.
        engine::Handle<engine::ui::Image>* slots[]
            = { &b->unlockLeftImage, &b->unlockRightImage, &b->lockLeftImage, &b->lockRightImage };
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject* hint = imagePart(scene, hints[i].first, face, { hints[i].second.x, 0.3f },
                { hints[i].second.y, 0.7f }, { 0.4f, 0.8f, 0.4f, 0.6f });
            // The unlock and lock hints lie on the same places, so all four start hidden.
            hint->setActive(false);
            *slots[i] = hint->getComponent<engine::ui::Image>();
        }
        b->txt = label(scene, "Label", face, "Safety");
        // Anchored to the face's top-left corner, so its position is counted from the same point
        // as positions on the face.
        engine::SceneObject* handle
            = imagePart(scene, "Handle", face, { 0, 1 }, { 0, 1 }, { 0.2f, 0.2f, 0.6f, 1 });
        handle->rectTransform()->setSizeDelta({ 80, 80 });
        // Gives the handle its way back to the button, since the handle is an object of its own.
        handle->addComponent<SafetyButtonHandle>()->safetyButtonScript = b;
        handle->setActive(false);
        // The only link to the handle's image: safetyHandle in the image table goes through this
        // rect.
        b->handleRT = handle->rectTransform();
        auto* hit = root->addComponent<alphaHitTest>();
        // Takes handles to all three images, so it comes after they exist. The handle belongs to
        // the list although it starts hidden.
        hit->images = { b->unlockedImage, b->lockedImage, handle->getComponent<engine::ui::Image>() };
        return root;
    };
    return t;
}

shell::ObjectTemplate pad8Template()
{
    shell::ObjectTemplate t;
    t.name = "pad8Prefab";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "pad8Prefab", { 240, 240 });
        // The pad finds it on its grandparent on its first frame.
        root->addComponent<engine::ui::LayoutElement>();
        // The depth matters: with "Pad8" between them, the root is the grandparent of "PadArea".
        // Another level in between would put the layout element out of the pad's reach.
        engine::SceneObject* outer = imagePart(scene, "Pad8", root, glm::vec2(0), glm::vec2(1));
        engine::SceneObject* area = widgets::panel(scene, "PadArea", outer, glm::vec2(0), glm::vec2(1));
        // Directions and the middle's resting place are counted from the top-left corner.
        area->rectTransform()->setPivot({ 0, 1 });
        image(area, glm::vec4(0));
        auto* pad = area->addComponent<Pad8>();
        area->addComponent<EditDragRelay>();
        pad->canvasGroup = area->addComponent<engine::ui::CanvasGroup>();
        area->addComponent<Edit>();
        engine::SceneObject* middle
            = imagePart(scene, "MiddleImage", area, { 0, 1 }, { 0, 1 }, { 0.7f, 0.7f, 0.7f, 1 });
        middle->rectTransform()->setSizeDelta({ 160, 160 });
        // The centre of the 240 by 240 area counted from its top-left corner, where y runs
        // negative going down. The value is fixed, so a different template size needs a different
        // one here.
        middle->transform().setLocalPosition({ 120, -120, 0 });
        // A child of the middle image, so it moves along when the middle image is moved.
        engine::SceneObject* handle
            = imagePart(scene, "Handle", middle, glm::vec2(0.5f), glm::vec2(0.5f), kDark);
        handle->rectTransform()->setSizeDelta({ 40, 40 });
        pad->middleRectrans = middle->rectTransform();
        pad->handleRectTransform = handle->rectTransform();
        return root;
    };
    return t;
}

// Anchors the object over a share of its parent.
engine::SceneObject* spanning(engine::SceneObject* o, glm::vec2 anchorMin, glm::vec2 anchorMax)
{
    // Zero offsets make the edges fall exactly on the anchors, so the object keeps its share of
    // the parent at different sizes. stretchOver is the case of the full share.
    auto* rt = o->rectTransform();
    rt->setAnchors(anchorMin, anchorMax);
    rt->setOffsetMin(glm::vec2(0));
    rt->setOffsetMax(glm::vec2(0));
    return o;
}

shell::ObjectTemplate acceleroTemplate()
{
    shell::ObjectTemplate t;
    t.name = "acceleroPrefab";
    t.parts = { { "SliderX", Kind::Slider }, { "SliderZ", Kind::Slider } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "acceleroPrefab", { 300, 120 });
        // The bars let touches through: an invisible face takes the presses of edit mode.
        image(root, glm::vec4(0));
        auto* tilt = root->addComponent<AcceleroAngle>();
        root->addComponent<Edit>();
        const auto bar = [&](const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax) {
            // The slider's name becomes the bar's name, which the factory code and the image table
            // use to tell the two bars apart.
            auto* slider = widgets::slider(scene, name, root);
            spanning(slider->object(), anchorMin, anchorMax);
            // The bars only show the values.
            slider->setInteractable(false);
            return slider;
        };
        // Each bar takes 45% of the height, Z on top. Of the 120 units that is 54 for each bar and
        // a gap of 12 between them.
        auto* z = bar("SliderZ", { 0, 0.55f }, { 1, 1 });
        auto* x = bar("SliderX", { 0, 0 }, { 1, 0.45f });
        tilt->sliderX = x;
        tilt->sliderZ = z;
        const auto imageBelow = [](engine::ui::Slider* s, const char* name) {
            // Searches below one slider and not below the root, because the parts have the same
            // names in both bars. A missing part gives null, which leaves that handle empty.
            engine::SceneObject* o = s->object()->findPart(name);
            return o ? o->getComponent<engine::ui::Image>() : nullptr;
        };
        tilt->XAxisFillImage = imageBelow(x, "Fill");
        tilt->XAxisBackgroundImage = imageBelow(x, "Background");
        tilt->ZAxisFillImage = imageBelow(z, "Fill");
        tilt->ZAxisBackgroundImage = imageBelow(z, "Background");
        return root;
    };
    return t;
}

shell::ObjectTemplate mousePadTemplate()
{
    shell::ObjectTemplate t;
    t.name = "mousePad";
    t.parts = { { "LeftButton", Kind::Button }, { "MiddleButton", Kind::Button },
        { "RightButton", Kind::Button }, { "X1Button", Kind::Button }, { "X2Button", Kind::Button } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "mousePad", { 400, 300 });
        auto* pad = root->addComponent<MousePad>();
        // The root's own image is the pad's background. The factory and the image table both reach
        // it through this handle, not by a name.
        pad->background = image(root);
        root->addComponent<Edit>();
        // Positions on the area and the strip are counted from their top-left corners.
        engine::SceneObject* area
            = imagePart(scene, "MouseZone", root, { 0.02f, 0.22f }, { 0.84f, 0.98f }, kDark);
        area->rectTransform()->setPivot({ 0, 1 });
        auto* zone = area->addComponent<MouseZone>();
        area->addComponent<EditDragRelay>();
        // The zone and the pad refer to each other, so both handles must be set; the next lines
        // complete the pair.
        zone->parentMousePad = pad;
        zone->mouseZoneRT = area->rectTransform();
        pad->mouseZone = zone;
        pad->PadImage = area->getComponent<engine::ui::Image>();
        engine::SceneObject* strip = imagePart(
            scene, "ScrollBar", root, { 0.86f, 0.22f }, { 0.98f, 0.98f }, { 0.6f, 0.6f, 0.6f, 1 });
        strip->rectTransform()->setPivot({ 0, 1 });
        auto* wheel = strip->addComponent<mouseScroll>();
        strip->addComponent<EditDragRelay>();
        // The strip knows the pad, but the pad keeps only the strip's image, for painting.
        wheel->parentMousePad = pad;
        wheel->scrollRT = strip->rectTransform();
        pad->scrollBar = strip->getComponent<engine::ui::Image>();
        struct ButtonPart {
            const char* name;
            const char* caption;
            engine::Handle<engine::ui::Button> MousePad::*slot;
            void (MousePad::*down)();
            void (MousePad::*up)();
        };
        // Each row joins a button with its handle on the pad and its own pair of down and up
        // methods. Left to right on the control is the order of the rows.
        const ButtonPart buttons[] = {
            { "LeftButton", "L", &MousePad::LeftButton, &MousePad::buttonLeftDown, &MousePad::buttonLeftUp },
            { "MiddleButton", "M", &MousePad::MiddleButton, &MousePad::buttonMiddleDown,
                &MousePad::buttonMiddleUp },
            { "RightButton", "R", &MousePad::RightButton, &MousePad::buttonRightDown,
                &MousePad::buttonRightUp },
            { "X1Button", "X1", &MousePad::X1Button, &MousePad::buttonX1Down, &MousePad::buttonX1Up },
            { "X2Button", "X2", &MousePad::X2Button, &MousePad::buttonX2Down, &MousePad::buttonX2Up },
        };
        for (std::size_t i = 0; i < std::size(buttons); ++i) {
            const ButtonPart& b = buttons[i];
            auto* button = widgets::button(scene, b.name, root, b.caption);
            // Five buttons of share 0.18 with gaps of 0.012. The first begins at 0.02 and the last
            // spans 0.788 to 0.968; a sixth would not fit.
            const float left = 0.02f + 0.192f * static_cast<float>(i);
            spanning(button->object(), { left, 0.02f }, { left + 0.18f, 0.2f });
            // Relies on widgets::button putting the image on the button's own object, which is
            // also where the factory code looks for it.
            button->object()->getComponent<engine::ui::Image>()->setColor(kFace);
            // One relay class serves all five buttons, as the methods to call on the pad are given
            // to it as member pointers.
            auto* relay = button->object()->addComponent<MousePadButtonRelay>();
            relay->pad = pad;
            relay->down = b.down;
            relay->up = b.up;
            (*pad).*(b.slot) = button;
        }
        return root;
    };
    return t;
}

// The switch: Edit on the root; its drag area "DragArea", a strip along the top and the first
// child, so that presses below it reach the positions; the positions' list "SwitchPosList"
// under it.
shell::ObjectTemplate multiSwitchRendererTemplate()
{
    shell::ObjectTemplate t;
    t.name = "MultiSwitchRendererPrefab";
    t.build = [](engine::Scene& scene) {
        // Made without controlRoot so that the root gets no drag handle of its own; the strip
        // below carries the switch's only one here.
        engine::SceneObject* root = scene.createUiObject("MultiSwitchRendererPrefab");
        root->rectTransform()->setSizeDelta({ 200, 120 });
        auto* renderer = root->addComponent<MultiSwitchRenderer>();
        root->addComponent<Edit>();
        // First, so that a search for the switch's drag handle meets it before the positions'.
        engine::SceneObject* area
            = imagePart(scene, "DragArea", root, { 0, 0.8f }, glm::vec2(1), { 0.5f, 0.5f, 0.5f, 0.6f });
        // Takes the lower 80% of the height, 96 of 120 units, directly below the strip.
        engine::SceneObject* list = widgets::panel(scene, "SwitchPosList", root, glm::vec2(0), { 1, 0.8f });
        // withBridgeLinked reads this handle and prefers it to a DragPanel on the root, so it must
        // be set before build returns.
        renderer->dragPanelScript = area->addComponent<DragPanel>();
        // The strip moves the whole switch.
        renderer->dragPanelScript.get()->tagetedRectTrans
            = engine::Handle<engine::RectTransform>(root->rectTransform());
        renderer->multiSwitchPosListRT = list->rectTransform();
        return root;
    };
    return t;
}

// A position: its image (MSPImage) and hit test on the root, stretched over the list, with
// its drag handle; the label "Label" (MSPText) over it.
shell::ObjectTemplate multiSwitchPositionTemplate()
{
    shell::ObjectTemplate t;
    t.name = "MultiSwitchPositionPrefab";
    t.parts = { { "Label", Kind::Text } };
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = controlRoot(scene, "MultiSwitchPositionPrefab", { 200, 96 });
        // Replaces the size just given to controlRoot: the position fills whatever parent it is
        // put under.
        stretchOver(root);
        auto* face = image(root);
        auto* position = root->addComponent<MultiSwitchPsotionScript>();
        root->addComponent<alphaHitTest>()->images[0] = face;
        position->MSPImage = face;
        position->MSPText = label(scene, "Label", root, "Position");
        // Picks up the handle controlRoot added. This template has no Edit, so withBridgeLinked
        // leaves the tree as it is.
        position->DP = root->getComponent<DragPanel>();
        return root;
    };
    return t;
}

// Tells the control's bridge its drag handle (a switch's strip, else the root's) and, when the
// bridge sits below the root (hats, three-axis sliders, eight-way pads), that its menu and
// property window are the root's: the root is what the registry holds.
shell::ObjectTemplate withBridgeLinked(shell::ObjectTemplate t)
{
    // An empty template stays empty. Wrapping it would give it a build function that calls an
    // empty one.
    if (!t)
        return t;
    // The old build function is moved into the new one before t.build is replaced. Each use adds a
    // layer, so a template should be wrapped once.
    t.build = [inner = std::move(t.build)](engine::Scene& scene) {
        engine::SceneObject* root = inner(scene);
        // Searches the whole tree, inactive objects included, because Edit may sit on the root or
        // deeper. A failed build or a tree without Edit is passed on unchanged.
        Edit* edit = root ? root->getComponentInChildren<Edit>(true) : nullptr;
        if (!edit)
            return root;
        auto* renderer = root->getComponent<MultiSwitchRenderer>();
        edit->controlDragPanel = renderer ? renderer->dragPanelScript : root->getComponent<DragPanel>();
        // With Edit on the root the menu parent is left untouched, as there is nothing to
        // redirect.
        if (edit->object() != root)
            edit->targetedContexMenuParent = engine::Handle<engine::SceneObject>(root);
        return root;
    };
    return t;
}

} // namespace

// A widget's template made a control: its record's Edit, and the drag handle when the
// control is laid out on a screen (a model moves with its widget).
shell::ObjectTemplate asControl(
    shell::ObjectTemplate t, bool dragHandle, void (*extra)(engine::SceneObject*) = nullptr)
{
    // The widget's own build runs first and the control's components are added to its root. When
    // it gives null, that null is returned and nothing is added.
    t.build = [inner = t.build, dragHandle, extra](engine::Scene& scene) {
        engine::SceneObject* root = inner(scene);
        if (!root)
            return root;
        if (dragHandle)
            root->addComponent<DragPanel>();
        root->addComponent<Edit>();
        // Runs last, so it finds the drag handle, if any, and Edit already on the root.
        if (extra)
            extra(root);
        return root;
    };
    return t;
}

void installControlTemplates(shell::PrefabManager& prefabs)
{
    // Runs before the assignments below, so for a member set by both, the later assignment stands.
    controls::registerControlTemplates(prefabs);
    prefabs.InventoryBlock = asControl(controls::inventoryBlockTemplate(), true);
    prefabs.MeshRendererQEV = asControl(controls::meshRendererTemplate(), true);
    // A model gets no drag handle of its own, but takes buttonExtFunctions on top of Edit.
    prefabs.MeshHolder = asControl(controls::meshHolderTemplate(), false,
        [](engine::SceneObject* model) { model->addComponent<buttonExtFunctions>(); });
    prefabs.buttonPrefab = buttonTemplate();
    prefabs.togglePrefab = toggleTemplate();
    prefabs.sliderPrefab = sliderTemplate();
    prefabs.slider2DPrefab = slider2DTemplate();
    prefabs.panelPrefab = panelTemplate();
    prefabs.imagePrefab = imageTemplate();
    prefabs.POVPrefab = povTemplate();
    prefabs.multiAxisPrefab = multiAxisTemplate();
    prefabs.textPrefab = textTemplate();
    prefabs.gaugePrefab = gaugeTemplate();
    prefabs.pad8Prefab = pad8Template();
    prefabs.safetyButton = safetyButtonTemplate();
    prefabs.MultiSwitchRendererPrefab = multiSwitchRendererTemplate();
    prefabs.MultiSwitchPositionPrefab = multiSwitchPositionTemplate();
    prefabs.acceleroPrefab = acceleroTemplate();
    prefabs.mousePad = mousePadTemplate();
    // Must follow all the assignments, since it replaces each template in place; one assigned
    // later would have an unlinked Edit. A second call of the whole method doesn't wrap twice,
    // because it assigns fresh templates first.
    for (shell::ObjectTemplate* t : controlTemplates(prefabs))
        *t = withBridgeLinked(std::move(*t));
}

// Points at the manager's own members, so the list is good only as long as the manager lives. A
// new control template has to be added here too, or installControlTemplates won't link its Edit.
std::vector<shell::ObjectTemplate*> controlTemplates(shell::PrefabManager& prefabs)
{
    return { &prefabs.buttonPrefab, &prefabs.togglePrefab, &prefabs.sliderPrefab, &prefabs.slider2DPrefab,
        &prefabs.panelPrefab, &prefabs.imagePrefab, &prefabs.POVPrefab, &prefabs.multiAxisPrefab,
        &prefabs.textPrefab, &prefabs.gaugePrefab, &prefabs.pad8Prefab, &prefabs.safetyButton,
        &prefabs.MultiSwitchRendererPrefab, &prefabs.MultiSwitchPositionPrefab, &prefabs.acceleroPrefab,
        &prefabs.mousePad, &prefabs.InventoryBlock, &prefabs.MeshRendererQEV, &prefabs.MeshHolder };
}

} // namespace project
