// The error raised for a value that a switch of the action engine cannot handle.
#pragma once

#include <stdexcept>

namespace networkLayer {

class NotSupportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace networkLayer
