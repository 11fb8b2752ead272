// The settings file: reading rules, the stored password's forms and keys, carry-over and safe writes.
#include "connection/clientConfig.h"

#include "connection/AtomicFile.h"
#include "connection/StoredPassword.h"
#include "connection/networkLayerStatics.h"
#include "documents/base/ValueForms.h"
#include "engine/FakePlatform.h"
#include "link/AESEncryptor.h"
#include "tests/support/log/LogCapture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using networkLayer::clientConfig;
using networkLayer::configPlace;
using networkLayer::resolutionSetting;
namespace sp = networkLayer::storedPassword;

// Every test starts with a new platform and place, and the helpers below give two views of the
// same folder: load() goes through the code under test, while writeRaw, readRaw and
// storedAttribute touch the bytes directly. Comparing the two shows what a load or save really
// left on disk. The ports and the write fault hook live outside the fixture object, so SetUp and
// TearDown have to reset them.
class ClientConfigTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the place is taken from the platform, because earlierForm hashes
        // place.deviceIdentifier and the loader must derive the same key from it.
        platform.setDeviceUniqueId("device-1234");
        place = configPlace::of(platform);
        // These are namespace-level variables that outlive a test.
        // SaveConfigKeepsOrReplacesThePassword sets the server port to 3000, which would otherwise
        // carry into the tests after it.
        networkLayer::currentServerPort = networkLayer::defaultServerPort;
        networkLayer::currentClientPort = networkLayer::defaultClientPort;
    }
    // An empty hook switches the injected faults off even if a test ends early; a hook left in
    // place would make saves in later tests fail.
    void TearDown() override { networkLayer::setAtomicWriteFaultHook({}); }

    fs::path file(const char* name = networkLayer::configFileName) const { return place.dataFolder / name; }
    void writeRaw(const std::string& text, const char* name = networkLayer::configFileName) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the mode is set and before a load can read the file. Binary mode keeps the bytes
        // exact for later comparison with readRaw.
        std::ofstream(file(name), std::ios::binary) << text;
        // As the app writes it, whatever the umask: a file others may change is not read.
        fs::permissions(file(name), fs::perms(0600));
    }
    // A file that cannot be opened gives an empty string, not an error, so a comparison with
    // expected text fails in the normal way.
    std::string readRaw(const char* name = networkLayer::configFileName) const
    {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The attributes go into the element verbatim, so a caller must pass text that is already
    // valid XML. Base64 and the plain values used here need no escaping.
    void writeAttributes(const std::string& attributes) const
    {
        writeRaw("<?xml version=\"1.0\" encoding=\"UTF-8\"?><clientConfig " + attributes + " />");
    }
    // Loading is not a passive read: it may move a refused file aside or rewrite a password held
    // in the earlier form. Tests therefore call it as a step in its own right and look at the
    // folder afterwards.
    clientConfig load() const
    {
        clientConfig c;
        c.loadFromPersistentData(place);
        return c;
    }
    // The password attribute in the file, or "" when there is none.
    std::string storedAttribute() const
    {
        const std::string text = readRaw();
        const auto at = text.find("password=\"");
        if (at == std::string::npos)
            return "";
        // The searched text password=" is 10 characters long, so the value starts 10 past the
        // match and runs to the next quote. Neither Base64 nor the v2: prefix contains a quote
        // that could end it early.
        const auto from = at + 10;
        return text.substr(from, text.find('"', from) - from);
    }
    static mode_t modeOf(const fs::path& p)
    {
        // lstat reports on a link itself, not on its target. The zeroed struct makes a missing
        // path come out as mode 0, and the mask drops the file type bits so that only the
        // permissions are compared.
        struct stat info { };
        lstat(p.c_str(), &info);
        return info.st_mode & 0777;
    }
    // A block in the earlier form: keyed on the SHA-256 of the device identifier.
    std::string earlierForm(const std::string& password) const
    {
        // SHA-256 yields exactly 32 bytes, the size of an AES-256 key, so the whole digest serves
        // as the key without padding or truncation.
        unsigned char digest[32];
        unsigned int length = 0;
        EVP_Digest(place.deviceIdentifier.data(), place.deviceIdentifier.size(), digest, &length,
            EVP_sha256(), nullptr);
        const networkLayer::TCPLayer::AESEncryptor cipher(
            networkLayer::TCPLayer::securityMode::AES_256KEY_ENCRYPTION, { digest, digest + 32 });
        return documents::encodeBase64(
            cipher.encrypt(reinterpret_cast<const uint8_t*>(password.data()), password.size()));
    }
    // Loads first so that the other settings in the file survive the save. The ASSERT returns from
    // this helper only; the calling test carries on after a failure.
    void savePassword(const std::string& value) const
    {
        clientConfig c = load();
        c.replacePassword(value);
        ASSERT_TRUE(c.saveToPersistentData(place));
    }

    testsupport::LogCapture log;
    engine::FakePlatform platform;
    configPlace place;
};

