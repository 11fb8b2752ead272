// Where an action block hands the input commands of one root: the command queue.
#pragma once

#include "connection/commandData.h"

#include <vector>

namespace networkLayer {

// Called from the sequential thread and the main thread; implementations are thread-safe.
class IInputCommandSink {
public:
    virtual ~IInputCommandSink() = default;
    virtual void appendCommand(std::vector<commandData> CDList) = 0;
};

} // namespace networkLayer
