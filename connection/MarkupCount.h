// A scan of a received block's markup, before any parse: how large a tree it would make, and for which
// command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace networkLayer::commands {

// What a parse of the block would build, counted without building it. `nodes` is never less
// than the number of tree nodes the parser would make (elements, attributes, CDATA sections,
// text runs, declarations); markup that the parser refuses may count more.
struct markupCount {
    std::size_t nodes = 0;
    // The `commandType` of a first element named `command`, when it is written as a plain
    // number; none otherwise.
    std::optional<int32_t> commandNumber;
};

// Reads the encoding as the parser guesses it (a byte-order mark or the first character;
// 8-bit and UTF-8 text otherwise). Stops counting once the count passes what the first
// element's command may hold.
markupCount countMarkup(std::span<const uint8_t> bytes);

// The nodes of a document held as UTF-8 text, counted as above but only until `limit` is
// passed.
std::size_t countNodes(std::string_view text, std::size_t limit);

// The most tree nodes a block of this command may hold. The documents that commands carry
// keep well under these: the families that carry records (projects, control templates,
// resources) allow the most, setter batches and name lists fewer, and a command of
// attributes only (or a block that names no command) very few.
std::size_t maxNodesFor(std::optional<int32_t> commandNumber);

} // namespace networkLayer::commands
