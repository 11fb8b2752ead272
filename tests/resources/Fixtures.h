// Test inputs made with the libraries' own writers: PNG, JPEG, WebP and OpenCTM files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// Pixel (x, y) counted from the top-left, as image files store them.
struct Rgba {
    std::uint8_t r, g, b, a;
};
Rgba patternPixel(int x, int y);

// A width x height PNG of patternPixel; level is the zlib compression level.
Bytes png(int width, int height, int level = 6);
// A photo-like PNG: smooth gradients under pixel noise, which compresses about as poorly
// as a real picture.
Bytes photoPng(int width, int height);
// A PNG whose header claims the size but that carries no image data.
Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height);
// A solid-colour JPEG, in colour, in grey (the red channel) or in Adobe CMYK.
enum class JpegKind { Colour, Grey, Cmyk };
Bytes jpeg(int width, int height, Rgba colour, JpegKind kind = JpegKind::Colour);
// A still lossless WebP, and an animation of frameCount frames.
Bytes webp(int width, int height);
Bytes animatedWebp(int width, int height, int frameCount);

enum class CtmMethod { Raw, Mg1, Mg2 };
struct CtmOptions {
    CtmMethod method { CtmMethod::Mg2 };
    int uvSets { 0 };
    bool normals { false };
    int attribSets { 0 };
    // Bends the grid into a smooth surface and moves each vertex by a little noise, so that
    // the file compresses like a real model rather than a perfect grid.
    bool jitter { false };
};
// A grid of (cells + 1)^2 vertices in the z = 0 plane and 2 * cells^2 triangles; texture
// set k maps vertex (i, j) to (i + k, j - k) / cells.
Bytes ctm(int cells, const CtmOptions& options);

// Standard Base64 of the bytes.
std::string base64(const Bytes& bytes);

} // namespace fixtures
