// Indexing a batch of setter commands by what setters compare.
#include "actions/model/setterBatchIndex.h"

#include "actions/model/setter.h"

#include <algorithm>
#include <functional>

namespace networkLayer {

// Groups the batch positions of commands by type and target, then lets a setter collect the groups
// that may concern it instead of walking the batch. The constructor files each command under
// keyOf, and candidates builds keys from the setter's fields, looks them up through add and merges
// the positions. Both sides must put the same field in the same key slot, or matching commands are
// silently missed.
std::size_t setterBatchIndex::keyHash::operator()(const key& k) const
{
    std::size_t h = std::hash<std::string>()(k.text);
    h = h * 1000003u ^ std::hash<std::int32_t>()(static_cast<std::int32_t>(k.type));
    h = h * 1000003u ^ std::hash<std::int32_t>()(k.a);
    return h * 1000003u ^ std::hash<std::int32_t>()(k.b);
}

// The fields a setter compares a command of that type on (the axis-, hat- and text-
// setters compare no more than these).
setterBatchIndex::key setterBatchIndex::keyOf(const setterCommand& c)
{
    // Slots that a type does not fill stay zero or empty, as in the keys candidates builds; a
    // KEYBOARD_KEY command, for example, keeps b at 0 on both sides.
    key k { c.type, 0, 0, {} };
    switch (c.type) {
    case setterType::SET_VALUE_BUTTON:
        k.a = c.joyid;
        k.b = c.jbutton;
        break;
    case setterType::SET_VALUE_AXIS:
        k.a = c.joyid;
        k.b = static_cast<std::int32_t>(c.jaxis);
        break;
    case setterType::SET_VALUE_POV:
        k.a = c.joyid;
        k.b = c.povid;
        break;
    case setterType::KEYBOARD_KEY:
        k.a = static_cast<std::int32_t>(c.key);
        break;
    case setterType::KEYBOARD_MODIFIED_KEY:
        k.a = static_cast<std::int32_t>(c.key);
        // Only the first modifier is part of the key, so commands that differ in the other
        // modifiers share a group and must still be told apart by the caller.
        k.b = static_cast<std::int32_t>(c.modifier1);
        break;
    case setterType::KEYBOARD_TEXT:
        k.text = c.inputText;
        break;
    default:
        k.text = c.EMTag;
        break;
    }
    return k;
}

setterBatchIndex::setterBatchIndex(const setterBatch& SCList)
{
    for (std::size_t i = 0; i < SCList.size(); ++i)
        if (SCList[i])
            byTarget[keyOf(*SCList[i])].push_back(static_cast<std::uint32_t>(i));
}

void setterBatchIndex::add(std::vector<std::uint32_t>& out, const key& k) const
{
    // find is used because operator[] would insert an empty group and cannot be called on a const
    // map; a target absent from the batch adds nothing.
    auto it = byTarget.find(k);
    if (it != byTarget.end())
        out.insert(out.end(), it->second.begin(), it->second.end());
}

std::vector<std::uint32_t> setterBatchIndex::candidates(const setter& s) const
{
    std::vector<std::uint32_t> out;
    auto joy = [](setterType type, std::int32_t a, std::int32_t b) { return key { type, a, b, {} }; };
    auto text = [](setterType type, const std::string& t) { return key { type, 0, 0, t }; };
    switch (s.type) {
    case setterType::SET_VALUE_BUTTON:
        add(out, joy(s.type, s.joyid1, s.jbutton));
        break;
    case setterType::SET_VALUE_AXIS:
        add(out, joy(s.type, s.joyid1, static_cast<std::int32_t>(s.jaxis1)));
        add(out, joy(s.type, s.joyid2, static_cast<std::int32_t>(s.jaxis2)));
        add(out, joy(s.type, s.joyid3, static_cast<std::int32_t>(s.jaxis3)));
        break;
    case setterType::SET_VALUE_POV:
        add(out, joy(s.type, s.joyid1, s.povid));
        // A hat setter also takes button commands, looked up under the button type with joyid2 and
        // jbutton; its own type would find none of them.
        add(out, joy(setterType::SET_VALUE_BUTTON, s.joyid2, s.jbutton));
        break;
    case setterType::TARVIC_SET_VALUE_BUTTON:
    case setterType::INVENTORY_BLOCKS:
        add(out, text(s.type, s.EMTag1));
        break;
    case setterType::TARVIC_SET_VALUE_AXIS:
        add(out, text(s.type, s.EMTag1));
        add(out, text(s.type, s.EMTag2));
        add(out, text(s.type, s.EMTag3));
        break;
    case setterType::TARVIC_SET_VALUE_POV:
        add(out, text(s.type, s.EMTag1));
        // The tag form of the hat does the same, with EMTag2 naming the button.
        add(out, text(setterType::TARVIC_SET_VALUE_BUTTON, s.EMTag2));
        break;
    case setterType::KEYBOARD_KEY:
        add(out, joy(s.type, static_cast<std::int32_t>(s.key), 0));
        break;
    case setterType::KEYBOARD_MODIFIED_KEY:
        add(out, joy(s.type, static_cast<std::int32_t>(s.key), static_cast<std::int32_t>(s.modifier1)));
        break;
    case setterType::KEYBOARD_TEXT:
        add(out, text(s.type, s.inputText));
        break;
    default:
        break;
    }
    // Groups are joined one after another, so positions can be out of order, and repeated when two
    // slots name the same target. Axis groups {1, 4}, {2} and {1, 4} give 1, 4, 2, 1, 4 and end as
    // 1, 2, 4. Sorting must come first, since unique removes only adjacent duplicates.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace networkLayer
