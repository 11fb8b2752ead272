// Envelope writing through pugixml's raw UTF-8 writer, and the tolerant reading of received blocks.
#include "connection/CommandEnvelope.h"

#include "connection/MarkupCount.h"
#include "documents/base/ValueForms.h"
#include "engine/Log.h"

#include <algorithm>
#include <string>

namespace networkLayer::commands {

namespace {

class byteWriter : public pugi::xml_writer {
public:
    explicit byteWriter(std::vector<uint8_t>& out)
        : out(out)
    { }
    void write(const void* data, size_t size) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    }

private:
    std::vector<uint8_t>& out;
};

constexpr unsigned parseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_fragment;

bool isBlank(const char* text)
{
    for (; *text != '\0'; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    return true;
}

// Checks what pugixml lets through at document level but an XML document may not hold:
// text before or behind the root, a second element, or no element at all (fragment parsing
// accepts an empty buffer, or one with only a declaration or comments). Returns the root, or
// an empty node; `fault` is set for each of these.
pugi::xml_node rootOf(const pugi::xml_document& document, std::string& fault)
{
    pugi::xml_node root;
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_element) {
            if (root) {
                fault = "There are multiple root elements.";
                break;
            }
            root = node;
        } else if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            && !isBlank(node.value())) {
            fault = "Data at the root level is invalid.";
            if (root)
                break;
            return {}; // text before the root
        }
    }
    if (!root)
        fault = "Root element is missing.";
    return root;
}

} // namespace

pugi::xml_node startCommandDocument(pugi::xml_document& document, int32_t number)
{
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("command");
    root.append_attribute("commandType") = documents::formatInt(number).c_str();
    return root;
}

std::vector<uint8_t> documentBytes(const pugi::xml_document& document)
{
    std::vector<uint8_t> bytes;
    byteWriter writer(bytes);
    document.save(writer, "", pugi::format_raw | pugi::format_write_bom, pugi::encoding_utf8);
    return bytes;
}

std::optional<receivedCommand> recognizeCommand(std::span<const uint8_t> bytes)
{
    // A tree costs many times the bytes it is read from, so its size is bounded by what the
    // command may hold before any of it is built.
    const markupCount markup = countMarkup(bytes);
    if (const std::size_t cap = maxNodesFor(markup.commandNumber); markup.nodes > cap) {
        const std::string_view name = markup.commandNumber ? commandTypeName(*markup.commandNumber) : "";
        const std::string command = !name.empty() ? std::string(name)
            : markup.commandNumber                ? "command " + std::to_string(*markup.commandNumber)
                                                  : "block without a command number";
        engine::logWarning("A received " + command + " was dropped: it holds more than " + std::to_string(cap)
            + " XML nodes, more than such a command carries.");
        return std::nullopt;
    }
    auto document = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result
        = document->load_buffer(bytes.data(), bytes.size(), parseFlags, pugi::encoding_auto);
    std::string fault;
    pugi::xml_node root;
    if (!result) {
        fault = result.description();
        // pugixml keeps a partial tree; only a root that closed before the fault counts.
        // Reading the bytes before the fault again tells the two apart, since a root still
        // open there cannot parse. The fault may be reported inside the offending markup,
        // so the bytes before that markup's '<' are tried as well.
        size_t end = std::min(static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0)), bytes.size());
        size_t markup = end;
        while (markup > 0 && bytes[markup - 1] != '<')
            --markup;
        for (size_t prefix : { end, markup > 0 ? markup - 1 : size_t(0) }) {
            document = std::make_shared<pugi::xml_document>();
            std::string ignored;
            if (prefix > 0 && document->load_buffer(bytes.data(), prefix, parseFlags, pugi::encoding_auto)) {
                root = rootOf(*document, ignored);
                if (root)
                    break;
            }
        }
    } else {
        root = rootOf(*document, fault);
    }
    if (!fault.empty())
        engine::logWarning("Incorrect data format. Error: " + fault);
    if (!root || std::string_view(root.name()) != "command")
        return std::nullopt;
    pugi::xml_attribute type = root.attribute("commandType");
    if (!type)
        return std::nullopt;
    std::optional<int32_t> number = documents::parseInt(type.value());
    if (!number)
        return std::nullopt;
    return receivedCommand { std::move(document), root, *number };
}

} // namespace networkLayer::commands
