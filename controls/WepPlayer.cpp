// Animated-WebP playback: loading into a libwebp animation decoder, the decode job and the routine.
#include "controls/WepPlayer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TextAsset.h"

#include <algorithm>
#include <cstring>
#include <webp/demux.h>

// Plays one animated WebP by decoding the next frame on a job while the present one is on screen,
// then copying the result into a single texture that widgets show. Loading creates the decoder,
// the texture and the cells through which the job hands back its results; StartWebpAnim launches
// the routine that schedules, waits and copies. The main thread must call waitForJob before it
// touches the decoder or the cells. Stop and change requests during play are flags which the
// routine acts on after a frame. A shared player keeps two lists: holders keep it in existence,
// viewers keep it running.
void WepPlayer::DecodeWebpJob::Execute() const
{
    bool wrap = false;
    // Running out of frames rewinds and decodes the first one in the same call. With three frames,
    // calls one to three return them with wrap false, and call four returns frame one with wrap
    // true.
    if (rewindFirst || !WebPAnimDecoderHasMoreFrames(decPointer)) {
        WebPAnimDecoderReset(decPointer);
        wrap = true;
    }
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    // The canvas belongs to the decoder and is overwritten by the next decode, so just its address
    // is handed over and it must be copied before another job is scheduled. The timestamp is in
    // milliseconds from the start of the pass and marks the end of the frame: 1500 becomes 1.5.
    if (WebPAnimDecoderGetNext(decPointer, &canvas, &timestamp)) {
        *bufferPt = canvas;
        *timeDelta = static_cast<float>(timestamp) / 1000.0f;
    } else {
        // Nothing to copy: the main thread ends the pass here.
        *bufferPt = nullptr;
    }
    *webPDecInfosBool = wrap;
}

WepPlayer::WepPlayer() = default;

// onDestroy may have released everything already; the initialised flag makes the second call
// harmless.
WepPlayer::~WepPlayer()
{
    DisposeNativeArrayAndDecoder();
}

std::string WepPlayer::clipLabel() const
{
    if (webPClip && !webPClip->name.empty())
        return "\"" + webPClip->name + "\"";
    return "\"" + webpAnimName + "\"";
}

double WepPlayer::gameTime() const
{
    engine::Engine* e = engine();
    return e ? e->time().time() : 0.0;
}

// Can be called with no job in flight, and then does nothing. Dropping the handle afterwards marks
// that no decode is pending.
void WepPlayer::waitForJob()
{
    if (webpJobHandel) {
        webpJobHandel->wait();
        webpJobHandel.reset();
    }
}

bool WepPlayer::ChangeWebpAnim(const std::shared_ptr<WebpManager::WebPClip>& newWebpClip)
{
    if (newWebpClip && newWebpClip->data) {
        webPClip = newWebpClip;
        return ChangeWebpAnim(newWebpClip->data);
    }
    // A null clip, or one without data, stops what is playing but leaves the old clip loaded, so a
    // later start plays that one.
    if (playerState == WebpPlayerState::PAUSED) {
        StopSequence();
    } else if (playerState == WebpPlayerState::PLAYING) {
        immediateStopWebpAnimFlag = true;
        stopAnimReq = true;
    }
    return false;
}

bool WepPlayer::ChangeWebpAnim(WebPClip::Bytes newDataBytes)
{
    if (!newDataBytes)
        return false;
    // Nothing is playing, so the new bytes are loaded at once and the result tells whether that
    // worked.
    if (playerState == WebpPlayerState::STOPPED) {
        bytes = std::move(newDataBytes);
        const bool loaded = InitContinousLoadWebp();
        if (autoStartOnenable)
            StartWebpAnim();
        return loaded;
    }
    // The routine is still using the present decoder, so the bytes are set aside and the routine
    // loads them as it ends. True then means accepted, not loaded.
    newBytes = std::move(newDataBytes);
    changeAnimReq = true;
    if (playerState == WebpPlayerState::PAUSED) {
        StopSequence();
    } else {
        // A looping player would otherwise go on without end; with both flags set the routine
        // leaves after the next frame it copies.
        immediateStopWebpAnimFlag = true;
        stopAnimReq = true;
    }
    return true;
}

bool WepPlayer::ChangeWebpAnim(const std::string& newAnimName)
{
    engine::Engine* e = engine();
    auto asset = e ? e->assets().find<engine::RawAsset>(newAnimName) : nullptr;
    if (!asset) {
        engine::logError("WebP asset \"" + newAnimName + "\" not found");
        return false;
    }
    // The bytes are copied into a vector of the player's own, so the clip does not depend on how
    // long the asset stays loaded.
    return ChangeWebpAnim(
        std::make_shared<const std::vector<std::uint8_t>>(asset->bytes.begin(), asset->bytes.end()));
}

