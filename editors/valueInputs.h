// Reading the numbers typed into the macro editor's gate, literal and equals fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace editors {

// A typed value of 0 to 1 (with a 0.001 margin), and the message to show when it was not.
struct unitValue {
    float value { 0 };
    const char* message { nullptr };
};

// Float style, "." only: a text that does not read gives 0, above 1.001 gives 1, below
// -0.001 gives 0, each with its message; anything between is kept as typed.
unitValue readUnitValue(std::string_view text);

// Float style without a fraction: " 1e2 " is 100, "2.0" is 2; "2.5", a value outside 32 bits,
// "NaN" and "Infinity" do not read.
std::optional<std::int32_t> parseWholeNumber(std::string_view text);

} // namespace editors
