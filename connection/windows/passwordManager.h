// The password window: the server password, the server port and whether the password is remembered.
#pragma once

#include "connection/IConnectionStarter.h"
#include "connection/IConnectionWindows.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace engine::ui {
class Button;
class InputField;
class Toggle;
} // namespace engine::ui

namespace networkLayer {

// Lives on its own object; the window itself is made from PrefabManager's passwordPanel
// template the first time it is needed and is only shown and hidden afterwards. The
// connection steps open and close it; OK does not close it. The component it calls is the
// IConnectionStarter on networkManager ("netWorkLayerGO" when not set). Main thread only.
class passwordManager : public engine::Component, public IPasswordWindow {
public:
    engine::Handle<engine::SceneObject> passwordPanel;
    // Masked.
    engine::Handle<engine::ui::InputField> passwordField;
    engine::Handle<engine::SceneObject> networkManager;
    engine::Handle<engine::ui::Toggle> togglePasswordRemember;
    engine::Handle<engine::ui::InputField> serverPort;
    engine::Handle<engine::ui::Button> OkButton;

    // Shows the window on top, filled with the password in use (the remember toggle on
    // whenever there is one) and the server port in use.
    void activateWindow() override;
    void deactivateWindow() override;
    bool isOpen() const override;

    // Locks the connect button for 5 s, closes every connection, applies a valid port that
    // differs from the one in use, then connects. A port outside 1024 to 65535 gives a
    // message and no connection; one that does not parse is ignored.
    void OKClick();
    void cancelClick();
    // Keeps OkButton disabled for 5 s of the app's clock; a new press starts the 5 s again.
    engine::Routine LockConnectButton();

private:
    bool ensureWindow();
    IConnectionStarter* starter();
    engine::RoutineId lock_ { 0 };
};

} // namespace networkLayer
