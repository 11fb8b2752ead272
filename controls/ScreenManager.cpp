// Applying screen records, switching screens, the activation step after a load, and the top bar.
#include "controls/ScreenManager.h"

#include "controls/LiveControlProject.h"
#include "controls/ScreenButtonParam.h"
#include "controls/Slider2D.h"
#include "documents/resources/resource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/gfx/Texture2D.h"
#include "link/multiThreadManager.h"
#include "shell/ProjectAssets.h"
#include "shell/ProjectScreens.h"
#include "shell/UISkin.h"

#include <algorithm>

namespace {

// What the server commands ask of the screens.
class ScreensSeam : public networkLayer::IScreens {
public:
    // Holds a handle, so commands that arrive after the manager has gone still get an answer.
    explicit ScreensSeam(engine::Handle<ScreenManager> manager)
        : manager(std::move(manager))
    { }
    // 0 stands both for no manager and for no screen shown.
    std::int32_t getActiveScreenIndex() override
    {
        ScreenManager* m = manager.get();
        return m ? m->getActiveScreenIndex() : 0;
    }
    // Stored unchecked in a static, so it works without a manager. activateAllControls() checks
    // the range when it uses the number.
    void loadOnScreenNextLoad(std::int32_t n) override { ScreenManager::loadOnScreenNextLoad = n; }

private:
    engine::Handle<ScreenManager> manager;
};

// Screen numbers run from 1 to 6 while the arrays start at 0, so a number must pass here before n
// - 1 is used as an index.
bool valid(std::int32_t n)
{
    return n >= 1 && n <= 6;
}

} // namespace

void ScreenManager::awake()
{
    // Set in awake() because ScreenButtonParam copies it in its own start().
    SCMStatic = engine::Handle<ScreenManager>(this);
    serverSeam = std::make_shared<ScreensSeam>(SCMStatic);
    networkLayer::IScreens::instance.install(serverSeam);
}

void ScreenManager::onDestroy()
{
    // Withdraws only its own seam: if another manager has installed one since, that one stays.
    if (networkLayer::IScreens::instance.load() == serverSeam)
        networkLayer::IScreens::instance.install(nullptr);
}

// Drawn once and then found again among the engine's assets by its name. Without an engine each
// call draws a new one.
std::shared_ptr<engine::Sprite> ScreenManager::builtInBackground(engine::Scene& scene)
{
    engine::Engine* e = engine::Engine::current();
    if (e)
        if (auto found = e->assets().find<engine::Sprite>(defaultBackgroundName))
            return found;
    (void)scene;
    // A dark blue night sky, brighter towards the horizon.
    auto texture = std::make_shared<engine::Texture2D>(64, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            // Runs from 98 at y = 0 down to 20 at y = 39, which gives colours from (32, 49, 98) to
            // (6, 10, 20), all within a byte.
            const auto t = static_cast<std::uint8_t>(20 + (39 - y) * 2);
            texture->setPixel(
                x, y, { static_cast<std::uint8_t>(t / 3), static_cast<std::uint8_t>(t / 2), t, 255 });
        }
    auto sprite = engine::Sprite::create(texture);
    sprite->setName(defaultBackgroundName);
    if (e)
        e->assets().add<engine::Sprite>(defaultBackgroundName, sprite, true);
    return sprite;
}

void ScreenManager::start()
{
    for (int i = 0; i < 6; ++i)
        if (auto* s = screen[static_cast<std::size_t>(i)].get())
            s->setActive(i == 0);
    if (auto* b = background.get()) {
        backgroundSpriteRenderer = b->getComponent<engine::ui::Image>();
        backgroundRatio = b->getComponent<engine::ui::AspectRatioFitter>();
    }
    if (auto* img = backgroundSpriteRenderer.get()) {
        // A sprite set on the background image takes precedence as the default; the drawn one only
        // fills a gap.
        if (!img->sprite())
            img->setSprite(builtInBackground(scene()));
        defaultSprite = img->sprite();
    }
    // Gives every screen a background before the default records load, since those replace entries
    // one at a time.
    backgroundScreen.fill(defaultSprite);
    showBackground(backgroundScreen[0]);
    if (loadDefaultRecordsOnStart) {
        std::vector<std::shared_ptr<networkLayer::screenData>> defaults;
        for (std::int32_t n = 1; n <= 6; ++n)
            defaults.push_back(networkLayer::screenData::GetDefaultScreen(n));
        loadScreenData(defaults);
    }
}

double ScreenManager::frameClock() const
{
    return engine() ? engine()->time().time() : 0.0;
}

