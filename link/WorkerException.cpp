// Renders caught exceptions for the worker threads' log lines.
#include "link/WorkerException.h"

#include "engine/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <typeinfo>

namespace {

std::string currentTypeName()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr)
        return "unknown exception";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : type->name();
}

std::string stackTrace()
{
    void* frames[48];
    int count = backtrace(frames, 48);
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

std::string exceptionMessage(const std::exception_ptr& error)
{
    std::string message;
    try {
        if (error)
            std::rethrow_exception(error);
        message = "no exception";
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = currentTypeName();
    }
    return message;
}

std::string callerStackTrace()
{
    return stackTrace();
}

std::string workerExceptionLine(const std::exception_ptr& error)
{
    return exceptionMessage(error) + "Stack: " + stackTrace();
}

void logWorkerException(const std::exception_ptr& error) noexcept
{
    try {
        engine::logError(workerExceptionLine(error));
    } catch (...) { }
}
