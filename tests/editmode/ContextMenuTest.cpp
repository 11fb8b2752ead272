// The context menu: its entries per control, its two openings, closing, and what its entries do.
#include "actions/ISelectorDialog.h"
#include "connection/networkLayer.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/ScreenManager.h"
#include "editmode/ContextMenuTemplate.h"
#include "editmode/ContextualMenuManager.h"
#include "editmode/IControlResize.h"
#include "editmode/IPropertyWindow.h"
#include "engine/render/Image.h"
#include "tests/support/ControlDoubles.h"
#include "tests/support/EditModeScene.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

// Must differ from the scene's buttonID and panelID, because control() finds all three by ID in
// the same loaded project.
constexpr std::int32_t innerButtonID = 3;

// Answers nothing by itself: it stores the question and its callback, so a test can let the menu
// close, or remove the control, before it calls the callback with the user's choice.
struct SelectorDouble : networkLayer::ISelectorDialog {
    void loadSelector(const std::string& titleArg, const std::vector<std::string>& entriesArg,
        std::function<void(const std::vector<std::string>&)> callbackArg, selectionMode modeArg) override
    {
        title = titleArg;
        entries = entriesArg;
        callback = std::move(callbackArg);
        mode = modeArg;
        // Counts the questions, which lets a test tell a second question from the values left over
        // from the first.
        ++calls;
    }
    std::string title;
    std::vector<std::string> entries;
    std::function<void(const std::vector<std::string>&)> callback;
    selectionMode mode { selectionMode::SINGLE };
    int calls { 0 };
};

struct PropertyWindowDouble : editmode::IPropertyWindow {
    void ImportOldText() override
    {
        ++opened;
        // Read inside the call, so the test sees what was selected when the window opened and not
        // what is selected after the click has run its course.
        selectedAtOpening = Edit::contextualMenuParent.get();
    }
    int opened { 0 };
    engine::SceneObject* selectedAtOpening { nullptr };
};

// Keeps the bytes of every command the connection component sends.
struct BytesLink : livetest::RecordingLink {
    bool sendBytesTo(
        const networkLayer::TCPLayer::sharedBytes& bytes, const networkLayer::commandDestination&) override
    {
        // Copied out as text, so a test can search the command's XML after the shared buffer has
        // gone. The destination is ignored.
        sent.emplace_back(bytes->begin(), bytes->end());
        return true;
    }
    std::vector<std::string> sent;
};

// Claims a drag is under way whatever the pointers do, which separates the menu's own drag check
// from the real drag handling.
struct DragOn : IDragState {
    bool dragOn() override { return true; }
};

// The edit-mode scene with the context menu on every control template, a button inside the
// panel, and doubles for the property window, the selector and the long-press timer.
class MenuScene : public EditModeScene {
public:
    // The order matters: the menu goes onto the prefabs first, then the palette template is built
    // again from them, then the project is loaded so its controls are made with the menu in place.
    MenuScene()
    {
        editmode::installContextMenu(prefabs());
        // A static hook, so it has to be set before a menu can start a timer, and the destructor
        // has to clear it again.
        ContextualMenuManager::timerFactory = timers.factory();
        networkLayer::ISelectorDialog::instance.install(selector);
        editmode::IPropertyWindow::instance.install(window);
        // Built again, now with the menu.
        manager().clearControlTemplates();
        manager().addCtrlTemplate(paletteRecord(ctrlType::BUTTON), nullptr);
        auto button = livetest::control(buttonID, ctrlType::BUTTON, -1);
        // High enough for the menu to open below the pointer.
        button->anchMin = { 0.1f, 0.6f };
        button->anchMax = { 0.3f, 0.8f };
        auto panel = livetest::control(panelID, ctrlType::PANEL, -1);
        panel->anchMin = { 0.4f, 0.1f };
        panel->anchMax = { 0.7f, 0.6f };
        auto inner = livetest::control(innerButtonID, ctrlType::BUTTON, -1, -1);
        // This ties the inner button to the panel: its menu lacks the send-to-screen entry, and
        // deleting the panel takes it along.
        inner->onPanelID = panelID;
        inner->anchMin = { 0.1f, 0.1f };
        inner->anchMax = { 0.4f, 0.3f };
        load(livetest::projectOf({ button, panel, inner }, {}));
        // A load leaves edit mode.
        switchEditMode(true);
    }
    // The hooks are static and would outlive the scene, leaving the next test with this one's
    // doubles. IControlResize is cleared here as well, although a single test installs it, so that
    // test needs no cleanup even when an assertion ends it early.
    ~MenuScene() override
    {
        ContextualMenuManager::timerFactory = nullptr;
        networkLayer::ISelectorDialog::instance.install(nullptr);
        editmode::IPropertyWindow::instance.install(nullptr);
        editmode::IControlResize::instance.install(nullptr);
    }

