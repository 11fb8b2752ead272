// Byte-exact tests of the link's units, data frames, checksum and AES units.
#include "link/linkWire.h"

#include "link/AESEncryptor.h"
#include "link/CRC32.h"
#include "link/TCPLayer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <sstream>
#include <zlib.h>

using namespace networkLayer::TCPLayer;

namespace {

bytes text(const std::string& s)
{
    return bytes(s.begin(), s.end());
}

// SHA1 writes its 20-byte digest straight into d, so the vector must have its full size before the
// call.
bytes sha1(const bytes& b)
{
    bytes d(20);
    SHA1(b.data(), b.size(), d.data());
    return d;
}

// A byteSource over a fixed buffer, so the unitReader tests need no socket. Bytes are handed out
// in order, and once they run out readSome returns 0, which is how the reader tests play a peer
// that stops sending.
class memorySource : public wire::byteSource {
public:
    explicit memorySource(bytes b)
        : data(std::move(b))
    { }
    std::size_t readSome(std::uint8_t* out, std::size_t max) override
    {
        // Taking the smaller of the two keeps the copy inside the buffer. As pos grows only by n,
        // it can't pass data.size(), so the unsigned subtraction never wraps.
        const std::size_t n = std::min(max, data.size() - pos);
        std::memcpy(out, data.data() + pos, n);
        pos += n;
        return n;
    }
    bytes data;
    std::size_t pos = 0;
};

// putInt32 writes in place and doesn't grow the vector, so the four bytes have to exist first.
bytes header(std::int32_t h)
{
    bytes b(4);
    wire::putInt32(b.data(), h);
    return b;
}

// Only the round-trip test walks this list; a mode left out of it gets no round-trip or tamper
// coverage.
const securityMode allModes[] = { securityMode::NONE, securityMode::PASS_SHA1, securityMode::AES_ENCRYPTION,
    securityMode::AES_256KEY_ENCRYPTION };

} // namespace

TEST(CRC32, TrailerOfAbcAndTableMatchZlib)
{
    CRC32 crc;
    const bytes abc = text("abc");
    // The trailer is the CRC widened to eight big-endian bytes: 0x352441C2 for "abc", with four
    // zero bytes in front.
    const auto t = crc.trailer(abc.data(), abc.size());
    EXPECT_EQ(bytes(t.begin(), t.end()), (bytes { 0, 0, 0, 0, 0x35, 0x24, 0x41, 0xC2 }));
    const auto* table = get_crc_table();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(static_cast<std::uint32_t>(crc.iTable[i]), table[i]) << i;
    // A running CRC continues across pieces; a non-positive length changes nothing.
    const bytes whole = text("hello, link");
    // CalculateCRC works on the raw register: the caller supplies the start value 0xFFFFFFFF and
    // does the final XOR, while FullCRC covers both. The 11 bytes are split 5 and 6, and the first
    // result is passed unchanged into the second call; XORing between the pieces would break the
    // chain.
    auto running = crc.CalculateCRC(0xFFFFFFFF, whole.data(), 5);
    running = crc.CalculateCRC(running, whole.data() + 5, static_cast<std::int64_t>(whole.size() - 5));
    EXPECT_EQ(running ^ 0xFFFFFFFF, crc.FullCRC(whole.data(), static_cast<std::int64_t>(whole.size())));
    EXPECT_EQ(crc.CalculateCRC(1234, whole.data(), 0), 1234);
    EXPECT_EQ(crc.CalculateCRC(1234, whole.data(), -5), 1234);
    std::istringstream stream(std::string(100000, 'x')), empty;
    const bytes big(100000, 'x');
    EXPECT_EQ(crc.StreamCRC(stream), crc.FullCRC(big.data(), 100000));
    // With no input the register keeps its start value, and 0xFFFFFFFF ^ 0xFFFFFFFF gives 0.
    EXPECT_EQ(crc.StreamCRC(empty), 0);
}

