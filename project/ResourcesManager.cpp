// The resource pickers: building the windows, opening them on the current choice, previewing and applying a
// pick.
#include "project/ResourcesManager.h"

#include "connection/networkLayer.h"
#include "controls/WepPlayer.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/video/VideoPlayer.h"
#include "link/multiThreadManager.h"
#include "project/templateGlobalManager.h"
#include "shell/PrefabManager.h"
#include "shell/ToggleSelectorScript.h"
#include "shell/WidgetBuilders.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

using networkLayer::resource;
using networkLayer::resourceType;

namespace {

// Five hidden picker windows are built once and then share one way of filling rows, one preview
// pair and the members that remember the target. An activate call stores its target, openWindow
// hides the other windows and empties the panel, and rows are added from the registry. A row that
// turns on leads to selectionChanged, which previews the first chosen row that resolves. The
// Select button searches the rows again, writes the result to the target and ends in
// deactiveWindow. Windows, rows and targets are reached through handles that are tested before
// use, because they may disappear while a picker is open.
constexpr std::int32_t kPickerSortingOrder = 20;
// layoutRows derives both the row offsets and the panel's total height from this one value.
constexpr float kRowHeight = 60.0f;
// The extra first row of the mesh texture picker, and the name whose row starts on in the video
// picker when the widget has no clip.
constexpr const char* kNone = "None";
// The row of this name, in any mix of cases, starts on when the animated-image widget has no clip.
constexpr const char* kNoneWebp = "None Webp";
const glm::vec4 kRowText { 0, 0, 0, 1 };

// Compares lowered characters, so "apple" comes before "Banana", which a plain comparison would
// reverse. Names that differ only in case count as equal, which is why the callers use a stable
// sort: such names keep the registry's order. The casts are needed because tolower is undefined
// for negative char values.
bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The size test has to come first: std::equal is given no end for b and would read past it if b
// were shorter than a.
bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The rows of a panel that are not on their way out.
std::vector<shell::ToggleSelectorScript*> rowsOf(engine::SceneObject* panel)
{
    std::vector<shell::ToggleSelectorScript*> rows;
    if (!panel)
        return rows;
    // A row that updateWindow has just destroyed can still be among the children. Skipping it
    // keeps it from leaving a gap in the layout or from counting as the chosen row.
    for (auto* child : panel->children())
        if (!child->isDestroyPending())
            if (auto* row = child->getComponent<shell::ToggleSelectorScript>())
                rows.push_back(row);
    return rows;
}

// The video preview: a looping player whose picture the raw preview shows once it starts.
class PreviewVideoPlayer : public IPreviewVideoPlayer {
public:
    PreviewVideoPlayer(engine::VideoPlayer& player, engine::ui::RawImage& raw, const engine::Component& owner)
        : player(&player)
    {
        // The target texture is read when the player reports its start, not in play(), so the
        // preview shows whatever target the player has by then. The raw image is captured as a
        // handle because it may be gone when the signal arrives.
        shown = player.started.connect(
            &owner, [raw = engine::Handle<engine::ui::RawImage>(&raw)](engine::VideoPlayer& vp) {
                if (auto* r = raw.get())
                    r->setTexture(vp.targetTexture());
            });
    }
    void play(std::shared_ptr<engine::VideoClip> clip) override
    {
        engine::VideoPlayer* p = player.get();
        if (!p)
            return;
        // Picking one clip after another reaches this while the first may still be running, so
        // playback ends before the clip is exchanged.
        p->stop();
        p->setClip(std::move(clip));
        p->setLooping(true);
        p->play();
    }
    void stop() override
    {
        if (auto* p = player.get())
            p->stop();
    }

private:
    engine::Handle<engine::VideoPlayer> player;
    engine::ScopedConnection shown;
};

// The animated-image preview: a looping player that starts itself on each clip it is given
// and draws into the raw preview.
class PreviewWebpPlayer : public IPreviewWebpPlayer {
public:
    explicit PreviewWebpPlayer(WepPlayer& player)
        : player(&player)
    { }
    bool ChangeWebpAnim(std::shared_ptr<WebPClip> clip) override
    {
        WepPlayer* p = player.get();
        // False means either that the player is gone or that it did not take the clip;
        // selectionChanged answers both by whitening the preview.
        return p && p->ChangeWebpAnim(clip);
    }

private:
    engine::Handle<WepPlayer> player;
};

// A plain white texture, 4 by 4.
std::shared_ptr<engine::Texture2D> whiteTexture()
{
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texture->setPixel(x, y, { 255, 255, 255, 255 });
    texture->setName("white");
    return texture;
}

templateGlobalManager* registry()
{
    // Can be null. The two helpers below turn that into an empty list and a null record, so a
    // picker then opens without registry rows instead of failing.
    return templateGlobalManager::TGMStatic.load();
}

std::vector<std::shared_ptr<resource>> resourcesOf(const std::vector<resourceType>& types)
{
    templateGlobalManager* m = registry();
    return m ? m->getAllResources(types) : std::vector<std::shared_ptr<resource>> {};
}

std::shared_ptr<resource> lookUp(const std::string& name)
{
    templateGlobalManager* m = registry();
    return m ? m->getSelectedResource(name) : nullptr;
}

// One picker window: a new root with its own canvas over a shading image, a title, a
// scrolled row panel with its toggle group, a preview area and the two buttons.
struct Built {
    // Plain pointers, meant for the building step only; create() copies the window and the panel
    // into handles before it keeps them.
    engine::SceneObject* window;
    engine::SceneObject* panel;
    engine::SceneObject* previewArea;
    engine::ui::Button* select;
    engine::ui::Button* cancel;
};

Built buildWindow(engine::Scene& scene, const std::string& name, const std::string& title)
{
    namespace w = shell::widgets;
    // Under the main canvas, stretched over it, so that it follows the screen's size and its
    // scaling on a small one; it sorts on its own above the live controls.
    engine::SceneObject* root = w::panel(scene, name, scene.find("Canvas"), glm::vec2(0), glm::vec2(1));
    w::windowLayer(*root, kPickerSortingOrder);
    root->addComponent<engine::ui::Image>()->setColor({ 0, 0, 0, 0.6f });
    engine::SceneObject* frame = w::panel(scene, "Window", root, { 0.1f, 0.1f }, { 0.9f, 0.9f });
    frame->addComponent<engine::ui::Image>()->setColor({ 0.92f, 0.92f, 0.92f, 1 });
    auto* heading = w::text(scene, "WindowTitle", frame, title, 30, engine::ui::TextAnchor::MiddleCenter);
    heading->object()->rectTransform()->setAnchors({ 0, 0.9f }, { 1, 1 });

    engine::SceneObject* viewport = w::panel(scene, "Viewport", frame, { 0.02f, 0.15f }, { 0.55f, 0.88f });
    viewport->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 1 });
    viewport->addComponent<engine::ui::RectMask2D>();
    // Anchored to the viewport's top edge with its pivot at the top, so the panel grows downwards
    // when layoutRows sets its height, and the first row stays at the top.
    engine::SceneObject* panel = w::panel(scene, "RowPanel", viewport, { 0, 1 }, { 1, 1 });
    panel->rectTransform()->setPivot({ 0.5f, 1 });
    panel->addComponent<engine::ui::ToggleGroup>();
    auto* scroll = viewport->addComponent<engine::ui::ScrollRect>();
    scroll->setViewport(viewport->rectTransform());
    scroll->setContent(panel->rectTransform());

    // The name and the depth matter: previewAreaOf searches for "PreviewArea" exactly two levels
    // below the root. Renaming it or nesting it deeper would leave the preview pair behind in
    // another window.
    engine::SceneObject* previewArea
        = w::panel(scene, "PreviewArea", frame, { 0.58f, 0.15f }, { 0.98f, 0.88f });
    engine::SceneObject* buttons = w::panel(scene, "Buttons", frame, { 0, 0 }, { 1, 0.13f });
    auto* row = buttons->addComponent<engine::ui::HorizontalLayoutGroup>();
    row->setSpacing(20);
    row->setChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    row->setChildForceExpandWidth(false);
    row->setChildControlWidth(false);
    auto* select = w::button(scene, "SelectButton", buttons, "Select");
    auto* cancel = w::button(scene, "CancelButton", buttons, "Cancel");
    // Hidden only after everything is in place; openWindow is what shows it.
    root->setActive(false);
    return { root, panel, previewArea, select, cancel };
}

} // namespace

