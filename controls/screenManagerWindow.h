// The screen settings window: names, backgrounds, particles and top bars of the six screens.
#pragma once

#include "documents/screenData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell {
class PrefabManager;
struct ObjectTemplate;
} // namespace shell

// Edits copies of the screen records; OK hands them to the project manager, Cancel drops
// them. OK stores only into the project the window was opened for (same game and name):
// another project loaded meanwhile keeps its screens, and the window closes with a log line.
class screenManagerWindow : public engine::Component {
public:
    engine::Handle<engine::ui::Image> imagePreviewImage;
    std::shared_ptr<engine::Sprite> nothingSprite;
    engine::Handle<engine::ui::InputField> InputFieldScreenNameIF;
    engine::Handle<engine::ui::Toggle> ToggleActiveParticlesToggle;
    engine::Handle<engine::ui::Toggle> toggleTopBar;
    std::vector<std::shared_ptr<networkLayer::screenData>> SDList;
    bool loading { false };
    std::shared_ptr<networkLayer::screenData> currentlySelectedScreenSD;

    void LoadWindow(const std::vector<networkLayer::screenData>& list);
    void onScreenToggleChange(bool on, const std::string& text);
    void nameChanged(const std::string& value);
    void particleEnabledChanged(bool value);
    void ToggleTopBarChanged(bool value);
    void changeBackground();
    void OKClick();
    void cancelClick();

private:
    // The project the window was opened for; none when none was loaded.
    std::optional<std::pair<std::string, std::string>> openedFor;
};

// The window's object template "ScreenManagerShadingPanel".
shell::ObjectTemplate screenManagerWindowTemplate();

// The settings panel's screens button: opens the screen settings window.
class screensButtonScript : public engine::Component {
public:
    engine::Handle<engine::SceneObject> resolutionBlock;
    engine::Handle<engine::SceneObject> skinBlock;
    engine::Handle<engine::SceneObject> canvasTransform;

    // The window made, or null without its template or a place to put it.
    screenManagerWindow* editScreens();
};
