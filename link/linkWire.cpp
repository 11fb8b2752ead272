// Builders and readers of the link's units.
#include "link/linkWire.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace networkLayer::TCPLayer::wire {

void putInt32(std::uint8_t* out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    out[0] = static_cast<std::uint8_t>(u >> 24);
    out[1] = static_cast<std::uint8_t>(u >> 16);
    out[2] = static_cast<std::uint8_t>(u >> 8);
    out[3] = static_cast<std::uint8_t>(u);
}

std::int32_t getInt32(const std::uint8_t* in)
{
    return static_cast<std::int32_t>(std::uint32_t(in[0]) << 24 | std::uint32_t(in[1]) << 16
        | std::uint32_t(in[2]) << 8 | std::uint32_t(in[3]));
}

namespace {

bytes headerOnly(std::int32_t h)
{
    bytes b(4);
    putInt32(b.data(), h);
    return b;
}

bytes fieldUnit(std::int32_t header, const std::uint8_t* data, std::size_t size)
{
    bytes b(4 + fieldLength, 0);
    putInt32(b.data(), header);
    std::memcpy(b.data() + 4, data, std::min<std::size_t>(size, fieldLength - 1));
    return b;
}

std::optional<bytes> fieldBytes(const std::uint8_t* field)
{
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(field, 0, fieldLength));
    if (!nul)
        return std::nullopt;
    if (nul == field)
        return bytes(field, field + fieldLength);
    return bytes(field, nul);
}

bool digestMatches(const std::uint8_t* got, const std::optional<bytes>& passSha1)
{
    return passSha1 && passSha1->size() == 20 && CRYPTO_memcmp(got, passSha1->data(), 20) == 0;
}

} // namespace

bytes pingUnit()
{
    return headerOnly(pingHeader);
}
bytes pingAnswerUnit()
{
    return headerOnly(pingAnswerHeader);
}

bytes protocolUnit(std::int32_t code, std::int32_t value)
{
    bytes b(12);
    putInt32(b.data(), protocolHeader);
    putInt32(b.data() + 4, code);
    putInt32(b.data() + 8, value);
    return b;
}

bytes nameUnit(std::string_view utf8Name)
{
    return fieldUnit(nameHeader, reinterpret_cast<const std::uint8_t*>(utf8Name.data()), utf8Name.size());
}

bytes userNameUnit(const bytes& user)
{
    return fieldUnit(userNameHeader, user.data(), user.size());
}

bytes guidUnit(const Guid& guid)
{
    bytes b(20);
    putInt32(b.data(), guidHeader);
    const auto w = guid.toWire();
    std::memcpy(b.data() + 4, w.data(), 16);
    return b;
}

bytes makeProof(
    securityMode mode, const std::optional<bytes>& passSha1, const AESEncryptor* aes, const CRC32& crc)
{
    switch (mode) {
    case securityMode::NONE:
        return bytes(4, 0);
    case securityMode::PASS_SHA1:
        if (!passSha1 || passSha1->size() != 20)
            throw linkError("no password digest");
        return *passSha1;
    case securityMode::AES_ENCRYPTION:
    case securityMode::AES_256KEY_ENCRYPTION: {
        if (!aes)
            throw linkError("no cipher");
        bytes plain(256 + 8);
        if (RAND_bytes(plain.data(), 256) != 1)
            throw linkError("RAND_bytes failed");
        const auto t = crc.trailer(plain.data(), 256);
        std::memcpy(plain.data() + 256, t.data(), 8);
        return aes->encrypt(plain);
    }
    }
    throw linkError("This password method is not supported.");
}

bytes passwordCheckUnit(const bytes& proof)
{
    bytes b(8 + proof.size());
    putInt32(b.data(), passwordHeader);
    putInt32(b.data() + 4, static_cast<std::int32_t>(proof.size()));
    std::memcpy(b.data() + 8, proof.data(), proof.size());
    return b;
}

