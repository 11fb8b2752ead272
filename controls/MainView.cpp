// The main view: screens, background, particle dust, top bar and the screen manager.
#include "controls/MainView.h"

#include "controls/DragSetScreen.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/ScreenButtonParam.h"
#include "controls/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace controls {

namespace {

namespace widgets = shell::widgets;

// Slow motes of light drifting up over the background; seeded, so every run looks alike.
// They move in small steps a few times a second from a routine, so a screen that shows
// them costs a few frames a second instead of keeping the loop at the display rate.
class screenParticles : public engine::Component {
public:
    void start() override
    {
        std::mt19937 random(20261226u);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < 24; ++i) {
            engine::SceneObject* mote = scene().createUiObject("Mote" + std::to_string(i), object());
            auto* rt = mote->rectTransform();
            const glm::vec2 at { unit(random), unit(random) };
            rt->setAnchors(at, at);
            const float size = 3.0f + 4.0f * unit(random);
            rt->setSizeDelta({ size, size });
            mote->addComponent<engine::ui::Image>()->setColor(
                { 0.8f, 0.9f, 1.0f, 0.15f + 0.25f * unit(random) });
            motes.push_back({ mote->handle(), 0.01f + 0.03f * unit(random) });
        }
        started = true;
        onEnable();
    }
    void onEnable() override
    {
        if (started && drift == 0)
            drift = startRoutine(drifting());
    }
    void onDisable() override
    {
        if (drift != 0)
            stopRoutine(drift);
        drift = 0;
    }

private:
    struct mote {
        engine::Handle<engine::SceneObject> object;
        float speed;
    };
    std::vector<mote> motes;
    bool started { false };
    engine::RoutineId drift { 0 };

    static constexpr double stepSeconds = 0.2;

    engine::Routine drifting()
    {
        for (;;) {
            co_await engine::waitSeconds(stepSeconds);
            for (auto& m : motes)
                if (engine::SceneObject* o = m.object.get()) {
                    auto* rt = o->rectTransform();
                    glm::vec2 at = rt->anchorMin();
                    at.y += m.speed * static_cast<float>(stepSeconds);
                    if (at.y > 1.0f)
                        at.y -= 1.0f;
                    rt->setAnchors(at, at);
                }
        }
    }
};

// Asks the screen manager to hide a temporarily shown top bar once the bar loses the selection.
class topBarSelection : public engine::Component,
                        public engine::SelectHandler,
                        public engine::DeselectHandler {
public:
    void onSelect() override { }
    void onDeselect() override
    {
        if (ScreenManager* m = ScreenManager::SCMStatic.get())
            m->HiddeTopBarre();
    }
};

constexpr float labelInset = 5;

engine::SceneObject* stretched(engine::Scene& scene, const std::string& name, engine::SceneObject* parent)
{
    return widgets::panel(scene, name, parent, glm::vec2(0), glm::vec2(1));
}

// Gives the widget on `object` its look from the skin, which 9-slices the sprites of buttons.
void skinned(engine::SceneObject* object, shell::UISkin::skinType type)
{
    if (!object)
        return;
    object->addComponent<shell::UISkin>()->type = type;
    if (auto* image = object->getComponent<engine::ui::Image>();
        image && type != shell::UISkin::skinType::TOP_PANEL)
        image->setType(engine::ui::Image::Type::Sliced);
}

// Keeps the bar's fitted labels at one size, the largest at which every one of them fits its
// button, so that no label stands out larger than its neighbours. It works out the sizes again
// only when a label's text, rectangle or size settings changed since it last looked.
class barLabelSizes : public engine::Component {
public:
    std::vector<engine::Handle<engine::ui::Text>> labels;