ResourcesManager::ImageTextureBlock::ImageTextureBlock(engine::ui::Image* img, networkLayer::texturetype TT)
    : img(img)
    , TT(TT)
{ }

// Each list is the registry filter of one window. The image and mesh pickers accept two types
// each, so both kinds appear mixed in one sorted list.
ResourcesManager::ResourcesManager()
    : resTypeList { resourceType::IMAGE_JPG, resourceType::IMAGE_PNG }
    , resMeshTypeList { resourceType::MESH, resourceType::MESH_CTM }
    , resMeshTextureTypeList { resourceType::MESH_TEXTURE }
    , videoClipTypeList { resourceType::VIDEO_CLIP }
    , webpClipTypeList { resourceType::WEBP }
{ }

ResourcesManager::~ResourcesManager() = default;

ResourcesManager* ResourcesManager::create(engine::Scene& scene)
{
    ResourcesManager* manager = nullptr;
    scene.build([&] {
        manager = scene.createObject("ResourcesManagerGO")->addComponent<ResourcesManager>();
        // Fills the caller's two window handles through references and binds the Select button to
        // the member function passed in, so the five windows differ only in their arguments. The
        // listeners hold a handle to the manager, and a click after its end does nothing.
        const auto wire
            = [&](const char* name, const char* title, engine::Handle<engine::SceneObject>& window,
                  engine::Handle<engine::SceneObject>& panel, void (ResourcesManager::*select)()) {
                  Built b = buildWindow(scene, name, title);
                  window = b.window;
                  panel = b.panel;
                  engine::Handle<ResourcesManager> self(manager);
                  b.select->onClick.addListener([self, select] {
                      if (auto* m = self.get())
                          (m->*select)();
                  });
                  b.cancel->onClick.addListener([self] {
                      if (auto* m = self.get())
                          m->CancelButtonPressed();
                  });
                  return b;
              };
        // The only result that is kept, because the preview pair needs a first parent; openWindow
        // moves the pair on from there.
        Built image = wire("imageSelectWindow", "Select an image", manager->imageSelectWindow,
            manager->imageSelectPanel, &ResourcesManager::SelectResourceButtonPressed);
        wire("meshSelectWindow", "Select a mesh", manager->meshSelectWindow, manager->meshSelectPanel,
            &ResourcesManager::SelectMeshButtonPressed);
        wire("meshTextureSelectWindow", "Select a mesh texture", manager->meshTextureSelectWindow,
            manager->meshTextureSelectPanel, &ResourcesManager::SelectMeshTextureButtonPressed);
        wire("videoClipSelectWindow", "Select a video clip", manager->videoClipSelectWindow,
            manager->videoClipSelectPanel, &ResourcesManager::SelectVideoClipButtonPressed);
        wire("webpClipSelectWindow", "Select an animated image", manager->webpClipSelectWindow,
            manager->webpClipSelectPanel, &ResourcesManager::SelectWebpClipButtonPressed);
        // One preview pair, moved into the window that opens.
        engine::SceneObject* preview
            = shell::widgets::panel(scene, "Preview", image.previewArea, glm::vec2(0), glm::vec2(1));
        auto* raw = shell::widgets::panel(scene, "rawImagePreview", preview, glm::vec2(0), glm::vec2(1))
                        ->addComponent<engine::ui::RawImage>();
        // Neither preview picture takes pointer input, so they do not get in the way of what lies
        // beneath them.
        raw->setRaycastTarget(false);
        // The animated-image player and the video player sit on the same object and both feed this
        // one raw image.
        auto* webpPreview = raw->object()->addComponent<WepPlayer>();
        webpPreview->rawImage = raw;
        webpPreview->isLooping = true;
        webpPreview->autoStartOnenable = true;
        // previewWebp owns the adapter, while the rest of the class works through the plain
        // webpPlayer pointer. That pointer is valid only as long as the owner keeps this object;
        // the video pair below follows the same rule.
        manager->previewWebp = std::make_unique<PreviewWebpPlayer>(*webpPreview);
        manager->webpPlayer = manager->previewWebp.get();
        auto* videoPreview = raw->object()->addComponent<engine::VideoPlayer>();
        manager->previewVideo = std::make_unique<PreviewVideoPlayer>(*videoPreview, *raw, *manager);
        manager->videoPlayerPreview = manager->previewVideo.get();
        auto* img = shell::widgets::panel(scene, "imagePreview", preview, glm::vec2(0), glm::vec2(1))
                        ->addComponent<engine::ui::Image>();
        img->setPreserveAspect(true);
        img->setRaycastTarget(false);
        manager->imagePreview = img;
        manager->rawImagePreview = raw;
        // Only the objects are looked up here. Their components are fetched by ensurePeers, which
        // can try again later if they are not there yet.
        manager->networkManager = scene.find("netWorkLayerGO");
        manager->MTManager = scene.find("MultiThreadManagerGO");
        return 0;
    });
    return manager;
}

