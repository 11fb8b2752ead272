// Test clip encoders on libavformat/libavcodec and WebPAnimEncoder.
#include "tests/support/media/MediaFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <webp/encode.h>
#include <webp/mux.h>

namespace mediatest {

namespace {

// Encodes small clips in memory from a callback that gives the colour of each pixel. For WebM, one
// shared function converts colours to YUV planes, sends frames to a libvpx encoder and passes the
// packets to a muxer, whose output lands in a growable byte buffer through write and seek
// callbacks. Between encoder and muxer, a packet's header can be overwritten with a false size.
// Animated WebP takes a separate path through libwebp, and the public functions supply sizes,
// timings and colours to these two paths.
struct Sink {
    std::vector<std::uint8_t> bytes;
    std::int64_t position { 0 };
};

// Writes at the current position, because a muxer seeks back to fill in sizes it learns late. With
// 100 bytes held and position 90, a write of 20 replaces ten bytes and grows the buffer to 110.
int writeSink(void* opaque, std::uint8_t* data, int size)
{
    auto* sink = static_cast<Sink*>(opaque);
    const auto end = static_cast<std::size_t>(sink->position) + static_cast<std::size_t>(size);
    if (sink->bytes.size() < end)
        sink->bytes.resize(end);
    std::memcpy(sink->bytes.data() + sink->position, data, static_cast<std::size_t>(size));
    sink->position = static_cast<std::int64_t>(end);
    return size;
}

std::int64_t seekSink(void* opaque, std::int64_t offset, int whence)
{
    auto* sink = static_cast<Sink*>(opaque);
    // AVSEEK_FORCE is a flag that may be combined with the mode, so it is masked off first.
    // AVSEEK_SIZE only asks for the length and must leave the position alone.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return static_cast<std::int64_t>(sink->bytes.size());
    case SEEK_SET:
        sink->position = offset;
        break;
    case SEEK_CUR:
        sink->position += offset;
        break;
    case SEEK_END:
        sink->position = static_cast<std::int64_t>(sink->bytes.size()) + offset;
        break;
    default:
        return -1;
    }
    return sink->position;
}

// The libav calls report errors as negative codes, so zero and positive results pass.
void check(int rc, const char* what)
{
    if (rc < 0)
        throw std::runtime_error(
            std::string("encoding test video: ") + what + " failed (" + std::to_string(rc) + ")");
}

std::uint8_t clampByte(double v)
{
    // The added half makes the truncating cast round to nearest: 81.6 becomes 82. Clamping comes
    // first because casting an out-of-range double is undefined.
    return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
}

// Rewrites the size a VP8 key frame's header gives (two 14-bit fields after the start code).
void claimVp8FrameSize(AVPacket* packet, Size size)
{
    std::uint8_t* d = packet->data;
    // A clear lowest bit marks a key frame, and ten bytes reach just past the last size byte
    // written below.
    if (packet->size < 10 || (d[0] & 1) != 0 || d[3] != 0x9d || d[4] != 0x01 || d[5] != 0x2a)
        throw std::runtime_error("encoding test video: a forged frame is not a VP8 key frame");
    if (size.width < 1 || size.width > 0x3fff || size.height < 1 || size.height > 0x3fff)
        throw std::runtime_error("encoding test video: VP8 cannot claim that size");
    // Each field is stored low byte first: 8192 is 0x2000, so 0x00 then 0x20. The limit of 0x3fff
    // leaves the top two bits, VP8's scaling field, at zero.
    d[6] = static_cast<std::uint8_t>(size.width & 0xff);
    d[7] = static_cast<std::uint8_t>(size.width >> 8);
    d[8] = static_cast<std::uint8_t>(size.height & 0xff);
    d[9] = static_cast<std::uint8_t>(size.height >> 8);
}

// Rewrites the size a VP9 profile 0 key frame's header gives: after the frame marker and
// flags (one byte), the sync code (three) and the colour space and range (four bits), the
// width and height less one, 16 bits each, most significant bit first.
void claimVp9FrameSize(AVPacket* packet, Size size)
{
    std::uint8_t* d = packet->data;
    // The mask keeps the frame marker, the two profile bits and the frame type, and ignores the
    // other flags: 0x82 passes, 0x86 is not a key frame and fails. Nine bytes are needed because
    // the size fields end at bit 67.
    const bool profile0Key = packet->size >= 9 && (d[0] & 0xf4) == 0x80;
    // Colour space 7 (RGB) has no range bit, so the size fields would not start at bit 36.
    if (!profile0Key || d[1] != 0x49 || d[2] != 0x83 || d[3] != 0x42 || (d[4] >> 5) == 7)
        throw std::runtime_error("encoding test video: a forged frame is not a VP9 profile 0 key frame");
    if (size.width < 1 || size.width > 65536 || size.height < 1 || size.height > 65536)
        throw std::runtime_error("encoding test video: VP9 cannot claim that size");
    // Storing the size less one lets 65536 fit in 16 bits; 8192 x 8192 becomes 0x1fff1fff.
    const std::uint32_t fields = (static_cast<std::uint32_t>(size.width - 1) << 16) | (size.height - 1);
    for (int i = 0; i < 32; ++i) {
        // The fields start in the middle of byte 4, so they are set bit by bit and the
        // neighbouring bits survive. For i = 0 this is byte 4 with mask 0x08, for i = 31 byte 8
        // with mask 0x10.
        const int bit = 36 + i;
        const auto mask = static_cast<std::uint8_t>(0x80 >> (bit % 8));
        if ((fields >> (31 - i)) & 1)
            d[bit / 8] |= mask;
        else
            d[bit / 8] &= static_cast<std::uint8_t>(~mask);
    }
}

void claimFrameSize(AVCodecID codec, AVPacket* packet, Size size)
{
    // Packet data is reference counted and may be shared, so the packet gets its own copy before
    // any byte changes.
    check(av_packet_make_writable(packet), "packet writable");
    if (codec == AV_CODEC_ID_VP9)
        claimVp9FrameSize(packet, size);
    else
        claimVp8FrameSize(packet, size);
}

// Null claims give an ordinary clip. Otherwise the container's size is replaced before the header
// is written and packets are altered on their way to the muxer, while the picture is still drawn
// and encoded at width x height.
std::vector<std::uint8_t> encodeVpx(int width, int height, int frames, int fps, const PixelSource& pixel,
    const SizeClaims* claims, const char* encoder = "libvpx")
{
    // This level holds for the whole process, not just for this encoder.
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    if (!codec)
        throw std::runtime_error(std::string("encoding test video: no ") + encoder + " encoder");
    Sink sink;
    AVFormatContext* format = nullptr;
    check(avformat_alloc_output_context2(&format, nullptr, "webm", nullptr), "output context");
    auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(32768));
    // The 1 makes the context writable, and the null is the unused read callback. The context
    // keeps the address of sink, which must therefore stay in place until the context is freed.
    AVIOContext* io = avio_alloc_context(ioBuffer, 32768, 1, &sink, nullptr, &writeSink, &seekSink);
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = width;
    ctx->height = height;
    ctx->time_base = AVRational { 1, fps };
    ctx->framerate = AVRational { fps, 1 };
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->gop_size = 10;
    ctx->bit_rate = 4'000'000;
    ctx->thread_count = 1;
    av_opt_set(ctx->priv_data, "deadline", "realtime", 0);
    av_opt_set(ctx->priv_data, "cpu-used", "8", 0);
    av_opt_set(ctx->priv_data, "crf", "4", 0);
    // Such containers hold the codec's global headers themselves; the encoder has to know this
    // before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(ctx, codec, nullptr), "opening libvpx");
    check(avcodec_parameters_from_context(stream->codecpar, ctx), "stream parameters");
    // Must follow the parameter copy, which would overwrite the claims, and precede the header,
    // which writes them out.
    if (claims) {
        stream->codecpar->width = claims->container.width;
        stream->codecpar->height = claims->container.height;
    }
    // Only a request: writing the header may change it, so packets are rescaled later.
    stream->time_base = ctx->time_base;
    check(avformat_write_header(format, nullptr), "header");