    void lateUpdate() override
    {
        std::string seen;
        for (auto& h : labels)
            if (engine::ui::Text* t = h.get()) {
                const glm::vec2 size = t->object()->rectTransform()->rect().size;
                seen += t->text() + '\n' + std::to_string(size.x) + ' ' + std::to_string(size.y) + ' '
                    + std::to_string(t->fontSize()) + ' ' + std::to_string(t->resizeTextMinSize())
                    + (t->resizeTextForBestFit() ? " fit\n" : "\n");
            }
        if (seen == last)
            return;
        last = seen;
        int32_t shared = std::numeric_limits<int32_t>::max();
        for (auto& h : labels)
            if (engine::ui::Text* t = h.get(); t && t->resizeTextForBestFit()) {
                engine::ui::TextSettings own = t->settings();
                own.bestFitMax = t->fontSize();
                const glm::vec2 size = t->object()->rectTransform()->rect().size;
                shared = std::min(shared, engine::ui::layoutText(t->text(), own, size.x, size.y).fontSize);
            }
        for (auto& h : labels)
            if (engine::ui::Text* t = h.get(); t && t->resizeTextForBestFit())
                t->setResizeTextMaxSize(std::max(t->resizeTextMinSize(), std::min(t->fontSize(), shared)));
    }

private:
    std::string last;
};

// A bar label stays on one line inside its button's frame at any window width: it shrinks
// from the size it was built with down to one that still reads.
void fitLabel(engine::ui::Text& text)
{
    text.setHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
    text.setResizeTextForBestFit(true);
    text.setResizeTextMinSize(std::min(ScreenManager::legibleLabelSize, text.fontSize()));
    text.setResizeTextMaxSize(text.fontSize());
    // Clear of the sprite's frame; the skin's margins may widen this, never narrow it.
    auto* rt = text.object()->rectTransform();
    rt->setOffsetMin({ labelInset, 2 });
    rt->setOffsetMax({ -labelInset, -2 });
}

engine::ui::Button* barButton(engine::Scene& scene, const std::string& name, engine::SceneObject* bar,
    float x0, float x1, const std::string& label)
{
    engine::ui::Button* b = widgets::button(scene, name, bar, label);
    auto* rt = b->object()->rectTransform();
    rt->setAnchors({ x0, 0.1f }, { x1, 0.9f });
    rt->setOffsetMin(glm::vec2(0));
    rt->setOffsetMax(glm::vec2(0));
    if (engine::SceneObject* o = b->object()->findChild("Text"))
        if (auto* text = o->getComponent<engine::ui::Text>()) {
            fitLabel(*text);
            if (auto* sizes = bar->getComponent<barLabelSizes>())
                sizes->labels.emplace_back(text);
        }
    return b;
}

} // namespace

