// The scene services an action block reaches while it runs: the command queue and the controls.
#pragma once

#include "actions/IActionControls.h"
#include "actions/IInputCommandSink.h"

#include <memory>

class multiThreadManager;

namespace networkLayer {

// Installed by the scene when its managers are created (tests install doubles). A run takes
// the services in force when it starts. Without an installed sink, commands go to
// controlManager::controlManagerStatic; without controls, set steps are dropped with a log line.
class actionServices {
public:
    static void setCommandSink(std::shared_ptr<IInputCommandSink> sink);
    static void setControls(std::shared_ptr<IActionControls> controls);
    static std::shared_ptr<IInputCommandSink> commandSink();
    static std::shared_ptr<IActionControls> controls();
    // The scene's work queues (multiThreadManager::MTMStatic).
    static multiThreadManager* workQueues();
};

} // namespace networkLayer
