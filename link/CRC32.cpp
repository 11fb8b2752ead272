// CRC-32 table and running checksum; the bulk work is zlib's, which computes the same CRC.
#include "link/CRC32.h"

#include <vector>
#include <zlib.h>

namespace networkLayer::TCPLayer {

// Computes a CRC-32 that takes the lowest bit of each byte first. Init fills iTable by running
// eight polynomial steps on every reflected byte value and reflecting the result. CalculateCRC
// takes and returns the raw running value, so calls can be chained; FullCRC and StreamCRC add the
// start value and the final XOR, and trailer spreads the result over eight bytes.
void CRC32::Init()
{
    constexpr std::uint32_t polynomial = 0x04C11DB7;
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = Reflect(i, 8) << 24;
        for (int round = 0; round < 8; ++round)
            value = (value << 1) ^ ((value & 0x80000000u) ? polynomial : 0);
        // For i = 1 the value starts as 0x80000000, is 0x690CE0EE after eight rounds and is stored
        // reflected as 0x77073096.
        iTable[i] = static_cast<std::int32_t>(Reflect(value, 32));
    }
}

std::uint32_t CRC32::Reflect(std::uint32_t iReflect, int iValue)
{
    std::uint32_t result = 0;
    for (int bit = 0; bit < iValue; ++bit)
        if (iReflect & (1u << bit))
            result |= 1u << (iValue - 1 - bit);
    return result;
}

std::int64_t CRC32::CalculateCRC(std::int64_t lCRC, const std::uint8_t* sData, std::int64_t iDataLength) const
{
    if (iDataLength <= 0)
        return lCRC;
    // zlib conditions its running value on entry and exit; undo both so the value continues
    // exactly as the table walk would.
    const auto running = static_cast<std::uint32_t>(lCRC);
    const auto zlibValue = crc32_z(~running & 0xFFFFFFFFu, sData, static_cast<z_size_t>(iDataLength));
    return static_cast<std::int64_t>(~static_cast<std::uint32_t>(zlibValue) & 0xFFFFFFFFu);
}

std::int64_t CRC32::FullCRC(const std::uint8_t* sData, std::int64_t iDataLength) const
{
    // The ASCII text 123456789 gives 0x340BC6D9 before the XOR and 0xCBF43926 after it; empty
    // input gives 0.
    return CalculateCRC(std::int64_t { 0xFFFFFFFF }, sData, iDataLength) ^ std::int64_t { 0xFFFFFFFF };
}

std::int64_t CRC32::StreamCRC(std::istream& dataStream) const
{
    std::vector<char> chunk(32768);
    std::int64_t running = 0xFFFFFFFF;
    bool any = false;
    while (dataStream) {
        dataStream.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // A short last read sets the stream's fail state but still delivers bytes, so the count
        // decides, not the stream state.
        const auto got = dataStream.gcount();
        if (got <= 0)
            break;
        any = true;
        running = CalculateCRC(running, reinterpret_cast<const std::uint8_t*>(chunk.data()), got);
    }
    return any ? (running ^ std::int64_t { 0xFFFFFFFF }) : 0;
}

std::array<std::uint8_t, 8> CRC32::trailer(const std::uint8_t* data, std::size_t size) const
{
    const auto value = static_cast<std::uint64_t>(FullCRC(data, static_cast<std::int64_t>(size)));
    std::array<std::uint8_t, 8> out {};
    // The CRC has 32 bits, so the first four bytes are zero.
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
    return out;
}

} // namespace networkLayer::TCPLayer
