// Received videos: file names that stay inside the data folder, replacement and size cap.
#include "documents/resources/VideoFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "video-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // Bare file names in whatever order the file system gives. The tests compare folders with at
    // most one entry, where order does not matter.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(path_))
            out.push_back(entry.path().filename().string());
        return out;
    }

private:
    fs::path path_;
};

// Opened in binary so that no line ending is converted. A file that cannot be opened reads as an
// empty string, the same as an empty file.
std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::vector<std::uint8_t> bytesOf(std::string_view s)
{
    return { s.begin(), s.end() };
}

} // namespace

TEST(VideoFile, NameRules)
{
    struct Case {
        std::string name;
        bool safe;
    };
    // Dots are refused only when they are the whole name, so "a..b" passes. The length limit lies
    // between 200 and 201. The name with a zero byte needs its explicit length 3, or the string
    // would end at "a".
    const Case cases[] = {
        { "intro", true },
        { "my clip (2)", true },
        { "vidéo été", true },
        { "a..b", true },
        { ".hidden", true },
        { std::string(200, 'x'), true },
        { std::string(201, 'x'), false },
        { "", false },
        { ".", false },
        { "..", false },
        { "a/b", false },
        { "../up", false },
        { "a\\b", false },
        { std::string("a\0b", 3), false },
        { "line\nbreak", false },
        { "tab\there", false },
        { "del\x7f", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(resources::isSafeVideoName(c.name), c.safe) << c.name;
}

TEST(VideoFile, LaterWriteReplacesTheFileAndLeavesNoTemporary)
{
    TempFolder folder;
    ASSERT_TRUE(resources::writeVideoFile(folder.path(), "clip", bytesOf("first")));
    ASSERT_TRUE(resources::writeVideoFile(folder.path(), "clip", bytesOf("second")));
    EXPECT_EQ(contents(folder.path() / "clip.webm"), "second");
    // Comparing the whole listing also catches a temporary file left next to the target.
    EXPECT_EQ(folder.names(), std::vector<std::string> { "clip.webm" });
}

TEST(VideoFile, ARefusedWriteTouchesNothing)
{
    TempFolder folder;
    // With this folder present, "a/b" would be a writable path if the name were simply joined on.
    // The refusal must therefore come from the name check and not from a missing directory.
    fs::create_directory(folder.path() / "a");
    const auto before = folder.names();
    std::string error;
    for (const std::string& name :
        { std::string("a/b"), std::string(".."), std::string(201, 'n'), std::string("x\0y", 3) }) {
        EXPECT_FALSE(resources::writeVideoFile(folder.path(), name, bytesOf("data"), &error)) << name;
        EXPECT_FALSE(error.empty());
    }
    // Five bytes against a cap of four: the name is fine, so the size alone causes the refusal.
    EXPECT_FALSE(resources::writeVideoFile(folder.path(), "big", bytesOf("12345"), &error, 4));
    // A missing data folder is an error. It is not created, as the unchanged listing below
    // confirms.
    EXPECT_FALSE(resources::writeVideoFile(folder.path() / "missing", "clip", bytesOf("data"), &error));
    EXPECT_EQ(folder.names(), before);
    EXPECT_TRUE(fs::is_empty(folder.path() / "a"));
}

TEST(VideoFile, ALinkAtTheTargetIsReplacedNotFollowed)
{
    TempFolder folder;
    TempFolder outside;
    const fs::path victim = outside.path() / "victim";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // link is made.
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, folder.path() / "clip.webm");
    // Writing through the link would overwrite "keep" in the other folder. The link's own
    // directory entry has to be replaced by a regular file instead.
    ASSERT_TRUE(resources::writeVideoFile(folder.path(), "clip", bytesOf("new")));
    EXPECT_EQ(contents(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(folder.path() / "clip.webm"));
    EXPECT_EQ(contents(folder.path() / "clip.webm"), "new");
}