void ResourcesManager::awake()
{
    RMStatic.publish(this);
}

void ResourcesManager::start()
{
    ensurePeers();
}

void ResourcesManager::onDestroy()
{
    // Counterpart of the publish in awake, so that RMStatic does not go on offering a destroyed
    // manager.
    RMStatic.withdraw(this);
}

// Fetches a component only while its handle is empty. It runs at start and again on each opening
// and closing, so a component added after start is still picked up.
void ResourcesManager::ensurePeers()
{
    if (!NL)
        if (auto* o = networkManager.get())
            NL = o->getComponent<networkLayer::Component>();
    if (!MTM)
        if (auto* o = MTManager.get())
            MTM = o->getComponent<multiThreadManager>();
}

// ---- Opening.

void ResourcesManager::hideWindows()
{
    // Unlike deactiveWindow, this leaves the callback alone: replacing one picker by another does
    // not run it.
    for (auto* w : { imageSelectWindow.get(), meshSelectWindow.get(), meshTextureSelectWindow.get(),
             videoClipSelectWindow.get(), webpClipSelectWindow.get() })
        if (w)
            w->setActive(false);
}

// Callers must add their rows after this returns, since its last step empties the panel. A
// negative sorting order leaves the canvas at the order it already has.
void ResourcesManager::openWindow(
    engine::SceneObject* window, engine::SceneObject* panel, std::int32_t sortingOrder)
{
    ensurePeers();
    // A picker left open underneath would keep its rows but lose the preview to this one.
    hideWindows();
    // Set before any row exists, because turning a row on leads to selectionChanged, which
    // searches this panel.
    selectPanelGO = panel;
    if (!window)
        return;
    window->setActive(true);
    window->setAsLastSibling();
    if (sortingOrder >= 0)
        if (auto* canvas = window->getComponent<engine::Canvas>())
            canvas->setSortingOrder(sortingOrder);
    // The preview pair follows the window on screen.
    if (auto* img = imagePreview.get())
        if (engine::SceneObject* pair = img->object()->parent())
            if (engine::SceneObject* area = previewAreaOf(window))
                pair->setParent(area, false);
    Clear(panel);
}

