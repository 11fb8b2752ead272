// The published registry view stays whole for readers while the main thread changes it.
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using networkLayer::ctrlType;

std::shared_ptr<networkLayer::actionBlock> block(std::int32_t ID)
{
    auto b = std::make_shared<networkLayer::actionBlock>();
    b->ID = ID;
    return b;
}

// Every control uses the block of its own ID, so in a whole view each entry's block is
// there and, after the prune, each block has its entry.
std::shared_ptr<networkLayer::template_> project(std::int32_t first, std::int32_t count)
{
    auto p = uitest::projectOf({});
    for (std::int32_t id = first; id < first + count; ++id) {
        auto c = uitest::record(id, ctrlType::BUTTON, 1 + id % 6, id);
        c->actionBlockID = id;
        p->controlList.push_back(c);
        p->actionBlockList.push_back(block(id));
    }
    return p;
}

TEST(RegistryView, ReadersOnOtherThreadsSeeOnlyWholeViews)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    auto slot = m.viewSlot();
    std::atomic<bool> stop { false };
    std::atomic<int> broken { 0 };
    std::atomic<long> views { 0 };
    std::thread reader([&] {
        while (!stop.load()) {
            auto v = slot->load();
            for (const auto& e : v->entries)
                if (!v->block(e.actionBlockID))
                    broken.fetch_add(1);
            for (const auto& b : v->blocks)
                if (v->controlsUsingActionBlock(b->ID).size() > 1)
                    broken.fetch_add(1);
            views.fetch_add(1);
        }
    });
    for (int round = 0; round < 30; ++round) {
        s.load(project(round * 100, 24));
        m.removeControl(s.control(round * 100 + 3));
        m.updateActionBlock(block(round * 100 + 5));
        s.step();
        if (round % 3 == 2)
            m.clearCurrentTemplate();
    }
    stop = true;
    reader.join();
    EXPECT_EQ(broken.load(), 0);
    EXPECT_GT(views.load(), 0);
}

} // namespace
