// AES-CBC units with OpenSSL: padding off, zero padding by hand, fresh IV per unit.
#include "link/AESEncryptor.h"

#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace networkLayer::TCPLayer {

namespace {

// Turns a byte string into one encrypted unit and back: AES-CBC ciphertext, a 16-byte IV, then a
// 4-byte big-endian plaintext length. encrypt pads with zeros, and decrypt cuts them off by the
// stored length, so data that itself ends in zeros survives. Both go through runCbc, which picks
// the cipher by key length; the constructor admits just the lengths listed here, so the null
// result does not reach OpenSSL. After construction the object's key and flag stay unchanged.
const EVP_CIPHER* cipherForKey(std::size_t length)
{
    switch (length) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

struct ctxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using ctxPtr = std::unique_ptr<EVP_CIPHER_CTX, ctxDeleter>;

// Runs CBC over whole blocks with padding off.
void runCbc(bool encrypt, const bytes& key, const std::uint8_t* iv, const std::uint8_t* in, std::size_t size,
    std::uint8_t* out)
{
    // Met when decrypt gets a 20-byte unit, which holds an IV and a length but no ciphertext.
    if (size == 0)
        return;
    ctxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        throw aesError("cipher context");
    if (EVP_CipherInit_ex(ctx.get(), cipherForKey(key.size()), nullptr, key.data(), iv, encrypt ? 1 : 0) != 1)
        throw aesError("cipher init");
    // Default padding would lengthen the output on encryption and strip bytes on decryption; the
    // length test below needs output and input of equal size.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    int produced = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &produced, in, static_cast<int>(size)) != 1)
        throw aesError("cipher update");
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out + produced, &tail) != 1)
        throw aesError("cipher final");
    if (static_cast<std::size_t>(produced + tail) != size)
        throw aesError("cipher length");
}

} // namespace

AESEncryptor::AESEncryptor(securityMode mode, const bytes& password)
{
    if (mode == securityMode::AES_256KEY_ENCRYPTION)
        key256_ = true;
    else if (mode == securityMode::AES_ENCRYPTION)
        key256_ = false;
    // Tested before the copy, so a refused password is not stored in the object.
    if (!isValidKeyLength(password.size()))
        throw aesError("AES needs a password of 16, 24 or 32 bytes");
    key = password;
}

AESEncryptor::~AESEncryptor()
{
    OPENSSL_cleanse(key.data(), key.size());
}

bytes AESEncryptor::encrypt(const std::uint8_t* data, std::size_t size) const
{
    // Keeps the padded size plus 20 below 2^31, so the int cast in runCbc and the signed length in
    // decrypt both hold.
    if (size > 0x7FFFFFFF - 64)
        throw aesError("Bad length");
    // 20 bytes become 32 and a unit of 52; 16 stay 16 with no extra block; 0 stays 0.
    const std::size_t padded = (size + 15) / 16 * 16;
    bytes out(padded + 20, 0);
    std::uint8_t* iv = out.data() + padded;
    if (RAND_bytes(iv, 16) != 1)
        throw aesError("RAND_bytes failed");
    if (padded > 0) {
        bytes plain(padded, 0);
        std::copy(data, data + size, plain.begin());
        runCbc(true, key, iv, plain.data(), padded, out.data());
        OPENSSL_cleanse(plain.data(), plain.size());
    }
    const auto L = static_cast<std::uint32_t>(size);
    std::uint8_t* len = out.data() + padded + 16;
    len[0] = static_cast<std::uint8_t>(L >> 24);
    len[1] = static_cast<std::uint8_t>(L >> 16);
    len[2] = static_cast<std::uint8_t>(L >> 8);
    len[3] = static_cast<std::uint8_t>(L);
    return out;
}

bytes AESEncryptor::decrypt(const std::uint8_t* data, std::size_t n) const
{
    if (n < 20 || (n - 20) % 16 != 0)
        throw aesError("Bad length");
    const std::uint8_t* len = data + n - 4;
    const auto L = static_cast<std::int32_t>(std::uint32_t(len[0]) << 24 | std::uint32_t(len[1]) << 16
        | std::uint32_t(len[2]) << 8 | std::uint32_t(len[3]));
    // For n = 52 the ciphertext is 32 bytes and L may be 16 to 32; for n = 20 just L = 0 passes.
    const auto cipherSize = static_cast<std::int64_t>(n - 20);
    // The unit's own test (n - 36 <= L <= n) narrowed so that L always lies inside the ciphertext.
    if (L < 0 || L > cipherSize || L < static_cast<std::int64_t>(n) - 36)
        throw aesError("Bad length");
    bytes plain(static_cast<std::size_t>(cipherSize));
    runCbc(false, key, data + n - 20, data, plain.size(), plain.data());
    plain.resize(static_cast<std::size_t>(L));
    return plain;
}

} // namespace networkLayer::TCPLayer