double ScreenManager::fixedClock() const
{
    return engine() ? engine()->time().fixedTime() : 0.0;
}

// Looks first among the project's resources, then the built-in sprites, and falls back to the
// default for an unknown name. The result is null if start() found no background image to take a
// default from.
std::shared_ptr<engine::Sprite> ScreenManager::backgroundSprite(const std::string& name) const
{
    if (name == "default")
        return defaultSprite;
    shell::ProjectAssets& assets = shell::ProjectAssets::current();
    // A resource of that name without an image falls through to the built-in sprites.
    if (auto r = assets.getSelectedResource(name); r && r->sprite)
        return r->sprite;
    if (auto s = assets.spriteSelector(name))
        return s;
    return defaultSprite;
}

void ScreenManager::showBackground(const std::shared_ptr<engine::Sprite>& sprite)
{
    if (auto* img = backgroundSpriteRenderer.get())
        img->setSprite(sprite);
    // The fitter needs the new picture's proportions or it would be stretched: 64 by 40 gives 1.6.
    // A height of 0 is left out to avoid dividing by it.
    if (auto* fitter = backgroundRatio.get(); fitter && sprite && sprite->rect().height > 0)
        fitter->setAspectRatio(
            static_cast<float>(sprite->rect().width) / static_cast<float>(sprite->rect().height));
}

void ScreenManager::setParticles(bool on)
{
    if (auto* p = screenParticleSystem.get())
        p->setActive(on);
}

// Null records and numbers outside 1 to 6 are skipped. If two records name the same screen the
// later one wins, and screens not in the list keep what they had.
void ScreenManager::loadScreenData(const std::vector<std::shared_ptr<networkLayer::screenData>>& list)
{
    for (const auto& record : list)
        if (record && valid(record->screenID))
            backgroundScreen[static_cast<std::size_t>(record->screenID - 1)]
                = SetScreenData(record, record->screenID);
}

// Needs a record that is not null and n from 1 to 6; neither is checked here. The sprite is
// returned, not stored: the caller must put it in backgroundScreen, or the next switch to this
// screen shows the old one.
std::shared_ptr<engine::Sprite> ScreenManager::SetScreenData(
    const std::shared_ptr<networkLayer::screenData>& record, std::int32_t n)
{
    const networkLayer::screenData& data = *record;
    const auto i = static_cast<std::size_t>(n - 1);
    auto sprite = backgroundSprite(data.background.value_or(std::string()));
    engine::ui::Text* text = screenButtonText[i].get();
    if (text)
        text->setText(data.name.value_or(std::string()));
    // Kept for ChangeActiveScreen(), which applies them when the screen is next shown.
    enableParticuleSystemOnScreen[i] = data.enableParticles;
    enableTopBarOnScreen[i] = data.enableTopBar;
    engine::SceneObject* s = screen[i].get();
    // The background, particles and top bar are shared by all screens, so only the visible
    // screen's record may touch them now.
    if (s && s == getActiveScreen()) {
        showBackground(sprite);
        setParticles(data.enableParticles);
        EnableTopBar(data.enableTopBar);
    }
    shell::UISkin* skin = nullptr;
    if (auto* img = screenButtonImage[i].get()) {
        skin = img->getComponentInChildren<shell::UISkin>(true);
        // The button shares the record itself, so the look editor works on the same object.
        if (auto* param = img->getComponentInChildren<ScreenButtonParam>(true))
            param->screenDataCurent = record;
    }
    // A custom look is kept from the skin's repaints; a skinned one is repainted now.
    if (skin) {
        skin->updateColor = !data.customButton;
        skin->updateSkin = !data.customButton;
        skin->updateFillCenter = !data.customButton;
    }
    // The font for a skinned button. A custom one takes its record's font, and a name that finds
    // no font leaves the label's font as it is.
    std::string fontName = "Arial";
    if (data.customButton) {
        if (auto* img = screenButtonImage[i].get()) {
            img->setFillCenter(true);
            const auto& c = data.buttonBackgroundColor;
            img->setColor({ c.r, c.g, c.b, c.a });
            if (data.buttonTexture)
                if (auto r = shell::ProjectAssets::current().getSelectedResource(*data.buttonTexture);
                    r && r->sprite)
                    img->setSprite(r->sprite);
        }
        if (text) {
            const auto& c = data.buttonFontColor;
            text->setColor({ c.r, c.g, c.b, c.a });
            text->setFontSize(data.buttonFontSize);
            text->setFontStyle(static_cast<engine::ui::FontStyle>(static_cast<int>(data.buttonFontStyle)));
            text->setResizeTextForBestFit(data.buttonFontAutoresize);
            // A fitted label grows no larger than the record's size and shrinks no further
            // than a size that reads.
            text->setResizeTextMaxSize(data.buttonFontSize);
            // A record size below legibleLabelSize lowers the minimum with it, so the minimum
            // never exceeds the maximum.
            text->setResizeTextMinSize(std::min(legibleLabelSize, data.buttonFontSize));
        }
        fontName = data.fontName.value_or(std::string());
    } else {
        if (text) {
            // Undoes the style and fit that an earlier custom look may have left on the label.
            text->setFontStyle(engine::ui::FontStyle::Normal);
            text->setResizeTextForBestFit(true);
        }
        // Only this button's skin flags changed, so only its look needs the skin again.
        if (skin)
            shell::UISkin::repaintAll(*skin->object());
    }
    if (text)
        if (auto font = shell::ProjectAssets::current().fontSelector(fontName))
            text->setFont(*font);
    return sprite;
}

