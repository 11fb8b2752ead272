// The entry of a picker list, shared by the list rows and the action editors' pickers.
#pragma once

#include <any>
#include <string>

namespace selectorDataTypes {

struct selectorDataBlock {
    std::string display;
    std::any tag;
    bool selected { false };
    std::string comments;
};

} // namespace selectorDataTypes
