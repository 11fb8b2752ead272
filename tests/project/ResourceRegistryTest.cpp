// The resource registry: the reload over fixed ticks, built-in entries, images on screen, overlapping lists,
// colours and layers.
#include "connection/networkLayer.h"
#include "engine/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "project/templateGlobalManager.h"
#include "tests/connection/FakeCommandLink.h"
#include "tests/resources/Fixtures.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/ResourceDoubles.h"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>

namespace {

using networkLayer::resource;
using networkLayer::resourceType;
using ResPtr = std::shared_ptr<resource>;

// When no bytes are passed, data keeps its default instead of being assigned an empty buffer, so a
// colour record carries only its name and type.
ResPtr record(const std::string& name, resourceType type, fixtures::Bytes data = {})
{
    auto r = std::make_shared<resource>();
    r->name = name;
    r->type = type;
    if (!data.empty())
        r->data = std::move(data);
    return r;
}
// The side length tells two versions of one name apart: the tests register "logo" at 4 by 4 and
// then send it again at 8 by 8.
ResPtr image(const std::string& name, int side = 4)
{
    return record(name, resourceType::IMAGE_PNG, fixtures::png(side, side));
}
ResPtr color(const std::string& name)
{
    return record(name, resourceType::COLOR);
}

using resourcetest::namedSprite;

// Fixture for the reload tests. The progress bar and the registry's peers write to one shared log,
// so a test can compare the order of calls across them as a single list of lines. The tick counter
// lives in the scene and gives those lines their time.
class ResourceRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.scene().build([&] {
            ticks = s.scene().createObject("Ticks")->addComponent<resourcetest::TickCounter>();
            return 0;
        });
        // Has to follow the scene build, because the bar is handed the tick counter's pointer,
        // which is still null before that.
        bar = std::make_shared<resourcetest::RecordingProgressBar>(log, ticks);
        networkLayer::IResourceProgressBar::instance.install(bar);
        for (const char* name : { "Knob", "Checkmark", "Bar" })
            s.engine().assets().add<engine::Sprite>(name, namedSprite(name), true);
        m().allSprites = { "Knob", "Checkmark", "Bar" };
        // The clips are null on purpose: these tests look only at names, types and order, never at
        // playback.
        m().allVideoClips = { { "Intro", nullptr }, { "Outro", nullptr } };
        // One recorder plays all three roles, so preset, project window and inventory calls land
        // in the same log as the bar's lines.
        m().presetColors = &peers;
        m().templateSelect = &peers;
        m().inventorySprites = &peers;
    }
    // The installed bar is static state that outlives the fixture, so it is taken out again before
    // the next test.
    void TearDown() override { networkLayer::IResourceProgressBar::instance.install(nullptr); }

    // Runs at most 1000 frames, so a reload that never ends fails the assertion instead of hanging
    // the run. A failed ASSERT leaves only this helper; the calling test carries on.
    templateGlobalManager& m() { return s.manager(); }
    // Frames until the reload has ended (bounded).
    void finishReload()
    {
        for (int i = 0; i < 1000 && m().isReloadingResources(); ++i)
            s.step();
        ASSERT_FALSE(m().isReloadingResources());
    }
    // Starts a reload and waits for its end. Tests that need to look at the state between steps
    // call clearAndAppendResources themselves.
    void reload(std::vector<ResPtr> list)
    {
        m().clearAndAppendResources(std::move(list));
        finishReload();
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (const auto& r : m().getAllResources())
            out.push_back(r->name.value_or("<none>"));
        return out;
    }
    // Matches whole lines only. Lines that end in a tick, such as the bar's show and hide, need a
    // prefix search instead.
    std::size_t count(const std::string& line)
    {
        auto lines = log->lines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    // Whether another thread could take the registry lock now.
    bool lockFreeForOthers()
    {
        // The attempt must come from another thread, since the main thread may be the one holding
        // the lock. The async policy forces a new thread; a deferred task would run inside get()
        // on the caller. The lock is released on the thread that took it.
        return std::async(std::launch::async, [this] {
            if (!m().allResourcesLock.try_lock())
                return false;
            m().allResourcesLock.unlock();
            return true;
        }).get();
    }
    // The name must already be registered, as the lookup result is dereferenced unchecked. The
    // image gets the sprite the record holds at this moment, so a later change on screen comes
    // from the registry and not from this helper.
    engine::ui::Image* imageShowing(const std::string& name, engine::SceneObject* parent)
    {
        auto* img = s.scene().createUiObject("Shows " + name, parent)->addComponent<engine::ui::Image>();
        img->setSprite(m().getSelectedResource(name)->sprite);
        return img;
    }
    // Builds the suffix the bar puts after its show and hide lines. At tick 7, tick(3) gives "
    // @10".
    std::string tick(long long offset = 0) { return " @" + std::to_string(ticks->ticks + offset); }

    uitest::ProjectScene s;
    resourcetest::TickCounter* ticks { nullptr };
    // Declared ahead of peers, whose initialiser copies this pointer; members are initialised in
    // declaration order.
    std::shared_ptr<seamtest::SeamLog> log = std::make_shared<seamtest::SeamLog>();
    std::shared_ptr<resourcetest::RecordingProgressBar> bar;
    resourcetest::RecordingRegistryPeers peers { log };
    // The entries a reload registers before any received record, in registry order: sprites, then
    // clips, then the two "None" entries. "Checkmark" is missing because the registry leaves it
    // out although it is in allSprites.
    const std::vector<std::string> builtIns { "Knob", "Bar", "Intro", "Outro", "None", "None Webp" };
};

