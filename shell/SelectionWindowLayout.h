// The scene layout shared by the game and project selection windows.
#pragma once

#include "engine/Handle.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "shell/MessageBoxScript.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class InputField;
} // namespace engine::ui

namespace shell {

class ToggleSelectorScript;

struct SelectionWindowParts {
    engine::SceneObject* window { nullptr };
    // The rows' parent, with the rows' toggle group and a vertical list layout.
    engine::SceneObject* list { nullptr };
    engine::SceneObject* namingPanel { nullptr };
    engine::ui::InputField* nameInputField { nullptr };
    // In the order of `buttonNames`.
    std::vector<engine::SceneObject*> buttons;
};

// A window root (own canvas, shading, skinned panel) named `name`, inactive and parented to
// "Canvas" when there is one, with a title, a scrolled list, a row of action buttons named
// as given and labelled by the text before "Button", and a naming panel ("NamingPanel": a
// field "NameInputField" with "NameOKButton" and "NameCancelButton"), hidden. To be called
// inside a scene build.
SelectionWindowParts buildSelectionWindow(engine::Scene& scene, const std::string& name,
    const std::string& title, const std::vector<std::string>& buttonNames);

// One action button of a selection window: the manager's field that holds it and the
// handler of its clicks.
template <class Manager> struct SelectionButton {
    engine::Handle<engine::SceneObject> Manager::*field;
    void (Manager::*handler)();
};

// Hands the built window's parts to its manager: the naming panel and field, each action
// button (in the order of `buttonNames`) to its field and handler, and the naming panel's
// OK and Cancel to namePanelOK and namePanelCancel.
template <class Manager>
void wireSelectionWindow(const SelectionWindowParts& parts, Manager& manager,
    std::initializer_list<SelectionButton<Manager>> buttons)
{
    manager.namingPanel = engine::Handle<engine::SceneObject>(parts.namingPanel);
    manager.nameInputField = engine::Handle<engine::ui::InputField>(parts.nameInputField);
    engine::Handle<Manager> self(&manager);
    std::size_t i = 0;
    for (const SelectionButton<Manager>& b : buttons) {
        engine::SceneObject* part = i < parts.buttons.size() ? parts.buttons[i] : nullptr;
        ++i;
        manager.*(b.field) = engine::Handle<engine::SceneObject>(part);
        bindButton(part, self, b.handler);
    }
    bindButton(parts.window->findPart("NameOKButton"), self, &Manager::namePanelOK);
    bindButton(parts.window->findPart("NameCancelButton"), self, &Manager::namePanelCancel);
}

// The rows of a list in hierarchy order: active, not about to go.
std::vector<ToggleSelectorScript*> listRows(engine::SceneObject* list);
// The first (or last) row that is on, or null.
ToggleSelectorScript* tickedRow(const std::vector<ToggleSelectorScript*>& rows, bool last);
std::vector<std::string> textsOf(const std::vector<ToggleSelectorScript*>& rows);
// One row per name, black text, no callback, in the list's toggle group, appended.
void appendRows(engine::SceneObject& list, const std::vector<std::string>& names);
// Queued to the main thread; logged and dropped when there are no work queues.
void onMainThread(std::function<void()> step);

// Shows the naming panel and hides the action buttons, or the reverse.
void showNamingPanel(engine::SceneObject* namingPanel,
    std::initializer_list<const engine::Handle<engine::SceneObject>*> actionButtons, bool shown);
// Whether a row that is on carries exactly `text`: OK then keeps the naming panel open.
bool tickedRowNamed(const std::vector<ToggleSelectorScript*>& rows, const std::string& text);
// The message box that says a command found no server connection.
void tellNotSent(engine::Scene& scene, const std::string& what);

// What the server commands reach of a selection window: open, close, ask whether open, all
// through a handle on the main thread, so a window destroyed meanwhile is skipped.
template <class Seam, class Window> class WindowSeam : public Seam {
public:
    explicit WindowSeam(engine::Handle<Window> w)
        : window(w)
    { }
    void activateWindow() override
    {
        if (auto* w = window.get())
            w->activateWindow();
    }
    void deactiveWindow() override
    {
        if (auto* w = window.get())
            w->deactiveWindow();
    }
    bool isOpen() override
    {
        auto* w = window.get();
        return w && w->isOpen();
    }

protected:
    engine::Handle<Window> window;
};

} // namespace shell
