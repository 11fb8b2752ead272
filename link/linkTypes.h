// Basic types shared by every part of the link layer: peer kinds, security modes, byte buffers, GUIDs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace networkLayer::TCPLayer {

// Values travel on the wire in the TYPE unit; keep the numbers.
enum class deviceType : std::int32_t { NULL_ = 0, CLIENT = 1, GAME = 2, SERVER = 3, MANAGER = 4, TRAY = 5 };

// Never sent on the wire: both ends must be configured alike.
enum class securityMode : std::int32_t {
    NONE = 0,
    PASS_SHA1 = 1,
    AES_ENCRYPTION = 2,
    AES_256KEY_ENCRYPTION = 3
};

using bytes = std::vector<std::uint8_t>;
// Overwrite a password or digest before its memory is given back, so that it does not linger
// in freed memory; the array keeps its size.
void cleanse(bytes& secret);
void cleanse(std::optional<bytes>& secret);

// A byte array queued on several connections is shared, never copied.
using sharedBytes = std::shared_ptr<const bytes>;

// A process identifier with the usual GUID fields. On the wire the first three fields are
// little-endian and the last eight bytes go in written order.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4 {};

    static Guid random();
    static Guid fromWire(const std::uint8_t* sixteen);
    std::array<std::uint8_t, 16> toWire() const;
    std::string toString() const;
    friend bool operator==(const Guid&, const Guid&) = default;
};

} // namespace networkLayer::TCPLayer