// Goes exactly two levels down, from the window to its frame to the frame's parts, as buildWindow
// nests them. On null, openWindow leaves the preview pair where it was.
engine::SceneObject* ResourcesManager::previewAreaOf(engine::SceneObject* window)
{
    for (auto* frame : window->children())
        for (auto* part : frame->children())
            if (part->name() == "PreviewArea")
                return part;
    return nullptr;
}

// Rows are stacked by hand, one row height apart at the panel's full width: a layout group
// would ask every label for its size on each rebuild, which a list of a thousand names feels.
void ResourcesManager::layoutRows(engine::SceneObject* panel)
{
    if (!panel)
        return;
    const auto rows = rowsOf(panel);
    // Runs downwards from the panel's top edge. With rows 60 high, the first spans 0 to -60, the
    // second -60 to -120 and the third -120 to -180.
    float top = 0.0f;
    for (auto* row : rows) {
        auto* rt = row->object()->rectTransform();
        // Both anchors lie on the panel's top edge, from its left to its right side, so the
        // offsets below are measured from the top and the row takes the full width.
        rt->setAnchors({ 0, 1 }, { 1, 1 });
        rt->setPivot({ 0.5f, 1 });
        rt->setOffsetMin({ 0, top - kRowHeight });
        rt->setOffsetMax({ 0, top });
        top -= kRowHeight;
    }
    auto* rt = panel->rectTransform();
    // The panel's anchors share one height, so the size delta is its actual height: three rows
    // give 180, an empty panel gives 0. The width part is kept as it was.
    rt->setSizeDelta({ rt->sizeDelta().x, kRowHeight * static_cast<float>(rows.size()) });
}

// Adds nothing when the panel, the prefab store or the row script is missing. The new row is not
// positioned here; the caller runs layoutRows once after the last row, which saves a full pass for
// each name.
void ResourcesManager::addRow(engine::SceneObject* panel, const std::string& name, bool on)
{
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    if (!panel || !prefabs)
        return;
    engine::SceneObject* rowObject = prefabs->ToggleSelector.instantiate(scene());
    auto* row = rowObject ? rowObject->getComponent<shell::ToggleSelectorScript>() : nullptr;
    if (!row)
        return;
    // The row keeps this callback for as long as it lives, so it holds a handle rather than the
    // bare pointer.
    engine::Handle<ResourcesManager> self(this);
    row->LoadToggle(
        name, kRowText,
        [self](bool value, const std::string& text) {
            if (auto* m = self.get())
                m->selectionChanged(value, text);
        },
        panel->getComponent<engine::ui::ToggleGroup>());
    rowObject->setParent(panel, false);
    rowObject->setAsLastSibling();
    // Turned on last, once the row is a child of the panel: the preview code finds the chosen row
    // by searching the panel's children and would miss one that is not attached yet.
    if (on)
        row->setIsOn(true);
}

void ResourcesManager::fillRows(
    engine::SceneObject* panel, const std::vector<resourceType>& types, const std::string* current)
{
    // The list is the caller's own copy, so sorting it does not disturb the registry's order.
    auto list = resourcesOf(types);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return lessIgnoringCase(a->name.value_or(std::string()), b->name.value_or(std::string()));
    });
    for (const auto& res : list) {
        const std::string name = res->name.value_or(std::string());
        // Sorting ignores case but this match is exact: a current name of "Pump" does not turn on
        // a row called "pump". With a null current, no row is turned on here.
        addRow(panel, name, current && name == *current);
    }
    layoutRows(panel);
}

void ResourcesManager::openImageWindow(std::int32_t sortingOrder, const std::string* current)
{
    openWindow(imageSelectWindow.get(), imageSelectPanel.get(), sortingOrder);
    fillRows(imageSelectPanel.get(), resTypeList, current);
}

