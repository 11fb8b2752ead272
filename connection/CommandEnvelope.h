// The command envelope: writing a `command` document into bytes, and recognising received bytes.
#pragma once

#include "connection/commandType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <vector>

namespace networkLayer::commands {

// Fills an empty document with the declaration (version "1.0", encoding "UTF-8") and the
// root `command` carrying `commandType` as its first attribute; returns the root.
pugi::xml_node startCommandDocument(pugi::xml_document& document, int32_t number);
inline pugi::xml_node startCommandDocument(pugi::xml_document& document, commandType type)
{
    return startCommandDocument(document, static_cast<int32_t>(type));
}

// The document's bytes as they go on the link: the UTF-8 byte-order mark, the declaration,
// then the elements, with no indentation and no white space between nodes.
std::vector<uint8_t> documentBytes(const pugi::xml_document& document);

// A received block read as a command: the parsed document, its root `command` and the
// number in its `commandType`. The number is any 32-bit value; deciding which numbers
// are handled is the dispatcher's business.
struct receivedCommand {
    std::shared_ptr<pugi::xml_document> document;
    pugi::xml_node root;
    int32_t number = 0;
};

// Parses a received block. Bytes that are not well-formed XML (an empty block or one
// without any element included) log "Incorrect data format. Error: " with the parser's
// message; a root element that was complete before the fault
// is still returned. A missing or foreign root, or a missing or unreadable `commandType`,
// gives nothing, silently. A block that would make a larger tree than its command may hold
// (see maxNodesFor) is dropped before it is parsed, with one log line naming the command.
std::optional<receivedCommand> recognizeCommand(std::span<const uint8_t> bytes);

} // namespace networkLayer::commands
