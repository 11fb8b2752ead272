// Feeds arbitrary bytes to the action-block reader and writes back whatever it accepts.
#include "actions/model/actionBlock.h"
#include "engine/Log.h"

#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    pugi::xml_document document;
    if (!document.load_buffer(data, size, pugi::parse_default | pugi::parse_comments))
        return 0;
    std::shared_ptr<networkLayer::actionBlock> block = networkLayer::actionBlock::FromXml(&document);
    if (!block)
        return 0;
    std::shared_ptr<networkLayer::actionBlock> again = block->copy();
    if (!again)
        __builtin_trap(); // whatever the reader accepts, the writer must give back readable
    std::vector<const networkLayer::action*> actions;
    std::as_const(*again).getAllActions(actions);
    return 0;
}
