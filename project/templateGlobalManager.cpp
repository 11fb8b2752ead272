// The project manager's life, project loading and unloading, project queries and screens.
#include "project/templateGlobalManager.h"

#include "actions/actionServices.h"
#include "connection/ILoadedProject.h"
#include "connection/networkLayer.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/ScreenButtonParam.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "link/multiThreadManager.h"
#include "project/LoadedProjectSeam.h"
#include "project/ProjectActionControls.h"
#include "project/ProjectBlockHolder.h"
#include "project/ProjectControlPalette.h"
#include "project/ProjectJoystickAllocator.h"
#include "project/ProjectSetterTargets.h"
#include "project/ResourceRegistrySeam.h"
#include "project/controlTypeTable.h"
#include "shell/IEditModeSwitch.h"
#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"
#include "shell/UISkin.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr const char* kReloadQuestion
    = "This project is currently loaded. Do you wish to reload the current project? "
      "If you choose yes, all modification will be lost.";
constexpr const char* kParentMissing
    = "ERROR! The current project cannot be fully loaded: parent panel missing.";

// The order in which tags are listed: letters compared without case first, then a lower-case
// letter before its upper-case form; the same on every machine, whatever its locale.
bool tagBefore(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    const std::string& x = a ? *a : std::string();
    const std::string& y = b ? *b : std::string();
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int cx = std::tolower(static_cast<unsigned char>(x[i]));
        const int cy = std::tolower(static_cast<unsigned char>(y[i]));
        if (cx != cy)
            return cx < cy;
    }
    if (x.size() != y.size())
        return x.size() < y.size();
    for (std::size_t i = 0; i < n; ++i)
        if (x[i] != y[i])
            return std::islower(static_cast<unsigned char>(x[i])) != 0;
    return false;
}

std::string joinIDs(const std::vector<std::int32_t>& ids)
{
    std::string out;
    for (std::int32_t id : ids) {
        if (!out.empty())
            out += ", ";
        out += std::to_string(id);
    }
    return out;
}

void setInteractable(const engine::Handle<engine::ui::Button>& button)
{
    if (auto* b = button.get())
        b->setInteractable(true);
}

} // namespace

std::vector<std::int32_t> templateGlobalManager::makeMeshLayers()
{
    std::vector<std::int32_t> layers;
    for (std::int32_t layer = 10; layer <= 32; ++layer)
        layers.push_back(layer);
    return layers;
}

void templateGlobalManager::awake()
{
    TGMStatic.publish(this);
    shell::ProjectScreens::instance = this;
    LiveControlProject::instance = this;
    MultiSwitchProject::instance = this;
    IAssignmentPanel::instance = this;
    shell::ProjectAssets::instance = this;
    engine::Engine* running = engine();
    builtIn = std::make_unique<shell::BuiltInAssets>(running ? &running->assets() : nullptr, &scene());
    allFonts = engine::ui::FontLibrary::names();
    allMaterials = shell::BuiltInAssets::materialNames();
    if (running)
        allSprites = running->assets().names<engine::Sprite>();
    loadedSeam
        = std::make_shared<project::LoadedProjectSeam>(engine::Handle<templateGlobalManager>(this), names);
    networkLayer::ILoadedProject::instance.install(loadedSeam);
    controlsSeam = std::make_shared<project::ProjectActionControls>(
        engine::Handle<templateGlobalManager>(this), views);
    networkLayer::actionServices::setControls(controlsSeam);
    setterSeam = std::make_shared<project::ProjectSetterTargets>(views);
    networkLayer::ISetterTargets::instance.install(setterSeam);
    blockSeam = std::make_shared<project::ProjectBlockHolder>(engine::Handle<templateGlobalManager>(this));
    networkLayer::IActionBlockHolder::instance.install(blockSeam);
    registrySeam = std::make_shared<project::ResourceRegistrySeam>(
        resourceMailbox, engine::Handle<templateGlobalManager>(this));
    networkLayer::IResourceRegistry::instance.install(registrySeam);
    gatherVideoClips();
    joystickSeam
        = std::make_shared<project::ProjectJoystickAllocator>(engine::Handle<templateGlobalManager>(this));
    networkLayer::IJoystickAllocator::instance.install(joystickSeam);
    paletteSeam
        = std::make_shared<project::ProjectControlPalette>(engine::Handle<templateGlobalManager>(this));
    networkLayer::IControlPalette::instance.install(paletteSeam);
    publishView();
}