// The bar and the button that brings it back take turns. HiddeTopBarre() lets them overlap
// briefly.
void ScreenManager::setTopBarShown(bool shown)
{
    if (auto* bar = topbarRT.get())
        bar->setActive(shown);
    if (auto* button = showTopBarButton.get())
        button->setActive(!shown);
}

void ScreenManager::EnableTopBar(bool show)
{
    setTopBarShown(show);
    engine::RectTransform* view = allView ? allView->rectTransform() : nullptr;
    const float h = topbarRT && topbarRT->rectTransform() ? topbarRT->rectTransform()->rect().size.y : 0.0f;
    // Lowers the top edge of the view by the bar's height, so a bar 60 high gives an offset of
    // -60. Without the bar the view fills the full height.
    if (view)
        view->setOffsetMax(show ? glm::vec2(0, -h) : glm::vec2(0));
    // Records the screen's setting, not what is visible now: ShowTopBar() leaves it set, and
    // update() runs the hide timers only while it is set.
    topBarHidden = !show;
    deselectHideTopBarReq = false;
}

// Null changes nothing. Otherwise all six go off before the given one comes on, so two are not
// left showing.
void ScreenManager::ChangeActiveScreen(engine::SceneObject* screenObject)
{
    if (!screenObject)
        return;
    for (auto& s : screen)
        if (s)
            s->setActive(false);
    screenObject->setActive(true);
    if (resetFPS)
        resetFPS();
    for (std::size_t i = 0; i < 6; ++i)
        if (screenObject->name() == "Screen" + std::to_string(i + 1) + "Panel") {
            showBackground(backgroundScreen[i]);
            setParticles(enableParticuleSystemOnScreen[i]);
            EnableTopBar(enableTopBarOnScreen[i]);
            return;
        }
}

void ScreenManager::ChangeActiveScreenIndex(std::int32_t n)
{
    if (valid(n))
        ChangeActiveScreen(screen[static_cast<std::size_t>(n - 1)].get());
}

// Turns all six screens on so that controls on hidden ones become active too, then queues a step
// that goes back to a single screen. Until that step runs, getActiveScreen() reports the first
// screen.
void ScreenManager::activateAllControls(std::function<void()> then)
{
    for (auto& s : screen)
        if (s)
            s->setActive(true);
    std::vector<engine::Handle<Slider2D>> pads;
    if (LiveControlProject* project = LiveControlProject::instance)
        for (engine::SceneObject* GO : project->controlsOfType(networkLayer::ctrlType::SLIDER_2D))
            for (Slider2D* pad : GO->getComponentsInChildren<Slider2D>(true))
                if (pad->object()->parent() == GO) {
                    pad->forceDisplayOfSlidingPanel();
                    // Kept as handles because a pad may be gone by the time the queued step runs.
                    pads.emplace_back(pad);
                }
    // If a second call comes before the first step has run, that step finds 2 where it holds 1 and
    // returns. Its `then` is not called, and the requested screen number is left for the newer
    // step.
    const std::uint64_t generation = ++activationGeneration;
    engine::Handle<ScreenManager> self(this);
    auto step = [self, generation, pads = std::move(pads), then = std::move(then)] {
        ScreenManager* m = self.get();
        // A newer activation replaced this one, or the manager went.
        if (!m || m->activationGeneration != generation)
            return;
        if (LiveControlProject* project = LiveControlProject::instance)
            project->anchorAllControls();
        // Outside 1 to 6 (0 after a reload with no screen shown) all six would stay shown.
        const std::int32_t n = valid(loadOnScreenNextLoad) ? loadOnScreenNextLoad : 1;
        m->ChangeActiveScreenIndex(n);
        // The requested screen counts for one load only.
        loadOnScreenNextLoad = loadOnScreenDefault;
        for (const auto& p : pads)
            if (Slider2D* pad = p.get())
                pad->forceHidingOfSlidingPanel();
        // Runs last, when the right screen is showing and the pads' panels are hidden again.
        if (then)
            then();
    };
    if (multiThreadManager* queues = multiThreadManager::MTMStatic.load())
        queues->enqueueActionOnMainThread(std::move(step), 2);
    else
        engine::logWarning("ScreenManager: no work queues; the activation step is dropped");
}

