// The services a running action block reaches.
#include "actions/actionServices.h"

#include "link/multiThreadManager.h"

#include <atomic>

namespace networkLayer {

namespace {
std::atomic<std::shared_ptr<IInputCommandSink>>& sinkSlot()
{
    static std::atomic<std::shared_ptr<IInputCommandSink>> slot;
    return slot;
}
std::atomic<std::shared_ptr<IActionControls>>& controlsSlot()
{
    static std::atomic<std::shared_ptr<IActionControls>> slot;
    return slot;
}
} // namespace

void actionServices::setCommandSink(std::shared_ptr<IInputCommandSink> sink)
{
    sinkSlot().store(std::move(sink));
}
void actionServices::setControls(std::shared_ptr<IActionControls> controls)
{
    controlsSlot().store(std::move(controls));
}
std::shared_ptr<IInputCommandSink> actionServices::commandSink()
{
    return sinkSlot().load();
}
std::shared_ptr<IActionControls> actionServices::controls()
{
    return controlsSlot().load();
}
multiThreadManager* actionServices::workQueues()
{
    return multiThreadManager::MTMStatic.load();
}

} // namespace networkLayer