void templateGlobalManager::start()
{
    // The canvas may be made after the manager in the same build.
    if (!Canvas_)
        Canvas_ = builtIn->Canvas();
    if (allVideoClips.empty())
        gatherVideoClips();
}

void templateGlobalManager::onDestroy()
{
    TGMStatic.withdraw(this);
    if (networkLayer::ILoadedProject::instance.load() == loadedSeam)
        networkLayer::ILoadedProject::instance.install(nullptr);
    if (networkLayer::IResourceRegistry::instance.load() == registrySeam)
        networkLayer::IResourceRegistry::instance.install(nullptr);
    if (networkLayer::actionServices::controls() == controlsSeam)
        networkLayer::actionServices::setControls(nullptr);
    if (networkLayer::ISetterTargets::instance.load() == setterSeam)
        networkLayer::ISetterTargets::instance.install(nullptr);
    if (networkLayer::IActionBlockHolder::instance.load() == blockSeam)
        networkLayer::IActionBlockHolder::instance.install(nullptr);
    if (networkLayer::IJoystickAllocator::instance.load() == joystickSeam)
        networkLayer::IJoystickAllocator::instance.install(nullptr);
    if (networkLayer::IControlPalette::instance.load() == paletteSeam)
        networkLayer::IControlPalette::instance.install(nullptr);
    if (shell::ProjectScreens::instance == this)
        shell::ProjectScreens::instance = nullptr;
    if (LiveControlProject::instance == this)
        LiveControlProject::instance = nullptr;
    if (MultiSwitchProject::instance == this)
        MultiSwitchProject::instance = nullptr;
    if (IAssignmentPanel::instance == this)
        IAssignmentPanel::instance = nullptr;
    if (shell::ProjectAssets::instance == this)
        shell::ProjectAssets::instance = nullptr;
}

shell::PrefabManager* templateGlobalManager::prefabs() const
{
    if (auto* o = prefabManager.get())
        if (auto* pm = o->getComponent<shell::PrefabManager>())
            return pm;
    return shell::PrefabManager::PMStatic.get();
}

void templateGlobalManager::showMessage(std::string message)
{
    shell::MessageBoxScript::open(
        scene(), nullptr, std::move(message), shell::MessageBoxScript::MessageBoxButtons::OK);
}

void templateGlobalManager::setCurrentTemplate(std::shared_ptr<networkLayer::template_> project)
{
    std::lock_guard lock(names->lock);
    currentlyLoadedTemplate = project;
    names->loaded = std::move(project);
}

std::optional<std::string> templateGlobalManager::selectedGameName() const
{
    return networkLayer::selectedGameName();
}

void templateGlobalManager::sendProjectLoadedNotices(const networkLayer::template_& project)
{
    networkLayer::Component* nl = networkLayer::NLStatic.load();
    if (!nl)
        return;
    sendModeResynchs(*nl, static_cast<std::int32_t>(project.type));
    nl->sendRealJoyRemapApplyRules(getCurrentTemplateName(), getCurrentTemplateGameName());
    nl->sendProjectLoaded(getCurrentTemplateName(), getCurrentTemplateGameName());
}

void templateGlobalManager::enableModeInCurrentTemplate(networkLayer::joyCtrlMode mode)
{
    if (!currentlyLoadedTemplate)
        return;
    std::int32_t bits = static_cast<std::int32_t>(currentlyLoadedTemplate->type);
    switch (mode) {
    case networkLayer::joyCtrlMode::VJOY:
        bits |= 1;
        break;
    case networkLayer::joyCtrlMode::TARVIC:
        bits |= 2;
        break;
    case networkLayer::joyCtrlMode::KEYBOARD:
    case networkLayer::joyCtrlMode::MOUSE:
        bits |= 4;
        break;
    default:
        break;
    }
    currentlyLoadedTemplate->type = static_cast<networkLayer::templateType>(bits);
    if (networkLayer::Component* nl = networkLayer::NLStatic.load())
        sendModeResynchs(*nl, bits);
}

