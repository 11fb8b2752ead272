// Merging a newer setter command into pending ones: the target table, the flags a merge keeps, and the
// indexed list.
#include "actions/model/pendingSetterList.h"
#include "actions/model/setterCommand.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace networkLayer;

namespace {

// Offers newer commands to pending ones through fuseWithExistingList and checks that a pending
// record is updated in place only when type, sender and target fields agree. This helper sets the
// type and sender 7 before it runs the optional fill, so records match on sender unless a test
// changes it. A table supplies a target, a near miss, a value and a probe for each type that
// merges. The last test sends one random stream through both the plain walk and pendingSetterList
// and expects equal results.
std::shared_ptr<setterCommand> record(setterType type, std::function<void(setterCommand&)> fill = {})
{
    auto r = std::make_shared<setterCommand>();
    r->type = type;
    r->sendingCtrlID = 7;
    if (fill)
        fill(*r);
    return r;
}

// The functions are applied in layers to a fresh record: target alone makes the pending one,
// target then value the newer one, and target then otherTarget a near miss. otherTarget must run
// after target because it overwrites what target set.
struct mergeRow {
    const char* name;
    setterType type;
    std::function<void(setterCommand&)> target; // the pending record's target
    std::function<void(setterCommand&)> otherTarget; // changes one target field
    std::function<void(setterCommand&)> value; // the newer record's value
    std::function<bool(const setterCommand&)> took; // the pending record now holds it
};

const std::vector<mergeRow>& rows()
{
    // The near misses show how strict the match is: "Gear" and "gear" are different tags, as are
    // "Flaps" and "Flaps2", and an empty tag does not stand for "Hat". The table is built on the
    // first call and outlives the tests, so references into it stay valid.
    static const std::vector<mergeRow> table = {
        { "button", setterType::SET_VALUE_BUTTON,
            [](setterCommand& r) {
                r.joyid = 1;
                r.jbutton = 3;
            },
            [](setterCommand& r) { r.jbutton = 4; }, [](setterCommand& r) { r.status = true; },
            [](const setterCommand& r) { return r.status; } },
        { "axis", setterType::SET_VALUE_AXIS,
            [](setterCommand& r) {
                r.joyid = 2;
                r.jaxis = axis::RX;
            },
            [](setterCommand& r) { r.joyid = 3; },
            [](setterCommand& r) {
                // An axis merge has to carry both numbers; copying value alone would fail the
                // probe.
                r.value = 0.25f;
                r.originalValue = 0.75f;
            },
            [](const setterCommand& r) { return r.value == 0.25f && r.originalValue == 0.75f; } },
        { "tag button", setterType::TARVIC_SET_VALUE_BUTTON, [](setterCommand& r) { r.EMTag = "Gear"; },
            [](setterCommand& r) { r.EMTag = "gear"; }, [](setterCommand& r) { r.EMValue = "True"; },
            [](const setterCommand& r) { return r.EMValue == "True"; } },
        { "tag axis", setterType::TARVIC_SET_VALUE_AXIS, [](setterCommand& r) { r.EMTag = "Flaps"; },
            [](setterCommand& r) { r.EMTag = "Flaps2"; }, [](setterCommand& r) { r.EMValue = "0.2;0.9"; },
            [](const setterCommand& r) { return r.EMValue == "0.2;0.9"; } },
        { "tag hat", setterType::TARVIC_SET_VALUE_POV, [](setterCommand& r) { r.EMTag = "Hat"; },
            [](setterCommand& r) { r.EMTag = ""; }, [](setterCommand& r) { r.EMValue = "9000"; },
            [](const setterCommand& r) { return r.EMValue == "9000"; } },
        { "key", setterType::KEYBOARD_KEY, [](setterCommand& r) { r.key = Keys(65); },
            [](setterCommand& r) { r.key = Keys(66); }, [](setterCommand& r) { r.status = true; },
            [](const setterCommand& r) { return r.status; } },
        { "modified key", setterType::KEYBOARD_MODIFIED_KEY,
            [](setterCommand& r) {
                r.key = Keys(65);
                r.modifier1 = Keys::Shift;
                // The near miss clears only this modifier, so a match on the key and the first
                // modifier is not enough.
                r.modifier4 = Keys::Alt;
            },
            [](setterCommand& r) { r.modifier4 = Keys::None; }, [](setterCommand& r) { r.status = true; },
            [](const setterCommand& r) { return r.status; } },
        { "text", setterType::KEYBOARD_TEXT,
            [](setterCommand& r) {
                // For text the whole content is the target, the end-of-line flag included. A
                // matching record therefore has nothing new to hand over, which is why the value
                // step is empty and the probe always holds.
                r.inputText = "gg";
                r.inputTextEOL = true;
            },
            [](setterCommand& r) { r.inputTextEOL = false; }, [](setterCommand&) {},
            [](const setterCommand&) { return true; } },
    };
    return table;
}

} // namespace

