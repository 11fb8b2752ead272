// The whole app against a server-role peer on loopback: one control of each type placed from the palette,
// edited in the property window, saved to the peer, and every kept change back after a reload.
#include "app/AppScene.h"
#include "connection/networkLayer.h"
#include "connection/windows/passwordManager.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "documents/templateCtrl.h"
#include "documents/template_.h"
#include "editmode/EditTextPanel.h"
#include "editmode/Renderer3DEditPanel.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "link/TCPLayer.h"
#include "link/discovery.h"
#include "project/templateGlobalManager.h"
#include "shell/IEditModeServices.h"
#include "shell/IHardwareManager.h"
#include "shell/IServerCommands.h"
#include "shell/PrefabManager.h"
#include "shell/ProjectAssets.h"
#include "shell/SelectionWindowLayout.h"
#include "shell/ToggleSelectorScript.h"
#include "shell/menuButtonScript.h"
#include "tests/connection/ScriptedServer.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/ShellScene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    pugi::xml_document doc;
    pugi::xml_node command = doc.append_child("command");
    command.append_attribute("commandType") = type;
    fill(command);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// The game's palette: the app's base templates, and a template of each type they lack (the
// inventory, the 3D model and its hidden model template).
std::string paletteFrame()
{
    static const char* const bases[] { "AcceleroBase", "buttonBase", "gaugeBase", "imageBase",
        "multiAxisBase", "Pad8Base", "panelBase", "POVBase", "safetyButtonBase", "slider2DBase", "sliderBase",
        "textBase", "toggleButtonBase", "mousePadBase", "multiSwitchBase", "multiSwitchPositionBase" };
    return commandFrame(31, [](pugi::xml_node& command) {
        for (const char* name : bases) {
            std::unique_ptr<pugi::xml_document> document
                = shell::ProjectAssets::current().getResourceXml(name);
            std::unique_ptr<templateCtrl> base = document ? templateCtrl::FromXml(document.get()) : nullptr;
            ASSERT_NE(base, nullptr) << name;
            base->gameName = "G";
            base->AppendToXmlNode(command);
        }
        for (ctrlType type : { ctrlType::INVENTORY_BLOCKS, ctrlType::MESH_RENDERER, ctrlType::MESH_HOLDER }) {
            auto base = uitest::record(-1, type);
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
    return commandFrame(18, [](pugi::xml_node& command) {
        auto project = uitest::projectOf({}, "P", "G");
        project->type = networkLayer::templateType::KEYBOARD;
        project->AppendToXmlNode(command);
    });
}

// A list answer (games or projects) naming one entry.
std::string namesFrame(int type, const char* name)
{
    return commandFrame(type, [name](pugi::xml_node& command) {
        command.append_child("nameBlock").append_attribute("name") = name;
    });
}

std::string typeOf(const std::string& frame)
{
    std::smatch match;
    static const std::regex type("commandType=\"([0-9]+)\"");
    return std::regex_search(frame, match, type) ? match[1].str() : "";
}

// What one type's row edits through the property window, and what the saved and reloaded
// record must then hold. An empty `edit` is a row whose section is not part of the app yet.
struct Row {
    ctrlType type;
    const char* what;
    std::function<void(struct WholeApp&, engine::SceneObject&)> edit;
    std::function<void(const templateCtrl&)> check;
};

struct WholeApp {
    uitest::ShellScene s;

    explicit WholeApp(const fs::path& folder)
    {
        s.platform().setDataFolder(folder);
        s.scene().find("PrefabManagerGO")->destroyImmediate();
        app::buildAppScene(s.scene());
        s.step(6);
    }
    ~WholeApp()
    {
        TCP::autoReconnect = false;
        TCP::shutdownAll();
        EXPECT_TRUE(TCP::waitForLinkThreads(std::chrono::milliseconds(5000)));
        TCP::getDataFrom(TCP::deviceType::NULL_);
        shell::IHardwareManager::instance.install(nullptr);
        shell::IEditFlags::instance.install(nullptr);
        shell::IServerCommands::instance.install(nullptr);
        Edit::editMode = false;
    }

    templateGlobalManager& manager() { return *templateGlobalManager::TGMStatic.load(); }
    EditTextPanel& window() { return *EditTextPanel::staticEditTextPanel.get(); }
    engine::SceneObject& screen(int n)
    {
        return *s.scene().find("Canvas/allView")->findChild("Screen" + std::to_string(n) + "Panel");
    }
    // Taps the top bar's button of screen `n`; that screen.
    engine::SceneObject& showScreen(int n)
    {
        EXPECT_TRUE(
            s.clickObject(*s.scene().find(("Canvas/TopBar/ScreenButton" + std::to_string(n)).c_str())));
        s.step(2);
        EXPECT_TRUE(screen(n).activeSelf());
        return screen(n);
    }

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
        engine::Handle<engine::SceneObject>* shown = manager().templatePanelOf(type);
        for (std::int32_t t = 1; t <= 19; ++t)
            if (engine::Handle<engine::SceneObject>* panel
                = manager().templatePanelOf(static_cast<ctrlType>(t)))
                if (engine::SceneObject* o = panel->get())
                    o->setActive(shown && panel->get() == shown->get());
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
        engine::ui::ScrollRect* scroll = nullptr;
        for (engine::SceneObject* o = target.parent(); o && !scroll; o = o->parent())
            scroll = o->getComponent<engine::ui::ScrollRect>();
        if (!scroll || !scroll->content())
            return;
        engine::RectTransform* viewport = scroll->viewport();
        const auto view = viewport->worldCorners();
        const auto own = target.rectTransform()->worldCorners();
        auto want = viewport->screenPointToLocalPoint({ 0, (view[0].y + view[2].y) / 2 });
        auto now = viewport->screenPointToLocalPoint({ 0, (own[0].y + own[2].y) / 2 });
        if (want && now)
            scroll->setContentAnchoredPosition(
                scroll->content()->anchoredPosition() + glm::vec2(0, want->y - now->y));
        s.step(2);
    }

    // Drags the entry of `type` by the handle that moves it whole to `to`; the control it
    // became, null when none was placed.
    engine::SceneObject* place(ctrlType type, glm::vec2 to)
    {
        engine::SceneObject* entry = showEntry(type);
        if (!entry)
            return nullptr;
        engine::SceneObject* grip = entry;
        for (DragPanel* handle : entry->getComponentsInChildren<DragPanel>(true))
            if (handle->getPanelRectTranform() == entry->rectTransform())
                grip = handle->object();
        s.input().drag(uitest::UiScene::centreOf(*grip), to, 6);
        s.step(2);
        // A placed control is registered under an ID of its own; an entry back in the palette is not.
        return manager().getControlData(entry) ? entry : nullptr;
    }

    // Waits for the selection window's row `name`, taps it, then the window's `button`.
    testing::AssertionResult choose(const char* windowName, const std::string& name, const char* button)
    {
        for (int i = 0; i < 400; ++i) {
            engine::SceneObject* window = s.scene().find(windowName);
            if (window && window->activeInHierarchy())
                for (shell::ToggleSelectorScript* row :
                    window->getComponentsInChildren<shell::ToggleSelectorScript>())
                    if (shell::textsOf({ row }) == std::vector<std::string> { name }) {
                        if (auto tapped = s.clickObject(*row->object()); !tapped)
                            return tapped;
                        s.step();
                        return s.click(*window, button);
                    }
            s.step();
        }
        return testing::AssertionFailure() << "no row " << name << " in " << windowName;
    }

    // The property window on `control`, as the context menu's edit entry opens it.
    void openWindowOn(engine::SceneObject& control)
    {
        Edit::contextualMenuParent = control.handle();
        window().ImportOldText();
        s.step(2);
    }
    void closeWindow()
    {
        window().ForceClose();
        s.step();
    }
};

class WholeAppOnLoopback : public testing::Test {
protected:
    void SetUp() override
    {
        // The lost link at the end restarts probing: only in the private test namespace.
        if (!std::getenv("TARVIC_NETNS"))
            GTEST_SKIP() << "needs the test network namespace (run through scripts/test)";
        folder = fs::temp_directory_path() / ("tarvic-whole-app-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// The label editor's text field, typed as a user does and ended with Enter.
void typeLabel(WholeApp& app, const std::string& text)
{
    engine::ui::InputField* field = EditTextPanel::inputFieldText.get();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->object()->activeInHierarchy()) << "the label section is shown";
    app.bringIntoView(*field->object());
    field->setTextWithoutNotify("");
    ASSERT_TRUE(app.s.typeInto(*app.window().object(), field->object()->name(), text));
    app.s.step();
}

// The rotation section's Z angle.
void typeRotationZ(WholeApp& app, const std::string& degrees)
{
    engine::SceneObject* section = app.window().RotationParam.get();
    ASSERT_NE(section, nullptr);
    engine::SceneObject* field = section->findPart("RotationZ");
    ASSERT_NE(field, nullptr);
    field->getComponent<engine::ui::InputField>()->setTextWithoutNotify("");
    app.bringIntoView(*field);
    ASSERT_TRUE(app.s.typeInto(*section, "RotationZ", degrees));
    app.s.step();
}

void labelAndRotation(WholeApp& app, engine::SceneObject& control, const std::string& text)
{
    app.openWindowOn(control);
    typeLabel(app, text);
    typeRotationZ(app, "90");
    app.closeWindow();
}

void rotationOnly(WholeApp& app, engine::SceneObject& control)
{
    app.openWindowOn(control);
    typeRotationZ(app, "90");
    app.closeWindow();
}

void expectLabel(const templateCtrl& c, const char* text)
{
    EXPECT_EQ(c.text.value_or(""), text);
}

void expectTurned(const templateCtrl& c)
{
    // A quarter turn about Z: w and z both near 0.707, in either sign.
    EXPECT_NEAR(std::abs(c.rotation.w), 0.7071f, 1e-3f);
    EXPECT_NEAR(std::abs(c.rotation.z), 0.7071f, 1e-3f);
}

} // namespace

TEST_F(WholeAppOnLoopback, EveryTypePlacedEditedAndSavedIsBackAfterAReload)
{
    WholeApp app(folder);
    auto* password = app.s.scene().find("passwordManagerGO")->getComponent<networkLayer::passwordManager>();
    ASSERT_TRUE(password->isOpen());
    // What OK on the password window sets before its probe, without the probe.
    TCP::setDefaultSecurityOptions(
        TCP::securityMode::PASS_SHA1, linkTest::text("Anonymous"), linkTest::text("secret"), false);
    // The peer answers each request of the connection's course as the server does.
    connectiontest::scriptedServer server;
    server.mode = "serve";
    server.start({ "4 " + namesFrame(4, "G"), "43 " + commandFrame(44, [](pugi::xml_node&) {}),
                     "30 " + paletteFrame(), "15 " + namesFrame(15, "P"), "16 " + projectFrame() },
        1, "", false);
    std::thread([] {
        TCP::ConnectionEstablished.raise(
            std::make_shared<TCP::deviceList>(TCP::getDevices(TCP::deviceType::NULL_)));
    }).join();

    // The game, then the project, chosen in their windows.
    ASSERT_TRUE(app.choose("GameSelectWindow", "G", "SelectButton"));
    ASSERT_TRUE(app.choose("TemplateSelectWindow", "P", "LoadButton"));
    for (int i = 0; i < 400 && app.manager().getCurrentTemplateName() != "P"; ++i)
        app.s.step();
    ASSERT_EQ(app.manager().getCurrentTemplateName(), "P") << "the peer's project is loaded";
    ASSERT_NE(app.paletteEntry(ctrlType::MULTI_SWITCH_RENDERER), nullptr) << "the peer's palette is shown";

    ASSERT_TRUE(app.s.clickObject(*app.s.scene().find("Canvas/TopBar/EditButton")));
    app.s.step(2);
    ASSERT_TRUE(Edit::editMode);

    const std::vector<Row> rows {
        { ctrlType::BUTTON, "label and rotation",
            [](WholeApp& a, engine::SceneObject& c) { labelAndRotation(a, c, "Fire"); },
            [](const templateCtrl& c) {
                expectLabel(c, "Fire");
                expectTurned(c);
            } },
        { ctrlType::TOGGLE_BUTTON, "label and rotation",
            [](WholeApp& a, engine::SceneObject& c) { labelAndRotation(a, c, "Lights"); },
            [](const templateCtrl& c) {
                expectLabel(c, "Lights");
                expectTurned(c);
            } },
        { ctrlType::SAFETY_BUTTON, "label and rotation",
            [](WholeApp& a, engine::SceneObject& c) { labelAndRotation(a, c, "Eject"); },
            [](const templateCtrl& c) {
                expectLabel(c, "Eject");
                expectTurned(c);
            } },
        { ctrlType::TEXT, "label and rotation",
            [](WholeApp& a, engine::SceneObject& c) { labelAndRotation(a, c, "Fuel"); },
            [](const templateCtrl& c) {
                expectLabel(c, "Fuel");
                expectTurned(c);
            } },
        { ctrlType::PANEL, "rotation", rotationOnly, expectTurned },
        { ctrlType::IMAGE, "rotation", rotationOnly, expectTurned },
        { ctrlType::MESH_RENDERER, "rotation", rotationOnly, expectTurned },
        { ctrlType::INVENTORY_BLOCKS, "rotation", rotationOnly, expectTurned },
        // Sections the coordinator enables at merge: placing and saving these already runs.
        { ctrlType::POV, "hat section", {}, {} },
        { ctrlType::PAD8, "8-way pad section", {}, {} },
        { ctrlType::MOUSE_PAD, "mouse pad section", {}, {} },
        { ctrlType::SLIDER_1D, "1D slider section", {}, {} },
        { ctrlType::GAUGE, "gauge section", {}, {} },
        { ctrlType::ACCELERO, "tilt section", {}, {} },
        { ctrlType::SLIDER_2D, "2D slider section", {}, {} },
        { ctrlType::MULTI_AXIS_SLIDER, "3-axis slider section", {}, {} },
        // Last and alone on its screen: its first position covers the screen.
        { ctrlType::MULTI_SWITCH_RENDERER, "switch section", {}, {} },
    };

    // One control of each type, three to a screen so that none lands on another, each
    // screen chosen on the top bar as a user does.
    std::map<ctrlType, std::int32_t> placedIDs;
    std::map<ctrlType, int> placedScreens;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(static_cast<int>(row.type));
        placedScreens[row.type] = 1 + static_cast<int>(i / 3);
        engine::SceneObject& screen = app.showScreen(placedScreens[row.type]);
        const auto corners = screen.rectTransform()->worldCorners();
        const glm::vec2 at = glm::vec2(corners[0])
            + (glm::vec2(corners[2]) - glm::vec2(corners[0]))
                * glm::vec2((1.0f + 2.0f * float(i % 3)) / 6.0f, 0.4f);
        engine::SceneObject* control = app.place(row.type, at);
        ASSERT_NE(control, nullptr) << "placed from the palette";
        EXPECT_EQ(control->parent(), &screen) << control->parent()->name();
        placedIDs[row.type] = app.manager().getControlData(control)->ID;
    }
    // The 3D model's models come from its section's add button.
    {
        engine::SceneObject* GO = nullptr;
        std::shared_ptr<templateCtrl> record;
        app.showScreen(placedScreens[ctrlType::MESH_RENDERER]);
        ASSERT_TRUE(app.manager().getControlData(placedIDs[ctrlType::MESH_RENDERER], GO, record));
        app.openWindowOn(*GO);
        auto* models = app.window().MeshRenderer3DParam->getComponent<Renderer3DEditPanel>();
        ASSERT_NE(models, nullptr);
        models->Add3DModel();
        models->Add3DModel();
        app.s.step();
        app.closeWindow();
    }

    for (const Row& row : rows) {
        if (!row.edit)
            continue;
        SCOPED_TRACE(std::string(row.what) + " of type " + std::to_string(static_cast<int>(row.type)));
        engine::SceneObject* GO = nullptr;
        std::shared_ptr<templateCtrl> record;
        app.showScreen(placedScreens[row.type]);
        ASSERT_TRUE(app.manager().getControlData(placedIDs[row.type], GO, record));
        row.edit(app, *GO);
    }
    // Away from the switch's screen, whose first position covers the top bar.
    app.showScreen(1);
    ASSERT_TRUE(app.s.clickObject(*app.s.scene().find("Canvas/TopBar/EditButton")));
    app.s.step(2);

    // Save: the peer receives the whole project.
    ASSERT_TRUE(app.s.clickObject(*app.s.scene().find("Canvas/TopBar/SaveButton")));
    std::string saved;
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
    std::shared_ptr<networkLayer::template_> reloaded
        = networkLayer::template_::FromXml(doc.child("command").child("template"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->name.value_or(""), "P");

    // The project the peer keeps, loaded again in the app.
    app.manager().loadSpecifiedTemplate(reloaded, true);
    app.s.step(4);
    std::map<ctrlType, int> counts;
    for (const auto& c : reloaded->controlList)
        ++counts[c->type];
    EXPECT_EQ(counts[ctrlType::MESH_HOLDER], 2) << "both models added";
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " of type " + std::to_string(static_cast<int>(row.type)));
        EXPECT_EQ(counts[row.type], 1);
        engine::SceneObject* GO = nullptr;
        std::shared_ptr<templateCtrl> record;
        ASSERT_TRUE(app.manager().getControlData(placedIDs[row.type], GO, record)) << "reloaded";
        ASSERT_NE(GO, nullptr);
        if (row.check)
            row.check(*record);
    }
    server.stop();
}
