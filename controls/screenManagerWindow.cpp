// The screen settings window, its template, and the button that opens it.
#include "controls/screenManagerWindow.h"

#include "controls/LiveControlProject.h"
#include "controls/ScreenManager.h"
#include "documents/resources/resource.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"
#include "shell/ProjectAssets.h"
#include "shell/ProjectScreens.h"
#include "shell/ToggleSelectorScript.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"

#include <charconv>
#include <sstream>

namespace {

// Builds the screen settings window, opens it and runs it until OK or Cancel. editScreens
// instantiates the template and hands the project's screen records to LoadWindow, which copies
// them, finds the widgets by name and makes a row per screen. Choosing a row makes its copy the
// current one, and the field handlers write straight into that copy. OK passes the copies to
// ProjectScreens if the same project is still loaded; Cancel drops them. The part names in the
// template and in LoadWindow must agree, since a missing part is skipped without a message.
template <class T> T* partOf(engine::SceneObject* root, const char* name)
{
    engine::SceneObject* o = root ? root->findPart(name) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
}

// The screen number of a row text "Screen <n>": the second blank-separated word.
std::optional<std::int32_t> screenNumberOf(const std::string& text)
{
    std::istringstream words(text);
    std::string first, second;
    if (!(words >> first >> second))
        return std::nullopt;
    // The whole second word must be a number: "Screen 4" gives 4, while "Screen 4x" stops before
    // the end and gives nothing, as does a text of one word.
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(second.data(), second.data() + second.size(), n);
    if (ec != std::errc() || end != second.data() + second.size())
        return std::nullopt;
    return n;
}

} // namespace

// Meant to run once per window, since each call adds its listeners and rows again.
void screenManagerWindow::LoadWindow(const std::vector<networkLayer::screenData>& list)
{
    engine::SceneObject* root = object();
    imagePreviewImage = partOf<engine::ui::Image>(root, "ImagePreview");
    InputFieldScreenNameIF = partOf<engine::ui::InputField>(root, "InputFieldScreenName");
    ToggleActiveParticlesToggle = partOf<engine::ui::Toggle>(root, "ToggleActiveParticles");
    toggleTopBar = partOf<engine::ui::Toggle>(root, "ToggleTopBar");
    // Kept before any row is chosen, because a choice replaces the preview's sprite and this one
    // is shown again for screens without a usable background.
    if (auto* preview = imagePreviewImage.get())
        nothingSprite = preview->sprite();
    engine::Handle<screenManagerWindow> self(this);
    if (auto* field = InputFieldScreenNameIF.get())
        field->onEndEdit.addListener([self](const std::string& v) {
            if (auto* w = self.get())
                w->nameChanged(v);
        });
    if (auto* t = ToggleActiveParticlesToggle.get())
        t->onValueChanged.addListener([self](bool v) {
            if (auto* w = self.get())
                w->particleEnabledChanged(v);
        });
    if (auto* t = toggleTopBar.get())
        t->onValueChanged.addListener([self](bool v) {
            if (auto* w = self.get())
                w->ToggleTopBarChanged(v);
        });
    // Remembers which project the records came from; OKClick compares it with the one loaded then.
    if (LiveControlProject* project = LiveControlProject::instance)
        openedFor = project->loadedProjectKey();

    // Edits go to copies, so closing with Cancel leaves the caller's records as they were.
    SDList.clear();
    for (const auto& record : list)
        SDList.push_back(record.Copy());

    engine::SceneObject* content = root->findPart("ContentPanel");
    auto* group = content ? content->getComponent<engine::ui::ToggleGroup>() : nullptr;
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    ScreenManager* screens = ScreenManager::SCMStatic.get();
    // Walking the numbers instead of the list puts the rows in order whatever the list's order:
    // records 3 and 1 give "Screen 1", then "Screen 3". Two records with one number share a row. A
    // record outside 1 to 6 gets no row but stays in SDList, so OK still passes it on.
    for (std::int32_t n = 1; n <= 6 && content && prefabs; ++n) {
        bool exists = false;
        for (const auto& r : SDList)
            exists = exists || r->screenID == n;
        if (!exists)
            continue;
        engine::SceneObject* row = prefabs->ToggleSelector.instantiate(scene());
        auto* script = row ? row->getComponent<shell::ToggleSelectorScript>() : nullptr;
        if (!script)
            continue;
        row->setParent(content, false);
        row->transform().setLocalScale(glm::vec3(1));
        // The row's text doubles as its key: onScreenToggleChange reads the number back out of it,
        // so changing this wording means changing screenNumberOf too.
        script->LoadToggle(
            "Screen " + std::to_string(n), { 0, 0, 0, 1 },
            [self](bool on, const std::string& text) {
                if (auto* w = self.get())
                    w->onScreenToggleChange(on, text);
            },
            group);
        // Switched on after LoadToggle has been given the callback, so the selection can fill the
        // fields. Until a row is chosen there is no current record, and the change handlers ignore
        // input.
        if (screens && screens->isScreenActive(n))
            script->setIsOn(true);
    }
    // Joins a button to a member function through a handle, so a click arriving after the window
    // is gone calls nothing.
    auto bind = [&](const char* name, void (screenManagerWindow::*fn)()) {
        if (auto* b = partOf<engine::ui::Button>(root, name))
            b->onClick.addListener([self, fn] {
                if (auto* w = self.get())
                    (w->*fn)();
            });
    };
    bind("ButtonSelectBackground", &screenManagerWindow::changeBackground);
    bind("OKButton", &screenManagerWindow::OKClick);
    bind("CancelButton", &screenManagerWindow::cancelClick);
    shell::raiseWindow(*root);
}

