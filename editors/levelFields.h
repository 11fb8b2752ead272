// The numbered fields of actions and setters that a row block's level selects.
#pragma once

namespace editors {

// The field of level 1, 2 or 3 of an action or setter; null for any other level.
template <class Record> auto joyidOf(Record& r, int level) -> decltype(&r.joyid1)
{
    return level == 1 ? &r.joyid1 : level == 2 ? &r.joyid2 : level == 3 ? &r.joyid3 : nullptr;
}
template <class Record> auto jaxisOf(Record& r, int level) -> decltype(&r.jaxis1)
{
    return level == 1 ? &r.jaxis1 : level == 2 ? &r.jaxis2 : level == 3 ? &r.jaxis3 : nullptr;
}
template <class Record> auto EMTagOf(Record& r, int level) -> decltype(&r.EMTag1)
{
    return level == 1 ? &r.EMTag1 : level == 2 ? &r.EMTag2 : level == 3 ? &r.EMTag3 : nullptr;
}

} // namespace editors
