// Known-answer tests of the link's bytes, checked against hand-built layouts and an
// independent AES-CBC pass, so a fault shared by writer and reader cannot hide in a round trip.
#include "link/AESEncryptor.h"
#include "link/CRC32.h"
#include "link/linkWire.h"

#include <cstring>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <string>

using namespace networkLayer::TCPLayer;

namespace {

bytes hex(const std::string& h)
{
    bytes out;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

bytes text(const std::string& s)
{
    return bytes(s.begin(), s.end());
}

bytes cat(std::initializer_list<bytes> parts)
{
    bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

bytes be32(std::int32_t v)
{
    bytes b(4);
    wire::putInt32(b.data(), v);
    return b;
}

bytes sha1(const bytes& b)
{
    bytes d(20);
    SHA1(b.data(), b.size(), d.data());
    return d;
}

// CBC decryption of whole blocks with padding off, outside the code under test.
bytes rawCbcDecrypt(const bytes& key, const std::uint8_t* iv, const std::uint8_t* in, std::size_t size)
{
    const EVP_CIPHER* c = key.size() == 16 ? EVP_aes_128_cbc()
        : key.size() == 24                 ? EVP_aes_192_cbc()
                                           : EVP_aes_256_cbc();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bytes out(size + 16);
    int n = 0, tail = 0;
    EVP_DecryptInit_ex(ctx, c, nullptr, key.data(), iv);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, out.data(), &n, in, static_cast<int>(size));
    EVP_DecryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

// The pieces of a frame joined as the connection writes them.
bytes wireFrame(const wire::framedData& f, const bytes& D)
{
    bytes out = f.head;
    if (!f.payloadInHead)
        out.insert(out.end(), D.begin(), D.end());
    out.insert(out.end(), f.tail.begin(), f.tail.end());
    return out;
}

// NIST SP 800-38A CBC vectors: two blocks under the same IV.
const bytes nistIv = hex("000102030405060708090a0b0c0d0e0f");
const bytes nistPlain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
const struct {
    securityMode mode;
    bytes key, cipher;
} nist[] = {
    { securityMode::AES_ENCRYPTION, hex("2b7e151628aed2a6abf7158809cf4f3c"),
        hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2") },
    { securityMode::AES_256KEY_ENCRYPTION,
        hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
        hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d") },
};

} // namespace

// An AES unit is the ciphertext, then the IV, then the plaintext length as a big-endian int32.
TEST(AESUnitKnownAnswer, ReadsHandBuiltUnitsOfStandardVectors)
{
    for (const auto& v : nist) {
        SCOPED_TRACE(v.key.size());
        AESEncryptor aes(v.mode, v.key);
        EXPECT_EQ(aes.decrypt(cat({ v.cipher, nistIv, be32(32) })), nistPlain);
        // L cuts the plaintext; the rest of the last block is padding.
        EXPECT_EQ(aes.decrypt(cat({ v.cipher, nistIv, be32(27) })),
            bytes(nistPlain.begin(), nistPlain.begin() + 27));
        // L in little-endian order would read as 0x1B000000, far past the ciphertext.
        EXPECT_THROW(aes.decrypt(cat({ v.cipher, nistIv, hex("1b000000") })), aesError);
    }
}

TEST(AESUnitKnownAnswer, WritesZeroPaddedCiphertextThenIvThenLength)
{
    for (const auto& v : nist) {
        SCOPED_TRACE(v.key.size());
        AESEncryptor aes(v.mode, v.key);
        for (const std::size_t size :
            { std::size_t { 0 }, std::size_t { 5 }, std::size_t { 16 }, std::size_t { 27 } }) {
            const bytes plain(nistPlain.begin(), nistPlain.begin() + static_cast<std::ptrdiff_t>(size));
            const bytes unit = aes.encrypt(plain);
            const std::size_t padded = (size + 15) / 16 * 16;
            ASSERT_EQ(unit.size(), padded + 20) << size;
            EXPECT_EQ(bytes(unit.end() - 4, unit.end()), be32(static_cast<std::int32_t>(size)));
            const bytes clear = rawCbcDecrypt(v.key, unit.data() + padded, unit.data(), padded);
            EXPECT_EQ(clear, cat({ plain, bytes(padded - size, 0) })) << size;
        }
        // A full block under the standard IV gives the standard ciphertext, so the IV really is
        // the one written after the ciphertext.
        const bytes unit = aes.encrypt(nistPlain);
        const bytes iv(unit.begin() + 32, unit.begin() + 48);
        EXPECT_EQ(rawCbcDecrypt(v.key, iv.data(), unit.data(), 32), nistPlain);
    }
}

// Each mode's frame, byte for byte, for the block "abc" (CRC trailer 00 00 00 00 35 24 41 C2).
TEST(LinkFramesKnownAnswer, BodiesOfEveryModeWithAndWithoutCrc)
{
    CRC32 crc;
    const bytes D = text("abc");
    const bytes trailer = hex("00000000352441c2");
    const bytes digest = sha1(text("secret"));
    ASSERT_EQ(digest, hex("e5e9fa1ba31ecd1ae84f75caaa474f3a663f05f4"));
    const struct {
        securityMode mode;
        bool crcOn;
        bytes expected;
    } plainModes[] = {
        { securityMode::NONE, false, cat({ hex("00000003"), D }) },
        { securityMode::NONE, true, cat({ hex("0000000b"), D, trailer }) },
        { securityMode::PASS_SHA1, false, cat({ hex("00000017"), D, digest }) },
        { securityMode::PASS_SHA1, true, cat({ hex("0000001f"), D, trailer, digest }) },
    };
    for (const auto& c : plainModes) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " crc " << c.crcOn);
        const auto f = wire::frameData(c.mode, c.crcOn, D.data(), D.size(), digest, nullptr, crc);
        EXPECT_EQ(wireFrame(f, D), c.expected);
        EXPECT_EQ(wire::unframeData(
                      c.mode, c.crcOn, bytes(c.expected.begin() + 4, c.expected.end()), digest, nullptr, crc),
            D);
    }

    // AES: one unit of 36 bytes whose plaintext is D, or D and its trailer.
    for (const auto& v : nist) {
        AESEncryptor aes(v.mode, v.key);
        for (const bool crcOn : { false, true }) {
            SCOPED_TRACE(testing::Message() << "key " << v.key.size() << " crc " << crcOn);
            const bytes plain = crcOn ? cat({ D, trailer }) : D;
            const auto f = wire::frameData(v.mode, crcOn, D.data(), D.size(), digest, &aes, crc);
            const bytes frame = wireFrame(f, D);
            ASSERT_EQ(frame.size(), 4u + 36u);
            EXPECT_EQ(bytes(frame.begin(), frame.begin() + 4), hex("00000024"));
            EXPECT_EQ(bytes(frame.end() - 4, frame.end()), be32(static_cast<std::int32_t>(plain.size())));
            EXPECT_EQ(rawCbcDecrypt(v.key, frame.data() + 20, frame.data() + 4, 16),
                cat({ plain, bytes(16 - plain.size(), 0) }));

            // A frame built by hand under the standard IV reads back as D.
            const bytes block = cat({ plain, bytes(16 - plain.size(), 0) });
            EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
            bytes cipher(32);
            int n = 0;
            EVP_EncryptInit_ex(ctx, v.key.size() == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc(), nullptr,
                v.key.data(), nistIv.data());
            EVP_CIPHER_CTX_set_padding(ctx, 0);
            EVP_EncryptUpdate(ctx, cipher.data(), &n, block.data(), 16);
            EVP_CIPHER_CTX_free(ctx);
            cipher.resize(16);
            const bytes body = cat({ cipher, nistIv, be32(static_cast<std::int32_t>(plain.size())) });
            EXPECT_EQ(wire::unframeData(v.mode, crcOn, bytes(body), digest, &aes, crc), D);
        }
    }
}

TEST(LinkUnitsKnownAnswer, ProofAndIdentityUnits)
{
    CRC32 crc;
    const bytes digest = sha1(text("secret"));
    EXPECT_EQ(wire::passwordCheckUnit(wire::makeProof(securityMode::NONE, std::nullopt, nullptr, crc)),
        hex("fffffffc0000000400000000"));
    EXPECT_EQ(wire::passwordCheckUnit(wire::makeProof(securityMode::PASS_SHA1, digest, nullptr, crc)),
        cat({ hex("fffffffc00000014"), digest }));

    // The AES proof: L = 292, an AES unit of 264 plaintext bytes, 256 random ones and their trailer.
    for (const auto& v : nist) {
        AESEncryptor aes(v.mode, v.key);
        const bytes unit = wire::passwordCheckUnit(wire::makeProof(v.mode, std::nullopt, &aes, crc));
        ASSERT_EQ(unit.size(), 300u);
        EXPECT_EQ(bytes(unit.begin(), unit.begin() + 8), hex("fffffffc00000124"));
        EXPECT_EQ(bytes(unit.end() - 4, unit.end()), hex("00000108"));
        const bytes clear = rawCbcDecrypt(v.key, unit.data() + 8 + 272, unit.data() + 8, 272);
        const auto t = crc.trailer(clear.data(), 256);
        EXPECT_EQ(bytes(clear.begin() + 256, clear.begin() + 264), bytes(t.begin(), t.end()));
        EXPECT_EQ(bytes(clear.begin() + 264, clear.end()), bytes(8, 0));
        EXPECT_NE(bytes(clear.begin(), clear.begin() + 256), bytes(256, 0));
    }

    // Name and user-name fields: headers -3 and -5, 255 bytes at most, then NUL padding.
    const std::string longName(300, 'n');
    EXPECT_EQ(wire::nameUnit(longName), cat({ hex("fffffffd"), bytes(255, 'n'), bytes(1, 0) }));
    EXPECT_EQ(
        wire::userNameUnit(text("Anonymous")), cat({ hex("fffffffb"), text("Anonymous"), bytes(247, 0) }));
    EXPECT_EQ(wire::protocolUnit(3, 0), hex("fffffffe0000000300000000"));
    EXPECT_EQ(wire::protocolUnit(2, 0x01020304), hex("fffffffe0000000201020304"));
}
