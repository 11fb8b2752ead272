// The message box: a text with OK, or with Yes and No, answered through a callback.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>
#include <string_view>

namespace shell {

// Made from PrefabManager::MessageBoxShadingPanel and shown at once; nothing waits for the
// answer. A button asks for the box's removal (at the end of the frame) and then calls
// the callback once; the first answer turns every button of the box off, so a second
// click in the same frame answers nothing. Main thread only.
class MessageBoxScript : public engine::Component {
public:
    enum class MessageBoxButtons { OK = 0, YesNo = 1 };
    enum class MessageBoxResult { OK = 0, YES = 1, NO = 2 };
    using Callback = std::function<void(MessageBoxResult)>;

    engine::Handle<engine::SceneObject> TextMessage;
    engine::Handle<engine::SceneObject> OKButton;
    engine::Handle<engine::SceneObject> YesButton;
    engine::Handle<engine::SceneObject> NoButton;
    Callback callback;

    void Show(Callback callbackArg, std::string message, MessageBoxButtons buttons);
    void OKClick();
    void YesClick();
    void NoClick();

    // Creates a box from the scene's template and shows it; null (and a log line with the
    // message) when the scene has no template registry.
    static MessageBoxScript* open(
        engine::Scene& scene, Callback callbackArg, std::string message, MessageBoxButtons buttons);

    void start() override;

private:
    void answer(MessageBoxResult result);
    bool answered_ { false };
};

// The shared step of every window: under "Canvas", keeping the local layout, active, and
// the last child so it lies on top. False (and a log line) when the scene has no "Canvas".
bool raiseWindow(engine::SceneObject& window);

// Calls the window script's handler on each click of the part's button, for as long as the
// script lives. Nothing when the part (null allowed) has no button.
template <class Script>
void bindButton(engine::SceneObject* part, engine::Handle<Script> self, void (Script::*handler)())
{
    if (part)
        if (auto* b = part->getComponent<engine::ui::Button>())
            b->onClick.addListener([self, handler] {
                if (auto* w = self.get())
                    (w->*handler)();
            });
}

} // namespace shell