// A missing file is the normal first start, so besides giving defaults it must leave the log
// empty, unlike a file that exists but cannot be used.
TEST_F(ClientConfigTest, NoFileGivesDefaultPortsAndNothingElse)
{
    const clientConfig c = load();
    EXPECT_EQ(c.serverPort, 45612);
    EXPECT_EQ(c.clientPort, 45613);
    EXPECT_FALSE(c.defaultSkin);
    EXPECT_FALSE(c.password);
    EXPECT_FALSE(c.resolution);
    EXPECT_FALSE(c.freeOrientation || c.portraitOrientation || c.landscapeOrientation);
    EXPECT_TRUE(log.snapshot().empty());
}

// One row of the reading rules: the attributes to write and the values expected back. The
// resolution is an int, not the enum, so that a row can also hold a number with no named setting,
// such as 9.
struct readCase {
    const char* name;
    std::string attributes;
    int serverPort;
    int clientPort;
    std::optional<int> resolution;
    bool freeOrientation;
    std::optional<std::string> skin;
};

class ClientConfigReadTest : public ClientConfigTest, public testing::WithParamInterface<readCase> { };

TEST_P(ClientConfigReadTest, ReadsByTheRules)
{
    const readCase& c = GetParam();
    writeAttributes(c.attributes);
    const clientConfig config = load();
    EXPECT_EQ(config.serverPort, c.serverPort);
    EXPECT_EQ(config.clientPort, c.clientPort);
    EXPECT_EQ(config.resolution.has_value(), c.resolution.has_value());
    // The presence check above does not stop the test, so both sides are tested again before they
    // are dereferenced; a mismatch is then a plain failure, not undefined behaviour.
    if (c.resolution && config.resolution) {
        EXPECT_EQ(static_cast<int>(*config.resolution), *c.resolution);
    }
    EXPECT_EQ(config.freeOrientation, c.freeOrientation);
    EXPECT_EQ(config.defaultSkin, c.skin);
}

// Each attribute is judged alone, and a bad one falls back to its default without spoiling the
// rest. Blanks and a plus sign are accepted, so " +2000 " reads as 2000, while 80 and 70000 are
// out of range and "4.0" is not a whole number. Resolution 9 passes because that value is not
// range checked. The row names become test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ClientConfigReadTest,
    testing::Values(
        readCase { "ports_in_range", R"(clientPort="2001" serverPort=" +2000 ")", 2000, 2001, {}, false, {} },
        readCase { "port_80", R"(serverPort="80" clientPort="80")", 45612, 45613, {}, false, {} },
        readCase { "port_70000", R"(serverPort="70000" clientPort="70000")", 45612, 45613, {}, false, {} },
        readCase { "port_not_a_number", R"(serverPort="x" clientPort="4.0")", 45612, 45613, {}, false, {} },
        readCase { "resolution_2", R"(resolution="2")", 45612, 45613, 2, false, {} },
        readCase { "resolution_not_a_number", R"(resolution="x")", 45612, 45613, {}, false, {} },
        readCase { "resolution_not_range_checked", R"(resolution="9")", 45612, 45613, 9, false, {} },
        readCase { "orientation_lower_case", R"(freeOrientation=" true ")", 45612, 45613, {}, true, {} },
        readCase { "orientation_not_a_boolean", R"(freeOrientation="yes")", 45612, 45613, {}, false, {} },
        readCase { "skin_and_unknown", R"(extra="1" defaultSkin="blackSkin")", 45612, 45613, {}, false,
            "blackSkin" }),
    [](const auto& info) { return std::string(info.param.name); });

