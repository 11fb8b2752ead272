// The desktop editor layout: removed at creation; on a scene that keeps it, the ratio and run cases.
#include "shell/PCEditorUIManager.h"

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "link/multiThreadManager.h"
#include "shell/ProjectScreens.h"
#include "shell/WidgetBuilders.h"
#include "shell/menuButtonScript.h"
#include "tests/support/ShellScene.h"
#include "tests/support/ShellSeamDoubles.h"

#include <gtest/gtest.h>

using shell::PCEditorUIManager;

namespace {

// Checks that the manager removes its layout at creation, and drives its ratio and run handlers on
// a scene where the layout stays. Layout builds that scene: it creates the widgets, points the
// manager's handles at them and publishes a screens double that counts updates. Tests mostly set a
// widget silently and then call the manager's handler themselves, so one handler runs at a known
// moment; the ratio dropdown is also wired to its handler, so a notifying change takes that path.
// The published screens pointer is shared static state, set and cleared with each Layout.
struct CountingScreens : shell::ProjectScreens {
    int updates = 0;
    void SetAnchor(engine::RectTransform&) override { }
    std::vector<networkLayer::screenData> getCurrentScreenDataList() override { return {}; }
    void updateScreens(const std::vector<networkLayer::screenData>&) override { ++updates; }
};

struct Layout {
    uitest::ShellScene s;
    uitest::InstalledShellSeams seams;
    CountingScreens screens;
    PCEditorUIManager* pc { nullptr };
    shell::menuButtonScript* menu { nullptr };

    Layout()
    {
        // Published before the scene is built, so the manager can find the screens from the moment
        // it exists.
        shell::ProjectScreens::instance = &screens;
        // The handles are all filled inside this one build call, and the first frame runs after
        // it, so the manager's first frame meets a complete layout.
        s.scene().build([&] {
            s.scene().createObject("multiThreadManagerGO")->addComponent<multiThreadManager>();
            engine::SceneObject* palette = s.scene().createUiObject("templatePanel", &s.canvas());
            menu = s.scene()
                       .createUiObject("EditButton", &s.canvas())
                       ->addComponent<shell::menuButtonScript>();
            // The run test watches this panel to see edit mode being left and entered again.
            menu->templatePanel = engine::Handle<engine::SceneObject>(palette);
            engine::SceneObject* base = s.scene().createUiObject("Layout", &s.canvas());
            pc = base->addComponent<PCEditorUIManager>();
            engine::SceneObject* scroll = s.scene().createUiObject("Scroll", base);
            pc->scrollRect
                = engine::Handle<engine::ui::ScrollRect>(scroll->addComponent<engine::ui::ScrollRect>());
            engine::SceneObject* viewer = s.scene().createUiObject("Viewer", scroll);
            pc->sceneViewer = engine::Handle<engine::RectTransform>(viewer->rectTransform());
            auto* fitter = viewer->addComponent<engine::ui::AspectRatioFitter>();
            // This starting ratio is the value that refused input must leave in place.
            fitter->setAspectRatio(1.778f);
            pc->aspectRatioEditorView = engine::Handle<engine::ui::AspectRatioFitter>(fitter);
            engine::SceneObject* left = s.scene().createUiObject("Left", base);
            pc->leftPanel = engine::Handle<engine::SceneObject>(left);
            pc->leftPanelLayoutElement
                = engine::Handle<engine::ui::LayoutElement>(left->addComponent<engine::ui::LayoutElement>());
            pc->rightPanelLayoutElement = engine::Handle<engine::ui::LayoutElement>(
                s.scene().createUiObject("Right", base)->addComponent<engine::ui::LayoutElement>());
            // Unequal widths tell the two panels apart. Running sets the left one's minimum to 0,
            // and stopping must bring back the right one's 250.
            pc->leftPanelLayoutElementMinWidth = 300;
            pc->rightPanelLayoutElementMinWidth = 250;
            auto* orientation
                = s.scene().createUiObject("Orientation", base)->addComponent<engine::ui::Dropdown>();
            orientation->setOptions({ "Landscape", "Portrait" });
            pc->OrientationDropDown = engine::Handle<engine::ui::Dropdown>(orientation);
            auto* ratios = s.scene().createUiObject("Ratio", base)->addComponent<engine::ui::Dropdown>();
            // The tests rely on this order: index 0 goes with 1.333, index 1 with 1.778, and index
            // 2 takes its ratio from the typed field.
            ratios->setOptions({ "4:3", "16:9", "Custom" });
            pc->ResolutionDropDown = engine::Handle<engine::ui::Dropdown>(ratios);
            // The listener keeps a handle and not the raw pointer, so a change that arrives after
            // the manager is gone does nothing.
            engine::Handle<PCEditorUIManager> self(pc);
            ratios->onValueChanged.addListener([self](int32_t) {
                if (auto* p = self.get())
                    p->ResoultionEditorPCChange();
            });
            pc->ratioInputField = engine::Handle<engine::ui::InputField>(
                shell::widgets::inputField(s.scene(), "RatioField", base));
            auto* run = s.scene().createUiObject("Run", base)->addComponent<engine::ui::Toggle>();
            pc->runStopToggle = engine::Handle<engine::ui::Toggle>(run);
            pc->ParamEditWindow
                = engine::Handle<engine::SceneObject>(s.scene().createUiObject("Param", base));
            return 0;
        });
        s.step();
    }
    // The pointer refers to a member of this object, so it has to be cleared before that member is
    // destroyed.
    ~Layout() { shell::ProjectScreens::instance = nullptr; }
    float ratio() { return pc->aspectRatioEditorView->aspectRatio(); }
};

} // namespace