// With three records the bar shows 1/3, 2/3 and 3/3, printed as 0.33, 0.67 and 1.00. The first
// record is handled inside the starting call, and the bar hides three ticks after the start.
TEST_F(ResourceRegistry, NRecordsEndNTicksAfterTheStartWithTheBarAtKOverNAndTheEndStepsOnce)
{
    const std::string start = tick();
    m().clearAndAppendResources({ image("logo"), color("red"), image("bg") });
    auto expected = builtIns;
    expected.push_back("logo");
    EXPECT_EQ(names(), expected) << "the first record is handled in the first step, in registry order";
    EXPECT_FALSE(lockFreeForOthers()) << "the main thread holds the lock across ticks";
    EXPECT_NE(m().getSelectedResource("logo"), nullptr) << "the main thread still looks up";

    // Taken before any further frame runs, so the counter still has its starting value and the
    // offset of 3 names the expected end tick.
    const std::string end = tick(3);
    finishReload();
    EXPECT_EQ(log->lines(),
        (std::vector<std::string> { "bar.show PostProcessing" + start, "bar.value 0.33", "bar.value 0.67",
            "bar.value 1.00", "presets.update", "inventory.clearSprites", "bar.hide PostProcessing" + end,
            "projectWindow.load on" }));
    expected.insert(expected.end(), { "red", "bg" });
    EXPECT_EQ(names(), expected);
    EXPECT_TRUE(lockFreeForOthers());
}

// With no records there is no step to spread over ticks: the reload is over when the call returns,
// show and hide carry the same tick, and no bar value is logged.
TEST_F(ResourceRegistry, AnEmptyListClearsRegistersTheBuiltInsAndEndsInTheFirstStep)
{
    reload({ image("old") });
    // Drops the lines of the first reload, so that the comparison below sees only the empty one.
    log->clear();
    const std::string now = tick();
    m().clearAndAppendResources({});
    EXPECT_FALSE(m().isReloadingResources());
    EXPECT_EQ(log->lines(),
        (std::vector<std::string> { "bar.show PostProcessing" + now, "presets.update",
            "inventory.clearSprites", "bar.hide PostProcessing" + now, "projectWindow.load on" }));
    EXPECT_EQ(names(), builtIns);
}

// Covers each way a name can clash: a clip against a built-in sprite, a received record against a
// built-in entry, and two received records of different types.
TEST_F(ResourceRegistry, BuiltInNamesWinDuplicatesKeepTheFirstAndBadRecordsAreLeftOut)
{
    m().allVideoClips.push_back({ "Knob", nullptr });
    // Three bytes that are no valid PNG, so processing this record fails while the records after
    // it are still handled.
    auto broken = record("broken", resourceType::IMAGE_PNG, { 1, 2, 3 });
    auto first = image("dup");
    reload({ image("Knob"), record("None", resourceType::WEBP, fixtures::webp(2, 2)), broken, first,
        color("dup"), record("", resourceType::COLOR) });

    EXPECT_EQ(m().getSelectedResource("Knob")->sprite, m().spriteSelector("Knob"))
        << "the built-in sprite keeps the name";
    // The received "None" was a WEBP, so finding VIDEO_CLIP here shows that the built-in entry was
    // kept.
    EXPECT_EQ(m().getSelectedResource("None")->type, resourceType::VIDEO_CLIP);
    EXPECT_EQ(m().getSelectedResource("None Webp")->webPClip, nullptr);
    EXPECT_EQ(m().getSelectedResource("dup"), first);
    EXPECT_EQ(m().getSelectedResource("broken"), nullptr);
    EXPECT_TRUE(s.logged("Failed to post process resource broken"));
    EXPECT_TRUE(s.logged("Resource Knob is already set!")) << "a built-in clip named like a built-in sprite";
    EXPECT_EQ(m().getSelectedResource("Checkmark"), nullptr);
    EXPECT_NE(m().spriteSelector("Checkmark"), nullptr) << "excluded names are still found as sprites";
    EXPECT_EQ(m().getSelectedResource(""), nullptr) << "a record without a name is left out";
}