void screenManagerWindow::onScreenToggleChange(bool on, const std::string& text)
{
    // A change of row also reports the one switched off; just the row switched on loads the
    // fields.
    if (!on)
        return;
    // Setting the toggles below can run this window's own change handlers. While loading is set
    // they leave the records alone, so showing a screen is not taken for an edit.
    loading = true;
    std::shared_ptr<networkLayer::screenData> found;
    // The first record with the number wins, and found shares it with SDList, so later edits reach
    // the list that OK stores.
    if (auto n = screenNumberOf(text))
        for (const auto& r : SDList)
            if (r->screenID == *n) {
                found = r;
                break;
            }
    auto* preview = imagePreviewImage.get();
    auto* field = InputFieldScreenNameIF.get();
    auto* particles = ToggleActiveParticlesToggle.get();
    auto* topBar = toggleTopBar.get();
    if (found) {
        currentlySelectedScreenSD = found;
        shell::ProjectAssets& assets = shell::ProjectAssets::current();
        std::shared_ptr<engine::Sprite> sprite;
        // An absent background is treated as an empty name. "default" selects the built-in
        // background, and other names are looked up among the project's resources; if neither
        // yields a sprite, the preview falls back to nothingSprite.
        const std::string background = found->background.value_or(std::string());
        if (background == "default") {
            sprite = assets.spriteSelector(ScreenManager::defaultBackgroundName);
        } else if (auto r = assets.getSelectedResource(background)) {
            sprite = r->sprite;
        }
        if (preview)
            preview->setSprite(sprite ? sprite : nothingSprite);
        if (field)
            field->setTextWithoutNotify(found->name.value_or(std::string()));
        if (particles)
            particles->setIsOn(found->enableParticles);
        if (topBar)
            topBar->setIsOn(found->enableTopBar);
    } else {
        if (preview)
            preview->setSprite(nothingSprite);
        if (field)
            field->setTextWithoutNotify("ERROR");
        if (particles)
            particles->setIsOn(false);
        if (topBar)
            topBar->setIsOn(true);
    }
    loading = false;
}

void screenManagerWindow::nameChanged(const std::string& value)
{
    // Writes into the record shared with SDList, so nothing has to be collected from the fields on
    // OK or when another row is chosen.
    if (!loading && currentlySelectedScreenSD)
        currentlySelectedScreenSD->name = value;
}

void screenManagerWindow::particleEnabledChanged(bool value)
{
    if (!loading && currentlySelectedScreenSD)
        currentlySelectedScreenSD->enableParticles = value;
}

