// Plays one animated WebP clip into a texture, decoding each frame on a job off the main thread.
#pragma once

#include "controls/WebpManager.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Job.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/RawImage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct WebPAnimDecoder;

// Everything here runs on the main thread except one decode step at a time, a job that
// touches only the decoder and the exchange cells. The main thread waits for that job
// before it reads the cells or the canvas, starts a new routine, loads a file or deletes
// the decoder, so destroying a player waits for its job.
//
// Timing: every frame stays on screen for its own duration (its end timestamp minus the
// previous frame's, from 0 for the first frame of each pass), measured against deadlines
// in game time so waits do not drift by a frame each; a frame without a duration stays
// zeroFrameHold.
//
// Failures never leave a widget waiting: a file that does not load (bad header, options,
// decoder creation, a canvas over maxCanvasPixels) logs one line and leaves the player
// STOPPED without a decoder; started, such a player copies nothing and a frame later ends
// at its looping point as a non-looping one (both events). A decode step that fails ends
// the pass there (one log line per load): the next step rewinds and shows the first frame
// as a wrap; a first frame that fails ends the player as above.
class WepPlayer : public engine::Component {
public:
    enum class WebpPlayerState { STOPPED = 0, PLAYING = 1, PAUSED = 2 };
    enum class webpAnimStopType { IMMEDIATE = 0, UNTILL_LOOP_POINT = 1 };

    // Seconds a frame without a duration (a still image, a zero timestamp step) stays.
    static constexpr double zeroFrameHold = 0.1;
    // A player holds three canvases (decoder, its previous frame, the texture).
    static constexpr std::int64_t maxCanvasPixels = 4ll * 1024 * 1024;

    // The decode step, copied when scheduled; the cells belong to the player.
    struct DecodeWebpJob {
        const std::uint8_t** bufferPt { nullptr };
        float* timeDelta { nullptr };
        WebPAnimDecoder* decPointer { nullptr };
        std::uintptr_t bufCtiniousDecode { 0 };
        int buffLenght { 0 };
        bool* webPDecInfosBool { nullptr };
        // Rewind before decoding: the pass ended on a failed step.
        bool rewindFirst { false };
        void Execute() const;
    };

    WepPlayer();
    ~WepPlayer() override;

    engine::Handle<engine::ui::RawImage> rawImage;
    std::string webpAnimName;
    bool isLooping { false };
    bool autoStartOnenable { false };
    bool synchronePlayer { false };
    std::shared_ptr<engine::Texture2D> decodedTexture2D;
    WebpPlayerState playerState { WebpPlayerState::STOPPED };
    std::vector<engine::Handle<engine::SceneObject>> registeredGOList;
    std::vector<engine::Handle<engine::SceneObject>> registeredTextureList;
    std::shared_ptr<WebpManager::WebPClip> webPClip;
    bool isStopped { true };
    bool isPaused { false };
    engine::RoutineId cor { 0 };
    WebPAnimDecoder* decoderPointer { nullptr };
    std::unique_ptr<WebpManager::FrameTextureTimeContiniousDecode> webPFrameContinousDecode;
    bool stopAnimReq { false };
    bool PauseAnimReq { false };
    bool changeAnimReq { false };
    bool immediateStopWebpAnimFlag { false };
    bool initialised { false };
    WebPClip::Bytes bytes;
    WebPClip::Bytes newBytes;
    std::optional<engine::Job> webpJobHandel;
    DecodeWebpJob decodeWebpJob;
    // Seconds: the end timestamp of the frame now on screen (0 before the first of a pass).
    float ST { 0.0f };
    engine::Signal<> OnLoopingPointReached;
    engine::Signal<> OnStopped;
    engine::Handle<WebpManager> webpManagerScript;

    // Clip form: false (and a stop) without a clip or data.
    bool ChangeWebpAnim(const std::shared_ptr<WebpManager::WebPClip>& newWebpClip);
    // Byte form: false for null. Loads at once when stopped, else after the routine ends.
    bool ChangeWebpAnim(WebPClip::Bytes newDataBytes);
    // Asset form: the built-in asset of that name; false when there is none.
    bool ChangeWebpAnim(const std::string& newAnimName);
    bool ChangeWebpAnimTest(const std::string& newAnimName);
    const std::string& animName() const { return webpAnimName; }
    // Stores the name, then loads that asset.
    void setAnimName(const std::string& value);

    void StartWebpAnim();
    void StopWebpAnim(webpAnimStopType animStopType);
    void StopwebpAnimation() { StopWebpAnim(webpAnimStopType::IMMEDIATE); }
    void StopSequence();

    void RegisterGamObject(engine::SceneObject* GOID);
    void UnRegisterGamObject(engine::SceneObject* GOID, bool activeLoopFlag);
    void RegisterTexture(engine::SceneObject* GOID);
    void UnRegisterTexture(engine::SceneObject* GOID);

    // The synchronous decode step; playback does not use it. Always true.
    static bool ContinousDecodeImage1(
        WebPAnimDecoder* decoderPointer, WebpManager::FrameTextureTimeContiniousDecode& webPFrame);

    // Loading a file: false, with one log line, when it does not load.
    bool InitContinousLoadWebp();
    void DisposeNativeArrayAndDecoder();
    bool LoadRGBAFromWebPContinousDecodeInit1(const std::vector<std::uint8_t>& data);

    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Cells {
        float SleepTime { 0.0f };
        const std::uint8_t* bufferPointer { nullptr };
        bool webPDecoderInfosBool { false };
    };

    engine::Routine readWebPFramesContinousDecode1();
    void waitForJob();
    void scheduleDecode(bool rewindFirst);
    // Where a non-looping player ends at its looping point: stopped, OnStopped raised.
    void endAtLoopingPoint();
    void copyCanvas(const std::uint8_t* canvas);
    std::string clipLabel() const;
    double gameTime() const;

    std::unique_ptr<Cells> cells;
    // Bumped by every routine start: a routine that finds it changed after raising an
    // event was replaced by a handler's StartWebpAnim and leaves without touching state.
    unsigned routineGeneration { 0 };
    // Frames shown since the decoder last went back to its start.
    int framesThisPass { 0 };
    bool failureLogged { false };
};