    AVFrame* frame = av_frame_alloc();
    frame->format = ctx->pix_fmt;
    frame->width = width;
    frame->height = height;
    check(av_frame_get_buffer(frame, 0), "frame buffer");
    AVPacket* packet = av_packet_alloc();
    int packets = 0;
    // Takes the packets that are ready. EAGAIN means the encoder wants another frame and EOF that
    // flushing is done; both are normal ends, so they are tested before check would throw.
    auto drain = [&] {
        while (true) {
            int rc = avcodec_receive_packet(ctx, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return;
            check(rc, "encoding");
            if (packet->duration <= 0)
                packet->duration = 1;
            // The running packet count serves as the frame number. An empty Size leaves the
            // encoded header as it is.
            if (claims && claims->frame)
                if (const Size size = claims->frame(packets); size.width > 0)
                    claimFrameSize(codec->id, packet, size);
            ++packets;
            // With a stream base of 1/1000 s, frame 3 at 30 fps moves from timestamp 3 to 100.
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "writing");
        }
    };
    for (int n = 0; n < frames; ++n) {
        // The encoder may still hold a reference to the previous picture, which drawing in place
        // would alter.
        check(av_frame_make_writable(frame), "frame writable");
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const engine::Color32 c = pixel(n, x, y);
                // Limited-range BT.601 luma: black gives 16 and white 235. Rows are stepped by
                // linesize, which can exceed the width because of padding.
                frame->data[0][y * frame->linesize[0] + x]
                    = clampByte(0.257 * c.r + 0.504 * c.g + 0.098 * c.b + 16);
                // Chroma has one sample per 2 x 2 block, taken from the block's top left pixel
                // without averaging. Greys give 128 in both planes, as each set of weights sums to
                // zero.
                if (x % 2 == 0 && y % 2 == 0) {
                    frame->data[1][(y / 2) * frame->linesize[1] + x / 2]
                        = clampByte(-0.148 * c.r - 0.291 * c.g + 0.439 * c.b + 128);
                    frame->data[2][(y / 2) * frame->linesize[2] + x / 2]
                        = clampByte(0.439 * c.r - 0.368 * c.g - 0.071 * c.b + 128);
                }
            }
        }
        frame->pts = n;
        // A forged frame size is only read from key frames, so forged clips have no others.
        frame->pict_type = claims ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        check(avcodec_send_frame(ctx, frame), "sending a frame");
        drain();
    }
    // A null frame starts the flush; without it, frames the encoder still holds would be lost.
    check(avcodec_send_frame(ctx, nullptr), "flushing");
    drain();
    check(av_write_trailer(format), "trailer");
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    // Moves the last buffered bytes into sink, so it must come before the context is freed.
    avio_flush(io);
    // Freed through the context because libav may have replaced the buffer allocated above.
    av_freep(&io->buffer);
    avio_context_free(&io);
    avformat_free_context(format);
    // Without the move, returning a member of a local would copy the bytes.
    return std::move(sink.bytes);
}

} // namespace

