// Renders caught exceptions for the worker threads' log lines, in the engine's one format.
#include "link/WorkerException.h"

#include "engine/ThreadExceptions.h"

std::string exceptionMessage(const std::exception_ptr& error)
{
    return engine::describeException(error);
}

std::string callerStackTrace()
{
    return engine::callerStackTrace();
}

std::string workerExceptionLine(const std::exception_ptr& error)
{
    return engine::exceptionLogLine("", error);
}

void logWorkerException(const std::exception_ptr& error) noexcept
{
    engine::logThreadException("", error);
}
