// The one place that holds the device culture's decimal separator.
#include "shell/DeviceCulture.h"

namespace shell {

namespace {

std::string& separator()
{
    static std::string value = ".";
    return value;
}

} // namespace

const std::string& deviceDecimalSeparator()
{
    return separator();
}

void setDeviceDecimalSeparator(std::string value)
{
    separator() = value.empty() ? std::string(".") : std::move(value);
}

} // namespace shell
