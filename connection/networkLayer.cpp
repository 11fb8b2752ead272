// The connection component's input-command side.
#include "connection/networkLayer.h"

namespace networkLayer {

namespace {

class linkSender : public ICommandSender {
public:
    void sendCommands(const std::vector<commandData>& batch) override { networkLayer::sendCommands(batch); }
};

} // namespace

Component::Component()
    : sender(std::make_shared<linkSender>())
{
    NLStatic.publish(this);
}

Component::~Component()
{
    NLStatic.withdraw(this);
}

void Component::sendCommands(const std::vector<commandData>& batch)
{
    sender->sendCommands(batch);
}

} // namespace networkLayer
