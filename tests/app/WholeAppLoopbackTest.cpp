// The whole app against a server-role peer on loopback: one control of each type placed from the palette,
// edited in the property window, saved to the peer, and every kept change back after a reload.
#include "actions/model/action.h"
#include "actions/model/actionBlock.h"
#include "app/AppScene.h"
#include "connection/networkLayer.h"
#include "connection/windows/passwordManager.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "documents/resources/resource.h"
#include "documents/templateCtrl.h"
#include "documents/template_.h"
#include "editmode/AcceleroEditData.h"
#include "editmode/EditTextPanel.h"
#include "editmode/InventoryBlocksEditData.h"
#include "editmode/MeshHolderEditParam.h"
#include "editmode/MousePadEditData.h"
#include "editmode/MultiAxisEditData.h"
#include "editmode/PanelEditData.h"
#include "editmode/Renderer3DEditPanel.h"
#include "editmode/RepeatTriggerPressedEditPanelScript.h"
#include "editmode/SafetyButtonEditData.h"
#include "editmode/Slider1DEditData.h"
#include "editmode/Slider2DEditData.h"
#include "editmode/ToggleEditData.h"
#include "editmode/VideoClipEditData.h"
#include "editmode/WebpEditData.h"
#include "engine/ui/IColorPicker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "link/TCPLayer.h"
#include "link/discovery.h"
#include "project/ResourcesManager.h"
#include "project/templateGlobalManager.h"
#include "shell/IEditModeServices.h"
#include "shell/IHardwareManager.h"
#include "shell/IServerCommands.h"
#include "shell/ProjectAssets.h"
#include "shell/SelectionWindowLayout.h"
#include "shell/SelectorScript.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/connection/ScriptedServer.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/ShellScene.h"
#include "tests/support/media/BlankPng.h"
#include "tests/support/media/MediaFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using networkLayer::ctrlType;
using networkLayer::templateCtrl;
namespace TCP = networkLayer::TCPLayer;

