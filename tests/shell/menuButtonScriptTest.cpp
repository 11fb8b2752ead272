// The edit-mode switch: taps, forced switches from any thread, tagged objects, flags and event.
#include "shell/menuButtonScript.h"

#include "engine/ui/Image.h"
#include "link/multiThreadManager.h"
#include "shell/IEditModeServices.h"
#include "tests/support/ShellScene.h"
#include "tests/support/ShellSeamDoubles.h"

#include <gtest/gtest.h>
#include <thread>

using shell::menuButtonScript;
using Strings = std::vector<std::string>;

namespace {

// Drives an edit-mode button in a small built scene and compares the palette, a tagged object, the
// raised events, the server calls and the editor calls after a switch. One recording object serves
// both service interfaces, so a single list keeps the order of calls made through either.
// EditSwitch installs it before the button exists and removes it again at the end. The tests
// switch by tap, by a forced call from another thread or by calling menuClick, then step the
// scene, because results such as the event arrive on a later frame.
class RecordingEditServices : public shell::IEditFlags, public shell::IEditModeWindows {
public:
    Strings calls;
    bool editMode { false };
    // Setting the flag adds no entry to calls, so the expected lists below leave it out and the
    // tests read its value instead.
    void setEditMode(bool on) override { editMode = on; }
    bool inEditMode() const override { return editMode; }
    void clearPickRequest() override { calls.push_back("clearPick"); }
    void forceCloseEditors() override { calls.push_back("forceClose"); }
    void enterEditMode(engine::SceneObject&) override { calls.push_back("slider2D.disable"); }
    void leaveEditMode(engine::SceneObject&) override { calls.push_back("slider2D.hideAll"); }
    void disableSlider2DEditPanel(engine::SceneObject&) override { calls.push_back("slider2D.closePanel"); }
};

struct EditSwitch {
    uitest::ShellScene s;
    uitest::InstalledShellSeams seams;
    // Shared ownership lets both seams hold the same object while the tests go on reading its
    // record.
    std::shared_ptr<RecordingEditServices> services = std::make_shared<RecordingEditServices>();
    menuButtonScript* button { nullptr };
    engine::SceneObject* hiddenParent { nullptr };
    engine::SceneObject* tagged { nullptr };
    std::vector<bool> events;

    EditSwitch()
    {
        shell::IEditFlags::instance.install(services);
        shell::IEditModeWindows::instance.install(services);
        s.scene().build([&] {
            s.scene().createObject("multiThreadManagerGO")->addComponent<multiThreadManager>();
            engine::SceneObject* allView = s.scene().createUiObject("allView", &s.canvas());
            hiddenParent = s.scene().createUiObject("Hidden", allView);
            // With the parent inactive, a switch that looked through active objects alone would
            // miss the tagged child.
            hiddenParent->setActive(false);
            tagged = s.scene().createUiObject("EditOnly", hiddenParent);
            tagged->setTag("EditMode");
            // Starts switched off, so a true activeSelf later must come from entering edit mode.
            tagged->setActive(false);
            engine::SceneObject* palette = s.scene().createUiObject("templatePanel", &s.canvas());
            palette->setActive(false);
            engine::SceneObject* edit = s.scene().createUiObject("EditButton", &s.canvas());
            edit->rectTransform()->setSizeDelta({ 120, 60 });
            edit->addComponent<engine::ui::Image>();
            button = edit->addComponent<menuButtonScript>();
            button->templatePanel = engine::Handle<engine::SceneObject>(palette);
            button->allView = engine::Handle<engine::SceneObject>(allView);
            // The listener keeps a pointer to this fixture, so the fixture must stay at one
            // address while the button can still raise events.
            button->EditModeSwitched.addListener([this](bool on) { events.push_back(on); });
            return 0;
        });
        s.step();
    }
    ~EditSwitch()
    {
        // The seams are static and outlive the fixture. Emptying them keeps this test's recorder
        // from reaching the next test.
        shell::IEditFlags::instance.install(nullptr);
        shell::IEditModeWindows::instance.install(nullptr);
    }
    // Reads the mode from the palette's own active flag, independent of the service flag, so a
    // test can check that both changed.
    bool editing() const { return button->templatePanel->activeSelf(); }
};

} // namespace

TEST(menuButtonScript, TwoTapsEnterAndLeaveEditModeAndTellTheServer)
{
    EditSwitch w;
    ASSERT_TRUE(w.s.clickObject(*w.button->object()));
    w.s.step();
    EXPECT_TRUE(w.editing());
    EXPECT_TRUE(w.services->editMode);
    EXPECT_TRUE(w.tagged->activeSelf()) << "tagged objects under an inactive parent switch too";
    EXPECT_EQ(w.events, std::vector<bool> { true });
    ASSERT_TRUE(w.s.clickObject(*w.button->object()));
    w.s.step(2);
    EXPECT_FALSE(w.editing());
    EXPECT_FALSE(w.tagged->activeSelf());
    // One entry per tap, in order: a tap that switched twice would leave extra values here.
    EXPECT_EQ(w.events, (std::vector<bool> { true, false }));
    EXPECT_EQ(w.seams.server->calls(), (Strings { "ENTER_EDIT_MODE", "EXIT_EDIT_MODE" }));
    // Leaving by a tap drops the pick request but closes no editor.
    EXPECT_EQ(w.services->calls, (Strings { "slider2D.disable", "clearPick", "slider2D.hideAll" }));
}

TEST(menuButtonScript, ForcedSwitchesFromAnotherThreadTellNobodyAndCloseTheEditors)
{
    EditSwitch w;
    std::thread decode([] { shell::IEditModeSwitch::instance.load()->forceEditModeOn(); });
    // Joining first means the request has been made before the frames below run, so the outcome
    // does not depend on thread timing.
    decode.join();
    w.s.step(2);
    EXPECT_TRUE(w.editing());
    EXPECT_TRUE(w.services->editMode);
    // A joinable std::thread ends the program when destroyed, so the temporary is joined in the
    // same statement.
    std::thread([] { shell::IEditModeSwitch::instance.load()->forceEditModeOff(); }).join();
    w.s.step(2);
    EXPECT_FALSE(w.editing());
    EXPECT_TRUE(w.seams.server->calls().empty());
    // Compared with leaving by a tap, forceClose is added, and it comes before the pick request is
    // dropped.
    EXPECT_EQ(
        w.services->calls, (Strings { "slider2D.disable", "forceClose", "clearPick", "slider2D.hideAll" }));
    // Listeners still hear of forced switches; it is the server that is left out.
    EXPECT_EQ(w.events, (std::vector<bool> { true, false }));
}

TEST(menuButtonScript, SecondaryReleaseInEditModeDoesNotLeaveIt)
{
    EditSwitch w;
    w.button->menuClick();
    EXPECT_TRUE(w.events.empty()) << "the event comes a frame after the switch";
    w.s.step(2);
    EXPECT_EQ(w.events, std::vector<bool> { true });
    ASSERT_TRUE(w.editing());
    const glm::vec2 c = uitest::UiScene::centreOf(*w.button->object());
    // Press and release carry the same second argument and have a frame between them, so the
    // button meets them as two separate inputs.
    w.s.input().press(c, -2);
    w.s.step();
    w.s.input().release(c, -2);
    w.s.step();
    // Had the release toggled the mode, the palette would be inactive here.
    EXPECT_TRUE(w.editing());
    // In play mode the same release switches like a tap.
    w.button->menuClick();
    w.s.step();
    w.s.input().press(c, -2);
    w.s.step();
    w.s.input().release(c, -2);
    w.s.step();
    EXPECT_TRUE(w.editing());
}
