// The project manager: the loaded project, its live controls, identifiers and the control factory.
//
// One class over several source files; each group of members below, by the file that defines it:
//   templateGlobalManager.cpp           awake, start, onDestroy; loading and unloading; project queries;
//                                       screens; the built-in asset lookups (sprite, font, material, XML,
//                                       Canvas); the live controls' view (controlsOfType, loadedProjectKey);
//                                       the private load steps (loadNow, setCurrentTemplate, messages, ...)
//   templateGlobalManagerResources.cpp  the constructor and destructor, update; the resource registry and
//                                       its reload; colours; render layers; the registry helpers
//   templateGlobalManagerRegistry.cpp   the live-control registry and identifiers; action blocks; virtual
//                                       joysticks; the published view
//   templateGlobalManagerPalette.cpp    the palette of control templates and the blocks its entries hold
//   templateGlobalManagerAssembly.cpp   placing templates and assemblies, the add operations, duplication,
//                                       giveDefaultActionBlock
//   templateGlobalManagerAssignment.cpp the assignment test panel
//   projectSaving.cpp                   saving the scene as a project record and controls as templates
//   controlFactory.cpp                  the control factory: createControl, loadControl, getDataOfControl
//                                       and the type table; buttons to texts (types 1 to 9), inventories
//                                       (14), models (16, 17); the shared steps (record fields, layout,
//                                       images, colours, template form, handle canvas)
//   controlFactoryTiltMouse.cpp         the tilt control (type 10) and the mouse pad (type 15)
//   controlFactoryGaugePadSafety.cpp    gauges, eight-way pads and safety buttons (types 11 to 13)
//   controlFactorySwitch.cpp            the multi-position switch and its positions (types 18 and 19)
//   mediaSettings.cpp                   video, animated-image and hit-test settings of controls
// controlFactoryShared.h holds what the factory's files share (FactoryShared).
#pragma once

