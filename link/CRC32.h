// CRC-32 of the link's checksum trailers (the Ethernet/zlib CRC).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>

namespace networkLayer::TCPLayer {

// Read-only after construction, so one object may be shared by a connection's threads.
class CRC32 {
public:
    CRC32() { Init(); }

    // Builds the reflected table from the polynomial 0x04C11DB7.
    void Init();
    // The lowest `iValue` bits of `iReflect`, in reverse order.
    static std::uint32_t Reflect(std::uint32_t iReflect, int iValue);
    // Continues a running CRC over the first `iDataLength` bytes; a length of 0 or less
    // returns `lCRC` unchanged.
    std::int64_t CalculateCRC(std::int64_t lCRC, const std::uint8_t* sData, std::int64_t iDataLength) const;
    // The value of every CRC trailer: start 0xFFFFFFFF, final XOR 0xFFFFFFFF.
    std::int64_t FullCRC(const std::uint8_t* sData, std::int64_t iDataLength) const;
    // The same over a stream read in 32 KiB chunks; 0 for an empty stream.
    std::int64_t StreamCRC(std::istream& dataStream) const;

    // The 8-byte trailer (int64, big-endian) of `size` bytes.
    std::array<std::uint8_t, 8> trailer(const std::uint8_t* data, std::size_t size) const;

    std::array<std::int32_t, 256> iTable {};
};

} // namespace networkLayer::TCPLayer
