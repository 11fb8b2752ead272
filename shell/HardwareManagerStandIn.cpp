// The device settings as they behave off Android, until the settings window is built.
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "shell/IHardwareManager.h"

namespace shell {

namespace {

// No benchmark and no level to apply off Android (the window keeps its size); the
// orientation toggles turn and allow rotations on the running engine's platform.
class desktopHardwareManager : public IHardwareManager {
public:
    resolutionSetting resSetting() override { return level; }
    void setProjectResolution(resolutionSetting value) override { level = value; }
    void RunBenchmark(std::function<void(resolutionSetting)> done) override
    {
        if (done)
            done(resolutionSetting::HIGH);
    }
    void SetFreeOrientation(bool on) override
    {
        freeOrientation = freeOrientation || on;
        if (on)
            allow({ true, true, true, true }, engine::ScreenOrientation::AutoRotation);
    }
    void SetPortraitOrientation(bool on) override
    {
        portraitOrientation = portraitOrientation || on;
        if (on)
            allow({ true, true, false, false }, engine::ScreenOrientation::Portrait);
    }
    void SetLandscapeOrientation(bool on) override
    {
        landscapeOrientation = landscapeOrientation || on;
        if (on)
            allow({ false, false, true, true }, engine::ScreenOrientation::LandscapeLeft);
    }
    bool GetFreeOrientation() override { return freeOrientation; }
    bool GetPortraitOrientation() override { return portraitOrientation; }
    bool GetLandscapeOrientation() override { return landscapeOrientation; }

private:
    static void allow(const engine::AutoRotation& rotations, engine::ScreenOrientation first)
    {
        engine::Engine* running = engine::Engine::current();
        if (!running)
            return;
        running->platform().setOrientation(first);
        running->platform().setAutoRotation(rotations);
    }

    resolutionSetting level { resolutionSetting::HIGH };
    bool freeOrientation { false };
    bool portraitOrientation { false };
    bool landscapeOrientation { false };
};

} // namespace

std::shared_ptr<IHardwareManager> IHardwareManager::current()
{
    if (auto installed = instance.load())
        return installed;
    static const std::shared_ptr<IHardwareManager> standIn = std::make_shared<desktopHardwareManager>();
    return standIn;
}

} // namespace shell