TEST(LinkUnits, FixedUnitBytes)
{
    // Header -2, then the two arguments as big-endian int32s. Testing (0, 1) and then (1, 0) would
    // expose swapped fields.
    EXPECT_EQ(wire::protocolUnit(0, 1), (bytes { 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 0, 0, 0, 0, 1 }));
    EXPECT_EQ(wire::protocolUnit(1, 0), (bytes { 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 1, 0, 0, 0, 0 }));
    // A ping and its answer are bare headers, 0 and -1, with no body behind them.
    EXPECT_EQ(wire::pingUnit(), (bytes { 0, 0, 0, 0 }));
    EXPECT_EQ(wire::pingAnswerUnit(), (bytes { 0xFF, 0xFF, 0xFF, 0xFF }));
}

// After the big-endian header -6, the first three Guid fields are little-endian and the last eight
// bytes go out as they stand. So 0x00112233 becomes 33 22 11 00, while data4 keeps its order.
TEST(LinkUnits, GuidUsesMixedEndianLayout)
{
    Guid g;
    g.data1 = 0x00112233;
    g.data2 = 0x4455;
    g.data3 = 0x6677;
    g.data4 = { 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF };
    const auto unit = wire::guidUnit(g);
    EXPECT_EQ(unit,
        (bytes { 0xFF, 0xFF, 0xFF, 0xFA, 0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA,
            0xBB, 0xCC, 0xDD, 0xEE, 0xFF }));
    // The offset of 4 skips the header, as fromWire expects the 16 Guid bytes alone.
    EXPECT_EQ(Guid::fromWire(unit.data() + 4), g);
    EXPECT_NE(Guid::random(), Guid::random());
}

TEST(LinkUnits, NameFieldCutsAt255AndDecodes)
{
    // 150 two-byte characters: 300 bytes, cut inside the 128th character.
    std::string name;
    // Each turn adds one two-byte UTF-8 character. 255 bytes hold 127 whole ones (254 bytes) plus
    // the lead byte of the next.
    for (int i = 0; i < 150; ++i)
        name += "\xC3\xA9";
    const auto unit = wire::nameUnit(name);
    // 4 header bytes and a fixed 256-byte field. The name may fill at most 255 of these, so the
    // last byte stays NUL and the decoder can find an end.
    ASSERT_EQ(unit.size(), 260u);
    EXPECT_EQ(std::memcmp(unit.data() + 4, name.data(), 255), 0);
    EXPECT_EQ(unit[4 + 255], 0);
    const auto decoded = wire::decodeName(unit.data() + 4);
    ASSERT_TRUE(decoded);
    // The lone lead byte left by the cut decodes to U+FFFD (EF BF BD), and the 254 bytes before it
    // come back untouched.
    EXPECT_EQ(*decoded, name.substr(0, 254) + "\xEF\xBF\xBD");

    // An empty name is 256 zero bytes and reads back as 256 NUL characters.
    const auto empty = wire::nameUnit("");
    EXPECT_EQ(bytes(empty.begin() + 4, empty.end()), bytes(256, 0));
    // An all-zero field is a case of its own: it doesn't decode to an empty string, so a check for
    // emptiness won't recognise an empty name.
    EXPECT_EQ(*wire::decodeName(empty.data() + 4), std::string(256, '\0'));

    // Without a NUL the field has no end, and both decoders report that with an empty optional
    // instead of returning 256 characters.
    const bytes noNul(256, 'a');
    EXPECT_FALSE(wire::decodeName(noNul.data()));
    EXPECT_FALSE(wire::decodeUserName(noNul.data()));

    // The user name is compared as raw bytes, and the NUL padding after it must not come back with
    // it.
    const auto user = wire::userNameUnit(text("Anonymous"));
    EXPECT_EQ(*wire::decodeUserName(user.data() + 4), text("Anonymous"));
}

