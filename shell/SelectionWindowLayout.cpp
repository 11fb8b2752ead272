// Builder of the selection windows' scene objects.
#include "shell/SelectionWindowLayout.h"

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ToggleGroup.h"
#include "link/multiThreadManager.h"
#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"
#include "shell/ToggleSelectorScript.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"

namespace shell {

namespace {

using engine::ui::TextAnchor;
using SkinType = UISkin::skinType;

// Builds the shared frame of the selection windows and offers the helpers that fill and read their
// lists. buildSelectionWindow() returns a hidden window with an empty list, appendRows() adds
// toggle rows to it, and listRows() collects them for the functions that look for ticked rows. The
// action buttons and the naming panel share one strip, and showNamingPanel() swaps them. Skinning
// switches an image to sliced drawing only if the object already has that image, so it has to
// follow the image's creation.
void skin(engine::SceneObject* object, SkinType type)
{
    object->addComponent<UISkin>()->type = type;
    if (type != SkinType::WINDOW_BACKGROUND)
        if (auto* image = object->getComponent<engine::ui::Image>())
            image->setType(engine::ui::Image::Type::Sliced);
}

// Cuts at the first "Button": "DeleteButton" is labelled "Delete", while a name without that word
// is shown whole.
std::string labelOf(const std::string& buttonName)
{
    const auto at = buttonName.find("Button");
    return at == std::string::npos ? buttonName : buttonName.substr(0, at);
}

} // namespace

// The returned pointers are borrowed from the scene. The whole tree ends up inactive, so the
// caller has to activate the window to show it.
SelectionWindowParts buildSelectionWindow(engine::Scene& scene, const std::string& name,
    const std::string& title, const std::vector<std::string>& buttonNames)
{
    SelectionWindowParts parts;
    engine::SceneObject* canvas = scene.find("Canvas");
    engine::SceneObject* root = widgets::panel(scene, name, canvas, glm::vec2(0), glm::vec2(1));
    widgets::windowLayer(*root, windowOrder::window);
    // The root spans its parent, so this dims everything around the window.
    root->addComponent<engine::ui::Image>()->setColor({ 0, 0, 0, 0.6f });
    engine::SceneObject* window = widgets::panel(scene, "Window", root, { 0.15f, 0.1f }, { 0.85f, 0.9f });
    window->addComponent<engine::ui::Image>()->setColor({ 0.95f, 0.95f, 0.95f, 1 });
    skin(window, SkinType::WINDOW_BACKGROUND);
    auto* heading = widgets::text(scene, "WindowTitle", window, title, 30, TextAnchor::MiddleCenter);
    heading->object()->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
    // Measured from the window's top edge: the title fills the band from 10 to 60 below it, 20 in
    // from either side.
    heading->object()->rectTransform()->setOffsetMin({ 20, -60 });
    heading->object()->rectTransform()->setOffsetMax({ -20, -10 });
    skin(heading->object(), SkinType::WINDOW_TITLE_TEXT);

    // Stops 110 above the bottom, clear of the button strip that ends at 90, and 70 below the top,
    // clear of the title that ends at 60.
    engine::SceneObject* view
        = widgets::panel(scene, "ListView", window, { 0, 0 }, { 1, 1 }, { 20, 110 }, { -20, -70 });
    auto* scroll = view->addComponent<engine::ui::ScrollRect>();
    view->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 0.01f });
    engine::SceneObject* list = widgets::panel(scene, "List", view, glm::vec2(0), glm::vec2(1));
    auto* column = list->addComponent<engine::ui::VerticalLayoutGroup>();
    column->setSpacing(5);
    // Rows keep their own height; the group only stacks them.
    column->setChildControlHeight(false);
    column->setChildForceExpandHeight(false);
    // Lets the user untick the last ticked row, so code reading the list must expect no choice at
    // all.
    list->addComponent<engine::ui::ToggleGroup>()->setAllowSwitchOff(true);
    scroll->setContent(list->rectTransform());
    scroll->setViewport(view->rectTransform());

    engine::SceneObject* row
        = widgets::panel(scene, "Buttons", window, { 0, 0 }, { 1, 0 }, { 20, 20 }, { -20, 90 });
    auto* rowGroup = row->addComponent<engine::ui::HorizontalLayoutGroup>();
    rowGroup->setSpacing(10);
    // The buttons come back in the order of the names, so a caller can pair them by index.
    for (const std::string& buttonName : buttonNames) {
        auto* b = widgets::button(scene, buttonName, row, labelOf(buttonName));
        skin(b->object(), SkinType::WINDOW_BUTTON_OTHER);
        parts.buttons.push_back(b->object());
    }

    // Has the same rectangle as the button row above, so only one of the two may be visible at a
    // time.
    engine::SceneObject* naming
        = widgets::panel(scene, "NamingPanel", window, { 0, 0 }, { 1, 0 }, { 20, 20 }, { -20, 90 });
    auto* field = widgets::inputField(scene, "NameInputField", naming);
    // The field, OK and Cancel split the width at 0 to 0.6, 0.62 to 0.8 and 0.82 to 1, leaving
    // gaps of 2 percent.
    field->object()->rectTransform()->setAnchors({ 0, 0 }, { 0.6f, 1 });
    field->object()->rectTransform()->setOffsetMin(glm::vec2(0));
    field->object()->rectTransform()->setOffsetMax(glm::vec2(0));
    skin(field->object(), SkinType::WINDOW_INPUT_FIELD);
    auto* ok = widgets::button(scene, "NameOKButton", naming, "OK");
    ok->object()->rectTransform()->setAnchors({ 0.62f, 0 }, { 0.8f, 1 });
    ok->object()->rectTransform()->setOffsetMin(glm::vec2(0));
    ok->object()->rectTransform()->setOffsetMax(glm::vec2(0));
    skin(ok->object(), SkinType::WINDOW_BUTTON_OK);
    auto* cancel = widgets::button(scene, "NameCancelButton", naming, "Cancel");
    cancel->object()->rectTransform()->setAnchors({ 0.82f, 0 }, { 1, 1 });
    cancel->object()->rectTransform()->setOffsetMin(glm::vec2(0));
    cancel->object()->rectTransform()->setOffsetMax(glm::vec2(0));
    skin(cancel->object(), SkinType::WINDOW_BUTTON_CANCEL);
    // The window opens with its action buttons showing; naming starts later through
    // showNamingPanel().
    naming->setActive(false);
    root->setActive(false);

    parts.window = root;
    parts.list = list;
    parts.namingPanel = naming;
    parts.nameInputField = field;
    return parts;
}

