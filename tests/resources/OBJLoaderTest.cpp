// OBJ reader: vectors, faces, corner unification and the errors that stop reading.
#include "documents/resources/OBJLoader.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {

// Feeds short OBJ texts to the loader and checks the mesh or the exception that comes back. Most
// texts start from a shared four-vertex square and add the lines under test. A vertex reaches the
// mesh only when a face uses it, so vertex counts here tell how corners were merged or dropped,
// not how many v lines were read.
std::shared_ptr<engine::Mesh> load(const std::string& text)
{
    // Pointer and size are passed together, so zero bytes inside the text, as in UTF-16, do not
    // end it early.
    return OBJLoader::LoadOBJFile({ reinterpret_cast<const std::uint8_t*>(text.data()), text.size() });
}

// The corners run counter-clockwise in the z = 0 plane and are numbered 1 to 4; a vertex appended
// after them is number 5.
const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

} // namespace

TEST(OBJLoader, NumbersUseAPointWhateverTheLocale)
{
    // Copied into a string because later setlocale calls may overwrite the returned text.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* commaLocale = nullptr;
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR" }) {
        // setlocale returns null for a locale that is not installed. The decimal point is checked
        // too, since the name alone does not prove that a comma is used.
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point == std::string(",")) {
            commaLocale = name;
            break;
        }
    }
    if (!commaLocale) {
        // A candidate may have been set and then rejected for its decimal point, so the old locale
        // is restored before skipping as well.
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    auto mesh = load("v 1.5 2 3\nv 0 0 0\nv 0 1 0\nf 1 2 3\n");
    // Restored before the assertions, because a failing ASSERT leaves the function and later tests
    // would run under the comma locale.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(mesh->vertexCount(), 3u) << commaLocale;
    EXPECT_EQ(mesh->positions()[0], glm::vec3(1.5f, 2.0f, 3.0f)) << commaLocale;
}

TEST(OBJLoader, ExtraNumbersAreIgnoredAndTwoGiveZeroZ)
{
    // The face names all three vertices, or they would not appear in the mesh to be checked.
    auto mesh = load("v 1 2 3 0.5\nv 4 5\nv 7 8 9\nvt 0.25 0.75 1\nf 1/1 2/1 3/1\n");
    ASSERT_EQ(mesh->vertexCount(), 3u);
    EXPECT_EQ(mesh->positions()[0], glm::vec3(1, 2, 3));
    EXPECT_EQ(mesh->positions()[1], glm::vec3(4, 5, 0));
    EXPECT_EQ(mesh->uvs()[0], glm::vec2(0.25f, 0.75f));
}

TEST(OBJLoader, QuadsSplitAndOtherFaceSizesAddNothing)
{
    auto quad = load(square + "f 1 2 3 4\n");
    ASSERT_EQ(quad->triangleCount(), 2u);
    // Vertices come in order of first use, so file corners 1..4 are mesh vertices 0..3.
    EXPECT_EQ(quad->indices(), (std::vector<std::uint32_t> { 0, 1, 2, 2, 3, 0 }));
    EXPECT_EQ(quad->positions()[3], glm::vec3(0, 1, 0));

    // Five corners are too many and two too few. Both faces are dropped without an error, and
    // their vertices go with them.
    auto pentagon = load(square + "v 2 2 0\nf 1 2 3 4 5\nf 1 2\n");
    EXPECT_EQ(pentagon->triangleCount(), 0u);
    EXPECT_EQ(pentagon->vertexCount(), 0u);
}