// Each bad text except its own fault looks like a settings file with port 2000, so a port of 45612
// afterwards proves that nothing was taken from it.
TEST_F(ClientConfigTest, UnreadableFilesGiveDefaultsAndAreKeptAside)
{
    struct badFile {
        std::string text;
        const char* logged;
    };
    // Well-formed XML whose one long attribute is already 1,048,576 characters, so the markup
    // around it pushes the file just past 1 MiB and size is the only reason to refuse it.
    const std::string big = "<clientConfig serverPort=\"2000\" x=\"" + std::string(1024 * 1024, 'a') + "\"/>";
    // The three cases are a wrong root element, an element that is never closed, and a file that
    // is too large. For the unclosed one only the start of the message is compared, since the rest
    // depends on the parser.
    for (const badFile& bad : { badFile { R"(<settings serverPort="2000"/>)",
                                    "Error while loading data. Error: XML File corrupted" },
             badFile { R"(<clientConfig serverPort="2000")", "Error while loading data. Error: " },
             badFile { big, "Error while loading data. Error: the file is larger than 1 MiB" } }) {
        // The captured log grows across passes; without this, a message from an earlier case could
        // satisfy the check for a later one.
        log.clear();
        writeRaw(bad.text);
        const clientConfig c = load();
        EXPECT_EQ(c.serverPort, 45612);
        EXPECT_EQ(c.clientPort, 45613);
        EXPECT_TRUE(log.contains(bad.logged)) << bad.logged;
        // One copy, the latest; what the user had is not lost when the start-up rewrites.
        EXPECT_EQ(readRaw(networkLayer::keptConfigFileName), bad.text);
        EXPECT_EQ(modeOf(file(networkLayer::keptConfigFileName)), 0600u);
        // The file was moved, not copied, so the next start finds no settings file and does not
        // report the same fault again.
        EXPECT_FALSE(fs::exists(file()));
    }
}

// A planted link is kept aside as it is: neither what it points to nor its mode changes.
TEST_F(ClientConfigTest, APlantedLinkIsKeptAsideWithoutTouchingItsTarget)
{
    // A directory and a regular file are both tried as targets, since opening them behaves
    // differently and neither may be followed.
    const fs::path elsewhere = place.dataFolder / "elsewhere";
    fs::create_directory(elsewhere);
    // Set explicitly so the umask has no say, and different from 0600 so that a mode change made
    // through the link would show up.
    fs::permissions(elsewhere, fs::perms(0755));
    const fs::path text = place.dataFolder / "notes.txt";
    std::ofstream(text) << "not settings";
    fs::permissions(text, fs::perms(0644));

    for (const fs::path& target : { elsewhere, text }) {
        log.clear();
        // create_symlink throws if the name is taken, so the second pass also depends on the first
        // load having moved its link out of the way.
        fs::create_symlink(target, file());
        const clientConfig c = load();
        EXPECT_EQ(c.serverPort, 45612);
        EXPECT_EQ(c.clientPort, 45613);
        const auto lines = log.snapshot();
        ASSERT_EQ(lines.size(), 1u) << target;
        EXPECT_NE(lines[0].find("Error while loading data. Error: the file is a link"), std::string::npos);
        EXPECT_EQ(modeOf(target), target == text ? 0644u : 0755u) << target;
        EXPECT_TRUE(fs::is_symlink(file(networkLayer::keptConfigFileName)));
        EXPECT_EQ(fs::read_symlink(file(networkLayer::keptConfigFileName)), target);
        // exists on a bare path follows links and would describe the target; symlink_status asks
        // about the link itself, which must be gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
    }
    EXPECT_EQ(readRaw("notes.txt"), "not settings");
    // The start-up's rewrite makes a file of its own in the link's place.
    clientConfig c = load();
    // The load just above finds no file, because the link was moved aside, so this save has to
    // create a regular file at that name.
    ASSERT_TRUE(c.saveToPersistentData(place));
    EXPECT_FALSE(fs::is_symlink(file()));
    EXPECT_EQ(modeOf(text), 0644u);
}

