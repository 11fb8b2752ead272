// The commands of one batch by type and target, so that a setter visits only those that may concern it.
#pragma once

#include "actions/model/setterCommand.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace networkLayer {

class setter;

// Built once per batch on the setter thread and read by every setter of every block.
class setterBatchIndex {
public:
    explicit setterBatchIndex(const setterBatch& SCList);

    // The ascending batch positions of the commands that setter s may count: a superset of
    // those it matches (the matching rules are applied to each), its hat's centre button included.
    std::vector<std::uint32_t> candidates(const setter& s) const;

private:
    struct key {
        setterType type;
        std::int32_t a, b;
        std::string text;
        bool operator==(const key&) const = default;
    };
    struct keyHash {
        std::size_t operator()(const key& k) const;
    };
    static key keyOf(const setterCommand& c);
    void add(std::vector<std::uint32_t>& out, const key& k) const;

    std::unordered_map<key, std::vector<std::uint32_t>, keyHash> byTarget;
};

} // namespace networkLayer
