// The render-layer pool of the project-manager double: a layer of its own for each 3D model widget.
#pragma once

#include <algorithm>
#include <vector>

// Layers 10 to 31, lowest first. When every layer is taken, take() answers 10 and takes
// nothing, so widgets then share layer 10; the widgets draw only their own models anyway.
class MeshLayerPool {
public:
    MeshLayerPool()
    {
        for (int layer = 10; layer <= 31; ++layer)
            free_.push_back(layer);
    }

    int take()
    {
        if (free_.empty())
            return 10;
        const int layer = free_.front();
        free_.erase(free_.begin());
        return layer;
    }

    void give(int layer)
    {
        if (layer <= 9 || std::find(free_.begin(), free_.end(), layer) != free_.end())
            return;
        free_.push_back(layer);
        std::sort(free_.begin(), free_.end());
    }

    const std::vector<int>& freeLayers() const { return free_; }

private:
    std::vector<int> free_;
};