// Three images are followed through two reloads: one visible, one inactive on another canvas, and
// one showing a built-in sprite. The first reload brings a new "logo", the second brings none.
TEST_F(ResourceRegistry, ImagesThatShowedAReceivedImageShowItsNewVersionOrNothing)
{
    reload({ image("logo") });
    engine::SceneObject* background = nullptr;
    s.scene().build([&] {
        background = s.scene().createUiObject("BackgroundCanvas");
        return 0;
    });
    auto* onCanvas = imageShowing("logo", &s.canvas());
    auto* hidden = imageShowing("logo", background);
    hidden->object()->setActive(false);
    auto* builtIn = imageShowing("Knob", &s.canvas());

    reload({ image("logo", 8) });
    ASSERT_NE(onCanvas->sprite(), nullptr);
    EXPECT_EQ(onCanvas->sprite(), m().getSelectedResource("logo")->sprite);
    EXPECT_EQ(hidden->sprite(), onCanvas->sprite()) << "inactive images and the background canvas count";
    EXPECT_EQ(builtIn->sprite(), m().spriteSelector("Knob")) << "built-in sprites are left alone";

    // This list has no "logo", so nothing can be put back and the image stays empty instead of
    // keeping a sprite from the old list.
    reload({ color("red") });
    EXPECT_EQ(onCanvas->sprite(), nullptr);
    EXPECT_EQ(builtIn->sprite(), m().spriteSelector("Knob"));
}

TEST_F(ResourceRegistry, AnImageDestroyedDuringTheReloadIsSkipped)
{
    reload({ image("logo") });
    auto* doomed = imageShowing("logo", &s.canvas());
    auto* kept = imageShowing("logo", &s.canvas());
    // "red" comes first so that "logo" waits for a later step. The image is therefore destroyed
    // after the reload has started but before its new sprite arrives.
    m().clearAndAppendResources({ color("red"), image("logo", 8) });
    doomed->object()->destroy();
    finishReload();
    EXPECT_EQ(kept->sprite(), m().getSelectedResource("logo")->sprite);
}

// Starts a second reload while the first is still running. The second must replace the first's
// records, take over the images the first had emptied, and leave only one set of end steps.
TEST_F(ResourceRegistry, ASecondListStopsTheFirstAndTheEndStepsRunOnce)
{
    reload({ image("logo") });
    auto* shown = imageShowing("logo", &s.canvas());
    log->clear();

    // "logo" is third, so it is still waiting when the second list arrives one tick later. The
    // image is empty by then, and looking at what is on screen would no longer tell that it used
    // to show "logo".
    m().clearAndAppendResources({ image("a1"), image("a2"), image("logo", 6), image("a3") });
    ASSERT_EQ(shown->sprite(), nullptr) << "the first reload cleared the image";
    const long long before = ticks->ticks;
    // Loops because one frame need not bring a fixed tick; it stops as soon as the counter moves.
    while (ticks->ticks == before)
        s.step();
    auto second = image("logo", 8);
    m().clearAndAppendResources({ image("b1"), second });
    finishReload();

    auto expected = builtIns;
    expected.insert(expected.end(), { "b1", "logo" });
    EXPECT_EQ(names(), expected) << "nothing of the first list is left";
    EXPECT_EQ(shown->sprite(), second->sprite)
        << "the image the first reload cleared shows the second list's logo";
    EXPECT_EQ(count("projectWindow.load on"), 1u);
    EXPECT_EQ(count("presets.update"), 1u);
    const auto lines = log->lines();
    // The hide line ends in its tick, so it is matched by its start: rfind with position 0 can
    // only match at the beginning.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& l) { return l.rfind("bar.hide", 0) == 0; }),
        1)
        << "the bar stays up until the second list is done";
    EXPECT_TRUE(lockFreeForOthers());
}