void screenManagerWindow::ToggleTopBarChanged(bool value)
{
    if (!loading && currentlySelectedScreenSD)
        currentlySelectedScreenSD->enableTopBar = value;
}

void screenManagerWindow::changeBackground()
{
    if (!currentlySelectedScreenSD)
        return;
    // The picker receives the shared record and the preview's handle, so it works with the same
    // copy that OK stores.
    if (IImagePicker* picker = IImagePicker::instance)
        picker->activateWindow(currentlySelectedScreenSD, imagePreviewImage, 26, false);
}

void screenManagerWindow::OKClick()
{
    LiveControlProject* project = LiveControlProject::instance;
    const auto now = project ? project->loadedProjectKey() : std::nullopt;
    // The records are stored only into the project they were read from. Opened for one project
    // with another loaded now, or none, the keys differ and the edits are dropped with a warning.
    // If no project was loaded at opening, the window just closes.
    if (openedFor && now == openedFor) {
        // ProjectScreens is given plain values, so it shares no record with this window.
        std::vector<networkLayer::screenData> list;
        for (const auto& r : SDList)
            list.push_back(*r);
        if (shell::ProjectScreens* screens = shell::ProjectScreens::instance)
            screens->updateScreens(list);
    } else if (openedFor) {
        engine::logWarning(
            "screen settings: the project they were opened for is no longer loaded; nothing stored");
    }
    // The window closes whether or not the records were stored.
    object()->destroy();
}

void screenManagerWindow::cancelClick()
{
    object()->destroy();
}

