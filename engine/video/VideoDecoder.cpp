// FFmpeg demuxing from memory, decoding and conversion to bottom-first RGBA.
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace engine {

namespace {

// Bytes FFmpeg's I/O layer buffers between calls to Impl::read.
constexpr int ioBufferSize = 32 * 1024;

std::string avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::string beyondCaps(int width, int height)
{
    return "video size " + std::to_string(width) + " x " + std::to_string(height) + " is beyond "
        + std::to_string(VideoDecoder::maxSide) + " a side or " + std::to_string(VideoDecoder::maxPixels)
        + " pixels";
}

// What every decoder context is told: FFmpeg compares max_pixels with the frame's width
// rounded up to its row alignment (64 at most), so the slack keeps frames within the caps
// from being refused; frames within it but beyond the caps are refused by cappedBuffer.
constexpr std::int64_t decoderMaxPixels = VideoDecoder::maxPixels + 64 * VideoDecoder::maxSide;

// A decoder asks for a frame's buffers once it has taken the size from the frame's header:
// refusing there keeps a frame beyond the caps from ever being allocated.
int cappedBuffer(AVCodecContext* context, AVFrame* frame, int flags)
{
    // The error makes the decoder give up the frame, and next() then reports Step::Error.
    if (!VideoDecoder::withinCaps(context->width, context->height))
        return AVERROR(EINVAL);
    return avcodec_default_get_buffer2(context, frame, flags);
}

} // namespace

// Owns every FFmpeg object of one decoder. FFmpeg keeps a raw pointer to it for the I/O callbacks,
// so it must stay at one address, which holding it by unique_ptr ensures. The pointers start null
// so that the destructor can clean up after open() stops at any step.
struct VideoDecoder::Impl {
    Bytes bytes;
    // Read offset into bytes, moved by read() and seekTo(); it is kept within 0 and the total
    // size.
    std::int64_t position { 0 };

    AVIOContext* io { nullptr };
    AVFormatContext* format { nullptr };
    AVCodecContext* codec { nullptr };
    SwsContext* scaler { nullptr };
    AVPacket* packet { nullptr };
    AVFrame* frame { nullptr };
    int stream { -1 };
    AVRational timeBase { 1, 1 };
    // The stream's first timestamp in timeBase units, subtracted so that the times handed out
    // count from the clip's start.
    std::int64_t startPts { 0 };
    int width { 0 };
    int height { 0 };
    double duration { 0.0 };
    double frameDuration { 1.0 / 30.0 };
    // True once the container has run out and the codec has been told to drain; seek() clears it.
    bool flushed { false };
    // After a seek, the time before which next() drops frames; negative when nothing is to be
    // dropped.
    double skipBefore { -1.0 };
    // Start of the last converted frame, the base for guessing the next one's time; negative when
    // there is none since opening or seeking.
    double lastPts { -1.0 };
    // Padded rows for the scaler, kept between frames to spare an allocation for each.
    std::vector<std::uint8_t> scratch;

    // The demuxer goes before the I/O context it reads through. Closing it leaves a custom context
    // alone, so that one is freed here, with its buffer taken from io->buffer because FFmpeg may
    // have replaced the one open() allocated.
    ~Impl()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    // Names as FFmpeg knows them: the Matroska demuxer, WebM's video and audio decoders.
    static constexpr const char* containerWhitelist = "matroska,webm";
    static constexpr const char* codecWhitelist
        = "vp8,vp9,av1,libvpx,libvpx-vp9,libdav1d,libaom-av1,opus,libopus,vorbis,libvorbis";

    static int read(void* opaque, std::uint8_t* buffer, int size)
    {
        auto* self = static_cast<Impl*>(opaque);
        const auto total = static_cast<std::int64_t>(self->bytes->size());
        // The end must be reported as AVERROR_EOF; FFmpeg does not take a count of 0 for it.
        if (self->position >= total)
            return AVERROR_EOF;
        // With 100 bytes left and 32768 asked for, 100 are copied; the next call reports the end.
        const int n = static_cast<int>(std::min<std::int64_t>(size, total - self->position));
        std::memcpy(buffer, self->bytes->data() + self->position, static_cast<std::size_t>(n));
        self->position += n;
        return n;
    }

    static std::int64_t seekTo(void* opaque, std::int64_t offset, int whence)
    {
        auto* self = static_cast<Impl*>(opaque);
        const auto total = static_cast<std::int64_t>(self->bytes->size());
        std::int64_t target = 0;
        // AVSEEK_FORCE is a flag that may be added to whence, so it is masked off before the
        // comparison.
        switch (whence & ~AVSEEK_FORCE) {
        // A question about the total size, answered without moving the position.
        case AVSEEK_SIZE:
            return total;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = self->position + offset;
            break;
        case SEEK_END:
            target = total + offset;
            break;
        default:
            return -1;
        }
        // A target equal to the total is allowed: the next read then reports the end. A refused
        // seek leaves the position as it was.
        if (target < 0 || target > total)
            return -1;
        self->position = target;
        return target;
    }

    // Goes from I/O context to demuxer, stream choice and codec, with a size check before probing
    // and another after it. On false the object is left half built, and the destructor frees what
    // was made.
    bool open(std::string& error)
    {
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(ioBufferSize));
        if (!buffer) {
            error = "out of memory";
            return false;
        }
        // The 0 makes the context read-only, so no write callback is given.
        io = avio_alloc_context(buffer, ioBufferSize, 0, this, &Impl::read, nullptr, &Impl::seekTo);
        if (!io) {
            // Without a context nothing owns the buffer yet, so the destructor would not find it.
            av_free(buffer);
            error = "out of memory";
            return false;
        }
        format = avformat_alloc_context();
        if (!format) {
            error = "out of memory";
            return false;
        }
        // Must be set before avformat_open_input, which gets no file name and reads through this
        // context instead.
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // The bytes come from the server: only the WebM container and the codecs it carries
        // are ever probed or opened, never the hundreds of other demuxers and decoders.
        format->format_whitelist = av_strdup(containerWhitelist);
        // Duplicated because the format context frees its option strings itself.
        format->codec_whitelist = av_strdup(codecWhitelist);
        if (!format->format_whitelist || !format->codec_whitelist) {
            error = "out of memory";
            return false;
        }
        if (int rc = avformat_open_input(&format, nullptr, nullptr, nullptr); rc < 0) {
            // avformat_open_input frees the context on failure.
            format = nullptr;
            error = "not a video container (" + avError(rc) + ")";
            return false;
        }
        // The container's sizes come before any frame is decoded (stream probing decodes
        // one): a size it declares beyond the caps is refused before then.
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodecParameters* declared = format->streams[i]->codecpar;
            // A video stream that declares no size at all is left to the check after probing; one
            // with a single zero side is refused here.
            if (declared->codec_type != AVMEDIA_TYPE_VIDEO || (declared->width == 0 && declared->height == 0))
                continue;
            if (!VideoDecoder::withinCaps(declared->width, declared->height)) {
                error = beyondCaps(declared->width, declared->height);
                return false;
            }
        }
        if (!findStreamInfo(error))
            return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) {
            error = "no video stream";
            return false;
        }
        AVStream* s = format->streams[stream];
        // Probing may have filled in a size the container did not declare, so it is checked again.
        if (!VideoDecoder::withinCaps(s->codecpar->width, s->codecpar->height)) {
            error = beyondCaps(s->codecpar->width, s->codecpar->height);
            return false;
        }
        // The whitelist works by name and includes audio codecs; this check pins the chosen stream
        // to the three video formats.
        if (decoder->id != AV_CODEC_ID_VP8 && decoder->id != AV_CODEC_ID_VP9
            && decoder->id != AV_CODEC_ID_AV1) {
            error = std::string("video codec ") + decoder->name + " is not one of WebM's";
            return false;
        }
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, s->codecpar) < 0) {
            error = "cannot set up the decoder";
            return false;
        }
        // One decoding thread per player: playing players each have their own worker.
        codec->thread_count = 1;
        // The cap and the buffer callback have to be in place before avcodec_open2, so they hold
        // from the first frame.
        codec->max_pixels = decoderMaxPixels;
        codec->get_buffer2 = &cappedBuffer;
        if (int rc = avcodec_open2(codec, decoder, nullptr); rc < 0) {
            error = "cannot open the decoder (" + avError(rc) + ")";
            return false;
        }
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame) {
            error = "out of memory";
            return false;
        }
        // These stay the output size for the decoder's whole life, even if later frames differ.
        width = s->codecpar->width;
        height = s->codecpar->height;
        timeBase = s->time_base;
        startPts = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
        // The container's duration is in microseconds (2500000 is 2.5 s), the stream's in its own
        // timeBase ticks. With neither, duration stays 0.
        if (format->duration > 0)
            duration = static_cast<double>(format->duration) / AV_TIME_BASE;
        else if (s->duration > 0)
            duration = static_cast<double>(s->duration) * av_q2d(timeBase);
        // The average rate comes first; r_frame_rate is the fallback when the container gives no
        // average.
        const AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) {
            // 25 frames a second gives 0.04 s. A rate that yields 10 s or more a frame is
            // disbelieved, and 1/30 stays.
            const double d = av_q2d(av_inv_q(rate));
            if (d > 0.0 && d < 10.0)
                frameDuration = d;
        }
        return true;
    }

    // Probing opens decoders of its own, which decode a frame or more: they get the same
    // pixel cap as ours, so a frame header claiming more fails there before allocating.
    bool findStreamInfo(std::string& error)
    {
        // FFmpeg takes one dictionary per stream, in stream order.
        const unsigned count = format->nb_streams;
        std::vector<AVDictionary*> options(count, nullptr);
        bool ok = true;
        for (AVDictionary*& o : options)
            ok = ok && av_dict_set_int(&o, "max_pixels", decoderMaxPixels, 0) >= 0
                && av_dict_set(&o, "threads", "1", 0) >= 0;
        // Probing is skipped if an option could not be stored, so it never runs without the cap.
        int rc = ok ? avformat_find_stream_info(format, count ? options.data() : nullptr) : AVERROR(ENOMEM);
        // FFmpeg hands back the options it did not use, so the dictionaries are freed on success
        // and failure alike.
        for (AVDictionary*& o : options)
            av_dict_free(&o);
        if (rc < 0) {
            error = "unreadable stream information (" + avError(rc) + ")";
            return false;
        }
        return true;
    }

    // Turns the decoded frame into tightly packed RGBA and works out its start time. The caller
    // still owns the frame's reference and drops it.
    VideoDecoder::Step convert(std::vector<std::uint8_t>& rgba, double& pts, std::string& error)
    {
        if (!VideoDecoder::withinCaps(frame->width, frame->height)) {
            error = "a frame of " + std::to_string(frame->width) + " x " + std::to_string(frame->height)
                + " is beyond the size caps";
            return Step::Error;
        }
        // Reuses the scaler while the frame's size and format stay the same and replaces it when
        // they change. The target is the clip's size, so a frame of another size is stretched to
        // it and rgba keeps its length.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height,
            static_cast<AVPixelFormat>(frame->format), width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
            nullptr, nullptr);
        if (!scaler) {
            error = "cannot convert the frame's pixel format";
            return Step::Error;
        }
        // The scaler's vector code may write a little past the end of each row, so it writes
        // into padded rows of its own; the rows are then copied bottom row first.
        const std::size_t stride = static_cast<std::size_t>(width) * 4;
        // Rounds up to a multiple of 64: a width of 100 has a stride of 400 and a padded stride of
        // 448.
        const std::size_t paddedStride = (stride + 63) / 64 * 64;
        const std::size_t rows = static_cast<std::size_t>(height);
        // At widths where the stride is already a multiple of 64 the rows have no padding, so the
        // extra 64 bytes cover an overrun of the last one.
        scratch.resize(paddedStride * rows + 64);
        std::uint8_t* planes[4] = { scratch.data(), nullptr, nullptr, nullptr };
        int strides[4] = { static_cast<int>(paddedStride), 0, 0, 0 };
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        rgba.resize(stride * rows);
        // With three rows, scratch row 0 lands in rgba row 2 and row 2 in row 0.
        for (std::size_t row = 0; row < rows; ++row)
            std::memcpy(rgba.data() + stride * (rows - 1 - row), scratch.data() + paddedStride * row, stride);

        const std::int64_t ts = frame->best_effort_timestamp;
        // With a timeBase of 1/1000 and startPts 40, a timestamp of 1040 gives 1.0 s.
        if (ts != AV_NOPTS_VALUE)
            pts = static_cast<double>(ts - startPts) * av_q2d(timeBase);
        else
            pts = lastPts < 0.0 ? 0.0 : lastPts + frameDuration;
        // Written as a negation so that NaN fails it too. A frame stamped before the clip's start
        // is placed one frame after the last, or at 0 if it is the first.
        if (!(pts >= 0.0) || !std::isfinite(pts))
            pts = lastPts < 0.0 ? 0.0 : lastPts + frameDuration;
        lastPts = pts;
        return Step::Frame;
    }

    // Asks the codec for a frame first and feeds it one more packet only when it wants input,
    // since one packet may yield no frame or several.
    VideoDecoder::Step next(std::vector<std::uint8_t>& rgba, double& pts, std::string& error)
    {
        while (true) {
            int rc = avcodec_receive_frame(codec, frame);
            if (rc == 0) {
                Step step = convert(rgba, pts, error);
                av_frame_unref(frame);
                if (step != Step::Frame)
                    return step;
                // Half a frame of tolerance: after a seek to 1.0 with 0.04 s frames, one at 0.96
                // is dropped (0.98 is below 1.0) but one at 0.99 is kept. Dropped frames are
                // converted all the same, which keeps lastPts current.
                if (skipBefore >= 0.0 && pts + frameDuration * 0.5 < skipBefore)
                    continue;
                // Dropping ends with the first frame accepted, so later ones are not compared with
                // an old seek target.
                skipBefore = -1.0;
                return Step::Frame;
            }
            if (rc == AVERROR_EOF)
                return Step::End;
            if (rc != AVERROR(EAGAIN)) {
                error = "decoding failed (" + avError(rc) + ")";
                return Step::Error;
            }
            // The codec asks for input after it was drained, and there is none left to give.
            if (flushed)
                return Step::End;
            rc = av_read_frame(format, packet);
            if (rc == AVERROR_EOF) {
                flushed = true;
                // A null packet starts draining: the codec gives out the frames it still holds,
                // then AVERROR_EOF.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (rc < 0) {
                error = "reading the container failed (" + avError(rc) + ")";
                return Step::Error;
            }
            // Packets of other streams, such as sound, are released and passed over.
            if (packet->stream_index != stream) {
                av_packet_unref(packet);
                continue;
            }
            rc = avcodec_send_packet(codec, packet);
            // The codec holds its own reference to what it needs, so the packet can be emptied for
            // the next read.
            av_packet_unref(packet);
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                error = "decoding failed (" + avError(rc) + ")";
                return Step::Error;
            }
        }
    }

    // Moves the demuxer and clears the codec, but decodes nothing; the frames between the key
    // frame and the target are dropped by the following next().
    bool seek(double seconds)
    {
        if (!(seconds >= 0.0) || !std::isfinite(seconds))
            seconds = 0.0;
        const double ticks = seconds / av_q2d(timeBase);
        // At a timeBase of 1/1000, 2.5 s becomes 2500 ticks past startPts. The cap comes before
        // the cast because converting a double too large for the integer type is undefined.
        const std::int64_t target = startPts
            + static_cast<std::int64_t>(
                std::min(ticks, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
        // A refusal returns before any state below changes.
        if (av_seek_frame(format, stream, target, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        // Discards frames of the old position and takes the codec out of draining, without which
        // no packet would be accepted after the end was reached.
        avcodec_flush_buffers(codec);
        flushed = false;
        lastPts = -1.0;
        // A seek to the start has nothing to drop.
        skipBefore = seconds > 0.0 ? seconds : -1.0;
        return true;
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl)
    : impl(std::move(impl))
{ }

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(Bytes bytes, std::string& error)
{
    if (!bytes || bytes->empty()) {
        error = "no video data";
        return nullptr;
    }
    // Our own log lines say what failed; FFmpeg's console chatter on bad input adds nothing.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    auto impl = std::make_unique<Impl>();
    // Must come before open(), whose probing already reads through these bytes.
    impl->bytes = std::move(bytes);
    if (!impl->open(error))
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

int VideoDecoder::width() const
{
    return impl->width;
}
int VideoDecoder::height() const
{
    return impl->height;
}
double VideoDecoder::duration() const
{
    return impl->duration;
}
double VideoDecoder::frameDuration() const
{
    return impl->frameDuration;
}

VideoDecoder::Step VideoDecoder::next(std::vector<std::uint8_t>& rgba, double& pts, std::string& error)
{
    // Loaded once into a local, so the pointer tested is the one called even if another thread
    // changes it.
    if (auto hook = beforeNextFrame.load(std::memory_order_acquire))
        hook();
    return impl->next(rgba, pts, error);
}

bool VideoDecoder::seek(double seconds)
{
    return impl->seek(seconds);
}

} // namespace engine
