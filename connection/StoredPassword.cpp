// Key file handling, key derivation and the two stored-password forms.
#include "connection/StoredPassword.h"

#include "documents/base/ValueForms.h"
#include "engine/Log.h"
#include "link/AESEncryptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace networkLayer::storedPassword {

namespace {

using TCPLayer::bytes;

// A colon is not a Base64 character, so an earlier-form attribute cannot begin with this prefix
// and the two forms cannot be confused.
constexpr std::string_view currentPrefix = "v2:";
constexpr std::size_t tagSize = 32;
// What a block holds besides its ciphertext; openCurrent uses it for the shortest data it accepts.
constexpr std::size_t blockOverhead = 20;

// Keys that wipe themselves.
struct secret {
    // Filled by a move and never copied, so the destructor wipes the one buffer that holds the
    // key. OPENSSL_cleanse is used because a plain memset just before the memory is freed may be
    // optimised away.
    bytes value;
    explicit secret(bytes v)
        : value(std::move(v))
    { }
    ~secret() { OPENSSL_cleanse(value.data(), value.size()); }
    secret(const secret&) = delete;
    secret& operator=(const secret&) = delete;
};

bytes hmacSha256(const bytes& key, const std::uint8_t* data, std::size_t size)
{
    // Sized for the largest digest OpenSSL makes, then cut to the length HMAC reports, which is 32
    // bytes for SHA-256.
    bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data, size, out.data(), &length))
        throw TCPLayer::aesError("HMAC failed");
    out.resize(length);
    return out;
}

// Separate cipher and MAC keys from the one file key, so neither use weakens the other.
bytes derive(const bytes& fileKey, std::string_view purpose)
{
    return hmacSha256(fileKey, reinterpret_cast<const std::uint8_t*>(purpose.data()), purpose.size());
}

bytes macInput(const std::uint8_t* block, std::size_t size)
{
    // The form's name is part of what is authenticated.
    bytes input(currentPrefix.size() + size);
    std::memcpy(input.data(), currentPrefix.data(), currentPrefix.size());
    // An empty block may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0)
        std::memcpy(input.data() + currentPrefix.size(), block, size);
    return input;
}

// A failure is thrown as aesError so that openEarlier's one catch turns it into none, like a
// cipher failure.
bytes sha256(std::string_view text)
{
    bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), out.data(), &length, EVP_sha256(), nullptr) != 1)
        throw TCPLayer::aesError("SHA-256 failed");
    out.resize(length);
    return out;
}

std::string asText(const bytes& plain)
{
    return std::string(plain.begin(), plain.end());
}

std::string describe(const std::filesystem::path& path, const std::string& why)
{
    return "The password key file " + path.string() + " is not used: " + why;
}

