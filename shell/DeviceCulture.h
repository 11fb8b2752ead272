// The decimal separator of the device's current culture, as typed numbers may carry it.
#pragma once

#include <string>

namespace shell {

// "." in the app: the device settings make the main thread's culture invariant at start.
// Tests set another separator to stand for a device whose culture writes decimals so.
// Main thread only.
const std::string& deviceDecimalSeparator();
void setDeviceDecimalSeparator(std::string separator);

} // namespace shell
