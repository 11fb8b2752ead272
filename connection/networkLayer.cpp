// The connection component's input-command side.
#include "connection/networkLayer.h"

namespace networkLayer {

namespace {

class linkSender : public ICommandSender {
public:
    void sendCommands(const std::vector<commandData>& batch) override { networkLayer::sendCommands(batch); }
};

} // namespace

Component::Component() : sender(std::make_shared<linkSender>())
{
    NLStatic.store(this);
}

Component::~Component()
{
    Component* expected = this;
    NLStatic.compare_exchange_strong(expected, nullptr);
}

void Component::sendCommands(const std::vector<commandData>& batch) { sender->sendCommands(batch); }

} // namespace networkLayer
