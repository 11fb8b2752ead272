// OpenCTM mesh decoding (RAW, MG1, MG2) with every count and length bounded by the bytes.
#pragma once

#include "engine/gfx/Mesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace resources {

// Caps on what one file may declare; beyond them the file is refused before OpenCTM
// allocates anything.
struct CtmLimits {
    std::uint32_t maxVertices { 4u * 1024 * 1024 };
    std::uint32_t maxTriangles { 8u * 1024 * 1024 };
    std::uint32_t maxUVMaps { 8 };
    std::uint32_t maxAttribMaps { 8 };
    // Bytes of the arrays OpenCTM builds from the declared counts.
    std::uint64_t maxDecodedBytes { 512ull * 1024 * 1024 };
};

struct CtmMesh {
    std::shared_ptr<engine::Mesh> mesh;
    // Texture-coordinate sets in the file; the mesh carries the first one only.
    std::uint32_t uvMapCount { 0 };
};

// Decodes an OpenCTM file into a new mesh: positions from the vertex array, texture
// coordinates from the first set (none without a set), the file's triangles, normals and
// bounds recalculated (the file's own normals are not used). The file's layout is walked
// first, so that no length inside it can make OpenCTM allocate beyond the bytes given.
// Returns an empty mesh pointer on failure with error (when given) saying why.
CtmMesh loadCtm(
    std::span<const std::uint8_t> bytes, std::string* error = nullptr, const CtmLimits& limits = {});

} // namespace resources
