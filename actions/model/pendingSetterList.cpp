// The indexed pending setter list.
#include "actions/model/pendingSetterList.h"

#include <functional>

namespace networkLayer {

// Keeps pending commands in arrival order beside a hash index from target to the commands already
// waiting for it. An offered record is merged into those commands or, when there are none,
// appended and indexed; take hands the list over and empties the index. The index holds raw
// pointers into objects owned by the list, so both must change together, and the fields that make
// up a key must not change while a command is pending.
std::size_t pendingSetterList::keyHash::operator()(const key& k) const
{
    std::size_t h = std::hash<std::string_view>()(k.text);
    for (std::int64_t part :
        { std::int64_t(k.type), std::int64_t(k.sendingCtrlID), std::int64_t(k.a), std::int64_t(k.b),
            std::int64_t(k.m2), std::int64_t(k.m3), std::int64_t(k.m4), std::int64_t(k.flag) })
        h = h * 1000003u ^ std::hash<std::int64_t>()(part);
    return h;
}

bool pendingSetterList::keyOf(const setterCommand& r, key& out)
{
    // Fields a type does not use stay at these fixed values, so they cannot make two keys of that
    // type differ.
    out = key { r.type, r.sendingCtrlID, 0, 0, 0, 0, 0, false, {} };
    switch (r.type) {
    case setterType::SET_VALUE_BUTTON:
        out.a = r.joyid;
        out.b = r.jbutton;
        return true;
    case setterType::SET_VALUE_AXIS:
        out.a = r.joyid;
        out.b = static_cast<std::int32_t>(r.jaxis);
        return true;
    case setterType::TARVIC_SET_VALUE_BUTTON:
    case setterType::TARVIC_SET_VALUE_AXIS:
    case setterType::TARVIC_SET_VALUE_POV:
        out.text = r.EMTag;
        return true;
    case setterType::KEYBOARD_KEY:
        out.a = static_cast<std::int32_t>(r.key);
        return true;
    case setterType::KEYBOARD_TEXT:
        out.text = r.inputText;
        out.flag = r.inputTextEOL;
        return true;
    case setterType::KEYBOARD_MODIFIED_KEY:
        out.a = static_cast<std::int32_t>(r.key);
        out.b = static_cast<std::int32_t>(r.modifier1);
        out.m2 = static_cast<std::int32_t>(r.modifier2);
        out.m3 = static_cast<std::int32_t>(r.modifier3);
        out.m4 = static_cast<std::int32_t>(r.modifier4);
        return true;
    default:
        // Types without a key stay out of the index, so offer appends each such record, even a
        // repeated one.
        return false;
    }
}

void pendingSetterList::reserve(std::size_t count)
{
    records.reserve(count);
    byTarget.reserve(count);
}

void pendingSetterList::append(std::shared_ptr<setterCommand> record)
{
    if (!record)
        return;
    key k;
    if (keyOf(*record, k)) {
        // The first record of a target goes in `first` and later ones in `more`. Appending A, B
        // and C for one target gives first = A, more = {B, C}, and a later offer reaches all
        // three.
        sameTarget& entry = byTarget[k];
        if (!entry.first)
            entry.first = record.get();
        else
            entry.more.push_back(record.get());
    }
    // The move comes last because the index entry above still needs the record; growing the vector
    // moves the shared pointers, not the commands they point to.
    records.push_back(std::move(record));
}

void pendingSetterList::offer(std::shared_ptr<setterCommand> record)
{
    if (!record)
        return;
    key k;
    if (keyOf(*record, k)) {
        auto it = byTarget.find(k);
        if (it != byTarget.end()) {
            record->mergeInto(*it->second.first);
            for (setterCommand* P : it->second.more)
                record->mergeInto(*P);
            // The merged record is not stored, so the pending ones keep their places in the order.
            return;
        }
    }
    append(std::move(record));
}

std::vector<std::shared_ptr<setterCommand>> pendingSetterList::take()
{
    // These pointers do not own their commands and would dangle once the caller releases the
    // returned list.
    byTarget.clear();
    std::vector<std::shared_ptr<setterCommand>> out;
    out.swap(records);
    return out;
}

} // namespace networkLayer