TEST(OBJLoader, CornersSplitOnlyWhereTheirIndicesDiffer)
{
    const std::string normals = "vn 0 0 1\nvn 0 1 0\nvt 0.5 0.5\n";
    // Same position, different normal index: two vertices; v//n sets no texture coordinate.
    auto split = load(square + normals + "f 1//1 2//1 3//1\nf 1//2 3//2 4//2\n");
    // The triangles share positions 1 and 3, but with normal 1 in one and normal 2 in the other,
    // so nothing merges: 3 + 3 vertices.
    EXPECT_EQ(split->vertexCount(), 6u);
    for (const auto& uv : split->uvs())
        EXPECT_EQ(uv, glm::vec2(0.0f));
    // The same corners again share vertices.
    auto shared = load(square + normals + "f 1/1/1 2/1/1 3/1/1\nf 1/1/1 3/1/1 4/1/1\n");
    // Corners 1/1/1 and 3/1/1 repeat exactly, so the second triangle adds only 4/1/1: 3 + 1
    // vertices.
    EXPECT_EQ(shared->vertexCount(), 4u);
    EXPECT_EQ(shared->uvs()[0], glm::vec2(0.5f));
    // Normals come from the triangles, not from the file.
    EXPECT_NEAR(shared->normals()[0].z, 1.0f, 1e-6f);
    // Out-of-range texture and normal indices fall back to zero rather than failing.
    auto fallback = load(square + "f 1/9/9 2/9/9 3/9/9\n");
    EXPECT_EQ(fallback->uvs()[0], glm::vec2(0.0f));
}

TEST(OBJLoader, MaterialObjectAndGroupLinesDoNotSplitTheMesh)
{
    // The second face follows a new object line yet still uses 1, 3 and 4: numbering runs through
    // the whole file and does not restart per object. The indented line, the blank one and the
    // line element must be passed over without an error.
    auto mesh = load("mtllib a.mtl\no first\n" + square
        + "usemtl red\ns 1\ng part\nf 1 2 3\no second\nf 1 3 4\n" + "# comment\n   \n\tvn 0 0 1\nl 1 2\n");
    EXPECT_EQ(mesh->triangleCount(), 2u);
    EXPECT_EQ(mesh->vertexCount(), 4u);
    EXPECT_EQ(mesh->bounds().max(), glm::vec3(1, 1, 0));
}

TEST(OBJLoader, LineEndsAndByteOrderMarks)
{
    // One text mixes CR LF, a lone CR, a lone LF, an empty line and a last line with no ending,
    // all behind a UTF-8 mark.
    const std::string crlf = "\xEF\xBB\xBFv 0 0 0\r\nv 1 0 0\rv 0 1 0\n\r\nf 1 2 3";
    EXPECT_EQ(load(crlf)->triangleCount(), 1u);
    // UTF-16 little endian with its mark.
    std::string utf16 = "\xFF\xFE";
    // Each ASCII character becomes two bytes, the low one first: 'v' turns into 76 00.
    for (char c : std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    EXPECT_EQ(load(utf16)->triangleCount(), 1u);
}

TEST(OBJLoader, FileWithoutFacesGivesAnEmptyMesh)
{
    // Vertices without faces are read but never used, so the result is an empty mesh and not a
    // failure; empty text behaves alike.
    auto mesh = load(square);
    EXPECT_EQ(mesh->vertexCount(), 0u);
    EXPECT_EQ(mesh->triangleCount(), 0u);
    EXPECT_TRUE(load("")->indices().empty());
}

TEST(OBJLoader, UnreadableTextThrows)
{
    // Bad numbers fail, including a decimal comma, nan and a tab between values. Position indices
    // must refer to vertices already read and count from 1, so a face ahead of its vertices, a
    // zero and negative indices are refused. The last case does not fit in 32 bits. This is
    // stricter than for texture and normal indices, which fall back to zero when out of range.
    const char* cases[] = {
        "v 1\n",
        "v 1 x 2\n",
        "v 1,5 2 3\n",
        "vn 1 2 nan\n",
        "v 1\t2 3\n",
        "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/a 2 3\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/ 2 3\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1.5 2 3\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 99999999999 2 3\n",
    };
    for (const char* text : cases)
        EXPECT_THROW(load(text), OBJLoader::FormatError) << text;
}
