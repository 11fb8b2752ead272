// The project window: its list, load, save, the naming operations and the project type choice.
#include "shell/templateSelectManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "link/multiThreadManager.h"
#include "shell/SelectorScript.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/support/ShellScene.h"
#include "tests/support/ShellSeamDoubles.h"

#include <gtest/gtest.h>

using shell::templateSelectManager;
using Strings = std::vector<std::string>;

namespace {

// Opens the project window over recording doubles, fills its list with two names and works its
// buttons, then compares the requests sent to the server and the state of the window. The game
// name is set before the window is created, since the opening requests carry it. Names arrive
// through the project window seam, and two frames later the rows can be ticked. Tests that look at
// later requests clear the recorded opening ones first.
struct ProjectWindow {
    uitest::ShellScene s;
    uitest::InstalledShellSeams seams;
    templateSelectManager* projects { nullptr };

    ProjectWindow()
    {
        seams.server->game = "Race";
        s.scene().build([&] {
            s.scene().createObject("multiThreadManagerGO")->addComponent<multiThreadManager>();
            return 0;
        });
        projects = templateSelectManager::create(s.scene());
        s.step();
        projects->activateWindow();
        shell::IProjectWindow::instance.load()->AddProjectName({ "Cockpit", "base" });
        s.step(2);
    }
    engine::SceneObject& window() { return *projects->templateSelectWindow; }
    // Matches rows by their text. A name that is not listed ticks nothing and reports no failure.
    void tick(const std::string& name)
    {
        for (auto* row : projects->rows())
            if (row->text == name)
                row->setIsOn(true);
    }
    // Needs the naming panel to be open. A failed ASSERT here leaves this helper but not the
    // calling test, which carries on.
    void name(const std::string& text)
    {
        projects->nameInputField->setText(text);
        ASSERT_TRUE(s.click(window(), "NameOKButton"));
        s.step(2);
    }
    // Gives null while no type choice is open, so callers check it before use.
    shell::SelectorScript* picker() { return projects->typePicker.get(); }
};

} // namespace

TEST(templateSelectManager, OpeningAsksForTemplatesAndProjectsAndListsEveryName)
{
    ProjectWindow w;
    // The order counts: templates are requested before the project list.
    EXPECT_EQ(w.seams.server->calls(), (Strings { "CTRL_TEMPLATE_DOWNLOAD_ALL Race", "PROJECT_LIST Race" }));
    ASSERT_EQ(w.projects->rows().size(), 2u);
    EXPECT_EQ(w.projects->rows()[1]->text, "base");
}

TEST(templateSelectManager, LoadAsksOnceForTheTickedProject)
{
    ProjectWindow w;
    w.seams.server->clear();
    w.tick("Cockpit");
    ASSERT_TRUE(w.s.click(w.window(), "LoadButton"));
    w.s.step();
    // The click has already sent the request, so this second call must add nothing to the list
    // below.
    w.projects->returnSelectedTemplate();
    EXPECT_EQ(w.seams.server->calls(), Strings { "PROJECT_DOWNLOAD Cockpit @Race" });
    // Downloads switch the button only when its state differs.
    w.projects->InteractableDuringDownLoadindAndPostProcess(true);
    EXPECT_TRUE(w.projects->buttonSelect->interactable());
}

TEST(templateSelectManager, NewProjectTypeFollowsTheTickedModes)
{
    struct Case {
        Strings extra;
        // Virtual joystick is picked in each case and gives 1 alone. Keyboard adds 4, making 5,
        // and Tarvic adds 2 more, making 7.
        int32_t type;
    };
    for (const Case& c :
        { Case { {}, 1 }, Case { { "Keyboard" }, 5 }, Case { { "Tarvic", "Keyboard" }, 7 } }) {
        ProjectWindow w;
        w.seams.server->clear();
        ASSERT_TRUE(w.s.click(w.window(), "NewButton"));
        w.s.step();
        w.name("Plane");
        ASSERT_NE(w.picker(), nullptr);
        w.picker()->select("Virtual joystick");
        for (const auto& e : c.extra)
            w.picker()->select(e);
        w.picker()->SelectClick();
        w.s.step();
        // Asserted rather than expected because the lines below index the first element.
        ASSERT_EQ(w.seams.server->saved.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(w.seams.server->saved[0]->type), c.type);
        EXPECT_EQ(w.seams.server->saved[0]->name, "Plane");
        EXPECT_EQ(w.seams.server->saved[0]->gameName, "Race");
        // A confirmed new project is saved, then loaded under its own name, and the window closes.
        EXPECT_EQ(w.seams.project->calls, Strings { "load Plane" });
        EXPECT_FALSE(w.projects->isOpen());
    }
}