bool WepPlayer::ChangeWebpAnimTest(const std::string& newAnimName)
{
    return ChangeWebpAnim(newAnimName);
}

void WepPlayer::setAnimName(const std::string& value)
{
    webpAnimName = value;
    ChangeWebpAnim(webpAnimName);
}

void WepPlayer::StartWebpAnim()
{
    // Clearing the flags calls off a stop that was requested but not yet carried out; a player
    // still running then simply plays on.
    stopAnimReq = false;
    immediateStopWebpAnimFlag = false;
    if (playerState == WebpPlayerState::PLAYING)
        return;
    // A routine can be left over here when onDisable set the state to STOPPED beneath it. It is
    // ended, and a decode it had scheduled is waited for, so that two routines do not use one
    // decoder.
    if (cor) {
        stopRoutine(cor);
        cor = 0;
    }
    waitForJob();
    // Lets an older routine notice, after it has emitted a signal, that a handler started a new
    // one.
    ++routineGeneration;
    cor = startRoutine(readWebPFramesContinousDecode1());
}

// A normal stop lets the pass run to its looping point; IMMEDIATE ends it after the next frame. A
// paused player has no routine to act on a flag, so it is stopped directly.
void WepPlayer::StopWebpAnim(webpAnimStopType animStopType)
{
    if (playerState == WebpPlayerState::PAUSED) {
        StopSequence();
    } else if (playerState == WebpPlayerState::PLAYING) {
        stopAnimReq = true;
        if (animStopType == webpAnimStopType::IMMEDIATE)
            immediateStopWebpAnimFlag = true;
    }
}

void WepPlayer::StopSequence()
{
    stopAnimReq = false;
    immediateStopWebpAnimFlag = false;
    // Callers have no job in flight; waiting costs nothing then and keeps the rewind safe.
    waitForJob();
    if (decoderPointer)
        WebPAnimDecoderReset(decoderPointer);
    framesThisPass = 0;
    // The timestamp must go back with the decoder. If 0.9 were left here, a first frame ending at
    // 0.1 would seem to last -0.8 seconds.
    ST = 0.0f;
    isStopped = true;
    // Set before the signal, so that a handler of OnStopped can start the player again.
    playerState = WebpPlayerState::STOPPED;
    OnStopped.emit();
}

void WepPlayer::RegisterGamObject(engine::SceneObject* GOID)
{
    engine::Handle<engine::SceneObject> h(GOID);
    if (std::find(registeredGOList.begin(), registeredGOList.end(), h) == registeredGOList.end())
        registeredGOList.push_back(h);
}

void WepPlayer::UnRegisterGamObject(engine::SceneObject* GOID, bool activeLoopFlag)
{
    engine::Handle<engine::SceneObject> h(GOID);
    auto it = std::find(registeredGOList.begin(), registeredGOList.end(), h);
    // An object that is not listed, or has left already, changes nothing; leaving twice cannot
    // destroy the player twice.
    if (it == registeredGOList.end())
        return;
    registeredGOList.erase(it);
    // Holders that went away without leaving do not keep the player.
    std::erase_if(registeredGOList, [](const auto& g) { return !g; });
    if (!registeredGOList.empty())
        return;
    if (WebpManager* manager = WebpManager::WebpManagerScript.get()) {
        if (activeLoopFlag) {
            manager->synchRessourcesActiveLoopKP.erase(webPClip.get());
        } else if (webPClip) {
            // The caller must not hold this lock already, as a std::mutex cannot be taken twice by
            // one thread. The entry is removed before the object goes, so that a later request
            // makes a new player, and just if it still refers to this one, since the name may be
            // filed with another.
            std::lock_guard lock(manager->synchRessourcesInactiveLoopKPLock);
            auto found = manager->synchRessourcesInactiveLoopKP.find(webPClip->name);
            if (found != manager->synchRessourcesInactiveLoopKP.end() && found->second.get() == this)
                manager->synchRessourcesInactiveLoopKP.erase(found);
        }
    }
    object()->destroy();
}

void WepPlayer::RegisterTexture(engine::SceneObject* GOID)
{
    engine::Handle<engine::SceneObject> h(GOID);
    if (std::find(registeredTextureList.begin(), registeredTextureList.end(), h)
        == registeredTextureList.end())
        registeredTextureList.push_back(h);
    // Does not restart a player that is already running, so a new viewer joins at the current
    // frame.
    StartWebpAnim();
}

