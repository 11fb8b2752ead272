// The app's scene: one build of the managers, then the windows and the wiring of their seams.
#include "app/AppScene.h"

#include "actions/controlManager.h"
#include "app/ColorPickerWiring.h"
#include "app/EditMenu.h"
#include "app/ScreenButtonEditorWiring.h"
#include "app/SeamWiring.h"
#include "connection/networkLayer.h"
#include "connection/windows/ConnectionSetup.h"
#include "controls/VideoClipLiraryQEV.h"
#include "controls/VideoLoopManager.h"
#include "controls/WebpManager.h"
#include "editmode/ButtonSections.h"
#include "editmode/ClipModelInventorySections.h"
#include "editmode/ContextMenuTemplate.h"
#include "editmode/DragManager.h"
#include "editmode/EditTextPanel.h"
#include "editmode/PadSwitchSections.h"
#include "editmode/PropertyWindow.h"
#include "editmode/ResizeHandles.h"
#include "editmode/SliderSections.h"
#include "editors/EditorTemplates.h"
#include "editors/SimpleActionPanelLayout.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "link/multiThreadManager.h"
#include "project/ProjectSetup.h"
#include "shell/GameSelectionManager.h"
#include "shell/HardwareManager.h"
#include "shell/PrefabManager.h"
#include "shell/ShellSetup.h"
#include "shell/templateSelectManager.h"

namespace app {

shell::HardwareManager* buildAppScene(engine::Scene& scene)
{
    // The scene-wide managers live on root objects, made in one build so that their awake
    // runs once the whole scene stands.
    SeamWiring* wiring = nullptr;
    scene.build([&] {
        wiring = SeamWiring::create(scene);
        scene.createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
        // The connection component starts the app's connection life when the scene stands.
        scene.createObject("netWorkLayerGO")->addComponent<networkLayer::Component>()->startsConnection
            = true;
        scene.createObject("controlManagerGO")->addComponent<controlManager>();
        scene.createObject("VideoClipLibraryGO")->addComponent<VideoClipLiraryQEV>();
        scene.createObject("VideoLoopManagerGO")->addComponent<VideoLoopManager>();
        scene.createObject("WebpManagerGO")->addComponent<WebpManager>();
        shell::buildShellObjects(scene);
        networkLayer::buildConnectionWindows(scene);
        project::buildProjectObjects(scene);
    });
    if (shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get()) {
        editmode::installResizeHandles(*prefabs);
        editors::installEditorTemplates(*prefabs);
        // Every control built from here on opens the context menu in edit mode.
        editmode::installContextMenu(*prefabs);
    }
    // Each wiring step follows the components it connects (see SeamWiring.cpp).
    wiring->wireServices(scene);
    shell::GameSelectionManager::create(scene);
    shell::templateSelectManager::create(scene);
    wiring->wireProjectManager(scene);
    // The connection's queued start-up steps (a frame later) find the device settings.
    shell::HardwareManager* settings = shell::HardwareManager::create(scene);
    buildEditMenu(scene);
    DragManager::create(scene);
    EditTextPanel* propertyWindow = editmode::buildPropertyWindow(scene);
    if (propertyWindow) {
        editmode::buildButtonSections(*propertyWindow);
        editmode::buildClipModelInventorySections(*propertyWindow);
        editmode::buildPadAndSwitchSections(*propertyWindow);
    }
    if (propertyWindow && propertyWindow->commandParam.get())
        if (engine::SceneObject* actionPanel = propertyWindow->commandParam.get()->findPart("actionPanel"))
            editors::buildSimpleActionPanel(scene, actionPanel);
    if (propertyWindow)
        editmode::buildSliderSections(*propertyWindow);
    buildColorPicker(scene, propertyWindow);
    wiring->wireSettings(scene);
    buildScreenButtonEditor(scene);
    return settings;
}

} // namespace app
