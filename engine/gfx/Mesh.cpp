// Mesh storage with its checked setters and the normal and bounds recalculation.
#include "engine/gfx/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

// Stores vertex data so that triangles refer to existing positions and each optional array is
// empty or matches them in length. Positions must therefore be set first, since the other setters
// check against the current count. Accepted data bumps the revision, but normals and bounds are
// not derived from it until the recalculate methods are called.
void Mesh::setPositions(std::vector<glm::vec3> positions)
{
    positions_ = std::move(positions);
    if (normals_.size() != positions_.size())
        normals_.clear();
    if (uvs_.size() != positions_.size())
        uvs_.clear();
    // One index out of range drops the whole list: shrinking from 4 to 3 positions clears a quad
    // that uses index 3, but keeps a lone triangle 0, 1, 2.
    const auto count = positions_.size();
    if (std::any_of(indices_.begin(), indices_.end(), [count](std::uint32_t i) { return i >= count; }))
        indices_.clear();
    ++revision_;
}

bool Mesh::setNormals(std::vector<glm::vec3> normals)
{
    // An empty list is accepted at any vertex count and removes the normals.
    if (!normals.empty() && normals.size() != positions_.size())
        return false;
    normals_ = std::move(normals);
    ++revision_;
    return true;
}

bool Mesh::setUVs(std::vector<glm::vec2> uvs)
{
    if (!uvs.empty() && uvs.size() != positions_.size())
        return false;
    uvs_ = std::move(uvs);
    ++revision_;
    return true;
}

bool Mesh::setTriangles(std::vector<std::uint32_t> indices)
{
    if (indices.size() % 3 != 0)
        return false;
    // Checked before the move, so a refused list leaves the old triangles and the revision
    // untouched.
    const auto count = positions_.size();
    if (std::any_of(indices.begin(), indices.end(), [count](std::uint32_t i) { return i >= count; }))
        return false;
    indices_ = std::move(indices);
    ++revision_;
    return true;
}

void Mesh::clear()
{
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    bounds_ = {};
    ++revision_;
}

void Mesh::recalculateNormals()
{
    std::vector<glm::vec3> sums(positions_.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // The cross product's length is twice the triangle's area, which weights it.
        const glm::vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        // A NaN or infinite corner would otherwise spread through the sums to the vertices this
        // triangle shares with its neighbours.
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
            continue;
        sums[a] += n;
        sums[b] += n;
        sums[c] += n;
    }
    for (auto& n : sums) {
        const float length = glm::length(n);
        // Opposite faces can cancel to a zero sum, and dividing by that length would give NaN.
        n = (length > 0.0f && std::isfinite(length)) ? n / length : glm::vec3(0.0f);
    }
    normals_ = std::move(sums);
    ++revision_;
}

void Mesh::recalculateBounds()
{
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real position rather than zero keeps the origin out of a box that doesn't
    // contain it.
    glm::vec3 lo = positions_.front(), hi = positions_.front();
    for (const auto& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
    ++revision_;
}

} // namespace engine
