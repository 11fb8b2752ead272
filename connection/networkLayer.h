// The connection component on "netWorkLayerGO", as far as input commands need it.
#pragma once

#include "connection/sendCommands.h"
#include "engine/Component.h"
#include "link/publishedInstance.h"

#include <atomic>
#include <memory>

namespace networkLayer {

// The scene-wide connection component. Here it carries the input-command side only:
// sendCommands and the sender that the command queue keeps. Start-up, settings and the
// dispatcher of incoming commands join it later.
class Component : public engine::Component {
public:
    Component();
    ~Component() override;

    // Groups a batch into one block per sending control and offers the blocks to every
    // server connection (networkLayer::sendCommands). Safe from any thread.
    void sendCommands(const std::vector<commandData>& batch);

    // What the command queue keeps to reach this component from its own thread: it stays
    // usable after the component is gone and only forwards to the link.
    std::shared_ptr<ICommandSender> commandSender() const { return sender; }

private:
    std::shared_ptr<ICommandSender> sender;
};

// The scene's connection component; empty before creation and after destruction.
inline publishedInstance<Component> NLStatic;

} // namespace networkLayer
