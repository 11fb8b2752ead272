// Warning texts from the work queues in message boxes.
#include "shell/MessageBoxWarningBox.h"

#include "shell/MessageBoxScript.h"

namespace shell {

// Keeps only a reference, so the scene must outlive this object.
MessageBoxWarningBox::MessageBoxWarningBox(engine::Scene& s)
    : scene(s)
{ }

// The function is shared because two paths may need it: the box's answer, or the call below when
// no box was made. Only one of them runs, and an empty function is skipped.
void MessageBoxWarningBox::show(const std::string& text, std::function<void()> onClosed)
{
    auto closed = std::make_shared<std::function<void()>>(std::move(onClosed));
    auto* box = MessageBoxScript::open(
        scene,
        [closed](MessageBoxScript::MessageBoxResult) {
            if (*closed)
                (*closed)();
        },
        text, MessageBoxScript::MessageBoxButtons::OK);
    if (!box && *closed)
        (*closed)();
}

} // namespace shell