void templateGlobalManager::sendModeResynchs(networkLayer::Component& nl, std::int32_t modeBits)
{
    if (modeBits & 1)
        nl.sendVJoyResynch();
    if (modeBits & 2)
        nl.sendEMResynch();
    if (modeBits & 4)
        nl.sendSetGameWindowToForeground(getCurrentTemplateGameName());
}

void templateGlobalManager::setTopBarButtonsInteractable()
{
    setInteractable(GameSelectionButton);
    setInteractable(ProjectsButton);
    setInteractable(saveProjectButton);
}

void templateGlobalManager::forceCloseEditWindows()
{
    if (editWindows) {
        editWindows->forceCloseEditTextPanel();
        editWindows->forceCloseScreenButtonEditParam();
    }
}

void templateGlobalManager::destroyRegisteredObjects()
{
    // The positions of the palette's switch are registered but belong to the palette: they
    // stay, with their records, for the switch's drop as a control.
    std::vector<GOInfos> kept;
    for (GOInfos& entry : allGOList)
        if (auto* o = entry.GO.get()) {
            if (const auto* drag = o->getComponentInChildren<DragPanel>(true); drag && drag->isTemplate) {
                kept.push_back(std::move(entry));
                continue;
            }
            o->destroy();
        }
    allGOList = std::move(kept);
}

// ---- Loading.

void templateGlobalManager::loadSpecifiedTemplate(std::shared_ptr<networkLayer::template_> project,
    bool forceLoad, const networkLayer::template_::ReadReport* readReport)
{
    if (!project) {
        engine::logError("loadSpecifiedTemplate: no project to load");
        return;
    }
    if (!forceLoad && isTemplateLoaded()) {
        const auto loadedName = getCurrentTemplateName();
        const auto selectedGame = selectedGameName();
        if (selectedGame && project->gameName && *selectedGame == *project->gameName && project->name
            && loadedName && *project->name == *loadedName) {
            // One question at a time: a newer upload of the same project replaces the one
            // waiting for the answer.
            tmpTemplate = std::move(project);
            if (reloadBox)
                return;
            engine::Handle<templateGlobalManager> self(this);
            auto* box = shell::MessageBoxScript::open(
                scene(),
                [self](shell::MessageBoxScript::MessageBoxResult result) {
                    if (auto* m = self.get())
                        m->isForceLoadCallback(static_cast<int>(result));
                },
                kReloadQuestion, shell::MessageBoxScript::MessageBoxButtons::YesNo);
            reloadBox = box ? engine::Handle<engine::Component>(box) : engine::Handle<engine::Component>();
            if (!box)
                tmpTemplate.reset();
            return;
        }
    }
    loadNow(std::move(project), readReport);
}

void templateGlobalManager::isForceLoadCallback(int result)
{
    reloadBox.reset();
    // Nothing waits when the waiting project was loaded or dropped since the box opened.
    if (!tmpTemplate)
        return;
    auto waiting = std::move(tmpTemplate);
    tmpTemplate.reset();
    if (result == static_cast<int>(shell::MessageBoxScript::MessageBoxResult::YES)) {
        if (SM)
            SM->setLoadOnScreenNextLoad(SM->getActiveScreenIndex());
        loadNow(std::move(waiting), nullptr);
        return;
    }
    if (isTemplateLoaded())
        setTopBarButtonsInteractable();
}

