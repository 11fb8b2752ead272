// Writes the PNG chunks by hand around one zlib stream fed a row at a time.
#include "tests/support/media/BlankPng.h"

#include <stdexcept>
#include <string>
#include <zlib.h>

namespace mediatest {

namespace {

// Builds the file in memory as signature, header chunk, one image data chunk and end chunk, with
// zlib supplying both the compression and the checksums. The same zeroed row is handed to deflate
// once per image line, so only compressed bytes pile up. Numbers are written most significant byte
// first, as PNG requires: 300 becomes 00 00 01 2c.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    // Marked after the length, because the checksum covers the type and the data but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(
        out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

} // namespace

std::vector<std::uint8_t> blankPng(int width, int height)
{
    // Also guards the unsigned casts below, where -1 would become 4294967295.
    if (width < 1 || height < 1)
        throw std::invalid_argument("blankPng: empty size");
    std::vector<std::uint8_t> out { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), { 8, 6, 0, 0, 0 }); // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(out, "IHDR", header);

    z_stream z {};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("blankPng: deflateInit");
    // Each row is its filter byte (none) and the pixels, all zero.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4 + 1, 0);
    std::vector<std::uint8_t> idat;
    std::vector<std::uint8_t> buffer(64 * 1024);
    // One pass more than there are rows: with height 2, passes 0 and 1 feed rows and pass 2
    // finishes the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int rc = Z_OK;
        // A row repeats until its input is used up, the finish until Z_STREAM_END, since the
        // output may fill the buffer more than once.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.insert(idat.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (last ? rc != Z_STREAM_END : z.avail_in > 0);
    }
    deflateEnd(&z);
    chunk(out, "IDAT", idat);
    chunk(out, "IEND", {});
    return out;
}

} // namespace mediatest
