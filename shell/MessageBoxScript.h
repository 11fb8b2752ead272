// The message box: a text with OK, or with Yes and No, answered through a callback.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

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
    static MessageBoxScript* open(engine::Scene& scene, Callback callbackArg, std::string message,
        MessageBoxButtons buttons);

    void start() override;

private:
    void answer(MessageBoxResult result);
    bool answered_ { false };
};

// The shared step of every window: under "Canvas", keeping the local layout, active, and
// the last child so it lies on top. False (and a log line) when the scene has no "Canvas".
bool raiseWindow(engine::SceneObject& window);

} // namespace shell
