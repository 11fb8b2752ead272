// Floats as the user reads and types them: the device culture's decimal separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace editmode {

// Text in the device's culture to a finite float; none when it does not parse.
std::optional<float> readCultureFloat(std::string_view text);
// The float as the device's culture writes it.
std::string writeCultureFloat(float value);

} // namespace editmode
