// The road of a behaviour edit in the app's own scene: a control dropped from the palette, its
// property window's action panel, the macro editor and its setter and curve windows, by taps.
#include "actions/model/actionBlock.h"
#include "app/AppScene.h"
#include "connection/ILoadedProject.h"
#include "connection/windows/passwordManager.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "editmode/EditTextPanel.h"
#include "editors/AxisValueModifiers.h"
#include "editors/ListSelectorScript.h"
#include "editors/PanelAction.h"
#include "editors/PanelSetterScript.h"
#include "editors/SettersWindowScript.h"
#include "editors/macroEditor.h"
#include "editors/panelActionsScript.h"
#include "editors/valueModifier.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "link/TCPLayer.h"
#include "link/discovery.h"
#include "link/multiThreadManager.h"
#include "project/templateGlobalManager.h"
#include "shell/IEditModeServices.h"
#include "shell/IEditModeSwitch.h"
#include "shell/IHardwareManager.h"
#include "shell/IServerCommands.h"
#include "shell/MessageBoxScript.h"
#include "shell/SelectorScript.h"
#include "tests/support/ShellScene.h"

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using networkLayer::ctrlType;
using Result = shell::MessageBoxScript::MessageBoxResult;

// Binds to port 0 on the loopback address, so the system picks a free port, and reads the number
// back with getsockname. The socket is closed before the return so that the app can bind the
// number itself. UDP and TCP ports are counted apart, so the socket type must match the later use.
// If bind or getsockname fails the result is 0.
int unusedPort(int type)
{
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

glm::vec2 centreOf(const engine::SceneObject& o)
{
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (10, 20) and (50, 40)
    // give (30, 30).
    const auto c = o.rectTransform()->worldCorners();
    return { (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2 };
}

// Accepts null, so the result of a search or an expired handle can be passed straight in. An
// object waiting to be destroyed counts as gone even if it is still active.
bool shown(const engine::SceneObject* o)
{
    return o && o->activeInHierarchy() && !o->isDestroyPending();
}

// Turns a block into text so that a snapshot can be compared later, independent of what happens to
// the block object in between.
std::string blockXml(const networkLayer::actionBlock& b)
{
    std::ostringstream out;
    b.ToXml()->save(out);
    return out.str();
}

std::string textOf(engine::SceneObject* o)
{
    auto* t = o ? o->getComponentInChildren<engine::ui::Text>() : nullptr;
    return t ? t->text() : "<none>";
}

// The app started in a data folder of the test's own, in the demo and in edit mode.
struct Road {
    uitest::ShellScene s;

    // The order matters: the data folder is set before the app scene is built, so that the app
    // starts on the test's config.xml, and the support scene's PrefabManagerGO is gone by then.
    // The password window has to be cancelled and the message box that follows answered before the
    // edit button is pressed. The checks are EXPECT because the ASSERT macros return from the
    // function, which a constructor does not allow.
    explicit Road(const fs::path& folder)
    {
        s.platform().setDataFolder(folder);
        s.scene().find("PrefabManagerGO")->destroyImmediate();
        app::buildAppScene(s.scene());
        s.step(6);
        auto* password = s.scene().find("passwordManagerGO")->getComponent<networkLayer::passwordManager>();
        EXPECT_TRUE(password->isOpen());
        EXPECT_TRUE(s.click(*password->passwordPanel, "CancelButton"));
        s.step();
        EXPECT_TRUE(s.answer(Result::OK));
        EXPECT_TRUE(s.clickObject(*s.scene().find("Canvas/TopBar/EditButton")));
        s.step(2);
        EXPECT_TRUE(Edit::editMode);
    }
    ~Road()
    {
        // Switched off first, so that closing the links does not set off a new connection. The
        // link threads then get up to five seconds to end before the shared state below is taken
        // down.
        networkLayer::TCPLayer::autoReconnect = false;
        networkLayer::TCPLayer::shutdownAll();
        EXPECT_TRUE(networkLayer::TCPLayer::waitForLinkThreads(std::chrono::milliseconds(5000)));
        networkLayer::TCPLayer::getDataFrom(networkLayer::TCPLayer::deviceType::NULL_);
        // These seams and the Edit flags are static and outlive the scene. Several tests build one
        // Road after another in the same process, so what stays set here would leak into the next
        // one.
        shell::IHardwareManager::instance.install(nullptr);
        shell::IEditFlags::instance.install(nullptr);
        shell::IServerCommands::instance.install(nullptr);
        Edit::editMode = false;
        Edit::pickMode = false;
        Edit::setPickCallback(nullptr);
    }
    // A copy would run the destructor twice and reset process-wide state while the other Road is
    // still in use.
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    templateGlobalManager& manager() { return *templateGlobalManager::TGMStatic.load(); }
    engine::SceneObject& editMenu()
    {
        return *s.scene().find("Canvas/EditMenuArea")->findChild("templatePanel");
    }

    // Drags the palette's entry of `type` (shown through its category button) onto screen 1;
    // the control it became, or null.
    engine::SceneObject* drop(ctrlType type, const char* category, glm::vec2 offset = { 100, 0 })
    {
        EXPECT_TRUE(s.click(editMenu(), category));
        s.step(2);
        // Stays null if the palette holds no control of this type. With several of them the last
        // one in the list is used.
        engine::SceneObject* entry = nullptr;
        for (const auto& e : manager().templateControlList)
            if (e.ctrl && e.ctrl->type == type)
                entry = e.GO.get();
        if (!entry)
            return nullptr;
        // The entry is dragged by the handle that moves the entry itself. Handles inside it that
        // move another panel are passed over, and without a fitting handle the entry is its own
        // grip.
        engine::SceneObject* grip = entry;
        for (DragPanel* handle : entry->getComponentsInChildren<DragPanel>(true))
            if (handle->getPanelRectTranform() == entry->rectTransform())
                grip = handle->object();
        // Only the scroll view whose content holds the entry is moved. The grip is scrolled into
        // reach, not the entry, because the drag starts at the grip's centre.
        for (engine::ui::ScrollRect* view : editMenu().getComponentsInChildren<engine::ui::ScrollRect>())
            if (view->content() && entry->isChildOf(view->content()->object()))
                scrollIntoView(*view, *grip);
        engine::SceneObject* screen = s.scene().find("Canvas/allView/Screen1Panel");
        s.input().drag(centreOf(*grip), centreOf(*screen) + offset, 6);
        s.step(2);
        // A successful drop moves the palette entry itself under the screen panel, so its parent
        // tells whether the drop took. The message adds whether the grip could be touched at all,
        // to tell a covered grip from a refused drop.
        if (entry->parent() != screen)
            ADD_FAILURE() << "the entry stays under " << entry->parent()->name() << ", grip " << grip->name()
                          << (reaches(*grip) ? " reached" : " not reached");
        return entry->parent() == screen ? entry : nullptr;
    }

    // The control's context menu, then its edit entry: the property window and its action panel.
    editors::panelActionsScript* openProperties(engine::SceneObject& control)
    {
        EXPECT_TRUE(reaches(control)) << "the control is in front where it is pressed";
        // Press and release are separated by a step, so the scene handles them as two events of
        // the right pointer.
        s.input().press(centreOf(control), engine::mouseRightPointer);
        s.step();
        s.input().release(engine::mouseRightPointer);
        s.step(2);
        engine::SceneObject* menu = s.scene().find("Canvas/ContextualMenu");
        if (!menu)
            return nullptr;
        EXPECT_TRUE(s.click(*menu, "EditParamButton"));
        s.step(2);
        // The window is looked up through its static handle after the click. Null is returned if
        // it is missing, hidden or has no action section, so callers can assert on the pointer
        // alone.
        EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
        if (!window || !shown(window->object()) || !window->commandParam)
            return nullptr;
        return window->commandParam->getComponentInChildren<editors::panelActionsScript>();
    }

    // Whether the part lies wholly on the display.
    bool onScreen(const engine::SceneObject& part)
    {
        // Corner 0 holds the lowest x and y and corner 2 the highest. Half a unit of slack absorbs
        // rounding: on a display 1280 wide, a right edge at 1280.4 passes and one at 1280.6 fails.
        const auto c = part.rectTransform()->worldCorners();
        const auto screen = s.scene().find("Canvas")->rectTransform()->worldCorners();
        return c[0].x >= screen[0].x - 0.5f && c[0].y >= screen[0].y - 0.5f && c[2].x <= screen[2].x + 0.5f
            && c[2].y <= screen[2].y + 0.5f;
    }

    // Every button of the window, but those in its scrolled list, lies on the display.
    void expectButtonsOnScreen(engine::SceneObject& window, const char* list)
    {
        // Rows of a scrolled list may rightly lie outside the display, so buttons below this part
        // are left out. If the window has no part of that name, all the buttons found are checked.
        engine::SceneObject* rows = window.findPart(list);
        for (auto* b : window.getComponentsInChildren<engine::ui::Button>())
            if (!rows || !b->object()->isChildOf(rows)) {
                EXPECT_TRUE(onScreen(*b->object()))
                    << b->object()->name() << " of " << window.name() << " lies off the display";
            }
    }

    // Whether a touch at the part's centre reaches it first.
    bool reaches(engine::SceneObject& part)
    {
        // The first hit is what a touch would meet. A hit on something inside the part, such as a
        // button's label, counts as the part, whereas another window lying over it does not.
        const auto hits = engine::ui::raycastAll(s.scene(), centreOf(part));
        return shown(&part) && !hits.empty() && hits.front().object->isChildOf(&part);
    }

    // Scrolls the view vertically until a touch at the part's centre reaches it.
    void scrollIntoView(engine::ui::ScrollRect& view, engine::SceneObject& part)
    {
        // Moves the content by the distance between the two centres. With a viewport from 100 to
        // 300 and the part at 50, dy is 200 - 50 = 150. The step lets the scene apply the move
        // before the next test of reach. After ten rounds the loop gives up without a failure of
        // its own, and the caller's tap shows the result.
        for (int i = 0; i < 10 && !reaches(part); ++i) {
            const auto viewport = view.viewport()->worldCorners();
            const float dy = (viewport[0].y + viewport[2].y) / 2 - centreOf(part).y;
            view.setContentAnchoredPosition(view.content()->anchoredPosition() + glm::vec2(0, dy));
            s.step();
        }
    }

    // Taps a part of the action panel, scrolling the property window until the part is in view.
    testing::AssertionResult tapInPanel(engine::SceneObject* part)
    {
        // Turned into a failed assertion here, so callers can pass the result of a handle's get()
        // without a check of their own.
        if (!part)
            return testing::AssertionFailure() << "no such part in the panel";
        // The part may lie below the visible section of the property window, where a touch would
        // not meet it. Without a window or a scroll view the tap is tried where the part is.
        if (EditTextPanel* window = EditTextPanel::staticEditTextPanel.get())
            if (engine::ui::ScrollRect* view = window->sectionsView.get())
                scrollIntoView(*view, *part);
        auto r = s.clickObject(*part);
        s.step();
        return r;
    }

    editors::macroEditor* macroEditor()
    {
        // Reads the handle shared by the action panels. The result is null before an editor exists
        // or if the handle holds another type.
        return dynamic_cast<editors::macroEditor*>(editors::panelActionsScript::ME.get());
    }

    // Drops a control, opens its property window and from its action panel the macro editor.
    editors::macroEditor* openMacroEditorOn(
        ctrlType type, const char* category, std::shared_ptr<networkLayer::templateCtrl>& record)
    {
        engine::SceneObject* control = drop(type, category);
        if (!control) {
            ADD_FAILURE() << "the drop made no control";
            return nullptr;
        }
        // Handed out as soon as the control exists, so it is filled even when a later stage fails
        // and null is returned. Callers use it to find the stored block by its ID.
        record = control->getComponent<Edit>()->ctrlData;
        editors::panelActionsScript* panel = openProperties(*control);
        if (!panel) {
            ADD_FAILURE() << "no property window with an action panel";
            return nullptr;
        }
        if (auto tapped = tapInPanel(panel->editMacroButton.get()); !tapped) {
            ADD_FAILURE() << tapped.message();
            return nullptr;
        }
        editors::macroEditor* editor = macroEditor();
        if (editor)
            expectButtonsOnScreen(*editor->object(), "ContentPanelActionNodes");
        // An editor that is open but has its OK button covered by another window counts as not
        // opened, since no user could finish the edit.
        return editor && editor->opened() && reaches(*editor->object()->findPart("OKButton")) ? editor
                                                                                              : nullptr;
    }

    // The front-most shown picker, by what the touch reaches at its Select button.
    shell::SelectorScript* frontPicker()
    {
        // Pickers can lie over one another or under another window. Only one whose Select button a
        // touch would meet is taken, so the result is null when all shown pickers are covered,
        // just as when there is none.
        shell::SelectorScript* front = nullptr;
        for (auto* p : s.canvas().getComponentsInChildren<shell::SelectorScript>())
            if (shown(p->object()))
                if (engine::SceneObject* select = p->object()->findPart("SelectButton")) {
                    const auto hits = engine::ui::raycastAll(s.scene(), centreOf(*select));
                    if (!hits.empty() && hits.front().object->isChildOf(select))
                        front = p;
                }
        return front;
    }
    testing::AssertionResult choose(const std::string& title, const std::string& entry)
    {
        shell::SelectorScript* picker = frontPicker();
        if (!picker)
            return testing::AssertionFailure() << "no picker in front for " << title;
        // The title is compared before anything is selected, so a step that opened the wrong
        // picker is reported by the title found and does not change a value by accident.
        const std::string shownTitle = textOf(picker->object()->findPart("WindowTitle"));
        if (shownTitle != title)
            return testing::AssertionFailure() << "the front picker is \"" << shownTitle << "\"";
        // The entry is marked by its text and takes effect only through the Select button. The
        // extra step lets the picker close and its callback reach the editor before the caller
        // goes on.
        picker->select(entry);
        auto r = s.click(*picker->object(), "SelectButton");
        s.step();
        return r;
    }
};

class ActionEditorsRoad : public testing::Test {
protected:
    // Process ID and test name together make the folder unique, so test processes running side by
    // side do not share one. A folder left from an earlier run is removed first. Folder and config
    // file are open to the owner only.
    void SetUp() override
    {
        folder = fs::temp_directory_path()
            / ("tarvic-road-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its permissions are set. The server port is probed as UDP and the client
        // port as TCP.
        std::ofstream(folder / "config.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><clientConfig serverPort=\""
            << unusedPort(SOCK_DGRAM) << "\" clientPort=\"" << unusedPort(SOCK_STREAM) << "\" />";
        fs::permissions(folder / "config.xml", fs::perms::owner_read | fs::perms::owner_write);
    }
    // Runs after the test body, so the Road declared there has already shut the app down when its
    // data folder is deleted.
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// The same edit is made twice, each time in a new Road on the same folder, and differs only in the
// last button. OK must write the added step into the stored block, Cancel must leave that block's
// XML as it was when the editor opened.
TEST_F(ActionEditorsRoad, AStepAddedInTheMacroEditorIsStoredOnOKAndTheBlockIsKeptOnCancel)
{
    for (bool ok : { true, false }) {
        SCOPED_TRACE(ok);
        Road r(folder);
        engine::Handle<engine::SceneObject> control(r.drop(ctrlType::BUTTON, "ButtonsCategory"));
        ASSERT_TRUE(control);
        auto record = control->getComponent<Edit>()->ctrlData;
        // An ID of -1 means the control has no block. The drop has to have given it one, or there
        // would be nothing to edit.
        ASSERT_NE(record->actionBlockID, -1);
        editors::panelActionsScript* panel = r.openProperties(*control);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(r.tapInPanel(panel->editMacroButton.get()));
        editors::macroEditor* editor = r.macroEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->opened());
        engine::SceneObject& root = *editor->object();
        const std::string before = blockXml(*r.manager().getActionBlock(record->actionBlockID));

        // Asks for the rows anew on each call, since steps are added while the test runs. The
        // button that adds a step sits in the same container and is left out, as are rows already
        // waiting to be destroyed.
        auto nodeRows = [&] {
            std::vector<engine::SceneObject*> out;
            for (auto* c : root.findPart("ContentPanelActionNodes")->children())
                if (c->name() != "ButtonAddActionNodeEmpty" && !c->isDestroyPending())
                    out.push_back(c);
            return out;
        };
        ASSERT_EQ(nodeRows().size(), 1u);
        ASSERT_TRUE(r.s.click(*nodeRows().at(0), "ButtonAddActionNode"));
        r.s.step();
        ASSERT_EQ(nodeRows().size(), 2u);
        // Row 0 is the step the editor opened with, so the added one is row 1.
        engine::SceneObject& step = *nodeRows().at(1);
        // Empties the field without raising its change event. Typing would otherwise add to the
        // text already there, and the value would not be 100.
        step.findPart("InputFieldWaitTime")->getComponent<engine::ui::InputField>()->setTextWithoutNotify("");
        ASSERT_TRUE(r.s.typeInto(step, "InputFieldWaitTime", "100"));
        r.s.step();
        ASSERT_TRUE(r.s.click(step, "ButtonAddActionEmpty"));
        r.s.step();
        ASSERT_TRUE(r.choose("Select action mode", "VIRTUAL JOYSTICK"));
        // Looks the row up again before each press instead of keeping a reference across steps in
        // which the editor may rebuild it. ASSERT cannot be used in a lambda that returns a value,
        // so a missing row throws, which the test framework reports as a failure.
        auto actionRow = [&]() -> engine::SceneObject& {
            for (auto* row : nodeRows().at(1)->findPart("PanelActionNodeActions")->children())
                if (row->getComponent<editors::PanelAction>() && !row->isDestroyPending())
                    return *row;
            throw std::runtime_error("no action row");
        };
        ASSERT_TRUE(r.s.click(actionRow(), "ButtonActionType"));
        r.s.step();
        ASSERT_TRUE(r.choose("Select action", "SEND PRESSED"));
        ASSERT_TRUE(r.s.click(actionRow(), "ButtonActionSendButtonJoyid"));
        r.s.step();
        ASSERT_TRUE(r.choose("Select joystick", "2"));
        ASSERT_TRUE(r.s.click(actionRow(), "ButtonActionSendButtonButtonid"));
        r.s.step();
        // The picker for the button number bears the same title as the one for the joystick. The
        // title check cannot tell them apart, so the order of the presses does, and the stored
        // values below confirm it.
        ASSERT_TRUE(r.choose("Select joystick", "7"));

        ASSERT_TRUE(r.s.click(root, ok ? "OKButton" : "CancelButton"));
        r.s.step(2);
        EXPECT_FALSE(shown(&root));
        // Fetched again by ID, because OK may put a new block object in place of the old one.
        const auto stored = r.manager().getActionBlock(record->actionBlockID);
        ASSERT_NE(stored, nullptr);
        ASSERT_FALSE(stored->children.empty());
        if (!ok) {
            EXPECT_EQ(blockXml(*stored), before);
            continue;
        }
        ASSERT_FALSE(stored->children.front()->children.empty());
        // The new step is stored as a child of the block's first root, not as a second root.
        const networkLayer::actionNode& added = *stored->children.front()->children.front();
        // The wait is typed in other units than it is stored in: 100 in the field becomes 5 ticks,
        // so one tick stands for 20.
        EXPECT_EQ(added.waitTicks, 5);
        ASSERT_EQ(added.actions.size(), 1u);
        const networkLayer::action& a = *added.actions.front();
        EXPECT_EQ(a.type, networkLayer::actionType::SEND_PRESSED);
        EXPECT_EQ(a.jctrlMode, networkLayer::joyCtrlMode::VJOY);
        EXPECT_EQ(a.joyid1, 2);
        EXPECT_EQ(a.jbutton, 7);
        // The panel redrew: the block is no simple shape any more, so only the macro buttons show.
        EXPECT_EQ(panel->shownBlock(), stored);
        EXPECT_TRUE(shown(panel->editMacroButton.get()));
        EXPECT_TRUE(shown(panel->removeMacroButton.get()));
        for (const auto& row : panel->rows)
            EXPECT_FALSE(shown(row.block.get()));
    }
}

// The front-most shown window of type T under "Canvas".
template <class T> T* shownWindow(Road& r)
{
    // Takes the first shown window that the search yields, without comparing which lies on top.
    // The tests use it for window types of which they have one open at a time.
    for (T* w : r.s.canvas().getComponentsInChildren<T>())
        if (shown(w->object()))
            return w;
    return nullptr;
}

// Cuts out the second axis's chain as text, without its closing tag. Both a missing element and
// one written without a closing tag give an empty string, so "no chain" compares equal in either
// form.
std::string chainXml(const networkLayer::actionBlock& b)
{
    const std::string all = blockXml(b);
    const auto from = all.find("<modifiersAxis2");
    const auto to = all.find("</modifiersAxis2>");
    return from == std::string::npos ? std::string()
                                     : all.substr(from, to == std::string::npos ? 0 : to - from);
}

// Two copies lie between the curve window and the project: the window's changes reach the editor's
// block on the first OK, and the stored block on the second. The pass with Cancel checks that
// nothing gets past the first level, the pass with OK that nothing skips the second.
TEST_F(ActionEditorsRoad, ACurveOnTheSecondAxisOfATwoAxisSliderIsStoredOnlyThroughBothOKs)
{
    for (bool ok : { false, true }) {
        SCOPED_TRACE(ok);
        Road r(folder);
        std::shared_ptr<networkLayer::templateCtrl> record;
        editors::macroEditor* editor = r.openMacroEditorOn(ctrlType::SLIDER_2D, "SlidersCategory", record);
        ASSERT_NE(editor, nullptr);
        // Two snapshots are needed: this one shows whether the project changed, the next whether
        // the editor's own copy did.
        const std::string storedBefore = blockXml(*r.manager().getActionBlock(record->actionBlockID));
        const std::string chainBefore = chainXml(*editor->AB);
        ASSERT_TRUE(r.s.click(*editor->object(), "ButtonAxis"));
        r.s.step(2);
        editors::AxisValueModifiers* curves = shownWindow<editors::AxisValueModifiers>(r);
        ASSERT_NE(curves, nullptr);
        engine::SceneObject& window = *curves->object();
        // The window is destroyed when it closes: asked through a handle then.
        const engine::Handle<engine::SceneObject> curveWindow(&window);
        r.expectButtonsOnScreen(window, "ContentPanel");
        for (const char* beneath : { "OKButton", "CancelButton" })
            EXPECT_FALSE(r.reaches(*editor->object()->findPart(beneath)))
                << "the curve window covers " << beneath;
        // Turns the window to the second axis. A curve added without this would go to the chain of
        // the axis shown at opening.
        ASSERT_TRUE(r.s.click(window, "ToggleAxis2"));
        r.s.step();
        const std::size_t curvesBefore = editor->AB->modifiersAxis2.size();
        ASSERT_EQ(curves->rows().size(), curvesBefore);
        ASSERT_TRUE(r.s.click(window, "AddButton"));
        r.s.step();
        ASSERT_TRUE(r.choose("Select value modifier type", "Curved axis"));
        // Added at the top of the chain.
        ASSERT_EQ(curves->rows().size(), curvesBefore + 1);
        // The new row is at the front, matching the place of the new modifier in the chain, which
        // is read at index 0 at the end.
        engine::SceneObject& row = *curves->rows().front()->object();
        // The field comes filled in, so it is emptied first to make the typed text the whole
        // value.
        row.findPart("InputFieldRangeLow")->getComponent<engine::ui::InputField>()->setTextWithoutNotify("");
        ASSERT_TRUE(r.s.typeInto(row, "InputFieldRangeLow", "30"));
        r.s.step();
        ASSERT_TRUE(r.s.click(window, ok ? "OKButton" : "CancelButton"));
        r.s.step(2);
        EXPECT_FALSE(shown(curveWindow.get()));
        // Closing the curve window, by either button, must leave the macro editor open beneath it.
        ASSERT_TRUE(editor->opened());
        if (!ok) {
            EXPECT_EQ(chainXml(*editor->AB), chainBefore);
            // Pressing the editor's OK after the cancelled curve shows that the abandoned change
            // is not stored late, along with the editor's block.
            ASSERT_TRUE(r.s.click(*editor->object(), "OKButton"));
            r.s.step(2);
            EXPECT_EQ(blockXml(*r.manager().getActionBlock(record->actionBlockID)), storedBefore);
            continue;
        }
        EXPECT_EQ(blockXml(*r.manager().getActionBlock(record->actionBlockID)), storedBefore)
            << "the curve window changes only the editor's copy";
        ASSERT_TRUE(r.s.click(*editor->object(), "OKButton"));
        r.s.step(2);
        EXPECT_FALSE(editor->opened());
        const auto stored = r.manager().getActionBlock(record->actionBlockID);
        ASSERT_EQ(stored->modifiersAxis2.size(), curvesBefore + 1);
        EXPECT_EQ(stored->modifiersAxis2[0]->valueModifierType(), "cubicValueModifier");
        // The range is typed in percent and stored as a fraction, so 30 becomes 0.3.
        EXPECT_FLOAT_EQ(stored->modifiersAxis2[0]->rangeLow(), 0.3f);
    }
}

// Two new setters are equal to each other, so OK asks before it closes. The count tells the
// answers apart: No keeps opening + 2, Yes removes one of the pair and leaves opening + 1. Only
// the third OK, with no duplicates left, closes the window.
TEST_F(ActionEditorsRoad, TheSetterWindowRefusesOKWhileTwoSettersAreEqualUntilYes)
{
    Road r(folder);
    std::shared_ptr<networkLayer::templateCtrl> record;
    editors::macroEditor* editor = r.openMacroEditorOn(ctrlType::SLIDER_2D, "SlidersCategory", record);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(r.s.click(*editor->object(), "ButtonSetters"));
    r.s.step(2);
    editors::SettersWindowScript* setters = shownWindow<editors::SettersWindowScript>(r);
    ASSERT_NE(setters, nullptr);
    engine::SceneObject& window = *setters->object();
    // The reference may not be used once the window is closed, so whether it is still shown is
    // asked through this handle.
    const engine::Handle<engine::SceneObject> setterWindow(&window);
    r.expectButtonsOnScreen(window, "ContentPanel");
    for (const char* beneath : { "OKButton", "CancelButton" })
        EXPECT_FALSE(r.reaches(*editor->object()->findPart(beneath)))
            << "the setter window covers " << beneath;
    const std::size_t opening = editor->AB->setters.size();
    ASSERT_TRUE(r.s.click(window, "ButtonAddSetter"));
    r.s.step();
    ASSERT_TRUE(r.s.click(window, "ButtonAddSetter"));
    r.s.step();
    // The additions show up in the editor's block while the setter window is still open.
    ASSERT_EQ(editor->AB->setters.size(), opening + 2);
    ASSERT_TRUE(r.s.click(window, "OKButton"));
    r.s.step();
    shell::MessageBoxScript* box = r.s.topMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*box), "Some setters are equal. Remove duplicates?");
    ASSERT_TRUE(r.s.answer(Result::NO));
    r.s.step();
    EXPECT_TRUE(shown(setterWindow.get()));
    EXPECT_EQ(editor->AB->setters.size(), opening + 2);
    ASSERT_TRUE(r.s.click(window, "OKButton"));
    r.s.step();
    ASSERT_TRUE(r.s.answer(Result::YES));
    r.s.step();
    EXPECT_TRUE(shown(setterWindow.get())) << "Yes removes the duplicates and keeps the window open";
    EXPECT_EQ(editor->AB->setters.size(), opening + 1);
    ASSERT_TRUE(r.s.click(window, "OKButton"));
    r.s.step(2);
    EXPECT_FALSE(shown(setterWindow.get()));
    // No second question may be left over once the duplicates are gone.
    EXPECT_EQ(r.s.topMessageBox(), nullptr);
    EXPECT_TRUE(r.reaches(*editor->object()->findPart("OKButton"))) << "the macro editor is in front again";
}

// The actions of every root of the block, in order.
std::vector<const networkLayer::action*> rootActions(const networkLayer::actionBlock& b)
{
    // The pointers are borrowed from the block and stay valid only as long as it does, so the
    // caller has to keep the block alive. Actions of nodes below the roots are not included.
    std::vector<const networkLayer::action*> out;
    for (const auto& root : b.children)
        for (const auto& a : root->actions)
            out.push_back(a.get());
    return out;
}

// Follows one control through three states of its action panel: the block made by the drop, no
// block at all, and a joystick block made from the mode picker. The last part changes that block
// through the button grid and checks both the stored actions and the text shown.
TEST_F(ActionEditorsRoad, ADroppedButtonShowsWhatItSendsAndAJoystickButtonChosenInTheGridIsSent)
{
    Road r(folder);
    engine::Handle<engine::SceneObject> control(r.drop(ctrlType::BUTTON, "ButtonsCategory"));
    ASSERT_TRUE(control);
    auto record = control->getComponent<Edit>()->ctrlData;
    editors::panelActionsScript* panel = r.openProperties(*control);
    ASSERT_NE(panel, nullptr);
    // The panel refills the same row objects when it redraws, so this reference remains usable
    // through removal and renewal of the block.
    auto& row = panel->rows[0];
    // The demo project has every mode bit, so a dropped button sends a key.
    ASSERT_TRUE(shown(row.block.get()));
    EXPECT_TRUE(shown(row.ButtonChangeKey.get()));
    EXPECT_FALSE(shown(row.buttonButton.get()));
    EXPECT_TRUE(shown(panel->editMacroButton.get()));
    EXPECT_TRUE(shown(panel->removeMacroButton.get()));

    // Removed, then the joystick mode chosen: a joystick button block.
    ASSERT_TRUE(r.tapInPanel(panel->removeMacroButton.get()));
    // The removal takes effect at once, without an OK, and the control is left with the ID that
    // means no block. That is also what brings up the button for a new action.
    EXPECT_EQ(record->actionBlockID, -1);
    ASSERT_TRUE(shown(panel->setNewActionButton.get()));
    EXPECT_FALSE(shown(row.block.get()));
    ASSERT_TRUE(r.tapInPanel(panel->setNewActionButton.get()));
    ASSERT_TRUE(r.choose("Select mode", "VIRTUAL JOYSTICK"));
    ASSERT_NE(record->actionBlockID, -1);
    EXPECT_EQ(row.blockText->text(), "Joy Button");
    ASSERT_TRUE(shown(row.joystickButton.get()));
    ASSERT_TRUE(shown(row.buttonButton.get()));
    EXPECT_EQ(row.joystickButtonText->text(), "Joystick 1");
    // Kept to prove at the end that the text changed, since a row that showed "Button 5" from the
    // start would pass the other check.
    const std::string buttonBefore = row.buttonButtonText->text();

    ASSERT_TRUE(r.tapInPanel(row.buttonButton.get()));
    ASSERT_TRUE(shown(row.buttonButtonBlock.get()));
    engine::SceneObject* five = nullptr;
    // The toggles of the grid are named after the button number they stand for, so the name is
    // enough to find the fifth.
    for (auto* t : row.buttonButtonBlock->getComponentsInChildren<engine::ui::Toggle>())
        if (t->object()->name() == "5")
            five = t->object();
    ASSERT_NE(five, nullptr);
    // The grid has a scroll view of its own inside the property window. It is scrolled first, and
    // tapInPanel then scrolls the window around it.
    if (auto* grid = row.buttonButtonBlock->getComponentInChildren<engine::ui::ScrollRect>())
        r.scrollIntoView(*grid, *five);
    ASSERT_TRUE(r.tapInPanel(five));
    const auto stored = r.manager().getActionBlock(record->actionBlockID);
    ASSERT_NE(stored, nullptr);
    const auto actions = rootActions(*stored);
    ASSERT_FALSE(actions.empty());
    // A block may hold several actions for one joystick button, and all those at its roots must
    // have moved to the new number, not just the first.
    for (const networkLayer::action* a : actions)
        EXPECT_EQ(a->jbutton, 5);
    EXPECT_EQ(row.buttonButtonText->text(), "Button 5");
    EXPECT_NE(buttonBefore, "Button 5");
}

// Three ways of leaving times two sub-windows give six passes, each in a new Road. In each pass
// the editor, a sub-window with an unsaved change and an open picker are stacked up, and the whole
// stack must close without storing anything.
TEST_F(ActionEditorsRoad, LeavingEditModeOrALoadClosesTheEditorsWithTheirWindowsAndStoresNothing)
{
    enum class Way { LeaveEditMode, Load, Clear };
    for (Way way : { Way::LeaveEditMode, Way::Load, Way::Clear })
        for (bool setters : { false, true }) {
            SCOPED_TRACE(std::to_string(static_cast<int>(way)) + (setters ? " setters" : " curves"));
            Road r(folder);
            std::shared_ptr<networkLayer::templateCtrl> record;
            editors::macroEditor* editor
                = r.openMacroEditorOn(ctrlType::SLIDER_2D, "SlidersCategory", record);
            ASSERT_NE(editor, nullptr);
            // This shared pointer keeps the block alive after its project is replaced, so it can
            // still be compared at the end. The text shows that the block was not altered in
            // place, the pointer that no other block was stored under its ID.
            const auto before = r.manager().getActionBlock(record->actionBlockID);
            const std::string storedBefore = blockXml(*before);
            ASSERT_TRUE(r.s.click(*editor->object(), setters ? "ButtonSetters" : "ButtonAxis"));
            r.s.step(2);
            engine::Handle<engine::SceneObject> subWindow;
            if (setters) {
                auto* window = shownWindow<editors::SettersWindowScript>(r);
                ASSERT_NE(window, nullptr);
                subWindow = engine::Handle<engine::SceneObject>(window->object());
                ASSERT_TRUE(r.s.click(*subWindow, "ButtonAddSetter"));
                r.s.step();
                ASSERT_FALSE(window->rows().empty());
                // The setter just added is an unsaved change, and this press leaves a picker open
                // on the last row.
                ASSERT_TRUE(r.s.click(*window->rows().back()->object(), "ButtonSetterType"));
            } else {
                auto* window = shownWindow<editors::AxisValueModifiers>(r);
                ASSERT_NE(window, nullptr);
                subWindow = engine::Handle<engine::SceneObject>(window->object());
                ASSERT_TRUE(r.s.click(*subWindow, "AddButton"));
                r.s.step();
                ASSERT_TRUE(r.choose("Select value modifier type", "Curved axis"));
                // One curve is added completely to have an unsaved change. The second press only
                // opens the picker, which stays unanswered.
                ASSERT_TRUE(r.s.click(*subWindow, "AddButton"));
            }
            r.s.step();
            ASSERT_NE(r.frontPicker(), nullptr) << "a picker waits for its answer";
            switch (way) {
            case Way::LeaveEditMode:
                ASSERT_NE(shell::IEditModeSwitch::instance.load(), nullptr);
                shell::IEditModeSwitch::instance.load()->forceEditModeOff();
                break;
            // Loading another project replaces the current one under the open editor, unlike
            // leaving edit mode, which keeps the project and its blocks.
            case Way::Load: {
                auto other = std::make_shared<networkLayer::template_>();
                other->type = networkLayer::templateType::VIRTUAL_JOYSTICK;
                other->name = "Other";
                networkLayer::ILoadedProject::instance.load()->loadSpecifiedTemplate(other, true);
                break;
            }
            case Way::Clear:
                networkLayer::ILoadedProject::instance.load()->clearCurrentTemplate();
                break;
            }
            r.s.step(3);
            EXPECT_FALSE(editor->opened());
            EXPECT_FALSE(shown(editor->object()));
            // A window that was destroyed and one that was merely hidden both pass: an expired
            // handle ends the test before it is read.
            EXPECT_FALSE(subWindow && shown(subWindow.get())) << "the sub-window went with the editor";
            EXPECT_EQ(r.frontPicker(), nullptr) << "and so did its picker";
            EXPECT_FALSE(shown(EditTextPanel::staticEditTextPanel->object()));
            EXPECT_EQ(blockXml(*before), storedBefore) << "the stored block never changes in place";
            if (way == Way::LeaveEditMode) {
                EXPECT_EQ(r.manager().getActionBlock(record->actionBlockID), before) << "nothing stored";
                EXPECT_FALSE(Edit::editMode);
            } else {
                // The new or emptied project knows no block with the old ID. Finding one here
                // would mean that the closing editor had written its copy into the wrong project.
                EXPECT_EQ(r.manager().getActionBlock(record->actionBlockID), nullptr)
                    << "nothing written into the project that came after";
            }
        }
}

// These pickers belong to the property window's panel, with no macro editor in between. They have
// to be closed along with that window, or one would lie over the controls in play mode.
TEST_F(ActionEditorsRoad, TheActionPanelsPickersGoWhenEditModeIsLeft)
{
    for (bool mode : { false, true }) {
        SCOPED_TRACE(mode ? "mode picker" : "key picker");
        Road r(folder);
        engine::Handle<engine::SceneObject> control(r.drop(ctrlType::BUTTON, "ButtonsCategory"));
        ASSERT_TRUE(control);
        editors::panelActionsScript* panel = r.openProperties(*control);
        ASSERT_NE(panel, nullptr);
        if (mode) {
            // The button that opens the mode picker is offered only while the control has no
            // block, so the block from the drop is removed first.
            ASSERT_TRUE(r.tapInPanel(panel->removeMacroButton.get()));
            ASSERT_TRUE(r.tapInPanel(panel->setNewActionButton.get()));
        } else {
            ASSERT_TRUE(r.tapInPanel(panel->rows[0].ButtonChangeKey.get()));
        }
        ASSERT_NE(r.frontPicker(), nullptr);
        shell::IEditModeSwitch::instance.load()->forceEditModeOff();
        r.s.step(3);
        EXPECT_FALSE(shown(EditTextPanel::staticEditTextPanel->object()));
        EXPECT_EQ(r.frontPicker(), nullptr) << "no picker of the closed window is left in play mode";
    }
}

// The controls are visited in the order first, second, first. The return to the first shows that
// the shared editor takes over the control and block on each opening and keeps nothing of the
// previous one.
TEST_F(ActionEditorsRoad, TheMacroEditorOpenedAgainForAnotherControlEditsThatControlsBlock)
{
    Road r(folder);
    engine::Handle<engine::SceneObject> first(r.drop(ctrlType::BUTTON, "ButtonsCategory"));
    ASSERT_TRUE(first);
    // Dropped 200 lower than the first, so that neither control covers the other and both can be
    // pressed at their centres.
    engine::Handle<engine::SceneObject> second(r.drop(ctrlType::SLIDER_2D, "SlidersCategory", { 100, -200 }));
    ASSERT_TRUE(second);
    for (engine::SceneObject* control : { first.get(), second.get(), first.get() }) {
        auto record = control->getComponent<Edit>()->ctrlData;
        SCOPED_TRACE(record->ID);
        editors::panelActionsScript* panel = r.openProperties(*control);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->ctrl, record);
        ASSERT_TRUE(r.tapInPanel(panel->editMacroButton.get()));
        editors::macroEditor* editor = r.macroEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->opened());
        EXPECT_EQ(editor->ctrl, record);
        // The editor works on a copy of the block that keeps its ID, and the ID ties the copy to
        // the control it belongs to.
        EXPECT_EQ(editor->AB->ID, record->actionBlockID);
        int editors = 0;
        // Hidden editors are to be counted too, since a second instance left inactive by an
        // earlier pass would otherwise go unnoticed.
        for (auto* e : r.s.canvas().getComponentsInChildren<editors::macroEditor>(true))
            editors += e->object() != nullptr;
        EXPECT_EQ(editors, 1) << "one macro editor for the app";
        ASSERT_TRUE(r.s.click(*editor->object(), "CancelButton"));
        r.s.step(2);
        EXPECT_FALSE(shown(editor->object()));
        // The property window is in front again; its title bar closes it.
        EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
        ASSERT_TRUE(shown(window->object()));
        ASSERT_TRUE(r.reaches(*panel->editMacroButton) || !shown(panel->editMacroButton.get()));
        // The window has to be out of the way before the next pass, because openProperties presses
        // the control itself and expects nothing in front of it.
        window->object()->setActive(false);
        r.s.step();
    }
}