    // Press and release fall in different frames, and two more frames pass before returning, so
    // callers can look for the menu straight away.
    void rightClick(engine::SceneObject& target)
    {
        input().press(centreOf(target), engine::mouseRightPointer);
        step();
        input().release(engine::mouseRightPointer);
        step(2);
    }
    // A menu that is already marked for destruction counts as closed, so tests can check for
    // closing without waiting for the object to be removed. Null when no menu is open.
    engine::SceneObject* menu()
    {
        for (engine::SceneObject* child : canvas().children())
            if (child->name() == "ContextualMenu" && !child->isDestroyPending())
                return child;
        return nullptr;
    }
    ContextualMenuManager* menuManager()
    {
        engine::SceneObject* m = menu();
        return m ? m->getComponent<ContextualMenuManager>() : nullptr;
    }
    // Collects the names of the active direct children of "Content", spacers included. The result
    // is a set, so the order of the entries is not checked, and it is empty when no menu is open.
    std::set<std::string> shownEntries()
    {
        std::set<std::string> out;
        if (engine::SceneObject* m = menu(); m && m->findChild("Content"))
            for (engine::SceneObject* child : m->findChild("Content")->children())
                if (child->activeSelf())
                    out.insert(child->name());
        return out;
    }
    // Presses an entry and keeps it held.
    void holdEntry(const char* name)
    {
        engine::SceneObject* entry = menu() ? part(*menu(), name) : nullptr;
        // A failed ASSERT leaves just this helper; the calling test goes on without a held entry.
        ASSERT_NE(entry, nullptr) << name;
        // Pointer 5 is used for holding entries, apart from the pointer that opened the menu. The
        // test that calls this has to release pointer 5 itself.
        input().press(centreOf(*entry), 5);
        step();
    }

    // Time never fires these timers: a test calls fireRunning() when it wants the long press to be
    // complete.
    controltest::ManualTimers timers;
    std::shared_ptr<SelectorDouble> selector { std::make_shared<SelectorDouble>() };
    std::shared_ptr<PropertyWindowDouble> window { std::make_shared<PropertyWindowDouble>() };
};

// What a control with a record, placed directly on a screen, shows. The other kinds of placed
// control are described as this set plus or minus a name, so a new common entry is added here
// once.
const std::set<std::string> placedEntries { "EditParamButton", "AddTemplateButton", "DuplicateButton",
    "SendBackButton", "SendToScreenButton", "SpacerRatio", "LockRatioToggle", "Spacer", "DeleteButton" };

// Takes its own copy, so the shared placedEntries stays as it is. A name that is not in the set
// changes nothing.
std::set<std::string> without(std::set<std::string> set, const std::string& name)
{
    set.erase(name);
    return set;
}