// One command as a single-line frame: `fill` adds its children.
std::string commandFrame(int type, const std::function<void(pugi::xml_node&)>& fill)
{
    // `fill` gets a node handle into this document, so what it appends is part of what is saved
    // below. `namesFrame(4, "G")`, for one, comes out as `<command commandType="4"><nameBlock
    // name="G"/></command>`.
    pugi::xml_document doc;
    pugi::xml_node command = doc.append_child("command");
    command.append_attribute("commandType") = type;
    fill(command);
    std::ostringstream out;
    // `format_raw` leaves out the line breaks and indents pugixml writes by default; without it
    // one command would be spread over several lines.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// The game's palette: the app's base templates, and a template of each type they lack (the
// inventory, the 3D model and its hidden model template).
std::string paletteFrame()
{
    // Static, so the captureless lambda below can name it.
    static const char* const bases[] { "AcceleroBase", "buttonBase", "gaugeBase", "imageBase",
        "multiAxisBase", "Pad8Base", "panelBase", "POVBase", "safetyButtonBase", "slider2DBase", "sliderBase",
        "textBase", "toggleButtonBase", "mousePadBase", "multiSwitchBase", "multiSwitchPositionBase" };
    // A failed ASSERT in the lambda leaves the lambda alone: the frame is still built from the
    // bases appended so far, and the test, already marked failed, goes on.
    return commandFrame(31, [](pugi::xml_node& command) {
        for (const char* name : bases) {
            std::unique_ptr<pugi::xml_document> document
                = shell::ProjectAssets::current().getResourceXml(name);
            // A base without a document becomes null here instead of being dereferenced, so the
            // ASSERT can print its name.
            std::unique_ptr<templateCtrl> base = document ? templateCtrl::FromXml(document.get()) : nullptr;
            ASSERT_NE(base, nullptr) << name;
            // The palette, the project and the resources all carry the game name "G", the one
            // chosen in the game window later.
            base->gameName = "G";
            base->AppendToXmlNode(command);
        }
        // MESH_HOLDER has no row in the test's table: its records come from the AddModel taps and
        // are counted apart after the reload.
        for (ctrlType type : { ctrlType::INVENTORY_BLOCKS, ctrlType::MESH_RENDERER, ctrlType::MESH_HOLDER }) {
            auto base = uitest::record(-1, type);
            // The type's number in the name keeps the three templates' names distinct.
            base->name = "base" + std::to_string(static_cast<int>(type));
            base->text = "Base";
            base->gameName = "G";
            base->AppendToXmlNode(command);
        }
    });
}

// An empty keyboard project "P" of game "G": placing asks no question.
std::string projectFrame()
{
    // Type 18 carries the project both ways: the peer sends it here, and the test looks for the
    // same type among the frames the app sends when it saves.
    return commandFrame(18, [](pugi::xml_node& command) {
        // The control list starts empty, so what is counted after the reload was placed by the
        // test.
        auto project = uitest::projectOf({}, "P", "G");
        project->type = networkLayer::templateType::KEYBOARD;
        project->AppendToXmlNode(command);
    });
}

// The game's image "Face", mesh "Tri" and animated image "Spin".
std::string resourcesFrame()
{
    // These names are the ones the rows choose in the pickers. The clip "pulse" is missing here
    // because it is one of the app's own.
    return commandFrame(44, [](pugi::xml_node& command) {
        networkLayer::resource face;
        face.name = "Face";
        face.gameName = "G";
        face.type = networkLayer::resourceType::IMAGE_PNG;
        face.data = mediatest::blankPng(8, 8);
        face.AppendToXmlNode(command);
        networkLayer::resource mesh;
        mesh.name = "Tri";
        mesh.gameName = "G";
        mesh.type = networkLayer::resourceType::MESH;
        // The smallest useful OBJ mesh: three vertices and one face. OBJ indices start at 1, hence
        // `f 1 2 3`.
        const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
        mesh.data = std::vector<std::uint8_t>(obj.begin(), obj.end());
        mesh.AppendToXmlNode(command);
        networkLayer::resource clip;
        clip.name = "Spin";
        clip.gameName = "G";
        clip.type = networkLayer::resourceType::WEBP;
        // Two solid frames, red then blue, so the image is a real animation and not a single
        // still.
        clip.data
            = mediatest::encodeSolidWebP(8, 8, { { { 255, 0, 0, 255 }, 100 }, { { 0, 0, 255, 255 }, 100 } });
        clip.AppendToXmlNode(command);
    });
}

// A list answer (games or projects) naming one entry.
std::string namesFrame(int type, const char* name)
{
    // Capturing the bare pointer is fine because `commandFrame` runs the lambda before it returns.
    return commandFrame(type, [name](pugi::xml_node& command) {
        command.append_child("nameBlock").append_attribute("name") = name;
    });
}

// Gives the digits of the first `commandType` in the frame as text, so a saved project yields
// "18"; a frame without the attribute yields an empty string, which matches no type.
std::string typeOf(const std::string& frame)
{
    std::smatch match;
    static const std::regex type("commandType=\"([0-9]+)\"");
    return std::regex_search(frame, match, type) ? match[1].str() : "";
}

// What one type's row edits through the property window, and what the saved and reloaded
// record must then hold. An empty `edit` is a row whose section is not part of the app yet.
struct Row {
    // Also the key of the maps of placed IDs, screens and counts, so a type may have one row at
    // most: a second would overwrite the first one's ID and raise its count to 2.
    ctrlType type;
    // Shown in failure traces only; it has no effect on the run.
    const char* what;
    // Runs with the property window open on the row's control.
    std::function<void(struct WholeApp&)> edit;
    // Gets the record the manager holds after the reload, looked up by ID, not the one that was
    // edited. Empty means there is nothing to check beyond the control being back.
    std::function<void(const templateCtrl&)> check;
    // The key the control's action block sends after the edit; None when the row sets none.
    networkLayer::Keys key { networkLayer::Keys::None };
};

// The app built into a test scene, with helpers that work it by taps, drags and typing. Taps go to
// positions on the screen, so a target has to be active and in view first; the helpers step frames
// between actions so that layout and handlers catch up.
struct WholeApp {
    uitest::ShellScene s;

    explicit WholeApp(const fs::path& folder)
    {
        // Set before the app is built, so that its start-up already works with the test's own
        // folder.
        s.platform().setDataFolder(folder);
        // Removed at once, not at the end of the frame: the app's scene is built on the next line
        // and must not find the shell scene's object still there.
        s.scene().find("PrefabManagerGO")->destroyImmediate();
        app::buildAppScene(s.scene());
        s.step(6);
    }
    ~WholeApp()
    {
        // Switched off before the links are shut down, or their loss could start a new connection
        // during the teardown.
        TCP::autoReconnect = false;
        TCP::shutdownAll();
        // Waits up to five seconds for the link's threads, before the services below are taken
        // away. The scene `s` is still alive here, as members are destroyed after the destructor's
        // body.
        EXPECT_TRUE(TCP::waitForLinkThreads(std::chrono::milliseconds(5000)));
        TCP::getDataFrom(TCP::deviceType::NULL_);
        // These instances are process-wide and would outlast the app, so they are emptied for
        // whatever test runs next in the same process.
        shell::IHardwareManager::instance.install(nullptr);
        shell::IEditFlags::instance.install(nullptr);
        shell::IServerCommands::instance.install(nullptr);
        // A static flag: a test stopped by an ASSERT in the middle of editing would otherwise hand
        // edit mode on to the next one.
        Edit::editMode = false;
    }

    // Read anew on each call and dereferenced unchecked, so it may be used only once the
    // constructor has built the app.
    templateGlobalManager& manager() { return *templateGlobalManager::TGMStatic.load(); }
    EditTextPanel& window() { return *EditTextPanel::staticEditTextPanel.get(); }
    // Screens are numbered from 1: `n` = 2 finds "Screen2Panel". The panel must exist, as the
    // result is dereferenced unchecked.
    engine::SceneObject& screen(int n)
    {
        return *s.scene().find("Canvas/allView")->findChild("Screen" + std::to_string(n) + "Panel");
    }
    // Taps the top bar's button of screen `n` unless it is shown already; that screen.
    engine::SceneObject& showScreen(int n)
    {
        // A shown screen is returned without a tap, so callers can ask for the same screen again
        // and again.
        if (screen(n).activeSelf())
            return screen(n);
        // EXPECT and not ASSERT, because gtest's ASSERT needs a function that returns void; after
        // a failed tap the screen is returned all the same.
        EXPECT_TRUE(
            s.clickObject(*s.scene().find(("Canvas/TopBar/ScreenButton" + std::to_string(n)).c_str())));
        s.step(2);
        EXPECT_TRUE(screen(n).activeSelf());
        return screen(n);
    }

    // The first palette entry whose record has this type; entries without a record are passed
    // over. Null when the type is missing, which the test also uses to tell whether the peer's
    // palette has arrived.
    engine::SceneObject* paletteEntry(ctrlType type)
    {
        for (const auto& entry : manager().templateControlList)
            if (entry.ctrl && entry.ctrl->type == type)
                return entry.GO.get();
        return nullptr;
    }

    // Shows the entry's category alone and scrolls the palette until the entry is in view,
    // as a user does before dragging it out.
    engine::SceneObject* showEntry(ctrlType type)
    {
        // Null when the type has no category panel; the loop below then hides each panel it finds.
        engine::Handle<engine::SceneObject>* shown = manager().templatePanelOf(type);
        // Goes through the type values by number and compares panels, not types, so a type that
        // shares the wanted panel leaves it shown.
        for (std::int32_t t = 1; t <= 19; ++t)
            if (engine::Handle<engine::SceneObject>* panel
                = manager().templatePanelOf(static_cast<ctrlType>(t)))
                if (engine::SceneObject* o = panel->get())
                    o->setActive(shown && panel->get() == shown->get());
        // The panels just switched need their layout before `bringIntoView` measures the entry's
        // corners.
        s.step(2);
        engine::SceneObject* entry = paletteEntry(type);
        if (entry)
            bringIntoView(*entry);
        return entry;
    }

    // Scrolls the list that holds `target` until its centre is in the middle of the list's
    // view, where a finger can reach it.
    void bringIntoView(engine::SceneObject& target)
    {
        // The nearest enclosing list is the one scrolled. A target outside any list is left where
        // it is and taken to be reachable already.
        engine::ui::ScrollRect* scroll = nullptr;
        for (engine::SceneObject* o = target.parent(); o && !scroll; o = o->parent())
            scroll = o->getComponent<engine::ui::ScrollRect>();
        if (!scroll || !scroll->content())
            return;
        engine::RectTransform* viewport = scroll->viewport();
        const auto view = viewport->worldCorners();
        const auto own = target.rectTransform()->worldCorners();
        // Both centres are converted to the viewport's own space, so the scale of the canvas drops
        // out. Corners 0 and 2 are opposite, so half the sum of their y is the middle; the x is 0
        // as it is not used.
        auto want = viewport->screenPointToLocalPoint({ 0, (view[0].y + view[2].y) / 2 });
        auto now = viewport->screenPointToLocalPoint({ 0, (own[0].y + own[2].y) / 2 });
        // Moves the content by the difference. With the view's centre at y = -200 and the target's
        // at -500, the content goes up by 300. If either conversion gave no point, the list stays
        // as it is.
        if (want && now)
            scroll->setContentAnchoredPosition(
                scroll->content()->anchoredPosition() + glm::vec2(0, want->y - now->y));
        // Callers tap right after this by position, so the scrolled layout has to be in place.
        s.step(2);
    }

    // Drags the entry of `type` by the handle that moves it whole to `to`; the control it
    // became, null when none was placed.
    engine::SceneObject* place(ctrlType type, glm::vec2 to)
    {
        engine::SceneObject* entry = showEntry(type);
        if (!entry)
            return nullptr;
        // Falls back to the entry itself when none of its handles moves it whole.
        engine::SceneObject* grip = entry;
        // An entry can hold several drag handles, inactive ones included; the right one is the
        // handle whose moved rectangle is the entry's own. Dragging another would move something
        // else and place nothing.
        for (DragPanel* handle : entry->getComponentsInChildren<DragPanel>(true))
            if (handle->getPanelRectTranform() == entry->rectTransform())
                grip = handle->object();
        // The pointer goes down on the grip's centre and comes up at `to`, so it is the grip that
        // ends there, not necessarily the control's centre.
        s.input().drag(uitest::UiScene::centreOf(*grip), to, 6);
        s.step(2);
        // A placed control is registered under an ID of its own; an entry back in the palette is not.
        return manager().getControlData(entry) ? entry : nullptr;
    }

    // Waits for the selection window's row `name`, taps it, then the window's `button`.
    testing::AssertionResult choose(const char* windowName, const std::string& name, const char* button)
    {
        // The peer's answers come from the link's threads: wait by the clock, not by frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // The window is looked up anew on each pass, because it may be opened or filled only after
        // an answer has come in.
        while (std::chrono::steady_clock::now() < end) {
            engine::SceneObject* window = s.scene().find(windowName);
            if (window && window->activeInHierarchy())
                for (shell::ToggleSelectorScript* row :
                    window->getComponentsInChildren<shell::ToggleSelectorScript>())
                    if (shell::textsOf({ row }) == std::vector<std::string> { name }) {
                        // A failed tap is reported at once with its own message instead of being
                        // retried until the time is up.
                        if (auto tapped = s.clickObject(*row->object()); !tapped)
                            return tapped;
                        // Lets the row's selection take effect before the button acts on it.
                        s.step();
                        return s.click(*window, button);
                    }
            // A frame handles what has arrived; the short sleep after it leaves time to the link's
            // threads.
            s.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Reached when the time is up; it names the row and the window, since the same helper
        // serves both the game and the project.
        return testing::AssertionFailure() << "no row " << name << " in " << windowName;
    }

    // The property window on `control`, as the context menu's edit entry opens it.
    void openWindowOn(engine::SceneObject& control)
    {
        // `ImportOldText` takes no argument: the control to edit is handed over in this static, so
        // it has to be set first. The control's screen should be shown before this is called.
        Edit::contextualMenuParent = control.handle();
        window().ImportOldText();
        s.step(2);
    }
    // Its close button, as a user closes it.
    void closeWindow()
    {
        // EXPECT lets the test go on to the next row even when the window did not close.
        EXPECT_TRUE(s.click(*window().object(), "CloseButton"));
        s.step();
        EXPECT_FALSE(window().object()->activeInHierarchy());
    }
};

// Holds what must outlive the app: its data folder and the peer. The app is a local of the test's
// body, so its destructor has shut the links down before TearDown deletes the folder, even when an
// ASSERT ends the test early.
class WholeAppOnLoopback : public testing::Test {
protected:
    void SetUp() override
    {
        // The lost link at the end restarts probing: only in the private test namespace.
        if (!std::getenv("TARVIC_NETNS"))
            GTEST_SKIP() << "needs the test network namespace (run through scripts/test)";
        // The process ID keeps test processes running side by side apart. IDs are reused, though,
        // so leftovers of an earlier run under the same name are removed first.
        folder = fs::temp_directory_path() / ("tarvic-whole-app-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Replaces the default permissions, so that nobody but the owner can enter the folder.
        fs::permissions(folder, fs::perms::owner_all);
    }
    // Runs after a skip in SetUp too; `folder` is then still empty and nothing is removed.
    void TearDown() override
    {
        fs::remove_all(folder);
        // Left behind when the test stopped before the peer's end.
        if (!server.script.empty())
            fs::remove(server.script);
    }

    fs::path folder;
    connectiontest::scriptedServer server;
};

// Types `text` into `field` as a user does: scrolled into view, emptied, tapped, typed, Enter.
void typeIn(WholeApp& app, engine::ui::InputField* field, const std::string& text)
{
    // An ASSERT here ends this helper and not the row that called it, so one bad field is reported
    // and the row's other edits still run.
    ASSERT_NE(field, nullptr);
    // Section editors are looked up with inactive objects included, so a field can be found and
    // still be hidden; a tap could not reach it.
    ASSERT_TRUE(field->object()->activeInHierarchy()) << field->object()->name() << " is shown";
    app.bringIntoView(*field->object());
    // Cleared so the new text is not added to the old. No change is notified, so the app does not
    // take the empty text for an edit of its own.
    field->setTextWithoutNotify("");
    ASSERT_TRUE(app.s.clickObject(*field->object()));
    app.s.input().text(text);
    app.s.step();
    // Enter ends the input. The frame before it lets the typed text reach the field first.
    app.s.input().keyPress(engine::KeyCode::Enter);
    app.s.step();
}

// Taps the toggle when it is not in the wanted state.
void setToggle(WholeApp& app, engine::ui::Toggle* toggle, bool on)
{
    // Tapping flips a toggle, so one already in the wanted state is left alone: wanting on and
    // finding on would otherwise switch it off.
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->object()->activeInHierarchy()) << toggle->object()->name() << " is shown";
    if (toggle->isOn() == on)
        return;
    app.bringIntoView(*toggle->object());
    ASSERT_TRUE(app.s.clickObject(*toggle->object()));
    app.s.step();
    // Checked after the frame, so a tap that missed or was undone shows up under the toggle's
    // name.
    EXPECT_EQ(toggle->isOn(), on) << toggle->object()->name();
}

// A colour picked in the window's picker, once a swatch has opened it.
void pick(WholeApp& app, glm::vec4 colour)
{
    // Searched with inactive objects included, which keeps two failures apart: no picker at all,
    // and a picker the swatch did not open.
    engine::ui::IColorPicker* picker
        = app.window().pickerPanel->getComponentInChildren<engine::ui::IColorPicker>(true);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(app.window().pickerPanel->activeInHierarchy()) << "the swatch opened the picker";
    // Raised straight on the picker's event instead of by a tap on its surface, so the exact
    // colour arrives and can be compared closely after the reload.
    picker->onValueChanged().emit(colour);
    app.s.step();
}

// Taps `part`, scrolled into view first.
void tapObject(WholeApp& app, engine::SceneObject& part)
{
    // Scrolling comes first because the tap goes to where the part is at that moment.
    app.bringIntoView(part);
    ASSERT_TRUE(app.s.clickObject(part)) << part.name();
    app.s.step();
}

// Chooses the game's resource `name` in the picker (image or mesh) a section's button has
// opened.
void chooseResource(
    WholeApp& app, engine::Handle<engine::SceneObject> ResourcesManager::*picker, const std::string& name)
{
    // `picker` is a pointer to a member of ResourcesManager, so one helper serves the image, mesh,
    // clip and animated image windows alike.
    ResourcesManager* resources = ResourcesManager::RMStatic.load();
    ASSERT_NE(resources, nullptr);
    engine::SceneObject* window = (resources->*picker).get();
    ASSERT_TRUE(window && window->activeInHierarchy()) << "the picker is shown";
    // Two frames for the window to fill its rows. Unlike `choose`, this looks once and does not
    // wait for the peer.
    app.s.step(2);
    shell::ToggleSelectorScript* row = nullptr;
    for (shell::ToggleSelectorScript* r : window->getComponentsInChildren<shell::ToggleSelectorScript>())
        if (r->text == name)
            row = r;
    ASSERT_NE(row, nullptr) << name << " is offered";
    // The tap only marks the row; the choice is made with SelectButton below.
    tapObject(app, *row->object());
    ASSERT_TRUE(app.s.click(*window, "SelectButton"));
    app.s.step();
}

// True when any slot holds the name; which slot it was is not told.
bool hasTexture(const templateCtrl& c, const std::string& name)
{
    for (const auto& [type, slot] : c.textures)
        if (slot.name == name)
            return true;
    return false;
}

void typeLabel(WholeApp& app, const std::string& text)
{
    typeIn(app, EditTextPanel::inputFieldText.get(), text);
}

// The rotation section's Z angle.
void typeRotationZ(WholeApp& app, const std::string& degrees)
{
    // Part and section are checked one by one, so a failure shows which is missing; a part without
    // an input field is caught by the null check in `typeIn`.
    engine::SceneObject* section = app.window().RotationParam.get();
    ASSERT_NE(section, nullptr);
    engine::SceneObject* field = section->findPart("RotationZ");
    ASSERT_NE(field, nullptr);
    typeIn(app, field->getComponent<engine::ui::InputField>(), degrees);
}

// The editor of a section; null, with a failure, when the section has none.
template <class T> T* sectionOf(const EditTextPanel::Section& section)
{
    // Inactive editors are found as well. The function returns a value and so cannot ASSERT:
    // callers have to check for null themselves before using the result.
    T* editor = section.get() ? section.get()->getComponentInChildren<T>(true) : nullptr;
    EXPECT_NE(editor, nullptr);
    return editor;
}

// Taps the part `name` of a section, scrolled into view first.
void tap(WholeApp& app, const EditTextPanel::Section& section, const char* name)
{
    // Like `tapObject`, but finds the part by name inside the section and reports the name when it
    // is missing.
    ASSERT_NE(section.get(), nullptr);
    engine::SceneObject* part = section.get()->findPart(name);
    ASSERT_NE(part, nullptr) << name;
    app.bringIntoView(*part);
    ASSERT_TRUE(app.s.clickObject(*part)) << name;
    app.s.step();
}

const glm::vec4 red { 1, 0, 0, 1 };
const glm::vec4 teal { 0, 0.5f, 0.5f, 1 };

void expectColour(const documents::Color& c, glm::vec4 want, const char* what)
{
    // The tolerance is tighter than a byte per channel: 0.5 rounded to 128/255 would come back as
    // 0.502, off by 0.002, and fail. The colours must survive the save more exactly than that.
    EXPECT_NEAR(c.r, want.r, 1e-3f) << what;
    EXPECT_NEAR(c.g, want.g, 1e-3f) << what;
    EXPECT_NEAR(c.b, want.b, 1e-3f) << what;
    EXPECT_NEAR(c.a, want.a, 1e-3f) << what;
}

// Has the signature of `Row::edit`, so the table can name it directly for types that are only
// turned.
void turn(WholeApp& app)
{
    typeRotationZ(app, "90");
}

void labelAndRotation(WholeApp& app, const std::string& text)
{
    typeLabel(app, text);
    typeRotationZ(app, "90");
}

void expectLabel(const templateCtrl& c, const char* text)
{
    // A record without a text compares as empty and fails the check instead of throwing.
    EXPECT_EQ(c.text.value_or(""), text);
}

void expectTurned(const templateCtrl& c)
{
    // A quarter turn about Z: w and z both near 0.707, in either sign.
    EXPECT_NEAR(std::abs(c.rotation.w), 0.7071f, 1e-3f);
    // A quaternion holds half the angle: for 90 degrees cos 45° = sin 45° = 0.7071. Their squares
    // add up to 1, so in a unit quaternion nothing is left for x and y, which need no check. The
    // signs are dropped because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(c.rotation.z), 0.7071f, 1e-3f);
}

} // namespace

// Connects and loads the empty project, places all controls, then edits them one by one, saves,
// and loads what the peer received. The control IDs taken at placing tie these passes together;
// pointers to objects and records are fetched anew by ID in each pass.
TEST_F(WholeAppOnLoopback, EveryTypePlacedEditedAndSavedIsBackAfterAReload)
{
    WholeApp app(folder);
    // The password window has to be open at the start; its options are set directly below instead
    // of through its button.
    auto* password = app.s.scene().find("passwordManagerGO")->getComponent<networkLayer::passwordManager>();
    ASSERT_TRUE(password->isOpen());
    // What OK on the password window sets before its probe, without the probe.
    TCP::setDefaultSecurityOptions(
        TCP::securityMode::PASS_SHA1, linkTest::text("Anonymous"), linkTest::text("secret"), false);
    // The peer answers each request of the connection's course as the server does.
    server.mode = "serve";
    // The number before each frame is the request it answers, and the answer's own type can
    // differ: 43 is answered by 44, 30 by 31 and 16 by 18. The peer is started before the event
    // below makes the app send its requests.
    server.start({ "4 " + namesFrame(4, "G"), "43 " + resourcesFrame(), "30 " + paletteFrame(),
                     "15 " + namesFrame(15, "P"), "16 " + projectFrame() },
        1, "", false);
    // The event is raised on a thread other than the test's, as the link's own threads would.
    // Joining at once means its handlers have returned before the windows are waited for.
    std::thread([] {
        TCP::ConnectionEstablished.raise(
            std::make_shared<TCP::deviceList>(TCP::getDevices(TCP::deviceType::NULL_)));
    }).join();

    // The game, then the project, chosen in their windows.
    ASSERT_TRUE(app.choose("GameSelectWindow", "G", "SelectButton"));
    ASSERT_TRUE(app.choose("TemplateSelectWindow", "P", "LoadButton"));
    // Ends when the project is loaded or after 15 seconds, whichever comes first; the ASSERT
    // behind it tells the two apart.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
         app.manager().getCurrentTemplateName() != "P" && std::chrono::steady_clock::now() < end;) {
        app.s.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(app.manager().getCurrentTemplateName(), "P") << "the peer's project is loaded";
    // Checked before anything is dragged, so a palette that did not arrive is reported here and
    // not as a failed placing.
    ASSERT_NE(app.paletteEntry(ctrlType::MULTI_SWITCH_RENDERER), nullptr) << "the peer's palette is shown";

    ASSERT_TRUE(app.s.clickObject(*app.s.scene().find("Canvas/TopBar/EditButton")));
    app.s.step(2);
    ASSERT_TRUE(Edit::editMode);

    // The order matters: a row's index decides its screen and its column there, so inserting a row
    // moves all the rows after it.
    const std::vector<Row> rows {
        { ctrlType::BUTTON, "label, rotation, repeat, clip, anchoring, image, animated image, key",
            [](WholeApp& a) {
                labelAndRotation(a, "Fire");
                auto* repeat
                    = sectionOf<RepeatTriggerPressedEditPanelScript>(a.window().RepeatTriggerPressedParam);
                ASSERT_NE(repeat, nullptr);
                setToggle(a, repeat->enableRepeatToggle.get(), true);
                // Typed in milliseconds and kept in seconds: 250 here is 0.25 in the record
                // checked below.
                typeIn(a, repeat->repeatDelayIF.get(), "250");
                auto* video = sectionOf<VideoClipEditData>(a.window().videoClipParam);
                ASSERT_NE(video, nullptr);
                // The four positions exclude each other, so the check wants this one set and the
                // other three off.
                setToggle(a, video->rightVideoPosToggle.get(), true);
                // One of the app's own clips for the active loop.
                tap(a, a.window().videoClipParam, "Clip2");
                chooseResource(a, &ResourcesManager::videoClipSelectWindow, "pulse");
                auto* webp = sectionOf<WebpEditData>(a.window().webpClipParam);
                ASSERT_NE(webp, nullptr);
                // A position other than the video's, so that mixing up the two sections' settings
                // would show.
                setToggle(a, webp->centerVideoPosToggle.get(), true);
                tap(a, a.window().webpClipParam, "Clip2");
                chooseResource(a, &ResourcesManager::webpClipSelectWindow, "Spin");
                tap(a, a.window().buttonImageParam, "InactiveImage");
                chooseResource(a, &ResourcesManager::imageSelectWindow, "Face");
                // The action: the key its block sends, chosen in the key picker.
                tap(a, a.window().commandParam, "ButtonChangeKey1");
                // The key picker is a selector shared by name and not a child of the property
                // window, so it is taken from the cache.
                shell::SelectorScript* picker
                    = shell::SelectorScript::getSelectorInCache(shell::keySelectorName);
                ASSERT_TRUE(picker && picker->object()->activeInHierarchy()) << "the key picker is shown";
                // Its rows are laid out over its first frames.
                a.s.step(3);
                shell::ToggleSelectorScript* keyA = nullptr;
                for (shell::ToggleSelectorScript* row : picker->rows())
                    if (row->text == "A key")
                        keyA = row;
                ASSERT_NE(keyA, nullptr);
                tapObject(a, *keyA->object());
                // Checked before confirming: without a marked row, SelectButton would have no key
                // to hand to the action.
                EXPECT_TRUE(keyA->isOn());
                ASSERT_TRUE(a.s.click(*picker->object(), "SelectButton"));
                a.s.step();
            },
            [](const templateCtrl& c) {
                expectLabel(c, "Fire");
                expectTurned(c);
                EXPECT_TRUE(c.repeatPressedTrigger);
                EXPECT_NEAR(c.repeatPressedTriggerDelay, 0.25f, 1e-4f);
                EXPECT_EQ(c.activatedLoopVideoClip.value_or(""), "pulse") << "the active loop's clip";
                EXPECT_TRUE(c.rightVideoPos);
                EXPECT_FALSE(c.leftVideoPos || c.centreVideoPos || c.strechVideoPos);
                EXPECT_TRUE(hasTexture(c, "Face")) << "the image chosen";
                EXPECT_EQ(c.activeLoopWebpClip.value_or(""), "Spin") << "the active loop's animated image";
                EXPECT_TRUE(c.centreWebpPos);
                EXPECT_FALSE(c.leftWebpPos || c.rightWebpPos || c.strechWebpPos);
            },
            networkLayer::Keys::A },
        { ctrlType::TOGGLE_BUTTON, "label, rotation, normally on, own on look and its colour",
            [](WholeApp& a) {
                labelAndRotation(a, "Lights");
                auto* toggle = sectionOf<ToggleEditData>(a.window().toggleParam);
                ASSERT_NE(toggle, nullptr);
                setToggle(a, toggle->normallyOnToggle.get(), true);
                // The own look is switched on before its colour is picked; the record keeps the
                // two apart, as a flag and a colour, and both are checked.
                setToggle(a, toggle->activeImageToggle.get(), true);
                tap(a, a.window().toggleParam, "activeColorButton");
                pick(a, red);
            },
            [](const templateCtrl& c) {
                expectLabel(c, "Lights");
                expectTurned(c);
                EXPECT_TRUE(c.toggleNormallyOn);
                EXPECT_TRUE(c.toggleActiveColor);
                expectColour(c.activeColor, red, "active colour");
            } },
        { ctrlType::SAFETY_BUTTON, "label, rotation, auto lock, locked colour",
            [](WholeApp& a) {
                labelAndRotation(a, "Eject");
                auto* safety = sectionOf<SafetyButtonEditData>(a.window().safetybuttonED);
                ASSERT_NE(safety, nullptr);
                setToggle(a, safety->autoLock.get(), true);
                // Taken over as typed, 3 staying 3.0 in the record, unlike the button's repeat
                // delay, which is divided by 1000.
                typeIn(a, safety->autoLockDelayInputField.get(), "3");
                tap(a, a.window().safetybuttonED, "lockedColor");
                pick(a, teal);
            },
            [](const templateCtrl& c) {
                expectLabel(c, "Eject");
                expectTurned(c);
                EXPECT_TRUE(c.safetyButtonAutoLock);
                EXPECT_NEAR(c.safetyButtonLockDelay, 3.0f, 1e-4f);
                expectColour(c.safetyButtonLockedColor, teal, "locked colour");
            } },
        { ctrlType::TEXT, "label and rotation", [](WholeApp& a) { labelAndRotation(a, "Fuel"); },
            [](const templateCtrl& c) {
                expectLabel(c, "Fuel");
                expectTurned(c);
            } },
        { ctrlType::PANEL, "rotation, vertical stack",
            [](WholeApp& a) {
                typeRotationZ(a, "90");
                auto* panel = sectionOf<PanelEditData>(a.window().panelParam);
                ASSERT_NE(panel, nullptr);
                setToggle(a, panel->verticalStackToggle.get(), true);
            },
            [](const templateCtrl& c) {
                expectTurned(c);
                EXPECT_TRUE(c.panelVerticalStack);
            } },
        { ctrlType::IMAGE, "rotation, image",
            [](WholeApp& a) {
                typeRotationZ(a, "90");
                tap(a, a.window().imageParam, "ImageSwap");
                chooseResource(a, &ResourcesManager::imageSelectWindow, "Face");
            },
            [](const templateCtrl& c) {
                expectTurned(c);
                EXPECT_TRUE(hasTexture(c, "Face")) << "the image chosen";
            } },
        { ctrlType::MESH_RENDERER, "rotation, two models, animation, light colour, scale and mesh",
            [](WholeApp& a) {
                typeRotationZ(a, "90");
                // Two models, of which only the first is edited: the count after the reload then
                // shows that the edit did not reach the second.
                tap(a, a.window().MeshRenderer3DParam, "AddModel");
                tap(a, a.window().MeshRenderer3DParam, "AddModel");
                auto* models = sectionOf<Renderer3DEditPanel>(a.window().MeshRenderer3DParam);
                ASSERT_NE(models, nullptr);
                setToggle(a, models->animationTB.get(), true);
                typeIn(a, models->animationDelay.get(), "2");
                typeIn(a, models->rotationX.get(), "15");
                tap(a, a.window().MeshRenderer3DParam, "LightColor");
                pick(a, teal);
                // Must hold before `front()` is used, which is undefined on an empty container.
                ASSERT_EQ(models->MHEPTBD.size(), 2u) << "a row per model";
                auto* first = models->MHEPTBD.front()->getComponent<MeshHolderEditParam>();
                ASSERT_NE(first, nullptr);
                // Left at 2 for the check after the reload, which tells the edited model from the
                // other by this scale.
                typeIn(a, first->scaleMeshIF.get(), "2");
                tapObject(a, *first->object()->findPart("Mesh"));
                chooseResource(a, &ResourcesManager::meshSelectWindow, "Tri");
            },
            [](const templateCtrl& c) {
                // Only the renderer's own values are checked here. Its models are records of their
                // own, looked at after the reload in the project's control list.
                expectTurned(c);
                EXPECT_TRUE(c.animationOn);
                EXPECT_NEAR(c.animationDelay, 2.0f, 1e-4f);
                EXPECT_NEAR(c.rotationSpeedX, 15.0f, 1e-4f);
                expectColour(c.lightColor, teal, "light colour");
            } },
        { ctrlType::INVENTORY_BLOCKS, "rotation, name, layout, background colour",
            [](WholeApp& a) {
                typeRotationZ(a, "90");
                auto* inventory = sectionOf<InventoryBlocksEditData>(a.window().InventoryBlockParam);
                ASSERT_NE(inventory, nullptr);
                typeIn(a, inventory->inventoryNameInputField.get(), "Bag");
                tap(a, a.window().InventoryBlockParam, "Lines");
                // The button is tested before it is dereferenced, as it may not be set.
                ASSERT_TRUE(inventory->backgroundButton);
                tapObject(a, *inventory->backgroundButton->object());
                pick(a, red);
            },
            [](const templateCtrl& c) {
                expectTurned(c);
                EXPECT_EQ(c.inventoryName.value_or(""), "Bag");
                EXPECT_EQ(c.inventoryType, networkLayer::InventoryType::LINES);
                expectColour(c.inventoryBlockBackgroundColor, red, "background colour");
            } },
        { ctrlType::POV, "rotation", turn, expectTurned },
        { ctrlType::PAD8, "rotation", turn, expectTurned },
        { ctrlType::MOUSE_PAD, "rotation, absolute moves",
            [](WholeApp& a) {
                turn(a);
                auto* pad = sectionOf<MousePadEditData>(a.window().MousePadParam);
                ASSERT_NE(pad, nullptr);
                setToggle(a, pad->absoluteToggle.get(), true);
            },
            [](const templateCtrl& c) {
                expectTurned(c);
                EXPECT_TRUE(c.mouseAbsolute);
            } },
        { ctrlType::SLIDER_1D, "rotation, spring to rest",
            [](WholeApp& a) {
                turn(a);
                auto* slider = sectionOf<Slider1DEditData>(a.window().slider1DParam);
                ASSERT_NE(slider, nullptr);
                setToggle(a, slider->springToCenter.get(), true);
            },
            [](const templateCtrl& c) {
                expectTurned(c);
                EXPECT_TRUE(c.springToCenter);
            } },
        { ctrlType::GAUGE, "rotation", turn, expectTurned },
        { ctrlType::ACCELERO, "rotation, X inverted, X range",
            [](WholeApp& a) {
                turn(a);
                auto* tilt = sectionOf<AcceleroEditData>(a.window().acceleroParam);
                ASSERT_NE(tilt, nullptr);
                setToggle(a, tilt->invertX.get(), true);
                typeIn(a, tilt->rangeX.get(), "30");
            },
            [](const templateCtrl& c) {
                expectTurned(c);
                EXPECT_TRUE(c.AcceleroXInvert);
                EXPECT_NEAR(c.AcceleroXRange, 30.0f, 1e-4f);
            } },
        { ctrlType::SLIDER_2D, "rotation, spring to rest",
            [](WholeApp& a) {
                turn(a);
                auto* pad = sectionOf<Slider2DEditData>(a.window().slider2DParam);
                ASSERT_NE(pad, nullptr);
                setToggle(a, pad->springToCenter2D.get(), true);
            },
            [](const templateCtrl& c) {
                expectTurned(c);
                // Both kinds of slider and the multi-axis one keep this setting in the same field
                // of the record, whatever the editor's toggle is called.
                EXPECT_TRUE(c.springToCenter);
            } },
        { ctrlType::MULTI_AXIS_SLIDER, "rotation, spring to rest",
            [](WholeApp& a) {
                turn(a);
                auto* slider = sectionOf<MultiAxisEditData>(a.window().multiaxisParam);
                ASSERT_NE(slider, nullptr);
                setToggle(a, slider->springToCenter.get(), true);
            },
            [](const templateCtrl& c) {
                expectTurned(c);
                EXPECT_TRUE(c.springToCenter);
            } },
        // Last and alone on its screen: its first position covers the screen and the top bar,
        // so it is not turned; its positions stay on it through the save.
        { ctrlType::MULTI_SWITCH_RENDERER, "positions kept", {}, {} },
    };

    // One control of each type, three to a screen so that none lands on another, each
    // screen chosen on the top bar as a user does.
    std::map<ctrlType, std::int32_t> placedIDs;
    // Kept because a control's screen has to be shown again before its property window is opened.
    std::map<ctrlType, int> placedScreens;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(static_cast<int>(row.type));
        // Integer division gives three rows to a screen, counted from 1: index 7 goes to screen 1
        // + 2 = 3.
        placedScreens[row.type] = 1 + static_cast<int>(i / 3);
        engine::SceneObject& screen = app.showScreen(placedScreens[row.type]);
        const auto corners = screen.rectTransform()->worldCorners();
        // The x fractions 1/6, 3/6 and 5/6 are the centres of three equal columns: on a screen
        // 1200 wide, 200, 600 and 1000. The height is the same for all, 0.4 of the way from corner
        // 0 to corner 2. Index 7 has the remainder 1 and lands in the middle column.
        const glm::vec2 at = glm::vec2(corners[0])
            + (glm::vec2(corners[2]) - glm::vec2(corners[0]))
                * glm::vec2((1.0f + 2.0f * float(i % 3)) / 6.0f, 0.4f);
        engine::SceneObject* control = app.place(row.type, at);
        ASSERT_NE(control, nullptr) << "placed from the palette";
        // A control dropped on another panel or on another control would have a different parent.
        EXPECT_EQ(control->parent(), &screen) << control->parent()->name();
        // The ID is saved with the project, so it still finds the control after the reload, when
        // this object may be gone.
        placedIDs[row.type] = app.manager().getControlData(control)->ID;
    }
    for (const Row& row : rows) {
        // Rows without an edit are still placed, saved and looked up again; they just never open
        // the window.
        if (!row.edit)
            continue;
        SCOPED_TRACE(std::string(row.what) + " of type " + std::to_string(static_cast<int>(row.type)));
        engine::SceneObject* GO = nullptr;
        std::shared_ptr<templateCtrl> record;
        app.showScreen(placedScreens[row.type]);
        // Fills `GO` and `record` from the ID, so nothing held since placing is used.
        ASSERT_TRUE(app.manager().getControlData(placedIDs[row.type], GO, record));
        app.openWindowOn(*GO);
        row.edit(app);
        app.closeWindow();
    }
    // Away from the switch's screen, whose first position covers the top bar.
    app.showScreen(1);
    // The same button that started edit mode ends it, before the project is saved.
    ASSERT_TRUE(app.s.clickObject(*app.s.scene().find("Canvas/TopBar/EditButton")));
    app.s.step(2);

    // Save: the peer receives the whole project.
    ASSERT_TRUE(app.s.clickObject(*app.s.scene().find("Canvas/TopBar/SaveButton")));
    std::string saved;
    // The peer has received the connection's requests too, so other frames are passed over until
    // one of type 18 comes. An empty frame means nothing more arrived, and the search ends without
    // using up its 20 tries.
    for (int i = 0; i < 20 && saved.empty(); ++i) {
        const std::string frame = server.nextFrame(app.s);
        if (frame.empty())
            break;
        if (typeOf(frame) == "18")
            saved = frame;
    }
    ASSERT_FALSE(saved.empty()) << "the peer received the project";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(saved.c_str()));
    // Built from the text the peer received, so an edit that never left the app cannot come back
    // through its memory.
    std::shared_ptr<networkLayer::template_> reloaded
        = networkLayer::template_::FromXml(doc.child("command").child("template"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->name.value_or(""), "P");

    // The project the peer keeps, loaded again in the app.
    app.manager().loadSpecifiedTemplate(reloaded, true);
    // Frames for the app to build the loaded controls before they are looked up.
    app.s.step(4);
    // Indexing adds a missing type with 0, so a lost control fails its count instead of throwing.
    std::map<ctrlType, int> counts;
    for (const auto& c : reloaded->controlList)
        ++counts[c->type];
    // The switch's positions come with it and stay on it.
    EXPECT_GE(counts[ctrlType::MULTI_SWITCH_POSITION], 1);
    for (const auto& c : reloaded->controlList)
        if (c->type == ctrlType::MULTI_SWITCH_POSITION) {
            // The positions point to their switch by ID, so this also shows that the link still
            // holds after the save.
            EXPECT_EQ(c->onMultiSwitchRendererID, placedIDs[ctrlType::MULTI_SWITCH_RENDERER]);
        }
    int scaled = 0;
    for (const auto& c : reloaded->controlList)
        if (c->type == ctrlType::MESH_HOLDER) {
            EXPECT_EQ(c->onMeshRenderer3DID, placedIDs[ctrlType::MESH_RENDERER]);
            // The scale picks out the edited model, since no ID was kept for the models. Comparing
            // exactly is fine: 2 has an exact float value.
            if (c->meshScale == 2.0f) {
                ++scaled;
                EXPECT_EQ(c->meshHolder.value_or(""), "Tri") << "the first model's mesh";
            }
        }
    EXPECT_EQ(counts[ctrlType::MESH_HOLDER], 2) << "both models added";
    // Exactly one: 0 would mean the edit was lost, 2 that it reached both models.
    EXPECT_EQ(scaled, 1) << "the first model's scale";
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " of type " + std::to_string(static_cast<int>(row.type)));
        // Catches a control saved twice as well as one that was lost.
        EXPECT_EQ(counts[row.type], 1);
        engine::SceneObject* GO = nullptr;
        std::shared_ptr<templateCtrl> record;
        // Looked up by the ID from before the save, so a control that came back under a new ID
        // fails here.
        ASSERT_TRUE(app.manager().getControlData(placedIDs[row.type], GO, record)) << "reloaded";
        ASSERT_NE(GO, nullptr);
        if (row.check)
            row.check(*record);
        if (row.key != networkLayer::Keys::None) {
            // The control holds no key itself, only the ID of its action block. The block is found
            // in the project's list by that ID, and one action with the key among all it gives is
            // enough.
            bool sent = false;
            for (const auto& block : reloaded->actionBlockList)
                if (block && block->ID == record->actionBlockID) {
                    // Plain pointers, used only in this loop while `reloaded` keeps the block
                    // alive.
                    std::vector<const networkLayer::action*> actions;
                    block->getAllActions(actions);
                    for (const networkLayer::action* action : actions)
                        sent = sent || action->key == row.key;
                }
            EXPECT_TRUE(sent) << "the control's block sends the key chosen";
        }
    }
    // Stopped while the app still runs, so the app sees its link lost before its destructor turns
    // reconnecting off. When an ASSERT has left the test earlier, TearDown removes the peer's
    // script instead.
    server.stop();
}