TEST(PCEditorUIManager, RemovesItsLayoutAtCreation)
{
    uitest::ShellScene s;
    engine::Handle<engine::SceneObject> base;
    s.scene().build([&] {
        engine::SceneObject* layout = s.scene().createUiObject("PCEditorBase", &s.canvas());
        base = engine::Handle<engine::SceneObject>(layout);
        // The manager sits on an object of its own, outside the layout it is told to remove.
        auto* pc = s.scene().createObject("PCEditorUIManagerGO")->addComponent<PCEditorUIManager>();
        pc->PCEditorBase = base;
        return 0;
    });
    s.step();
    // The handle turns false once its object is destroyed, which has to happen within that single
    // frame.
    EXPECT_FALSE(base);
}

TEST(PCEditorUIManager, TypedRatioPicksTheMatchingChoice)
{
    struct Case {
        const char* typed;
        int32_t choice;
        float ratio;
    };
    // A typed value need not equal a choice to select it: 1.7775 is 0.0005 away from 1.778 and
    // picks index 1. 2.1 is near neither fixed ratio, so it falls to the custom choice and is used
    // as typed.
    for (const Case& c :
        { Case { "1.333", 0, 1.333f }, Case { "1.7775", 1, 1.778f }, Case { "2.1", 2, 2.1f } }) {
        Layout l;
        // The dropdown starts on a choice other than the expected one, 0 when 2 is expected and 2
        // otherwise, so a handler that changes nothing fails the test.
        l.pc->ResolutionDropDown->setValueWithoutNotify(c.choice == 2 ? 0 : 2);
        l.pc->ratioInputField->setTextWithoutNotify(c.typed);
        l.pc->RatioChanged();
        EXPECT_EQ(l.pc->ResolutionDropDown->value(), c.choice) << c.typed;
        // The tolerance of 0.001 is wider than the 0.0005 between 1.7775 and 1.778, so this check
        // accepts either the typed or the fixed ratio.
        EXPECT_NEAR(l.ratio(), c.ratio, 1e-3) << c.typed;
        // The flag must be down again when the handler returns.
        EXPECT_FALSE(l.pc->silentUpdateRatioField);
        EXPECT_GE(l.screens.updates, 1);
    }
}

TEST(PCEditorUIManager, ACustomRatioThatIsNoPositiveNumberKeepsThePreviousOne)
{
    // Besides empty text, letters, zero and a negative number, the list holds the words for
    // not-a-number and infinity, which many number parsers accept. Those two have to be refused
    // after parsing.
    for (const char* typed : { "", "x", "0", "-2", "NaN", "Infinity" }) {
        Layout l;
        l.pc->ratioInputField->setTextWithoutNotify(typed);
        // setValue notifies, unlike the silent setter, so this runs ResoultionEditorPCChange,
        // which then reads the field filled just before.
        l.pc->ResolutionDropDown->setValue(2);
        EXPECT_FLOAT_EQ(l.ratio(), 1.778f) << typed;
    }
    Layout l;
    l.pc->OrientationDropDown->setValueWithoutNotify(1);
    // Moving silently to index 2 first makes the next setValue a real change, so the listener
    // fires.
    l.pc->ResolutionDropDown->setValueWithoutNotify(2);
    l.pc->ResolutionDropDown->setValue(0);
    // In portrait the ratio is turned over: 1 / 1.333 is about 0.750. The field keeps showing the
    // landscape number 1.333, so the text and the fitter differ on purpose.
    EXPECT_NEAR(l.ratio(), 1 / 1.333f, 1e-5) << "portrait inverts";
    EXPECT_EQ(l.pc->ratioInputField->text(), "1.333");
}

TEST(PCEditorUIManager, RunHidesTheEditorAndLeavesEditModeAndStopRestoresIt)
{
    Layout l;
    // The handler reads the toggle, so its state has to be set first; setting it silently leaves
    // the call below as the single trigger.
    l.pc->runStopToggle->setIsOnWithoutNotify(true);
    l.pc->RunStopProject();
    l.s.step(2);
    EXPECT_FALSE(l.pc->leftPanel->activeSelf());
    EXPECT_FALSE(l.pc->scrollRect->vertical);
    EXPECT_EQ(l.pc->leftPanelLayoutElement->minWidth(), 0);
    EXPECT_EQ(l.pc->aspectRatioEditorView->aspectMode(), engine::ui::AspectMode::FitInParent);
    EXPECT_FALSE(l.menu->templatePanel->activeSelf());
    l.pc->runStopToggle->setIsOnWithoutNotify(false);
    l.pc->RunStopProject();
    l.s.step(2);
    // Stopping is checked on the other half of each pair, horizontal scrolling and the right
    // panel, where running was checked on vertical scrolling and the left panel.
    EXPECT_TRUE(l.pc->leftPanel->activeSelf());
    EXPECT_TRUE(l.pc->scrollRect->horizontal);
    EXPECT_EQ(l.pc->rightPanelLayoutElement->minWidth(), 250);
    EXPECT_EQ(l.pc->aspectRatioEditorView->aspectMode(), engine::ui::AspectMode::WidthControlsHeight);
    EXPECT_TRUE(l.menu->templatePanel->activeSelf());
    EXPECT_TRUE(l.seams.server->calls().empty()) << "forced switches tell nobody";
}