TEST_F(ActionEditorsRoad, AControlDroppedFromThePaletteAndTappedInPickModeIsTheTarget)
{
    Road r(folder);
    // Placed away from the default drop offset, where the control being edited lands next. At the
    // same spot the later control would cover the target, and the tap in pick mode would meet the
    // wrong one.
    engine::Handle<engine::SceneObject> target(r.drop(ctrlType::BUTTON, "ButtonsCategory", { 100, -200 }));
    ASSERT_TRUE(target);
    const std::int32_t targetID = target->getComponent<Edit>()->ctrlData->ID;
    std::shared_ptr<networkLayer::templateCtrl> record;
    editors::macroEditor* editor = r.openMacroEditorOn(ctrlType::BUTTON, "ButtonsCategory", record);
    ASSERT_NE(editor, nullptr);
    // If both drops had the same ID, the label checked at the end could not show which control was
    // picked.
    ASSERT_NE(record->ID, targetID);
    engine::SceneObject& root = *editor->object();
    engine::SceneObject* head = nullptr;
    // At opening the container holds a single step besides its add button, and that is the one
    // found here. The action goes straight into it, so no second step is needed.
    for (auto* c : root.findPart("ContentPanelActionNodes")->children())
        if (c->name() != "ButtonAddActionNodeEmpty" && !c->isDestroyPending())
            head = c;
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(r.s.click(*head, "ButtonAddActionEmpty"));
    r.s.step();
    ASSERT_TRUE(r.choose("Select action mode", "VIRTUAL JOYSTICK"));
    auto firstRow = [&]() -> engine::SceneObject& {
        for (auto* row : head->findPart("PanelActionNodeActions")->children())
            if (row->getComponent<editors::PanelAction>() && !row->isDestroyPending())
                return *row;
        throw std::runtime_error("no action row");
    };
    ASSERT_TRUE(r.s.click(firstRow(), "ButtonActionType"));
    r.s.step();
    ASSERT_TRUE(r.choose("Select action", "SET PRESSED"));
    // Opens the list of target controls, which the action type chosen just before makes available.
    ASSERT_TRUE(r.s.click(firstRow(), "ButtonActionSetButtonPickDest"));
    r.s.step();
    auto* list = shownWindow<editors::ListSelectorScript>(r);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(r.s.click(*list->object(), "AddButton"));
    r.s.step();
    // From here until a control is tapped, the editor waits for a target and must not catch the
    // tap itself.
    ASSERT_TRUE(Edit::pickMode);
    ASSERT_TRUE(r.s.clickObject(*target)) << "the control can be tapped while the editor waits";
    r.s.step();
    // One tap ends pick mode and brings the list back. The pick is taken over into the action only
    // by the list's OK.
    EXPECT_FALSE(Edit::pickMode);
    ASSERT_TRUE(shown(list->object()));
    ASSERT_TRUE(r.s.click(*list->object(), "OKButton"));
    r.s.step();
    // The label ends in a blank after the ID, so a target with ID 7 reads "Target ID: 7 " and the
    // comparison has to include it.
    EXPECT_EQ(textOf(firstRow().findPart("ButtonActionSetButtonPickDest")),
        "Target ID: " + std::to_string(targetID) + " ");
}