bool ScreenManager::isScreenActive(std::int32_t n) const
{
    if (!valid(n))
        return false;
    engine::SceneObject* s = screen[static_cast<std::size_t>(n - 1)].get();
    return s && s->activeSelf();
}

// The lowest-numbered active screen, judged by each screen's own flag and not by its parents.
engine::SceneObject* ScreenManager::getActiveScreen() const
{
    for (std::int32_t n = 1; n <= 6; ++n)
        if (isScreenActive(n))
            return screen[static_cast<std::size_t>(n - 1)].get();
    return nullptr;
}

std::int32_t ScreenManager::getActiveScreenIndex() const
{
    for (std::int32_t n = 1; n <= 6; ++n)
        if (isScreenActive(n))
            return n;
    return 0;
}

// Gives six entries even where a screen or label is missing. The name is the text now on the
// navigation button, not one read from a record.
std::vector<ScreenManager::screenBasicData> ScreenManager::getScreenBasicData() const
{
    std::vector<screenBasicData> out;
    out.reserve(6);
    for (std::size_t i = 0; i < 6; ++i) {
        engine::ui::Text* t = screenButtonText[i].get();
        out.push_back({ static_cast<std::int32_t>(i + 1), screen[i], t ? t->text() : std::string() });
    }
    return out;
}

// Direct children only. An object without a parent is turned away first, since its null parent
// would match a screen that is unset or gone.
bool ScreenManager::isParentIsScreen(const engine::SceneObject* GO) const
{
    if (!GO || !GO->parent())
        return false;
    for (const auto& s : screen)
        if (s.get() == GO->parent())
            return true;
    return false;
}

// Leaves the view's offset alone, so on a screen that hides its bar the bar lies over the content.
void ScreenManager::ShowTopBar()
{
    topBarTimeStamp = fixedClock();
    setTopBarShown(true);
}

// Only asks for the hide; update() carries it out 0.25 s later. A press on a top-bar button in
// that time cancels it, so the bar does not vanish under the press.
void ScreenManager::HiddeTopBarre()
{
    deselectHideTopBarReq = true;
    hideTopBarReqTimeStamp = fixedClock();
    if (auto* button = showTopBarButton.get())
        button->setActive(true);
}

void ScreenManager::update()
{
    if (!topBarHidden)
        return;
    // A pending hide is timed on the frame clock, so frames keep coming until it is due.
    if (TimerHideTopBarReq || deselectHideTopBarReq)
        requestFrames();
    const double now = frameClock();
    // The time counts from ShowTopBar(), and a release does not renew it. For a bar shown at 10
    // with a button held from 12 to 20, the hide is already due when the release sets the request.
    if (TimerHideTopBarReq && now >= topBarTimeStamp + 3.0)
        setTopBarShown(false);
    if (deselectHideTopBarReq && now >= hideTopBarReqTimeStamp + 0.25) {
        setTopBarShown(false);
        deselectHideTopBarReq = false;
    }
}

// Gives all six screens one background and particle setting, both here and in the project's
// records. Their top bar settings stay.
void ScreenManager::loadDefaults(const std::string& backgroundSpriteName, bool enableParticles)
{
    enableParticuleSystemOnScreen.fill(enableParticles);
    auto sprite = backgroundSprite(backgroundSpriteName);
    backgroundScreen.fill(sprite);
    if (shell::ProjectScreens* project = shell::ProjectScreens::instance) {
        auto list = project->getCurrentScreenDataList();
        for (auto& record : list) {
            // Saves the name of the sprite actually found, so an unknown name is not written into
            // the records.
            record.background = sprite ? sprite->name() : std::string();
            record.enableParticles = enableParticles;
        }
        // The project manager hands out copies: the changed list goes back through updateScreens.
        project->updateScreens(list);
    }
    // Shows the visible screen again, because a switch is what puts the new background and
    // particles on display. With none visible the first is used.
    engine::SceneObject* visible = getActiveScreen();
    ChangeActiveScreen(visible ? visible : screen[0].get());
}
