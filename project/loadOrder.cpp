// Building the load-order tree in passes over the project's control list.
#include "project/loadOrder.h"

#include "engine/Log.h"

#include <deque>
#include <limits>
#include <string>
#include <unordered_set>

namespace project {

loadOrderBlock* loadOrderPerScreen::getScreen(std::int32_t n)
{
    switch (n) {
    case 1:
        return &screen1LOB;
    case 2:
        return &screen2LOB;
    case 3:
        return &screen3LOB;
    case 4:
        return &screen4LOB;
    case 5:
        return &screen5LOB;
    case 6:
        return &screen6LOB;
    default:
        return nullptr;
    }
}

namespace {

// The parent link that decides the place in the tree: the first one set.
std::int32_t parentLink(const networkLayer::templateCtrl& c)
{
    for (std::int32_t id : { c.onPanelID, c.onSlider2DID, c.onMeshRenderer3DID, c.onMultiSwitchRendererID })
        if (id != -1)
            return id;
    return -1;
}

// The smallest childPos from the bottom of the range up that no sibling uses.
std::int32_t firstFreeKey(const loadOrderBlock& parent)
{
    std::int64_t candidate = std::numeric_limits<std::int32_t>::min();
    // Keys are in ascending order, so one pass finds the first gap.
    for (const auto& [key, node] : parent.children) {
        if (key.first > candidate)
            break;
        if (key.first == candidate)
            ++candidate;
    }
    return static_cast<std::int32_t>(candidate);
}

} // namespace

std::unique_ptr<loadOrderPerScreen> getLoadOrder(
    const networkLayer::template_& project, loadOrderReport& report)
{
    report = {};
    if (project.controlList.empty())
        return nullptr;
    auto tree = std::make_unique<loadOrderPerScreen>();
    // Every node in the tree by control ID: the same answers as the breadth-first search,
    // since an ID enters the tree once, without a walk per record.
    std::unordered_map<std::int32_t, loadOrderBlock*> placedByID;
    std::unordered_set<const networkLayer::templateCtrl*> placedRecords;
    std::unordered_set<std::int32_t> reportedDuplicates;
    // Controls above each placed node; the screen roots have none.
    std::unordered_map<const loadOrderBlock*, std::int32_t> ancestors;
    // IDs left out for depth: what links to them is left out as well.
    std::unordered_set<std::int32_t> refusedIDs;

    auto refuse = [&](const std::shared_ptr<networkLayer::templateCtrl>& ctrl) {
        refusedIDs.insert(ctrl->ID);
        placedRecords.insert(ctrl.get());
        ++report.tooDeep;
    };
    auto add = [&](loadOrderBlock& parent, const std::shared_ptr<networkLayer::templateCtrl>& ctrl,
                   std::size_t index) {
        auto above = ancestors.find(&parent);
        const std::int32_t depth = above == ancestors.end() ? 0 : above->second + 1;
        const bool isPanel = ctrl->type == networkLayer::ctrlType::PANEL;
        if (depth + (isPanel ? 1 : 0) > kMaxPanelDepth) {
            refuse(ctrl);
            return;
        }
        if (ctrl->childPos == -1)
            ctrl->childPos = firstFreeKey(parent);
        auto node = std::make_unique<loadOrderBlock>();
        node->ctrl = ctrl;
        ancestors.emplace(node.get(), depth);
        placedByID.emplace(ctrl->ID, node.get());
        placedRecords.insert(ctrl.get());
        parent.children.emplace(loadOrderBlock::Key { ctrl->childPos, index }, std::move(node));
    };

    bool again = true;
    bool placed = true;
    while (again && placed) {
        again = false;
        placed = false;
        for (std::size_t i = 0; i < project.controlList.size(); ++i) {
            const auto& ctrl = project.controlList[i];
            if (!ctrl || placedRecords.count(ctrl.get()))
                continue;
            if (refusedIDs.count(ctrl->ID)) {
                // Another record with a refused ID: neither is built.
                refuse(ctrl);
                placed = true;
                continue;
            }
            if (placedByID.count(ctrl->ID)) {
                if (reportedDuplicates.insert(ctrl->ID).second)
                    report.duplicateIDs.push_back(ctrl->ID);
                // Taken out of later passes for good: the first record with the ID is built.
                placedRecords.insert(ctrl.get());
                continue;
            }
            const std::int32_t link = parentLink(*ctrl);
            if (link == -1) {
                loadOrderBlock* root = tree->getScreen(ctrl->screen);
                if (!root) {
                    report.offScreenIDs.push_back(ctrl->ID);
                    ctrl->screen = 1;
                    root = tree->getScreen(1);
                }
                add(*root, ctrl, i);
                placed = true;
                again = true;
                continue;
            }
            if (refusedIDs.count(link)) {
                refuse(ctrl);
                placed = true;
                continue;
            }
            auto parent = placedByID.find(link);
            if (parent == placedByID.end()) {
                again = true;
                continue;
            }
            add(*parent->second, ctrl, i);
            placed = true;
        }
    }
    if (again) {
        for (const auto& ctrl : project.controlList)
            if (ctrl && !placedRecords.count(ctrl.get()))
                ++report.unplaced;
    }
    return tree;
}

loadOrderBlock* getLoadBlockWithID(std::int32_t ID, loadOrderPerScreen& tree)
{
    std::deque<loadOrderBlock*> queue;
    for (std::int32_t n = 1; n <= 6; ++n)
        queue.push_back(tree.getScreen(n));
    std::unordered_set<std::int32_t> seen;
    while (!queue.empty()) {
        loadOrderBlock* parent = queue.front();
        queue.pop_front();
        for (auto& [key, node] : parent->children) {
            if (node->ctrl->ID == ID)
                return node.get();
            if (!node->children.empty() && seen.insert(node->ctrl->ID).second)
                queue.push_back(node.get());
        }
    }
    return nullptr;
}

} // namespace project