TEST(SetterMerge, EachTypeMergesOnlyIntoTheSameTargetAndSender)
{
    for (const mergeRow& row : rows()) {
        SCOPED_TRACE(row.name);
        auto pending = record(row.type, row.target);
        // A copy by value, since the list shares the pending record itself and a wrong merge would
        // write through that pointer.
        const setterCommand before = *pending;
        const std::vector<std::shared_ptr<setterCommand>> list { pending };

        auto other = record(row.type, row.target);
        row.otherTarget(*other);
        // The near miss also carries the new value where the row has one, so a mistaken merge
        // would show up as a difference from the snapshot.
        row.value(*other);
        EXPECT_FALSE(other->fuseWithExistingList(list));
        auto otherSender = record(row.type, row.target);
        // Only the sender differs here, 8 against 7; the same target from another sender must stay
        // a separate record.
        otherSender->sendingCtrlID = 8;
        row.value(*otherSender);
        EXPECT_FALSE(otherSender->fuseWithExistingList(list));
        EXPECT_TRUE(*pending == before) << "a record that did not merge changed nothing";

        auto newer = record(row.type, row.target);
        row.value(*newer);
        // True means the newer record was absorbed, so the caller must not queue it as well.
        EXPECT_TRUE(newer->fuseWithExistingList(list));
        EXPECT_TRUE(row.took(*pending));
    }
}

TEST(SetterMerge, HatsInventoriesNeverAndUnknownTypesAreNeverMerged)
{
    for (setterType type :
        { setterType::SET_VALUE_POV, setterType::INVENTORY_BLOCKS, setterType::NEVER, setterType(42) }) {
        SCOPED_TRACE(static_cast<int>(type));
        // Fills the device, hat and tag fields together, so both records agree on each of them and
        // a refusal can only come from the type.
        auto fill = [](setterCommand& r) {
            r.joyid = 1;
            r.povid = 1;
            r.EMTag = "Inventory";
            r.pov = 100;
        };
        auto pending = record(type, fill);
        auto newer = record(type, fill);
        newer->pov = 9000;
        EXPECT_FALSE(newer->fuseWithExistingList({ pending }));
        // The pending position stays 100 although 9000 was offered: refusing the merge also means
        // writing nothing.
        EXPECT_EQ(pending->pov, 100);
    }
    // A type outside the enumeration survives the reader and still never merges.
    pugi::xml_document document;
    document.load_string(R"(<setterCommand type="42" EMTag="x"/>)");
    auto read = setterCommand::FromXml(document.document_element());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, setterType(42));
    // Even an exact copy of the record is refused, so equality of all fields does not stand in for
    // a mergeable type.
    EXPECT_FALSE(read->fuseWithExistingList({ std::make_shared<setterCommand>(*read) }));
}

TEST(SetterMerge, EveryMatchingRecordTakesTheValue)
{
    // The walk must not stop at the first match. Two pending records share joystick 1 and axis X,
    // with a Y record between them, and both X records must end at 0.5 while Y keeps 0.
    auto fill = [](setterCommand& r) {
        r.joyid = 1;
        r.jaxis = axis::X;
    };
    auto first = record(setterType::SET_VALUE_AXIS, fill);
    auto unrelated = record(setterType::SET_VALUE_AXIS, [](setterCommand& r) {
        r.joyid = 1;
        r.jaxis = axis::Y;
    });
    auto second = record(setterType::SET_VALUE_AXIS, fill);
    auto newer = record(setterType::SET_VALUE_AXIS, fill);
    newer->value = 0.5f;
    EXPECT_TRUE(newer->fuseWithExistingList({ first, unrelated, second }));
    EXPECT_EQ(first->value, 0.5f);
    EXPECT_EQ(second->value, 0.5f);
    EXPECT_EQ(unrelated->value, 0.0f);
}

