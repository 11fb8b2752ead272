// The services a running action block reaches.
#include "actions/actionServices.h"

#include "actions/controlManager.h"
#include "engine/Log.h"
#include "link/multiThreadManager.h"

#include <atomic>

namespace networkLayer {

namespace {
// A function-local static is built on first use, so a sink can be installed even while other
// files' globals are still being set up. The atomic shared_ptr lets one thread replace the service
// while another, having loaded it, keeps the old one alive.
std::atomic<std::shared_ptr<IInputCommandSink>>& sinkSlot()
{
    static std::atomic<std::shared_ptr<IInputCommandSink>> slot;
    return slot;
}
// Without an installed sink, commands go to the scene's command queue.
class controlManagerSink : public IInputCommandSink {
public:
    void appendCommand(std::vector<commandData> CDList) override
    {
        // Looked up on each call, so one fallback sink serves before, during and after the life of
        // a scene's queue.
        if (controlManager* queue = controlManager::controlManagerStatic.load())
            queue->appendCommand(std::move(CDList));
        else
            engine::logWarning("action block: no command queue yet; commands dropped");
    }
};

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
    if (std::shared_ptr<IInputCommandSink> sink = sinkSlot().load())
        return sink;
    // Built once, the first time no sink is installed, and shared by later callers.
    static const std::shared_ptr<IInputCommandSink> scene = std::make_shared<controlManagerSink>();
    return scene;
}
std::shared_ptr<IActionControls> actionServices::controls()
{
    return controlsSlot().load();
}
// The pointer carries no ownership and may be null; queueSetSteps tests it before use.
multiThreadManager* actionServices::workQueues()
{
    return multiThreadManager::MTMStatic.load();
}

} // namespace networkLayer