bool checkProof(securityMode mode, const std::uint8_t* proof, std::size_t size,
    const std::optional<bytes>& passSha1, const AESEncryptor* aes, const CRC32& crc)
{
    switch (mode) {
    case securityMode::NONE:
        return size == 4 && proof[0] == 0 && proof[1] == 0 && proof[2] == 0 && proof[3] == 0;
    case securityMode::PASS_SHA1:
        return size == 20 && digestMatches(proof, passSha1);
    case securityMode::AES_ENCRYPTION:
    case securityMode::AES_256KEY_ENCRYPTION: {
        if (!aes)
            return false;
        try {
            const bytes plain = aes->decrypt(proof, size);
            if (plain.size() < 8)
                return false;
            const auto t = crc.trailer(plain.data(), plain.size() - 8);
            return CRYPTO_memcmp(t.data(), plain.data() + plain.size() - 8, 8) == 0;
        } catch (const aesError&) {
            return false;
        }
    }
    }
    throw linkError("This password method is not supported.");
}

framedData frameData(securityMode mode, bool checkCRC, const std::uint8_t* D, std::size_t size,
    const std::optional<bytes>& passSha1, const AESEncryptor* aes, const CRC32& crc)
{
    framedData f;
    std::size_t bodySize = 0;
    switch (mode) {
    case securityMode::NONE:
    case securityMode::PASS_SHA1: {
        if (checkCRC) {
            const auto t = crc.trailer(D, size);
            f.tail.assign(t.begin(), t.end());
        }
        if (mode == securityMode::PASS_SHA1) {
            if (!passSha1 || passSha1->size() != 20)
                throw linkError("no password digest");
            f.tail.insert(f.tail.end(), passSha1->begin(), passSha1->end());
        }
        bodySize = size + f.tail.size();
        f.head.resize(4);
        break;
    }
    case securityMode::AES_ENCRYPTION:
    case securityMode::AES_256KEY_ENCRYPTION: {
        if (!aes)
            throw linkError("no cipher");
        bytes unit;
        if (checkCRC) {
            bytes plain(size + 8);
            if (size)
                std::memcpy(plain.data(), D, size);
            const auto t = crc.trailer(D, size);
            std::memcpy(plain.data() + size, t.data(), 8);
            unit = aes->encrypt(plain);
        } else {
            unit = aes->encrypt(D, size);
        }
        bodySize = unit.size();
        f.head.resize(4 + unit.size());
        std::memcpy(f.head.data() + 4, unit.data(), unit.size());
        f.payloadInHead = true;
        break;
    }
    default:
        throw linkError("Security mode not supported.");
    }
    if (bodySize > static_cast<std::size_t>(maxDataLength))
        throw linkError("data block too large for one frame");
    putInt32(f.head.data(), static_cast<std::int32_t>(bodySize));
    return f;
}

bytes unframeData(securityMode mode, bool checkCRC, bytes&& body, const std::optional<bytes>& passSha1,
    const AESEncryptor* aes, const CRC32& crc)
{
    const std::size_t n = body.size();
    auto checkTrailer = [&](const bytes& b, std::size_t dataSize) {
        const auto t = crc.trailer(b.data(), dataSize);
        if (std::memcmp(t.data(), b.data() + dataSize, 8) != 0)
            throw linkError("CRC mismatch");
    };
    switch (mode) {
    case securityMode::NONE:
        if (checkCRC) {
            if (n < 8)
                throw linkError("frame too short for its CRC");
            checkTrailer(body, n - 8);
            body.resize(n - 8);
        }
        return std::move(body);
    case securityMode::PASS_SHA1: {
        const std::size_t fixed = checkCRC ? 28 : 20;
        if (n < fixed)
            throw linkError("frame too short for its digest");
        if (!digestMatches(body.data() + n - 20, passSha1))
            throw linkError("password digest mismatch");
        if (checkCRC)
            checkTrailer(body, n - 28);
        body.resize(n - fixed);
        return std::move(body);
    }
    case securityMode::AES_ENCRYPTION:
    case securityMode::AES_256KEY_ENCRYPTION: {
        if (!aes)
            throw linkError("no cipher");
        bytes plain;
        try {
            plain = aes->decrypt(body);
        } catch (const aesError& e) {
            throw linkError(e.what());
        }
        if (checkCRC) {
            if (plain.size() < 8)
                throw linkError("plaintext too short for its CRC");
            checkTrailer(plain, plain.size() - 8);
            plain.resize(plain.size() - 8);
        }
        return plain;
    }
    }
    throw linkError("Security mode not supported.");
}