TEST(ContextMenu, ShowsTheEntriesOfTheSelectedKind)
{
    struct row {
        const char* name;
        // Gets a fresh scene per row and must leave the menu open, with its first frame already
        // run.
        std::function<void(MenuScene&)> open;
        std::set<std::string> expected;
    };
    // The inner lambda captures ID by value because it is kept in the table after the outer call
    // has returned.
    auto rightClickOn = [](std::int32_t ID) { return [ID](MenuScene& s) { s.rightClick(*s.control(ID)); }; };
    std::set<std::string> panelEntries = placedEntries;
    panelEntries.insert("AutoresizeChildrenToggle");
    const row rows[] = {
        { "a control on a screen", rightClickOn(EditModeScene::buttonID), placedEntries },
        { "a control in a panel", rightClickOn(innerButtonID), without(placedEntries, "SendToScreenButton") },
        { "a panel", rightClickOn(EditModeScene::panelID), panelEntries },
        { "a palette entry",
            [](MenuScene& s) {
                // The entry's category has to be on show before the entry can be pressed at its
                // place on the canvas.
                s.showCategoryOf(ctrlType::BUTTON);
                s.rightClick(*s.paletteEntry(ctrlType::BUTTON));
            },
            { "deleteCtrlTemplateButton" } },
        { "a control without a record",
            [](MenuScene& s) {
                // The lock state and the ratio live in the record, so without one the toggle and
                // its spacer have nothing to work on and are hidden.
                s.control(EditModeScene::buttonID)->getComponent<Edit>()->ctrlData = nullptr;
                s.rightClick(*s.control(EditModeScene::buttonID));
            },
            without(without(placedEntries, "SpacerRatio"), "LockRatioToggle") },
        // What the bridge does for a model's part or a switch's position.
        { "a part",
            [](MenuScene& s) {
                // No press is involved here, so the steps of an opening are done by hand: select
                // the owner, create the menu, put it on the canvas where menu() looks, and hand
                // over the part's record before the first frame runs.
                Edit::contextualMenuParent = s.control(EditModeScene::buttonID);
                engine::SceneObject* m = editmode::contextMenuTemplate().instantiate(s.scene());
                m->setParent(&s.canvas(), false);
                auto part = livetest::control(9, ctrlType::MULTI_SWITCH_POSITION, -1);
                m->getComponent<ContextualMenuManager>()->setExternalInit(part);
                s.step(2);
            },
            { "EditParamButton", "Spacer", "DeleteButton" } },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        MenuScene s;
        r.open(s);
        ASSERT_NE(s.menu(), nullptr);
        EXPECT_EQ(s.shownEntries(), r.expected);
        // Hidden entries take no room: the menu is as tall as the shown ones.
        const auto box = s.menu()->rectTransform()->rect();
        // The bound grows with the entries expected: one entry must stay under 54, three under
        // 142, and the nine of a plain control under 406. A hidden entry that still took up a row
        // would push a short menu past its bound.
        EXPECT_LT(box.size.y, 44.0f * static_cast<float>(r.expected.size()) + 10.0f);
    }
}

TEST(ContextMenu, MenuOfAControlGoneAtItsFirstFrameCloses)
{
    MenuScene s;
    Edit::contextualMenuParent = s.control(EditModeScene::buttonID);
    engine::SceneObject* m = editmode::contextMenuTemplate().instantiate(s.scene());
    m->setParent(&s.canvas(), false);
    // Removed after the menu was created but before any step, so the menu meets a missing control
    // in its very first frame. It has to close and log the reason instead of using the control.
    s.manager().removeControl(s.control(EditModeScene::buttonID));
    s.step(2);
    EXPECT_EQ(s.menu(), nullptr);
    EXPECT_TRUE(s.logged("its control is gone"));
}

