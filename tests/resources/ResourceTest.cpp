// The resource record: its XML form and the decoding of each kind of resource.
#include "documents/resources/resource.h"

#include "documents/base/XmlHelpers.h"
#include "engine/Log.h"
#include "tests/resources/Fixtures.h"
#include "tests/support/log/LogCapture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

using networkLayer::resource;
using networkLayer::resourceType;
namespace fs = std::filesystem;

namespace {

// Gives null both for text that does not load as a document and for a record that FromXml rejects,
// so a test expecting null cannot tell the two apart.
std::unique_ptr<resource> read(const std::string& xml)
{
    auto document = documents::loadDocument(xml, "test");
    return document ? resource::FromXml(*document) : nullptr;
}

// Sends the bytes through the XML reader as base64 instead of setting the field directly. The name
// is pasted in without escaping, so it must not hold quotes, ampersands or angle brackets.
std::unique_ptr<resource> withBytes(resourceType type, fixtures::Bytes bytes, std::string name = "res")
{
    return read("<resource type=\"" + std::to_string(static_cast<int>(type)) + "\" name=\"" + name
        + "\" data=\"" + fixtures::base64(bytes) + "\" />");
}

// Keeps document order, which lets a test pin the order in which attributes are written.
std::vector<std::string> attributeNames(const pugi::xml_document& document)
{
    std::vector<std::string> names;
    for (const auto& a : document.document_element().attributes())
        names.emplace_back(a.name());
    return names;
}

// Three vertices and one face. OBJ face indexes count from 1, so "f 1 2 3" uses exactly the three
// vertices above it.
std::string objTriangle()
{
    return "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
}

fixtures::Bytes bytesOf(const std::string& s)
{
    return { s.begin(), s.end() };
}

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X characters inside this buffer and returns a pointer into it,
        // so the string has to be writable and path_ must take its copy before the constructor
        // ends.
        std::string pattern = (fs::temp_directory_path() / "resource-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

using testsupport::LogCapture;

} // namespace

TEST(Resource, WritesAttributesInWriterOrderAndReadsThemBack)
{
    resource r;
    r.type = resourceType::COLOR;
    r.readOnly = true;
    r.name = "colorTemplate_1";
    r.gameName = "game";
    r.description = "Color picker template color";
    r.data = fixtures::Bytes { 1, 2, 3 };
    r.sliceLeft = 1;
    r.sliceTop = 2;
    r.sliceRight = 3;
    r.sliceBottom = 4;
    // These fractions are exact in binary, so the comparison after the round trip can ask for
    // equality instead of a tolerance.
    r.color = { 0.5f, 0.25f, 1.0f, 0.75f };
    auto document = r.ToXml();
    // XML gives attribute order no meaning, but the writer's order is fixed here: moving a field
    // in the writer fails this check even though reading would still work.
    EXPECT_EQ(attributeNames(*document),
        (std::vector<std::string> { "type", "readOnly", "name", "gameName", "description", "data",
            "sliceLeft", "sliceTop", "sliceRight", "sliceBottom", "color" }));
    // The bytes 1, 2, 3 form the 6-bit groups 0, 16, 8, 3, which base64 writes as A, Q, I, D.
    EXPECT_STREQ(document->document_element().attribute("data").value(), "AQID");

    auto back = resource::FromXml(document.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, resourceType::COLOR);
    EXPECT_TRUE(back->readOnly);
    EXPECT_EQ(back->name, "colorTemplate_1");
    EXPECT_EQ(back->gameName, "game");
    EXPECT_EQ(back->description, "Color picker template color");
    EXPECT_EQ(back->data, (fixtures::Bytes { 1, 2, 3 }));
    EXPECT_EQ(back->sliceLeft, 1);
    EXPECT_EQ(back->sliceTop, 2);
    EXPECT_EQ(back->sliceRight, 3);
    EXPECT_EQ(back->sliceBottom, 4);
    EXPECT_EQ(back->color, r.color);

    // A record appended under a parent reads the same.
    auto list = documents::newDocument();
    auto parent = list->append_child("list");
    r.AppendToXmlNode(parent);
    EXPECT_TRUE(resource::FromXml(parent.first_child()));
}

TEST(Resource, ReadStylesAndRejectedRecords)
{
    LogCapture log;
    // Guarded fields keep their defaults, the direct one becomes false, unknown names are
    // ignored.
    auto r = read("<resource type=\"x\" readOnly=\"yes\" sliceLeft=\"4.0\" color=\"1;0;0\" other=\"1\" "
                  "sliceTop=\" 42 \" />");
    ASSERT_TRUE(r);
    // "x" is not a number, so the kind stays UNDEFINED while the record itself is still accepted.
    EXPECT_EQ(r->type, resourceType::UNDEFINED);
    EXPECT_FALSE(r->readOnly);
    // "4.0" is not taken as an integer and the default 0 stays, whereas the spaces around 42 in
    // sliceTop are tolerated.
    EXPECT_EQ(r->sliceLeft, 0);
    EXPECT_EQ(r->sliceTop, 42);
    // The text has three numbers where a colour needs four, so none of them is applied.
    EXPECT_EQ(r->color, documents::Color {});
    EXPECT_FALSE(r->data);
    EXPECT_FALSE(r->name);

    // Bad base64 rejects the whole record, unlike the malformed numbers above, which just leave
    // their own fields at the default.
    EXPECT_FALSE(read("<resource name=\"a\" data=\"not base64!\" />"));
    // Element names are case-sensitive, so the capital R makes this a different element.
    EXPECT_FALSE(read("<Resource />"));
    // The cast selects the overload that takes a document pointer; the next check covers an empty
    // node passed by value.
    EXPECT_FALSE(resource::FromXml(static_cast<const pugi::xml_document*>(nullptr)));
    EXPECT_FALSE(resource::FromXml(pugi::xml_node()));

    // An empty attribute is not the same as a missing one: data is present with zero bytes, and
    // writing the record back keeps the attribute.
    auto empty = read("<resource data=\"\" />");
    ASSERT_TRUE(empty);
    ASSERT_TRUE(empty->data);
    EXPECT_TRUE(empty->data->empty());
    EXPECT_TRUE(empty->ToXml()->document_element().attribute("data"));
}

TEST(Resource, ColourNeedsNoBytesAndWritesNone)
{
    auto r = read("<resource type=\"8\" name=\"c\" color=\"1;1;0;0\" />");
    ASSERT_TRUE(r);
    // This kind succeeds with no data at all, because its whole content is the color attribute.
    EXPECT_TRUE(r->postProcess());
    EXPECT_FALSE(r->ToXml()->document_element().attribute("data"));
    // The text 1;1;0;0 becomes the members 1, 0, 0, 1, so the text is not in member order. The
    // result fits a text whose first number is the last member.
    EXPECT_EQ(r->color, (documents::Color { 1, 0, 0, 1 }));
}

TEST(Resource, EmptyOrMissingBytesDecodeToFalse)
{
    LogCapture log;
    TempFolder folder;
    for (const auto type :
        { resourceType::IMAGE_PNG, resourceType::IMAGE_JPG, resourceType::MESH, resourceType::MESH_CTM,
            resourceType::MESH_TEXTURE, resourceType::VIDEO_WEBM, resourceType::WEBP }) {
        auto r = read(
            "<resource type=\"" + std::to_string(static_cast<int>(type)) + "\" name=\"e\" data=\"\" />");
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->postProcess(folder.path())) << static_cast<int>(type);
        // A failed decoding leaves the empty data in place instead of dropping it.
        EXPECT_TRUE(r->data) << static_cast<int>(type);
        // Turns empty bytes into missing bytes, so the same record covers both cases.
        r->data.reset();
        EXPECT_FALSE(r->postProcess(folder.path())) << static_cast<int>(type);
    }
    // VIDEO_WEBM is among the kinds tried, so this shows that a video without bytes does not leave
    // an empty file behind.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(Resource, KindsWithoutDecodingGiveFalse)
{
    for (const int type : { 0, 3, 4, 5, 6, 7, 13, 15, -1 }) {
        // The bytes are a valid PNG, so a false result comes from the kind and not from the
        // content. The -1 stands outside the other listed values.
        auto r = withBytes(static_cast<resourceType>(type), fixtures::png(2, 2));
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->postProcess()) << type;
        EXPECT_FALSE(r->sprite) << type;
    }
}

