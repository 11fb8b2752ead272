// Fuzzes the unit reader and the readers of every data-frame body and proof: the first byte
// picks the receiver's mode and CRC switch, the rest is the byte stream from the peer.
#include "link/AESEncryptor.h"
#include "link/CRC32.h"
#include "link/linkWire.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace networkLayer::TCPLayer;

namespace {

// An in-memory byte source stands in for the connection, and a unit reader pulls headers and
// bodies from it until the stream fails. Each header selects the decoder for its body, with fixed
// keys and a fixed digest so that a given input behaves the same on every run. The source borrows
// the fuzzer's buffer, which must outlive it.
class memorySource : public wire::byteSource {
public:
    memorySource(const std::uint8_t* d, std::size_t n)
        : data(d)
        , size(n)
    { }
    std::size_t readSome(std::uint8_t* out, std::size_t max) override
    {
        // pos never passes size, so the subtraction can't wrap; once the data is used up this
        // yields 0 bytes.
        const std::size_t n = std::min(max, size - pos);
        std::memcpy(out, data + pos, n);
        pos += n;
        return n;
    }
    const std::uint8_t* data;
    std::size_t size, pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const CRC32 crc;
    static const AESEncryptor aes128(securityMode::AES_ENCRYPTION, bytes(16, 0x11));
    static const AESEncryptor aes256(securityMode::AES_256KEY_ENCRYPTION, bytes(32, 0x22));
    static const std::optional<bytes> digest = bytes(20, 0x33);
    // The low two bits give the mode and the third the CRC switch: a first byte of 6 means mode 2
    // with CRC on.
    const auto mode = static_cast<securityMode>(data[0] & 3);
    const bool crcOn = (data[0] & 4) != 0;
    const AESEncryptor* aes = mode == securityMode::AES_256KEY_ENCRYPTION ? &aes256 : &aes128;
    ++data;
    --size;

    // The AES unit reader on the raw input.
    try {
        (void)aes128.decrypt(data, size);
    } catch (const aesError&) { }

    memorySource src(data, size);
    wire::unitReader reader(src);
    wire::unitReader::unitBody body;
    try {
        // The loop has no exit of its own: it runs until a linkError from the reader or a decoder
        // reaches the outer catch.
        for (;;) {
            const std::int32_t h = reader.readHeader();
            reader.readBody(h, body);
            switch (h) {
            case wire::nameHeader:
                (void)wire::decodeName(body.field);
                break;
            case wire::userNameHeader:
                (void)wire::decodeUserName(body.field);
                break;
            case wire::guidHeader:
                (void)Guid::fromWire(body.field);
                break;
            case wire::passwordHeader:
                (void)wire::checkProof(mode, body.body.data(), body.body.size(), digest, aes, crc);
                break;
            default:
                // Positive headers are data frames. Their errors are caught right here, so one bad
                // frame doesn't keep the units after it from being read.
                if (h > 0) {
                    try {
                        (void)wire::unframeData(mode, crcOn, std::move(body.body), digest, aes, crc);
                    } catch (const wire::linkError&) { }
                }
            }
            // The body may have been moved from above; clearing puts it back in a known state for
            // the next unit.
            body.body.clear();
        }
    } catch (const wire::linkError&) { }
    return 0;
}
