// The load-order tree of a project: which control is built under which, in what order.
#pragma once

#include "documents/template_.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace project {

// One node: a control record (none for a screen root) and its children in building order.
// Children are keyed by childPos and then by the record's place in the project's control
// list, so two siblings that name the same childPos are both kept, in document order.
struct loadOrderBlock {
    using Key = std::pair<std::int32_t, std::size_t>;
    std::shared_ptr<networkLayer::templateCtrl> ctrl;
    std::map<Key, std::unique_ptr<loadOrderBlock>> children;
};

// The six screen roots of one load.
struct loadOrderPerScreen {
    loadOrderBlock screen1LOB, screen2LOB, screen3LOB, screen4LOB, screen5LOB, screen6LOB;
    // The root of screen n for n = 1..6, null for any other n.
    loadOrderBlock* getScreen(std::int32_t n);
};

// How many panels a chain may nest: real panels nest a few levels, and every level costs
// each frame and each load of everything inside it.
constexpr std::int32_t kMaxPanelDepth = 32;

// What building the tree found wrong, for the loader to tell the user once.
struct loadOrderReport {
    // Controls whose parent never came into the tree (missing, or a cycle).
    std::size_t unplaced { 0 };
    // IDs of records skipped because an earlier one with that ID was placed.
    std::vector<std::int32_t> duplicateIDs;
    // IDs of screen-level records whose screen was outside 1 to 6 (placed on screen 1).
    std::vector<std::int32_t> offScreenIDs;
    // Records left out because they sat deeper than kMaxPanelDepth panels, with everything in them.
    std::size_t tooDeep { 0 };
};

// Fills the tree in passes over the control list in document order. A screen-level record
// goes under its screen; a linked one under its first link (panel, 2D pad, 3D model,
// multi-switch, in that order) once that parent is in the tree. A childPos of -1 becomes
// the smallest free key from -2147483648 up among its siblings, written into the record.
// A screen-level record with a screen outside 1 to 6 is placed, and rewritten, on screen 1.
// A panel with kMaxPanelDepth controls above it, or any record with more, is left out with
// everything placed in it.
// Null for a project without controls.
std::unique_ptr<loadOrderPerScreen> getLoadOrder(
    const networkLayer::template_& project, loadOrderReport& report);

// The first node with that control ID, breadth first from the six screens; null when none.
loadOrderBlock* getLoadBlockWithID(std::int32_t ID, loadOrderPerScreen& tree);

// Visits the built nodes breadth first: screens 1 to 6, each map in ascending key order,
// a node's children after every node queued before them. A child map is queued once per
// control ID, so a record listed twice is never walked into twice.
template <class Visit> void walkLoadOrder(loadOrderPerScreen& tree, Visit&& visit);

} // namespace project

#include "project/loadOrder.inl"
