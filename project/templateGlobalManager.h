// The project manager: the loaded project, its live controls, identifiers and the control factory.
#pragma once

#include "actions/model/actionBlock.h"
#include "controls/LiveControlProject.h"
#include "documents/EMAdditionnalInfos.h"
#include "documents/resources/resource.h"
#include "documents/template_.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "link/publishedInstance.h"
#include "project/GOInfos.h"
#include "project/ProjectSeams.h"
#include "project/RegistryView.h"
#include "project/loadedProjectNames.h"
#include "project/joyDescriptor.h"
#include "project/loadOrder.h"
#include "shell/ProjectAssets.h"
#include "shell/ProjectScreens.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell {
class PrefabManager;
}

namespace networkLayer {
class Component;
class ILoadedProject;
class IActionControls;
class ISetterTargets;
class IActionBlockHolder;
}

// One instance on "templateGlobalManagerGO", published in TGMStatic when it awakes. Main
// thread only, except: the name queries and updates (any thread, under a lock of their
// own), and the published registry view (view(), any thread).
//
// Ownership: the manager keeps the loaded project record; allActionBlocks() and EMDescriptor()
// are that record's own lists, so the registry's changes are the record's. It owns the live
// control objects of allGOList and destroys them on every load and clear.
class templateGlobalManager : public engine::Component,
                             public shell::ProjectScreens,
                             public shell::ProjectAssets,
                             public LiveControlProject {
public:
    using templateCtrl = networkLayer::templateCtrl;
    using CtrlPtr = std::shared_ptr<templateCtrl>;
    using BlockPtr = std::shared_ptr<networkLayer::actionBlock>;
    using EMPtr = std::shared_ptr<networkLayer::EMAdditionnalInfos>;
    using joyDescriptor = project::joyDescriptor;
    using buttonBlock = project::buttonBlock;
    using axisBlock = project::axisBlock;
    using POVBlock = project::POVBlock;
    using controlBlock = project::controlBlock;
    using loadOrderBlock = project::loadOrderBlock;
    using loadOrderPerScreen = project::loadOrderPerScreen;

    using GOInfos = project::GOInfos;
    struct IDChange {
        std::int32_t oldID { 0 };
        std::int32_t newID { 0 };
    };

    static inline publishedInstance<templateGlobalManager> TGMStatic;
    static constexpr const char* keySelectorName = "keySelector";

    templateGlobalManager();
    ~templateGlobalManager() override;

    // Scene references, set when the app is put together.
    engine::Handle<engine::SceneObject> Canvas_;
    engine::Handle<engine::SceneObject> networkLayerGO;
    engine::Handle<engine::SceneObject> prefabManager;
    engine::Handle<engine::ui::Button> editButton;
    engine::Handle<engine::ui::Button> showTopBarButton;
    engine::Handle<engine::ui::Button> GameSelectionButton;
    engine::Handle<engine::ui::Button> ProjectsButton;
    engine::Handle<engine::ui::Button> saveProjectButton;
    // The palette's category panels and the hidden templates it clones (filled by the palette).
    engine::Handle<engine::SceneObject> templatePanelButtons, templatePanelSliders, templatePanelPanels,
        templatePanelPOVs, templatePanelImages, templatePanelTexts, templatePanelAccelero, templatePanelGauges,
        templatePanelPad, templatePanelInventories, templatePanelMousePads, templatePanel3DRenderer, templatePanelAssembly;
    engine::Handle<engine::SceneObject> meshHolderCTRLTemplate, multiSwitchPositionCTRLTemplate;
    engine::Handle<engine::SceneObject> AssignmentContentPanel, presetColorPanel;
    // The subsystems above the manager, behind their seams (null: that step is skipped).
    project::IScreenManager* SM { nullptr };
    project::IEditModeApply* MBS { nullptr };
    project::IEditWindows* editWindows { nullptr };
    project::IGridSettings* grid { nullptr };

    // Raised with true once a loaded project's controls are active.
    engine::Signal<bool> OnProjectLoaded;

    // The loaded project; null when none is.
    std::shared_ptr<networkLayer::template_> currentlyLoadedTemplate;
    // The project waiting for the answer to the reload question.
    std::shared_ptr<networkLayer::template_> tmpTemplate;
    std::vector<GOInfos> allGOList;
    std::map<std::int32_t, joyDescriptor> joystickList { project::makeJoystickList() };
    // The most recent panel made in template form.
    engine::Handle<engine::SceneObject> panelCTRLTemplate;
    // The resource registry, by exact name, and the name lists that serve it.
    std::map<std::string, std::shared_ptr<networkLayer::resource>> allResources;
    std::string underScore { "_" };
    std::vector<std::string> spriteNameToExclude { "UIButtonCorner_0", "Arrowdown", "ArrowRight", "Checkmark",
        "InputFieldBackground", "background_shadow", "lock locked", "lock unlocked" };
    // The built-in fonts, sprites and materials by name, gathered when the manager is made.
    std::vector<std::string> allFonts, allSprites, allMaterials;
    // Render layers free for 3D model controls, and the lock that guards the pool.
    std::vector<std::int32_t> MeshLayer { makeMeshLayers() };
    std::mutex MeshLayerLock;

    // The project's action blocks and tag descriptors: the loaded record's own lists.
    std::vector<BlockPtr>& allActionBlocks() { return lists->actionBlockList; }
    std::vector<EMPtr>& EMDescriptor() { return lists->EMDescriptor; }
    using EMCategories = std::vector<std::pair<std::string, std::vector<EMPtr>>>;
    // The descriptors by category, categories in order of first appearance.
    EMCategories categorizedEMDescriptor;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // ---- Loading and unloading.
    // The skipped-children count of the reader, when it counted any, is told to the user
    // once at load: saving the project drops what was left out.
    void loadSpecifiedTemplate(std::shared_ptr<networkLayer::template_> project, bool forceLoad,
        const networkLayer::template_::ReadReport* readReport = nullptr);
    void isForceLoadCallback(int result);
    void clearCurrentTemplate();
    static std::unique_ptr<loadOrderPerScreen> getLoadOrder(const networkLayer::template_& project);
    static loadOrderBlock* getLoadBlockWithID(std::int32_t ID, loadOrderPerScreen& tree);
    bool setParent(engine::SceneObject* GO, templateCtrl& ctrl);

    // ---- Project queries. The name calls are safe from any thread.
    bool isTemplateLoaded() const;
    std::optional<std::string> getCurrentTemplateName() const;
    std::optional<std::string> getCurrentTemplateGameName() const;
    bool updateCurrentTemplateName(std::optional<std::string> name);
    bool updateCurrentTemplateGameName(std::optional<std::string> gameName);
    networkLayer::templateType getCurrentTemplateType() const;
    bool isTemplateSupportMode(networkLayer::joyCtrlMode mode) const;
    void enableModeInCurrentTemplate(networkLayer::joyCtrlMode mode);
    const EMCategories& getCategorizedEMDescriptors() const { return categorizedEMDescriptor; }
    EMPtr getEMDataOfEM(const std::string& tag) const;

    // ---- Screens (shell::ProjectScreens).
    void updateScreens(const std::vector<networkLayer::screenData>& list) override;
    std::vector<networkLayer::screenData> getCurrentScreenDataList() override;
    // Folds the rect's offsets into its anchors; on a screen it also keeps it on the screen.
    // A parent of zero (or no) size leaves the rect as it is.
    void SetAnchor(engine::RectTransform& panelRectTransform) override;
    void setAnchorOfAllControls();

    // ---- Asset lookups (shell::ProjectAssets): the built-in ones, the registry's resources
    // and this manager's canvas.
    std::unique_ptr<pugi::xml_document> getResourceXml(std::string_view xmlName) override;
    std::shared_ptr<engine::Sprite> spriteSelector(std::string_view name) override;
    std::optional<std::string> fontSelector(std::string_view name) override;
    std::optional<std::string> materialSelector(std::string_view name) override;
    std::shared_ptr<networkLayer::resource> getSelectedResource(std::string_view name) override;
    engine::SceneObject* Canvas() override;

    // ---- Registry and identifiers. Lookups walk allGOList in registration order, skip
    // entries whose object is gone, and the first match wins.
    void registerControl(engine::SceneObject* GO, CtrlPtr ctrl);
    // A detached record of type NULL for an object that is not registered.
    CtrlPtr getControlData(engine::SceneObject* GO);
    bool getControlData(std::int32_t ID, engine::SceneObject*& GO, CtrlPtr& ctrl);
    std::vector<GOInfos> getControlData(const std::vector<networkLayer::ctrlType>& types);
    const GOInfos* getFullControlData(engine::SceneObject* GO) const;
    std::vector<GOInfos> getAllControlsWithParentID(std::int32_t ID);
    std::vector<GOInfos> getAllControlsUsingActionBlockID(std::int32_t actionBlockID);
    std::vector<GOInfos> getAllControlsOfType(networkLayer::ctrlType type);
    // Removes the control and everything nested in it, then prunes the unused blocks.
    // An object that is not registered is logged and left alone.
    void removeControl(engine::SceneObject* GO);
    bool updateChildDataTree();
    bool walkupUntilReachContainer(engine::SceneObject* GO, templateCtrl& ctrl);
    static engine::SceneObject* walkDown(engine::SceneObject* GO, std::string_view name);
    static engine::SceneObject* walkDownGO(engine::SceneObject* GO, engine::SceneObject* sought);
    static engine::SceneObject* walkupUntilReach(std::string_view name, engine::SceneObject* start);
    // The next identifier, or -1 (with a log line) once the counter is past the top.
    std::int32_t getNewID();
    std::int32_t getNewActionBlockID();
    std::int64_t nextControlID() const { return ctrlID; }
    std::int64_t nextActionBlockID() const { return actionID; }

    // ---- Action blocks. A held block is never changed in place: updateActionBlock swaps
    // in the new one.
    BlockPtr getActionBlock(std::int32_t ID) const;
    void appendActionBlock(BlockPtr block);
    void updateActionBlock(BlockPtr block);
    void removeActionBlock(std::int32_t ID);
    void removeActionBlockIfUnused(std::int32_t ID);
    // The palette entries' records, which keep their blocks alive (filled by the palette).
    std::vector<CtrlPtr> templateControlList;

    // ---- The live controls' view of the manager (LiveControlProject).
    std::shared_ptr<const networkLayer::actionBlock> actionBlockOf(std::int32_t ID) override { return getActionBlock(ID); }
    CtrlPtr recordOf(engine::SceneObject* GO) override { return getControlData(GO); }
    bool controlWithID(std::int32_t ID, engine::SceneObject*& GO, CtrlPtr& ctrl) override
    {
        return getControlData(ID, GO, ctrl);
    }
    std::vector<engine::SceneObject*> controlsOfType(networkLayer::ctrlType type) override;
    void anchorAllControls() override { setAnchorOfAllControls(); }
    engine::Signal<bool>& projectLoaded() override { return OnProjectLoaded; }
    std::optional<std::pair<std::string, std::string>> loadedProjectKey() override;

    // ---- Virtual joysticks.
    void resetJoystickCtrl();

    // ---- The published view: whole, taken by any thread. Callers that change a record's
    // ID, type or actionBlockID in place publish again.
    std::shared_ptr<const project::RegistryView> view() const { return views->load(); }
    std::shared_ptr<project::RegistryViewSlot> viewSlot() const { return views; }
    void publishView();

    // ---- Control factory (types 1 to 9 so far; the type table says which).
    engine::SceneObject* createControl(const CtrlPtr& ctrl, bool isTemplate);
    void loadControl(engine::SceneObject* GO, templateCtrl& ctrl);
    CtrlPtr getDataOfControl(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);

    engine::SceneObject* createButton(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createToggleButton(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* create1DSlider(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* create2DSlider(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createPanel(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createImage(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createPOV(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createMultiAxis(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createText(const CtrlPtr& ctrl, bool isTemplate);
    void loadButton(engine::SceneObject* btn, templateCtrl& ctrl);
    void loadToggleButton(engine::SceneObject* GO, templateCtrl& ctrl);
    void load1DSlider(engine::SceneObject* GO, templateCtrl& ctrl);
    void load2DSlider(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadPanel(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadImage(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadPOV(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadMultiAxis(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadText(engine::SceneObject* GO, templateCtrl& ctrl);
    CtrlPtr getDataOfButton(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfToggleButton(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfSlider1D(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfSlider2D(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfPanel(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfImage(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfPOV(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfMultiAxis(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfText(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);

    // The media settings of buttons and toggle buttons (video, animated image, alpha hit
    // test), called last by their load and getDataOf when set.
    std::function<void(engine::SceneObject*, templateCtrl&)> loadMediaSettings;
    std::function<void(engine::SceneObject*, templateCtrl&)> readMediaSettings;

    void setTemplate(engine::SceneObject* GO, bool isTemplate);
    void setEditScriptData(engine::SceneObject* GO, CtrlPtr ctrl);
    void setCorrectSpriteForResource(const networkLayer::textureData& TD, engine::ui::Image& img);
    std::shared_ptr<engine::Sprite> getCorrectSpriteForResource(const networkLayer::textureData& TD);
    static documents::Color disabledColor(documents::Color enabledColor);
    static documents::Color pressedColor(documents::Color enabledColor);
    static documents::Color highlightedColor(documents::Color enabledColor);

private:
    static std::vector<std::int32_t> makeMeshLayers();
    struct FactoryShared;
    friend struct FactoryShared;

    shell::PrefabManager* prefabs() const;
    void loadNow(std::shared_ptr<networkLayer::template_> project, const networkLayer::template_::ReadReport* readReport);
    void setTopBarButtonsInteractable();
    void forceCloseEditWindows();
    void destroyRegisteredObjects();
    void applyButtonLook(engine::ui::Button* button, bool custom, const std::optional<std::string>& text,
        const std::optional<std::string>& fontName, std::int32_t fontSize, networkLayer::FontStyle fontStyle,
        bool autoresize, documents::Color background, documents::Color fontColor,
        const std::optional<std::string>& texture, const char* defaultText);
    void rebuildEMCategories();
    void sendProjectLoadedNotices(const networkLayer::template_& project);
    // For each mode bit set: the joystick, tag and foreground resynchronisations, in that order.
    void sendModeResynchs(networkLayer::Component& nl, std::int32_t modeBits);
    void showMessage(std::string message);
    bool blockInUseByLiveControl(std::int32_t blockID) const;
    void setCurrentTemplate(std::shared_ptr<networkLayer::template_> project);
    // The game chosen in the game window (networkLayer's selectedGameName).
    std::optional<std::string> selectedGameName() const;

    // The record whose lists allActionBlocks() and EMDescriptor() are: the loaded project,
    // or after a clear the former one (its lists emptied), or an empty record at start.
    std::shared_ptr<networkLayer::template_> lists { std::make_shared<networkLayer::template_>() };
    // Next free identifiers; wide, so that a project holding 2147483647 cannot overflow them.
    std::int64_t ctrlID { 0 };
    std::int64_t actionID { 0 };
    // Bumped by every load and clear: a step queued for one load checks it before it runs.
    std::uint64_t loadGeneration { 0 };
    // The open reload question, so a second upload of the waiting project replaces the
    // waiting record instead of opening another box.
    engine::Handle<engine::Component> reloadBox;
    // Guards currentlyLoadedTemplate and its name and gameName for callers on other threads;
    // shared with the server commands' seam, which may outlive the manager.
    std::shared_ptr<project::loadedProjectNames> names { std::make_shared<project::loadedProjectNames>() };
    // Set while a load builds its controls: the view is published once, at the end.
    bool holdViews { false };
    std::shared_ptr<project::RegistryViewSlot> views { std::make_shared<project::RegistryViewSlot>() };
    std::unique_ptr<shell::BuiltInAssets> builtIn;
    std::shared_ptr<networkLayer::ILoadedProject> loadedSeam;
    std::shared_ptr<networkLayer::IActionControls> controlsSeam;
    std::shared_ptr<networkLayer::ISetterTargets> setterSeam;
    std::shared_ptr<networkLayer::IActionBlockHolder> blockSeam;
};