void ResourcesManager::activateWindow(std::shared_ptr<networkLayer::templateCtrl> ctrlArg,
    networkLayer::texturetype TextTypeArg, engine::ui::Image* targetImageArg, engine::SceneObject*)
{
    // A single target becomes a list of one, so both forms follow the same path from here on.
    activateWindow(std::move(ctrlArg),
        std::vector<ImageTextureBlock> { ImageTextureBlock(targetImageArg, TextTypeArg) });
}

void ResourcesManager::activateWindow(
    std::shared_ptr<networkLayer::templateCtrl> ctrlArg, std::vector<ImageTextureBlock> targetListArg)
{
    // The current choice: the first target's slot, else the name of its image's sprite.
    std::optional<std::string> current;
    // Only the first target decides which row starts on, although the pick is later applied to the
    // whole list.
    if (!targetListArg.empty()) {
        const ImageTextureBlock& first = targetListArg.front();
        // Uses find rather than the subscript operator, so that merely opening the picker does not
        // add an empty slot to the control.
        if (ctrlArg)
            if (auto slot = ctrlArg->textures.find(first.TT);
                slot != ctrlArg->textures.end() && slot->second.name)
                current = slot->second.name;
        // Reached when there is no control, no slot of that type or no name in the slot.
        if (!current)
            if (auto* img = first.img.get(); img && img->sprite())
                current = img->sprite()->name();
    }
    currentMode = mode::CTRL;
    // Moved only now, after the current name has been copied out of both arguments.
    ctrl = std::move(ctrlArg);
    targetList = std::move(targetListArg);
    // The -1 keeps the canvas's present sorting order. The other image overloads pass zero or
    // more, which openWindow applies.
    openImageWindow(-1, current ? &*current : nullptr);
}

void ResourcesManager::activateWindow(std::shared_ptr<networkLayer::screenData> SDArg,
    engine::ui::Image* targetImageArg, std::int32_t canvasLayerSortingOrder, bool screenButton)
{
    currentMode = screenButton ? mode::SCREENBUTTON : mode::BACKGROUND;
    SD = std::move(SDArg);
    // The texture type is only there to complete the block: the pick reads it in CTRL mode alone.
    targetList = { ImageTextureBlock(targetImageArg, networkLayer::texturetype::BACKGROUND) };
    std::optional<std::string> current;
    if (SD)
        current = screenButton ? SD->buttonTexture : SD->background;
    // A negative order is raised to 0, since openWindow would otherwise take it as a request to
    // change nothing.
    openImageWindow(std::max<std::int32_t>(canvasLayerSortingOrder, 0), current ? &*current : nullptr);
}

void ResourcesManager::activateWindow(engine::ui::Image* targetImageArg, std::int32_t canvasLayerSortingOrder)
{
    // In this mode a pick changes the image's sprite and stores no name anywhere, so the sprite's
    // own name is the only source for the current row.
    currentMode = mode::TEMPLATE;
    targetList = { ImageTextureBlock(targetImageArg, networkLayer::texturetype::BACKGROUND) };
    std::optional<std::string> current;
    if (targetImageArg && targetImageArg->sprite())
        current = targetImageArg->sprite()->name();
    openImageWindow(std::max<std::int32_t>(canvasLayerSortingOrder, 0), current ? &*current : nullptr);
}

void ResourcesManager::activateMeshWindow(
    IMeshHolderTarget* targetMesh, engine::ui::Text* meshHolderParamTitle)
{
    openWindow(meshSelectWindow.get(), meshSelectPanel.get(), kPickerSortingOrder);
    targetMeshFilter = Target<IMeshHolderTarget>(targetMesh);
    meshHolderParamTitleRef = meshHolderParamTitle;
    // The mesh's name can lead back to its row because SelectMeshButtonPressed names a picked mesh
    // after that row.
    std::optional<std::string> current;
    if (auto* t = targetMeshFilter.get())
        if (auto mesh = t->mesh())
            current = mesh->name();
    fillRows(meshSelectPanel.get(), resMeshTypeList, current ? &*current : nullptr);
}

void ResourcesManager::activateMeshTextureWindow(IMeshTextureTarget* targetMeshRenderer)
{
    engine::SceneObject* panel = meshTextureSelectPanel.get();
    openWindow(meshTextureSelectWindow.get(), panel, kPickerSortingOrder);
    targetTextureMeshRenderer = Target<IMeshTextureTarget>(targetMeshRenderer);
    std::shared_ptr<engine::Texture2D> texture;
    if (auto* t = targetTextureMeshRenderer.get())
        texture = t->mainTexture();
    // Works through the texture's own name, which SelectMeshTextureButtonPressed sets to the
    // picked row's text.
    std::optional<std::string> current;
    if (texture)
        current = texture->name();
    fillRows(panel, resMeshTextureTypeList, current ? &*current : nullptr);
    addRow(panel, kNone, false);
    // The "None" row was appended last, so it is the back of this list. The list is taken before
    // the row moves to the front, so rows.back() still means "None" afterwards, and the second
    // layout gives the rows their new positions.
    if (auto rows = rowsOf(panel); !rows.empty()) {
        rows.back()->object()->setAsFirstSibling();
        layoutRows(panel);
        if (!texture)
            rows.back()->setIsOn(true);
    }
}