void templateGlobalManager::loadNow(
    std::shared_ptr<networkLayer::template_> project, const networkLayer::template_::ReadReport* readReport)
{
    // Any other load drops a project that waits for the reload answer.
    tmpTemplate.reset();
    ++loadGeneration;
    setTopBarButtonsInteractable();
    forceCloseEditWindows();

    setCurrentTemplate(project);
    destroyRegisteredObjects();
    ctrlID = 0;

    if (readReport && readReport->skippedChildren() > 0)
        showMessage(std::to_string(readReport->skippedChildren())
            + " elements of this project could not be read and were left out. Saving the project will drop "
              "them.");

    project::loadOrderReport report;
    std::unique_ptr<loadOrderPerScreen> tree = project::getLoadOrder(*project, report);
    if (report.unplaced > 0) {
        if (auto* queues = multiThreadManager::MTMStatic.load())
            queues->enqueueActionOnMainThread([this, self = engine::Handle<templateGlobalManager>(this)] {
                if (self)
                    showMessage(kParentMissing);
            });
        else
            showMessage(kParentMissing);
    }
    if (!report.duplicateIDs.empty())
        engine::logWarning("Controls sharing an ID with one placed before them were not built, IDs: "
            + joinIDs(report.duplicateIDs));
    if (!report.offScreenIDs.empty())
        engine::logWarning("Controls naming a screen outside 1 to 6 were placed on screen 1, IDs: "
            + joinIDs(report.offScreenIDs));
    if (report.tooDeep > 0)
        engine::logWarning("Project \"" + project->name.value_or("") + "\": " + std::to_string(report.tooDeep)
            + " controls nested deeper than " + std::to_string(project::kMaxPanelDepth)
            + " panels were left out");

    holdViews = true;
    if (tree) {
        std::vector<std::int32_t> unbuildable;
        project::walkLoadOrder(*tree, [&](loadOrderBlock& node) {
            templateCtrl& ctrl = *node.ctrl;
            const project::controlTypeOps* ops = project::controlTypeTable::find(ctrl.type);
            if (!ops) {
                unbuildable.push_back(ctrl.ID);
                return;
            }
            engine::SceneObject* GO = (this->*ops->create)(node.ctrl, false);
            if (!GO)
                return;
            setParent(GO, ctrl);
            registerControl(GO, node.ctrl);
            (this->*ops->load)(GO, ctrl);
            ctrlID = std::max<std::int64_t>(ctrlID, ctrl.ID);
        });
        if (!unbuildable.empty())
            engine::logWarning(
                "Controls of a type that cannot be built were left out, IDs: " + joinIDs(unbuildable));
    }

    ctrlID = ctrlID + 1;
    lists = project;
    std::int64_t highestBlock = 0;
    for (const auto& b : allActionBlocks())
        if (b)
            highestBlock = std::max<std::int64_t>(highestBlock, b->ID);
    actionID = highestBlock + 1;
    refilePaletteBlocks();
    resetJoystickCtrl();
    holdViews = false;
    publishView();
    rebuildEMCategories();

    Edit::pickMode = false;
    Edit::setPickCallback(nullptr);
    if (MBS)
        MBS->postProcessEditMode();
    if (project->screenDataList.empty())
        for (std::int32_t n = 1; n <= 6; ++n)
            project->screenDataList.push_back(networkLayer::screenData::GetDefaultScreen(n));
    if (SM)
        SM->loadScreenData(project->screenDataList);
    if (grid)
        grid->setGrid(project->gridOn, project->gridStep);

    applyButtonLook(editButton.get(), project->editCustomButton, project->editButtonText,
        project->editFontName, project->editButtonFontSize, project->editButtonFontStyle,
        project->editButtonFontAutoresize, project->editButtonBackgroundColor, project->editButtonFontColor,
        project->editButtonTexture, "Edit");
    applyButtonLook(showTopBarButton.get(), project->ShowTopBarCustomButton, project->ShowTopBarText,
        project->ShowTopBarFontName, project->ShowTopBarButtonFontSize, project->ShowTopBarButtonFontStyle,
        project->ShowTopBarButtonFontAutoresize, project->ShowTopBarButtonBackgroundColor,
        project->ShowTopBarButtonFontColor, project->ShowTopBarButtonTexture, "");
    publishView();

    // A step whose load was replaced or cleared before it ran must neither tell the server
    // about a project that is not loaded nor raise OnProjectLoaded early.
    const std::uint64_t generation = loadGeneration;
    engine::Handle<templateGlobalManager> self(this);
    auto step = [self, generation, project] {
        templateGlobalManager* m = self.get();
        if (!m || m->loadGeneration != generation || m->currentlyLoadedTemplate != project)
            return;
        m->sendProjectLoadedNotices(*project);
        m->OnProjectLoaded.emit(true);
    };
    if (SM)
        SM->activateAllControls(std::move(step));
    else
        step();
    if (auto editSwitch = shell::IEditModeSwitch::instance.load())
        editSwitch->forceEditModeOff();
}

