// The pending setter commands, indexed by target so that merging a record costs no walk.
#pragma once

#include "actions/model/setterCommand.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace networkLayer {

// Gives the result of setterCommand::fuseWithExistingList over the whole list, at the cost of
// one hash look-up per record. Not locked: the owner guards it.
class pendingSetterList {
public:
    bool empty() const { return records.empty(); }
    std::size_t size() const { return records.size(); }

    // Room for that many records in all, so a large hand-over does not rehash as it goes.
    void reserve(std::size_t records);
    // Appends the record as it is, unmerged.
    void append(std::shared_ptr<setterCommand> record);
    // Merges the record into every pending one of its target; appends it when none matched.
    void offer(std::shared_ptr<setterCommand> record);
    // The records in order; the list is empty afterwards.
    std::vector<std::shared_ptr<setterCommand>> take();

private:
    struct key {
        setterType type;
        std::int32_t sendingCtrlID;
        std::int32_t a, b;
        std::int32_t m2, m3, m4;
        bool flag;
        // Points into the record's own text: target fields never change while it is pending.
        std::string_view text;
        bool operator==(const key&) const = default;
    };
    // The pending records of one target: mostly one, more only when a batch into an empty
    // list held several.
    struct sameTarget {
        setterCommand* first { nullptr };
        std::vector<setterCommand*> more;
    };
    struct keyHash {
        std::size_t operator()(const key& k) const;
    };
    // None for records that never merge. Two records have equal keys exactly when
    // sameTargetAs holds between them.
    static bool keyOf(const setterCommand& record, key& out);

    std::vector<std::shared_ptr<setterCommand>> records;
    std::unordered_map<key, sameTarget, keyHash> byTarget;
};

} // namespace networkLayer