TEST(Resource, ImageBecomesASpriteWhateverKindIsDeclared)
{
    struct Case {
        resourceType declared;
        fixtures::Bytes bytes;
    };
    // Each declared kind is paired with the other format's bytes, so the test passes only if the
    // decoder goes by the content.
    const Case cases[] = {
        { resourceType::IMAGE_JPG, fixtures::png(16, 24) },
        { resourceType::IMAGE_PNG, fixtures::jpeg(16, 24, { 10, 20, 30, 255 }) },
    };
    for (const auto& c : cases) {
        auto r = withBytes(c.declared, c.bytes, "face");
        // The four borders differ so that a swapped pair would show. They also just fit: 4 + 12 is
        // the width 16 and 8 + 16 is the height 24, so nothing is clamped.
        r->sliceLeft = 4;
        r->sliceTop = 8;
        r->sliceRight = 12;
        r->sliceBottom = 16;
        ASSERT_TRUE(r->postProcess());
        ASSERT_TRUE(r->sprite);
        const auto& sprite = *r->sprite;
        EXPECT_EQ(sprite.name(), "face");
        EXPECT_EQ(sprite.rect(), (engine::PixelRect { 0, 0, 16, 24 }));
        EXPECT_EQ(sprite.pivot(), glm::vec2(0.5f));
        EXPECT_FLOAT_EQ(sprite.pixelsPerUnit(), 100.0f);
        // Left, bottom, right, top.
        EXPECT_EQ(sprite.border(), glm::vec4(4, 16, 12, 8));
        EXPECT_TRUE(sprite.texture()->compressed());
        EXPECT_FALSE(sprite.texture()->highQualityCompression());
        // Success releases the encoded bytes, and a record written afterwards therefore has no
        // data attribute.
        EXPECT_FALSE(r->data);
        EXPECT_FALSE(r->ToXml()->document_element().attribute("data"));
        // The bytes are gone, so a second decoding has nothing to work on.
        EXPECT_FALSE(r->postProcess());
        // The failed second call must not clear the sprite made by the first one.
        EXPECT_TRUE(r->sprite);
    }
}