void ResourcesManager::ActivateVideoClipWindows(
    IVideoClipWidget* targetedVARC, videoMode VM, std::shared_ptr<engine::VideoClip> videoClip)
{
    openWindow(videoClipSelectWindow.get(), videoClipSelectPanel.get(), kPickerSortingOrder);
    videoAspectRatioController = Target<IVideoClipWidget>(targetedVARC);
    // Remembered until the pick, where it decides which of the widget's four clips is replaced.
    currentVideoMode = VM;
    // A clip is known by the name it is registered under.
    auto list = resourcesOf(videoClipTypeList);
    std::optional<std::string> current;
    if (videoClip) {
        // Compares the pointers, so only the very clip object held by a record counts, not another
        // clip with equal content.
        for (const auto& res : list)
            if (res->videoClip == videoClip) {
                current = res->name;
                break;
            }
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return lessIgnoringCase(a->name.value_or(std::string()), b->name.value_or(std::string()));
    });
    // With a clip, the row of its record starts on, or none if no record holds it. Without a clip,
    // a row called "None" in any mix of cases does.
    for (const auto& res : list) {
        const std::string name = res->name.value_or(std::string());
        addRow(videoClipSelectPanel.get(), name,
            videoClip ? (current && name == *current) : equalIgnoringCase(name, kNone));
    }
    layoutRows(videoClipSelectPanel.get());
}

void ResourcesManager::ActivateWebpClipWindows(
    IWebpClipWidget* targetedWebpPlayerGO, videoMode VM, std::shared_ptr<WebPClip> webpClip)
{
    engine::SceneObject* panel = webpClipSelectPanel.get();
    openWindow(webpClipSelectWindow.get(), panel, kPickerSortingOrder);
    webpPlayerGO = Target<IWebpClipWidget>(targetedWebpPlayerGO);
    currentVideoMode = VM;
    auto* group = panel ? panel->getComponent<engine::ui::ToggleGroup>() : nullptr;
    // While rows are being added the group may have no row on, so it need not hold on to a choice
    // before the right row exists. This is taken back after the last row, so that a choice cannot
    // be switched off again.
    if (group)
        group->setAllowSwitchOff(true);
    auto list = resourcesOf(webpClipTypeList);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return lessIgnoringCase(a->name.value_or(std::string()), b->name.value_or(std::string()));
    });
    for (const auto& res : list) {
        const std::string name = res->name.value_or(std::string());
        // The clip's own name is compared exactly; the fallback for a missing clip ignores case.
        addRow(panel, name, webpClip ? name == webpClip->name : equalIgnoringCase(name, kNoneWebp));
    }
    layoutRows(panel);
    if (group)
        group->setAllowSwitchOff(false);
}

// ---- Preview.

std::shared_ptr<resource> ResourcesManager::firstOnResource(engine::SceneObject* panel, std::string* rowName)
{
    for (auto* row : rowsOf(panel)) {
        if (!row->isOn())
            continue;
        // With rowName, the first row that is on settles the result, even if its name is not
        // registered and null comes back. Without it, a row whose name does not resolve is passed
        // over and the search goes on to the next row that is on.
        if (rowName) {
            *rowName = row->text;
            return lookUp(row->text);
        }
        if (auto res = lookUp(row->text))
            return res;
    }
    return nullptr;
}

void ResourcesManager::selectionChanged(bool value, const std::string&)
{
    // Changing the choice can report one row going off and another coming on; only the latter
    // needs a new preview.
    if (!value)
        return;
    // The panel is searched instead of using the reported text, which lets updateWindow call this
    // with an empty string to refresh the preview.
    std::shared_ptr<resource> res = firstOnResource(selectPanelGO.get());
    auto* img = imagePreview.get();
    auto* raw = rawImagePreview.get();
    if (!res) {
        // Nothing resolved, as with the "None" row: both pictures are emptied and a running video
        // is stopped, so the previous choice does not stay visible.
        if (img)
            img->setSprite(nullptr);
        if (raw)
            raw->setTexture(nullptr);
        if (videoPlayerPreview)
            videoPlayerPreview->stop();
        return;
    }
    // Both pictures are set for every type. A record without a sprite or texture thereby clears
    // what the previous choice left there, before a player takes over the raw image.
    if (img)
        img->setSprite(res->sprite);
    if (raw)
        raw->setTexture(res->texture);
    if (res->type == resourceType::WEBP) {
        if (webpPlayer && !webpPlayer->ChangeWebpAnim(res->webPClip)) {
            // Captures a handle because this runs later from the queue, when the image may already
            // be gone.
            auto whiten = [raw = rawImagePreview] {
                if (auto* r = raw.get())
                    r->setTexture(whiteTexture());
            };
            // Prefers the component found by ensurePeers and falls back to the published one. If
            // there is neither, the raw image keeps the texture set above.
            if (auto* queues = MTM.get() ? MTM.get() : multiThreadManager::MTMStatic.load())
                queues->enqueueActionOnMainThread(std::move(whiten), 10);
        }
    } else if (res->type == resourceType::VIDEO_CLIP) {
        if (videoPlayerPreview)
            videoPlayerPreview->play(res->videoClip);
    }
}

