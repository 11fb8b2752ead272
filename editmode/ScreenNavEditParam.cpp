// The go-to-screen section: its opening, the switch, and the section's widgets.
#include "editmode/ScreenNavEditParam.h"

#include "controls/Edit.h"
#include "controls/buttonExtFunctions.h"
#include "editmode/ScreenNavSelection.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "project/templateGlobalManager.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"

#include <string>

// Shows and edits the go-to-screen values that live on the selected control's buttonExtFunctions.
// Init copies them into the widgets without raising change events, so opening the section writes
// nothing back. Later a change of the switch runs OnNavToggleChange, and a change of a number runs
// that toggle's ScreenNavSelection. Both look the button up again through editedButton, so an edit
// goes to the control selected at that moment. The builder makes the widgets, stores them in the
// section and binds these events, so it has to run before Init can show anything.
buttonExtFunctions* ScreenNavEditParam::editedButton()
{
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    return selected ? selected->getComponentInChildren<buttonExtFunctions>(true) : nullptr;
}

void ScreenNavEditParam::numbersEditable(bool on)
{
    // Changes only whether the numbers can be tapped. The chosen number stays marked while the
    // switch is off.
    for (auto& h : ScreenNumToggle)
        if (engine::ui::Toggle* t = h.get())
            t->setInteractable(on);
}

// Without a screen switch on the selected control it logs and returns, and the widgets keep what
// they showed before.
void ScreenNavEditParam::Init()
{
    buttonExtFunctions* ext = editedButton();
    if (!ext) {
        engine::logWarning("Screen navigation: the selected control has no screen switch");
        return;
    }
    if (engine::ui::Toggle* t = ScreenNavToggle.get())
        t->setIsOnWithoutNotify(ext->ScreenNavToggle);
    numbersEditable(ext->ScreenNavToggle);
    // Screens count from 1 and the array from 0, so ToScreen 3 marks ScreenNumToggle[2]. The check
    // also guards the index: 0 or 7 goes on to the branches that clear the numbers, through the
    // group if there is one and one by one if not.
    if (ext->ToScreen >= 1 && ext->ToScreen <= 6) {
        if (engine::ui::Toggle* t = ScreenNumToggle[static_cast<std::size_t>(ext->ToScreen - 1)].get())
            t->setIsOnWithoutNotify(true);
    } else if (engine::ui::ToggleGroup* g = toggleGroup.get())
        g->setAllTogglesOff(false);
    else
        for (auto& h : ScreenNumToggle)
            if (engine::ui::Toggle* t = h.get())
                t->setIsOnWithoutNotify(false);
}

// Writes only when the selection, its record, the button part and the switch are all present;
// otherwise it returns with nothing changed. ToScreen is left alone, so switching off and on again
// keeps the target.
void ScreenNavEditParam::OnNavToggleChange()
{
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    if (!selected || !manager)
        return;
    auto ctrl = manager->getControlData(selected);
    if (!ctrl
        || (ctrl->type != networkLayer::ctrlType::BUTTON
            && ctrl->type != networkLayer::ctrlType::MESH_HOLDER))
        return;
    buttonExtFunctions* ext = editedButton();
    engine::ui::Toggle* toggle = ScreenNavToggle.get();
    if (!ext || !toggle)
        return;
    ext->ScreenNavToggle = toggle->isOn();
    numbersEditable(toggle->isOn());
}