std::vector<std::uint8_t> encodeWebm(int width, int height, int frames, int fps, const PixelSource& pixel)
{
    return encodeVpx(width, height, frames, fps, pixel, nullptr);
}

std::vector<std::uint8_t> encodeWebmClaimingSizes(
    int width, int height, int frames, int fps, const PixelSource& pixel, const SizeClaims& claims)
{
    return encodeVpx(width, height, frames, fps, pixel, &claims, claims.vp9 ? "libvpx-vp9" : "libvpx");
}

std::vector<std::uint8_t> oversizedKeyFrameWebm()
{
    // The final true selects VP9; the picture itself is encoded at 320 x 240.
    SizeClaims claims { { 8192, 8192 }, [](int) { return Size { 8192, 8192 }; }, true };
    return encodeWebmClaimingSizes(
        320, 240, 1, 30,
        [](int, int x, int y) {
            // The cast wraps red past column 255: x = 300 gives 44.
            return engine::Color32 { static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 40, 255 };
        },
        claims);
}

std::vector<std::uint8_t> oversizedSecondFrameWebm()
{
    // Frame 0 gets an empty Size and keeps its real header, so the sizes first disagree at the
    // second frame.
    SizeClaims claims { { 320, 240 }, [](int n) { return n == 1 ? Size { 8192, 8192 } : Size {}; } };
    return encodeWebmClaimingSizes(
        320, 240, 2, 30,
        [](int n, int x, int) {
            return engine::Color32 { static_cast<std::uint8_t>(x), 90,
                static_cast<std::uint8_t>(n ? 200 : 20), 255 };
        },
        claims);
}