TEST(LinkUnits, InvalidUtf8IsReplaced)
{
    // Each malformed sequence here gives a single U+FFFD, however many bytes it has: the three
    // surrogate bytes become one replacement, and the valid "z" after them survives. The literals
    // are split because a hex escape takes every hex digit that follows, so "\xFF" and "b" written
    // together would be read as one escape.
    const struct {
        std::string in, out;
    } cases[] = {
        { "ok", "ok" },
        { "a\xFF"
          "b",
            "a\xEF\xBF\xBD"
            "b" },
        { "\xC0\xAF", "\xEF\xBF\xBD" }, // overlong
        { "\xED\xA0\x80"
          "z",
            "\xEF\xBF\xBD"
            "z" }, // surrogate
        { "\xE2\x82", "\xEF\xBF\xBD" }, // cut in two
    };
    for (const auto& c : cases)
        EXPECT_EQ(wire::sanitizeUtf8(reinterpret_cast<const std::uint8_t*>(c.in.data()), c.in.size()), c.out)
            << c.in;
}

TEST(LinkFrames, PassSha1FrameLayout)
{
    CRC32 crc;
    const bytes D(100, 0x5A);
    const auto digest = sha1(text("secret"));
    const auto f = wire::frameData(securityMode::PASS_SHA1, false, D.data(), D.size(), digest, nullptr, crc);
    // The header counts what follows it: 100 payload bytes and a 20-byte digest make 120, or 0x78.
    EXPECT_EQ(f.head, (bytes { 0, 0, 0, 0x78 }));
    // The payload isn't copied into the frame here, so the sender has to write D itself between
    // head and tail.
    EXPECT_FALSE(f.payloadInHead);
    EXPECT_EQ(f.tail, digest);
    const auto withCrc
        = wire::frameData(securityMode::PASS_SHA1, true, D.data(), D.size(), digest, nullptr, crc);
    // 100 payload bytes, 8 of trailer and 20 of digest make 128. The trailer comes first in the
    // tail, directly behind the data it covers.
    EXPECT_EQ(wire::getInt32(withCrc.head.data()), 128);
    const auto t = crc.trailer(D.data(), D.size());
    EXPECT_EQ(bytes(withCrc.tail.begin(), withCrc.tail.begin() + 8), bytes(t.begin(), t.end()));
}

// Every mode with the CRC on and off: a frame reads back, and any flipped byte of the body
// is rejected wherever the mode carries a check.
TEST(LinkFrames, RoundTripAndTamperInEveryMode)
{
    CRC32 crc;
    const bytes password = text("0123456789abcdef0123456789abcdef");
    for (const auto mode : allModes) {
        for (const bool crcOn : { false, true }) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " crc " << crcOn);
            // AES_ENCRYPTION gets the first 16 bytes and so a 128-bit key; the other modes take
            // all 32, which the 256-bit mode needs.
            const bytes key = mode == securityMode::AES_ENCRYPTION
                ? bytes(password.begin(), password.begin() + 16)
                : password;
            std::unique_ptr<AESEncryptor> aes;
            if (mode == securityMode::AES_ENCRYPTION || mode == securityMode::AES_256KEY_ENCRYPTION)
                aes = std::make_unique<AESEncryptor>(mode, key);
            const auto digest = sha1(key);
            // For AES the sizes give a part block, an exact block and many blocks. With the CRC
            // on, 16 becomes 24 bytes and spills into a second block, while 200 becomes 208,
            // exactly 13 blocks.
            for (const std::size_t size : { std::size_t { 1 }, std::size_t { 16 }, std::size_t { 200 } }) {
                bytes D(size);
                for (std::size_t i = 0; i < size; ++i)
                    D[i] = static_cast<std::uint8_t>(i * 7);
                const auto f = wire::frameData(mode, crcOn, D.data(), D.size(), digest, aes.get(), crc);
                // unframeData takes the body without its header, hence the 4 skipped bytes. When
                // payloadInHead is set the head already carries the payload, and adding D again
                // would break the length check below.
                bytes body(f.head.begin() + 4, f.head.end());
                if (!f.payloadInHead)
                    body.insert(body.end(), D.begin(), D.end());
                body.insert(body.end(), f.tail.begin(), f.tail.end());
                ASSERT_EQ(static_cast<std::size_t>(wire::getInt32(f.head.data())), body.size());
                // A copy goes in because body is still needed as the source of each tampered
                // version.
                EXPECT_EQ(wire::unframeData(mode, crcOn, bytes(body), digest, aes.get(), crc), D);
                if (mode == securityMode::NONE && !crcOn)
                    continue;
                // Without the CRC an AES unit carries no check. With it, a flipped ciphertext byte
                // garbles a whole block, which the CRC sees; the IV and length are left out because
                // a flip there may land in the zero padding.
                if (aes && !crcOn)
                    continue;
                // The last 20 bytes of an AES body are the 16-byte IV and the 4-byte length. For
                // 200 bytes with the CRC on, 208 of the 228 body bytes are tested.
                const std::size_t checked = aes ? body.size() - 20 : body.size();
                // Because 5 shares no factor with 16, the flips drift through the positions inside
                // a block instead of hitting the same one each time.
                for (std::size_t at = 0; at < checked; at += 5) {
                    bytes bad = body;
                    bad[at] ^= 0x01;
                    // Two outcomes pass: a linkError, or data that differs from D. Any other
                    // exception leaves the test body and fails the test.
                    try {
                        const auto got
                            = wire::unframeData(mode, crcOn, std::move(bad), digest, aes.get(), crc);
                        EXPECT_NE(got, D) << "flip at " << at << " passed unnoticed";
                    } catch (const wire::linkError&) { }
                }
            }
        }
    }
}