void templateGlobalManager::applyButtonLook(engine::ui::Button* button, bool custom,
    const std::optional<std::string>& text, const std::optional<std::string>& fontName, std::int32_t fontSize,
    networkLayer::FontStyle fontStyle, bool autoresize, documents::Color background,
    documents::Color fontColor, const std::optional<std::string>& texture, const char* defaultText)
{
    if (!button)
        return;
    engine::SceneObject* o = button->object();
    auto* label = o->getComponentInChildren<engine::ui::Text>(true);
    auto* image = o->getComponentInChildren<engine::ui::Image>(true);
    auto* skin = o->getComponentInChildren<shell::UISkin>(true);
    if (skin) {
        // A custom look is the project's own; the skin paints the default one.
        skin->updateColor = !custom;
        skin->updateSkin = !custom;
        skin->updateFillCenter = !custom;
    }
    if (auto* param = o->getComponentInChildren<ScreenButtonParam>(true))
        param->customButton = custom;
    if (custom) {
        if (label)
            label->setText(text.value_or(""));
        if (image) {
            image->setFillCenter(true);
            image->setColor({ background.r, background.g, background.b, background.a });
            if (texture)
                if (auto res = getSelectedResource(*texture); res && res->sprite)
                    image->setSprite(res->sprite);
        }
        if (label) {
            if (fontName)
                if (auto font = fontSelector(*fontName))
                    label->setFont(*font);
            label->setColor({ fontColor.r, fontColor.g, fontColor.b, fontColor.a });
            label->setFontStyle(static_cast<engine::ui::FontStyle>(static_cast<std::int32_t>(fontStyle)));
            label->setFontSize(fontSize);
            label->setResizeTextForBestFit(autoresize);
        }
        return;
    }
    if (label) {
        label->setFont("Arial");
        label->setText(defaultText);
        label->setFontStyle(engine::ui::FontStyle::Normal);
        label->setResizeTextForBestFit(true);
    }
    // The repaint-only skin list brings every skinned widget back to the skin's look.
    auto instructions = getResourceXml("SkinInstructions");
    shell::UISkin::loadXml(instructions.get());
}

void templateGlobalManager::rebuildEMCategories()
{
    categorizedEMDescriptor.clear();
    for (const EMPtr& d : EMDescriptor()) {
        if (!d)
            continue;
        const std::string category = d->category.value_or("");
        auto it = std::find_if(categorizedEMDescriptor.begin(), categorizedEMDescriptor.end(),
            [&](const auto& c) { return c.first == category; });
        if (it == categorizedEMDescriptor.end())
            it = categorizedEMDescriptor.insert(categorizedEMDescriptor.end(), { category, {} });
        it->second.push_back(d);
    }
    for (auto& [category, tags] : categorizedEMDescriptor)
        std::stable_sort(tags.begin(), tags.end(),
            [](const EMPtr& a, const EMPtr& b) { return tagBefore(a->EMTag, b->EMTag); });
}

std::unique_ptr<templateGlobalManager::loadOrderPerScreen> templateGlobalManager::getLoadOrder(
    const networkLayer::template_& project)
{
    project::loadOrderReport report;
    return project::getLoadOrder(project, report);
}

templateGlobalManager::loadOrderBlock* templateGlobalManager::getLoadBlockWithID(
    std::int32_t ID, loadOrderPerScreen& tree)
{
    return project::getLoadBlockWithID(ID, tree);
}