// The rows share one course: press, one frame, an optional interruption, a wait, release. A row
// that is interrupted still waits the full time afterwards, which shows that the pending opening
// was dropped and not merely delayed.
TEST(ContextMenu, ARightClickAndAStillHeldTouchOpenTheSameMenuAtThePressPoint)
{
    enum class Menu { Opens, None };
    struct row {
        const char* name;
        int pointer;
        // Run between the press and the wait; false: nothing.
        std::function<void(MenuScene&, glm::vec2)> meanwhile;
        // Frames stepped after the interruption. 36 frames stand for 600 ms, which is 60 frames a
        // second; a right click needs no wait and has 0.
        int heldFrames;
        Menu expected;
    };
    const row rows[] = {
        { "right click", engine::mouseRightPointer, nullptr, 0, Menu::Opens },
        { "touch held 600 ms", 0, nullptr, 36, Menu::Opens },
        { "left button held 600 ms", engine::mouseLeftPointer, nullptr, 36, Menu::Opens },
        { "touch released before 600 ms", 0,
            [](MenuScene& s, glm::vec2) {
                // Together with the frame after the press and the one after the release, the touch
                // ends well short of the 36 frames that a held press needs.
                s.step(20);
                s.input().release(0);
                s.step();
            },
            36, Menu::None },
        { "touch moved past the drag threshold", 0,
            [](MenuScene& s, glm::vec2 at) {
                s.step(5);
                // The distance is taken from the engine's own threshold, so this row stays just
                // outside it, and the next one at half of it, even if the threshold changes.
                s.input().move(at + glm::vec2(s.engine().pointers().dragThreshold() + 2, 0), 0);
            },
            36, Menu::None },
        { "touch moved within the drag threshold", 0,
            [](MenuScene& s, glm::vec2 at) {
                s.step(5);
                s.input().move(at + glm::vec2(s.engine().pointers().dragThreshold() / 2, 0), 0);
            },
            36, Menu::Opens },
        { "touch cancelled", 0,
            [](MenuScene& s, glm::vec2) {
                s.step(5);
                s.input().cancel(0);
            },
            36, Menu::None },
        { "the control going", 0,
            [](MenuScene& s, glm::vec2) {
                s.step(5);
                // The press is still waiting when its control goes, so the wait must end with the
                // control and not open a menu for it.
                s.manager().removeControl(s.control(EditModeScene::buttonID));
            },
            36, Menu::None },
        { "pick mode", 0, [](MenuScene&, glm::vec2) { Edit::pickMode = true; }, 36, Menu::None },
        { "edit mode ending", 0, [](MenuScene& s, glm::vec2) { s.switchEditMode(false); }, 36, Menu::None },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        MenuScene s;
        engine::SceneObject* button = s.control(EditModeScene::buttonID);
        // Off the centre on purpose: a menu placed at the control's centre instead of at the press
        // point would miss by 10 and 7 units and fail the corner checks.
        const glm::vec2 at = EditModeScene::centreOf(*button) + glm::vec2(-10, 7);
        s.input().press(at, r.pointer);
        s.step();
        if (r.meanwhile)
            r.meanwhile(s, at);
        s.step(r.heldFrames);
        // Looked at while the pointer is still down, to prove that the hold opens the menu and not
        // the release. The right click row is left out, since its menu is checked after the
        // release.
        if (r.heldFrames > 1) {
            EXPECT_EQ(s.menu() != nullptr, r.expected == Menu::Opens) << "at 600 ms";
        }
        s.input().release(r.pointer);
        s.step(2);
        // A static flag that would carry over into the next row's scene. It is reset after the
        // release, so that the whole press runs in pick mode.
        Edit::pickMode = false;
        EXPECT_EQ(s.menu() != nullptr, r.expected == Menu::Opens);
        // Also skips a row whose menu is missing although expected: that failure is already
        // reported, and the lines below would dereference null.
        if (r.expected != Menu::Opens || !s.menu())
            continue;
        EXPECT_EQ(Edit::contextualMenuParent.get(), button);
        const auto corners = s.menu()->rectTransform()->worldCorners();
        // Top-left corner at the press point.
        EXPECT_NEAR(corners[1].x, at.x, 0.5f);
        EXPECT_NEAR(corners[1].y, at.y, 0.5f);
        EXPECT_EQ(s.shownEntries(), placedEntries);
    }
}