TEST(SetterMerge, AMergedRecordStaysNoisyAndTakesTheNewerSender)
{
    const auto here = asio::ip::make_address("127.0.0.1");
    const auto there = asio::ip::make_address("::1");
    struct flagsRow {
        bool pendingSilent, newerSilent, mergedSilent;
    };
    // The merged flag is the logical AND of the two: only silent with silent stays silent. One
    // noisy side, whether pending or newer, makes the result noisy, so an update that had to be
    // announced is not lost.
    for (const flagsRow& row : std::vector<flagsRow> { { true, false, false }, { false, true, false },
             { true, true, true }, { false, false, false } }) {
        auto fill = [](setterCommand& r) {
            r.joyid = 1;
            r.jbutton = 3;
        };
        auto pending = record(setterType::SET_VALUE_BUTTON, fill);
        pending->silentUpdate = row.pendingSilent;
        pending->updatedFrom = here;
        auto newer = record(setterType::SET_VALUE_BUTTON, fill);
        newer->silentUpdate = row.newerSilent;
        newer->updatedFrom = there;
        ASSERT_TRUE(newer->fuseWithExistingList({ pending }));
        EXPECT_EQ(pending->silentUpdate, row.mergedSilent);
        // The sender in the test's name is this address, which the newer record replaces.
        // sendingCtrlID is different: it has to be equal before a merge can happen at all.
        EXPECT_EQ(pending->updatedFrom, there);
    }
}

// The indexed list must give what the plain walk gives, record for record, whatever arrives.
TEST(SetterMerge, IndexedPendingListMatchesThePlainWalk)
{
    // The fixed seed and the plain modulo below make each run repeat the same sequence. The output
    // of mt19937 is set by the standard, whereas that of the standard distributions may differ
    // between libraries.
    std::mt19937 random(17);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Five of these types can merge and three never do: hats, inventory blocks and the value 99,
    // which must simply pile up. The pick(8) below has to follow the length of this array.
    const setterType types[] = { setterType::SET_VALUE_BUTTON, setterType::SET_VALUE_AXIS,
        setterType::SET_VALUE_POV, setterType::TARVIC_SET_VALUE_AXIS, setterType::KEYBOARD_TEXT,
        setterType::KEYBOARD_MODIFIED_KEY, setterType::INVENTORY_BLOCKS, setterType(99) };
    for (int round = 0; round < 20; ++round) {
        std::vector<std::shared_ptr<setterCommand>> plain;
        pendingSetterList indexed;
        for (int i = 0; i < 300; ++i) {
            auto r = std::make_shared<setterCommand>();
            r->type = types[pick(8)];
            // Fields get only two possible values so that targets collide often. A button target,
            // for example, has 2 senders x 2 joysticks x 2 buttons = 8 combinations among 300
            // records.
            r->sendingCtrlID = pick(2);
            r->joyid = pick(2);
            r->jbutton = pick(2);
            r->jaxis = axis(pick(2));
            r->key = Keys(pick(2));
            r->modifier1 = Keys(pick(2));
            r->modifier3 = Keys(pick(2));
            r->EMTag = pick(2) ? "a" : "b";
            r->inputText = pick(2) ? "x" : "y";
            r->inputTextEOL = pick(2);
            r->status = pick(2);
            // The loop index serves as the value, so a mismatch shows which arrival was last
            // merged into a record.
            r->value = static_cast<float>(i);
            r->EMValue = std::to_string(i);
            r->silentUpdate = pick(2);
            // Merging changes pending records in place, so each list needs its own object; a
            // shared one would be updated by both sides and hide differences.
            auto copy = std::make_shared<setterCommand>(*r);
            // The first records go in unmerged, as a batch into an empty list does.
            if (i < 10) {
                plain.push_back(r);
                // append skips merging and can leave several records with the same target pending.
                // A later offer then has to update all of them, as the plain walk does.
                indexed.append(copy);
                continue;
            }
            if (!r->fuseWithExistingList(plain))
                plain.push_back(r);
            // offer does in one call what the two plain steps above do: merge if possible,
            // otherwise add at the end.
            indexed.offer(copy);
        }
        const auto taken = indexed.take();
        // Stops the test on a size difference, which keeps the indexing below within both lists.
        ASSERT_EQ(taken.size(), plain.size());
        for (std::size_t k = 0; k < plain.size(); ++k)
            ASSERT_TRUE(*taken[k] == *plain[k]) << "round " << round << ", record " << k;
        // take hands over the records and leaves the list empty.
        EXPECT_TRUE(indexed.empty());
    }
}
