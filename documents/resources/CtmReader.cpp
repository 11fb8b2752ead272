// OpenCTM through ctmLoadCustom and a bounded reader, after a walk of the file's layout.
#include "documents/resources/CtmReader.h"

#define OPENCTM_NO_CPP
#include <bit>
#include <cmath>
#include <cstring>
#include <openctm.h>
#include <vector>

// The LZMA decoder inside OpenCTM, under the name the library exports it. Weak, so that a
// build of the library without it still links; the check that uses it is then skipped.
extern "C" int _ctm_LzmaUncompress(unsigned char* dest, std::size_t* destLen, const unsigned char* src,
    std::size_t* srcLen, const unsigned char* props, std::size_t propsSize) __attribute__((weak));

namespace resources {

namespace {

constexpr std::uint32_t fourcc(const char (&s)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[0]))
        | static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(s[3])) << 24;
}

constexpr std::uint32_t formatVersion = 5;
constexpr std::uint32_t hasNormalsFlag = 1;
// OpenCTM's sizes and grid indices are 32-bit words.
constexpr std::uint64_t maxWord = 0xffffffffu;

// Reads the layout of an OpenCTM file without decoding it. OpenCTM trusts every length it
// reads (a string length, the packed size of an LZMA block) and allocates it before it
// reads the data, so each one is checked here against the bytes that really follow.
class LayoutWalker {
public:
    explicit LayoutWalker(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    { }

    bool u32(std::uint32_t& value)
    {
        if (bytes_.size() - pos_ < 4)
            return false;
        value = static_cast<std::uint32_t>(bytes_[pos_]) | static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8
            | static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16
            | static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool f32(float& value)
    {
        std::uint32_t word = 0;
        if (!u32(word))
            return false;
        value = std::bit_cast<float>(word);
        return true;
    }
    // A precision word: OpenCTM scales every decoded integer by it.
    bool precision()
    {
        float value = 0;
        return f32(value) && std::isfinite(value) && value > 0;
    }
    bool tag(std::uint32_t expected)
    {
        std::uint32_t value = 0;
        return u32(value) && value == expected;
    }
    bool skip(std::uint64_t count)
    {
        if (bytes_.size() - pos_ < count)
            return false;
        pos_ += static_cast<std::size_t>(count);
        return true;
    }
    bool string()
    {
        std::uint32_t length = 0;
        return u32(length) && skip(length);
    }
    // A packed block: its size, five LZMA property bytes, then the packed bytes.
    bool packed(std::span<const std::uint8_t>* block = nullptr)
    {
        std::uint32_t size = 0;
        if (!u32(size) || bytes_.size() - pos_ < 5 + std::uint64_t(size))
            return false;
        if (block)
            *block = bytes_.subspan(pos_, 5 + std::size_t(size));
        pos_ += 5 + std::size_t(size);
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ { 0 };
};

struct Header {
    std::uint32_t method;
    std::uint32_t vertices;
    std::uint32_t triangles;
    std::uint32_t uvMaps;
    std::uint32_t attribMaps;
    std::uint32_t flags;
};

struct Layout {
    std::uint32_t triangles { 0 };
    // MG1 only: the packed triangle indices, property bytes first.
    std::span<const std::uint8_t> mg1Indices;
};

// The MG2 header: vertex and normal precision, the grid's corners, its three divisions.
// OpenCTM only asks each division to be at least 1, then divides every vertex's grid index by
// the 32-bit product of the first two: a product that wraps to 0 is a division by zero, a
// signal no caller can catch. Every product is therefore bounded here, in 64 bits.
bool mg2Grid(LayoutWalker& in, std::string& error)
{
    bool ok = in.precision() && in.precision();
    float corners[6] {};
    for (float& corner : corners)
        ok = ok && in.f32(corner);
    std::uint32_t divisions[3] {};
    for (std::uint32_t& division : divisions)
        ok = ok && in.u32(division);
    if (!ok) {
        error = "OpenCTM grid header is damaged (precision not a positive number, or the file ends early)";
        return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(corners[axis]) || !std::isfinite(corners[axis + 3])
            || corners[axis + 3] < corners[axis]) {
            error = "OpenCTM grid bounds are not finite or are inverted";
            return false;
        }
    }
    const std::uint64_t plane = std::uint64_t(divisions[0]) * divisions[1];
    if (divisions[0] == 0 || divisions[1] == 0 || divisions[2] == 0 || plane > maxWord
        || plane * divisions[2] > maxWord) {
        error = "OpenCTM grid divisions out of range: " + std::to_string(divisions[0]) + " x "
            + std::to_string(divisions[1]) + " x " + std::to_string(divisions[2]);
        return false;
    }
    return true;
}

bool walkLayout(
    std::span<const std::uint8_t> bytes, const CtmLimits& limits, Layout& layout, std::string& error)
{
    LayoutWalker in(bytes);
    Header h {};
    std::uint32_t version = 0;
    // The fixed 32-byte header comes first: nothing is believed before it is complete.
    if (bytes.size() < 32 || !in.tag(fourcc("OCTM")) || !in.u32(version) || !in.u32(h.method)
        || !in.u32(h.vertices) || !in.u32(h.triangles) || !in.u32(h.uvMaps) || !in.u32(h.attribMaps)
        || !in.u32(h.flags)) {
        error = "not an OpenCTM file";
        return false;
    }
    if (version != formatVersion) {
        error = "unsupported OpenCTM version " + std::to_string(version);
        return false;
    }
    if (h.vertices == 0 || h.triangles == 0 || h.vertices > limits.maxVertices
        || h.triangles > limits.maxTriangles || h.uvMaps > limits.maxUVMaps
        || h.attribMaps > limits.maxAttribMaps) {
        error = "OpenCTM counts out of range: " + std::to_string(h.vertices) + " vertices, "
            + std::to_string(h.triangles) + " triangles, " + std::to_string(h.uvMaps) + " texture sets, "
            + std::to_string(h.attribMaps) + " attribute sets";
        return false;
    }
    const bool normals = (h.flags & hasNormalsFlag) != 0;
    const std::uint64_t v = h.vertices;
    const std::uint64_t decoded = v * 12 * (normals ? 2 : 1) + std::uint64_t(h.triangles) * 12
        + v * 8 * h.uvMaps + v * 16 * h.attribMaps;
    // OpenCTM sizes each packed array as count x components x 4 in 32 bits, the widest being
    // four attribute floats per vertex and three indices per triangle.
    if (decoded > limits.maxDecodedBytes || v * 16 > maxWord || std::uint64_t(h.triangles) * 12 > maxWord) {
        error = "OpenCTM mesh too large";
        return false;
    }
    bool ok = in.string(); // file comment
    if (h.method == fourcc("RAW\0")) {
        ok = ok && in.tag(fourcc("INDX")) && in.skip(std::uint64_t(h.triangles) * 12)
            && in.tag(fourcc("VERT")) && in.skip(v * 12);
        if (normals)
            ok = ok && in.tag(fourcc("NORM")) && in.skip(v * 12);
        for (std::uint32_t i = 0; ok && i < h.uvMaps; ++i)
            ok = in.tag(fourcc("TEXC")) && in.string() && in.string() && in.skip(v * 8);
        for (std::uint32_t i = 0; ok && i < h.attribMaps; ++i)
            ok = in.tag(fourcc("ATTR")) && in.string() && in.skip(v * 16);
    } else if (h.method == fourcc("MG1\0")) {
        ok = ok && in.tag(fourcc("INDX")) && in.packed(&layout.mg1Indices) && in.tag(fourcc("VERT"))
            && in.packed();
        if (normals)
            ok = ok && in.tag(fourcc("NORM")) && in.packed();
        for (std::uint32_t i = 0; ok && i < h.uvMaps; ++i)
            ok = in.tag(fourcc("TEXC")) && in.string() && in.string() && in.packed();
        for (std::uint32_t i = 0; ok && i < h.attribMaps; ++i)
            ok = in.tag(fourcc("ATTR")) && in.string() && in.packed();
    } else if (h.method == fourcc("MG2\0")) {
        ok = ok && in.tag(fourcc("MG2H"));
        if (ok && !mg2Grid(in, error))
            return false;
        ok = ok && in.tag(fourcc("VERT")) && in.packed() && in.tag(fourcc("GIDX")) && in.packed()
            && in.tag(fourcc("INDX")) && in.packed();
        if (normals)
            ok = ok && in.tag(fourcc("NORM")) && in.packed();
        for (std::uint32_t i = 0; ok && i < h.uvMaps; ++i)
            ok = in.tag(fourcc("TEXC")) && in.string() && in.string() && in.precision() && in.packed();
        for (std::uint32_t i = 0; ok && i < h.attribMaps; ++i)
            ok = in.tag(fourcc("ATTR")) && in.string() && in.precision() && in.packed();
    } else {
        error = "unknown OpenCTM compression method";
        return false;
    }
    if (!ok) {
        error = "OpenCTM file is damaged or ends early";
        return false;
    }
    layout.triangles = h.triangles;
    return true;
}

// OpenCTM's MG1 reader loses its index buffer when the packed indices do not unpack, a
// leak of 12 bytes per declared triangle for every such file. Unpacking them once here
// with the library's own decoder refuses those files before OpenCTM sees them.
bool mg1IndicesUnpack(const Layout& layout)
{
    if (layout.mg1Indices.empty() || !_ctm_LzmaUncompress)
        return true;
    const std::size_t expected = std::size_t(layout.triangles) * 12;
    std::vector<unsigned char> out(expected);
    std::size_t outLength = expected;
    std::size_t inLength = layout.mg1Indices.size() - 5;
    const int status = _ctm_LzmaUncompress(
        out.data(), &outLength, layout.mg1Indices.data() + 5, &inLength, layout.mg1Indices.data(), 5);
    return status == 0 && outLength == expected;
}

struct BoundedSource {
    std::span<const std::uint8_t> bytes;
    std::size_t pos { 0 };
};

// Never hands out more than is left; OpenCTM treats a short read as the end of the data.
CTMuint CTMCALL readBounded(void* buffer, CTMuint count, void* userData)
{
    auto* source = static_cast<BoundedSource*>(userData);
    const std::size_t left = source->bytes.size() - source->pos;
    const std::size_t n = count < left ? count : left;
    if (n > 0)
        std::memcpy(buffer, source->bytes.data() + source->pos, n);
    if (n < count)
        std::memset(static_cast<std::uint8_t*>(buffer) + n, 0, count - n);
    source->pos += n;
    return static_cast<CTMuint>(n);
}

class Context {
public:
    Context()
        : context_(ctmNewContext(CTM_IMPORT))
    { }
    ~Context()
    {
        if (context_)
            ctmFreeContext(context_);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    CTMcontext get() const { return context_; }

private:
    CTMcontext context_;
};

} // namespace

CtmMesh loadCtm(std::span<const std::uint8_t> bytes, std::string* error, const CtmLimits& limits)
{
    std::string why;
    auto failed = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return CtmMesh {};
    };
    Layout layout;
    if (!walkLayout(bytes, limits, layout, why))
        return failed(why);
    if (!mg1IndicesUnpack(layout))
        return failed("OpenCTM triangle indices do not unpack");

    Context context;
    if (!context.get())
        return failed("OpenCTM context could not be made");
    BoundedSource source { bytes };
    ctmLoadCustom(context.get(), readBounded, &source);
    const CTMenum status = ctmGetError(context.get());
    if (status != CTM_NONE)
        return failed(std::string("OpenCTM: ") + ctmErrorString(status));

    const CTMuint vertexCount = ctmGetInteger(context.get(), CTM_VERTEX_COUNT);
    const CTMuint triangleCount = ctmGetInteger(context.get(), CTM_TRIANGLE_COUNT);
    const CTMuint uvMapCount = ctmGetInteger(context.get(), CTM_UV_MAP_COUNT);
    const CTMfloat* vertices = ctmGetFloatArray(context.get(), CTM_VERTICES);
    const CTMuint* indices = ctmGetIntegerArray(context.get(), CTM_INDICES);
    if (!vertices || !indices || vertexCount > limits.maxVertices || triangleCount > limits.maxTriangles)
        return failed("OpenCTM mesh has no vertex or index data");

    std::vector<glm::vec3> positions(vertexCount);
    for (CTMuint i = 0; i < vertexCount; ++i)
        positions[i] = { vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2] };
    std::vector<glm::vec2> uvs;
    if (uvMapCount > 0) {
        if (const CTMfloat* uv = ctmGetFloatArray(context.get(), CTM_UV_MAP_1)) {
            uvs.resize(vertexCount);
            for (CTMuint i = 0; i < vertexCount; ++i)
                uvs[i] = { uv[2 * i], uv[2 * i + 1] };
        }
    }
    std::vector<std::uint32_t> triangles(indices, indices + std::size_t(triangleCount) * 3);

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setPositions(std::move(positions));
    mesh->setUVs(std::move(uvs));
    if (!mesh->setTriangles(std::move(triangles)))
        return failed("OpenCTM triangle indices out of range");
    mesh->recalculateBounds();
    mesh->recalculateNormals();
    return { std::move(mesh), uvMapCount };
}

} // namespace resources
