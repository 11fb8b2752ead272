// The breadth-first walk of a load-order tree.
#pragma once

#include <deque>
#include <unordered_set>

namespace project {

template <class Visit> void walkLoadOrder(loadOrderPerScreen& tree, Visit&& visit)
{
    std::deque<loadOrderBlock*> queue;
    for (std::int32_t n = 1; n <= 6; ++n)
        queue.push_back(tree.getScreen(n));
    std::unordered_set<std::int32_t> enqueued;
    while (!queue.empty()) {
        loadOrderBlock* parent = queue.front();
        queue.pop_front();
        for (auto& [key, node] : parent->children) {
            visit(*node);
            if (!node->children.empty() && enqueued.insert(node->ctrl->ID).second)
                queue.push_back(node.get());
        }
    }
}

} // namespace project