bool templateGlobalManager::setParent(engine::SceneObject* GO, templateCtrl& ctrl)
{
    if (!GO)
        return false;
    if (auto* rt = GO->rectTransform()) {
        rt->setOffsetMin(glm::vec2(0));
        rt->setOffsetMax(glm::vec2(0));
    }
    auto put = [&](engine::SceneObject* parent) {
        GO->setParent(parent, false);
        GO->setAsLastSibling();
        return true;
    };
    if (ctrl.onPanelID != -1) {
        for (const GOInfos& e : allGOList) {
            engine::SceneObject* panel = e.GO.get();
            if (!panel || e.data->type != networkLayer::ctrlType::PANEL || e.data->ID != ctrl.onPanelID)
                continue;
            auto* ext = panel->getComponentInChildren<PanelExtendedFunc>(true);
            engine::SceneObject* content = ext ? ext->contentPanel.get() : nullptr;
            if (!content) {
                engine::logError("Panel " + std::to_string(e.data->ID) + " has no content panel");
                return false;
            }
            put(content);
            if (ctrl.type == networkLayer::ctrlType::TOGGLE_BUTTON)
                if (auto* toggle = GO->getComponentInChildren<engine::ui::Toggle>(true))
                    if (auto* group = panel->getComponentInChildren<engine::ui::ToggleGroup>(true);
                        group && group->enabled())
                        toggle->setGroup(group);
            return true;
        }
        return false;
    }
    if (ctrl.onSlider2DID != -1 || ctrl.onMeshRenderer3DID != -1 || ctrl.onMultiSwitchRendererID != -1) {
        // The first registry entry that a link names decides, as the walk meets them.
        for (const GOInfos& e : allGOList) {
            engine::SceneObject* container = e.GO.get();
            const project::controlTypeOps* ops
                = container ? project::controlTypeTable::find(e.data->type) : nullptr;
            if (!ops || !ops->containerLink || !ops->innerContainer
                || ctrl.*(ops->containerLink) != e.data->ID)
                continue;
            engine::SceneObject* inner = ops->innerContainer(container);
            return inner ? put(inner) : false;
        }
        return false;
    }
    engine::SceneObject* screen = SM ? SM->screen(ctrl.screen) : nullptr;
    if (!screen)
        return false;
    return put(screen);
}

void templateGlobalManager::clearCurrentTemplate()
{
    tmpTemplate.reset();
    ++loadGeneration;
    setCurrentTemplate(nullptr);
    destroyRegisteredObjects();
    ctrlID = 0;
    allActionBlocks().clear();
    actionID = 0;
    refilePaletteBlocks();
    resetJoystickCtrl();
    if (SM) {
        std::vector<std::shared_ptr<networkLayer::screenData>> defaults;
        for (std::int32_t n = 1; n <= 6; ++n)
            defaults.push_back(networkLayer::screenData::GetDefaultScreen(n));
        SM->loadScreenData(defaults);
    }
    EMDescriptor().clear();
    categorizedEMDescriptor.clear();
    if (grid)
        grid->setGrid(true, 20);
    forceCloseEditWindows();
    publishView();
}

// ---- Project queries.

bool templateGlobalManager::isTemplateLoaded() const
{
    return names->isLoaded();
}

std::optional<std::string> templateGlobalManager::getCurrentTemplateName() const
{
    return names->name();
}

std::optional<std::string> templateGlobalManager::getCurrentTemplateGameName() const
{
    return names->gameName();
}

bool templateGlobalManager::updateCurrentTemplateName(std::optional<std::string> name)
{
    return names->setName(std::move(name));
}

bool templateGlobalManager::updateCurrentTemplateGameName(std::optional<std::string> gameName)
{
    return names->setGameName(std::move(gameName));
}

networkLayer::templateType templateGlobalManager::getCurrentTemplateType() const
{
    return currentlyLoadedTemplate ? currentlyLoadedTemplate->type
                                   : static_cast<networkLayer::templateType>(0);
}

bool templateGlobalManager::isTemplateSupportMode(networkLayer::joyCtrlMode mode) const
{
    const auto m = static_cast<std::int32_t>(mode);
    if (!currentlyLoadedTemplate || m < 0 || m > 4)
        return false;
    const auto bits = static_cast<std::int32_t>(currentlyLoadedTemplate->type);
    switch (mode) {
    case networkLayer::joyCtrlMode::NULL_:
        return true;
    case networkLayer::joyCtrlMode::VJOY:
        return (bits & 1) != 0;
    case networkLayer::joyCtrlMode::TARVIC:
        return (bits & 2) != 0;
    default:
        return (bits & 4) != 0;
    }
}

templateGlobalManager::EMPtr templateGlobalManager::getEMDataOfEM(const std::string& tag) const
{
    for (const EMPtr& d : lists->EMDescriptor)
        if (d && d->EMTag && *d->EMTag == tag)
            return d;
    return nullptr;
}

// ---- Screens.

void templateGlobalManager::updateScreens(const std::vector<networkLayer::screenData>& list)
{
    if (!currentlyLoadedTemplate)
        return;
    auto& screens = currentlyLoadedTemplate->screenDataList;
    screens.clear();
    for (const auto& s : list)
        screens.push_back(std::make_shared<networkLayer::screenData>(s));
    if (screens.empty())
        for (std::int32_t n = 1; n <= 6; ++n)
            screens.push_back(networkLayer::screenData::GetDefaultScreen(n));
    if (SM)
        SM->loadScreenData(screens);
}