// Turns the display while the macro editor is open, so an existing window has to be laid out
// again. The two sub-windows are opened after the turn, which checks their layout when they are
// built for the upright size.
TEST_F(ActionEditorsRoad, TheEditorsButtonsStayOnTheDisplayWhenItTurnsUpright)
{
    Road r(folder);
    std::shared_ptr<networkLayer::templateCtrl> record;
    editors::macroEditor* editor = r.openMacroEditorOn(ctrlType::SLIDER_2D, "SlidersCategory", record);
    ASSERT_NE(editor, nullptr);
    r.s.platform().setScreenSize({ 800, 1280 });
    // The new size reaches the layout only as the scene steps, so corners read before this would
    // still be the old ones.
    r.s.step(3);
    r.expectButtonsOnScreen(*editor->object(), "ContentPanelActionNodes");
    for (const char* opener : { "ButtonAxis", "ButtonSetters" }) {
        SCOPED_TRACE(opener);
        ASSERT_TRUE(r.s.click(*editor->object(), opener));
        r.s.step(3);
        // The loop opens either window by name, so both types are looked up and the one that is
        // shown is used.
        engine::SceneObject* window = nullptr;
        if (auto* curves = shownWindow<editors::AxisValueModifiers>(r))
            window = curves->object();
        if (auto* setters = shownWindow<editors::SettersWindowScript>(r))
            window = setters->object();
        ASSERT_NE(window, nullptr);
        r.expectButtonsOnScreen(*window, "ContentPanel");
        // Closed before the next round, because the sub-window covers the macro editor and the
        // next opener could not be pressed.
        ASSERT_TRUE(r.s.click(*window, "CancelButton"));
        r.s.step(2);
    }
}

} // namespace