TEST(ContextMenu, AHeldTouchOpensNoMenuDuringADragAndItsPressMovesNothing)
{
    {
        MenuScene s;
        DragOn drag;
        // The previous handler is put back before the release, because the double is a local
        // object and the static pointer must not outlive it.
        IDragState* before = IDragState::instance;
        IDragState::instance = &drag;
        s.input().press(EditModeScene::centreOf(*s.control(EditModeScene::buttonID)), 0);
        // A few frames longer than an opening needs, so a missing menu is due to the drag and not
        // to a short wait.
        s.step(40);
        IDragState::instance = before;
        s.input().release(0);
        s.step(2);
        EXPECT_EQ(s.menu(), nullptr);
    }
    // Once the held press has opened the menu, moving that finger drags nothing.
    MenuScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    const auto before = button->rectTransform()->worldCorners();
    const glm::vec2 at = EditModeScene::centreOf(*button);
    s.input().press(at, 0);
    // One frame for the press and 36 for the wait, the same total as in the table of openings
    // above.
    s.step(37);
    ASSERT_NE(s.menu(), nullptr);
    // The finger ends 120 to the right and 80 down from where it pressed, a path that would move
    // the button if this press could still start a drag.
    for (int i = 1; i <= 4; ++i) {
        s.input().move(at + glm::vec2(30.0f * static_cast<float>(i), -20.0f * static_cast<float>(i)), 0);
        s.step();
    }
    EXPECT_FALSE(s.drags().dragOn());
    s.input().release(0);
    s.step(2);
    const auto after = button->rectTransform()->worldCorners();
    // Two opposite corners, compared exactly, cover both a shift and a change of size.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    // The next press of that finger drags as ever (once the menu no longer covers it).
    s.input().tap({ 20, 780 }, 0);
    s.step(2);
    // Same finger and same starting point as before, so what differs is the new press: the block
    // on dragging must end with the press that opened the menu.
    s.input().drag(at, at + glm::vec2(-100, 0), 6, 0);
    s.step(2);
    EXPECT_NE(button->rectTransform()->worldCorners()[0], before[0]);
}

TEST(ContextMenu, ClosesOnAPressElsewhereOnceNoEntryIsHeld)
{
    // Two ways of closing are tested in turn. Pointer 4 presses empty canvas and the menu goes at
    // once; pointer 5 presses an entry, where closing has to wait until the entry has had its
    // release.
    MenuScene s;
    s.rightClick(*s.control(EditModeScene::buttonID));
    ASSERT_NE(s.menu(), nullptr);
    // A press on empty canvas closes it.
    s.input().tap({ 20, 780 }, 4);
    s.step(2);
    EXPECT_EQ(s.menu(), nullptr);

    // A held entry keeps it open, however long, until released.
    s.rightClick(*s.control(EditModeScene::buttonID));
    ASSERT_NE(s.menu(), nullptr);
    s.holdEntry("SendBackButton");
    // The press has already marked the menu for closing, yet it must stay while the entry is held.
    // If it went now, the release would have no entry to act on.
    ASSERT_TRUE(s.menuManager()->destroyPending);
    s.step(10);
    EXPECT_NE(s.menu(), nullptr);
    s.input().release(5);
    s.step(2);
    EXPECT_EQ(s.menu(), nullptr);
    // The entry ran: the button is drawn behind the panel now.
    EXPECT_EQ(s.control(EditModeScene::buttonID)->siblingIndex(), 0);
}

TEST(ContextMenu, TheEditEntryOpensThePropertyWindowAndClosesAtOnce)
{
    MenuScene s;
    engine::SceneObject* panel = s.control(EditModeScene::panelID);
    s.rightClick(*panel);
    ASSERT_NE(s.menu(), nullptr);
    ASSERT_TRUE(s.click(*s.menu(), "EditParamButton"));
    EXPECT_EQ(s.window->opened, 1);
    EXPECT_EQ(s.window->selectedAtOpening, panel);
    // No step comes between the click and this check, so the menu must at least be marked for
    // destruction by the time the click returns.
    EXPECT_EQ(s.menu(), nullptr);
}