TEST(LinkFrames, BodiesTooShortForTheirModeAreRejected)
{
    CRC32 crc;
    const auto digest = sha1(text("secret"));
    AESEncryptor aes(securityMode::AES_ENCRYPTION, text("0123456789abcdef"));
    // Each size is one byte short of the least its mode needs: 8 for the trailer, 20 for the
    // digest, 28 for both, and 20 for an AES unit's IV and length.
    const struct {
        securityMode mode;
        bool crcOn;
        std::size_t size;
    } cases[] = {
        { securityMode::NONE, true, 7 },
        { securityMode::PASS_SHA1, false, 19 },
        { securityMode::PASS_SHA1, true, 27 },
        { securityMode::AES_ENCRYPTION, false, 19 },
    };
    for (const auto& c : cases)
        EXPECT_THROW(wire::unframeData(c.mode, c.crcOn, bytes(c.size), digest, &aes, crc), wire::linkError)
            << c.size;
    // A decrypted plaintext under 8 bytes with the CRC on.
    EXPECT_THROW(
        wire::unframeData(securityMode::AES_ENCRYPTION, true, aes.encrypt(bytes(7)), digest, &aes, crc),
        wire::linkError);
    // The value 9 plays an unknown mode, which has to be refused and not treated as unprotected
    // data.
    EXPECT_THROW(wire::unframeData(static_cast<securityMode>(9), false, bytes(10), digest, &aes, crc),
        wire::linkError);
}

TEST(AESUnit, SizesIVsAndEmptyUnit)
{
    AESEncryptor aes(securityMode::AES_ENCRYPTION, text("0123456789abcdef"));
    EXPECT_FALSE(aes.key256());
    // A unit is the plaintext rounded up to whole 16-byte blocks, plus 20. So 264 gives 272 + 20 =
    // 292, and 17 and 32 both give 32 + 20 = 52: a plaintext that fills its blocks gets no extra
    // padding block.
    EXPECT_EQ(aes.encrypt(bytes(264)).size(), 292u);
    EXPECT_EQ(aes.encrypt(bytes(17)).size(), 52u);
    EXPECT_EQ(aes.encrypt(bytes(32)).size(), 52u);
    const auto empty = aes.encrypt(bytes());
    EXPECT_EQ(empty.size(), 20u);
    EXPECT_TRUE(aes.decrypt(empty).empty());
    // Equal plaintexts must give different units, which a fresh IV for each unit brings about.
    EXPECT_NE(aes.encrypt(bytes(32, 1)), aes.encrypt(bytes(32, 1)));
    const bytes plain = text("the plaintext of one unit");
    EXPECT_EQ(aes.decrypt(aes.encrypt(plain)), plain);
    // The two AES modes with the same 32-byte key read each other's units.
    AESEncryptor a128(securityMode::AES_ENCRYPTION, bytes(32, 3)),
        a256(securityMode::AES_256KEY_ENCRYPTION, bytes(32, 3));
    EXPECT_TRUE(a256.key256());
    // The key's length, not the mode, settles the cipher: 32 bytes under AES_ENCRYPTION still make
    // AES-256 units.
    EXPECT_EQ(a256.decrypt(a128.encrypt(plain)), plain);
}

