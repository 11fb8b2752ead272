// AES-CBC units of the link: zero-padded ciphertext, then the IV, then the plaintext length.
#pragma once

#include "link/linkTypes.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace networkLayer::TCPLayer {

class aesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The key is the password bytes as they are; its length (16, 24 or 32) picks the key size.
// Each call uses its own cipher context, so both directions of a link may share one object.
class AESEncryptor {
public:
    // Throws aesError for a password that is not 16, 24 or 32 bytes long.
    AESEncryptor(securityMode mode, const bytes& password);
    ~AESEncryptor();
    AESEncryptor(const AESEncryptor&) = delete;
    AESEncryptor& operator=(const AESEncryptor&) = delete;

    static bool isValidKeyLength(std::size_t length) { return length == 16 || length == 24 || length == 32; }

    // The AES unit of `data`: |padded data| + 20 bytes. IVs come from RAND_bytes.
    bytes encrypt(const std::uint8_t* data, std::size_t size) const;
    bytes encrypt(const bytes& data) const { return encrypt(data.data(), data.size()); }

    // The plaintext of an AES unit. Throws aesError("Bad length") unless n >= 20, n - 20 is a
    // multiple of 16 and max(0, n - 36) <= L <= n - 20, so no read runs past the ciphertext.
    bytes decrypt(const std::uint8_t* data, std::size_t size) const;
    bytes decrypt(const bytes& data) const { return decrypt(data.data(), data.size()); }

    bool key256() const { return key256_; }

private:
    bool key256_ = false;
    bytes key;
};

} // namespace networkLayer::TCPLayer
