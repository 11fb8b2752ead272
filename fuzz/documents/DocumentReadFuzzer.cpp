// Feeds arbitrary bytes to the document readers: no input may crash, leak or hang them, and
// whatever a reader accepts must be written back as a document that loads and reads again,
// and a project written straight to text must match its tree's output byte for byte.
#include "actions/model/actionBlock.h"
#include "documents/UpdateInventory.h"
#include "documents/base/XmlHelpers.h"
#include "documents/templateCtrl.h"
#include "documents/template_.h"
#include "engine/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class Record> void requireRereadable(const Record& record)
{
    std::string written = documents::saveRaw(*record.ToXml());
    auto again = documents::loadDocument(written);
    if (!again || !Record::FromXml(again.get()))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;

    auto document = documents::loadDocument(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document)
        return 0;
    if (auto project = networkLayer::template_::FromXml(document.get())) {
        requireRereadable(*project);
        // Saving writes straight to text; it must give the tree's bytes exactly.
        if (project->ToXmlText() != documents::saveRaw(*project->ToXml()))
            __builtin_trap();
    }
    if (auto control = networkLayer::templateCtrl::FromXml(document.get()))
        requireRereadable(*control);
    if (auto block = networkLayer::actionBlock::FromXml(document.get()))
        requireRereadable(*block);
    if (auto update = networkLayer::UpdateInventory::FromXml(document.get())) {
        auto again = documents::loadDocument(documents::saveRaw(*update->ToXml()));
        if (!again || !networkLayer::UpdateInventory::FromXml(again.get()))
            __builtin_trap();
    }
    return 0;
}