TEST_F(ResourceRegistry, AnErrorInAStepStillHidesTheBarAndReleasesTheLock)
{
    // The bar throws on its second value, in the middle of the list: "a" is already registered and
    // "c" is never reached. The end steps must run all the same, or the bar would stay up and the
    // lock stay held.
    bar->throwAtValue = 2;
    reload({ image("a"), image("b"), image("c") });
    EXPECT_TRUE(s.logged("The resource reload stopped on an error: injected"));
    EXPECT_FALSE(bar->shown);
    EXPECT_EQ(count("projectWindow.load on"), 1u);
    EXPECT_TRUE(lockFreeForOthers());
    EXPECT_NE(m().getSelectedResource("a"), nullptr);
    EXPECT_EQ(m().getSelectedResource("c"), nullptr);
}

// Clearing without a new list keeps just the built-in sprite entries; the clips and both "None"
// entries go as well. Neither the bar nor the project window is called.
TEST_F(ResourceRegistry, ClearingLeavesTheBuiltInSpritesAloneAndFreesReceivedSprites)
{
    auto logo = image("logo");
    reload({ logo, record("anim", resourceType::WEBP, fixtures::animatedWebp(2, 2, 2)) });
    auto* shown = imageShowing("logo", &s.canvas());
    auto* builtIn = imageShowing("Knob", &s.canvas());
    log->clear();
    m().clearAllResources();
    EXPECT_EQ(names(), (std::vector<std::string> { "Knob", "Bar" }));
    // The test still holds the record itself, so this shows that clearing empties its sprite and
    // does not merely drop the entry.
    EXPECT_EQ(logo->sprite, nullptr);
    EXPECT_EQ(shown->sprite(), nullptr) << "a freed sprite leaves the screen";
    EXPECT_EQ(builtIn->sprite(), m().spriteSelector("Knob"));
    EXPECT_TRUE(m().getAllResources({ resourceType::VIDEO_CLIP, resourceType::WEBP }).empty());
    EXPECT_EQ(log->lines(), (std::vector<std::string> { "inventory.clearSprites" }));
}

// No frames are run after appendResources, so the lookups also show that appended records are
// registered by the time the call returns.
TEST_F(ResourceRegistry, AppendingAddsWithoutClearingAndKeepsTheFirstOfAName)
{
    reload({ image("logo") });
    auto first = m().getSelectedResource("logo");
    m().appendResources({ image("logo", 8), image("more") });
    EXPECT_EQ(m().getSelectedResource("logo"), first);
    EXPECT_TRUE(s.logged("Resource logo is already set!"));
    EXPECT_NE(m().getSelectedResource("more"), nullptr);
    EXPECT_NE(m().getSelectedResource("Knob"), nullptr);
}

// Colours, against a connection component whose link takes or refuses the commands.
class ResourceColours : public ::testing::Test {
protected:
    // Puts the fake link and a game name in place and then adds the connection component, so
    // colour commands end up where the test can read them.
    void SetUp() override
    {
        networkLayer::setCommandLink(link);
        networkLayer::setSelectedGameName("G");
        s.scene().build([&] {
            return s.scene().createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
        });
    }
    // The link and the game name are set through free functions and outlast the fixture, so both
    // are put back for later tests.
    void TearDown() override
    {
        networkLayer::setCommandLink(networkLayer::defaultCommandLink());
        networkLayer::setSelectedGameName(std::nullopt);
    }
    std::string lastCommand()
    {
        // The list of commands is read under the link's own mutex; with nothing sent the result is
        // an empty string.
        std::lock_guard lock(link->mutex);
        return link->commands.empty() ? "" : link->commands.back().bytes;
    }

    uitest::ProjectScene s;
    std::shared_ptr<networkLayer::testing::FakeCommandLink> link
        = std::make_shared<networkLayer::testing::FakeCommandLink>(1);
};

