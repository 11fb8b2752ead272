// The pending setter commands, indexed by target so that merging a record costs no walk.
#pragma once

#include "actions/model/setterCommand.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace networkLayer {

// Gives the result of setterCommand::fuseWithExistingList over the whole list, at the cost of
// one hash look-up per record. Not locked: the owner guards it.
class pendingSetterList {
public:
    bool empty() const { return records.empty(); }
    std::size_t size() const { return records.size(); }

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
        std::string text;
        bool operator==(const key&) const = default;
    };
    struct keyHash {
        std::size_t operator()(const key& k) const;
    };
    // None for records that never merge. Two records have equal keys exactly when
    // sameTargetAs holds between them.
    static bool keyOf(const setterCommand& record, key& out);

    std::vector<std::shared_ptr<setterCommand>> records;
    std::unordered_map<key, std::vector<setterCommand*>, keyHash> byTarget;
};

} // namespace networkLayer
