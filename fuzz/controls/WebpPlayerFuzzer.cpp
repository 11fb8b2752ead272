// Fuzzes loading bytes into an animated-WebP player and playing it for a few frames.
#include "controls/WebpManager.h"
#include "controls/WepPlayer.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Every input gets its own player object in an engine that lives as long as the process, and
// manual steps take it through loading, starting, playing and destruction. The input also picks
// the variant: an even length loops the animation, and an odd first byte stops it early when there
// are more than three bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    static engine::FakePlatform platform;
    static engine::ManualClock clock;
    static engine::Engine engine(platform, clock);

    engine::SceneObject* object = engine.scene().createObject("player");
    auto* player = object->addComponent<WepPlayer>();
    player->isLooping = size % 2 == 0;
    engine.step(0.0);
    player->ChangeWebpAnim(std::make_shared<const std::vector<std::uint8_t>>(data, data + size));
    player->StartWebpAnim();
    // Twelve steps of 0.05 advance playback by 0.6 seconds in total.
    for (int i = 0; i < 12; ++i)
        engine.step(0.05);
    if (size > 3 && data[0] & 1)
        player->StopWebpAnim(WepPlayer::webpAnimStopType::IMMEDIATE);
    engine.step(0.05);
    // Destroyed at once so that no player is left in the shared scene for the next input.
    object->destroyImmediate();
    return 0;
}