std::string sanitizeUtf8(const std::uint8_t* s, std::size_t n)
{
    static constexpr char replacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = s[i];
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        }
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = cp << 6 | (s[i + k] & 0x3F);
        }
        if (ok) {
            // Overlong forms, surrogates and values past U+10FFFF are invalid too.
            static constexpr std::uint32_t minimum[] = { 0, 0, 0x80, 0x800, 0x10000 };
            ok = cp >= minimum[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (ok) {
            out.append(reinterpret_cast<const char*>(s + i), len);
            i += len;
        } else {
            // One replacement for the lead byte and the continuation bytes that followed it.
            out += replacement;
            std::size_t k = 1;
            while (len > 1 && k < len && i + k < n && (s[i + k] & 0xC0) == 0x80)
                ++k;
            i += k;
        }
    }
    return out;
}

std::optional<std::string> decodeName(const std::uint8_t* field)
{
    auto raw = fieldBytes(field);
    if (!raw)
        return std::nullopt;
    return sanitizeUtf8(raw->data(), raw->size());
}

std::optional<bytes> decodeUserName(const std::uint8_t* field)
{
    return fieldBytes(field);
}

std::size_t unitReader::fill(std::uint8_t* out, std::size_t max)
{
    const std::size_t got = src.readSome(out, max);
    if (got == 0)
        throw linkError("peer closed the connection");
    return got;
}

void unitReader::readExact(std::uint8_t* out, std::size_t size)
{
    readRaw(out, size, 0, size);
    if (progress)
        progress(0, 0);
}

void unitReader::readRaw(std::uint8_t* out, std::size_t size, std::size_t base, std::size_t total)
{
    std::size_t done = 0;
    auto report = [&] {
        if (progress)
            progress(static_cast<std::int32_t>(total), static_cast<std::int32_t>(base + done));
    };
    report();
    while (done < size) {
        if (bufStart == bufEnd) {
            // Large remainders go straight to their destination; small ones through the buffer.
            if (size - done >= sizeof buffer) {
                done += fill(out + done, size - done);
                report();
                continue;
            }
            bufStart = 0;
            bufEnd = fill(buffer, sizeof buffer);
        }
        const std::size_t take = std::min(size - done, bufEnd - bufStart);
        std::memcpy(out + done, buffer + bufStart, take);
        bufStart += take;
        done += take;
        report();
    }
}

void unitReader::readGrowing(bytes& out, std::size_t size)
{
    // The buffer never runs more than one step ahead of the bytes that actually arrived.
    constexpr std::size_t firstStep = 64 * 1024;
    out.clear();
    std::size_t done = 0;
    try {
        while (done < size) {
            const std::size_t target = std::min(size, std::max(firstStep, done * 2));
            out.resize(target);
            readRaw(out.data() + done, target - done, done, size);
            done = target;
        }
    } catch (const std::bad_alloc&) {
        throw linkError("out of memory for a data frame");
    }
    if (progress)
        progress(0, 0);
}

std::int32_t unitReader::readHeader()
{
    std::uint8_t h[4];
    readExact(h, 4);
    const std::int32_t header = getInt32(h);
    if (header < guidHeader)
        throw linkError("invalid unit header " + std::to_string(header));
    if (header > maxDataLength)
        throw linkError("data frame header over the limit: " + std::to_string(header));
    return header;
}

void unitReader::readBody(std::int32_t header, unitBody& out)
{
    switch (header) {
    case pingHeader:
    case pingAnswerHeader:
        return;
    case protocolHeader: {
        std::uint8_t b[8];
        readExact(b, 8);
        out.code = getInt32(b);
        out.value = getInt32(b + 4);
        return;
    }
    case nameHeader:
    case userNameHeader:
        readExact(out.field, fieldLength);
        return;
    case guidHeader:
        readExact(out.field, 16);
        return;
    case passwordHeader: {
        std::uint8_t b[4];
        readExact(b, 4);
        const std::int32_t L = getInt32(b);
        if (L < 0 || L > maxProofLength)
            throw linkError("password proof length out of range: " + std::to_string(L));
        out.body.assign(static_cast<std::size_t>(L), 0);
        readExact(out.body.data(), out.body.size());
        return;
    }
    default:
        if (header < 1 || header > maxDataLength)
            throw linkError("invalid unit header");
        readGrowing(out.body, static_cast<std::size_t>(header));
        return;
    }
}

} // namespace networkLayer::TCPLayer::wire