TEST(Resource, BordersBeyondTheImageAreClamped)
{
    auto r = withBytes(resourceType::IMAGE_PNG, fixtures::png(16, 24));
    r->sliceLeft = 10;
    r->sliceRight = 10;
    r->sliceBottom = -5;
    r->sliceTop = 30;
    ASSERT_TRUE(r->postProcess());
    // In the order left, bottom, right, top: left keeps 10, bottom rises from -5 to 0, right
    // shrinks to the 16 - 10 = 6 that is left of the width, and top drops from 30 to the height
    // 24.
    EXPECT_EQ(r->sprite->border(), glm::vec4(10, 0, 6, 24));
}

TEST(Resource, UndecodableBytesLeaveTheRecordAsItWas)
{
    LogCapture log;
    fixtures::Bytes ctm = fixtures::ctm(2, {});
    // Cutting the last four bytes leaves a file that starts correctly and ends too early.
    ctm.resize(ctm.size() - 4);
    // An MG2 grid of 65536 x 65536 x 1 divisions, whose 32-bit plane size OpenCTM divides by.
    fixtures::Bytes wrappedGrid = fixtures::ctm(1, {});
    // The offsets are 79 and 83, two neighbouring 32-bit fields. 65536 is stored low byte first as
    // 0, 0, 1, 0, and the product of the two is 2 to the 32nd, which wraps to 0 in 32 bits. The
    // sums depend on the fixture's layout.
    for (const std::size_t at : { 32 + 4 + 7 + 4 + 8 * 4, 32 + 4 + 7 + 4 + 9 * 4 })
        for (int i = 0; i < 4; ++i)
            wrappedGrid[at + i] = static_cast<std::uint8_t>(65536u >> (8 * i));
    struct Case {
        resourceType type;
        fixtures::Bytes bytes;
    };
    // The cases fail at different depths: no known signature, a header claiming 900 million pixels
    // without pixel data, a coordinate that is no number, a damaged mesh, and a valid image under
    // a kind that does not accept it.
    const Case cases[] = {
        { resourceType::IMAGE_PNG, bytesOf("not an image") },
        { resourceType::IMAGE_JPG, fixtures::pngHeaderOnly(30000, 30000) },
        { resourceType::MESH, bytesOf("v 1 2 x\n") },
        { resourceType::MESH_CTM, ctm },
        { resourceType::MESH_CTM, wrappedGrid },
        { resourceType::MESH_TEXTURE, bytesOf("GIF89a") },
        { resourceType::WEBP, fixtures::png(2, 2) },
    };
    for (const auto& c : cases) {
        auto r = withBytes(c.type, c.bytes, "bad\nname");
        // Stands for the result of an earlier decoding. Comparing the pointer afterwards shows
        // that a failure neither replaces nor clears it.
        auto previousMesh = std::make_shared<engine::Mesh>();
        r->holderMesh = previousMesh;
        // Drops whatever reading the record logged, so the count below covers postProcess alone.
        log.clear();
        EXPECT_FALSE(r->postProcess()) << static_cast<int>(c.type);
        EXPECT_EQ(r->data, c.bytes) << static_cast<int>(c.type);
        EXPECT_FALSE(r->sprite);
        EXPECT_FALSE(r->texture);
        EXPECT_FALSE(r->webPClip);
        EXPECT_EQ(r->holderMesh, previousMesh);
        const auto lines = log.snapshot();
        // Has to stop the test on a mismatch, because the next check indexes the first line.
        ASSERT_EQ(lines.size(), 1u) << static_cast<int>(c.type);
        // The name was given with a line break, which must not split the log entry in two.
        EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    }
}