TEST(ContextMenu, SendToScreenMovesTheControlWhenTheAnswerComes)
{
    MenuScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    // Held separately so the record can be checked after the move, which has to change both the
    // object's parent and the saved screen number.
    std::shared_ptr<networkLayer::templateCtrl> record = button->getComponent<Edit>()->ctrlData;
    s.rightClick(*button);
    ASSERT_NE(s.menu(), nullptr);
    ASSERT_TRUE(s.click(*s.menu(), "SendToScreenButton"));
    s.step(2);
    ASSERT_EQ(s.selector->calls, 1);
    EXPECT_EQ(s.selector->title, "Select screen");
    ASSERT_EQ(s.selector->entries.size(), 6u);
    // The menu is gone long before the user answers.
    EXPECT_EQ(s.menu(), nullptr);
    // Taken before the answer, because changing the parent must not alter the size offsets.
    const glm::vec2 size = button->rectTransform()->sizeDelta();
    // Screens are numbered from 1 but listed from 0: entry 2 is the third screen, found at
    // screen[2] and stored in the record as 3.
    s.selector->callback({ s.selector->entries[2] });
    engine::SceneObject* screen3 = ScreenManager::SCMStatic->screen[2].get();
    EXPECT_EQ(button->parent(), screen3);
    EXPECT_EQ(record->screen, 3);
    EXPECT_EQ(button->rectTransform()->sizeDelta(), size);

    // Asked for a control that is gone by the answer: nothing happens.
    engine::SceneObject* panel = s.control(EditModeScene::panelID);
    s.rightClick(*panel);
    ASSERT_NE(s.menu(), nullptr);
    ASSERT_TRUE(s.click(*s.menu(), "SendToScreenButton"));
    s.step(2);
    ASSERT_EQ(s.selector->calls, 2);
    // Removed between the question and the answer, so the callback has to find out for itself that
    // its control is gone.
    s.manager().removeControl(panel);
    s.step();
    // Counted after the removal has had a frame to settle, so any difference afterwards comes from
    // the callback.
    const int before = screen3->childCount();
    s.selector->callback({ s.selector->entries[2] });
    EXPECT_EQ(screen3->childCount(), before);
}

// An image of w x h named "wide", registered as the project's resources are, and the
// control dressed with it.
void dress(MenuScene& s, std::int32_t ID, networkLayer::resourceType type, int w, int h)
{
    engine::render::Image image(w, h);
    auto res = std::make_shared<networkLayer::resource>();
    res->name = "wide";
    res->type = type;
    // The data is PNG whatever type is given, so rows that differ in type alone show that the
    // resource's type decides whether its ratio is used.
    res->data = engine::render::encodePng(image).value();
    s.manager().appendResources({ res });
    // The control refers to the image by name, so this has to match the name under which the
    // resource was registered.
    s.control(ID)->getComponent<Edit>()->ctrlData->textures[networkLayer::texturetype::BACKGROUND]
        = networkLayer::textureData("wide", false);
}