// Reads an opened key file after checking what it is.
std::optional<bytes> readOpened(int fd, const std::filesystem::path& path)
{
    struct stat info { };
    // Type, owner, mode and size come from the open descriptor, so a file swapped in at the path
    // afterwards cannot change what was judged.
    if (::fstat(fd, &info) != 0) {
        engine::logError(describe(path, std::strerror(errno)));
        return std::nullopt;
    }
    // The first reason that applies is the one logged. For the mode, 0640 & 077 leaves 040 and is
    // refused, while 0600 leaves 0 and passes.
    std::string why;
    if (!S_ISREG(info.st_mode))
        why = "it is not a regular file";
    else if (info.st_uid != ::geteuid())
        why = "it belongs to another user";
    else if ((info.st_mode & 077) != 0)
        why = "other users may open it";
    else if (info.st_size != static_cast<off_t>(keySize))
        why = "it is not " + std::to_string(keySize) + " bytes long";
    if (!why.empty()) {
        engine::logError(describe(path, why));
        return std::nullopt;
    }
    bytes key(keySize);
    std::size_t got = 0;
    // read may return fewer bytes than asked, so the loop goes on from `got`. An interrupted call
    // is retried; end of file before 32 bytes, as when the file shrank after fstat, counts as a
    // failure.
    while (got < keySize) {
        const ssize_t n = ::read(fd, key.data() + got, keySize - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            OPENSSL_cleanse(key.data(), key.size());
            engine::logError(describe(path, "it cannot be read"));
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    return key;
}

// Opens without following a link; -1 with errno set otherwise.
int openKey(const std::filesystem::path& path)
{
    // O_NOFOLLOW makes a link at the path fail with ELOOP, which logOpenFailure words as such.
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO; readOpened then
    // refuses it by type.
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
}

std::optional<bytes> readExisting(int fd, const std::filesystem::path& path)
{
    // readOpened leaves the descriptor open whatever it returns, so it is closed here for both
    // callers.
    auto key = readOpened(fd, path);
    ::close(fd);
    return key;
}

void logOpenFailure(const std::filesystem::path& path, int error)
{
    engine::logError(describe(path, error == ELOOP ? "it is a link" : std::strerror(error)));
}

} // namespace

std::optional<bytes> readKey(const std::filesystem::path& folder)
{
    const auto path = folder / keyFileName;
    const int fd = openKey(path);
    if (fd < 0) {
        if (errno != ENOENT)
            logOpenFailure(path, errno);
        return std::nullopt;
    }
    return readExisting(fd, path);
}

std::optional<bytes> readOrCreateKey(const std::filesystem::path& folder)
{
    const auto path = folder / keyFileName;
    // A key file that exists but is refused gives none here and is not replaced, since passwords
    // may be sealed under it. Only ENOENT leads on to making a new one.
    if (const int fd = openKey(path); fd >= 0)
        return readExisting(fd, path);
    if (errno != ENOENT) {
        logOpenFailure(path, errno);
        return std::nullopt;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Another writer made it first: use theirs once it checks out.
        if (errno == EEXIST)
            return readKey(folder);
        logOpenFailure(path, errno);
        return std::nullopt;
    }
    bytes key(keySize);
    // `ok` carries the first failure through the steps below: after it nothing more is written or
    // flushed, and the clean-up runs once.
    bool ok = RAND_bytes(key.data(), static_cast<int>(key.size())) == 1;
    std::size_t written = 0;
    while (ok && written < keySize) {
        const ssize_t n = ::write(fd, key.data() + written, keySize - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure too, otherwise the loop might never end.
        ok = n > 0;
        if (ok)
            written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs even when `ok` is already false; with the operands
    // swapped, a failed write would leak the descriptor.
    ok = ::close(fd) == 0 && ok;
    // A short file left behind would be refused by readOpened at every later attempt, so no key
    // could be made; it is removed instead.
    if (!ok) {
        OPENSSL_cleanse(key.data(), key.size());
        ::unlink(path.c_str());
        engine::logError("The password key file " + path.string() + " cannot be made");
        return std::nullopt;
    }
    return key;
}

bool isCurrentForm(std::string_view attribute)
{
    return attribute.starts_with(currentPrefix);
}

std::string seal(std::string_view password, const bytes& key)
{
    // The two purpose texts must stay byte for byte the same as in openCurrent; changing either
    // makes passwords already stored unreadable.
    const secret cipherKey(derive(key, "tarvic-panel stored password cipher"));
    const secret macKey(derive(key, "tarvic-panel stored password mac"));
    const TCPLayer::AESEncryptor cipher(TCPLayer::securityMode::AES_256KEY_ENCRYPTION, cipherKey.value);
    bytes block = cipher.encrypt(reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
    // The tag covers the prefix and the encrypted block, not the password. A 36-byte block gives 3
    // + 36 = 39 bytes of HMAC input and 36 + 32 = 68 bytes to encode. The temporary from macInput
    // lives until the call ends, so its pointer stays valid.
    const bytes tag = hmacSha256(
        macKey.value, macInput(block.data(), block.size()).data(), block.size() + currentPrefix.size());
    block.insert(block.end(), tag.begin(), tag.end());
    return std::string(currentPrefix) + documents::encodeBase64(block);
}

std::optional<std::string> openCurrent(std::string_view attribute, const bytes& key)
{
    if (!isCurrentForm(attribute))
        return std::nullopt;
    auto data = documents::decodeBase64(attribute.substr(currentPrefix.size()));
    // At least 20 + 32 = 52 bytes must be there, which also keeps the subtraction of tagSize below
    // from wrapping around.
    if (!data || data->size() < blockOverhead + tagSize)
        return std::nullopt;
    try {
        const secret cipherKey(derive(key, "tarvic-panel stored password cipher"));
        const secret macKey(derive(key, "tarvic-panel stored password mac"));
        const std::size_t blockSize = data->size() - tagSize;
        const bytes expected = hmacSha256(
            macKey.value, macInput(data->data(), blockSize).data(), blockSize + currentPrefix.size());
        // The tag is checked before anything is decrypted, so altered data or another key stops
        // here. The comparison takes the same time wherever the first difference lies.
        if (CRYPTO_memcmp(expected.data(), data->data() + blockSize, tagSize) != 0)
            return std::nullopt;
        const TCPLayer::AESEncryptor cipher(TCPLayer::securityMode::AES_256KEY_ENCRYPTION, cipherKey.value);
        bytes plain = cipher.decrypt(data->data(), blockSize);
        std::string text = asText(plain);
        OPENSSL_cleanse(plain.data(), plain.size());
        return text;
    } catch (const TCPLayer::aesError&) {
        // Unlike seal, which lets aesError out, reading treats it as a password that cannot be
        // opened.
        return std::nullopt;
    }
}

std::optional<std::string> openEarlier(std::string_view attribute, std::string_view deviceIdentifier)
{
    auto data = documents::decodeBase64(attribute);
    if (!data)
        return std::nullopt;
    try {
        // The digest is the cipher key itself, with no derivation step; its 32 bytes are the size
        // AES-256 needs.
        const secret key(sha256(deviceIdentifier));
        const TCPLayer::AESEncryptor cipher(TCPLayer::securityMode::AES_256KEY_ENCRYPTION, key.value);
        // No length is tested beforehand: a block the cipher refuses comes back as aesError and
        // ends as none.
        bytes plain = cipher.decrypt(*data);
        std::string text = asText(plain);
        OPENSSL_cleanse(plain.data(), plain.size());
        return text;
    } catch (const TCPLayer::aesError&) {
        return std::nullopt;
    }
}

} // namespace networkLayer::storedPassword