TEST(Resource, MeshesTexturesAndClips)
{
    LogCapture log;
    auto obj = withBytes(resourceType::MESH, bytesOf(objTriangle()), "tri");
    ASSERT_TRUE(obj->postProcess());
    ASSERT_TRUE(obj->holderMesh);
    EXPECT_EQ(obj->holderMesh->name(), "tri");
    EXPECT_EQ(obj->holderMesh->triangleCount(), 1u);
    EXPECT_FALSE(obj->data);

    auto ctm = withBytes(resourceType::MESH_CTM, fixtures::ctm(3, { fixtures::CtmMethod::Mg2, 1 }), "grid");
    ASSERT_TRUE(ctm->postProcess());
    EXPECT_EQ(ctm->holderMesh->name(), "grid");
    // A grid of 3 cells a side has 4 vertices a side, so 4 x 4 = 16.
    EXPECT_EQ(ctm->holderMesh->vertexCount(), 16u);
    EXPECT_FALSE(ctm->data);

    auto tex = withBytes(resourceType::MESH_TEXTURE, fixtures::png(5, 7), "skin");
    ASSERT_TRUE(tex->postProcess());
    EXPECT_EQ(tex->texture->width(), 5);
    EXPECT_EQ(tex->texture->name(), "skin");
    EXPECT_FALSE(tex->data);

    const auto anim = fixtures::animatedWebp(6, 4, 2);
    auto webp = withBytes(resourceType::WEBP, anim, "spin");
    ASSERT_TRUE(webp->postProcess());
    ASSERT_TRUE(webp->webPClip);
    EXPECT_EQ(webp->webPClip->name, "spin");
    EXPECT_EQ(webp->webPClip->Width, 6);
    EXPECT_EQ(webp->webPClip->Height, 4);
    // The clip holds the complete encoded animation, not decoded frames, so its bytes equal the
    // input.
    EXPECT_EQ(*webp->webPClip->data, anim);
    EXPECT_FALSE(webp->data);
    // A player holding the clip keeps it after the record lets go.
    std::shared_ptr<WebPClip> player = webp->webPClip;
    webp.reset();
    EXPECT_EQ(player->Width, 6);
}

TEST(Resource, VideosAreWrittenIntoTheDataFolderOnly)
{
    LogCapture log;
    TempFolder folder;
    // Both records share one name, so the second write has to replace the first file.
    auto first = withBytes(resourceType::VIDEO_WEBM, bytesOf("one"), "intro");
    auto second = withBytes(resourceType::VIDEO_WEBM, bytesOf("two"), "intro");
    ASSERT_TRUE(first->postProcess(folder.path()));
    ASSERT_TRUE(second->postProcess(folder.path()));
    std::ifstream in(folder.path() / "intro.webm", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "two");
    // Unlike images and meshes, a video keeps its bytes in the record after it has been written.
    EXPECT_TRUE(second->data);

    for (const std::string& name : { std::string("a/b"), std::string(".."), std::string(201, 'v') }) {
        auto r = withBytes(resourceType::VIDEO_WEBM, bytesOf("x"), "placeholder");
        // The name is set directly on the record, after reading, so the check under test is the
        // one made when the file is written.
        r->name = name;
        EXPECT_FALSE(r->postProcess(folder.path())) << name;
    }
    // One entry means that just intro.webm is there: the refused names created nothing, and no
    // temporary file stayed behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    // The parameterless form asks the app's provider for the folder.
    auto viaProvider = withBytes(resourceType::VIDEO_WEBM, bytesOf("three"), "other");
    // With no provider installed there is no folder to write to. The call fails but keeps the
    // bytes, so the same record succeeds below.
    EXPECT_FALSE(viaProvider->postProcess());
    resource::setDataFolderProvider([&] { return folder.path(); });
    EXPECT_TRUE(viaProvider->postProcess());
    // The provider is shared by all records and refers to this test's local folder, so it must be
    // removed before the folder goes away.
    resource::setDataFolderProvider({});
    EXPECT_TRUE(fs::exists(folder.path() / "other.webm"));
}
