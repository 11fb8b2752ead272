// Window roots, panels, button rows, titles and scrolled lists for the window templates.
#include "shell/WindowTemplateParts.h"

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/WidgetBuilders.h"

namespace shell::templateParts {

namespace {

// Composes the frame that windows share. `windowRoot` makes the shaded layer, `windowPanel` or
// `tallWindowPanel` puts the window on it, and the title, button row, bands and scrolled lists go
// inside that window. Rects are given as fractions of the parent plus fixed offsets, so margins
// stay the same while the parts stretch. `skinned` works on what the object already carries, so a
// widget's image has to be added before it is called.
constexpr glm::vec4 kShade { 0, 0, 0, 0.6f };
constexpr glm::vec4 kWindow { 0.95f, 0.95f, 0.95f, 1 };

} // namespace

void skinned(engine::SceneObject* object, UISkin::skinType type)
{
    object->addComponent<UISkin>()->type = type;
    // A window background leaves before the slicing step, so its image keeps the type it had.
    if (type == UISkin::skinType::WINDOW_BACKGROUND)
        return;
    // An object without an image, such as the title text, gets the skin component and nothing
    // more.
    if (auto* image = object->getComponent<engine::ui::Image>())
        image->setType(engine::ui::Image::Type::Sliced);
}

void skinned(engine::Component* widget, UISkin::skinType type)
{
    skinned(widget->object(), type);
}

engine::SceneObject* windowRoot(engine::Scene& scene, std::string name, int32_t sortingOrder)
{
    engine::SceneObject* root = widgets::panel(scene, std::move(name), nullptr, glm::vec2(0), glm::vec2(1));
    widgets::windowLayer(*root, sortingOrder);
    root->addComponent<engine::ui::Image>()->setColor(kShade);
    return root;
}

engine::SceneObject* windowPanel(engine::Scene& scene, engine::SceneObject* root)
{
    // The anchors leave 0.6 of the width and half the height: 600 by 400 on a root of 1000 by 800.
    engine::SceneObject* window = widgets::panel(scene, "Window", root, { 0.2f, 0.25f }, { 0.8f, 0.75f });
    window->addComponent<engine::ui::Image>()->setColor(kWindow);
    skinned(window, UISkin::skinType::WINDOW_BACKGROUND);
    return window;
}

engine::SceneObject* tallWindowPanel(engine::Scene& scene, engine::SceneObject* root)
{
    // Starts from the ordinary window and replaces its anchors, so name, colour and skin cannot
    // drift apart. It covers 0.7 of the width and 0.8 of the height.
    engine::SceneObject* window = windowPanel(scene, root);
    window->rectTransform()->setAnchors({ 0.15f, 0.1f }, { 0.85f, 0.9f });
    return window;
}

engine::SceneObject* buttonRow(engine::Scene& scene, engine::SceneObject* window)
{
    // Both anchors lie on the bottom edge, so the offsets alone give the height: from 20 to 90, a
    // row 70 high.
    engine::SceneObject* row
        = widgets::panel(scene, "Buttons", window, { 0, 0 }, { 1, 0 }, { 20, 20 }, { -20, 90 });
    auto* group = row->addComponent<engine::ui::HorizontalLayoutGroup>();
    group->setSpacing(20);
    group->setChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    // With stretching and width control off, buttons keep their own widths: two of 160 take 340
    // with the spacing and stand centred.
    group->setChildForceExpandWidth(false);
    group->setChildControlWidth(false);
    return row;
}

void placeBand(engine::SceneObject* part, float bottom, float top)
{
    auto* rt = part->rectTransform();
    // In a window 400 high, a band from 0.5 to 0.75 is 100 high. The vertical offsets are 0, so
    // bands sharing a fraction touch without overlapping.
    rt->setAnchors({ 0, bottom }, { 1, top });
    rt->setOffsetMin({ 20, 0 });
    rt->setOffsetMax({ -20, 0 });
}

void windowTitle(engine::Scene& scene, engine::SceneObject* window)
{
    auto* title = widgets::text(scene, "WindowTitle", window, "", 30, engine::ui::TextAnchor::MiddleCenter);
    // Anchored to the top edge, the title starts 10 below it and is 50 high.
    title->object()->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
    title->object()->rectTransform()->setOffsetMin({ 20, -60 });
    title->object()->rectTransform()->setOffsetMax({ -20, -10 });
    skinned(title, UISkin::skinType::WINDOW_TITLE_TEXT);
}

engine::SceneObject* scrolledContent(engine::Scene& scene, engine::SceneObject* parent, std::string viewName,
    std::string contentName, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin,
    glm::vec2 offsetMax)
{
    engine::SceneObject* view
        = widgets::panel(scene, std::move(viewName), parent, anchorMin, anchorMax, offsetMin, offsetMax);
    auto* scroll = view->addComponent<engine::ui::ScrollRect>();
    // A nearly invisible image gives the view a surface to hit in the gaps between rows.
    view->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 0.01f });
    // The content starts with no height at the top edge; with the pivot at its top, it grows
    // downwards when it is sized to its rows.
    engine::SceneObject* content = widgets::panel(scene, std::move(contentName), view, { 0, 1 }, { 1, 1 });
    content->rectTransform()->setPivot({ 0.5f, 1 });
    // A moved or re-grouped row must be able to go off; the windows keep at most one on.
    content->addComponent<engine::ui::ToggleGroup>()->setAllowSwitchOff(true);
    scroll->setContent(content->rectTransform());
    scroll->setViewport(view->rectTransform());
    return content;
}

} // namespace shell::templateParts