void WepPlayer::UnRegisterTexture(engine::SceneObject* GOID)
{
    engine::Handle<engine::SceneObject> h(GOID);
    auto it = std::find(registeredTextureList.begin(), registeredTextureList.end(), h);
    if (it != registeredTextureList.end())
        registeredTextureList.erase(it);
    std::erase_if(registeredTextureList, [](const auto& g) { return !g; });
    // The last viewer has gone, so decoding stops, but the clip stays loaded while there are
    // holders.
    if (!registeredTextureList.empty())
        return;
    if (playerState == WebpPlayerState::PAUSED) {
        StopSequence();
    } else if (playerState == WebpPlayerState::PLAYING) {
        immediateStopWebpAnimFlag = true;
        stopAnimReq = true;
    }
}

bool WepPlayer::ContinousDecodeImage1(
    WebPAnimDecoder* decoderPointer, WebpManager::FrameTextureTimeContiniousDecode& webPFrame)
{
    if (!decoderPointer)
        return true;
    // Decodes on the calling thread, without the job. The end of a pass takes a call of its own
    // that copies no picture: it rewinds and sets the number to -1, so the next frame counts up to
    // 0.
    if (WebPAnimDecoderHasMoreFrames(decoderPointer)) {
        std::uint8_t* canvas = nullptr;
        int timestamp = 0;
        if (WebPAnimDecoderGetNext(decoderPointer, &canvas, &timestamp) && webPFrame.frameTexture
            && webPFrame.frameTexture->byteSize() == static_cast<std::size_t>(webPFrame.buffLenght)) {
            std::memcpy(webPFrame.frameTexture->mutablePixels().data(), canvas,
                static_cast<std::size_t>(webPFrame.buffLenght));
            webPFrame.frameTexture->apply();
        }
        webPFrame.loopPoint = false;
        webPFrame.timeDelta = static_cast<float>(timestamp) / 1000.0f;
        ++webPFrame.CurentframeNumber;
    } else {
        WebPAnimDecoderReset(decoderPointer);
        webPFrame.CurentframeNumber = -1;
        webPFrame.loopPoint = true;
    }
    return true;
}

void WepPlayer::DisposeNativeArrayAndDecoder()
{
    // The job uses the decoder and writes into the cells, so it has to finish before either is
    // freed.
    waitForJob();
    if (initialised) {
        WebPAnimDecoderDelete(decoderPointer);
        decoderPointer = nullptr;
        cells.reset();
        initialised = false;
    }
}