// The next number is one above the highest among the colours, and then moves up while any resource
// of any type holds that name.
TEST_F(ResourceColours, TheNextNameCountsPastTheHighestColourAndAnyTakenName)
{
    struct Case {
        std::vector<std::pair<std::string, resourceType>> registered;
        std::string next;
    };
    const auto C = resourceType::COLOR;
    // Numbers compare as numbers, so 2 and 10 give 11. Text that is no number is ignored, while "
    // 7 " counts as 7 and gives 8. An image named with 9 does not raise the count, but an image at
    // 1 and a mesh at 2 push the result to 3. 2147483647 goes on past 32 bits; the largest 64-bit
    // value has no successor and a longer number does not fit, so both are passed over and the
    // result is 1.
    const std::vector<Case> cases {
        { {}, "colorTemplate_1" },
        { { { "colorTemplate_2", C }, { "colorTemplate_10", C } }, "colorTemplate_11" },
        { { { "myColour", C }, { "colorTemplate_x", C } }, "colorTemplate_1" },
        { { { "colorTemplate_ 7 ", C }, { "colorTemplate__3", C }, { "colorTemplate_-4", C } },
            "colorTemplate_8" },
        { { { "colorTemplate_9", resourceType::IMAGE_PNG } }, "colorTemplate_1" },
        { { { "colorTemplate_1", resourceType::IMAGE_PNG }, { "colorTemplate_2", resourceType::MESH } },
            "colorTemplate_3" },
        { { { "colorTemplate_2147483647", C } }, "colorTemplate_2147483648" },
        { { { "colorTemplate_9223372036854775807", C }, { "colorTemplate_99999999999999999999", C } },
            "colorTemplate_1" },
    };
    for (const Case& c : cases) {
        // Records are put straight into the registry without a reload, so each case starts with
        // exactly the names it lists and no built-in entries.
        s.manager().allResources.clear();
        for (const auto& [name, type] : c.registered)
            s.manager().allResources.insert(name, record(name, type));
        auto created = s.manager().createColorResource(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_EQ(created->name, c.next) << (c.registered.empty() ? "none" : c.registered.front().first);
        EXPECT_EQ(s.manager().getSelectedResource(c.next), created);
    }
    // This is the command of the last case, whose created name is "colorTemplate_1"; the name
    // checked below depends on that case staying last.
    const std::string sent = lastCommand();
    for (const char* part : { R"(type="8")", R"(name="colorTemplate_1")", R"(gameName="G")",
             R"(description="Color picker template color")" })
        EXPECT_NE(sent.find(part), std::string::npos) << part << " in " << sent;
    EXPECT_TRUE(s.messageBoxes().empty());
}

// A refused command shows a message and leaves the registry as it was. An accepted delete shows
// none, yet the record also stays, since only the next received list removes it.
TEST_F(ResourceColours, ASaveOrDeleteNoConnectionTookSaysSoAndTheRecordStays)
{
    link->taken = false;
    auto created = s.manager().createColorResource(1, 0, 0, 1);
    ASSERT_NE(s.topMessageBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()), "Not connected: the colour was not saved.");
    // Answering closes the box, so the next topMessageBox check sees the message of the delete and
    // not this one.
    ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::OK));

    s.manager().deleteColorResource(created);
    ASSERT_NE(s.topMessageBox(), nullptr);
    EXPECT_EQ(
        uitest::ShellScene::messageOf(*s.topMessageBox()), "Not connected: the colour was not deleted.");
    ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
    EXPECT_EQ(s.manager().getSelectedResource(*created->name), created);

    link->taken = true;
    s.manager().updateColorResource(created, 0, 1, 0, 1);
    EXPECT_NE(lastCommand().find(*created->name), std::string::npos);
    s.manager().deleteColorResource(created);
    EXPECT_TRUE(s.messageBoxes().empty());
    EXPECT_EQ(s.manager().getSelectedResource(*created->name), created) << "kept until the next list";
}

// Layers 10 to 32 are 23 values, so the 24th request finds the pool empty and gets 10, even though
// 10 is already in use.
TEST(ResourceRegistryLayers, ThePoolHandsOutTenToThirtyTwoThenTenAndTakesEachBackOnce)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    std::vector<std::int32_t> got;
    for (int i = 0; i < 24; ++i)
        got.push_back(m.AvailableMeshLayer());
    std::vector<std::int32_t> expected;
    for (std::int32_t l = 10; l <= 32; ++l)
        expected.push_back(l);
    expected.push_back(10);
    EXPECT_EQ(got, expected);
    // 5 lies outside the range the pool hands out, so giving it back changes nothing.
    m.FreedMeshLayer(5);
    EXPECT_TRUE(m.MeshLayer.empty());
    m.FreedMeshLayer(20);
    m.FreedMeshLayer(15);
    // The second return of 15 is ignored; otherwise the same layer could be handed out twice. 15
    // also ends up ahead of 20 although 20 was returned first.
    m.FreedMeshLayer(15);
    EXPECT_EQ(m.MeshLayer, (std::vector<std::int32_t> { 15, 20 }));
}

} // namespace
