// CPU-side triangle mesh: positions, normals, texture coordinates and 32-bit indices.
#pragma once

#include "engine/gfx/InstanceId.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Axis-aligned box, as centre and half extents.
struct Bounds {
    glm::vec3 center { 0.0f };
    glm::vec3 extents { 0.0f };
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// One mesh with a single triangle list. Normals and texture coordinates, when present,
// have one entry per position. The mesh holds no GPU state: every change bumps
// revision() and the renderer re-uploads when it differs from the one it uploaded last.
// Main thread only.
class Mesh {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::vector<glm::vec3>& positions() const { return positions_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uvs() const { return uvs_; }
    // Three indices per triangle, each below vertexCount().
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t vertexCount() const { return positions_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }

    // Replacing the positions drops triangles that no longer fit, and normals and
    // texture coordinates of another length.
    void setPositions(std::vector<glm::vec3> positions);
    // False (and no change) unless the list is empty or one per position.
    bool setNormals(std::vector<glm::vec3> normals);
    bool setUVs(std::vector<glm::vec2> uvs);
    // False (and no change) unless the count is a multiple of 3 and every index is below
    // vertexCount().
    bool setTriangles(std::vector<std::uint32_t> indices);
    void clear();

    // Area-weighted average of the normals of the triangles that use each vertex;
    // a vertex no triangle uses (or only degenerate ones) gets (0, 0, 0).
    void recalculateNormals();
    // Box around every position (unused ones included); an empty mesh gives a zero box.
    void recalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    std::uint64_t revision() const { return revision_; }
    // Names the mesh for the renderer's GPU cache: never 0, unique among every mesh made in
    // the process, fixed for the mesh's life; a copy gets an id of its own.
    std::uint64_t id() const { return id_.value(); }

private:
    InstanceId id_;
    std::string name_;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t revision_ { 1 };
};

} // namespace engine
