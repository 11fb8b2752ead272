// The entry of a picker list, shared by the list rows and the action editors' pickers.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <utility>

namespace selectorDataTypes {

struct selectorDataBlock {
    selectorDataBlock() = default;
    // A missing comment is kept as the empty text, so readers never meet none.
    selectorDataBlock(
        std::string displayArg, std::any tagArg, bool selectedArg, std::optional<std::string> commentsArg)
        : display(std::move(displayArg))
        , tag(std::move(tagArg))
        , selected(selectedArg)
        , comments(commentsArg ? std::move(*commentsArg) : std::string())
    { }

    std::string display;
    std::any tag;
    bool selected { false };
    std::string comments;
};

} // namespace selectorDataTypes