#include "actions/model/actionBlock.h"
#include "controls/LiveControlProject.h"
#include "controls/MultiSwitchProject.h"
#include "documents/EMAdditionnalInfos.h"
#include "documents/resources/resource.h"
#include "documents/template_.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneObject.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "link/publishedInstance.h"
#include "project/GOInfos.h"
#include "project/ProjectSeams.h"
#include "project/RegistryView.h"
#include "project/ResourceMap.h"
#include "project/ResourceSeams.h"
#include "project/joyDescriptor.h"
#include "project/loadOrder.h"
#include "project/loadedProjectNames.h"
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
class IResourceRegistry;
class IJoystickAllocator;
class IControlPalette;
} // namespace networkLayer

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
                              public LiveControlProject,
                              public MultiSwitchProject,
                              public IAssignmentPanel {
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
        templatePanelPOVs, templatePanelImages, templatePanelTexts, templatePanelAccelero,
        templatePanelGauges, templatePanelPad, templatePanelInventories, templatePanelMousePads,
        templatePanel3DRenderer, templatePanelAssembly;
    engine::Handle<engine::SceneObject> meshHolderCTRLTemplate, multiSwitchPositionCTRLTemplate;
    engine::Handle<engine::SceneObject> AssignmentContentPanel, presetColorPanel;
    // The subsystems above the manager, behind their seams (null: that step is skipped).
    project::IScreenManager* SM { nullptr };
    project::IEditModeApply* MBS { nullptr };
    project::IEditWindows* editWindows { nullptr };
    project::IGridSettings* grid { nullptr };
    project::IVideoClipLibrary* videoClipLibraryQEV { nullptr };
    project::IColorPresets* presetColors { nullptr };
    project::IProjectWindowLoadButton* templateSelect { nullptr };
    project::IInventorySprites* inventorySprites { nullptr };
    // Null: a save records the loaded project's resolution and grid.
    project::IHardwareSettings* hardware { nullptr };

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
    // The resource registry, by exact name in registration order, and the name lists that
    // serve it. allResourcesLock is the registry lock: recursive, and held by a reload on
    // the main thread from its first step to its end step, across fixed ticks.
    project::ResourceMap allResources;
    std::recursive_mutex allResourcesLock;
    std::string underScore { "_" };
    std::vector<std::string> spriteNameToExclude { "UIButtonCorner_0", "Arrowdown", "ArrowRight", "Checkmark",
        "InputFieldBackground", "background_shadow", "lock locked", "lock unlocked" };
    // The built-in fonts, sprites and materials by name, gathered when the manager is made.
    std::vector<std::string> allFonts, allSprites, allMaterials;
    // The built-in clips of the clip library, in its order; gathered at creation (again on
    // the first frame when the library was wired after creation).
    std::vector<project::NamedVideoClip> allVideoClips;
    // Render layers free for 3D model controls, and the lock that guards the pool: 10 to 32
    // at creation. Each model widget renders its models into its own render texture, so a
    // layer number never decides what a widget shows: layer 32 (past a 32-layer mask) and
    // layer 10 shared once the pool is empty are both harmless.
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
    void update() override;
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

    // ---- Resource registry (templateGlobalManagerResources.cpp). Lookups compare names
    // exactly. getSelectedResource and the lists take the registry lock.
    std::vector<std::shared_ptr<networkLayer::resource>> getAllResources();
    std::vector<std::shared_ptr<networkLayer::resource>> getAllResources(
        const std::vector<networkLayer::resourceType>& types);
    // Frees the received images' sprites and leaves the built-in sprites alone registered.
    // The registry work runs on the caller's thread; the inventory pool is emptied on the
    // main thread.
    void clearAllResources();
    // Any thread: registers the list on the main thread (from another thread, at the next
    // frame) without clearing; a duplicate name keeps the first record.
    void appendResources(std::vector<std::shared_ptr<networkLayer::resource>> resList);
    // Any thread: starts the reload on the main thread (from another thread, at the next
    // frame). A reload replaces the registry by
    // the built-in entries and the list, one record per fixed tick, and gives the images on
    // screen that showed a replaced image its new sprite. One reload runs at a time: a new
    // list stops the running one (its remaining records are dropped, the images it cleared
    // wait for the new list) and the end steps run once, when the last one ends, also
    // after an error in a step.
    void clearAndAppendResources(std::vector<std::shared_ptr<networkLayer::resource>> resList);
    // The reload routine, not started.
    engine::Routine ClearAndAppendResourcesNotThreadSafe(
        std::vector<std::shared_ptr<networkLayer::resource>> resList);
    // Leaves a running reload to finish: stopping it would leave the game's registry half
    // filled.
    void StopAppendResources();
    bool isReloadingResources() const;
    void clearAdditionalSprites();
    // A new colour "colorTemplate_" + the next free number, registered and sent to be saved;
    // an OK box says so when no connection took it.
    std::shared_ptr<networkLayer::resource> createColorResource(
        float color_r, float color_g, float color_b, float color_a);
    void updateColorResource(const std::shared_ptr<networkLayer::resource>& res, float color_r, float color_g,
        float color_b, float color_a);
    // The record stays registered until the next resource list rebuilds the registry.
    void deleteColorResource(const std::shared_ptr<networkLayer::resource>& res);
    std::int32_t AvailableMeshLayer() override;
    void FreedMeshLayer(std::int32_t freedMeshLayer) override;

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
    // ---- Palette of control templates.
    // One palette entry: its object in template form and its record (the object's ctrlData).
    // AB is the block the record names, held here so a project load or clear, which replaces
    // the project's block list, can file it again under a fresh number.
    struct ctrltmp {
        engine::Handle<engine::SceneObject> GO;
        CtrlPtr ctrl;
        BlockPtr AB;
        ctrltmp() = default;
        ctrltmp(engine::Handle<engine::SceneObject> GOArg, CtrlPtr ctrlArg)
            : GO(std::move(GOArg))
            , ctrl(std::move(ctrlArg))
        { }
    };
    // The palette entries in the order they were filed; their records keep their blocks
    // alive (filled by the palette).
    std::vector<ctrltmp> templateControlList;

    // ---- Saving. Errors are logged and end the operation; the scene is left unchanged.
    // The live scene as a new project record. Its block, descriptor and screen lists hold
    // the manager's own objects: write it out before the main thread changes anything.
    std::shared_ptr<networkLayer::template_> getCurrentTemplate();
    // A new record of one registered control; null (logged) for a type the factory lacks.
    CtrlPtr getTemplateData(const GOInfos& GOI);
    // Saves Edit::contextualMenuParent as a control template, asking first whether a
    // container's contents go with it, then for the template's name.
    void saveSelectedTemplate();
    void saveTemplate(const std::string& name);
    void saveTemplateWithChildren(const std::string& name);
    // Copies of the context-menu control (ctrl) and of everything nested in it (children,
    // breadth first), with copies of their blocks (ABList, one per control using it). With
    // isResetActionBlockControlIDs the references leaving that set are cut. False (logged)
    // when the control is not registered.
    bool prepareDataForSavingTemplateWithChildren(const std::string& name, bool isResetActionBlockControlIDs,
        CtrlPtr& ctrl, std::vector<CtrlPtr>& children, std::vector<BlockPtr>& ABList);
    // Cuts the action targets and value sources of ctrl's block that name no record of
    // allTemplates (null: none) and not ctrl itself, in every copy of that block in ABList.
    // False (logged) when ABList holds no such block.
    static bool resetActionBlockCtrlIDs(
        const templateCtrl& ctrl, const std::vector<CtrlPtr>* allTemplates, std::vector<BlockPtr>& ABList);
    // Sets to -1 the container links and the linked control of ctrl that name no record of
    // allTemplates.
    static void resetPanelOwningIDs(templateCtrl& ctrl, const std::vector<CtrlPtr>& allTemplates);

    // ---- The live controls' view of the manager (LiveControlProject).
    std::shared_ptr<const networkLayer::actionBlock> actionBlockOf(std::int32_t ID) override
    {
        return getActionBlock(ID);
    }
    CtrlPtr recordOf(engine::SceneObject* GO) override { return getControlData(GO); }
    bool controlWithID(std::int32_t ID, engine::SceneObject*& GO, CtrlPtr& ctrl) override
    {
        return getControlData(ID, GO, ctrl);
    }
    std::vector<engine::SceneObject*> controlsOfType(networkLayer::ctrlType type) override;
    void anchorAllControls() override { setAnchorOfAllControls(); }
    engine::Signal<bool>& projectLoaded() override { return OnProjectLoaded; }
    std::optional<std::pair<std::string, std::string>> loadedProjectKey() override;

    // ---- The multi-position switch's view of the manager (MultiSwitchProject).
    engine::SceneObject* addSwitchPosition(
        engine::SceneObject* list, int siblingIndex, bool createBasicAB) override
    {
        return addMultiSwitchPosition(list, siblingIndex, createBasicAB);
    }
    void giveDefaultActionBlock(templateCtrl& ctrl) override;
    bool isRegisteredControl(engine::SceneObject* GO) override { return getFullControlData(GO) != nullptr; }
    void removeSwitchControl(engine::SceneObject* GO) override { removeControl(GO); }

    // The records of the hidden templates and of the panel template filed last, none after a
    // clear; the add operations copy these.
    CtrlPtr meshHolderTemplateData, multiSwitchPositionTemplateData, panelTemplateData;

    void clearControlTemplates();
    // A simple template with its block or none. A type outside 1 to 19 is not shown.
    void addCtrlTemplate(CtrlPtr ctrl, BlockPtr AB);
    // An assembly; the three lists are kept as they are and copied at each placing.
    void addComplexTemplate(CtrlPtr ctrl, std::vector<CtrlPtr> children, std::vector<BlockPtr> ABList);
    // The record itself, or null when GO is no palette entry.
    CtrlPtr getDataOfTemplateCtrl(engine::SceneObject* GO) const;
    void updateCtrlTemplateData(engine::SceneObject* oldGO, engine::SceneObject* newGO, CtrlPtr ctrl);
    // The category panel that files entries of that type; null for a type outside 1 to 19.
    engine::Handle<engine::SceneObject>* templatePanelOf(networkLayer::ctrlType type);

    // ---- Placing templates and duplicating. Every copy is made through the XML form and
    // takes fresh identifiers.
    // One node of an assembly's tree: its record, the object made for it, and the nodes
    // of the controls it contains.
    struct assemblyLoadOrder {
        assemblyLoadOrder* parent { nullptr };
        CtrlPtr ctrl;
        engine::Handle<engine::SceneObject> clone;
        std::vector<std::unique_ptr<assemblyLoadOrder>> children;
    };
    static std::optional<std::int32_t> getChangeNewID(const std::vector<IDChange>& list, std::int32_t oldID);
    // The object in template form (a model holder live), unparented and unregistered, with a
    // copy of the record's block under the next number (-1 when the block is missing); null
    // for a type that cannot be built.
    engine::SceneObject* instanciateCtrl(const CtrlPtr& ctrl);
    // Places a copy of the group with every reference between its members renumbered; the
    // root's object comes back unparented with handles still in template form. Outside
    // duplication a reference that leaves the group fails ("Error: target ID not found.") and
    // so does a shortage of identifiers: either way null, and nothing has changed.
    engine::SceneObject* instanciateAssembly(const templateCtrl& ctrl, const std::vector<CtrlPtr>& children,
        const std::vector<BlockPtr>& ABList, bool duplicating, std::string* error = nullptr);
    static std::unique_ptr<assemblyLoadOrder> getAssemblyLoadOrder(
        const CtrlPtr& ctrl, const std::vector<CtrlPtr>& children);
    static assemblyLoadOrder* getAssemblyLoadOrderWithID(assemblyLoadOrder* root, std::int32_t ID);
    // Null, with one log line, when the palette holds no template of the type (or no screen
    // is active, for the panel).
    engine::SceneObject* addMeshHolder(engine::SceneObject* meshListGO, int siblingIndex);
    engine::SceneObject* addMultiSwitchPosition(
        engine::SceneObject* meshListGO, int siblingIndex, bool createBasicAB);
    engine::SceneObject* addPanel(engine::SceneObject* LinkedGO);
    // The control under the context menu; a container asks whether its children go too.
    void duplicateControl();
    void duplicateSimpleControl();
    void duplicateComplexTemplate();
    static void duplicateShiftAnchors(templateCtrl& tmpCtrl, float shiftClone);
    void duplicateShiftAnchors(engine::SceneObject* GO, engine::SceneObject* oldGO, engine::Component* oldDP);
    // The output mode of new model holders and multi-switch positions, by the project's type.
    networkLayer::joyCtrlMode defaultOutputMode() const;

    // ---- Assignment test panel: one test button per output a control's block drives.
    // One joystick output of the panel; the fields it does not use are 0.
    struct assignmentDataBlock {
        std::int32_t joyid { 0 };
        networkLayer::axis jaxis { networkLayer::axis::NULL_ };
        std::int32_t jbutton { 0 };
        std::int32_t povid { 0 };
        bool Equals(const assignmentDataBlock& other) const
        {
            return joyid == other.joyid && jaxis == other.jaxis && jbutton == other.jbutton
                && povid == other.povid;
        }
        std::int32_t GetHashCode() const;
    };
    // Rebuilds AssignmentContentPanel for the control whose object is GO: the groups "Axis",
    // "Buttons", "POVs", "Keys", "Modified Keys" and "Text", or "Nothing To Assign". A row
    // sends its output at once and its release 50 fixed ticks later.
    void getAssignmentOfControl(engine::SceneObject* GO) override;
    // A collapsible group under parentGO; returns its row list.
    engine::SceneObject* addDropPanel(
        engine::SceneObject* parentGO, const std::string& namePostfix, const std::string& buttonCaption);
    // A row in a group's row list; the caller adds its click handler.
    engine::ui::Button* addButtonToDropPanel(
        engine::SceneObject* dropPanelGO, const std::string& namePostfix, const std::string& buttonCaption);

    // ---- Virtual joysticks.
    // Drops the blocks that neither a live control nor a palette entry names, then marks
    // again what the live controls' blocks drive.
    void resetJoystickCtrl();
    std::vector<controlBlock> getAndUseFirstUnusedJoyCtrl(
        std::int32_t buttonNumber, std::int32_t axisNumber, std::int32_t POVNumber);
    // No value when the joystick or the slot does not exist.
    std::optional<bool> isCurrentButtonIsUsed(std::int32_t joyid, std::int32_t buttonid);
    std::optional<bool> isCurrentPOVIsUsed(std::int32_t joyid, std::int32_t povid);
    std::optional<bool> isCurrentAxisIsUsed(std::int32_t joyid, networkLayer::axis jaxis);
    // True when the slot exists.
    bool setButtonUse(std::int32_t joyid, std::int32_t buttonid);
    bool releaseButtonUse(std::int32_t joyid, std::int32_t buttonid);
    bool setPOVUse(std::int32_t joyid, std::int32_t povid);
    bool releasePOVUse(std::int32_t joyid, std::int32_t povid);
    bool setAxisUse(std::int32_t joyid, networkLayer::axis jaxis);
    bool releaseAxisUse(std::int32_t joyid, networkLayer::axis jaxis);

    // ---- The published view: whole, taken by any thread. Callers that change a record's
    // ID, type or actionBlockID in place publish again.
    std::shared_ptr<const project::RegistryView> view() const { return views->load(); }
    std::shared_ptr<project::RegistryViewSlot> viewSlot() const { return views; }
    void publishView();

    // ---- Control factory (the type table says which types it builds).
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
    engine::SceneObject* createInventoryBlocks(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createMeshRenderer(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createMeshHolder(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createGauge(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createPAD8(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createSafetyButton(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createAccelero(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createMousePad(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createMultiSwitchRenderer(const CtrlPtr& ctrl, bool isTemplate);
    engine::SceneObject* createMultiSwitchPosition(const CtrlPtr& ctrl, bool isTemplate);
    void loadButton(engine::SceneObject* btn, templateCtrl& ctrl);
    void loadToggleButton(engine::SceneObject* GO, templateCtrl& ctrl);
    void load1DSlider(engine::SceneObject* GO, templateCtrl& ctrl);
    void load2DSlider(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadPanel(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadImage(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadPOV(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadMultiAxis(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadText(engine::SceneObject* GO, templateCtrl& ctrl);
    void loadInventoryBlocks(engine::SceneObject* btn, templateCtrl& ctrl);
    void loadMeshRenderer(engine::SceneObject* MeshRend, templateCtrl& ctrl);
    // The model keeps its template's layout; its renderer gets a material of its own.
    void loadMeshHolder(engine::SceneObject* MeshHolder, templateCtrl& ctrl);
    void loadGauge(engine::SceneObject* gauge, templateCtrl& ctrl);
    void loadPAD8(engine::SceneObject* pad8, templateCtrl& ctrl);
    void loadSafetyButton(engine::SceneObject* btn, templateCtrl& ctrl);
    void loadAccelero(engine::SceneObject* accelero, templateCtrl& ctrl);
    void loadMousePad(engine::SceneObject* btn, templateCtrl& ctrl);
    void loadMultiSwitchRenderer(engine::SceneObject* MultiSwitchRendererGO, templateCtrl& ctrl);
    void loadMultiSwitchPosition(engine::SceneObject* MSP, templateCtrl& ctrl);
    CtrlPtr getDataOfButton(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfToggleButton(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfSlider1D(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfSlider2D(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfPanel(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfImage(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfPOV(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfMultiAxis(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfText(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfInventoryBlocks(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfMeshrenderer(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfMeshHolder(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfGauge(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfPad8(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfSafetyButton(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfAccelero(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfMousePad(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfMultiSwitchRenderer(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);
    CtrlPtr getDataOfMultiSwitchPosition(const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs);

    // The media settings: video and animated image of buttons and toggle buttons, the hit
    // test of those and of safety buttons and switch positions. Each acts on the first
    // widget of its kind in the control's tree, inactive objects included (controls load
    // onto hidden screens); a control without one is left as it is.
    void LoadVideoPlayerController(engine::SceneObject* GO, templateCtrl& ctrl);
    void LoadWebpPlayerController(engine::SceneObject* GO, templateCtrl& ctrl);
    void LoadAlphaHitTest(engine::SceneObject* GO, templateCtrl& ctrl);
    void GetDataOfVideoPlayerControler(engine::SceneObject* btn, templateCtrl& ctrl);
    void GetDataOfWebpPlayerControler(engine::SceneObject* btn, templateCtrl& ctrl);
    void GetDataOfAlphaHitTest(engine::SceneObject* btn, templateCtrl& ctrl);

    void setTemplate(engine::SceneObject* GO, bool isTemplate);
    void setEditScriptData(engine::SceneObject* GO, CtrlPtr ctrl);
    void setCorrectSpriteForResource(const networkLayer::textureData& TD, engine::ui::Image& img);
    std::shared_ptr<engine::Sprite> getCorrectSpriteForResource(const networkLayer::textureData& TD);
    static documents::Color disabledColor(documents::Color enabledColor);
    static documents::Color pressedColor(documents::Color enabledColor);
    static documents::Color highlightedColor(documents::Color enabledColor);

private:
    static std::vector<std::int32_t> makeMeshLayers();
    struct ResourceReload;
    // Registry helpers; the caller holds the lock.
    bool isBuiltInSprite(const std::string& name);
    void registerBuiltInSprites();
    void registerBuiltInEntries();
    void registerResourceLogged(const std::shared_ptr<networkLayer::resource>& res);
    void runOnMainThread(std::function<void()> action);
    static bool onMainThread();
    void reloadFirstStep(ResourceReload& reload);
    void reloadRecord(ResourceReload& reload);
    void reloadEndStep();
    void gatherVideoClips();
    struct FactoryShared;
    friend struct FactoryShared;
    // The shared steps, for the factory's files of their own: the common record fields, anchors
    // and rotation, and an image's colour followed by its texture slot.
    CtrlPtr commonControlData(
        const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs, networkLayer::ctrlType type);
    void layoutControl(engine::SceneObject* GO, const templateCtrl& ctrl);
    void paintImage(engine::ui::Image* img, documents::Color color, const templateCtrl& ctrl,
        networkLayer::texturetype slot);

    shell::PrefabManager* prefabs() const;
    void loadNow(std::shared_ptr<networkLayer::template_> project,
        const networkLayer::template_::ReadReport* readReport);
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
    bool blockNamedByPalette(std::int32_t blockID) const;
    // Files every palette entry's block again under the next block number, after a load or a
    // clear has replaced the project's list.
    void refilePaletteBlocks();
    // The first handle of GO gets its own canvas and raycaster, as a live control's has.
    void giveHandleCanvas(engine::SceneObject* GO, engine::Component& handle);
    engine::ui::Button* makePanelButton(
        engine::SceneObject* parent, const std::string& namePostfix, const std::string& buttonCaption);
    engine::SceneObject* paletteParent(engine::Handle<engine::SceneObject>& panel, const char* name);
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
    std::shared_ptr<networkLayer::IResourceRegistry> registrySeam;
    // Lists handed over by other threads, taken by update(): a reload must not take the
    // registry lock inside a work-queue pass, which holds the queue's lock while the reload
    // itself later holds the registry lock across passes.
    std::shared_ptr<project::ResourceMailbox> resourceMailbox {
        std::make_shared<project::ResourceMailbox>()
    };
    // The reload under way (none when idle) and its routine.
    std::unique_ptr<ResourceReload> activeReload;
    engine::RoutineId reloadRoutine { 0 };
    std::shared_ptr<networkLayer::IJoystickAllocator> joystickSeam;
    std::shared_ptr<networkLayer::IControlPalette> paletteSeam;
};