// ---- Picks.

void ResourcesManager::SelectResourceButtonPressed()
{
    std::string name;
    std::shared_ptr<resource> res = firstOnResource(imageSelectPanel.get(), &name);
    // With no row on, or a name that is no longer registered, the window stays open and the
    // targets stay as they were.
    if (!res)
        return;
    // Checked first, so that an unknown mode leaves every target as it was.
    if (currentMode != mode::CTRL && currentMode != mode::BACKGROUND && currentMode != mode::SCREENBUTTON
        && currentMode != mode::TEMPLATE)
        throw std::invalid_argument("Unsupported mode");
    for (const ImageTextureBlock& target : targetList) {
        auto* img = target.img.get();
        // A target whose image is gone is skipped as a whole, so its name is not stored in the
        // control or the screen data either.
        if (!img)
            continue;
        img->setSprite(res->sprite);
        switch (currentMode) {
        case mode::CTRL:
            if (ctrl) {
                // The subscript adds the slot if the control has none of this type yet. Only the
                // name is written; whatever else an existing slot holds is kept.
                auto& slot = ctrl->textures[target.TT];
                slot.name = name;
            }
            break;
        case mode::BACKGROUND:
            // The data stores the row's name, not the sprite, and the next opening uses that name
            // to find the row again.
            if (SD)
                SD->background = name;
            break;
        case mode::SCREENBUTTON:
            if (SD)
                SD->buttonTexture = name;
            break;
        case mode::TEMPLATE:
            break;
        }
    }
    deactiveWindow();
}

void ResourcesManager::SelectMeshButtonPressed()
{
    std::string name;
    std::shared_ptr<resource> res = firstOnResource(meshSelectPanel.get(), &name);
    if (!res)
        return;
    // If the target is gone the pick has no effect, but the window still closes.
    if (auto* t = targetMeshFilter.get()) {
        t->setMesh(res->holderMesh);
        // Cleared first, so that the collider goes through a change even when the same mesh is
        // picked again. The mesh itself must be set before this, because the collider then takes
        // whatever the target reports as its mesh.
        t->setColliderMesh(nullptr);
        t->setColliderMesh(t->mesh());
        // Names the record's shared mesh after the row, so that activateMeshWindow can turn this
        // row on next time.
        if (res->holderMesh)
            res->holderMesh->setName(name);
        if (auto* title = meshHolderParamTitleRef.get())
            title->setText(name);
    }
    deactiveWindow();
}

void ResourcesManager::SelectMeshTextureButtonPressed()
{
    std::string name;
    bool anyOn = false;
    // firstOnResource cannot serve here: it returns null both when no row is on and when "None" is
    // on, and only the first of these should leave the texture alone.
    for (auto* row : rowsOf(meshTextureSelectPanel.get()))
        if (row->isOn()) {
            name = row->text;
            anyOn = true;
            break;
        }
    if (!anyOn)
        return;
    if (auto* t = targetTextureMeshRenderer.get()) {
        // "None", or a record without a texture, clears the main texture.
        std::shared_ptr<resource> res = lookUp(name);
        std::shared_ptr<engine::Texture2D> texture = res ? res->texture : nullptr;
        // Gives the texture the row's name, by which activateMeshTextureWindow finds the current
        // row.
        if (texture)
            texture->setName(name);
        t->useMaterialCopy(texture);
    }
    // Textures nothing holds any more are freed with their last holder.
    deactiveWindow();
}

void ResourcesManager::SelectVideoClipButtonPressed()
{
    std::string name;
    std::shared_ptr<resource> res = firstOnResource(videoClipSelectPanel.get(), &name);
    if (!res)
        return;
    if (auto* widget = videoAspectRatioController.get()) {
        // Exactly one of the widget's four clips is replaced, chosen by the mode stored when the
        // window opened; the other three stay.
        switch (currentVideoMode) {
        case videoMode::PRESSED:
            widget->setPressedVideoClip(res->videoClip);
            break;
        case videoMode::RELEASED:
            widget->setReleasedVideoClip(res->videoClip);
            break;
        case videoMode::ACTIVE_LOOP:
            widget->setActivatedLoopVideoClip(res->videoClip);
            break;
        case videoMode::INACTIVE_LOOP:
            widget->setDeactivatedLoopVideoClip(res->videoClip);
            break;
        }
    }
    deactiveWindow();
}