// The control is a button with a 200 x 100 image. After a full hold its ratio must be 2, its width
// unchanged and its height half of that width; after an interrupted hold or with a background that
// is no image, its size must stay the same.
TEST(ContextMenu, LockRatioLongPressTakesTheBackgroundImagesRatio)
{
    struct row {
        const char* name;
        networkLayer::resourceType background;
        // Between the press and the timer's firing.
        std::function<void(MenuScene&)> meanwhile;
        bool resized;
    };
    const row rows[] = {
        { "PNG background", networkLayer::resourceType::IMAGE_PNG, nullptr, true },
        { "a sound for background", networkLayer::resourceType::SOUND_WAV, nullptr, false },
        { "released before the second", networkLayer::resourceType::IMAGE_PNG,
            [](MenuScene& s) {
                s.input().release(5);
                s.step();
            },
            false },
        { "menu closed before the second", networkLayer::resourceType::IMAGE_PNG,
            [](MenuScene& s) { s.menu()->destroyImmediate(); }, false },
        { "control removed before the second", networkLayer::resourceType::IMAGE_PNG,
            [](MenuScene& s) {
                s.manager().removeControl(s.control(EditModeScene::buttonID));
                s.step();
            },
            false },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        MenuScene s;
        dress(s, EditModeScene::buttonID, r.background, 200, 100);
        // A handle and not a plain pointer, because one row removes the control; it then tests
        // false and the size comparison falls back to the starting size.
        engine::Handle<engine::SceneObject> button(s.control(EditModeScene::buttonID));
        std::shared_ptr<networkLayer::templateCtrl> record = button->getComponent<Edit>()->ctrlData;
        const glm::vec2 size = button->rectTransform()->rect().size;
        s.rightClick(*button);
        s.holdEntry("LockRatioToggle");
        if (r.meanwhile)
            r.meanwhile(s);
        // The timer's thread only hands the firing over: nothing changes until the main thread runs it.
        const bool lockedBefore = record->lockRatio;
        // Fired from a second thread and joined at once, so a change made directly on that thread
        // would show in the next check. The effect is expected after the steps that follow.
        std::thread([&] { s.timers.fireRunning(); }).join();
        EXPECT_EQ(record->lockRatio, lockedBefore);
        s.step(2);
        const glm::vec2 now = button ? button->rectTransform()->rect().size : size;
        if (r.resized) {
            EXPECT_TRUE(record->lockRatio);
            EXPECT_FLOAT_EQ(record->templateRatio, 2.0f);
            EXPECT_NEAR(now.x, size.x, 0.01f);
            EXPECT_NEAR(now.y, size.x / 2.0f, 0.01f);
            // Kept on later firings while held: once done, the timer is stopped.
            EXPECT_TRUE(std::none_of(
                s.timers.timers->begin(), s.timers.timers->end(), [](auto* t) { return t->running(); }));
        } else {
            // Released, the toggle's own change alone: the control's ratio, not the image's.
            EXPECT_NE(record->templateRatio, 2.0f);
            EXPECT_EQ(now, size);
        }
        // Lets go of an entry that is still held, so the scene is not torn down in the middle of a
        // press.
        if (s.menu()) {
            s.input().release(5);
            s.step(2);
        }
    }
}

// Notes the order of the calls. As it replaces the real rules, it has to apply the requested size
// itself, or the panel would keep its old one.
struct ResizeRulesDouble : editmode::IControlResize {
    void checkSizeOfChildren(engine::RectTransform& rect, PanelExtendedFunc* panelArg, glm::vec2 sizeDelta,
        std::shared_ptr<networkLayer::templateCtrl>) override
    {
        panel = panelArg;
        rect.setSizeDelta(sizeDelta);
        calls.push_back("children");
    }
    void checkMinSize(DragPanel&) override { calls.push_back("minimum"); }
    PanelExtendedFunc* panel { nullptr };
    std::vector<std::string> calls;
};

TEST(ContextMenu, LockRatioLongPressResizesThroughTheResizeRulesThenAnchors)
{
    MenuScene s;
    auto rules = std::make_shared<ResizeRulesDouble>();
    editmode::IControlResize::instance.install(rules);
    engine::SceneObject* panel = s.control(EditModeScene::panelID);
    dress(s, EditModeScene::panelID, networkLayer::resourceType::IMAGE_JPG, 300, 100);
    auto record = panel->getComponent<Edit>()->ctrlData;
    s.rightClick(*panel);
    s.holdEntry("LockRatioToggle");
    // Fired on the test's own thread this time; handing over between threads is covered by the
    // previous test.
    s.timers.fireRunning();
    s.step(2);
    // The order is part of the check: the children are handled with the new size first, and the
    // minimum size is enforced on the result.
    EXPECT_EQ(rules->calls, (std::vector<std::string> { "children", "minimum" }));
    // The control is a panel, so its panel component has to be passed along for the rules to reach
    // the children.
    EXPECT_NE(rules->panel, nullptr);
    // The image is 300 x 100, so the ratio is 3.
    EXPECT_FLOAT_EQ(record->templateRatio, 3.0f);
    // Folded into anchors: no offsets are left.
    EXPECT_EQ(panel->rectTransform()->sizeDelta(), glm::vec2(0));
    s.input().release(5);
    s.step(2);
}