TEST(AESUnit, KeyLengthsAndLengthChecks)
{
    for (const std::size_t length : { 0, 15, 17, 31, 33 })
        EXPECT_THROW(AESEncryptor(securityMode::AES_ENCRYPTION, bytes(length)), aesError) << length;
    for (const std::size_t length : { 16, 24, 32 })
        EXPECT_NO_THROW(AESEncryptor(securityMode::AES_ENCRYPTION, bytes(length)));

    AESEncryptor aes(securityMode::AES_ENCRYPTION, bytes(16, 9));
    // The unit is taken by value, so each case patches the length in its own copy and the shared
    // one stays intact.
    auto withL = [](bytes unit, std::int32_t L) {
        wire::putInt32(unit.data() + unit.size() - 4, L);
        return unit;
    };
    const auto unit = aes.encrypt(bytes(264)); // n = 292, ciphertext 272
    // With 272 ciphertext bytes the accepted lengths run from 256 to 272, both included, so 255
    // and 273 fall just outside. The last three cases break the size itself: 19 can't hold IV and
    // length, 21 leaves one ciphertext byte, and dropping the first byte leaves 271, which isn't a
    // multiple of 16.
    const struct {
        bytes data;
        bool ok;
    } cases[] = {
        { withL(unit, 256), true },
        { withL(unit, 272), true },
        { withL(unit, 255), false },
        { withL(unit, 273), false },
        { withL(unit, 292), false },
        { withL(unit, -1), false },
        { bytes(19), false },
        { bytes(21), false },
        { bytes(unit.begin() + 1, unit.end()), false },
    };
    for (const auto& c : cases) {
        if (c.ok)
            EXPECT_NO_THROW(aes.decrypt(c.data)) << c.data.size();
        else
            EXPECT_THROW(aes.decrypt(c.data), aesError) << c.data.size();
    }
}

TEST(LinkProofs, EachModeChecksItsProof)
{
    CRC32 crc;
    const auto digest = sha1(text("secret"));
    // The proof for NONE is exactly four zero bytes; another value or a fifth byte is refused.
    EXPECT_TRUE(wire::checkProof(securityMode::NONE, bytes(4).data(), 4, std::nullopt, nullptr, crc));
    EXPECT_FALSE(
        wire::checkProof(securityMode::NONE, bytes { 0, 0, 0, 1 }.data(), 4, std::nullopt, nullptr, crc));
    EXPECT_FALSE(wire::checkProof(securityMode::NONE, bytes(5).data(), 5, std::nullopt, nullptr, crc));
    // One byte more and one byte less than the digest must both fail, so comparing only the common
    // prefix would not be enough.
    bytes longer = digest;
    longer.push_back(0);
    EXPECT_TRUE(wire::checkProof(securityMode::PASS_SHA1, digest.data(), 20, digest, nullptr, crc));
    EXPECT_FALSE(wire::checkProof(securityMode::PASS_SHA1, digest.data(), 19, digest, nullptr, crc));
    EXPECT_FALSE(wire::checkProof(securityMode::PASS_SHA1, longer.data(), 21, digest, nullptr, crc));
    EXPECT_FALSE(
        wire::checkProof(securityMode::PASS_SHA1, sha1(text("other")).data(), 20, digest, nullptr, crc));

    AESEncryptor aes(securityMode::AES_ENCRYPTION, text("0123456789abcdef"));
    AESEncryptor other(securityMode::AES_ENCRYPTION, text("fedcba9876543210"));
    const auto proof = wire::makeProof(securityMode::AES_ENCRYPTION, std::nullopt, &aes, crc);
    // 256 random bytes and their 8-byte trailer pad to 272, and IV and length bring that to 292.
    // The unit adds a header and a length field, 8 bytes more.
    EXPECT_EQ(proof.size(), 292u);
    EXPECT_EQ(wire::passwordCheckUnit(proof).size(), 300u);
    EXPECT_TRUE(
        wire::checkProof(securityMode::AES_ENCRYPTION, proof.data(), proof.size(), std::nullopt, &aes, crc));
    // A proof made under another key has to come back as false, not as an exception.
    EXPECT_FALSE(wire::checkProof(
        securityMode::AES_ENCRYPTION, proof.data(), proof.size(), std::nullopt, &other, crc));
}