bool WepPlayer::InitContinousLoadWebp()
{
    // The previous decoder goes first, whatever becomes of the new load. After a failure
    // initialised stays false, and the routine then just reports a looping point and ends.
    DisposeNativeArrayAndDecoder();
    failureLogged = false;
    framesThisPass = 0;
    ST = 0.0f;
    isStopped = true;
    playerState = WebpPlayerState::STOPPED;
    webPFrameContinousDecode = std::make_unique<WebpManager::FrameTextureTimeContiniousDecode>();
    auto failed = [&](const std::string& why) {
        engine::logError("WebP clip " + clipLabel() + " not loaded: " + why);
        // A transparent pixel rather than nothing, so a widget showing it draws nothing.
        auto blank = std::make_shared<engine::Texture2D>(1, 1);
        webPFrameContinousDecode->frameTexture = blank;
        decodedTexture2D = blank;
        if (auto* image = rawImage.get())
            image->setTexture(blank);
        return false;
    };
    int width = 0, height = 0;
    try {
        WebpManager::GetWebPDimensions(bytes.get(), width, height);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    // Checked before the decoder is opened, so an oversized canvas is refused before memory is
    // taken for it. The product is formed in 64 bits: 50000 by 50000 is 2.5 billion, more than a
    // 32-bit int holds.
    if (static_cast<std::int64_t>(width) * height > maxCanvasPixels)
        return failed("its canvas of " + std::to_string(width) + " x " + std::to_string(height)
            + " is over the cap of " + std::to_string(maxCanvasPixels) + " pixels");
    try {
        if (!LoadRGBAFromWebPContinousDecodeInit1(*bytes))
            return failed("the animation cannot be opened");
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    auto& frame = *webPFrameContinousDecode;
    if (rawImage)
        rawImage->setTexture(frame.frameTexture);
    decodedTexture2D = frame.frameTexture;
    // The job keeps raw pointers to these cells, so they live on the heap, at a fixed address,
    // until the decoder is disposed of.
    cells = std::make_unique<Cells>();
    decodeWebpJob = DecodeWebpJob {};
    decodeWebpJob.bufferPt = &cells->bufferPointer;
    decodeWebpJob.timeDelta = &cells->SleepTime;
    decodeWebpJob.decPointer = decoderPointer;
    decodeWebpJob.bufCtiniousDecode = 0;
    decodeWebpJob.buffLenght = frame.buffLenght;
    decodeWebpJob.webPDecInfosBool = &cells->webPDecoderInfosBool;
    isStopped = true;
    playerState = WebpPlayerState::STOPPED;
    initialised = true;
    return true;
}

bool WepPlayer::LoadRGBAFromWebPContinousDecodeInit1(const std::vector<std::uint8_t>& data)
{
    WebPAnimDecoderOptions options;
    std::memset(&options, 0, sizeof options);
    // Fails when the libwebp headers and the linked library do not match; InitContinousLoadWebp
    // catches the exception and reports a failed load.
    if (!WebPAnimDecoderOptionsInit(&options))
        throw std::runtime_error("WebPInitDecoderConfig failed. Wrong version?");
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPData file;
    // libwebp reads from this memory without copying it, so the bytes member must keep it alive as
    // long as the decoder.
    file.bytes = data.empty() ? nullptr : data.data();
    file.size = data.size();
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&file, &options);
    if (!decoder)
        return false;
    WebPAnimInfo info;
    // The cap is applied again to the decoder's own figures, which size the texture and the buffer
    // below.
    if (!WebPAnimDecoderGetInfo(decoder, &info) || info.canvas_width == 0 || info.canvas_height == 0
        || static_cast<std::int64_t>(info.canvas_width) * info.canvas_height > maxCanvasPixels) {
        WebPAnimDecoderDelete(decoder);
        return false;
    }
    auto& frame = *webPFrameContinousDecode;
    frame.framescount = static_cast<int>(info.frame_count);
    frame.frameHeight = static_cast<int>(info.canvas_height);
    frame.frameWidth = static_cast<int>(info.canvas_width);
    // Four bytes per RGBA pixel: 320 by 240 needs 307200.
    frame.buffLenght = 4 * frame.frameHeight * frame.frameWidth;
    frame.frameTexture = std::make_shared<engine::Texture2D>(frame.frameWidth, frame.frameHeight);
    frame.frameTexture->setFilterMode(engine::FilterMode::Point);
    decoderPointer = decoder;
    return true;
}

// Both branches emit OnStopped, but just a requested stop rewinds the decoder.
void WepPlayer::endAtLoopingPoint()
{
    if (stopAnimReq) {
        StopSequence();
    } else {
        isStopped = true;
        playerState = WebpPlayerState::STOPPED;
        OnStopped.emit();
    }
}

void WepPlayer::scheduleDecode(bool rewindFirst)
{
    // The job works on its own copy, so rewindFirst applies to this one decode. The previous job
    // must have been waited for, because its handle is replaced here.
    DecodeWebpJob job = decodeWebpJob;
    job.rewindFirst = rewindFirst;
    webpJobHandel = engine::Job::schedule([job] { job.Execute(); });
}

void WepPlayer::copyCanvas(const std::uint8_t* canvas)
{
    auto& frame = *webPFrameContinousDecode;
    auto& texture = *frame.frameTexture;
    const std::size_t row = static_cast<std::size_t>(frame.frameWidth) * 4;
    auto pixels = texture.mutablePixels();
    // Rows are copied by the clip's dimensions, so a buffer of another size is left untouched
    // rather than overrun. With three rows, source row 0 goes to row 2 and row 2 to row 0.
    if (pixels.size() != row * static_cast<std::size_t>(frame.frameHeight))
        return;
    // The decoder gives the top row first; the texture keeps the bottom row first.
    for (int y = 0; y < frame.frameHeight; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(frame.frameHeight - 1 - y) * row,
            canvas + static_cast<std::size_t>(y) * row, row);
    texture.apply();
}

engine::Routine WepPlayer::readWebPFramesContinousDecode1()
{
    const unsigned generation = routineGeneration;
    auto replaced = [this, generation] { return routineGeneration != generation; };
    waitForJob();
    isStopped = false;
    isPaused = false;
    playerState = WebpPlayerState::PLAYING;

    if (!initialised) {
        // Nothing to show: end a frame later as a non-looping player at its looping point.
        co_await engine::nextFrame();
        OnLoopingPointReached.emit();
        if (replaced())
            co_return;
        endAtLoopingPoint();
    } else {
        double w = 0.0;
        // due is when the next frame should appear and w how long the present one is held. Adding
        // w to due, not to the current time, stops small delays from piling up: a frame due at
        // 10.0 but shown at 10.01 with a hold of 0.1 is still followed at 10.1.
        double due = gameTime();
        bool rewindFirst = false;
        while (true) {
            // Scheduled before the wait, so decoding uses the time for which the present frame is
            // held.
            scheduleDecode(rewindFirst);
            rewindFirst = false;
            const double now = gameTime();
            due += w;
            // After a long delay the schedule starts afresh from now instead of rushing through
            // the missed frames.
            if (due < now)
                due = now;
            if (due > now)
                co_await engine::waitSeconds(due - now);
            else
                co_await engine::nextFrame();

            waitForJob();
            const std::uint8_t* canvas = cells->bufferPointer;
            const bool wrap = cells->webPDecoderInfosBool;
            if (!canvas) {
                if (!failureLogged) {
                    engine::logError(
                        "WebP clip " + clipLabel() + ": a frame failed to decode; the pass ends there");
                    failureLogged = true;
                }
                if (framesThisPass == 0 || wrap) {
                    // Not even the first frame decodes: end as a non-looping player would.
                    OnLoopingPointReached.emit();
                    if (replaced())
                        co_return;
                    endAtLoopingPoint();
                    break;
                }
                // Earlier frames did decode, so the pass is cut short. If the third frame is
                // broken, frames one and two play, then frame one comes back with wrap set and
                // counts as the looping point. Should that one fail as well, the test above ends
                // playback.
                rewindFirst = true;
                w = 0.0;
                continue;
            }
            copyCanvas(canvas);
            if (wrap)
                framesThisPass = 0;
            ++framesThisPass;
            auto& frame = *webPFrameContinousDecode;
            frame.loopPoint = wrap;
            // Timestamps run on through a pass, so a frame's length is the difference: ends at 0.1
            // and 0.25 give 0.15 seconds for the second. After a wrap the count begins again from
            // zero.
            const float previous = wrap ? 0.0f : ST;
            ST = cells->SleepTime;
            w = static_cast<double>(ST) - previous;
            // Still images and frames without a duration would be decoded and uploaded
            // every engine frame; they hold for a tenth of a second, as browsers show them.
            if (!(w > 0.0))
                w = zeroFrameHold;

            // The looping point is noticed when the first frame of the next pass has been copied.
            // Within a pass just an immediate stop or a pause gets beyond this test.
            if (frame.loopPoint) {
                OnLoopingPointReached.emit();
                // A handler may have started a new routine, which now owns the decoder and the
                // flags; this one must leave without touching them.
                if (replaced())
                    co_return;
            } else if (!immediateStopWebpAnimFlag && !PauseAnimReq) {
                continue;
            }
            // Tested before looping and pausing, so a stop wins over both.
            if (stopAnimReq) {
                StopSequence();
                break;
            }
            if (isLooping && !PauseAnimReq)
                continue;
            // The decoder is not rewound, so the next start goes on with the following frame.
            if (PauseAnimReq) {
                PauseAnimReq = false;
                isPaused = true;
                playerState = WebpPlayerState::PAUSED;
                break;
            }
            // The decoder is not rewound here either. The first frame is already on the texture,
            // so another start carries on from the second.
            isStopped = true;
            playerState = WebpPlayerState::STOPPED;
            OnStopped.emit();
            break;
        }
    }
    if (replaced())
        co_return;
    // Cleared before StartWebpAnim below, which would otherwise stop the very routine it is called
    // from.
    cor = 0;
    if (changeAnimReq) {
        changeAnimReq = false;
        // The routine has finished with the old decoder, so the bytes set aside by ChangeWebpAnim
        // can now replace it.
        bytes = newBytes;
        InitContinousLoadWebp();
        newBytes.reset();
        if (autoStartOnenable)
            StartWebpAnim();
    }
}

void WepPlayer::start()
{
    webpManagerScript = WebpManager::WebpManagerScript;
}

void WepPlayer::onDisable()
{
    // Keeps a later StartWebpAnim from taking the player for a running one and returning early.
    playerState = WebpPlayerState::STOPPED;
}

void WepPlayer::onDestroy()
{
    DisposeNativeArrayAndDecoder();
}
