// Lookups in a published registry view.
#include "project/RegistryView.h"

namespace project {

// Searches the view's vectors linearly, skipping entries whose object has expired.
const RegistryView::Entry* RegistryView::find(std::int32_t ID) const
{
    for (const Entry& e : entries)
        if (e.ID == ID && !e.GO.expired())
            return &e;
    return nullptr;
}

std::vector<std::int32_t> RegistryView::controlsUsingActionBlock(std::int32_t actionBlockID) const
{
    std::vector<std::int32_t> out;
    for (const Entry& e : entries)
        if (e.actionBlockID == actionBlockID && !e.GO.expired())
            out.push_back(e.ID);
    return out;
}

std::shared_ptr<const networkLayer::actionBlock> RegistryView::block(std::int32_t ID) const
{
    for (const auto& b : blocks)
        if (b->ID == ID)
            return b;
    return nullptr;
}

} // namespace project