TEST(UnitReader, HeaderBounds)
{
    // Both ends are inclusive: -6, the lowest unit header, and 524288000 pass, and their outer
    // neighbours fail.
    const struct {
        std::int32_t h;
        bool ok;
    } cases[] = { { -7, false }, { -6, true }, { 0, true }, { 524288000, true }, { 524288001, false },
        { INT32_MIN, false } };
    for (const auto& c : cases) {
        memorySource src(header(c.h));
        wire::unitReader reader(src);
        if (c.ok)
            EXPECT_EQ(reader.readHeader(), c.h);
        else
            EXPECT_THROW(reader.readHeader(), wire::linkError) << c.h;
    }
}

TEST(UnitReader, ProofLengthIsBoundedBeforeReading)
{
    for (const std::int32_t L : { -1, 4097, INT32_MAX }) {
        bytes in = header(wire::passwordHeader);
        const auto l = header(L);
        in.insert(in.end(), l.begin(), l.end());
        memorySource src(in);
        wire::unitReader reader(src);
        wire::unitReader::unitBody body;
        const auto h = reader.readHeader();
        EXPECT_THROW(reader.readBody(h, body), wire::linkError) << L;
        // The input ends right after L, so a reader that tried to fetch the proof would throw as
        // well. The untouched capacity is what shows that L was refused before any room was made
        // for it.
        EXPECT_EQ(body.body.capacity(), 0u);
    }
}

TEST(UnitReader, LargeAnnouncedFrameGrowsOnlyWithArrivingBytes)
{
    bytes in = header(wire::maxDataLength);
    // The header announces the maximum, but only 1000 bytes follow, so readBody runs dry and must
    // throw.
    in.resize(in.size() + 1000, 0xAB);
    memorySource src(in);
    wire::unitReader reader(src);
    std::int32_t largestReceived = 0;
    reader.progress
        = [&](std::int32_t, std::int32_t received) { largestReceived = std::max(largestReceived, received); };
    wire::unitReader::unitBody body;
    const auto h = reader.readHeader();
    EXPECT_THROW(reader.readBody(h, body), wire::linkError);
    // Memory has to follow the bytes received and not the announced length, or a bare 4-byte
    // header could claim the maximum.
    EXPECT_LE(body.body.capacity(), 64u * 1024);
    EXPECT_EQ(largestReceived, 1000);
}

// This binary never changes the layer's options, so it sees them as static initialisation
// left them.
TEST(LinkDefaults, OptionsAfterStaticInitialisation)
{
    // A test added to this binary that sets one of these options would make the result depend on
    // the order of the tests.
    EXPECT_FALSE(autoReconnect);
    EXPECT_TRUE(oneConnectionPerIP);
    EXPECT_TRUE(oneConnectionPerInstance);
    EXPECT_EQ(numberOfProbe.load(), 1);
    EXPECT_EQ(localDeviceType.load(), deviceType::NULL_);
    EXPECT_TRUE(holdProofUntilPeerProven);
    const auto sec = defaultSecurityOptions();
    EXPECT_EQ(sec.security, securityMode::NONE);
    EXPECT_FALSE(sec.password);
    EXPECT_FALSE(sec.checkCRC);
}
