// Renders caught exceptions with the catching thread's stack.
#include "engine/ThreadExceptions.h"

#include "engine/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {

// Turns a caught exception into text and adds the stack of the thread that asks for it. The
// message comes from rethrowing the stored exception and sorting it by type; the trace shows where
// the description is made, not where the throw happened.
std::string currentTypeName()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr)
        return "unknown exception";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    // Falls back to the mangled name when demangling fails.
    return status == 0 && demangled ? demangled.get() : type->name();
}

std::string messageOf(const std::exception_ptr& error)
{
    // Rethrowing is the only standard way to look inside an exception_ptr. A thrown int has no
    // what(), so it is reported by its type, "int".
    try {
        if (error)
            std::rethrow_exception(error);
        return "no exception";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return currentTypeName();
    }
}

std::string stackTrace()
{
    void* frames[48];
    const int count = backtrace(frames, 48);
    // The symbols come as one malloc block, so a single free releases them all.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string trace;
    // The first frame is this function itself.
    for (int i = 1; i < count; ++i) {
        trace += "\n  at ";
        trace += symbols ? symbols.get()[i] : "?";
    }
    return trace;
}

} // namespace

std::string callerStackTrace()
{
    return stackTrace();
}

std::string describeException(const std::exception_ptr& error)
{
    return messageOf(error);
}

std::string exceptionLogLine(std::string_view context, const std::exception_ptr& error)
{
    return std::string(context) + messageOf(error) + "Stack: " + stackTrace();
}

void logThreadException(std::string_view context, const std::exception_ptr& error) noexcept
{
    // An exception leaving a noexcept function would end the program, so a failure while logging
    // is dropped.
    try {
        logError(exceptionLogLine(context, error));
    } catch (...) { }
}

} // namespace engine