TEST(ContextMenu, TheLockRatioToggleTakesTheControlsRatioAndAFlatControlKeepsItsOwn)
{
    MenuScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    auto record = button->getComponent<Edit>()->ctrlData;
    s.rightClick(*button);
    ASSERT_NE(s.menu(), nullptr);
    // Opening shows the record's state without writing it.
    EXPECT_FALSE(record->lockRatio);
    ASSERT_TRUE(s.click(*s.menu(), "LockRatioToggle"));
    const glm::vec2 size = button->rectTransform()->rect().size;
    EXPECT_TRUE(record->lockRatio);
    // A plain click takes width divided by height from the control as it stands, unlike the long
    // press, which takes the ratio from the image.
    EXPECT_FLOAT_EQ(record->templateRatio, size.x / size.y);

    // A marker value, so the last check can tell a ratio that was kept from one that was worked
    // out again.
    record->templateRatio = 2.5f;
    // The size offset is added to the span between the anchors. For a button with no offset of its
    // own, subtracting its full height leaves a height of 0, by which the ratio cannot be divided.
    button->rectTransform()->setSizeDelta({ button->rectTransform()->sizeDelta().x, -size.y });
    s.step();
    // A flat button has no area to press, so the menu is opened on the panel and the selection is
    // then pointed at the button before the toggle's handler is called directly.
    s.rightClick(*s.control(EditModeScene::panelID));
    Edit::contextualMenuParent = button;
    s.menuManager()->CallLockRatio(true);
    EXPECT_FLOAT_EQ(record->templateRatio, 2.5f);
}

TEST(ContextMenu, DeletingAPanelRemovesItsChildren)
{
    MenuScene s;
    s.rightClick(*s.control(EditModeScene::panelID));
    ASSERT_NE(s.menu(), nullptr);
    ASSERT_TRUE(s.click(*s.menu(), "DeleteButton"));
    s.step(2);
    EXPECT_EQ(s.control(EditModeScene::panelID), nullptr);
    EXPECT_EQ(s.control(innerButtonID), nullptr);
    // The button outside the panel has to survive, which shows that the removal follows the
    // panel's children and not the whole screen.
    EXPECT_NE(s.control(EditModeScene::buttonID), nullptr);
    EXPECT_EQ(s.menu(), nullptr);
}

TEST(ContextMenu, DeletingATemplateAsksTheServerWithItsNameAndTheGame)
{
    MenuScene s;
    auto link = std::make_shared<BytesLink>();
    networkLayer::setCommandLink(link);
    networkLayer::setSelectedGameName("G1");
    s.showCategoryOf(ctrlType::BUTTON);
    s.rightClick(*s.paletteEntry(ctrlType::BUTTON));
    ASSERT_NE(s.menu(), nullptr);
    ASSERT_TRUE(s.click(*s.menu(), "deleteCtrlTemplateButton"));
    // Cleared before the first ASSERT below, which could end the test early and leave the static
    // game name set for others.
    networkLayer::setSelectedGameName(std::nullopt);
    // Exactly one command: a click must not send the request twice.
    ASSERT_EQ(link->sent.size(), 1u);
    EXPECT_NE(
        link->sent[0].find(R"(<command commandType="32" name="entry" gameName="G1"/>)"), std::string::npos)
        << link->sent[0];
    // The entry stays in the palette: only the server's copy goes.
    EXPECT_NE(s.paletteEntry(ctrlType::BUTTON), nullptr);
}

} // namespace