std::vector<std::uint8_t> encodeSolidWebm(
    int width, int height, const std::vector<engine::Color32>& colours, int fps)
{
    return encodeWebm(width, height, static_cast<int>(colours.size()), fps,
        [&](int n, int, int) { return colours[static_cast<std::size_t>(n)]; });
}

namespace {

std::vector<std::uint8_t> encodeWebPFrames(int width, int height, int frames,
    const std::function<int(int)>& durationMs, const PixelSource& pixel, bool lossless)
{
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options))
        throw std::runtime_error("encoding test WebP: options");
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    if (!encoder)
        throw std::runtime_error("encoding test WebP: encoder");
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = lossless ? 1 : 0;
    // In lossless mode quality sets the effort, not the fidelity, so 0 is quick and still exact.
    config.quality = lossless ? 0 : 75;
    config.method = 0;
    int timestamp = 0;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int n = 0; n < frames; ++n) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const engine::Color32 c = pixel(n, x, y);
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        WebPPicture picture;
        WebPPictureInit(&picture);
        // Set before the import so that the pixels are kept as ARGB rather than converted to YUV,
        // which would lose colour.
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        WebPPictureImportRGBA(&picture, rgba.data(), width * 4);
        // The result is kept so that the picture is freed on success and failure alike.
        const int ok = WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        if (!ok) {
            WebPAnimEncoderDelete(encoder);
            throw std::runtime_error("encoding test WebP: frame");
        }
        timestamp += durationMs(n);
    }
    // Frames carry start times, so this closing null frame gives the last one its length:
    // durations 100 and 50 put frames at 0 and 100 and the end at 150.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder, &data)) {
        WebPAnimEncoderDelete(encoder);
        throw std::runtime_error("encoding test WebP: assemble");
    }
    // Copied out because the next call releases libwebp's buffer.
    std::vector<std::uint8_t> out(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return out;
}

} // namespace

std::vector<std::uint8_t> encodeAnimatedWebP(
    int width, int height, int frames, int durationMs, const PixelSource& pixel, bool lossless)
{
    return encodeWebPFrames(
        width, height, frames, [=](int) { return durationMs; }, pixel, lossless);
}

std::vector<std::uint8_t> encodeAnimatedWebP(int width, int height, const std::vector<WebPFrame>& frames)
{
    return encodeWebPFrames(
        width, height, static_cast<int>(frames.size()),
        [&](int n) { return frames[static_cast<std::size_t>(n)].durationMs; },
        [&](int n, int, int y) {
            const WebPFrame& f = frames[static_cast<std::size_t>(n)];
            // An odd height gives the extra row to the bottom: of 5 rows, 0 and 1 are top.
            return y < height / 2 ? f.top : f.bottom;
        },
        true);
}

std::vector<std::uint8_t> encodeSolidWebP(
    int width, int height, const std::vector<std::pair<engine::Color32, int>>& frames)
{
    std::vector<WebPFrame> halves;
    for (const auto& [colour, ms] : frames)
        halves.push_back({ colour, colour, ms });
    return encodeAnimatedWebP(width, height, halves);
}

bool near(engine::Color32 a, engine::Color32 b, int tolerance)
{
    // The channels are subtracted as ints, so the order of the colours does not matter, and a
    // difference equal to the tolerance passes.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance
        && std::abs(a.b - b.b) <= tolerance;
}

std::string describe(engine::Color32 c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", "
        + std::to_string(c.a) + ")";
}

} // namespace mediatest
