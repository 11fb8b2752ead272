// The widgets of the hat, pad, mouse-pad and switch sections, wired to their editors.
#include "editmode/PadSwitchSections.h"

#include "editmode/EditTextPanel.h"
#include "editmode/ManageSwitchChildPositionsEditPanel.h"
#include "editmode/MousePadEditData.h"
#include "editmode/MuiltiSwitchEditPanelScript.h"
#include "editmode/POVEditData.h"
#include "editmode/PadEditData.h"
#include "editmode/SectionCheckBox.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/WidgetBuilders.h"

#include <algorithm>
#include <string>

namespace editmode {

namespace {

namespace widgets = shell::widgets;
using engine::ui::TextAnchor;

// Lays out four property sections as stacks of equal rows below a title and connects their widgets
// to editor components. Each builder first adds the editor to its section, then creates rows by
// index from the top, stores the widgets' handles in the editor's fields and attaches listeners
// that call the editor's methods. It ends by setting the section's height from the number of rows
// used, so row indices and that count must be changed together. The switch section also holds a
// list whose length varies, and resizes itself through a callback.
constexpr float rowHeight = 36;
constexpr float titleHeight = 28;
constexpr int minimumRows = 4;

// Title, rows and a margin of 4: four rows give 28 + 36 * 4 + 4 = 176.
float heightFor(int rows)
{
    return titleHeight + rowHeight * static_cast<float>(rows) + 4;
}

// The zero is a width delta, so the section keeps the width its anchors give and only the height
// is set.
void setHeight(engine::SceneObject& section, int rows)
{
    section.rectTransform()->setSizeDelta({ 0, heightFor(rows) });
}

// Offsets count downwards from the parent's top edge, hence the negative numbers. Index 0 spans
// -28 to -60 and index 1 spans -64 to -96: a row is 32 high, and the remaining 4 of its 36 units
// are the gap to the next. Nothing checks whether an index is already taken; two rows with the
// same index would overlap.
engine::SceneObject* row(
    engine::Scene& scene, engine::SceneObject* parent, const std::string& name, int index)
{
    const float top = -titleHeight - rowHeight * static_cast<float>(index);
    return widgets::panel(scene, name, parent, { 0, 1 }, { 1, 1 }, { 8, top - rowHeight + 4 }, { -8, top });
}

// Places a widget by fractions of its parent's width at full height, inset by 2 at each side.
// Neighbours that share a fraction, such as 0 to 0.4 and 0.4 to 0.65, therefore still have 4 units
// between them.
void fit(engine::SceneObject* o, float from, float to)
{
    auto* rt = o->rectTransform();
    rt->setAnchors({ from, 0 }, { to, 1 });
    rt->setOffsetMin({ 2, 0 });
    rt->setOffsetMax({ -2, 0 });
}

// The right edge comes before the left one in the parameters, because most captions start at 0 and
// leave `from` out.
void caption(engine::Scene& scene, engine::SceneObject* r, const std::string& label, float to, float from = 0)
{
    fit(widgets::text(scene, "Label", r, label, 18, TextAnchor::MiddleLeft)->object(), from, to);
}

// Calls `op` on the editor while it lives.
template <class E> auto calling(E* editor, void (E::*op)())
{
    // The listener keeps a handle instead of the pointer, so a widget that fires after its editor
    // is gone does nothing. `E` is deduced from both arguments and they must agree: a method
    // inherited from a base class would not compile here without a cast.
    return [h = engine::Handle<E>(editor), op] {
        if (E* e = h.get())
            (e->*op)();
    };
}

// A swatch button from `from` to `to` of the row; its image goes to `swatch`.
template <class E>
void swatchButton(engine::Scene& scene, engine::SceneObject* r, const std::string& name, float from, float to,
    engine::Handle<engine::ui::Image>& swatch, E* editor, void (E::*op)())
{
    engine::ui::Button* b = widgets::button(scene, name, r, "");
    fit(b->object(), from, to);
    // `swatch` refers to a field of the editor, so this line is what gives the editor the image it
    // later shows the colour on. Without it the handle stays empty.
    swatch = engine::Handle<engine::ui::Image>(b->object()->getComponent<engine::ui::Image>());
    b->onClick.addListener(calling(editor, op));
}

// A button with a label at the sections' text size.
engine::ui::Button* labelled(
    engine::Scene& scene, engine::SceneObject* parent, const std::string& name, const std::string& label)
{
    engine::ui::Button* b = widgets::button(scene, name, parent, label);
    // The builder puts the label in a child object, so the size has to be set there and not on the
    // button.
    if (engine::SceneObject* text = b->object()->findChild("Text"))
        text->getComponent<engine::ui::Text>()->setFontSize(18);
    return b;
}

// Runs from `from` to the row's right edge. No handle is stored, because the editor is only called
// by this button and never has to change it.
template <class E>
void imageButton(engine::Scene& scene, engine::SceneObject* r, float from, E* editor, void (E::*op)())
{
    engine::ui::Button* b = labelled(scene, r, "ImageButton", "Image");
    fit(b->object(), from, 1);
    b->onClick.addListener(calling(editor, op));
}

// A part's row: its name, its colour swatch and its image button.
template <class E>
void partRow(engine::Scene& scene, engine::SceneObject* s, int index, const std::string& label,
    engine::Handle<engine::ui::Image>& swatch, E* editor, void (E::*colour)(), void (E::*image)())
{
    // The label also names the row object: "Handle" gives "HandleRow". Labels within one section
    // should therefore differ, or lookups by name become ambiguous.
    engine::SceneObject* r = row(scene, s, label + "Row", index);
    caption(scene, r, label, 0.4f);
    swatchButton(scene, r, "Color", 0.4f, 0.65f, swatch, editor, colour);
    imageButton(scene, r, 0.67f, editor, image);
}

engine::ui::Toggle* checkBox(
    engine::Scene& scene, engine::SceneObject* parent, const std::string& name, const std::string& label)
{
    return sectionCheckBox(scene, parent, name, label);
}

engine::ui::InputField* field(engine::Scene& scene, engine::SceneObject* parent, const std::string& name)
{
    engine::ui::InputField* f = widgets::inputField(scene, name, parent);
    // The typed text and the placeholder are separate objects in the same place. Both get the same
    // size and margins, so the text does not jump when one replaces the other.
    for (const char* part : { "Text", "Placeholder" })
        if (engine::SceneObject* o = f->object()->findChild(part))
            if (auto* t = o->getComponent<engine::ui::Text>()) {
                // A row is too low for the builder's margins at this size.
                t->setFontSize(18);
                o->rectTransform()->setOffsetMin({ 8, 2 });
                o->rectTransform()->setOffsetMax({ -8, -2 });
            }
    return f;
}

// The editor is added before any row because the rows write their swatch handles into it and bind
// their listeners to it. Row indices run from 0 to 3, which is where the 4 in the closing
// setHeight comes from.
void buildPOV(engine::Scene& scene, engine::SceneObject& s)
{
    auto* e = s.addComponent<POVEditData>();
    partRow(scene, &s, 0, "Handle", e->handleColorButton, e, &POVEditData::SethandleColor,
        &POVEditData::ImageSwapHandle);
    partRow(scene, &s, 1, "Centre", e->centerZoneColorButton, e, &POVEditData::SetCenterColor,
        &POVEditData::ImageSwapCenter);
    partRow(scene, &s, 2, "Middle ring", e->middleZoneColorButton, e, &POVEditData::SetMiddleColor,
        &POVEditData::ImageSwapMiddle);
    partRow(scene, &s, 3, "Outer ring", e->outerZoneColorButton, e, &POVEditData::SetOuterColor,
        &POVEditData::ImageSwapOuter);
    setHeight(s, 4);
}

// Three part rows as for the hat, then one row shared by the toggle and the dead zone field, so
// the section again counts four. The two widgets' handles are stored in the editor because its
// Init fills them and its setters read them back.
void buildPad(engine::Scene& scene, engine::SceneObject& s)
{
    auto* e = s.addComponent<PadEditData>();
    partRow(scene, &s, 0, "Handle", e->handleColorButton, e, &PadEditData::SethandleColor,
        &PadEditData::ImageSwapHandle);
    partRow(scene, &s, 1, "Middle", e->middleZoneColorButton, e, &PadEditData::SetMiddleColor,
        &PadEditData::ImageSwapMiddle);
    partRow(scene, &s, 2, "Outer", e->outerZoneColorButton, e, &PadEditData::SetOuterColor,
        &PadEditData::ImageSwapOuter);
    engine::SceneObject* r = row(scene, &s, "SettingsRow", 3);
    engine::ui::Toggle* autoCenter = checkBox(scene, r, "AutoCenter", "Auto-centre");
    fit(autoCenter->object(), 0, 0.45f);
    e->autoCenterToggle = engine::Handle<engine::ui::Toggle>(autoCenter);
    // The event passes the new state but the editor's method takes no argument, so the wrapper
    // drops it and SetAutoCenter asks the toggle itself. The stored handle must therefore name
    // this same toggle.
    autoCenter->onValueChanged.addListener([op = calling(e, &PadEditData::SetAutoCenter)](bool) { op(); });
    // Spans 0.47 to 0.7, between the toggle that ends at 0.45 and the field that starts at 0.7.
    caption(scene, r, "Dead zone", 0.7f, 0.47f);
    engine::ui::InputField* deadZone = field(scene, r, "DeadZone");
    fit(deadZone->object(), 0.7f, 1);
    e->deadZoneInputField = engine::Handle<engine::ui::InputField>(deadZone);
    // Fires when editing ends, not at each keystroke, so a half-typed number such as the 0 of 0.25
    // is not applied on the way.
    deadZone->onEndEdit.addListener(
        [op = calling(e, &PadEditData::SetDeadZone)](const std::string&) { op(); });
    setHeight(s, 4);
}

// Four fixed rows come first, then two for each of the five buttons, driven by a table so that the
// buttons cannot drift apart in layout.
void buildMousePad(engine::Scene& scene, engine::SceneObject& s)
{
    using M = MousePadEditData;
    auto* e = s.addComponent<M>();
    engine::SceneObject* top = row(scene, &s, "AbsoluteRow", 0);
    engine::ui::Toggle* absolute = checkBox(scene, top, "Absolute", "Absolute moves");
    fit(absolute->object(), 0, 1);
    e->absoluteToggle = engine::Handle<engine::ui::Toggle>(absolute);
    absolute->onValueChanged.addListener([op = calling(e, &M::absoluteChanged)](bool) { op(); });
    partRow(scene, &s, 1, "Background", e->backgroundButtonColor, e, &M::SetBackgroundColor,
        &M::ImageSwapBackground);
    partRow(scene, &s, 2, "Touch area", e->foregroundButtonColor, e, &M::SetForegroundColor,
        &M::ImageSwapForeground);
    partRow(scene, &s, 3, "Wheel strip", e->scrollBarButtonColor, e, &M::SetScrollBarColor,
        &M::ImageSwapScrollBar);
    // Each entry holds pointers to members of the editor, not to a particular editor: the data
    // members say which handles to fill, the methods say what the widgets call. A new button needs
    // one more entry, and the height follows by itself.
    struct ButtonRow {
        const char* name;
        engine::Handle<engine::ui::Image> M::*swatch;
        engine::Handle<engine::ui::Image> M::*textSwatch;
        engine::Handle<engine::ui::InputField> M::*field;
        void (M::*colour)();
        void (M::*textColour)();
        void (M::*image)();
        void (M::*text)();
    };
    // The order here is the order on screen. The fields are filled by position, and several share
    // a type, so swapping two of them still compiles but connects a widget to the wrong handle or
    // method.
    const ButtonRow rows[] = {
        { "Left", &M::LeftButtonColor, &M::LeftButtonTextColor, &M::IFLeftButton, &M::SetLeftButtonColor,
            &M::SetLeftButtonTextColor, &M::ImageSwapLeftButton, &M::textChangedLeftButton },
        { "Middle", &M::MiddleButtonColor, &M::MiddleButtonTextColor, &M::IFMiddleButton,
            &M::SetMiddleButtonColor, &M::SetMiddleButtonTextColor, &M::ImageSwapMiddleButton,
            &M::textChangedMiddleButton },
        { "Right", &M::RightButtonColor, &M::RightButtonTextColor, &M::IFRightButton, &M::SetRightButtonColor,
            &M::SetRightButtonTextColor, &M::ImageSwapRightButton, &M::textChangedRightButton },
        { "X1", &M::X1ButtonColor, &M::X1ButtonTextColor, &M::IFX1Button, &M::SetX1ButtonColor,
            &M::SetX1ButtonTextColor, &M::ImageSwapX1Button, &M::textChangedX1Button },
        { "X2", &M::X2ButtonColor, &M::X2ButtonTextColor, &M::IFX2Button, &M::SetX2ButtonColor,
            &M::SetX2ButtonTextColor, &M::ImageSwapX2Button, &M::textChangedX2Button },
    };
    // Rows 0 to 3 are taken above. The loop raises this twice per button, so Left gets rows 4 and
    // 5, Middle 6 and 7, and X2 ends at 12 and 13.
    int index = 4;
    for (const ButtonRow& b : rows) {
        // A button takes two rows: its label field and label colour, then its look.
        engine::SceneObject* labelRow = row(scene, &s, std::string(b.name) + "LabelRow", index++);
        caption(scene, labelRow, b.name, 0.2f);
        // The object names are composed from the table: "Left" gives "LeftLabelRow",
        // "IFLeftButton" and "LeftLookRow".
        engine::ui::InputField* f = field(scene, labelRow, std::string("IF") + b.name + "Button");
        fit(f->object(), 0.2f, 0.75f);
        // The dot binds tighter than `->*`, so this reads the member pointer from the table entry
        // first and then applies it to the editor.
        e->*b.field = engine::Handle<engine::ui::InputField>(f);
        // Unlike the pad's dead zone, this reports each change of the text, so the editor hears of
        // a label while it is being typed.
        f->onValueChanged.addListener([op = calling(e, b.text)](const std::string&) { op(); });
        swatchButton(scene, labelRow, "TextColor", 0.77f, 1, e->*b.textSwatch, e, b.textColour);
        engine::SceneObject* lookRow = row(scene, &s, std::string(b.name) + "LookRow", index++);
        caption(scene, lookRow, "  look", 0.4f);
        swatchButton(scene, lookRow, "Color", 0.4f, 0.65f, e->*b.swatch, e, b.colour);
        imageButton(scene, lookRow, 0.67f, e, b.image);
    }
    // The index is one past the last row used, which equals the row count: 4 + 5 * 2 = 14, a
    // height of 536.
    setHeight(s, index);
}

// The row template: the position's image and label, and its two move buttons.
shell::ObjectTemplate switchRowTemplate()
{
    shell::ObjectTemplate t;
    t.name = "ManageMSPosition";
    // Captures nothing, so the template can be kept and run long after this function has returned.
    // Each run creates a separate row object without a parent; whoever instantiates it has to
    // place it in the list.
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("ManageMSPosition", nullptr);
        root->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
        root->rectTransform()->setSizeDelta({ 0, rowHeight });
        // The same height as the size delta above, so a layout gets 36 whether it reads the
        // rectangle or the preferred height.
        root->addComponent<engine::ui::LayoutElement>()->setPreferredHeight(rowHeight);
        auto* row = root->addComponent<ManageSwitchChildPositionsEditPanel>();
        engine::SceneObject* image
            = widgets::panel(scene, "Image", root, { 0, 0 }, { 0, 1 }, { 2, 2 }, { 32, -2 });
        row->imageCP = engine::Handle<engine::ui::Image>(image->addComponent<engine::ui::Image>());
        auto* text = widgets::text(scene, "Text", root, "", 18, TextAnchor::MiddleLeft);
        text->object()->rectTransform()->setAnchors({ 0, 0 }, { 0.7f, 1 });
        // The image ends at 32, so the text starts 6 units to its right; its right edge at 0.7 is
        // where the Up button begins.
        text->object()->rectTransform()->setOffsetMin({ 38, 0 });
        row->textCP = engine::Handle<engine::ui::Text>(text);
        engine::ui::Button* up = labelled(scene, root, "MoveUp", "Up");
        fit(up->object(), 0.7f, 0.85f);
        up->onClick.addListener(calling(row, &ManageSwitchChildPositionsEditPanel::OnMoveUPButton));
        engine::ui::Button* down = labelled(scene, root, "MoveDown", "Down");
        fit(down->object(), 0.85f, 1);
        down->onClick.addListener(calling(row, &ManageSwitchChildPositionsEditPanel::OnMoveDownButton));
        return root;
    };
    return t;
}

// Two fixed rows, for the mode and the actions, stand above a list of positions that the editor
// fills from the row template. Only the list changes size afterwards.
void buildSwitch(engine::Scene& scene, engine::SceneObject& s)
{
    using M = MuiltiSwitchEditPanelScript;
    auto* e = s.addComponent<M>();
    engine::SceneObject* modes = row(scene, &s, "ModeRow", 0);
    auto* group = modes->addComponent<engine::ui::ToggleGroup>();
    // One of the two modes stays on: pressing the lit toggle does not clear it, so the pair works
    // as a choice between two.
    group->setAllowSwitchOff(false);
    engine::ui::Toggle* toggleGroup = checkBox(scene, modes, "AsToggleGroup", "Toggle group");
    fit(toggleGroup->object(), 0, 0.5f);
    engine::ui::Toggle* momentary = checkBox(scene, modes, "AsButtonClick", "Momentary");
    fit(momentary->object(), 0.5f, 1);
    toggleGroup->setGroup(group);
    momentary->setGroup(group);
    e->msAsToggleGroupeTG = engine::Handle<engine::ui::Toggle>(toggleGroup);
    e->msAsButtonClick = engine::Handle<engine::ui::Toggle>(momentary);
    // Momentary going on turns the toggle-group toggle off, which reports the change.
    toggleGroup->onValueChanged.addListener([op = calling(e, &M::MSAsToggleGroupe)](bool) { op(); });

    engine::SceneObject* actions = row(scene, &s, "ActionRow", 1);
    engine::ui::Button* add = labelled(scene, actions, "AddPosition", "Add position");
    fit(add->object(), 0, 0.5f);
    add->onClick.addListener(calling(e, &M::AddSwitchPos));
    engine::ui::Button* image = labelled(scene, actions, "BackgroundImage", "Image");
    fit(image->object(), 0.52f, 1);
    image->onClick.addListener(calling(e, &M::ImageSwapInactive));

    // The section grows with the rows, at least as tall as minimumRows.
    const float top = -titleHeight - rowHeight * 2;
    // Starts below the title and two rows, at -28 - 72 = -100, and reaches down four rows to -244.
    engine::SceneObject* content = widgets::panel(
        scene, "ContentPanel", &s, { 0, 1 }, { 1, 1 }, { 8, top - rowHeight * minimumRows }, { -8, top });
    auto* column = content->addComponent<engine::ui::VerticalLayoutGroup>();
    // Together these two settings leave each row at the 36 its template sets, instead of
    // stretching a few rows over the whole panel. The callback below relies on this when it
    // multiplies the row count by rowHeight.
    column->setChildForceExpandHeight(false);
    column->setChildControlHeight(false);
    e->ContentPanelTrans = content->handle();
    e->ManageMSPositionPrefab = switchRowTemplate();
    // Runs after this function has returned, so it holds handles and a copy of `top`, not
    // references to the locals. Either object may be gone by then and is skipped on its own.
    e->onRowsChanged = [section = s.handle(), list = content->handle(), top](int rows) {
        // Two positions still count as four. Seven move the list's lower edge to -100 - 252 =
        // -352, and the section becomes 9 rows, or 356 high, which leaves 4 units below the list.
        const int shown = std::max(rows, minimumRows);
        if (engine::SceneObject* o = list.get())
            o->rectTransform()->setOffsetMin({ 8, top - rowHeight * static_cast<float>(shown) });
        if (engine::SceneObject* o = section.get())
            setHeight(*o, 2 + shown);
    };
    // Matches the list's starting size, 6 rows or 248, so the section is right before the callback
    // has run for the first time.
    setHeight(s, 2 + minimumRows);
}

} // namespace

// The sections do not depend on each other, so one that is missing does not hold up the rest.
// Nothing here looks for widgets from an earlier call; a second call on the same window would add
// editors and rows again.
void buildPadAndSwitchSections(EditTextPanel& window)
{
    engine::Scene& scene = window.object()->scene();
    scene.build([&] {
        if (engine::SceneObject* s = window.POVParam.get())
            buildPOV(scene, *s);
        if (engine::SceneObject* s = window.PadParam.get())
            buildPad(scene, *s);
        if (engine::SceneObject* s = window.MousePadParam.get())
            buildMousePad(scene, *s);
        if (engine::SceneObject* s = window.MultiSwitchRendererParam.get())
            buildSwitch(scene, *s);
        // The value has no meaning here; the result of build is dropped.
        return 0;
    });
}

} // namespace editmode