ScreenManager* buildMainView(engine::Scene& scene)
{
    engine::SceneObject* canvas = scene.find("Canvas");
    if (!canvas)
        return nullptr;
    constexpr float barHeight = 64.0f;

    engine::SceneObject* background = stretched(scene, "Background", canvas);
    background->addComponent<engine::ui::Image>()->setSprite(ScreenManager::builtInBackground(scene));
    auto* fitter = background->addComponent<engine::ui::AspectRatioFitter>();
    fitter->setAspectMode(engine::ui::AspectMode::EnvelopeParent);
    engine::SceneObject* particles = stretched(scene, "ScreenParticleSystem", canvas);
    particles->addComponent<screenParticles>();

    engine::SceneObject* all = stretched(scene, "allView", canvas);
    all->rectTransform()->setOffsetMax({ 0, -barHeight });
    std::array<engine::SceneObject*, 6> screens {};
    for (int i = 0; i < 6; ++i) {
        screens[static_cast<std::size_t>(i)]
            = stretched(scene, "Screen" + std::to_string(i + 1) + "Panel", all);
        screens[static_cast<std::size_t>(i)]->addComponent<DragSetScreen>();
    }

    engine::SceneObject* bar
        = widgets::panel(scene, "TopBar", canvas, { 0, 1 }, { 1, 1 }, { 0, -barHeight }, glm::vec2(0));
    bar->addComponent<engine::ui::Image>()->setColor({ 0.12f, 0.12f, 0.14f, 0.9f });
    bar->addComponent<topBarSelection>();
    bar->addComponent<barLabelSizes>();
    skinned(bar, shell::UISkin::skinType::TOP_PANEL);

    engine::SceneObject* managerObject = scene.createObject("ScreenManagerGO");
    auto* manager = managerObject->addComponent<ScreenManager>();
    engine::Handle<ScreenManager> handle(manager);
    manager->loadDefaultRecordsOnStart = true;
    manager->allView = all;
    manager->background = background;
    manager->screenParticleSystem = particles;
    manager->topbarRT = bar;
    // Panels make room for this bar in edit mode until the drag manager names its own.
    if (!PanelExtendedFunc::topBar)
        PanelExtendedFunc::topBar = bar;
    for (int i = 0; i < 6; ++i) {
        const auto n = static_cast<std::size_t>(i);
        manager->screen[n] = screens[n];
        const float x0 = 0.01f + 0.095f * static_cast<float>(i);
        engine::ui::Button* b = barButton(scene, "ScreenButton" + std::to_string(i + 1), bar, x0, x0 + 0.09f,
            "Screen " + std::to_string(i + 1));
        skinned(b->object(), shell::UISkin::skinType::TOP_PANEL_SCREEN_BUTTON);
        b->object()->addComponent<ScreenButtonParam>();
        manager->screenButtonImage[n] = b->object()->getComponent<engine::ui::Image>();
        if (engine::SceneObject* label = b->object()->findChild("Text"))
            manager->screenButtonText[n] = label->getComponent<engine::ui::Text>();
        b->onClick.addListener([handle, i] {
            if (ScreenManager* m = handle.get())
                m->ChangeActiveScreenIndex(i + 1);
        });
    }
    // The Edit button has the skin's edit-button look; the window buttons beside it look like
    // the screen buttons.
    using Skin = shell::UISkin::skinType;
    for (auto [name, x0, x1, label, look] :
        { std::tuple { "EditButton", 0.59f, 0.67f, "Edit", Skin::TOP_PANEL_EDIT_BUTTON },
            std::tuple { "GameButton", 0.68f, 0.76f, "Game", Skin::TOP_PANEL_SCREEN_BUTTON },
            std::tuple { "ProjectsButton", 0.77f, 0.87f, "Projects", Skin::TOP_PANEL_SCREEN_BUTTON },
            std::tuple { "SaveButton", 0.88f, 0.98f, "Save", Skin::TOP_PANEL_SCREEN_BUTTON } }) {
        engine::ui::Button* b = barButton(scene, name, bar, x0, x1, label);
        skinned(b->object(), look);
        if (look == Skin::TOP_PANEL_EDIT_BUTTON)
            b->object()->addComponent<ScreenButtonParam>()->isEditbutton = true;
    }

    engine::ui::Button* show = widgets::button(scene, "ShowTopBarButton", canvas, "");
    auto* srt = show->object()->rectTransform();
    srt->setAnchors({ 0.5f, 1 }, { 0.5f, 1 });
    srt->setPivot({ 0.5f, 1 });
    srt->setSizeDelta({ 80, 20 });
    srt->setAnchoredPosition(glm::vec2(0));
    show->object()->setActive(false);
    engine::Handle<engine::SceneObject> barHandle(bar);
    show->onClick.addListener([handle, barHandle] {
        ScreenManager* m = handle.get();
        if (!m)
            return;
        m->ShowTopBar();
        // The bar hides again once something else takes the selection.
        if (engine::Engine* e = engine::Engine::current(); e && barHandle)
            e->pointers().setSelected(barHandle.get());
    });
    manager->showTopBarButton = show->object();

    skinned(show->object(), shell::UISkin::skinType::TOP_PANEL_SCREEN_BUTTON);
    show->object()->addComponent<ScreenButtonParam>()->isShowTopBarButton = true;
    return manager;
}

} // namespace controls
