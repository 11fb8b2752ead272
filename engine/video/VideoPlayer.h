// A component that plays a video clip into a texture, decoding ahead on a worker thread.
#pragma once

#include "engine/Component.h"
#include "engine/Job.h"
#include "engine/Signal.h"
#include "engine/gfx/Texture2D.h"
#include "engine/video/VideoClip.h"

#include <memory>
#include <string>
#include <thread>

namespace engine {

// Preparing opens the clip and decodes its first frame on the engine's job workers; the
// completion is raised on the main thread in a later update. Playing starts a worker of
// this player's own that decodes a few frames ahead into reused buffers; each frame the
// main thread shows the newest frame due by the engine's game time by swapping its
// buffer with the target texture's. At most three decoded frames exist per player (the
// one on screen included), and a paused player's worker sleeps once they are full.
//
// Play while unprepared prepares first and plays on completion. A player at its end plays
// from the start again. A clip that fails to prepare raises errorReceived once and is not
// tried again until another clip is set. A decode error mid-clip ends the clip there:
// one log line, then loopPointReached as at its end. stop(), disabling and destroying
// join the worker and wait for a preparation in flight. An exception in the worker is
// logged with its trace and fails the clip as a failed preparation does (errorReceived,
// then nothing until another clip is set), raising loopPointReached when it was playing so
// that whatever waits for the clip's end goes on. Main thread only.
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    const std::shared_ptr<VideoClip>& clip() const { return clip_; }
    // Stops and forgets the old clip's preparation (and its failure).
    void setClip(std::shared_ptr<VideoClip> clip);

    // Does nothing without a clip, while preparing, once prepared, or for a clip that
    // already failed.
    void prepare();
    bool isPreparing() const;
    bool isPrepared() const { return prepared; }
    bool isPlaying() const { return playing; }
    // The clip failed to prepare; cleared by setClip.
    bool hasFailed() const { return failed; }

    void play();
    void pause();
    // Ends playback and releases the decoder; the next play prepares again.
    void stop();

    // Seconds into the clip of the playback clock.
    double time() const { return playTime; }
    // Seeks (0 rewinds); the frame at that time shows once decoded. Needs a prepared player.
    void setTime(double seconds);

    bool isLooping() const { return looping; }
    void setLooping(bool value);

    // What frames are shown in; sized to the video on preparation. Without one, the
    // player makes its own when it prepares.
    const std::shared_ptr<Texture2D>& targetTexture() const { return target; }
    void setTargetTexture(std::shared_ptr<Texture2D> texture) { target = std::move(texture); }

    // The video's size: the clip's figures, known before preparing; 0 without a clip.
    int width() const { return clip_ ? clip_->width() : 0; }
    int height() const { return clip_ ? clip_->height() : 0; }

    // Decoded frame buffers this player holds now, the one on screen included.
    int decodedFramesHeld() const;
    // The worker has decoded as far ahead as it may (or to the end) and sleeps; also true
    // while no worker runs. Lets a caller tell a frame not yet decoded from one not due.
    bool isDecodeAheadFull() const;
    // Frames shown since the clip was set.
    long long framesShown() const { return shownCount; }

    Signal<VideoPlayer&> started;
    Signal<VideoPlayer&> prepareCompleted;
    // At the end of the clip, and at each wrap when looping.
    Signal<VideoPlayer&> loopPointReached;
    Signal<VideoPlayer&, const std::string&> errorReceived;

    void update() override;
    void onDisable() override;
    void onDestroy() override;

    struct Pipeline;

private:
    void finishPreparing();
    void failAfterWorkerException();
    void startWorker();
    void joinWorker();
    void release();
    void showNewFrames(double dt);
    void beginPlaying();

    std::shared_ptr<VideoClip> clip_;
    std::shared_ptr<Texture2D> target;
    std::shared_ptr<Pipeline> pipeline;
    std::thread worker;
    Job preparation;
    bool preparing { false };
    bool prepared { false };
    bool failed { false };
    bool playing { false };
    bool playWhenPrepared { false };
    bool atEnd { false };
    bool looping { false };
    double playTime { 0.0 };
    long long shownCount { 0 };
};

} // namespace engine
