// Byte layouts of the link's units: builders for every unit, the data-frame body of each
// security mode, the password proofs, and a bounded reader of units from a byte stream.
#pragma once

#include "link/AESEncryptor.h"
#include "link/CRC32.h"
#include "link/linkTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace networkLayer::TCPLayer::wire {

// Headers of the non-data units.
constexpr std::int32_t pingHeader = 0, pingAnswerHeader = -1, protocolHeader = -2, nameHeader = -3,
                       passwordHeader = -4, userNameHeader = -5, guidHeader = -6;
constexpr std::int32_t maxDataLength = 524288000;
// Real proofs are 4, 20 or 292 bytes; anything longer is refused before it is read.
constexpr std::int32_t maxProofLength = 4096;
constexpr std::size_t fieldLength = 256;

// Raised for every malformed unit or failed test; the link ends on it.
class linkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void putInt32(std::uint8_t* out, std::int32_t v);
std::int32_t getInt32(const std::uint8_t* in);

bytes pingUnit();
bytes pingAnswerUnit();
bytes protocolUnit(std::int32_t code, std::int32_t value);
// The machine name, cut after 255 bytes, then NUL padding.
bytes nameUnit(std::string_view utf8Name);
bytes userNameUnit(const bytes& user);
bytes guidUnit(const Guid& guid);

// The proof of a mode: 4 zero bytes, the 20-byte digest, or a 292-byte AES unit.
bytes makeProof(
    securityMode mode, const std::optional<bytes>& passSha1, const AESEncryptor* aes, const CRC32& crc);
bytes passwordCheckUnit(const bytes& proof);
// The receiver's test of a peer's proof; digests are compared in constant time.
bool checkProof(securityMode mode, const std::uint8_t* proof, std::size_t size,
    const std::optional<bytes>& passSha1, const AESEncryptor* aes, const CRC32& crc);

// A data frame as pieces to write in order: `head` (header, and for AES the whole unit),
// then the payload itself unless `payloadInHead`, then `tail` (CRC trailer and/or digest).
struct framedData {
    bytes head;
    bool payloadInHead = false;
    bytes tail;
};
framedData frameData(securityMode mode, bool checkCRC, const std::uint8_t* D, std::size_t size,
    const std::optional<bytes>& passSha1, const AESEncryptor* aes, const CRC32& crc);
// Undoes the sender's processing in the receiver's own mode; throws linkError on any failure.
bytes unframeData(securityMode mode, bool checkCRC, bytes&& body, const std::optional<bytes>& passSha1,
    const AESEncryptor* aes, const CRC32& crc);

// The name field: bytes before the first NUL, decoded from UTF-8 with invalid sequences
// replaced; a field starting with NUL decodes all 256 bytes. No NUL at all: nullopt.
std::optional<std::string> decodeName(const std::uint8_t* field);
// The same for a user name, kept as bytes.
std::optional<bytes> decodeUserName(const std::uint8_t* field);
std::string sanitizeUtf8(const std::uint8_t* data, std::size_t size);

// Where a unit reader takes its bytes from. readSome returns 0 when the stream has ended and
// throws on errors.
class byteSource {
public:
    virtual ~byteSource() = default;
    virtual std::size_t readSome(std::uint8_t* out, std::size_t max) = 0;
};

// Reads units with every bound checked before anything is allocated. A data-frame buffer
// grows as its bytes arrive, so a header announcing 500 MiB costs nothing until they come.
class unitReader {
public:
    explicit unitReader(byteSource& src)
        : src(src)
    { }

    // Next header; throws linkError for an invalid one or an ended stream.
    std::int32_t readHeader();
    // Body of a unit whose header was just read. Fixed-size units fill `field` (256 bytes
    // at most); protocol units set code/value; a proof or a data frame fills `body`.
    struct unitBody {
        std::int32_t code = 0, value = 0;
        std::uint8_t field[fieldLength] = {};
        bytes body;
    };
    void readBody(std::int32_t header, unitBody& out);

    // Every read updates these (atomics in a connection, plain ints in tests).
    std::function<void(std::int32_t toReceive, std::int32_t received)> progress;

    void readExact(std::uint8_t* out, std::size_t size);

private:
    void readGrowing(bytes& out, std::size_t size);
    void readRaw(std::uint8_t* out, std::size_t size, std::size_t base, std::size_t total);
    std::size_t fill(std::uint8_t* out, std::size_t max);

    byteSource& src;
    std::uint8_t buffer[65536];
    std::size_t bufStart = 0, bufEnd = 0;
};

} // namespace networkLayer::TCPLayer::wire
