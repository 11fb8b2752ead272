// Process identifiers in the GUID byte layout of the link.
#include "link/linkTypes.h"

#include <cstdio>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace networkLayer::TCPLayer {

void cleanse(bytes& secret)
{
    if (!secret.empty())
        OPENSSL_cleanse(secret.data(), secret.size());
}

void cleanse(std::optional<bytes>& secret)
{
    if (secret)
        cleanse(*secret);
}

Guid Guid::random()
{
    std::array<std::uint8_t, 16> raw {};
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1)
        throw std::runtime_error("RAND_bytes failed");
    // Version 4, variant 1, as any random GUID.
    raw[7] = static_cast<std::uint8_t>((raw[7] & 0x0F) | 0x40);
    raw[8] = static_cast<std::uint8_t>((raw[8] & 0x3F) | 0x80);
    return fromWire(raw.data());
}

Guid Guid::fromWire(const std::uint8_t* b)
{
    Guid g;
    g.data1 = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16
        | std::uint32_t(b[3]) << 24;
    g.data2 = static_cast<std::uint16_t>(b[4] | b[5] << 8);
    g.data3 = static_cast<std::uint16_t>(b[6] | b[7] << 8);
    for (int i = 0; i < 8; ++i)
        g.data4[i] = b[8 + i];
    return g;
}

std::array<std::uint8_t, 16> Guid::toWire() const
{
    std::array<std::uint8_t, 16> b {};
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<std::uint8_t>(data1 >> (8 * i));
    b[4] = static_cast<std::uint8_t>(data2);
    b[5] = static_cast<std::uint8_t>(data2 >> 8);
    b[6] = static_cast<std::uint8_t>(data3);
    b[7] = static_cast<std::uint8_t>(data3 >> 8);
    for (int i = 0; i < 8; ++i)
        b[8 + i] = data4[i];
    return b;
}

std::string Guid::toString() const
{
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", data1, data2, data3,
        data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return text;
}

} // namespace networkLayer::TCPLayer