TEST(templateSelectManager, ClosingTheWindowClosesTheTypePickerAndCreatesNothing)
{
    ProjectWindow w;
    ASSERT_TRUE(w.s.click(w.window(), "NewButton"));
    w.s.step();
    w.name("Plane");
    // A handle rather than a pointer, so the test can still ask about the picker after it has been
    // destroyed.
    engine::Handle<shell::SelectorScript> picker(w.picker());
    ASSERT_TRUE(picker);
    w.projects->deactiveWindow();
    w.s.step();
    EXPECT_FALSE(picker);
    EXPECT_TRUE(w.seams.server->saved.empty());
}

TEST(templateSelectManager, SaveSendsUnlessReadOnlyAndSaysWhenNoServerTookIt)
{
    struct Case {
        bool readOnly;
        bool connected;
        // Means the save reached the server double, which also records it while disconnected.
        bool sent;
        bool told;
    };
    // A normal save is sent silently, a read-only project is neither sent nor reported, and
    // without a connection the save is still handed over but a message box appears.
    for (const Case c : { Case { false, true, true, false }, Case { true, true, false, false },
             Case { false, false, true, true } }) {
        ProjectWindow w;
        w.seams.server->connected = c.connected;
        w.seams.project->loaded = std::make_shared<networkLayer::template_>();
        w.seams.project->loaded->name = "Cockpit";
        w.seams.project->loaded->readOnly = c.readOnly;
        ASSERT_TRUE(w.s.click(w.window(), "SaveButton"));
        w.s.step();
        EXPECT_EQ(w.seams.server->saved.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(w.s.topMessageBox() != nullptr, c.told);
        EXPECT_TRUE(w.projects->isOpen());
    }
}

TEST(templateSelectManager, RenameOfTheLoadedProjectRenamesItAtOnce)
{
    ProjectWindow w;
    w.seams.server->clear();
    w.seams.project->loaded = std::make_shared<networkLayer::template_>();
    // The loaded project has the same name as the row ticked below, which is what ties the rename
    // to it.
    w.seams.project->loaded->name = "Cockpit";
    w.tick("Cockpit");
    ASSERT_TRUE(w.s.click(w.window(), "RenameButton"));
    w.s.step();
    // Entering the unchanged name is refused: the panel stays open, so the next name can be typed
    // straight away.
    w.name("Cockpit");
    EXPECT_TRUE(w.projects->namingPanel->activeSelf()) << "the ticked row's own name";
    w.name("Cabin");
    // The double sends no reply, so the new name does not wait for one.
    EXPECT_EQ(w.seams.project->loaded->name, "Cabin");
    // A single rename shows that the refused first try sent nothing. A fresh list is requested
    // after it.
    EXPECT_EQ(
        w.seams.server->calls(), (Strings { "PROJECT_RENAME Cockpit -> Cabin @Race", "PROJECT_LIST Race" }));
}

TEST(templateSelectManager, DeleteSendsForTheProjectTickedAtThePress)
{
    ProjectWindow w;
    w.seams.server->clear();
    w.tick("Cockpit");
    ASSERT_TRUE(w.s.click(w.window(), "DeleteButton"));
    w.s.step();
    // The tick moves while the question is still open. The delete must keep to Cockpit, the row
    // ticked when the button was pressed, not base.
    w.tick("base");
    ASSERT_TRUE(w.s.answer(shell::MessageBoxScript::MessageBoxResult::YES));
    EXPECT_EQ(w.seams.server->calls(), (Strings { "PROJECT_DELETE Cockpit @Race", "PROJECT_LIST Race" }));
}
