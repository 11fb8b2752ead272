// Password window filling, connecting and the connect button's lock.
#include "connection/windows/passwordManager.h"

#include "connection/networkLayerStatics.h"
#include "connection/windows/connectionWindows.h"
#include "documents/base/ValueForms.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "shell/MessageBoxScript.h"

namespace networkLayer {

namespace {

// Runs the password window: opening it fills the fields from the connection's present settings,
// and OK turns the entries into calls on the connection component. ensureWindow must succeed
// before the fields are used; it stores handles to the window's parts and binds both buttons. The
// component is looked up anew through starter for each action. On OK the order is close, set the
// port, then hand over the password, because the last step connects and needs the new port in
// place.
template <class T> engine::Handle<T> partOf(engine::SceneObject& root, std::string_view name)
{
    engine::SceneObject* part = root.findPart(name);
    return engine::Handle<T>(part ? part->getComponent<T>() : nullptr);
}

} // namespace

bool passwordManager::ensureWindow()
{
    if (passwordPanel)
        return true;
    engine::SceneObject* window = makeHiddenWindow(scene(), &shell::PrefabManager::passwordPanel);
    // Nothing is stored on failure, so a later opening tries again.
    if (!window)
        return false;
    passwordPanel = engine::Handle<engine::SceneObject>(window);
    // A part missing from the template leaves its handle empty, which is why each later use tests
    // the handle first.
    passwordField = partOf<engine::ui::InputField>(*window, "passwordField");
    togglePasswordRemember = partOf<engine::ui::Toggle>(*window, "togglePasswordRemember");
    serverPort = partOf<engine::ui::InputField>(*window, "serverPort");
    OkButton = partOf<engine::ui::Button>(*window, "OkButton");
    engine::Handle<passwordManager> self(this);
    shell::bindButton(window->findPart("OkButton"), self, &passwordManager::OKClick);
    shell::bindButton(window->findPart("CancelButton"), self, &passwordManager::cancelClick);
    return true;
}

IConnectionStarter* passwordManager::starter()
{
    engine::SceneObject* holder = objectOrNamed(scene(), networkManager, "netWorkLayerGO");
    auto* found = holder ? holder->getComponent<IConnectionStarter>() : nullptr;
    if (!found)
        engine::logError("The password window finds no connection component to connect with.");
    return found;
}

bool passwordManager::isOpen() const
{
    auto* panel = passwordPanel.get();
    return panel && panel->activeSelf();
}

void passwordManager::activateWindow()
{
    if (!ensureWindow())
        return;
    shell::raiseWindow(*passwordPanel);
    // Stays unset without a component or a password, giving a blank field and the toggle off. A
    // password that is set but empty still turns the toggle on.
    std::optional<std::string> current;
    if (auto* nl = starter())
        current = nl->currentPassword();
    if (auto* field = passwordField.get())
        field->setTextWithoutNotify(current.value_or(""));
    if (auto* toggle = togglePasswordRemember.get())
        toggle->setIsOnWithoutNotify(current.has_value());
    if (auto* field = serverPort.get())
        field->setTextWithoutNotify(documents::formatInt(currentServerPort.load()));
}

void passwordManager::deactivateWindow()
{
    if (auto* panel = passwordPanel.get())
        panel->setActive(false);
}

void passwordManager::OKClick()
{
    // The old lock has to stop first, or its timer would free the button early: with calls at 0 s
    // and 3 s it would unlock at 5 s instead of 8 s.
    stopRoutine(lock_);
    lock_ = startRoutine(LockConnectButton());
    const std::string password = passwordField ? passwordField->text() : std::string();
    IConnectionStarter* nl = starter();
    if (!nl)
        return;
    // Runs before the port is checked, so a port out of range also ends the present connections.
    nl->CloseConnectionToServer();
    // Empty or unreadable text skips this block, and connecting goes on with the port in use. 1024
    // and 65535 are accepted; 1023 and 65536 show the message and return before passwordSet.
    if (const auto port = documents::parseInt(serverPort ? serverPort->text() : std::string())) {
        if (*port < 1024 || *port > 65535) {
            shell::MessageBoxScript::open(scene(), nullptr, "A port must be between 1024 and 65535.",
                shell::MessageBoxScript::MessageBoxButtons::OK);
            return;
        }
        if (*port != currentServerPort.load())
            nl->setServerPort(*port);
    }
    // A missing toggle counts as not remembering the password.
    nl->passwordSet(password, togglePasswordRemember && togglePasswordRemember->isOn());
}

// Does not hide the window itself; it only tells the component, if one is found.
void passwordManager::cancelClick()
{
    if (auto* nl = starter())
        nl->passwordCancel();
}

engine::Routine passwordManager::LockConnectButton()
{
    // A copy held by the coroutine, so the button that was disabled is the one enabled again even
    // if OkButton changes meanwhile.
    const engine::Handle<engine::ui::Button> button = OkButton;
    if (auto* b = button.get())
        b->setInteractable(false);
    co_await engine::waitSeconds(5.0);
    // Fetched again because the button may have been destroyed during the wait.
    if (auto* b = button.get())
        b->setInteractable(true);
}

} // namespace networkLayer