// A file that another user owns, or that others may change, could carry a password they
// planted in the earlier form: it is not read, so that password is neither used nor
// rewritten under the user's own key.
TEST_F(ClientConfigTest, AFileOthersOwnOrMayChangeIsNotTrusted)
{
    // The block is encrypted with the right key for this device and would open if it were read, so
    // a missing password can only come from refusing the file.
    const std::string block = earlierForm("planted");
    const std::string planted = "serverPort=\"2000\" password=\"" + block + "\"";
    // Besides the defaults and a single log line, this checks that no key file appeared. Rewriting
    // the planted password in the current form would have needed a key, so its absence shows the
    // block was not converted. The kept copy must still contain the block.
    auto expectRefused = [&](const char* logged, mode_t keptMode) {
        const clientConfig c = load();
        EXPECT_EQ(c.serverPort, 45612) << logged;
        EXPECT_FALSE(c.password) << logged;
        const auto lines = log.snapshot();
        ASSERT_EQ(lines.size(), 1u) << logged;
        EXPECT_NE(lines[0].find(logged), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(file())) << logged;
        EXPECT_FALSE(fs::exists(file(sp::keyFileName))) << logged;
        EXPECT_NE(readRaw(networkLayer::keptConfigFileName).find(block), std::string::npos) << logged;
        EXPECT_EQ(modeOf(file(networkLayer::keptConfigFileName)), keptMode) << logged;
    };
    // 0666 lets everybody write and 0620 only the group; either one is enough for refusal. The
    // kept copy comes out as 0600, so it is closed to others as well.
    for (const mode_t mode : { 0666u, 0620u }) {
        log.clear();
        writeAttributes(planted);
        // Done after writeAttributes, which sets the file to 0600 itself and would undo an earlier
        // change.
        fs::permissions(file(), fs::perms(mode));
        expectRefused("other users may change the file", 0600u);
    }

    log.clear();
    writeAttributes(planted);
    // With 0644 nobody but the owner can write, so the foreign owner set next is the only ground
    // left for refusal.
    fs::permissions(file(), fs::perms(0644));
    // Changing the owner normally needs elevated rights. Without them the test is marked as
    // skipped, though the mode cases above have already run.
    if (::chown(file().c_str(), ::geteuid() + 1000, ::getegid() + 1000) != 0)
        GTEST_SKIP() << "this test cannot give a file to another owner";
    // The mode stays 0644 here, in contrast to the 0600 expected for the user's own file in the
    // cases above.
    expectRefused("the file belongs to another user", 0644u);
}

TEST_F(ClientConfigTest, WritesEveryFieldInOrderWithOwnerOnlyModes)
{
    clientConfig c = load();
    // Only three fields are changed, so the expected text also shows how untouched ones are
    // written: flags as "False", ports at their defaults, and no password attribute at all. HIGH
    // is written as its number, 0.
    c.defaultSkin = "whiteFlatSkin";
    c.resolution = resolutionSetting::HIGH;
    c.portraitOrientation = true;
    ASSERT_TRUE(c.saveToPersistentData(place));
    EXPECT_EQ(readRaw(),
        R"(<?xml version="1.0" encoding="UTF-8"?><clientConfig serverPort="45612" clientPort="45613" freeOrientation="False" )"
        R"(portraitOrientation="True" landscapeOrientation="False" defaultSkin="whiteFlatSkin" resolution="0"/>)");
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_EQ(modeOf(place.dataFolder), 0700u);
    // No password, so no key was needed.
    EXPECT_FALSE(fs::exists(file(sp::keyFileName)));
}