shell::ObjectTemplate screenManagerWindowTemplate()
{
    namespace widgets = shell::widgets;
    shell::ObjectTemplate t;
    t.name = "ScreenManagerShadingPanel";
    // Runs for each instantiation and only lays out widgets; the listeners and rows come later,
    // from LoadWindow.
    t.build = [](engine::Scene& scene) {
        using Skin = shell::UISkin::skinType;
        auto skinned
            = [](engine::SceneObject* o, Skin type) { o->addComponent<shell::UISkin>()->type = type; };
        engine::SceneObject* root = scene.createUiObject("ScreenManagerShadingPanel");
        // Anchors from 0 to 1 with no extra size make the dimmed layer cover its whole parent. The
        // same pairing below makes each widget fill exactly its anchor rectangle, so the layout
        // scales with the window.
        root->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
        root->rectTransform()->setSizeDelta(glm::vec2(0));
        shell::widgets::windowLayer(*root, shell::windowOrder::window);
        root->addComponent<engine::ui::Image>()->setColor({ 0, 0, 0, 0.6f });
        // Sits on the root because editScreens looks for it there and LoadWindow searches for the
        // parts from its own object downwards.
        root->addComponent<screenManagerWindow>();
        engine::SceneObject* window = widgets::panel(scene, "Window", root, { 0.15f, 0.1f }, { 0.85f, 0.9f });
        window->addComponent<engine::ui::Image>()->setColor({ 0.92f, 0.92f, 0.92f, 1 });
        skinned(window, Skin::WINDOW_BACKGROUND);
        engine::SceneObject* content
            = widgets::panel(scene, "ContentPanel", window, { 0.03f, 0.2f }, { 0.35f, 0.95f });
        auto* list = content->addComponent<engine::ui::VerticalLayoutGroup>();
        // The rows keep their own height: they carry no preferred height the list could use.
        list->setChildControlHeight(false);
        list->setChildControlWidth(true);
        list->setChildForceExpandHeight(false);
        list->setSpacing(6);
        // LoadWindow takes the group from this panel and gives it to each row, tying the rows
        // together as one choice.
        content->addComponent<engine::ui::ToggleGroup>();
        engine::SceneObject* preview
            = widgets::panel(scene, "ImagePreview", window, { 0.4f, 0.55f }, { 0.97f, 0.95f });
        preview->addComponent<engine::ui::Image>();
        auto* name = widgets::inputField(scene, "InputFieldScreenName", window);
        name->object()->rectTransform()->setAnchors({ 0.4f, 0.42f }, { 0.97f, 0.5f });
        name->object()->rectTransform()->setSizeDelta(glm::vec2(0));
        skinned(name->object(), Skin::WINDOW_INPUT_FIELD);
        // Each toggle is 0.07 of the window high, starting at y: the particles toggle spans 0.32
        // to 0.39 and the top bar one 0.23 to 0.30, leaving a gap of 0.02 between them.
        auto toggle = [&](const char* n, const char* label, float y) {
            engine::SceneObject* o = widgets::panel(scene, n, window, { 0.4f, y }, { 0.97f, y + 0.07f });
            // Clear, but it takes the taps on the label too.
            o->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 0 });
            auto* box = widgets::panel(scene, "Background", o, glm::vec2(0), { 0.12f, 1 });
            auto* boxImage = box->addComponent<engine::ui::Image>();
            boxImage->setColor({ 1, 1, 1, 1 });
            auto* mark = widgets::panel(scene, "Checkmark", box, { 0.2f, 0.2f }, { 0.8f, 0.8f });
            auto* markImage = mark->addComponent<engine::ui::Image>();
            markImage->setColor({ 0.2f, 0.2f, 0.2f, 1 });
            auto* tg = o->addComponent<engine::ui::Toggle>();
            // The box is the graphic that reacts to the pointer, and the mark is the one that
            // shows the on state.
            tg->setTargetGraphic(boxImage);
            tg->setGraphic(markImage);
            auto* text = widgets::text(scene, "Label", o, label, 20, engine::ui::TextAnchor::MiddleLeft);
            text->object()->rectTransform()->setAnchors({ 0.15f, 0 }, { 1, 1 });
            text->object()->rectTransform()->setSizeDelta(glm::vec2(0));
            text->setColor({ 0, 0, 0, 1 });
            skinned(o, Skin::WINDOW_CHECK_BOX);
        };
        toggle("ToggleActiveParticles", "Particles", 0.32f);
        toggle("ToggleTopBar", "Top bar", 0.23f);
        auto button = [&](const char* n, const char* label, glm::vec2 min, glm::vec2 max, Skin type) {
            auto* b = widgets::button(scene, n, window, label);
            b->object()->rectTransform()->setAnchors(min, max);
            b->object()->rectTransform()->setSizeDelta(glm::vec2(0));
            skinned(b->object(), type);
        };
        button("ButtonSelectBackground", "Background", { 0.4f, 0.12f }, { 0.7f, 0.2f },
            Skin::WINDOW_BUTTON_OTHER);
        button("OKButton", "OK", { 0.55f, 0.02f }, { 0.75f, 0.1f }, Skin::WINDOW_BUTTON_OK);
        button("CancelButton", "Cancel", { 0.77f, 0.02f }, { 0.97f, 0.1f }, Skin::WINDOW_BUTTON_CANCEL);
        return root;
    };
    return t;
}

screenManagerWindow* screensButtonScript::editScreens()
{
    // The two neighbouring blocks are hidden first, so they are closed even when the window cannot
    // be opened.
    if (auto* o = resolutionBlock.get())
        o->setActive(false);
    if (auto* o = skinBlock.get())
        o->setActive(false);
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    if (!prefabs || !prefabs->ScreenManagerShadingPanel) {
        engine::logError("screen settings: no window template");
        return nullptr;
    }
    engine::SceneObject* root = prefabs->ScreenManagerShadingPanel.instantiate(scene());
    auto* window = root ? root->getComponent<screenManagerWindow>() : nullptr;
    if (!window)
        return nullptr;
    // Parented before LoadWindow, which ends by raising the window and so needs it in its final
    // place.
    if (auto* parent = canvasTransform.get())
        root->setParent(parent, false);
    std::vector<networkLayer::screenData> list;
    // Without ProjectScreens the list stays empty, and the window opens with no rows.
    if (shell::ProjectScreens* screens = shell::ProjectScreens::instance)
        list = screens->getCurrentScreenDataList();
    window->LoadWindow(list);
    return window;
}
