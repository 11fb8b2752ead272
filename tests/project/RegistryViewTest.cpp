// The published registry view stays whole for readers while the main thread changes it.
#include "connection/ILoadedProject.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using networkLayer::ctrlType;

// The block has no setters because the reader thread looks only at its ID.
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
    // The slot is taken once on this thread. The reader loads views from it and never touches the
    // manager that is being changed.
    auto slot = m.viewSlot();
    std::atomic<bool> stop { false };
    // The reader only counts what it finds, and the expectations are checked after the join.
    std::atomic<int> broken { 0 };
    std::atomic<long> views { 0 };
    std::thread reader([&] {
        while (!stop.load()) {
            // One load per pass keeps both loops on the same view. Loading again between them
            // could compare two different states and report a break that no single view has.
            auto v = slot->load();
            for (const auto& e : v->entries)
                if (!v->block(e.actionBlockID))
                    broken.fetch_add(1);
            // Two users of one block cannot occur in a whole view, as each control names its own
            // block. A block with no user is tolerated here.
            for (const auto& b : v->blocks)
                if (v->controlsUsingActionBlock(b->ID).size() > 1)
                    broken.fetch_add(1);
            views.fetch_add(1);
        }
    });
    for (int round = 0; round < 30; ++round) {
        // Each round has its own ID range, for example 200 to 223 in round 2, so entries of one
        // round combined with blocks of another would lack their blocks.
        s.load(project(round * 100, 24));
        m.removeControl(s.control(round * 100 + 3));
        m.updateActionBlock(block(round * 100 + 5));
        s.step();
        // Rounds 2, 5, 8 and so on end with a clear, so the reader meets both an emptied registry
        // and a project loaded straight over another.
        if (round % 3 == 2)
            m.clearCurrentTemplate();
    }
    stop = true;
    reader.join();
    EXPECT_EQ(broken.load(), 0);
    // Without this, a reader that never completed a pass would also report nothing broken.
    EXPECT_GT(views.load(), 0);
}

TEST(RegistryView, TheProjectsNamesAreSafeFromAnotherThread)
{
    uitest::ProjectScene s;
    auto seam = networkLayer::ILoadedProject::instance.load();
    ASSERT_NE(seam, nullptr);
    std::atomic<bool> stop { false };
    std::thread decoder([&] {
        while (!stop.load()) {
            // The name can be absent after a clear, so it is tested before use. It may also change
            // between the read and the write, which is why no particular name is expected during
            // the race.
            if (auto name = seam->getCurrentTemplateName())
                seam->updateCurrentTemplateName(*name + "'");
            seam->updateCurrentTemplateGameName("G");
            (void)seam->isTemplateLoaded();
        }
    });
    for (int round = 0; round < 50; ++round) {
        s.load(project(round * 100, 4));
        s.manager().updateCurrentTemplateName("P" + std::to_string(round));
        (void)s.manager().getCurrentTemplateGameName();
        if (round % 2)
            s.manager().clearCurrentTemplate();
    }
    stop = true;
    decoder.join();
    // ThreadSanitizer tells any unguarded access; the names stay those of the loaded record.
    auto last = project(9000, 1);
    // The decoder thread has ended, so from here the outcome is fixed and the names can be
    // compared exactly.
    s.load(last);
    seam->updateCurrentTemplateName("Renamed");
    // The rename made through the interface must land in the loaded record itself, and the manager
    // must report the same name.
    EXPECT_EQ(last->name, "Renamed");
    EXPECT_EQ(s.manager().getCurrentTemplateName(), "Renamed");
}

} // namespace
