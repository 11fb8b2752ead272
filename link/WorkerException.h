// The log line a worker thread writes for an exception it caught: message, "Stack: ", trace.
#pragma once

#include <exception>
#include <string>

// Builds "<message>Stack: <trace>" for the exception in `error` (the message directly
// followed by "Stack: "). The trace is the calling thread's stack at the catch site,
// one frame per line, since C++ keeps no trace of the throw site.
std::string workerExceptionLine(const std::exception_ptr& error);

// Logs that line as an error. Never throws: a log sink that throws loses the line, so that a
// thread catching at its work boundary always goes on.
void logWorkerException(const std::exception_ptr& error) noexcept;

// Runs `work` and logs whatever it throws with logWorkerException instead of letting it out.
template <class Work> void runLoggingThrows(Work&& work) noexcept
{
    try {
        work();
    } catch (...) {
        logWorkerException(std::current_exception());
    }
}

// The exception's message (its type name when it is not a std::exception).
std::string exceptionMessage(const std::exception_ptr& error);
// The calling thread's stack, one frame per line.
std::string callerStackTrace();