std::vector<networkLayer::screenData> templateGlobalManager::getCurrentScreenDataList()
{
    std::vector<networkLayer::screenData> out;
    if (!currentlyLoadedTemplate) {
        for (std::int32_t n = 1; n <= 6; ++n)
            out.push_back(*networkLayer::screenData::GetDefaultScreen(n));
        return out;
    }
    auto& screens = currentlyLoadedTemplate->screenDataList;
    if (screens.empty())
        for (std::int32_t n = 1; n <= 6; ++n)
            screens.push_back(networkLayer::screenData::GetDefaultScreen(n));
    for (const auto& s : screens)
        if (s)
            out.push_back(*s);
    return out;
}

void templateGlobalManager::SetAnchor(engine::RectTransform& rt)
{
    engine::RectTransform* parent = rt.parentRect();
    const glm::vec2 size = parent ? parent->size() : glm::vec2(0);
    // A parent without size would give infinite or NaN anchors, which a save would then
    // write into the record.
    if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y))
        return;
    glm::vec2 min = rt.anchorMin() + rt.offsetMin() / size;
    glm::vec2 max = rt.anchorMax() + rt.offsetMax() / size;
    const std::string& parentName = rt.object()->parent()->name();
    static const char* const screens[] = { "Screen1Panel", "Screen2Panel", "Screen3Panel", "Screen4Panel",
        "Screen5Panel", "Screen6Panel", "allView" };
    if (std::find(std::begin(screens), std::end(screens), parentName) != std::end(screens)) {
        if (min.x <= 0) {
            max.x -= min.x;
            min.x = 0;
        }
        if (max.x - min.x > 1)
            max.x = min.x + 1;
        if (min.x >= 0.95f) {
            max.x -= min.x - 0.95f;
            min.x = 0.95f;
        }
        if (max.y >= 1) {
            min.y -= max.y - 1;
            max.y = 1;
        }
        if (max.y - min.y > 1)
            min.y = max.y - 1;
        if (max.y <= 0.05f) {
            min.y += 0.05f - max.y;
            max.y = 0.05f;
        }
    }
    rt.setAnchors(min, max);
    rt.setOffsetMin(glm::vec2(0));
    rt.setOffsetMax(glm::vec2(0));
}

void templateGlobalManager::setAnchorOfAllControls()
{
    for (const GOInfos& e : allGOList)
        if (auto* o = e.GO.get())
            if (auto* rt = o->rectTransform())
                SetAnchor(*rt);
}

// ---- Asset lookups.

std::unique_ptr<pugi::xml_document> templateGlobalManager::getResourceXml(std::string_view xmlName)
{
    return builtIn ? builtIn->getResourceXml(xmlName) : nullptr;
}

std::shared_ptr<engine::Sprite> templateGlobalManager::spriteSelector(std::string_view name)
{
    return builtIn ? builtIn->spriteSelector(name) : nullptr;
}

std::optional<std::string> templateGlobalManager::fontSelector(std::string_view name)
{
    return builtIn ? builtIn->fontSelector(name) : std::nullopt;
}

std::optional<std::string> templateGlobalManager::materialSelector(std::string_view name)
{
    return builtIn ? builtIn->materialSelector(name) : std::nullopt;
}

engine::SceneObject* templateGlobalManager::Canvas()
{
    if (auto* c = Canvas_.get())
        return c;
    return builtIn ? builtIn->Canvas() : nullptr;
}

std::vector<engine::SceneObject*> templateGlobalManager::controlsOfType(networkLayer::ctrlType type)
{
    std::vector<engine::SceneObject*> out;
    for (const GOInfos& g : getAllControlsOfType(type))
        if (engine::SceneObject* GO = g.GO.get())
            out.push_back(GO);
    return out;
}

std::optional<std::pair<std::string, std::string>> templateGlobalManager::loadedProjectKey()
{
    if (!currentlyLoadedTemplate)
        return std::nullopt;
    return std::pair { getCurrentTemplateGameName().value_or(std::string()),
        getCurrentTemplateName().value_or(std::string()) };
}
