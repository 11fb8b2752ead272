// Peak resident growth from /proc/self/status after resetting the mark through clear_refs.
#include "tests/support/media/PeakResident.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace mediatest {

namespace {

// A "VmRSS:" or "VmHWM:" figure of /proc/self/status, in bytes; -1 when missing.
std::int64_t statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) != 0)
            continue;
        try {
            return std::stoll(line.substr(field.size())) * 1024;
        } catch (...) {
            return -1;
        }
    }
    return -1;
}

} // namespace

std::int64_t peakResidentGrowth(const std::function<void()>& work)
{
    {
        // "5" resets the peak to the current resident size (Linux 4.0 and later).
        std::ofstream reset("/proc/self/clear_refs");
        if (!(reset << "5" << std::flush))
            return -1;
    }
    const std::int64_t before = statusBytes("VmRSS:");
    if (before < 0 || statusBytes("VmHWM:") > before + 4 * 1024 * 1024)
        return -1;
    work();
    const std::int64_t peak = statusBytes("VmHWM:");
    return peak < 0 ? -1 : std::max<std::int64_t>(0, peak - before);
}

} // namespace mediatest