// Returns the rows in display order. The pointers are borrowed, so fetch them anew after the list
// changes.
std::vector<ToggleSelectorScript*> listRows(engine::SceneObject* list)
{
    std::vector<ToggleSelectorScript*> out;
    if (!list)
        return out;
    for (int i = 0; i < list->childCount(); ++i) {
        engine::SceneObject* child = list->child(i);
        // A row already marked for destruction can still be a child here and must not count as a
        // choice.
        if (!child->activeSelf() || child->isDestroyPending())
            continue;
        if (auto* row = child->getComponent<ToggleSelectorScript>())
            out.push_back(row);
    }
    return out;
}

// With the second and fourth rows ticked, last false gives the second and last true the fourth.
// With none ticked the result is null.
ToggleSelectorScript* tickedRow(const std::vector<ToggleSelectorScript*>& rows, bool last)
{
    ToggleSelectorScript* found = nullptr;
    for (auto* row : rows)
        if (row->isOn()) {
            found = row;
            if (!last)
                break;
        }
    return found;
}

std::vector<std::string> textsOf(const std::vector<ToggleSelectorScript*>& rows)
{
    std::vector<std::string> out;
    for (auto* row : rows)
        out.push_back(row->text);
    return out;
}

// Adds below the rows already present and does not clear them, so filling a list twice doubles it.
// Without a published registry nothing is added.
void appendRows(engine::SceneObject& list, const std::vector<std::string>& names)
{
    PrefabManager* prefabs = PrefabManager::PMStatic.get();
    if (!prefabs)
        return;
    auto* group = list.getComponent<engine::ui::ToggleGroup>();
    for (const std::string& name : names) {
        engine::SceneObject* rowObject = prefabs->ToggleSelector.instantiate(list.scene());
        // A row that cannot be built is skipped, so the list can end up shorter than the names.
        auto* row = rowObject ? rowObject->getComponent<ToggleSelectorScript>() : nullptr;
        if (!row)
            continue;
        row->LoadToggle(name, { 0, 0, 0, 1 }, nullptr, group);
        rowObject->setParent(&list, false);
        rowObject->setAsLastSibling();
    }
    // Laid out in the frame the rows arrive, not only once the group next looks at them.
    engine::ui::LayoutRebuilder::markObject(&list);
}

// Lets code on another thread, such as naming work, reach the scene. The step is only queued here,
// so whatever it captures must still be valid when it runs.
void onMainThread(std::function<void()> step)
{
    if (auto* queues = multiThreadManager::MTMStatic.load())
        queues->enqueueActionOnMainThread(std::move(step));
    else
        engine::logError("No work queues: a window's step is dropped.");
}

// Takes pointers to handles, so each button is looked up at the time of the call and one that is
// gone is skipped. The pointers themselves must not be null.
void showNamingPanel(engine::SceneObject* namingPanel,
    std::initializer_list<const engine::Handle<engine::SceneObject>*> actionButtons, bool shown)
{
    if (namingPanel)
        namingPanel->setActive(shown);
    for (const auto* button : actionButtons)
        if (auto* b = button->get())
            b->setActive(!shown);
}

// Both conditions must hold for the same row; an unticked row with that text does not count.
bool tickedRowNamed(const std::vector<ToggleSelectorScript*>& rows, const std::string& text)
{
    for (auto* row : rows)
        if (row->isOn() && row->text == text)
            return true;
    return false;
}

// The given text ends the sentence after the colon, so it should say what was not sent.
void tellNotSent(engine::Scene& scene, const std::string& what)
{
    MessageBoxScript::open(
        scene, nullptr, "No server is connected: " + what, MessageBoxScript::MessageBoxButtons::OK);
}

} // namespace shell