TEST_F(ClientConfigTest, PasswordIsStoredEncryptedUnderAKeyFileAndReadBack)
{
    // An empty password is a value in its own right: it is sealed with the v2: prefix like any
    // other and read back as "", not as absent.
    for (const std::string password : { "s3cret-pass", "" }) {
        savePassword(password);
        const std::string attribute = storedAttribute();
        EXPECT_TRUE(attribute.starts_with("v2:"));
        EXPECT_EQ(readRaw().find("s3cret"), std::string::npos);
        EXPECT_EQ(load().password, password);
    }
    EXPECT_EQ(fs::file_size(file(sp::keyFileName)), 32u);
    EXPECT_EQ(modeOf(file(sp::keyFileName)), 0600u);
    EXPECT_EQ(modeOf(file()), 0600u);
    // The password must not leak through messages either, so every line logged by the saves and
    // loads is searched for it.
    for (const auto& line : log.snapshot())
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// The same password and key must give different texts each time, so a stored attribute does not
// reveal that a password was saved again unchanged. Other tests rely on this to tell a
// carried-over attribute from a newly sealed one.
TEST_F(ClientConfigTest, TwoEncryptionsDifferAndBothOpen)
{
    const auto key = sp::readOrCreateKey(place.dataFolder);
    ASSERT_TRUE(key);
    const std::string a = sp::seal("pw", *key);
    const std::string b = sp::seal("pw", *key);
    EXPECT_NE(a, b);
    EXPECT_EQ(sp::openCurrent(a, *key), "pw");
    EXPECT_EQ(sp::openCurrent(b, *key), "pw");
}

TEST_F(ClientConfigTest, EarlierFormIsReadThenRewrittenAtOnce)
{
    for (const std::string password : { "old-password", "" }) {
        const std::string earlier = earlierForm(password);
        if (password.empty()) {
            // Even with no text to encrypt the earlier form is 20 bytes long, so a block of that
            // size has to be read as an empty password and not be rejected as too short.
            ASSERT_EQ(documents::decodeBase64(earlier)->size(), 20u);
        }
        writeAttributes("serverPort=\"2000\" password=\"" + earlier + "\"");
        // No save is called in this test; the load alone has to replace the attribute with the
        // current form.
        const clientConfig c = load();
        EXPECT_EQ(c.password, password);
        EXPECT_EQ(c.serverPort, 2000);
        const std::string rewritten = storedAttribute();
        EXPECT_TRUE(rewritten.starts_with("v2:")) << rewritten;
        EXPECT_EQ(load().password, password);
        // Later reads keep the current form as it is.
        EXPECT_EQ(storedAttribute(), rewritten);
    }
}

TEST_F(ClientConfigTest, PasswordsThatDoNotOpenAreAbsentAndCarriedOver)
{
    // Saving a real password first puts a valid key file in place, so the failures below come from
    // the attributes and not from a missing key.
    savePassword("pw");
    const std::string sealed = storedAttribute();
    std::string tampered = sealed;
    // Index 10 lies beyond the three characters of v2:, inside the Base64 text. Swapping A and B
    // keeps the text valid Base64 but changes the decoded bytes, so the decoding succeeds and the
    // opening must fail.
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    std::vector<uint8_t> badLength(36, 0);
    badLength[35] = 100; // L = 100 past a 16-byte ciphertext
    // Ten bytes are fewer than the 20 that even an empty password takes in the earlier form.
    const std::string shortBlock = documents::encodeBase64(std::vector<uint8_t>(10, 1));

    struct badPassword {
        const char* name;
        std::string attribute;
    };
    for (const badPassword& bad : { badPassword { "short block", shortBlock },
             badPassword { "bad length", documents::encodeBase64(badLength) },
             badPassword { "not Base64", "@@@" }, badPassword { "altered current form", tampered },
             badPassword { "current form, short", "v2:AAAA" } }) {
        // All five cases log the same message, so each has to start with an empty log to prove its
        // own.
        log.clear();
        writeAttributes("password=\"" + bad.attribute + "\"");
        clientConfig c = load();
        EXPECT_FALSE(c.password) << bad.name;
        EXPECT_TRUE(log.contains("Fail to get password")) << bad.name;
        // A save that does not replace the password writes the attribute back untouched.
        networkLayer::saveConfig(false, place, {}, std::nullopt);
        EXPECT_EQ(storedAttribute(), bad.attribute) << bad.name;
    }
}

// Two ways to lose the right key, a different one and none, must both end in an absent password
// with the stored text left as it was.
TEST_F(ClientConfigTest, ALostOrOtherKeyFileNeverGivesAWrongPassword)
{
    savePassword("pw");
    const std::string sealed = storedAttribute();
    // Another key: the authentication fails, so the window asks rather than a wrong password connecting.
    fs::remove(file(sp::keyFileName));
    // The old file was just removed, so this creates a new key that does not match the sealed
    // text.
    ASSERT_TRUE(sp::readOrCreateKey(place.dataFolder));
    EXPECT_FALSE(load().password);
    EXPECT_TRUE(log.contains("Fail to get password"));
    // Lost key file.
    fs::remove(file(sp::keyFileName));
    EXPECT_FALSE(load().password);
    // Neither failed load may rewrite or drop the attribute; it remains exactly what the original
    // key sealed.
    EXPECT_EQ(storedAttribute(), sealed);
}

TEST_F(ClientConfigTest, UnsafeKeyFilesAreNotUsed)
{
    savePassword("pw");
    const fs::path key = file(sp::keyFileName);
    const fs::path real = place.dataFolder / "real.key";
    // The genuine key moves to another name and is used by the link and copy cases. Both then
    // offer the right bytes, so only the link or the mode can be why the password does not open.
    fs::rename(key, real);

    // A way to put an unusable key file in place, and the reason expected in the log. The function
    // runs inside the loop, once the previous case's file has been removed.
    struct unsafeKey {
        const char* name;
        std::function<void()> make;
        const char* logged;
    };
    for (const unsafeKey& u : { unsafeKey { "link", [&] { fs::create_symlink(real, key); }, "it is a link" },
             unsafeKey { "open to others",
                 [&] {
                     fs::copy_file(real, key);
                     // copy_file brings the source's 0600 mode along, so the copy has to be opened
                     // up explicitly.
                     fs::permissions(key, fs::perms(0644));
                 },
                 "other users may open it" },
             unsafeKey { "wrong size",
                 [&] {
                     std::ofstream(key) << "short";
                     fs::permissions(key, fs::perms(0600));
                 },
                 "is not 32 bytes long" } }) {
        log.clear();
        u.make();
        EXPECT_FALSE(load().password) << u.name;
        EXPECT_TRUE(log.contains(u.logged)) << u.name;
        // Nor is it replaced or written through when a new password is saved; the stored one stays.
        const std::string before = storedAttribute();
        // This load fails to open the password too, but it keeps the attribute, which the save
        // must write back when the new password cannot be sealed.
        clientConfig c = load();
        c.replacePassword("new");
        c.saveToPersistentData(place);
        EXPECT_TRUE(log.contains("Fail to set password")) << u.name;
        EXPECT_EQ(storedAttribute(), before) << u.name;
        // Removes the link and not its target, and frees the name for the next case, whose
        // creation step would otherwise fail or write over it.
        fs::remove(key);
    }
    // Still the full key: saving through the link did not truncate or replace the file behind it.
    EXPECT_EQ(fs::file_size(real), 32u);
}

TEST_F(ClientConfigTest, SaveConfigKeepsOrReplacesThePassword)
{
    savePassword("kept");
    const std::string stored = storedAttribute();
    // The port is not part of settingsInForce; saveConfig takes it from this variable, as the 3000
    // read back below shows.
    networkLayer::currentServerPort = 3000;
    networkLayer::settingsInForce inForce;
    inForce.skinInternalName = "blackSkin";
    inForce.resolution = resolutionSetting::LOW;
    inForce.landscapeOrientation = true;

    // With false as the first argument the given password is ignored. The attribute must be
    // identical to the stored one, not merely open to the same password, since sealing again would
    // change it.
    networkLayer::saveConfig(false, place, inForce, std::string("ignored"));
    EXPECT_EQ(storedAttribute(), stored);
    clientConfig c = load();
    EXPECT_EQ(c.password, "kept");
    EXPECT_EQ(c.serverPort, 3000);
    EXPECT_EQ(c.defaultSkin, "blackSkin");
    EXPECT_EQ(c.resolution, resolutionSetting::LOW);
    EXPECT_TRUE(c.landscapeOrientation);

    networkLayer::saveConfig(true, place, inForce, std::string("other"));
    EXPECT_EQ(load().password, "other");
    // Replacing with no value removes the password, which differs from replacing with an empty
    // string, stored as a sealed attribute.
    networkLayer::saveConfig(true, place, inForce, std::nullopt);
    EXPECT_EQ(storedAttribute(), "");
    EXPECT_FALSE(load().password);
}

TEST_F(ClientConfigTest, ABrokenWriteLeavesTheOldFileWhole)
{
    savePassword("pw");
    const std::string before = readRaw();
    using step = networkLayer::atomicWriteStep;
    // Each stage of the write is broken in turn. Whichever fails, the save must return false, log
    // the error and leave the old bytes in place.
    for (const step broken : { step::Create, step::Write, step::Sync, step::Rename }) {
        log.clear();
        networkLayer::setAtomicWriteFaultHook([broken](step s) { return s == broken; });
        // Loading works with the hook set, because the password is already in the current form and
        // nothing has to be rewritten.
        clientConfig c = load();
        c.serverPort = 5000;
        c.replacePassword("changed");
        EXPECT_FALSE(c.saveToPersistentData(place));
        EXPECT_TRUE(log.contains("Error while saving data. Error: "));
        EXPECT_EQ(readRaw(), before);
        networkLayer::setAtomicWriteFaultHook({});
        // The temporary file carries .tmp- in its name; a failed save must remove it, also when
        // the fault comes late, at the rename.
        for (const auto& entry : fs::directory_iterator(place.dataFolder))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(load().password, "pw");
}

} // namespace
