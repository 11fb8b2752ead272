// OpenCTM decoding for each method, texture sets, and files that must be refused.
#include "documents/resources/CtmReader.h"

#include "tests/resources/Fixtures.h"

#include <cstring>
#include <gtest/gtest.h>

using fixtures::CtmMethod;

namespace {

void putLE32(fixtures::Bytes& bytes, std::size_t at, std::uint32_t value)
{
    if (bytes.size() < at + 4) {
        ADD_FAILURE() << "no word at " << at << " in a file of " << bytes.size() << " bytes";
        return;
    }
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

TEST(CtmReader, EveryMethodGivesTheGridWithItsFirstTextureSet)
{
    for (const CtmMethod method : { CtmMethod::Raw, CtmMethod::Mg1, CtmMethod::Mg2 }) {
        SCOPED_TRACE(static_cast<int>(method));
        // Normals and an attribute set in the file must not upset the reading.
        const auto bytes = fixtures::ctm(4, { method, 2, true, 1 });
        std::string error;
        auto decoded = resources::loadCtm(bytes, &error);
        ASSERT_TRUE(decoded.mesh) << error;
        const auto& mesh = *decoded.mesh;
        EXPECT_EQ(decoded.uvMapCount, 2u);
        ASSERT_EQ(mesh.vertexCount(), 25u);
        EXPECT_EQ(mesh.triangleCount(), 32u);
        ASSERT_EQ(mesh.uvs().size(), 25u);
        // MG2 may reorder vertices, so match each vertex's coordinates to its position.
        for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
            const glm::vec3 p = mesh.positions()[i];
            EXPECT_NEAR(mesh.uvs()[i].x, p.x / 4.0f, 1e-3f);
            EXPECT_NEAR(mesh.uvs()[i].y, p.y / 4.0f, 1e-3f);
            EXPECT_NEAR(mesh.normals()[i].z, 1.0f, 1e-4f);
        }
        EXPECT_NEAR(mesh.bounds().max().x, 4.0f, 1e-3f);
        EXPECT_NEAR(mesh.bounds().min().y, 0.0f, 1e-3f);
    }
}

TEST(CtmReader, NoTextureSetGivesNoCoordinates)
{
    auto decoded = resources::loadCtm(fixtures::ctm(2, { CtmMethod::Mg1, 0, false, 0 }));
    ASSERT_TRUE(decoded.mesh);
    EXPECT_EQ(decoded.uvMapCount, 0u);
    EXPECT_TRUE(decoded.mesh->uvs().empty());
    EXPECT_EQ(decoded.mesh->normals().size(), 9u);
}

TEST(CtmReader, DamagedFilesAreRefused)
{
    const auto raw = fixtures::ctm(3, { CtmMethod::Raw, 1, false, 0 });
    const auto mg2 = fixtures::ctm(3, { CtmMethod::Mg2, 1, false, 0 });
    // Header layout: magic, version, method, vertices, triangles, texture sets,
    // attribute sets, flags, then the comment's length at 32.
    auto withWord = [](fixtures::Bytes bytes, std::size_t at, std::uint32_t value) {
        putLE32(bytes, at, value);
        return bytes;
    };
    auto truncated = [](const fixtures::Bytes& bytes, std::size_t keep) {
        return fixtures::Bytes(bytes.begin(), bytes.begin() + keep);
    };
    fixtures::Bytes corruptLzma = mg2;
    for (std::size_t i = 120; i < corruptLzma.size(); i += 7)
        corruptLzma[i] ^= 0x5a;
    // MG1's packed indices start after "INDX", their size and five property bytes.
    fixtures::Bytes corruptMg1Indices = fixtures::ctm(3, { CtmMethod::Mg1, 1, false, 0 });
    for (std::size_t i = 32 + 4 + 7 + 4 + 4 + 5; i < 32 + 4 + 7 + 4 + 4 + 5 + 6; ++i)
        corruptMg1Indices[i] ^= 0xff;
    fixtures::Bytes outOfRangeIndex = raw;
    // First triangle index, right after "INDX" following the 7-byte comment.
    putLE32(outOfRangeIndex, 32 + 4 + 7 + 4, 1000);
    // MG2 header after "MG2H" at 43: vertex and normal precision, six corners, three divisions.
    constexpr std::size_t mg2Header = 32 + 4 + 7 + 4;
    constexpr std::size_t mg2Divisions = mg2Header + 8 * 4;
    constexpr std::uint32_t nan = 0x7fc00000u, infinity = 0x7f800000u;
    struct Case {
        const char* what;
        fixtures::Bytes bytes;
    };
    const Case cases[] = {
        { "empty", {} },
        { "header cut short", truncated(raw, 20) },
        { "raw data cut short", truncated(raw, raw.size() - 3) },
        { "mg2 data cut short", truncated(mg2, mg2.size() - 10) },
        { "bad magic", withWord(raw, 0, 0x4d54434e) },
        { "unknown version", withWord(raw, 4, 6) },
        { "unknown method", withWord(raw, 8, 0x00335a4d) },
        { "huge vertex count", withWord(raw, 12, 0xfffffff0u) },
        { "huge triangle count", withWord(mg2, 16, 0x40000000u) },
        { "huge texture set count", withWord(raw, 20, 1000) },
        { "comment longer than the file", withWord(raw, 32, 0xffffff00u) },
        { "packed size longer than the file", withWord(mg2, 32 + 4 + 7 + 4 + 44 + 4, 0x7fffffffu) },
        { "corrupt compressed data", corruptLzma },
        { "corrupt mg1 indices", corruptMg1Indices },
        { "index beyond the vertices", outOfRangeIndex },
        // 65536 x 65536 wraps OpenCTM's 32-bit plane size to 0, which it divides by.
        { "grid plane wraps to zero", withWord(withWord(mg2, mg2Divisions, 65536), mg2Divisions + 4, 65536) },
        { "grid volume beyond 32 bits",
            withWord(withWord(mg2, mg2Divisions + 4, 65536), mg2Divisions + 8, 65536) },
        { "zero grid division", withWord(mg2, mg2Divisions + 8, 0) },
        { "zero vertex precision", withWord(mg2, mg2Header, 0) },
        { "NaN vertex precision", withWord(mg2, mg2Header, nan) },
        { "infinite normal precision", withWord(mg2, mg2Header + 4, infinity) },
        { "NaN grid corner", withWord(mg2, mg2Header + 8, nan) },
        { "infinite grid corner", withWord(mg2, mg2Header + 7 * 4, infinity) },
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(resources::loadCtm(c.bytes, &error).mesh) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}
