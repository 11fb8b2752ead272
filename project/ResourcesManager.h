// The five resource picker windows: image, mesh, mesh texture, video clip and animated image.
#pragma once

#include "controls/PickerSeams.h"
#include "documents/base/DocumentEnums.h"
#include "documents/resources/resource.h"
#include "documents/screenData.h"
#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "link/publishedInstance.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}
namespace engine::ui {
class Image;
class RawImage;
class Text;
} // namespace engine::ui
namespace networkLayer {
class Component;
}
class multiThreadManager;

// One instance on "ResourcesManagerGO", published in RMStatic when it awakes. Main thread
// only. Each window lists the registered resources of its types as toggle rows sorted by
// name (case ignored), switches on the current choice and previews the row that is on; its
// select button applies that row to the targets and closes the windows.
//
// Targets (images, the model's mesh filter and renderer, the media widgets) are held by
// handle: one destroyed while its window is open gets nothing. Opening a window closes the
// others first, so the preview always reads the window on screen. A pick whose row is off,
// or names a resource no longer registered, does nothing and leaves the window open.
class ResourcesManager : public engine::Component {
public:
    enum class mode : std::int32_t { CTRL = 0, BACKGROUND = 1, SCREENBUTTON = 2, TEMPLATE = 3 };
    enum class videoMode : std::int32_t { PRESSED = 0, RELEASED = 1, ACTIVE_LOOP = 2, INACTIVE_LOOP = 3 };

    struct ImageTextureBlock {
        ImageTextureBlock() = default;
        ImageTextureBlock(engine::ui::Image* img, networkLayer::texturetype TT);
        engine::Handle<engine::ui::Image> img;
        networkLayer::texturetype TT { networkLayer::texturetype::BACKGROUND };
    };

    // A widget behind one of the picker seams, reached only while its component lives.
    template <class I> class Target {
    public:
        Target() = default;
        explicit Target(I* target)
            : owner(dynamic_cast<engine::Component*>(target))
            , target(target)
        { }
        I* get() const { return owner ? target : nullptr; }

    private:
        engine::Handle<engine::Component> owner;
        I* target { nullptr };
    };

    static inline publishedInstance<ResourcesManager> RMStatic;

    // "ResourcesManagerGO" with the five windows (hidden) as new roots of the scene.
    static ResourcesManager* create(engine::Scene& scene);

    ResourcesManager();
    ~ResourcesManager() override;

    // Scene references.
    engine::Handle<engine::SceneObject> imageSelectWindow, imageSelectPanel;
    engine::Handle<engine::SceneObject> meshSelectWindow, meshSelectPanel;
    engine::Handle<engine::SceneObject> meshTextureSelectWindow, meshTextureSelectPanel;
    engine::Handle<engine::SceneObject> videoClipSelectWindow, videoClipSelectPanel;
    engine::Handle<engine::SceneObject> webpClipSelectWindow, webpClipSelectPanel;
    engine::Handle<engine::ui::Image> imagePreview;
    engine::Handle<engine::ui::RawImage> rawImagePreview;
    // The preview players, both on the raw preview: a looping video player and a looping
    // WebP player that starts itself (create() makes them; null without).
    IPreviewVideoPlayer* videoPlayerPreview { nullptr };
    IPreviewWebpPlayer* webpPlayer { nullptr };
    engine::Handle<engine::SceneObject> networkManager, MTManager;
    engine::Handle<networkLayer::Component> NL;
    engine::Handle<multiThreadManager> MTM;

    // Types listed by each window.
    std::vector<networkLayer::resourceType> resTypeList, resMeshTypeList, resMeshTextureTypeList,
        videoClipTypeList, webpClipTypeList;

    // State of the open window; it stays after the window closes until the next opening.
    engine::Handle<engine::SceneObject> selectPanelGO;
    mode currentMode { mode::CTRL };
    std::shared_ptr<networkLayer::templateCtrl> ctrl;
    std::shared_ptr<networkLayer::screenData> SD;
    std::vector<ImageTextureBlock> targetList;
    Target<IMeshHolderTarget> targetMeshFilter;
    engine::Handle<engine::ui::Text> meshHolderParamTitleRef;
    Target<IMeshTextureTarget> targetTextureMeshRenderer;
    Target<IVideoClipWidget> videoAspectRatioController;
    Target<IWebpClipWidget> webpPlayerGO;
    videoMode currentVideoMode { videoMode::PRESSED };
    // Run once, then cleared, when a pick or cancel closes the image window.
    std::function<void()> callback;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // ---- Opening. The image window keeps its canvas order in the two control forms.
    void activateWindow(std::shared_ptr<networkLayer::templateCtrl> ctrlArg,
        networkLayer::texturetype TextTypeArg, engine::ui::Image* targetImageArg,
        engine::SceneObject* parentGOArg);
    void activateWindow(
        std::shared_ptr<networkLayer::templateCtrl> ctrlArg, std::vector<ImageTextureBlock> targetListArg);
    void activateWindow(std::shared_ptr<networkLayer::screenData> SDArg, engine::ui::Image* targetImageArg,
        std::int32_t canvasLayerSortingOrder, bool screenButton);
    void activateWindow(engine::ui::Image* targetImageArg, std::int32_t canvasLayerSortingOrder);
    void activateMeshWindow(IMeshHolderTarget* targetMesh, engine::ui::Text* meshHolderParamTitle);
    void activateMeshTextureWindow(IMeshTextureTarget* targetMeshRenderer);
    void ActivateVideoClipWindows(
        IVideoClipWidget* targetedVARC, videoMode VM, std::shared_ptr<engine::VideoClip> videoClip);
    void ActivateWebpClipWindows(
        IWebpClipWidget* targetedWebpPlayerGO, videoMode VM, std::shared_ptr<WebPClip> webpClip);

    // ---- Buttons and callbacks.
    // Throws std::invalid_argument "Unsupported mode" for a mode outside the four, before
    // any target changes.
    void SelectResourceButtonPressed();
    void SelectMeshButtonPressed();
    void SelectMeshTextureButtonPressed();
    void SelectVideoClipButtonPressed();
    void SelectWebpClipButtonPressed();
    void CancelButtonPressed();
    // Previews the first row that is on and names a registered resource; resName is not
    // read.
    void selectionChanged(bool value, const std::string& resName);
    // After a reload: the open window drops rows of resources that are gone and appends
    // rows for new ones. The video window lists built-in entries only and is left alone.
    void updateWindow();
    void deactiveWindow();
    // Destroys every row of the panel at once and clears the preview image.
    void Clear(engine::SceneObject* selectPanel);

private:
    struct Window;
    void ensurePeers();
    void openWindow(engine::SceneObject* window, engine::SceneObject* panel, std::int32_t sortingOrder);
    void hideWindows();
    void addRow(engine::SceneObject* panel, const std::string& name, bool on);
    void fillRows(engine::SceneObject* panel, const std::vector<networkLayer::resourceType>& types,
        const std::string* current);
    std::shared_ptr<networkLayer::resource> firstOnResource(
        engine::SceneObject* panel, std::string* rowName = nullptr);
    void openImageWindow(std::int32_t sortingOrder, const std::string* current);
    void layoutRows(engine::SceneObject* panel);
    static engine::SceneObject* previewAreaOf(engine::SceneObject* window);

    std::unique_ptr<IPreviewVideoPlayer> previewVideo;
    std::unique_ptr<IPreviewWebpPlayer> previewWebp;
};
