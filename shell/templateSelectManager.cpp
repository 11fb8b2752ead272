// Project window handlers, its naming operations, the project type choice and its list.
#include "shell/templateSelectManager.h"

#include "documents/template_.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "link/multiThreadManager.h"
#include "shell/IProjectManager.h"
#include "shell/IServerCommands.h"
#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"
#include "shell/SelectionWindowLayout.h"
#include "shell/SelectorScript.h"
#include "shell/ToggleSelectorScript.h"

#include <algorithm>

namespace shell {

namespace {

using Box = MessageBoxScript::MessageBoxButtons;
using Result = MessageBoxScript::MessageBoxResult;

// The way other code reaches the project window without holding it. A list of names enters here,
// is passed to the window on the main thread and ends in `rebuild`, which replaces the rows. In
// the other direction the window's buttons send requests through `IServerCommands`, and a
// refreshed list is asked for after a copy, rename or delete.
class templateSelectManagerSeam : public WindowSeam<IProjectWindow, templateSelectManager> {
public:
    using WindowSeam::WindowSeam;
    // Any thread: only queues; the window rebuilds its rows on the main thread.
    void AddProjectName(std::vector<std::string> names) override
    {
        onMainThread([w = window, names = std::move(names)]() mutable {
            if (auto* t = w.get())
                t->AddProjectName(std::move(names));
        });
    }
};

// No server and no selected game both come out as an empty value, which callers pass on with their
// request.
IServerCommands::Text selectedGame()
{
    auto server = IServerCommands::instance.load();
    return server ? server->selectedGameName() : std::nullopt;
}

} // namespace

templateSelectManager* templateSelectManager::create(engine::Scene& scene)
{
    templateSelectManager* manager = nullptr;
    scene.build([&] {
        engine::SceneObject* go = scene.createObject("templateSelectManagerGO");
        manager = go->addComponent<templateSelectManager>();
        // The order of these names matters: `parts.buttons` is read by position, and the handler
        // list below follows the same order. New is 0, Copy 1, Rename 2, Save 3, Delete 4, Cancel
        // 5 and Load 6. A button added in the middle shifts those after it.
        SelectionWindowParts parts = buildSelectionWindow(scene, "TemplateSelectWindow", "Projects",
            { "NewButton", "CopyButton", "RenameButton", "SaveButton", "DeleteButton", "CancelButton",
                "LoadButton" });
        manager->templateSelectWindow = engine::Handle<engine::SceneObject>(parts.window);
        manager->templateSelectPanel = engine::Handle<engine::SceneObject>(parts.list);
        using M = templateSelectManager;
        wireSelectionWindow<M>(parts, *manager,
            { { &M::newBtn, &M::newTemplate }, { &M::copyBtn, &M::copyTemplate },
                { &M::renameBtn, &M::renameTemplate }, { &M::saveBtn, &M::saveTemplate },
                { &M::deleteBtn, &M::deleteTemplate }, { &M::cancelBtn, &M::cancelSelectTemplate },
                { &M::loadBtn, &M::returnSelectedTemplate } });
        // Index 6 is "LoadButton". It gets a second handle because its enabled state also tells
        // whether a load may be started.
        manager->buttonSelect
            = engine::Handle<engine::ui::Button>(parts.buttons[6]->getComponent<engine::ui::Button>());
        return 0;
    });
    return manager;
}

void templateSelectManager::awake()
{
    templateSelectManagerStatic = engine::Handle<templateSelectManager>(this);
    seam = std::make_shared<templateSelectManagerSeam>(engine::Handle<templateSelectManager>(this));
    IProjectWindow::instance.install(seam);
}

void templateSelectManager::onDestroy()
{
    // A name still being asked for is given up before the window goes, so no operation is left
    // waiting for its answer.
    naming.cancel();
    if (IProjectWindow::instance.load() == seam)
        IProjectWindow::instance.install(nullptr);
    if (templateSelectManagerStatic.get() == this)
        templateSelectManagerStatic.reset();
}

void templateSelectManager::onApplicationQuit()
{
    naming.cancel();
}

std::vector<ToggleSelectorScript*> templateSelectManager::rows() const
{
    return listRows(templateSelectPanel.get());
}

void templateSelectManager::activateWindow()
{
    // `returnSelectedTemplate` turns this button off when it asks for a project; opening the
    // window makes it usable again.
    if (buttonSelect)
        buttonSelect->setInteractable(true);
    auto server = IServerCommands::instance.load();
    const auto game = selectedGame();
    if (server)
        server->sendGetCtrlTemplates(game);
    if (templateSelectWindow)
        templateSelectWindow->setActive(true);
    // Old rows go before the list is requested, so the window does not offer another game's
    // projects while the answer is on its way.
    Clear();
    if (server)
        server->sendGetProjects(game);
    if (templateSelectWindow)
        templateSelectWindow->setAsLastSibling();
    deactiveNaming();
}

void templateSelectManager::deactiveWindow()
{
    if (templateSelectWindow) {
        templateSelectWindow->setActive(false);
        templateSelectWindow->setAsLastSibling();
    }
    // Hiding the window is not enough: a pending name and an open type picker belong to an
    // operation that ends with it. The naming panel is put away too, so the next opening starts
    // with the plain list.
    naming.cancel();
    closeTypePicker();
    deactiveNaming();
}

bool templateSelectManager::isOpen() const
{
    return templateSelectWindow && templateSelectWindow->activeSelf();
}

void templateSelectManager::AddProjectName(std::vector<std::string> names)
{
    // May be called off the main thread: the names move into the queued step, and the window is
    // looked up when that step runs.
    engine::Handle<templateSelectManager> self(this);
    onMainThread([self, names = std::move(names)] {
        if (auto* w = self.get())
            w->rebuild(names);
    });
}

// Replaces the list and does not add to it, so a repeated answer from the server leaves no doubled
// rows.
void templateSelectManager::rebuild(const std::vector<std::string>& names)
{
    Clear();
    if (templateSelectPanel)
        appendRows(*templateSelectPanel, names);
}

void templateSelectManager::Clear()
{
    // `rows` returns a list of its own, so destroying objects does not change what the loop walks
    // over.
    for (auto* row : rows())
        row->object()->destroy();
}

void templateSelectManager::activeNaming()
{
    // The button list here and in `deactiveNaming` must name the same buttons, or one would be
    // changed on opening the panel and not changed back.
    showNamingPanel(namingPanel.get(),
        { &newBtn, &copyBtn, &renameBtn, &saveBtn, &deleteBtn, &cancelBtn, &loadBtn }, true);
}

void templateSelectManager::deactiveNaming()
{
    showNamingPanel(namingPanel.get(),
        { &newBtn, &copyBtn, &renameBtn, &saveBtn, &deleteBtn, &cancelBtn, &loadBtn }, false);
}

void templateSelectManager::returnSelectedTemplate()
{
    // The disabled button stands for a request under way, so a second click cannot ask for another
    // project before the first has come.
    if (buttonSelect && !buttonSelect->interactable())
        return;
    ToggleSelectorScript* row = tickedRow(rows(), false);
    if (!row)
        return;
    if (auto server = IServerCommands::instance.load())
        server->sendGetProject(row->text, selectedGame());
    if (buttonSelect)
        buttonSelect->setInteractable(false);
}

void templateSelectManager::cancelSelectTemplate()
{
    deactiveWindow();
    if (auto project = IProjectManager::instance.load())
        project->StopAppendResources();
}

void templateSelectManager::saveTemplate()
{
    // Saves the project that is open, not the row ticked in the list. With none open, or a
    // read-only one, nothing is sent and no message appears.
    auto project = IProjectManager::instance.load();
    std::shared_ptr<networkLayer::template_> document = project ? project->getCurrentTemplate() : nullptr;
    if (!document || document->readOnly)
        return;
    auto server = IServerCommands::instance.load();
    // A missing server and a refused send are told to the user in the same way.
    if (!server || !server->sendSaveProject(*document))
        tellNotSent(object()->scene(), "the project was not saved.");
}

void templateSelectManager::newTemplate()
{
    // The names are taken before the naming panel opens; the later check for a name in use works
    // on this list, even if the rows are rebuilt while the user types.
    std::vector<std::string> known = textsOf(rows());
    activeNaming();
    startNaming(Operation::New, std::move(known), {});
}

void templateSelectManager::copyTemplate()
{
    // The ticked row and the known names come from one reading of the list, so they agree with
    // each other.
    const auto all = rows();
    ToggleSelectorScript* row = tickedRow(all, true);
    if (!row)
        return;
    activeNaming();
    startNaming(Operation::Copy, textsOf(all), row->text);
}

void templateSelectManager::renameTemplate()
{
    const auto all = rows();
    ToggleSelectorScript* row = tickedRow(all, true);
    if (!row)
        return;
    activeNaming();
    // The row's text is copied as the source name. The row itself may be destroyed by a new list
    // before the user answers.
    startNaming(Operation::Rename, textsOf(all), row->text);
}

void templateSelectManager::startNaming(
    Operation operation, std::vector<std::string> known, std::string source)
{
    // A type picker left from an earlier New would create its project beside the operation
    // starting now.
    closeTypePicker();
    engine::Handle<templateSelectManager> self(this);
    // The step given here receives the name that `namePanelOK` passes to `naming.answer`. It
    // reaches windows and the open project through `onMainThread`, and holds its own copies of the
    // operation, the source and the known names, so it does not depend on the window's later
    // state.
    naming.start(
        [self, operation, known = std::move(known), source = std::move(source)](const std::string& name) {
            // The comparison is exact: "Race" and "race" count as two names. For a rename the old
            // name is in the list as well, so entering it unchanged is answered as already in use.
            if (std::find(known.begin(), known.end(), name) != known.end()) {
                onMainThread([self] {
                    if (auto* w = self.get())
                        MessageBoxScript::open(w->object()->scene(), nullptr,
                            "The project name is already in use. Please use an another one.", Box::OK);
                });
                return;
            }
            auto server = IServerCommands::instance.load();
            const auto game = server ? server->selectedGameName() : std::nullopt;
            switch (operation) {
            case Operation::New:
                // New sends nothing yet: the project is made after its type has been chosen.
                onMainThread([self, name] {
                    if (auto* w = self.get())
                        w->chooseProjectType(name);
                });
                break;
            case Operation::Copy:
                if (server) {
                    // The list is requested after the copy, so that the answer can include the new
                    // name.
                    server->sendCopyProject(name, source, game);
                    server->sendGetProjects(game);
                }
                break;
            case Operation::Rename:
                onMainThread([source, name] {
                    // The open project takes the new name only if it is the one being renamed;
                    // renaming another row leaves it alone.
                    if (auto project = IProjectManager::instance.load())
                        if (project->getCurrentTemplateName() == source)
                            project->updateCurrentTemplateName(name);
                });
                if (server) {
                    server->sendRenameProject(name, source, game);
                    server->sendGetProjects(game);
                }
                break;
            }
        });
}

void templateSelectManager::chooseProjectType(const std::string& name)
{
    PrefabManager* prefabs = PrefabManager::PMStatic.get();
    engine::SceneObject* root
        = prefabs ? prefabs->SelectorShadingPanel.instantiate(object()->scene()) : nullptr;
    auto* picker = root ? root->getComponent<SelectorScript>() : nullptr;
    // A template without a selector script cannot be used, so the object just made from it is
    // destroyed again.
    if (!picker) {
        engine::logError("No picker template for the project type.");
        if (root)
            root->destroy();
        return;
    }
    // 30 is the value of `windowOrder::picker`, above the 20 of ordinary windows, so the picker
    // lies over this one.
    if (auto* canvas = root->getComponent<engine::Canvas>())
        canvas->setSortingOrder(30);
    // The earlier picker has to be closed before the new handle is stored; the other way round,
    // this call would cancel the picker just made.
    closeTypePicker();
    typePicker = engine::Handle<SelectorScript>(picker);
    engine::Handle<templateSelectManager> self(this);
    // The name confirmed for this operation is kept here, not read again later.
    picker->loadSelector(
        "Project type", { "Virtual joystick", "Tarvic", "Keyboard" }, std::string("Virtual joystick"),
        [self, name](std::vector<std::string> chosen) {
            auto* w = self.get();
            if (!w)
                return;
            auto document = std::make_shared<networkLayer::template_>();
            // Each chosen entry sets one bit, so several types fit in one number: "Virtual
            // joystick" with "Keyboard" gives 1 | 4 = 5, and no choice gives 0. The texts compared
            // must stay equal to the entries offered above, or a choice would set no bit.
            int32_t type = 0;
            for (const std::string& entry : chosen) {
                if (entry == "Virtual joystick")
                    type |= 1;
                else if (entry == "Tarvic")
                    type |= 2;
                else if (entry == "Keyboard")
                    type |= 4;
            }
            document->type = static_cast<templateType>(type);
            document->name = name;
            document->gameName = selectedGame();
            auto server = IServerCommands::instance.load();
            // A failed send is reported but does not end the operation: the project is still
            // opened here and the window closes.
            if (!server || !server->sendSaveProject(*document))
                tellNotSent(w->object()->scene(), "the new project was not saved on the server.");
            if (auto project = IProjectManager::instance.load())
                project->loadSpecifiedTemplate(document, false);
            // The handle is dropped first because `deactiveWindow` calls `closeTypePicker`, which
            // would otherwise cancel the picker whose answer is being handled.
            w->typePicker.reset();
            w->deactiveWindow();
        },
        nullptr, SelectorScript::selectionMode::MULTIPLE);
}

void templateSelectManager::closeTypePicker()
{
    // Closing goes through the picker's own Cancel, and the handle is cleared whether or not the
    // picker still exists.
    if (auto* picker = typePicker.get())
        picker->CancelClick();
    typePicker.reset();
}

void templateSelectManager::namePanelOK()
{
    const std::string typed = nameInputField ? nameInputField->text() : std::string();
    // When this check finds a match, OK does nothing: the panel stays open and the operation keeps
    // waiting for another name.
    if (tickedRowNamed(rows(), typed))
        return;
    // The panel is put away before the answer is given, since the answer may open a message box or
    // the type picker.
    deactiveNaming();
    naming.answer(typed);
}

void templateSelectManager::namePanelCancel()
{
    deactiveNaming();
    // An empty optional means cancelled, which keeps it apart from an empty text confirmed with
    // OK.
    naming.answer(std::nullopt);
}

void templateSelectManager::deleteTemplate()
{
    ToggleSelectorScript* row = tickedRow(rows(), true);
    // The name is copied before the question opens, so YES deletes the project that was ticked
    // then, whatever happens to the rows meanwhile. With no row ticked the value stays empty and
    // YES sends nothing.
    std::optional<std::string> project;
    if (row)
        project = row->text;
    engine::Handle<templateSelectManager> self(this);
    MessageBoxScript::open(
        object()->scene(),
        [self, project](Result result) {
            auto* w = self.get();
            if (result != Result::YES || !project || !w)
                return;
            auto server = IServerCommands::instance.load();
            const auto game = selectedGame();
            if (!server || !server->sendDeleteProject(*project, game)) {
                tellNotSent(w->object()->scene(), "the project was not deleted.");
                return;
            }
            // The row is not removed here; it goes when the server's new list replaces the old
            // one.
            server->sendGetProjects(game);
        },
        "Are you sure to delete this project?", Box::YesNo);
}

void templateSelectManager::InteractableDuringDownLoadindAndPostProcess(bool interactable)
{
    // This is the state `returnSelectedTemplate` checks, so false blocks loading and true allows
    // it again. An unchanged value is not set a second time.
    if (buttonSelect && buttonSelect->interactable() != interactable)
        buttonSelect->setInteractable(interactable);
}

} // namespace shell
