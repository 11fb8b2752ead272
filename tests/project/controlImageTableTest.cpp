// The image table against the factory: each slot's lookup finds the images a load paints, and a
// save reads the part's colour back from them.
#include "project/controlImageTable.h"

#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>

namespace {

using networkLayer::ctrlType;
using networkLayer::templateCtrl;
using networkLayer::texturetype;
using uitest::projectOf;
using uitest::record;

// Makes a new sprite with no texture behind it on each call. The tests tell sprites apart by
// pointer, so a match on this one shows that an image holds the very sprite that was registered
// and not a look-alike from the template.
std::shared_ptr<engine::Sprite> sprite()
{
    return std::make_shared<engine::Sprite>(
        nullptr, engine::PixelRect {}, glm::vec2(0.5f), 100.0f, glm::vec4(0));
}

// Labels a failure with the numeric values of the two enums as type/slot, so a failing row of the
// table can be found although the loop has no named cases.
std::string describe(const project::controlImagePart& p)
{
    return std::to_string(static_cast<int>(p.type)) + "/" + std::to_string(static_cast<int>(p.slot));
}

// Every row of the table: a record whose slot names the one resource and whose other slots say
// "NULL" loads; the lookup finds images showing it, the other slots' lookups none that do, and
// the part's colour goes there and back through a save.
TEST(ControlImageTable, EachSlotFindsWhatTheFactoryPaintsAndASaveReads)
{
    uitest::ProjectScene s;
    auto wood = sprite();
    auto res = std::make_shared<networkLayer::resource>();
    res->name = "Wood";
    res->sprite = wood;
    // The registry key has to equal the name the record puts in its slot, and the entry has to be
    // there before the load that looks it up.
    s.manager().allResources["Wood"] = res;
    // The four channels are sums of powers of two (0.625 is 1/2 + 1/8), so they are exact as
    // floats and the painted colour can be compared with EXPECT_EQ further down.
    const documents::Color painted { 0.25f, 0.5f, 0.75f, 0.625f };

    std::int32_t ID = 1;
    // The row is bound by reference because its address is compared with the pointers from partsOf
    // below. A copy would never match, and the row would then be tested against itself.
    for (const project::controlImagePart& row : project::controlImageTable::rows()) {
        const std::string what = describe(row);
        auto r = record(ID, row.type, 1, ID - 1);
        for (const project::controlImagePart* other : project::controlImageTable::partsOf(row.type))
            r->textures[other->slot] = { "NULL", false };
        // This must come after the loop above, which writes "NULL" to the type's slots, the tested
        // one among them. In the other order the only named resource would be wiped out.
        r->textures[row.slot] = { "Wood", true };
        // Without this flag a toggle's check mark takes a colour derived from the background, so a
        // row whose colour member is the active colour would not show the painted value.
        r->toggleActiveColor = true;
        (*r).*(row.color) = painted;
        s.load(projectOf({ r }));
        engine::SceneObject* GO = s.control(ID);
        ASSERT_NE(GO, nullptr) << what;

        const auto found = project::controlImages(GO, row.type, row.slot);
        // Fatal on an empty list, since found.back() below needs at least one element.
        ASSERT_FALSE(found.empty()) << what;
        for (auto* img : found) {
            EXPECT_EQ(img->sprite(), wood) << what;
            EXPECT_EQ(img->color(), glm::vec4(0.25f, 0.5f, 0.75f, 0.625f)) << what;
        }
        // When several images show one slot, the single lookup gives the last of the list.
        EXPECT_EQ(project::controlImage(GO, row.type, row.slot), found.back()) << what;
        for (const project::controlImagePart* other : project::controlImageTable::partsOf(row.type)) {
            if (other == &row)
                continue;
            for (auto* img : project::imagesOfPart(GO, *other)) {
                EXPECT_NE(img->sprite(), wood) << what << " vs " << describe(*other);
            }
        }

        std::vector<std::int32_t> blocks;
        auto back = s.manager().getDataOfControl({ GO, r }, blocks);
        ASSERT_NE(back, nullptr) << what;
        // Reads through the same pointer to member that was used to paint, so one loop covers rows
        // that keep their colour in different fields.
        const documents::Color read = (*back).*(row.color);
        // The way back is checked with a tolerance of 0.001 per channel, unlike the exact
        // comparison of the painted images.
        EXPECT_NEAR(read.r, painted.r, 1e-3f) << what;
        EXPECT_NEAR(read.g, painted.g, 1e-3f) << what;
        EXPECT_NEAR(read.b, painted.b, 1e-3f) << what;
        EXPECT_NEAR(read.a, painted.a, 1e-3f) << what;
        // No frame is stepped in this loop, and objects of an earlier load stay until the end of a
        // frame. A new ID per row keeps the lookup by ID on the control just loaded.
        ++ID;
    }
}

// Lookups that cannot succeed have to give an empty list or a null pointer, so callers can test
// the result instead of checking the slot, type or control first.
TEST(ControlImageTable, UnknownSlotsTypesAndNullControlsGiveNothing)
{
    uitest::ProjectScene s;
    auto r = record(1, ctrlType::GAUGE, 1, 0);
    s.load(projectOf({ r }));
    engine::SceneObject* gauge = s.control(1);
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(project::controlImages(gauge, ctrlType::GAUGE, texturetype::AXIS_FULL_1).empty())
        << "the gauge's fill is its FOREGROUND slot";
    // The counterpart of the check above: the same gauge does give images for a slot it has, so
    // the empty result comes from the slot and not from a failed load.
    EXPECT_FALSE(project::controlImages(gauge, ctrlType::GAUGE, texturetype::FOREGROUND).empty());
    EXPECT_TRUE(project::controlImages(gauge, ctrlType::NULL_, texturetype::BACKGROUND).empty());
    EXPECT_TRUE(project::controlImages(nullptr, ctrlType::GAUGE, texturetype::FOREGROUND).empty());
    EXPECT_EQ(project::controlImage(nullptr, ctrlType::BUTTON, texturetype::BACKGROUND), nullptr);
    // The tilt control's Z bar holds the slots numbered 1.
    auto tilt = record(2, ctrlType::ACCELERO, 1, 1);
    // Loads a new project with both records, so the gauge pointer taken above belongs to the
    // earlier load and is not used past this point.
    s.load(projectOf({ r, tilt }));
    engine::SceneObject* t = s.control(2);
    ASSERT_NE(t, nullptr);
    auto* z = project::controlImage(t, ctrlType::ACCELERO, texturetype::AXIS_FULL_1);
    ASSERT_NE(z, nullptr);
    bool underZ = false;
    // Climbs from the image's own object to the root. The flag stays true once the name was met,
    // so the image may sit at any depth below the Z bar.
    for (auto* o = z->object(); o; o = o->parent())
        underZ = underZ || o->name() == "SliderZ";
    EXPECT_TRUE(underZ);
}

} // namespace
