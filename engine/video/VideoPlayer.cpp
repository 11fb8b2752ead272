// Video playback: preparation on a job, decoding ahead on a worker, showing on the main thread.
#include "engine/video/VideoPlayer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ThreadExceptions.h"
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace engine {

namespace {

// Buffers the pipeline owns besides the one in the target texture: the frame being
// decoded and one waiting, so three frames exist at most.
constexpr int maxAhead = 2;
// WebM keeps timestamps in whole milliseconds, so a 30 fps frame may claim to start a
// fraction of a millisecond after the engine frame meant to show it; without some slack
// such frames would slip to the next engine frame and the one after would be skipped.
constexpr double dueSlack = 0.002;

} // namespace

// What the worker (or the preparation job) and the main thread hand each other. Only the
// thread that holds the decoder's turn touches the decoder: the preparation job until it
// is done, then the worker while it runs; the main thread never does.
struct VideoPlayer::Pipeline {
    struct Item {
        std::vector<std::uint8_t> pixels;
        double pts { 0.0 };
        bool end { false };
        bool failed { false };
        std::string error;
        std::uint64_t generation { 0 };
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::unique_ptr<VideoDecoder> decoder;
    std::deque<Item> ready;
    std::vector<std::vector<std::uint8_t>> spare;
    int allocated { 0 };
    bool quit { false };
    bool looping { false };
    // At the end of a pass that does not go on; only a seek or quit wakes the worker.
    bool parked { false };
    bool sleeping { false };
    std::uint64_t generation { 0 };
    std::optional<double> seekTo;
    std::string prepareError;
    // The worker ended on an exception: set once, with workerError, just before it returns.
    std::atomic<bool> workerFailed { false };
    std::string workerError;
    int width { 0 };
    int height { 0 };

    void dropStale()
    {
        while (!ready.empty() && ready.front().generation != generation) {
            if (!ready.front().end)
                spare.push_back(std::move(ready.front().pixels));
            ready.pop_front();
        }
    }

    // The worker's body. Whatever escapes the decoder (memory running out, most likely)
    // ends this clip as a failed one, which the player takes up at its next update; the
    // thread ends and the app goes on.
    static void run(std::shared_ptr<Pipeline> p) noexcept
    {
        try {
            decodeAhead(*p);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            logThreadException("Video worker stopped: ", error);
            try {
                std::lock_guard lock(p->mutex);
                p->workerError = describeException(error);
                p->sleeping = true;
            } catch (...) { }
            p->workerFailed = true;
        }
    }

    static void decodeAhead(Pipeline& pipeline)
    {
        Pipeline* p = &pipeline;
        std::unique_lock lock(p->mutex);
        bool framesThisPass = true;
        double passEnd = 0.0;
        const double frameDuration = p->decoder->frameDuration();
        auto endPass = [&](bool failed, std::string error) {
            Item end;
            end.end = true;
            end.failed = failed;
            end.error = std::move(error);
            end.pts = passEnd;
            end.generation = p->generation;
            p->ready.push_back(std::move(end));
        };
        while (true) {
            p->wake.wait(lock, [&] {
                const bool work
                    = p->quit || p->seekTo || (!p->parked && (!p->spare.empty() || p->allocated < maxAhead));
                p->sleeping = !work;
                return work;
            });
            if (p->quit)
                return;
            if (p->seekTo) {
                const double t = *p->seekTo;
                p->seekTo.reset();
                p->parked = false;
                lock.unlock();
                const bool ok = p->decoder->seek(t);
                lock.lock();
                framesThisPass = false;
                passEnd = t;
                if (!ok) {
                    endPass(true, "the clip cannot seek");
                    p->parked = true;
                }
                continue;
            }
            const std::uint64_t generation = p->generation;
            std::vector<std::uint8_t> buffer;
            if (!p->spare.empty()) {
                buffer = std::move(p->spare.back());
                p->spare.pop_back();
            } else {
                ++p->allocated;
            }
            lock.unlock();
            double pts = 0.0;
            std::string error;
            const VideoDecoder::Step step = p->decoder->next(buffer, pts, error);
            lock.lock();
            if (generation != p->generation) {
                // A seek came in meanwhile: this frame belongs to the old position.
                p->spare.push_back(std::move(buffer));
                continue;
            }
            if (step == VideoDecoder::Step::Frame) {
                Item item;
                item.pixels = std::move(buffer);
                item.pts = pts;
                item.generation = generation;
                p->ready.push_back(std::move(item));
                passEnd = std::max(passEnd, pts + frameDuration);
                framesThisPass = true;
                continue;
            }
            p->spare.push_back(std::move(buffer));
            const bool failed = step == VideoDecoder::Step::Error;
            endPass(failed, failed ? error : std::string());
            // A pass without a frame would loop without end.
            if (failed || !framesThisPass || !p->looping) {
                p->parked = true;
                continue;
            }
            lock.unlock();
            const bool ok = p->decoder->seek(0.0);
            lock.lock();
            framesThisPass = false;
            passEnd = 0.0;
            if (!ok) {
                endPass(true, "the clip cannot go back to its start");
                p->parked = true;
            }
        }
    }
};

VideoPlayer::VideoPlayer()
    : pipeline(std::make_shared<Pipeline>())
{ }

VideoPlayer::~VideoPlayer()
{
    release();
}

void VideoPlayer::setClip(std::shared_ptr<VideoClip> clip)
{
    if (clip == clip_)
        return;
    release();
    failed = false;
    playWhenPrepared = false;
    shownCount = 0;
    clip_ = std::move(clip);
}

bool VideoPlayer::isPreparing() const
{
    return preparing;
}

void VideoPlayer::prepare()
{
    if (!clip_ || preparing || prepared || failed)
        return;
    preparing = true;
    auto p = pipeline;
    p->looping = looping;
    preparation = Job::schedule([p, bytes = clip_->bytes()] {
        std::string error;
        auto decoder = VideoDecoder::open(bytes, error);
        Pipeline::Item first;
        if (decoder) {
            const VideoDecoder::Step step = decoder->next(first.pixels, first.pts, error);
            if (step == VideoDecoder::Step::End)
                error = "the clip has no frame";
            if (step != VideoDecoder::Step::Frame)
                decoder.reset();
        }
        std::lock_guard lock(p->mutex);
        if (!decoder) {
            p->prepareError = error.empty() ? "the clip cannot be opened" : error;
            return;
        }
        p->width = decoder->width();
        p->height = decoder->height();
        p->decoder = std::move(decoder);
        p->allocated = 1;
        p->ready.push_back(std::move(first));
    });
}

void VideoPlayer::finishPreparing()
{
    preparing = false;
    std::string error;
    std::optional<Pipeline::Item> first;
    {
        std::lock_guard lock(pipeline->mutex);
        error = pipeline->prepareError;
        if (error.empty() && preparation.failed())
            error = preparation.error();
        if (error.empty() && !pipeline->ready.empty()) {
            first = std::move(pipeline->ready.front());
            pipeline->ready.pop_front();
        }
    }
    if (error.empty() && !first)
        error = "the clip cannot be opened";
    if (!error.empty()) {
        failed = true;
        playWhenPrepared = false;
        logError("Video clip \"" + (clip_ ? clip_->name() : std::string()) + "\" cannot be played: " + error);
        errorReceived.emit(*this, error);
        return;
    }
    prepared = true;
    const int w = pipeline->width;
    const int h = pipeline->height;
    if (!target)
        target = std::make_shared<Texture2D>(w, h);
    else if (target->width() != w || target->height() != h)
        target->resize(w, h);
    std::vector<std::uint8_t> pixels = std::move(first->pixels);
    if (!target->swapPixels(pixels))
        target->setPixels(w, h, pixels, false);
    {
        std::lock_guard lock(pipeline->mutex);
        pipeline->spare.push_back(std::move(pixels));
    }
    ++shownCount;
    playTime = 0.0;
    prepareCompleted.emit(*this);
    if (playWhenPrepared && prepared) {
        playWhenPrepared = false;
        play();
    }
}

void VideoPlayer::play()
{
    if (!clip_ || failed)
        return;
    if (!prepared) {
        playWhenPrepared = true;
        prepare();
        return;
    }
    if (atEnd)
        setTime(0.0);
    if (playing)
        return;
    playing = true;
    startWorker();
    started.emit(*this);
}

void VideoPlayer::pause()
{
    playWhenPrepared = false;
    playing = false;
}

void VideoPlayer::stop()
{
    release();
}

void VideoPlayer::setTime(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    if (!prepared)
        return;
    {
        std::lock_guard lock(pipeline->mutex);
        ++pipeline->generation;
        pipeline->seekTo = seconds;
        pipeline->parked = false;
        pipeline->sleeping = false;
        pipeline->dropStale();
    }
    pipeline->wake.notify_all();
    playTime = seconds;
    atEnd = false;
    // The worker may not run yet (a paused player that never played); the seek waits for it.
    if (playing)
        startWorker();
}

void VideoPlayer::setLooping(bool value)
{
    looping = value;
    {
        std::lock_guard lock(pipeline->mutex);
        pipeline->looping = value;
        pipeline->sleeping = false;
    }
    pipeline->wake.notify_all();
}

int VideoPlayer::decodedFramesHeld() const
{
    if (!prepared)
        return 0;
    std::lock_guard lock(pipeline->mutex);
    return pipeline->allocated + 1;
}

bool VideoPlayer::isDecodeAheadFull() const
{
    if (!worker.joinable())
        return true;
    std::lock_guard lock(pipeline->mutex);
    return pipeline->sleeping;
}

void VideoPlayer::startWorker()
{
    if (worker.joinable() || !prepared)
        return;
    worker = std::thread(&Pipeline::run, pipeline);
}

void VideoPlayer::joinWorker()
{
    if (!worker.joinable())
        return;
    {
        std::lock_guard lock(pipeline->mutex);
        pipeline->quit = true;
    }
    pipeline->wake.notify_all();
    worker.join();
    std::lock_guard lock(pipeline->mutex);
    pipeline->quit = false;
}

void VideoPlayer::release()
{
    joinWorker();
    if (preparing)
        preparation.wait();
    preparing = false;
    prepared = false;
    playing = false;
    atEnd = false;
    playTime = 0.0;
    pipeline = std::make_shared<Pipeline>();
    pipeline->looping = looping;
}

void VideoPlayer::update()
{
    // A clip being prepared is polled and a playing one shows a new picture at the display
    // rate, so both keep the loop from sleeping.
    if (preparing || playing)
        requestFrames();
    if (preparing && preparation.isDone())
        finishPreparing();
    if (prepared && pipeline->workerFailed) {
        failAfterWorkerException();
        return;
    }
    if (playing) {
        Engine* e = engine();
        showNewFrames(e ? e->time().deltaTime() : 0.0);
    }
}

void VideoPlayer::failAfterWorkerException()
{
    std::string error;
    {
        std::lock_guard lock(pipeline->mutex);
        error = pipeline->workerError.empty() ? "the decoder stopped" : pipeline->workerError;
    }
    const bool wasPlaying = playing;
    release();
    failed = true;
    playWhenPrepared = false;
    logError("Video clip \"" + (clip_ ? clip_->name() : std::string()) + "\" cannot be played: " + error);
    errorReceived.emit(*this, error);
    if (wasPlaying)
        loopPointReached.emit(*this);
}

void VideoPlayer::showNewFrames(double dt)
{
    if (std::isfinite(dt) && dt > 0.0)
        playTime += dt;
    std::optional<Pipeline::Item> newest;
    int loopPoints = 0;
    bool ended = false;
    std::string error;
    {
        std::lock_guard lock(pipeline->mutex);
        pipeline->dropStale();
        auto& ready = pipeline->ready;
        while (!ready.empty()) {
            Pipeline::Item& item = ready.front();
            if (item.end) {
                if (playTime + dueSlack < item.pts && !item.failed)
                    break;
                ++loopPoints;
                const double endAt = item.pts;
                if (item.failed)
                    error = item.error;
                const bool stops = item.failed || !looping;
                ready.pop_front();
                if (stops) {
                    ended = true;
                    break;
                }
                playTime = std::max(0.0, playTime - endAt);
                continue;
            }
            if (item.pts > playTime + dueSlack)
                break;
            if (newest)
                pipeline->spare.push_back(std::move(newest->pixels));
            newest = std::move(item);
            ready.pop_front();
        }
    }
    if (newest) {
        std::vector<std::uint8_t> pixels = std::move(newest->pixels);
        if (!target)
            target = std::make_shared<Texture2D>(pipeline->width, pipeline->height);
        if (!target->swapPixels(pixels))
            target->setPixels(pipeline->width, pipeline->height, pixels, false);
        ++shownCount;
        std::lock_guard lock(pipeline->mutex);
        pipeline->spare.push_back(std::move(pixels));
    }
    {
        // The worker has work again; until it wakes and looks, it is not asleep for good.
        std::lock_guard lock(pipeline->mutex);
        pipeline->sleeping = false;
    }
    pipeline->wake.notify_all();
    if (!error.empty())
        logError("Video clip \"" + (clip_ ? clip_->name() : std::string()) + "\" stopped decoding: " + error);
    if (ended) {
        playing = false;
        atEnd = true;
    }
    for (int i = 0; i < loopPoints; ++i)
        loopPointReached.emit(*this);
}

void VideoPlayer::onDisable()
{
    release();
}

void VideoPlayer::onDestroy()
{
    release();
}

} // namespace engine