ScreenNavEditParam* buildScreenNavSection(engine::Scene& scene, engine::SceneObject* parent)
{
    namespace widgets = shell::widgets;
    using Skin = shell::UISkin::skinType;
    return scene.build([&] {
        engine::SceneObject* root = scene.createUiObject("ScreenNavSection", parent);
        engine::RectTransform* rt = root->rectTransform();
        // Anchored across the parent's whole width, so a size delta of 0 in x means the full
        // width, while y is a fixed height hanging from the top.
        rt->setAnchors({ 0, 1 }, { 1, 1 });
        rt->setPivot({ 0.5f, 1 });
        rt->setSizeDelta({ 0, screenNavSectionHeight });
        // Below the title of the property window's section.
        rt->setAnchoredPosition({ 0, -28 });
        auto* section = root->addComponent<ScreenNavEditParam>();
        engine::Handle<ScreenNavEditParam> self(section);
        auto* group = root->addComponent<engine::ui::ToggleGroup>();
        // Lets the group have no number on, which Init needs for a target outside 1 to 6.
        group->setAllowSwitchOff(true);
        section->toggleGroup = group;

        // Builds one toggle with its box, mark and label. `min` and `max` are fractions of the
        // section, so the toggles scale with its width.
        auto toggle = [&](const std::string& name, const std::string& caption, glm::vec2 min, glm::vec2 max) {
            engine::SceneObject* o = widgets::panel(scene, name, root, min, max);
            // Clear, but it takes the taps on the label too.
            o->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 0 });
            // The anchors give the box the toggle's full height but no width; the size delta adds
            // 36, and the pivot on the left edge makes it grow rightwards. The label then starts
            // at 42, 6 past the box.
            engine::SceneObject* box = widgets::panel(scene, "Background", o, glm::vec2(0), { 0, 1 });
            box->rectTransform()->setSizeDelta({ 36, 0 });
            box->rectTransform()->setPivot({ 0, 0.5f });
            auto* boxImage = box->addComponent<engine::ui::Image>();
            boxImage->setColor({ 1, 1, 1, 1 });
            engine::SceneObject* mark
                = widgets::panel(scene, "Checkmark", box, { 0.2f, 0.2f }, { 0.8f, 0.8f });
            auto* markImage = mark->addComponent<engine::ui::Image>();
            markImage->setColor({ 0.2f, 0.2f, 0.2f, 1 });
            auto* t = o->addComponent<engine::ui::Toggle>();
            t->setTargetGraphic(boxImage);
            t->setGraphic(markImage);
            auto* text = widgets::text(scene, "Label", o, caption, 20, engine::ui::TextAnchor::MiddleLeft);
            text->object()->rectTransform()->setOffsetMin({ 42, 0 });
            text->setColor({ 0, 0, 0, 1 });
            o->addComponent<shell::UISkin>()->type = Skin::PROPERTY_MENU_CHECK_BOX;
            return t;
        };
        engine::ui::Toggle* nav
            = toggle("ScreenNavToggle", "Go to screen", { 0.02f, 0.55f }, { 0.98f, 0.95f });
        nav->onValueChanged.addListener([self](bool) {
            if (ScreenNavEditParam* s = self.get())
                s->OnNavToggleChange();
        });
        // The switch joins no group, so turning it on or off does not touch the chosen number.
        section->ScreenNavToggle = nav;
        for (int n = 1; n <= 6; ++n) {
            // Steps of 0.16 with a width of 0.15 leave gaps of 0.01: number 1 spans 0.02 to 0.17
            // and number 6 spans 0.82 to 0.97.
            const float x0 = 0.02f + 0.16f * static_cast<float>(n - 1);
            engine::ui::Toggle* t = toggle("ScreenNumToggle" + std::to_string(n), std::to_string(n),
                { x0, 0.05f }, { x0 + 0.15f, 0.45f });
            t->setGroup(group);
            // Has to sit on the toggle's own object, because OnNumToggleChange looks for the
            // Toggle there.
            auto* selection = t->object()->addComponent<ScreenNavSelection>();
            // The number is copied into the listener. Turning one number on may also raise a
            // change on another, and OnNumToggleChange ignores toggles that are off.
            t->onValueChanged.addListener([h = engine::Handle<ScreenNavSelection>(selection), n](bool) {
                if (ScreenNavSelection* s = h.get())
                    s->OnNumToggleChange(n);
            });
            section->ScreenNumToggle[static_cast<std::size_t>(n - 1)] = t;
        }
        return section;
    });
}