void ResourcesManager::SelectWebpClipButtonPressed()
{
    std::string name;
    std::shared_ptr<resource> res = firstOnResource(webpClipSelectPanel.get(), &name);
    if (!res)
        return;
    if (auto* widget = webpPlayerGO.get()) {
        // Same four modes as for video, but here the clips are assigned to the widget's fields
        // directly, so the widget has to be told about the change afterwards.
        switch (currentVideoMode) {
        case videoMode::PRESSED:
            widget->activeIntroWebpClip = res->webPClip;
            break;
        case videoMode::RELEASED:
            widget->inactiveIntroWebpClip = res->webPClip;
            break;
        case videoMode::ACTIVE_LOOP:
            widget->activeLoopWebpClip = res->webPClip;
            break;
        case videoMode::INACTIVE_LOOP:
            widget->inactiveLoopWebpClip = res->webPClip;
            break;
        }
        // Called after the assignment, so that the widget sets itself up with the new clip already
        // in its field.
        widget->InitWebp();
    }
    deactiveWindow();
}

void ResourcesManager::CancelButtonPressed()
{
    // There is nothing to undo, since previewing does not touch the target. The callback still
    // runs if the image window was the open one.
    deactiveWindow();
}

void ResourcesManager::deactiveWindow()
{
    ensurePeers();
    // Read before the window is hidden, because afterwards it would report false and the callback
    // would never run.
    const bool imageWasOpen = imageSelectWindow && imageSelectWindow->activeSelf();
    if (auto* w = imageSelectWindow.get()) {
        w->setActive(false);
        w->setAsLastSibling();
    }
    for (auto* w : { meshSelectWindow.get(), meshTextureSelectWindow.get(), videoClipSelectWindow.get(),
             webpClipSelectWindow.get() })
        if (w)
            w->setActive(false);
    // Only closing the image window runs the callback, whether by a pick or by Cancel; closing
    // another picker leaves it waiting.
    if (imageWasOpen && callback) {
        // Taken out and emptied before it runs, so it fires once and may itself set a new callback
        // or open a picker without that being wiped. The explicit null is needed because a
        // moved-from function need not be empty.
        auto run = std::move(callback);
        callback = nullptr;
        run();
    }
}

// ---- Refresh and clearing.

void ResourcesManager::updateWindow()
{
    // Stays empty if no window below is open, so a late selection change does not search an old
    // panel.
    selectPanelGO.reset();
    struct Open {
        engine::SceneObject* window;
        engine::SceneObject* panel;
        const std::vector<resourceType>* types;
    };
    const Open candidates[] = { { imageSelectWindow.get(), imageSelectPanel.get(), &resTypeList },
        { meshSelectWindow.get(), meshSelectPanel.get(), &resMeshTypeList },
        { meshTextureSelectWindow.get(), meshTextureSelectPanel.get(), &resMeshTextureTypeList },
        { webpClipSelectWindow.get(), webpClipSelectPanel.get(), &webpClipTypeList } };
    const Open* open = nullptr;
    // The first open window wins; openWindow hides the others before it shows one, so two are not
    // expected.
    for (const Open& c : candidates)
        if (c.window && c.window->activeSelf()) {
            open = &c;
            break;
        }
    if (!open)
        return;
    selectPanelGO = open->panel;
    const auto list = resourcesOf(*open->types);
    std::vector<std::string> kept;
    // Rows whose names are still registered are kept as they are, which preserves the user's
    // choice. With rows A and B and a registry of B and C, A is destroyed, B stays and C is added
    // after it.
    for (auto* row : rowsOf(open->panel)) {
        const bool registered
            = std::any_of(list.begin(), list.end(), [&](const auto& r) { return r->name == row->text; });
        if (registered)
            kept.push_back(row->text);
        else
            row->object()->destroy();
    }
    for (const auto& res : list) {
        const std::string name = res->name.value_or(std::string());
        // New names are appended in the registry's order, below the rows that were kept, without
        // sorting again. Recording each added name means that a name occurring twice gets one row.
        if (std::find(kept.begin(), kept.end(), name) == kept.end()) {
            addRow(open->panel, name, false);
            kept.push_back(name);
        }
    }
    // Closes the gaps left by destroyed rows, which rowsOf no longer counts, and places the new
    // ones.
    layoutRows(open->panel);
    // A kept row may now stand for a reloaded record, and the chosen row may be gone, so the
    // preview is worked out afresh in either case.
    selectionChanged(true, std::string());
}

void ResourcesManager::Clear(engine::SceneObject* selectPanel)
{
    // Removed at once rather than marked for later, because the panel is usually filled again
    // straight away and old rows must not mix with the new ones.
    if (selectPanel)
        for (auto* child : selectPanel->children())
            child->destroyImmediate();
    // With no rows left this sets the panel's height to 0; a null panel is accepted.
    layoutRows(selectPanel);
    if (auto* img = imagePreview.get())
        img->setSprite(nullptr);
}
