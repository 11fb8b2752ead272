// The work queues' warning box, shown as a real message box.
#pragma once

#include "engine/Handle.h"
#include "link/IWarningBox.h"

namespace engine {
class Scene;
}

namespace shell {

// Opens a message box with OK on the scene; the box's answer is the closing. With no
// template registry the text goes to the log and counts as closed at once.
class MessageBoxWarningBox : public IWarningBox {
public:
    explicit MessageBoxWarningBox(engine::Scene& scene);
    void show(const std::string& text, std::function<void()> onClosed) override;

private:
    engine::Scene& scene;
};

} // namespace shell
