// What a thread body does with an exception it must not let out: one log line with its trace.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace engine {

// "<context><message>Stack: <trace>" for the exception in `error`: its message (its type
// name when it is not a std::exception) directly followed by "Stack: ", then the calling
// thread's stack at the catch site, one frame per line (C++ keeps no trace of the throw).
std::string exceptionLogLine(std::string_view context, const std::exception_ptr& error);

// The exception's message alone (its type name when it is not a std::exception).
std::string describeException(const std::exception_ptr& error);
// The calling thread's stack, one frame per line.
std::string callerStackTrace();

// Logs that line as an error. Never throws: a sink that throws loses the line, so that a
// thread catching at its body always goes on.
void logThreadException(std::string_view context, const std::exception_ptr& error) noexcept;

// Runs work; whatever it throws is logged with logThreadException and answered false.
template <class Work> bool runCatchingAll(std::string_view context, Work&& work) noexcept
{
    try {
        work();
        return true;
    } catch (...) {
        logThreadException(context, std::current_exception());
        return false;
    }
}

} // namespace engine
