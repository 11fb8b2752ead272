// Device settings: levels, orientation, menus, ports, grid, skin list, frame counters, F12 screenshots.
#include "shell/HardwareManager.h"

#include "documents/base/ValueForms.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Rounding.h"
#include "engine/Scene.h"
#include "engine/ThreadExceptions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "link/TCPLayer.h"
#include "link/discovery.h"
#include "link/multiThreadManager.h"
#include "shell/IScreenManager.h"
#include "shell/IServerCommands.h"
#include "shell/InputParsing.h"
#include "shell/MessageBoxScript.h"
#include "shell/ProjectAssets.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <sstream>

namespace shell {

namespace {

using Orientation = engine::ScreenOrientation;
using Level = HardwareManager::resolutionSetting;
using Box = MessageBoxScript::MessageBoxButtons;
using Result = MessageBoxScript::MessageBoxResult;

// Upside-down counts as portrait. Other values, such as automatic rotation, make both this and
// isLandscape false, so "neither" is a third case that callers have to handle themselves.
bool isPortrait(Orientation o)
{
    return o == Orientation::Portrait || o == Orientation::PortraitUpsideDown;
}
bool isLandscape(Orientation o)
{
    return o == Orientation::LandscapeLeft || o == Orientation::LandscapeRight;
}

// A platform that reports no orientation (a desktop window) is laid out the way its window
// is shaped, so a landscape window never gets a portrait-shaped resolution.
bool portraitNow(const engine::Platform& p)
{
    const Orientation o = p.orientation();
    if (isPortrait(o) || isLandscape(o))
        return isPortrait(o);
    // The comparison is strict, so a square window is landscape: 800 by 800 gives false, 800 by
    // 801 gives true.
    const glm::ivec2 size = p.screenSize();
    return size.y > size.x;
}

// Returns an owning pointer, so the object stays alive while the caller uses it even if the
// instance is replaced meanwhile. It may be null, and callers test it before use.
std::shared_ptr<IServerCommands> server()
{
    return IServerCommands::instance.load();
}

// Without a server object nothing is written and no error is given; the changed setting still
// holds in memory.
void saveSettings()
{
    if (auto s = server())
        s->saveConfig(false);
}

void setText(engine::ui::Text* text, const std::string& value)
{
    if (text)
        text->setText(value);
}

} // namespace

// Refuses zero, NaN and the infinities and leaves the old step in place; negative steps are
// accepted, so -0.5 is stored as it is. The result tells the caller whether the value was taken.
bool HardwareManager::acceptGridStep(float value)
{
    if (!std::isfinite(value) || value == 0)
        return false;
    gridStep = value;
    return true;
}

// A stored level can hold a number that is none of the four names, since setProjectResolution
// keeps what it is given. Such a value falls out of the switch and gives an empty result, which
// Init tests before it touches the caption.
std::optional<std::string> HardwareManager::captionOf(resolutionSetting level)
{
    switch (level) {
    case Level::HIGH:
        return "High";
    case Level::MEDIUM:
        return "Medium";
    case Level::LOW:
        return "Low";
    case Level::VERY_LOW:
        return "Very low";
    }
    return std::nullopt;
}

// Null while the component has no engine. A non-null result therefore also proves that engine()
// may be used, which update and setScreenResolution rely on.
engine::Platform* HardwareManager::platform() const
{
    return engine() ? &engine()->platform() : nullptr;
}

void HardwareManager::awake()
{
    // Publishes this component as the current manager; forceBenchmark finds it through this
    // handle, and onDestroy takes it back.
    hMStatic = engine::Handle<HardwareManager>(this);
    engine::Platform* p = platform();
    if (!p)
        return;
    p->setScreenSleep(false);
    // A phone that reports 1080 by 2400 upright and 2400 by 1080 on its side gets screenWidth 2400
    // and screenHeight 1080 both times. The pair is the full size from which the levels are later
    // derived, so it is taken here before a reduced resolution is set, and applyLevel swaps it
    // back for portrait.
    const glm::ivec2 reported = p->screenSize();
    // Kept in landscape terms: on a phone screenWidth is the long side.
    if (portraitNow(*p)) {
        screenHeight = reported.x;
        screenWidth = reported.y;
    } else {
        screenHeight = reported.y;
        screenWidth = reported.x;
    }
    p->setTargetFrameRate(preferredRefreshRate);
}

void HardwareManager::start()
{
    timeleft = updateInterval;
    if (auto s = server()) {
        clientPortNum = s->currentClientPort();
        serverPortNum = s->currentServerPort();
    }
    // Short side over long side, for example 1080 / 2400 = 0.45; the casts keep the division from
    // being done in integers. An unknown width gives 0, which makes the derived side in applyLevel
    // 0 and leads it to its warning instead of a wrong size.
    ratio = screenWidth > 0 ? static_cast<float>(screenHeight) / static_cast<float>(screenWidth) : 0;
    if (engine::Platform* p = platform()) {
        // resolutionButton is the caption text, and the clickable button is its parent object,
        // hence the step up. Disabling it on this platform keeps the user from opening the list of
        // levels.
        if (p->kind() == engine::PlatformKind::IOS && resolutionButton)
            if (auto* parent = resolutionButton->object()->parent())
                if (auto* b = parent->getComponent<engine::ui::Button>())
                    b->setInteractable(false);
        p->setTargetFrameRate(preferredRefreshRate);
    }
}

void HardwareManager::update()
{
    engine::Platform* p = platform();
    if (!p)
        return;
    if (activeAcceleroCTRlTemplate >= 1)
        acceleration = p->acceleration();
    const float dt = static_cast<float>(engine()->time().deltaTime());
    frameNumber += 1;
    currentFPSTimeLeft -= dt;
    // currentFPSTimeLeft is zero or negative here, so subtracting it adds the overshoot. If
    // currentFPSTime were 0.5, 15 frames ending 0.02 s late would give 15 / 0.52, about 28.8. The
    // next period starts at full length again. The benchmark judges a level by this figure.
    if (currentFPSTimeLeft <= 0) {
        // Frames over the real elapsed time, the overshoot included.
        currentFPS = static_cast<float>(frameNumber) / (currentFPSTime - currentFPSTimeLeft);
        frameNumber = 0;
        currentFPSTimeLeft = currentFPSTime;
    }
    timeleft = timeleft - dt;
    // A frame with no elapsed time would add an infinity, which would then stay in the sum until
    // the counters are reset. The frame itself is still counted below.
    if (dt > 0)
        accum = accum + static_cast<float>(engine()->time().timeScale()) / dt;
    frames += 1;
    // The menus are laid out again when the orientation differs from the last one seen, or once on
    // request: SetMenuSize clears forceOrientationChange at its end, so a forced layout does not
    // repeat each frame.
    const Orientation now = p->orientation();
    if (now != oldOrientation || forceOrientationChange) {
        oldOrientation = now;
        SetMenuSize(now);
    }
}

// Restarts the sum kept in accum, frames and timeleft. The shorter count behind currentFPS has its
// own variables and runs on undisturbed.
void HardwareManager::ResetFPS()
{
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

// Picks the full-size resolution in the shape that fits the orientation, then anchors the edit
// menu at the right edge and the parameter menu at the left. Called by update on a change and
// directly when a stored portrait setting is applied.
void HardwareManager::SetMenuSize(Orientation AO)
{
    const int32_t longSide = std::max(screenWidth, screenHeight);
    const int32_t shortSide = std::min(screenWidth, screenHeight);
    const bool landscape = isLandscape(AO);
    engine::Platform* p = platform();
    // With neither a portrait nor a landscape report, the shape of the window decides: a 1600 by
    // 900 desktop window gets the long side as its width.
    const bool landscapeShape = landscape || (!isPortrait(AO) && p && !portraitNow(*p));
    const int32_t W = landscapeShape ? longSide : shortSide;
    const int32_t H = landscapeShape ? shortSide : longSide;
    setScreenResolution(W, H);
    bool landscapeLayout;
    // Without a forced change, an orientation that is neither portrait nor landscape leaves the
    // menus where they are; the resolution above has been set by then.
    if (!forceOrientationChange) {
        if (landscape)
            landscapeLayout = true;
        else if (isPortrait(AO))
            landscapeLayout = false;
        else {
            forceOrientationChange = false;
            return;
        }
    } else {
        // A forced layout has to choose even without a clear report. freeOrientation being false,
        // as SetLandscapeOrientation(true) leaves it, then means landscape menus.
        landscapeLayout = landscape || !freeOrientation;
    }
    const float w = static_cast<float>(W);
    const float h = static_cast<float>(H);
    // With both offsets at zero the rectangle is exactly the share of its parent that the anchors
    // name. An unset menu is skipped, so a scene with one of the two menus still works.
    auto place = [](engine::RectTransform* rt, glm::vec2 min, glm::vec2 max) {
        if (!rt)
            return;
        rt->setAnchors(min, max);
        rt->setOffsetMin(glm::vec2(0));
        rt->setOffsetMax(glm::vec2(0));
    };
    if (landscapeLayout) {
        // Wide screens give the menus a smaller share of the width. 1920 by 1080 has a ratio of
        // 1.78, so the edit menu starts at 0.72 and takes 28 percent; 1024 by 768 has 1.33, so it
        // starts at 0.63 and takes 37. The test of H comes first and guards the division.
        const bool wide = H > 0 && w / h > 1.4f;
        place(editMenu.get(), { wide ? 0.72f : 0.63f, 0 }, { 1, 1 });
        place(paramMenu.get(), { 0, 0.3f }, { wide ? 0.29f : 0.39f, 1 });
    } else {
        // The same idea upright: on 1080 by 2400 the ratio is 2.22, so the edit menu covers the
        // height from 0.58 up and the parameter menu from 0.71 up. On a stubbier screen they reach
        // further down, to 0.43 and 0.61.
        const bool tall = W > 0 && h / w > 1.4f;
        place(editMenu.get(), { 0.63f, tall ? 0.58f : 0.43f }, { 1, 1 });
        place(paramMenu.get(), { 0, tall ? 0.71f : 0.61f }, { 0.39f, 1 });
    }
    forceOrientationChange = false;
}

// Derives the pixel size for a level, sets it, then brings the stored level, caption, list and
// settings into line with it. The level must be one of the four named ones, because the caption is
// dereferenced below without a test; setProjectResolution filters numbers from outside for that
// reason.
void HardwareManager::applyLevel(Level level)
{
    engine::Platform* p = platform();
    if (!p)
        return;
    const bool portrait = portraitNow(*p);
    int32_t width = 0;
    int32_t height = 0;
    if (level == Level::HIGH) {
        width = portrait ? screenHeight : screenWidth;
        height = portrait ? screenWidth : screenHeight;
    } else {
        // The divisor applies to each side. On a 2400 by 1080 screen MEDIUM gives 2400 / 1.5 =
        // 1600 and 0.45 * 1600 = 720; LOW gives 1066.67, rounded to 1067, and 480.15, rounded to
        // 480. Held upright, MEDIUM becomes 720 by 1600.
        const double d = level == Level::MEDIUM ? 1.5 : level == Level::LOW ? 2.25 : 4.5;
        const int32_t a = engine::roundHalfEvenToInt(screenWidth / d);
        // The short side is derived from the rounded long side through ratio, not from
        // screenHeight, so the picture keeps the screen's proportions. ratio is set in start, so
        // the reduced levels depend on start having run; HIGH does not use it.
        const int32_t b = engine::roundHalfEvenToInt(static_cast<double>(ratio) * a);
        width = portrait ? b : a;
        height = portrait ? a : b;
    }
    // When the screen size is unknown just the platform call is left out: the level is still
    // recorded, shown and saved below.
    if (width > 0 && height > 0)
        setScreenResolution(width, height);
    else
        engine::logWarning("The screen size is not known; the resolution stays.");
    resSetting = level;
    setText(resolutionButton.get(), *captionOf(level));
    if (ResoHiddenPanel)
        ResoHiddenPanel->setActive(false);
    // Also reached from setProjectResolution, so each level the benchmark tries is saved, and the
    // last one it tries is the one that remains.
    saveSettings();
}

// Sets the pixel size while keeping the current full-screen state, and tells the engine how large
// the UI is drawn against the full size. Sizes of zero or less are ignored.
void HardwareManager::setScreenResolution(int32_t width, int32_t height)
{
    engine::Platform* p = platform();
    if (!p || width <= 0 || height <= 0)
        return;
    p->setResolution({ width, height, preferredRefreshRate, p->resolution().fullScreen });
    // The UI keeps the layout of the full size in the same shape and is drawn at the share
    // the level asks for, so no label loses its room at a reduced level.
    const int32_t longSide = std::max(screenWidth, screenHeight);
    const int32_t shortSide = std::min(screenWidth, screenHeight);
    // The full size is turned to the shape of the requested one before comparing. Otherwise an
    // upright 720 by 1600 would be measured against 2400 by 1080 and give a meaningless share.
    const int32_t fullWidth = width >= height ? longSide : shortSide;
    const int32_t fullHeight = width >= height ? shortSide : longSide;
    // 1600 by 720 on a 2400 by 1080 screen gives 0.667. The two sides can differ slightly after
    // rounding, as in 1067 / 2400 and 480 / 1080, and the larger quotient is taken. The share is
    // capped at 1 and stays 1 when the full size is unknown.
    float share = 1;
    if (fullWidth > 0 && fullHeight > 0)
        share = std::min(1.0f,
            std::max(static_cast<float>(width) / static_cast<float>(fullWidth),
                static_cast<float>(height) / static_cast<float>(fullHeight)));
    engine()->setCanvasShare(share);
}

// Takes a level from outside, such as a benchmark step. The value is remembered whatever it is,
// but a number outside 0 to 3 is not applied: resolution, caption and settings then stay as they
// were.
void HardwareManager::setProjectResolution(resolutionSetting resSettingArg)
{
    resSetting = resSettingArg;
    const auto value = static_cast<int32_t>(resSettingArg);
    if (value >= 0 && value <= 3)
        applyLevel(resSettingArg);
}

void HardwareManager::SetResolutionHigh()
{
    applyLevel(Level::HIGH);
}
void HardwareManager::SetResolutionMedium()
{
    applyLevel(Level::MEDIUM);
}
void HardwareManager::SetResolutionLow()
{
    applyLevel(Level::LOW);
}
void HardwareManager::SetResolutionVeryLow()
{
    applyLevel(Level::VERY_LOW);
}

// Raises the dialog's canvas to 30, and RevertToNormalOrder puts it to 20; both stay below the 100
// of the benchmark overlays. Without the panel or its canvas neither does anything.
void HardwareManager::SetOnTop()
{
    if (auto* c = ParamShadingPanel ? ParamShadingPanel->getComponent<engine::Canvas>() : nullptr)
        c->setSortingOrder(30);
}

void HardwareManager::RevertToNormalOrder()
{
    if (auto* c = ParamShadingPanel ? ParamShadingPanel->getComponent<engine::Canvas>() : nullptr)
        c->setSortingOrder(20);
}

void HardwareManager::SetGridOn()
{
    if (gridOnToggle)
        gridOn = gridOnToggle->isOn();
}

// Text that is not a number, or a number acceptGridStep refuses, leaves gridStep unchanged. The
// field keeps what was typed until Init writes the real step back.
void HardwareManager::SetGridStep()
{
    if (!gridStepInputField)
        return;
    if (auto value = parseFloat(gridStepInputField->text()))
        acceptGridStep(*value);
}

// Shared by both port fields; `client` selects the field, the server call and the stored number.
// Text that does not parse changes nothing, and the field is left showing it.
void HardwareManager::applyPort(bool client)
{
    engine::ui::InputField* field = client ? clientPortInputfield.get() : serverPortInputfield.get();
    if (!field)
        return;
    auto parsed = parseInt32(field->text());
    if (!parsed)
        return;
    int32_t port = *parsed;
    // Ports up to 1023, negative numbers included, become 2014, and numbers above the range become
    // 65535: 80 gives 2014, 5000 stays, 70000 gives 65535. The server, the stored number and the
    // field all receive the corrected value.
    if (port <= 1023)
        port = 2014;
    else if (port >= 65536)
        port = 65535;
    if (auto s = server()) {
        client ? s->setClientPort(port) : s->setServerPort(port);
        s->saveConfig(false);
    }
    (client ? clientPortNum : serverPortNum) = port;
    // Shows the corrected port without raising the field's events, so the write cannot be taken
    // for another edit.
    field->setTextWithoutNotify(documents::formatInt(port));
}

void HardwareManager::SetClientPort()
{
    applyPort(true);
}
void HardwareManager::SetServerPort()
{
    applyPort(false);
}

void HardwareManager::SetDefaultClientPort()
{
    if (auto s = server())
        s->setDefaultClientPort();
    // Init reads the port back from the server into clientPortNum and the field. It also rebuilds
    // the skin list and shows the dialog, so this is more than a refresh of one field.
    Init();
}

void HardwareManager::SetDefaultServerPort()
{
    if (auto s = server())
        s->setDefaultServerPort();
    Init();
}

namespace {

// In these constants the first two flags belong to the portrait pair and the last two to the
// landscape pair.
const engine::AutoRotation kAllRotations { true, true, true, true };
const engine::AutoRotation kPortraitPair { true, true, false, false };
const engine::AutoRotation kLandscapePair { false, false, true, true };

// An unset toggle counts as off, so the orientation handlers and getters work before the dialog
// has been built.
bool isOn(const engine::Handle<engine::ui::Toggle>& t)
{
    return t && t->isOn();
}

// Ticks a toggle for a stored setting; its handler sees loadingOrientation and does nothing.
void tick(const engine::Handle<engine::ui::Toggle>& t)
{
    if (t)
        t->setIsOn(true);
}

} // namespace

// Handler of the Free toggle, run on each change of its value, ticking and unticking alike. The
// test of isOn lets just the ticked toggle touch the platform; the settings are saved either way.
void HardwareManager::SetFreeOrientation()
{
    // Set while a stored setting is being applied. Without this return, ticking the toggle from
    // code would run the handler as if the user had chosen, and would write the settings while
    // they are being loaded.
    if (loadingOrientation)
        return;
    if (isOn(freeOrientationToggle))
        if (engine::Platform* p = platform()) {
            p->setOrientation(Orientation::AutoRotation);
            p->setAutoRotation(kAllRotations);
            freeOrientation = true;
        }
    saveSettings();
}

void HardwareManager::SetPortraitOrientation()
{
    if (loadingOrientation)
        return;
    if (isOn(portraitOrientationToggle))
        if (engine::Platform* p = platform()) {
            // Restricts which way the device may turn but does not turn it; the overload for a
            // stored setting also brings it into portrait.
            p->setAutoRotation(kPortraitPair);
            freeOrientation = true;
        }
    saveSettings();
}

void HardwareManager::SetLandscapeOrientation()
{
    if (loadingOrientation)
        return;
    if (isOn(landscapeOrientationToggle))
        if (engine::Platform* p = platform()) {
            p->setAutoRotation(kLandscapePair);
            freeOrientation = true;
        }
    saveSettings();
}

// Applies a stored setting, where the overload without an argument answers the user.
// loadingOrientation is raised around the whole body because tick runs the toggle's handler inside
// it. With false, nothing on the platform or the toggle changes.
void HardwareManager::SetFreeOrientation(bool setFreeOrientation)
{
    loadingOrientation = true;
    if (setFreeOrientation)
        if (engine::Platform* p = platform()) {
            p->setAutoRotation(kAllRotations);
            freeOrientation = true;
            tick(freeOrientationToggle);
        }
    loadingOrientation = false;
}

void HardwareManager::SetPortraitOrientation(bool setPortraitOrientation)
{
    loadingOrientation = true;
    if (setPortraitOrientation)
        if (engine::Platform* p = platform()) {
            // A device lying on its side is turned first, since limiting the rotations alone would
            // not ask for a turn. One that is already upright, even upside down, is left as it is.
            if (!isPortrait(p->orientation()))
                p->setOrientation(Orientation::Portrait);
            // The allowed pair is set before automatic rotation is switched on again, so the
            // device has no moment in which it may swing to landscape.
            p->setAutoRotation(kPortraitPair);
            p->setOrientation(Orientation::AutoRotation);
            // Lays the menus out at once instead of waiting for update to notice the new
            // orientation.
            SetMenuSize(p->orientation());
            freeOrientation = true;
            tick(portraitOrientationToggle);
        }
    loadingOrientation = false;
}

void HardwareManager::SetLandscapeOrientation(bool setLandscapeOrientation)
{
    loadingOrientation = true;
    if (setLandscapeOrientation)
        if (engine::Platform* p = platform()) {
            // The mirror of the portrait case: turn if needed, limit the rotations, then hand
            // control back to automatic rotation. There is no direct SetMenuSize call here; update
            // makes one when the reported orientation changes.
            if (!isLandscape(p->orientation()))
                p->setOrientation(Orientation::LandscapeRight);
            p->setAutoRotation(kLandscapePair);
            p->setOrientation(Orientation::AutoRotation);
            // A forced SetMenuSize reads this as a wish for landscape menus even when the device
            // reports no landscape.
            freeOrientation = false;
            tick(landscapeOrientationToggle);
        }
    loadingOrientation = false;
}

// The three getters read the toggles, not the platform, so they tell which choice is ticked rather
// than how the device is held.
bool HardwareManager::GetFreeOrientation() const
{
    return isOn(freeOrientationToggle);
}
bool HardwareManager::GetPortraitOrientation() const
{
    return isOn(portraitOrientationToggle);
}
bool HardwareManager::GetLandscapeOrientation() const
{
    return isOn(landscapeOrientationToggle);
}

// The lock touches the platform alone: toggles, freeOrientation and the saved settings keep the
// user's choice, and ScreenOrientationAuto releases it again.
void HardwareManager::LockScreenOrientationLandscapeLeft()
{
    if (engine::Platform* p = platform())
        p->setOrientation(Orientation::LandscapeLeft);
}

void HardwareManager::LockScreenOrientationLandscapeRight()
{
    if (engine::Platform* p = platform())
        p->setOrientation(Orientation::LandscapeRight);
}

void HardwareManager::ScreenOrientationAuto()
{
    if (engine::Platform* p = platform())
        p->setOrientation(Orientation::AutoRotation);
}

// Gives 0 by 0 when the view's rectangle is not set, so callers that divide by the result need a
// test.
void HardwareManager::GetAllviewSeize(float& width, float& height) const
{
    const glm::vec2 size = allviewRT ? allviewRT->rect().size : glm::vec2(0);
    width = size.x;
    height = size.y;
}

// Brings the dialog's fields up to date with the stored values and then shows it. It can be called
// again while the dialog is open, as the default-port buttons do.
void HardwareManager::Init()
{
    setText(currentSkinText.get(), UISkin::lastLoadedSkinName);
    rebuildSkinList();
    if (ParamShadingPanel)
        ParamShadingPanel->setAsLastSibling();
    // The fields are filled without notifying their listeners. A plain set would run the handlers
    // as if the user had edited, and the port handler would send the ports to the server and save
    // them.
    if (gridOnToggle)
        gridOnToggle->setIsOnWithoutNotify(gridOn);
    if (gridStepInputField)
        gridStepInputField->setTextWithoutNotify(documents::formatFloat(gridStep));
    if (auto s = server()) {
        clientPortNum = s->currentClientPort();
        serverPortNum = s->currentServerPort();
    }
    if (clientPortInputfield)
        clientPortInputfield->setTextWithoutNotify(documents::formatInt(clientPortNum));
    if (serverPortInputfield)
        serverPortInputfield->setTextWithoutNotify(documents::formatInt(serverPortNum));
    if (ParamShadingPanel)
        ParamShadingPanel->setActive(true);
    // A level outside the table (from the settings file) leaves the caption as it is.
    if (auto caption = captionOf(resSetting))
        setText(resolutionButton.get(), *caption);
}

// Empties the skin list and fills it again from the project's skin index, one button for each skin
// file that can be read, then sizes the panel to fit.
void HardwareManager::rebuildSkinList()
{
    if (!SkinHiddenPanel)
        return;
    for (auto* child : SkinHiddenPanel->children())
        child->destroy();
    engine::RectTransform* panel = SkinHiddenPanel->rectTransform();
    // Starts with the column's top padding and gains 30 for each button: three skins give 92, and
    // an empty list stays a strip of 2.
    float height = 2;
    ProjectAssets& assets = ProjectAssets::current();
    // The XML nodes and attributes below point into this document and do not own it, so `list` has
    // to live until the loop over the names has ended.
    auto list = assets.getResourceXml("SkinInstructions");
    pugi::xml_node root = list ? list->document_element() : pugi::xml_node();
    // A missing index, another root element or a missing attribute all end in an empty attribute,
    // and the list is then simply empty.
    pugi::xml_attribute files = root && std::string_view(root.name()) == "SkinInstructions"
        ? root.attribute("AvailableSkinFiles")
        : pugi::xml_attribute();
    if (files) {
        std::stringstream names(files.value());
        std::string name;
        while (std::getline(names, name, ';')) {
            // Doubled separators give empty names: "A;;B" is read as "A", "" and "B". They are
            // skipped so that no asset is looked up under an empty name.
            if (name.empty())
                continue;
            auto skin = assets.getResourceXml(name);
            pugi::xml_node skinRoot = skin ? skin->document_element() : pugi::xml_node();
            // A file that is missing, has another root element or carries no Name gets no button
            // and adds no height, so one bad entry does not hide the other skins.
            if (!skinRoot || std::string_view(skinRoot.name()) != "UISkin" || !skinRoot.attribute("Name"))
                continue;
            addSkinButton(skinRoot.attribute("Name").value(), name);
            height += 30;
        }
    }
    if (panel)
        panel->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

// The button shows the name written inside the skin, while its click loads by asset name; the two
// may differ, so both are passed in.
void HardwareManager::addSkinButton(const std::string& displayName, const std::string& assetName)
{
    engine::Scene& scene = object()->scene();
    ProjectAssets& assets = ProjectAssets::current();
    scene.build([&] {
        engine::SceneObject* buttonObject = scene.createUiObject(displayName + "SkinButton");
        auto* image = buttonObject->addComponent<engine::ui::Image>();
        if (auto material = assets.materialSelector("UI UnLit"))
            image->setMaterial(*material);
        image->setSprite(assets.spriteSelector("UISprite"));
        image->setType(engine::ui::Image::Type::Sliced);
        image->setFillCenter(true);
        auto* button = buttonObject->addComponent<engine::ui::Button>();
        engine::ui::ColorBlock tints;
        tints.fadeDuration = 0;
        button->setColors(tints);
        button->setTargetGraphic(image);
        // The listener holds a handle and its own copy of the asset name: a click after the
        // manager is gone does nothing, and the caller's strings need not outlive this call.
        engine::Handle<HardwareManager> self(this);
        button->onClick.addListener([self, assetName] {
            if (auto* h = self.get())
                h->skinClick(assetName);
        });
        auto* column = buttonObject->addComponent<engine::ui::VerticalLayoutGroup>();
        column->setPadding({ 0, 0, 2, 2 });
        column->setChildForceExpandWidth(true);
        column->setChildForceExpandHeight(true);
        column->setChildAlignment(engine::ui::TextAnchor::UpperLeft);
        buttonObject->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_BUTTON_OTHER;
        engine::SceneObject* label = scene.createUiObject("Text");
        auto* text = label->addComponent<engine::ui::Text>();
        text->setText(displayName);
        if (auto font = assets.fontSelector("Arial"))
            text->setFont(*font);
        text->setFontStyle(engine::ui::FontStyle::Normal);
        text->setFontSize(20);
        text->setLineSpacing(1);
        text->setSupportRichText(true);
        text->setAlignment(engine::ui::TextAnchor::MiddleCenter);
        text->setHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
        text->setVerticalOverflow(engine::ui::VerticalWrapMode::Truncate);
        // Long skin names shrink from 20 down to 10 to fit the button; what still does not fit at
        // 10 is cut off.
        text->setResizeTextForBestFit(true);
        text->setResizeTextMinSize(10);
        text->setResizeTextMaxSize(20);
        text->setColor({ 0, 0, 0, 1 });
        if (auto material = assets.materialSelector("UI Font NotMaskable"))
            text->setMaterial(*material);
        label->setParent(buttonObject, false);
        buttonObject->setParent(SkinHiddenPanel.get(), false);
        return 0;
    });
}

// Loads the chosen skin, closes the list, saves and then offers the skin's own background. If the
// skin cannot be read the old one stays, but the list still closes and the question is still
// asked.
void HardwareManager::skinClick(const std::string& assetName)
{
    if (auto skin = ProjectAssets::current().getResourceXml(assetName)) {
        UISkin::loadXml(skin.get());
        setText(currentSkinText.get(), UISkin::lastLoadedSkinName);
    }
    if (SkinHiddenPanel)
        SkinHiddenPanel->setActive(false);
    saveSettings();
    MessageBoxScript::open(
        object()->scene(),
        [](Result result) {
            if (result != Result::YES)
                return;
            // Runs when the user answers, after skinClick has returned. The background and
            // particle values are read at that moment, so they belong to the skin loaded last.
            if (auto screens = IScreenManager::instance.load())
                screens->loadDefaults(UISkin::lastLoadedSkinDefaultScreenBackground,
                    UISkin::lastLoadedSkinDefaultParticleEnabled);
        },
        "Do you wish to load selected skin default screen background?", Box::YesNo);
}

void HardwareManager::Close()
{
    engine::Handle<HardwareManager> self(this);
    MessageBoxScript::open(
        object()->scene(),
        [self](Result result) {
            if (result != Result::YES)
                return;
            if (auto s = server())
                s->setApplicationExiting();
            // Reconnecting is switched off before the connections are shut down; in the other
            // order a closed connection could be opened again during the exit.
            networkLayer::TCPLayer::setAutoReconnectOption(false);
            networkLayer::TCPLayer::shutdownAll();
            // The box can outlive the manager. In that case the connections are still closed, but
            // no quit is requested.
            if (auto* h = self.get())
                if (engine::Platform* p = h->platform())
                    p->requestQuit();
        },
        "This will close the application and all your non-saved work will be lose. Are you sure?",
        Box::YesNo);
}

// Takes one screenshot per key press. takeScreenshot sets preventScreenShot after a success and
// the release clears it, so holding F12 gives one file. The press is tested before the release, so
// a tap within a single frame both takes the picture and leaves the key ready.
void HardwareManager::lateUpdate()
{
    const engine::Engine* e = engine();
    if (!e)
        return;
    if (!preventScreenShot && e->input().getKeyDown(engine::KeyCode::F12))
        takeScreenshot();
    if (e->input().getKeyUp(engine::KeyCode::F12))
        preventScreenShot = false;
}

void HardwareManager::takeScreenshot()
{
    engine::Platform* p = platform();
    if (!p)
        return;
    // What the screen shows now: the full level, in the current orientation.
    const int32_t longSide = std::max(screenWidth, screenHeight);
    const int32_t shortSide = std::min(screenWidth, screenHeight);
    const bool portrait = isPortrait(p->orientation());
    const glm::ivec2 size = portrait ? glm::ivec2(shortSide, longSide) : glm::ivec2(longSide, shortSide);
    // Stays empty when no capture function is set, the size is unknown or the capture fails; all
    // three end in the same warning, before a folder or a file name is made.
    std::optional<engine::render::Image> picture;
    if (captureScreen && size.x > 0 && size.y > 0)
        picture = captureScreen(size);
    if (!picture || picture->empty()) {
        engine::logWarning("Screenshot not taken: the screen could not be captured.");
        return;
    }
    // With an error code the file system calls report failure without throwing, so a full or
    // read-only disk costs the picture and not the application. A folder that already exists is no
    // error.
    std::error_code error;
    const std::filesystem::path folder = p->dataFolder() / "screenshots";
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::logWarning("Screenshot not taken: cannot make " + folder.string() + ": " + error.message());
        return;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(wallClock());
    std::tm local {};
    // localtime_r writes into the caller's own structure, whereas plain localtime uses one shared
    // with other threads.
    localtime_r(&now, &local);
    // A stamp with a four-digit year takes 19 characters and the closing zero, which fits in 32.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string base = "screen_" + std::to_string(picture->width()) + "x"
        + std::to_string(picture->height()) + "_" + stamp;
    // One file per press: a second press within the same second gets "_2", "_3", ...
    std::filesystem::path path;
    {
        // The name is chosen, reserved and handed to its writer under one lock. Looking on the
        // disk alone would not be enough: the file of an earlier press may still be in encoding
        // and not exist yet, and the second picture would take its name.
        std::lock_guard lock(shotLock_);
        for (int n = 1;; ++n) {
            const std::string name = base + (n == 1 ? "" : "_" + std::to_string(n)) + ".png";
            path = folder / name;
            if (!reservedShotNames_.contains(path.string()) && !std::filesystem::exists(path, error))
                break;
        }
        reservedShotNames_.insert(path.string());
        // The main thread only captures; encoding and writing go to a writer joined at quit.
        shotWriters_.emplace_back([image = std::move(*picture), path] {
            // Encoding a whole screen may run out of memory: that loses this file, not the app.
            engine::runCatchingAll("Screenshot writer stopped: ", [&] {
                if (!engine::render::writePng(image, path.string()))
                    engine::logWarning("Screenshot not written: " + path.string());
            });
        });
    }
    // Reached once a writer has been started, so a failed attempt does not block the next press.
    preventScreenShot = true;
}

// Waits for the writers so that no picture is lost at exit; destroying a thread that was not
// joined would end the program. A second call finds an empty list and returns at once, so quitting
// and destruction may both call it.
void HardwareManager::finishScreenshots()
{
    std::vector<std::thread> writers;
    {
        // The list is swapped out under the lock and joined outside it, so the lock is not held
        // for as long as the encoding takes.
        std::lock_guard lock(shotLock_);
        writers.swap(shotWriters_);
    }
    for (auto& t : writers)
        if (t.joinable())
            t.join();
}

void HardwareManager::onApplicationQuit()
{
    stopBenchmark();
    finishScreenshots();
}

void HardwareManager::onDestroy()
{
    // A measuring step on a pool thread uses this object's members, so it has to have ended before
    // the object goes away. After a normal quit this finds nothing left to wait for.
    stopBenchmark();
    finishScreenshots();
    // Clears the shared handle just when it still points here; a newer manager that has taken the
    // place in awake keeps it.
    if (hMStatic.get() == this)
        hMStatic.reset();
}

// ---- the display benchmark ----

namespace {

const char* levelName(Level level)
{
    switch (level) {
    case Level::HIGH:
        return "HIGH";
    case Level::MEDIUM:
        return "MEDIUM";
    case Level::LOW:
        return "LOW";
    case Level::VERY_LOW:
        return "VERY_LOW";
    }
    return "HIGH";
}

// Benchmark steps run on a pool thread, while resolution, overlays and boxes belong to the main
// thread; this carries the work across. Without the queues the step is logged and dropped.
void onMainThreadOrLog(std::function<void()> step)
{
    if (auto* queues = multiThreadManager::MTMStatic.load())
        queues->enqueueActionOnMainThread(std::move(step));
    else
        engine::logError("No work queues: a benchmark step is dropped.");
}

} // namespace

// Finds a level the device can draw fluently: a notice first, then measuring steps in
// FPSActionCheck, then finishBenchmark with a closing box. Off Android the callback gets HIGH at
// once, inside this call, and the resolution is left alone.
void HardwareManager::RunBenchmark(std::function<void(resolutionSetting)> callback)
{
    engine::Platform* p = platform();
    if (!p || p->kind() != engine::PlatformKind::Android) {
        if (callback)
            callback(Level::HIGH);
        return;
    }
    // Two runs at once would stack six overlays and measure each other.
    if (run_ || benchmarkNoticeOpen_) {
        // During measuring the callback joins the running block; while the notice is still open
        // there is no block yet, so it waits in waitingForNotice_ and is moved into the block
        // later. Either way finishBenchmark passes it the result.
        engine::logInfo("A benchmark is already running; this request gets its result.");
        if (callback)
            (run_ ? run_->callbacks : waitingForNotice_).push_back(std::move(callback));
        return;
    }
    // Covers the time between the request and the user's OK, when run_ is still empty; without it
    // a second request would open a second notice.
    benchmarkNoticeOpen_ = true;
    if (callback)
        waitingForNotice_.push_back(std::move(callback));
    engine::Handle<HardwareManager> self(this);
    MessageBoxScript::open(
        object()->scene(),
        [self](Result) {
            auto* h = self.get();
            if (!h)
                return;
            h->benchmarkNoticeOpen_ = false;
            auto block = std::make_shared<benchmarkBlock>();
            block->callbacks = std::move(h->waitingForNotice_);
            // A vector that has been moved from has no guaranteed content, so it is emptied
            // explicitly before the next run uses it.
            h->waitingForNotice_.clear();
            for (int i = 0; i < 3; ++i)
                h->generateGOBench(*block);
            // Set before the first step, so that requests made from here on join this block
            // instead of starting another run.
            h->run_ = block;
            h->FPSActionCheck(block);
        },
        "The application will run a benchmark to determine current resolution. Please wait a few seconds.",
        Box::OK);
}

// Adds one white layer at 0.3 opacity over the whole canvas, above the other windows. Each layer
// makes every covered pixel be blended once more, which is the drawing load being measured. The
// block keeps a handle so that finishBenchmark can remove it.
void HardwareManager::generateGOBench(benchmarkBlock& BB)
{
    engine::Scene& scene = object()->scene();
    scene.build([&] {
        engine::SceneObject* overlay = scene.createUiObject("BenchPanel");
        overlay->setParent(baseCanvas.get(), false);
        auto* rt = overlay->rectTransform();
        rt->setAnchors(glm::vec2(0), glm::vec2(1));
        rt->setOffsetMin(glm::vec2(0));
        rt->setOffsetMax(glm::vec2(0));
        auto* canvas = overlay->addComponent<engine::Canvas>();
        canvas->setOverrideSorting(true);
        canvas->setSortingOrder(100);
        auto* image = overlay->addComponent<engine::ui::Image>();
        image->setColor({ 1, 1, 1, 0.3f });
        if (auto material = ProjectAssets::current().materialSelector("UI UnLit"))
            image->setMaterial(*material);
        BB.GOListToRemove.emplace_back(overlay);
        return 0;
    });
}

void HardwareManager::FPSActionCheck(std::shared_ptr<benchmarkBlock> resObj)
{
    engine::Platform* p = platform();
    if (!p)
        return;
    engine::Handle<HardwareManager> self(this);
    // The job holds its own share of the lock, flag and counter, so a job that starts after the
    // manager is gone can still read `stopping` and leave without touching the manager.
    std::shared_ptr<BenchmarkLife> life = life_;
    // One measuring step on a pool thread. `this` is used there only between the start
    // check and the end count: quitting stops the waits and waits for that count.
    p->queueWorkItem([self, life, block = std::move(resObj), this] {
        {
            // The flag is tested and the step counted under one lock. If they were apart,
            // stopBenchmark could see a count of zero in between and let the manager be destroyed
            // under a running step.
            std::lock_guard lock(life->lock);
            if (life->stopping)
                return;
            ++life->inFlight;
        }
        // Counts the step out on each way out of the job, early returns and exceptions included; a
        // missed count would leave stopBenchmark waiting for good.
        struct Leave {
            std::shared_ptr<BenchmarkLife> life;
            ~Leave()
            {
                {
                    std::lock_guard lock(life->lock);
                    --life->inFlight;
                }
                life->wake.notify_all();
            }
        } leave { life };
        // Gives true after the full time and false when the wait was cut short by `stopping`;
        // wait_for returns the value of its condition, hence the negation. A set benchmarkSleep
        // replaces the wait, and its result is read the same way.
        auto sleep = [&](std::chrono::milliseconds ms) {
            if (benchmarkSleep)
                return benchmarkSleep(ms);
            std::unique_lock lock(life->lock);
            return !life->wake.wait_for(lock, ms, [&] { return life->stopping; });
        };
        const Level level = block->res;
        onMainThreadOrLog([self, level] {
            if (auto* h = self.get())
                h->setProjectResolution(level);
        });
        // Half a second for the main thread to apply the level before the counters are restarted,
        // so that the frames of the change itself weigh less in the result.
        if (!sleep(std::chrono::milliseconds(500)))
            return;
        accum = 0;
        frames = 0;
        timeleft = updateInterval;
        if (!sleep(std::chrono::milliseconds(2000)))
            return;
        // At HIGH, 24.9 frames per second lead to MEDIUM while 25 end the run; MEDIUM leads to LOW
        // in the same way. LOW is accepted whatever it measures, and VERY_LOW is not among the
        // choices made here.
        if (currentFPS < 25 && (level == Level::HIGH || level == Level::MEDIUM)) {
            block->res = level == Level::HIGH ? Level::MEDIUM : Level::LOW;
            // The next step is started from the main thread through the handle, so the chain
            // breaks off quietly if the manager has gone meanwhile.
            onMainThreadOrLog([self, block] {
                if (auto* h = self.get())
                    h->FPSActionCheck(block);
            });
            return;
        }
        onMainThreadOrLog([self, block] {
            if (auto* h = self.get())
                h->finishBenchmark(block);
        });
    });
}

// Removes the overlays and frees run_ before the box opens, so a new benchmark can be requested
// while the result is still on the screen. The callbacks run when the user closes the box, not
// before.
void HardwareManager::finishBenchmark(std::shared_ptr<benchmarkBlock> block)
{
    for (auto& overlay : block->GOListToRemove)
        if (auto* o = overlay.get())
            o->destroy();
    block->GOListToRemove.clear();
    if (run_ == block)
        run_.reset();
    const Level result = block->res;
    // The box's handler owns the block and a copy of the level and does not use the manager, so
    // the callbacks are still answered if the manager is destroyed first.
    MessageBoxScript::open(
        object()->scene(),
        [block, result](Result) {
            for (auto& callback : block->callbacks)
                if (callback)
                    callback(result);
        },
        std::string("Resolution is set to ") + levelName(result)
            + ". You can change this in the Param dialog from the Edit menu.",
        Box::OK);
}

// Ends the waits of a running step and returns once no step is counted in. The wait gives up the
// lock, which the step needs to count itself out. A step queues work for the main thread without
// waiting for it, so blocking the main thread here cannot lock the two together.
void HardwareManager::stopBenchmark()
{
    std::unique_lock lock(life_->lock);
    life_->stopping = true;
    life_->wake.notify_all();
    // Bounded: every wait of a step ends as soon as `stopping` is set.
    life_->wake.wait(lock, [&] { return life_->inFlight == 0; });
}

// The manager is looked up when the queued action runs, not when the button is pressed, so one
// destroyed in between is simply not found. The callback does nothing because finishBenchmark
// shows the result itself.
void forceBenchmark::RunBenchmark()
{
    if (auto* queues = multiThreadManager::MTMStatic.load())
        queues->enqueueActionOnMainThread(
            [] {
                if (auto* h = HardwareManager::hMStatic.get())
                    h->RunBenchmark([](HardwareManager::resolutionSetting) {});
            },
            5);
}

// ---- the Param dialog's scene ----

namespace {

using engine::ui::TextAnchor;

// Fits an object into a share of its parent with a margin of 4 on each side, so neighbours whose
// anchors touch stand 8 apart.
engine::SceneObject* placed(engine::SceneObject* o, glm::vec2 min, glm::vec2 max)
{
    auto* rt = o->rectTransform();
    rt->setAnchors(min, max);
    rt->setOffsetMin(glm::vec2(4));
    rt->setOffsetMax(glm::vec2(-4));
    return o;
}

engine::ui::Button* dialogButton(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
    const std::string& label, glm::vec2 min, glm::vec2 max)
{
    auto* b = widgets::button(scene, name, parent, label);
    placed(b->object(), min, max);
    b->object()->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_BUTTON_OTHER;
    return b;
}

// The image on the toggle's own object is the clickable ground. The check mark over the left 15
// percent and the label, which starts 40 in, take no pointer hits, so a click on either still
// reaches the toggle.
engine::ui::Toggle* dialogToggle(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
    const std::string& label, glm::vec2 min, glm::vec2 max)
{
    engine::SceneObject* o = placed(scene.createUiObject(name, parent), min, max);
    auto* background = o->addComponent<engine::ui::Image>();
    auto* toggle = o->addComponent<engine::ui::Toggle>();
    toggle->setTargetGraphic(background);
    engine::SceneObject* check = widgets::panel(scene, "Checkmark", o, { 0, 0 }, { 0.15f, 1 });
    auto* mark = check->addComponent<engine::ui::Image>();
    mark->setColor({ 0.3f, 0.6f, 1, 1 });
    mark->setRaycastTarget(false);
    toggle->setGraphic(mark);
    auto* text = widgets::text(scene, "Label", o, label, 20, TextAnchor::MiddleLeft);
    text->object()->rectTransform()->setOffsetMin({ 40, 0 });
    text->setRaycastTarget(false);
    o->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_TOGGLE_BUTTON;
    return toggle;
}

// The content type restricts what can be typed, but an empty or half-typed number can still
// arrive, so the handlers parse the text and check it again.
engine::ui::InputField* dialogField(engine::Scene& scene, const std::string& name,
    engine::SceneObject* parent, engine::ui::ContentType type, glm::vec2 min, glm::vec2 max)
{
    auto* field = widgets::inputField(scene, name, parent);
    placed(field->object(), min, max);
    field->setContentType(type);
    field->object()->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_INPUT_FIELD;
    return field;
}

// Binds through a handle rather than a pointer: a click after the manager has been destroyed finds
// nothing and is ignored.
template <class F> void onClick(engine::ui::Button* b, engine::Handle<HardwareManager> self, F f)
{
    b->onClick.addListener([self, f] {
        if (auto* h = self.get())
            f(*h);
    });
}

} // namespace

// Builds the manager and the hidden dialog, stores the widgets the methods above use, and connects
// their events. The dialog is shown later by Init, which also fills the fields and the skin list.
HardwareManager* HardwareManager::create(engine::Scene& scene)
{
    HardwareManager* hm = nullptr;
    scene.build([&] {
        hm = scene.createObject("HardwareManagerGO")->addComponent<HardwareManager>();
        engine::Handle<HardwareManager> self(hm);
        engine::SceneObject* canvas = scene.find("Canvas");
        hm->baseCanvas = engine::Handle<engine::SceneObject>(canvas);
        if (auto* allView = scene.find("allView"))
            hm->allviewRT = engine::Handle<engine::RectTransform>(allView->rectTransform());

        engine::SceneObject* root
            = widgets::panel(scene, "ParamShadingPanel", canvas, glm::vec2(0), glm::vec2(1));
        widgets::windowLayer(*root, windowOrder::window);
        root->addComponent<engine::ui::Image>()->setColor({ 0, 0, 0, 0.6f });
        engine::SceneObject* window = widgets::panel(scene, "Window", root, { 0.1f, 0.05f }, { 0.9f, 0.95f });
        window->addComponent<engine::ui::Image>()->setColor({ 0.95f, 0.95f, 0.95f, 1 });
        window->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_BACKGROUND;
        auto* title = widgets::text(scene, "WindowTitle", window, "Param", 30, TextAnchor::MiddleCenter);
        placed(title->object(), { 0, 0.9f }, { 1, 1 });
        title->object()->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_TITLE_TEXT;
        hm->ParamShadingPanel = engine::Handle<engine::SceneObject>(root);

        // Left column: resolution, skin, grid. Right column: ports and orientation.
        auto* reso = dialogButton(scene, "ResolutionButton", window, "", { 0, 0.78f }, { 0.5f, 0.88f });
        // The text inside the button is kept, not the button. start goes from this text to its
        // parent to disable the button, so the text has to stay its direct child.
        auto* caption = reso->object()->findPart("Text")->getComponent<engine::ui::Text>();
        caption->setText("High");
        hm->resolutionButton = engine::Handle<engine::ui::Text>(caption);
        engine::SceneObject* resoList
            = placed(scene.createUiObject("ResoHiddenPanel", window), { 0, 0.38f }, { 0.5f, 0.78f });
        hm->ResoHiddenPanel = engine::Handle<engine::SceneObject>(resoList);
        // Both lists lie over the dialog's rows and take the dialog's own ground, so that no
        // skin shows the rows through them or pale text on a white list.
        resoList->addComponent<engine::ui::Image>();
        resoList->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_BACKGROUND;
        // Captions and operations are matched by index, so a change to the order of one list must
        // be made in the other as well.
        const char* levels[] = { "High", "Medium", "Low", "Very low" };
        void (HardwareManager::*levelOps[])()
            = { &HardwareManager::SetResolutionHigh, &HardwareManager::SetResolutionMedium,
                  &HardwareManager::SetResolutionLow, &HardwareManager::SetResolutionVeryLow };
        // Each level takes a quarter of the list from the top down: "Medium", at index 1, lies
        // between 0.5 and 0.75 of the height.
        for (int i = 0; i < 4; ++i) {
            auto* b = dialogButton(scene, std::string(levels[i]) + "Button", resoList, levels[i],
                { 0, 1 - (i + 1) * 0.25f }, { 1, 1 - i * 0.25f });
            auto op = levelOps[i];
            onClick(b, self, [op](HardwareManager& h) { (h.*op)(); });
        }
        resoList->setActive(false);
        // The list opens over the skin button and the grid row below it, so it is drawn
        // and hit above them, as the skin list is.
        onClick(reso, self, [](HardwareManager& h) {
            if (auto* list = h.ResoHiddenPanel.get()) {
                list->setActive(!list->activeSelf());
                list->setAsLastSibling();
            }
        });

        auto* skin = dialogButton(scene, "SkinButton", window, "", { 0, 0.66f }, { 0.5f, 0.76f });
        hm->currentSkinText = engine::Handle<engine::ui::Text>(
            skin->object()->findPart("Text")->getComponent<engine::ui::Text>());
        engine::SceneObject* skinList = scene.createUiObject("SkinHiddenPanel", window);
        auto* skinRect = skinList->rectTransform();
        // Both anchors lie at the lower edge of the skin button and the pivot is at the top, so
        // the list hangs from the button and grows downwards when rebuildSkinList sets its height.
        skinRect->setAnchors({ 0, 0.66f }, { 0.5f, 0.66f });
        skinRect->setPivot({ 0.5f, 1 });
        skinRect->setSizeDelta({ 0, 2 });
        skinList->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 1 });
        skinList->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_BACKGROUND;
        auto* skinColumn = skinList->addComponent<engine::ui::VerticalLayoutGroup>();
        skinColumn->setPadding({ 2, 2, 2, 0 });
        // The list grows 30 for each skin: the buttons share that height, a new object's
        // default size would stack them far past the list.
        skinColumn->setChildForceExpandHeight(true);
        skinColumn->setChildControlHeight(true);
        hm->SkinHiddenPanel = engine::Handle<engine::SceneObject>(skinList);
        skinList->setActive(false);
        onClick(skin, self, [](HardwareManager& h) {
            if (auto* list = h.SkinHiddenPanel.get()) {
                list->setActive(!list->activeSelf());
                list->setAsLastSibling();
            }
        });

        auto* grid = dialogToggle(scene, "GridOnToggle", window, "Grid", { 0, 0.54f }, { 0.25f, 0.64f });
        hm->gridOnToggle = engine::Handle<engine::ui::Toggle>(grid);
        grid->onValueChanged.addListener([self](bool) {
            if (auto* h = self.get())
                h->SetGridOn();
        });
        auto* step = dialogField(scene, "GridStepInputField", window, engine::ui::ContentType::DecimalNumber,
            { 0.25f, 0.54f }, { 0.5f, 0.64f });
        hm->gridStepInputField = engine::Handle<engine::ui::InputField>(step);
        step->onEndEdit.addListener([self](const std::string&) {
            if (auto* h = self.get())
                h->SetGridStep();
        });

        const char* portNames[] = { "ClientPortInputField", "ServerPortInputField" };
        for (int i = 0; i < 2; ++i) {
            // The client row runs from 0.88 down to 0.78 and the server row from 0.76 down to
            // 0.66, level with the resolution and skin buttons on the left.
            const float top = 0.88f - i * 0.12f;
            auto* field = dialogField(scene, portNames[i], window, engine::ui::ContentType::IntegerNumber,
                { 0.5f, top - 0.1f }, { 0.8f, top });
            const bool client = i == 0;
            (client ? hm->clientPortInputfield : hm->serverPortInputfield)
                = engine::Handle<engine::ui::InputField>(field);
            // `client` is copied into the listener because the loop variable is gone by the time
            // the user finishes editing.
            field->onEndEdit.addListener([self, client](const std::string&) {
                if (auto* h = self.get())
                    client ? h->SetClientPort() : h->SetServerPort();
            });
            auto* reset = dialogButton(scene, client ? "DefaultClientPortButton" : "DefaultServerPortButton",
                window, "Default", { 0.8f, top - 0.1f }, { 1, top });
            onClick(reset, self, [client](HardwareManager& h) {
                client ? h.SetDefaultClientPort() : h.SetDefaultServerPort();
            });
        }

        engine::SceneObject* orientations
            = placed(scene.createUiObject("Orientations", window), { 0.5f, 0.3f }, { 1, 0.64f });
        auto* group = orientations->addComponent<engine::ui::ToggleGroup>();
        const char* orientationNames[]
            = { "FreeOrientationToggle", "PortraitOrientationToggle", "LandscapeOrientationToggle" };
        const char* orientationLabels[] = { "Free", "Portrait", "Landscape" };
        for (int i = 0; i < 3; ++i) {
            auto* t = dialogToggle(scene, orientationNames[i], orientations, orientationLabels[i],
                { 0, 1 - (i + 1) / 3.0f }, { 1, 1 - i / 3.0f });
            t->setGroup(group);
            // A reference, so that the assignment below fills the manager's own field; a copy
            // would leave the three toggles unset, and the handlers would read them as off.
            engine::Handle<engine::ui::Toggle>& slot = i == 0 ? hm->freeOrientationToggle
                : i == 1                                      ? hm->portraitOrientationToggle
                                                              : hm->landscapeOrientationToggle;
            slot = engine::Handle<engine::ui::Toggle>(t);
            // The new value is not passed on, since the handlers ask their toggle themselves. The
            // calls without an argument pick the overloads for a user's choice, which save the
            // settings.
            t->onValueChanged.addListener([self, i](bool) {
                auto* h = self.get();
                if (!h)
                    return;
                if (i == 0)
                    h->SetFreeOrientation();
                else if (i == 1)
                    h->SetPortraitOrientation();
                else
                    h->SetLandscapeOrientation();
            });
        }

        auto* bench
            = dialogButton(scene, "BenchmarkButton", window, "Benchmark", { 0, 0.02f }, { 0.3f, 0.12f });
        auto* rerun = bench->object()->addComponent<forceBenchmark>();
        engine::Handle<forceBenchmark> rerunHandle(rerun);
        bench->onClick.addListener([rerunHandle] {
            if (auto* f = rerunHandle.get())
                f->RunBenchmark();
        });
        auto* quit = dialogButton(scene, "QuitButton", window, "Quit", { 0.35f, 0.02f }, { 0.65f, 0.12f });
        onClick(quit, self, [](HardwareManager& h) { h.Close(); });
        auto* close = dialogButton(scene, "CloseButton", window, "Close", { 0.7f, 0.02f }, { 1, 0.12f });
        // Closing hides the dialog and changes nothing else: edits have taken effect as they were
        // made, so there is nothing to confirm or undo.
        onClick(close, self, [](HardwareManager& h) {
            if (auto* panel = h.ParamShadingPanel.get())
                panel->setActive(false);
        });
        root->setActive(false);
        return 0;
    });
    return hm;
}

} // namespace shell
