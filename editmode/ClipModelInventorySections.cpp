// The widgets of the clip, animated-image, 3D model and inventory sections and their bindings.
#include "editmode/ClipModelInventorySections.h"

#include "editmode/EditTextPanel.h"
#include "editmode/InventoryBlocksEditData.h"
#include "editmode/MeshHolderEditParam.h"
#include "editmode/Renderer3DEditPanel.h"
#include "editmode/SectionCheckBox.h"
#include "editmode/VideoClipEditData.h"
#include "editmode/WebpEditData.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/PrefabManager.h"
#include "shell/WidgetBuilders.h"

#include <array>
#include <string>

namespace editmode {

namespace {

namespace widgets = shell::widgets;
using engine::ui::TextAnchor;

// Builds the editors for video clips, animated images, 3D models and inventories inside the
// property window's sections. Small helpers place widgets in rows and equal cells and bind them to
// the section's component by handle; the section builders combine them, set the height and store
// in the component the widgets it reads or repaints. Both media sections share one template driven
// by a table of methods, and the inventory is driven by a table of its parts. The 3D section also
// receives a template from which a row per model can be made later, so its height is only a
// starting value.
constexpr float rowHeight = 36;
constexpr float titleHeight = 28;
constexpr float modelRowHeight = 3 * rowHeight;

// A row of a section, `index` rows below its title, split into `columns` cells.
engine::SceneObject* row(
    engine::Scene& scene, engine::SceneObject* parent, const std::string& name, int index)
{
    // Measured down from the section's top edge. Index 3 gives -28 - 108 = -136 as the top and
    // -168 as the bottom, so a row is 32 high with 4 left before the next.
    const float top = -titleHeight - rowHeight * static_cast<float>(index);
    return widgets::panel(scene, name, parent, { 0, 1 }, { 1, 1 }, { 8, top - rowHeight + 4 }, { -8, top });
}

// Columns count from 0. Column 1 of 4 covers 0.25 to 0.5 of the row's width, less 2 on each side.
// The count belongs to the call and not to the row, so one row can mix them: column 0 of 2 sits
// beside columns 2 and 3 of 4 without overlap.
void cell(engine::SceneObject* o, int column, int columns)
{
    auto* rt = o->rectTransform();
    const float w = 1.0f / static_cast<float>(columns);
    rt->setAnchors({ w * static_cast<float>(column), 0 }, { w * static_cast<float>(column + 1), 1 });
    rt->setOffsetMin({ 2, 0 });
    rt->setOffsetMax({ -2, 0 });
}

template <class T> engine::Handle<T> handle(T* p)
{
    return engine::Handle<T>(p);
}

engine::ui::Button* button(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    const std::string& label, int column, int columns)
{
    engine::ui::Button* b = widgets::button(scene, name, parent, label);
    cell(b->object(), column, columns);
    if (engine::SceneObject* t = b->object()->findChild("Text"))
        if (auto* text = t->getComponent<engine::ui::Text>())
            text->setFontSize(16);
    return b;
}

// The image of the button itself shows the colour, so the label stays empty and the image is
// returned for the component to repaint. A click runs `open`.
engine::ui::Image* swatch(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    int column, int columns, std::function<void()> open)
{
    engine::ui::Button* b = button(scene, parent, name, "", column, columns);
    b->onClick.addListener(std::move(open));
    return b->object()->getComponent<engine::ui::Image>();
}

// Binds no listener, unlike swatch: callers add theirs afterwards, which lets buildMedia put the
// toggle into its group first.
engine::ui::Toggle* toggle(engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
    const std::string& label, int column, int columns)
{
    engine::ui::Toggle* t = sectionCheckBox(scene, parent, name, label, { 28, 5, 16, 32 });
    cell(t->object(), column, columns);
    return t;
}

engine::ui::InputField* field(
    engine::Scene& scene, engine::SceneObject* parent, const std::string& name, int column, int columns)
{
    engine::ui::InputField* f = widgets::inputField(scene, name, parent);
    cell(f->object(), column, columns);
    return f;
}

void label(
    engine::Scene& scene, engine::SceneObject* parent, const std::string& text, int column, int columns)
{
    cell(widgets::text(scene, "Label", parent, text, 16, TextAnchor::MiddleLeft)->object(), column, columns);
}

// Adds 8 below the last row: four rows give 28 + 144 + 8 = 180. buildModel repeats this sum for
// sectionBaseHeight, so the two must change together.
void setHeight(engine::SceneObject& section, int rows)
{
    section.rectTransform()->setSizeDelta({ 0, titleHeight + rowHeight * static_cast<float>(rows) + 8 });
}

// Calls `op` on the section's component while it lives.
template <class T> std::function<void()> call(T* component, void (T::*op)())
{
    // A handle is captured and not the pointer, because the widget may still send events after the
    // component is gone; such an event then does nothing.
    engine::Handle<T> h(component);
    return [h, op] {
        if (T* c = h.get())
            (c->*op)();
    };
}

// The four clip buttons, four tint buttons, the anchoring group and the picture's tint; the
// same layout for both media sections.
template <class Section> struct MediaOps {
    // The position in an array picks the widget: swap and tint run pressed, released, active loop,
    // inactive loop, and anchor runs left, centre, right, stretch. All these methods have the same
    // type, so a wrong order compiles and only shows up as a button that changes another slot.
    std::array<void (Section::*)(), 4> swap, tint, anchor;
    void (Section::*pictureTint)();
};

template <class Section>
void buildMedia(engine::Scene& scene, engine::SceneObject& s, const MediaOps<Section>& ops)
{
    // Any Section used here must have the handles named below, with the same names and types; the
    // compiler checks that for each one. The component is added without looking for an existing
    // one, so a section must be built only once.
    auto* section = s.addComponent<Section>();
    static const char* const slots[] = { "Pressed", "Released", "Active loop", "Inactive loop" };
    engine::SceneObject* clips = row(scene, &s, "ClipRow", 0);
    engine::SceneObject* tints = row(scene, &s, "TintRow", 1);
    for (int i = 0; i < 4; ++i)
        button(scene, clips, std::string("Clip") + std::to_string(i), slots[i], i, 4)
            ->onClick.addListener(call(section, ops.swap[static_cast<std::size_t>(i)]));
    // Listed in the same order as `slots` and ops.tint, since one index selects the handle, the
    // method and the column.
    engine::Handle<engine::ui::Image>* buttons[] = { &section->ColorButtonPressed,
        &section->ColorButtonReleased, &section->ColorButtonActiveLoop, &section->ColorButtonInactiveLoop };
    for (int i = 0; i < 4; ++i)
        *buttons[i] = handle(swatch(scene, tints, "Tint" + std::to_string(i), i, 4,
            call(section, ops.tint[static_cast<std::size_t>(i)])));

    engine::SceneObject* anchors = row(scene, &s, "AnchorRow", 2);
    auto* group = anchors->addComponent<engine::ui::ToggleGroup>();
    // Lets the toggle that is on be switched off again, so none of the four places has to be
    // chosen.
    group->setAllowSwitchOff(true);
    static const char* const places[] = { "Left", "Centre", "Right", "Stretch" };
    engine::Handle<engine::ui::Toggle>* toggles[] = { &section->leftVideoPosToggle,
        &section->centerVideoPosToggle, &section->rightVideoPosToggle, &section->strechVideoPosToggle };
    for (int i = 0; i < 4; ++i) {
        engine::ui::Toggle* t = toggle(scene, anchors, std::string("Anchor") + places[i], places[i], i, 4);
        // The toggle joins the group before its listener is added, so nothing that joining does to
        // its state can run an anchor method during the build.
        t->setGroup(group);
        // The value is dropped, so the method runs when its toggle goes off as well as on. It has
        // to read the toggle to tell the two apart.
        t->onValueChanged.addListener(
            [run = call(section, ops.anchor[static_cast<std::size_t>(i)])](bool) { run(); });
        *toggles[i] = handle(t);
    }
    engine::SceneObject* picture = row(scene, &s, "PictureRow", 3);
    label(scene, picture, "Picture tint", 0, 2);
    section->videoClipColorButton
        = handle(swatch(scene, picture, "PictureTint", 1, 2, call(section, ops.pictureTint)));
    setHeight(s, 4);
}

// A number field of the 3D section: its label, then the field running `op` when editing ends.
engine::Handle<engine::ui::InputField> number(engine::Scene& scene, engine::SceneObject* r,
    const std::string& name, int column, Renderer3DEditPanel* panel, void (Renderer3DEditPanel::*op)())
{
    // `column` counts pairs of label and field, three to a row: pair 1 takes cells 2 and 3 of six.
    // The name serves both as the visible label and as the field's object name. The text entered
    // is not passed to `op`, which has to read it through the handle the caller stores.
    label(scene, r, name, 2 * column, 6);
    engine::ui::InputField* f = field(scene, r, name, 2 * column + 1, 6);
    f->onEndEdit.addListener([run = call(panel, op)](const std::string&) { run(); });
    return handle(f);
}

void buildModel(engine::Scene& scene, engine::SceneObject& s)
{
    auto* panel = s.addComponent<Renderer3DEditPanel>();
    // The panel gets the recipe for a model's row and not a finished row; no model row exists when
    // this function ends.
    panel->MeshHolderEditMenu = meshHolderRowTemplate();
    engine::SceneObject* motion = row(scene, &s, "MotionRow", 0);
    panel->animationTB = handle(toggle(scene, motion, "Animation", "Turn by itself", 0, 2));
    panel->animationTB.get()->onValueChanged.addListener(
        [run = call(panel, &Renderer3DEditPanel::AminationToggle)](bool) { run(); });
    // Pair 2 takes the last two of six cells. The toggle fills the left half of the row, which is
    // three of those cells, so the fourth stays empty between them.
    panel->animationDelay = number(scene, motion, "Delay", 2, panel, &Renderer3DEditPanel::AnimationDelay);
    engine::SceneObject* speeds = row(scene, &s, "SpeedRow", 1);
    panel->rotationX = number(scene, speeds, "X", 0, panel, &Renderer3DEditPanel::AmimationRotationSpeedX);
    panel->rotationY = number(scene, speeds, "Y", 1, panel, &Renderer3DEditPanel::AmimationRotationSpeedY);
    panel->rotationZ = number(scene, speeds, "Z", 2, panel, &Renderer3DEditPanel::AmimationRotationSpeedZ);
    engine::SceneObject* drag = row(scene, &s, "DragRow", 2);
    panel->dragForce = number(scene, drag, "Drag", 0, panel, &Renderer3DEditPanel::AnimationDragForce);
    panel->dragRotationSpeed
        = number(scene, drag, "Spin", 1, panel, &Renderer3DEditPanel::AnimationDragSpeed);
    engine::SceneObject* looks = row(scene, &s, "LookRow", 3);
    label(scene, looks, "Light", 0, 6);
    panel->LightColorButtonImage = handle(
        swatch(scene, looks, "LightColor", 1, 6, call(panel, &Renderer3DEditPanel::SetLightingColor)));
    label(scene, looks, "Background", 2, 6);
    panel->BackgroundColorButtonImage = handle(
        swatch(scene, looks, "BackgroundColor", 3, 6, call(panel, &Renderer3DEditPanel::SetBackgroundColor)));
    button(scene, looks, "BackgroundImage", "Image", 4, 6)
        ->onClick.addListener(call(panel, &Renderer3DEditPanel::ImageSwapBackground));
    button(scene, looks, "AddModel", "Add model", 5, 6)
        ->onClick.addListener(call(panel, &Renderer3DEditPanel::Add3DModel));

    // Stretches with the section: its top stays 172 below the section's top, under the four fixed
    // rows, and its bottom 4 above the lower edge. At the starting height of 180 only 4 units are
    // left for it, so the section has to grow before model rows fit.
    engine::SceneObject* rows = widgets::panel(scene, "MeshRendererEditMenu", &s, { 0, 0 }, { 1, 1 },
        { 8, 4 }, { -8, -titleHeight - 4 * rowHeight });
    auto* column = rows->addComponent<engine::ui::VerticalLayoutGroup>();
    // With forcing and control of the height both off, the column only stacks the model rows and
    // leaves each at its own height, 108 from the template, instead of stretching them to fill the
    // space.
    column->setChildForceExpandHeight(false);
    column->setChildControlHeight(false);
    column->setSpacing(4);
    panel->MeshRendererEditMenu = rows->handle();
    // The figures for resizing the section: 180 without models, and 112 for each one, which is its
    // 108 plus the column's spacing of 4. Two models come to 180 + 224 = 404, which leaves the
    // column 228 for the 220 it uses. The 4 here must match setSpacing.
    panel->sectionBaseHeight = titleHeight + 4 * rowHeight + 8;
    panel->rowHeight = modelRowHeight + 4;
    setHeight(s, 4);
}

void buildInventory(engine::Scene& scene, engine::SceneObject& s)
{
    auto* section = s.addComponent<InventoryBlocksEditData>();
    using Op = void (InventoryBlocksEditData::*)();
    // One part of the inventory that can be coloured and given an image. `button` is a pointer to
    // a member, so the table can name the handle that receives the part's swatch before any swatch
    // exists.
    struct Part {
        const char* name;
        engine::Handle<engine::ui::Image> InventoryBlocksEditData::*button;
        Op color, image;
    };
    const Part parts[] = {
        { "Background", &InventoryBlocksEditData::backgroundButton,
            &InventoryBlocksEditData::SetBackgroundColor, &InventoryBlocksEditData::ImageSwapBackground },
        { "Tabs", &InventoryBlocksEditData::tabButton, &InventoryBlocksEditData::SetTabColor,
            &InventoryBlocksEditData::ImageSwapTab },
        { "Empty cells", &InventoryBlocksEditData::emptyButton, &InventoryBlocksEditData::SetEmptyColor,
            &InventoryBlocksEditData::ImageSwapEmpty },
        { "Scroll handle", &InventoryBlocksEditData::scrollButton, &InventoryBlocksEditData::SetScrollColor,
            &InventoryBlocksEditData::ImageSwapScroll },
        { "Scroll track", &InventoryBlocksEditData::scrollZoneButton,
            &InventoryBlocksEditData::SetScrollZoneColor, &InventoryBlocksEditData::ImageSwapScrollZone },
        { "Content", &InventoryBlocksEditData::contentPanelButton,
            &InventoryBlocksEditData::SetContentPanelColor, &InventoryBlocksEditData::ImageSwapContentPanel },
    };
    // Runs on through the whole section: the six parts take rows 0 to 5, the name row 6 and the
    // layout row 7. It ends at 8, the number of rows, so the height of 28 + 288 + 8 = 324 follows
    // by itself when a part is added to the table.
    int index = 0;
    for (const Part& p : parts) {
        engine::SceneObject* r = row(scene, &s, std::string("Part") + std::to_string(index), index);
        label(scene, r, p.name, 0, 3);
        section->*p.button = handle(swatch(scene, r, "Color", 1, 3, call(section, p.color)));
        button(scene, r, "Image", "Image", 2, 3)->onClick.addListener(call(section, p.image));
        ++index;
    }
    engine::SceneObject* name = row(scene, &s, "NameRow", index++);
    label(scene, name, "Name", 0, 3);
    engine::ui::InputField* nameField = widgets::inputField(scene, "InventoryName", name);
    // The field covers two of the three columns, which cell cannot express, so its anchors are set
    // directly. Its offsets stay as the widget builder left them.
    nameField->object()->rectTransform()->setAnchors({ 1.0f / 3, 0 }, { 1, 1 });
    nameField->onEndEdit.addListener(
        [run = call(section, &InventoryBlocksEditData::nameChanged)](const std::string&) { run(); });
    section->inventoryNameInputField = handle(nameField);
    engine::SceneObject* layout = row(scene, &s, "LayoutRow", index++);
    label(scene, layout, "Layout", 0, 4);
    // "Blocks" is only the starting text. The handle stored below lets the component change it;
    // the two buttons beside it have fixed labels and pick the layout.
    auto* current = widgets::text(scene, "LayoutType", layout, "Blocks", 16, TextAnchor::MiddleLeft);
    cell(current->object(), 1, 4);
    section->inventoryTypeButtonText = handle(current);
    button(scene, layout, "Blocks", "Blocks", 2, 4)
        ->onClick.addListener(call(section, &InventoryBlocksEditData::setInventoryTypeBlocks));
    button(scene, layout, "Lines", "Lines", 3, 4)
        ->onClick.addListener(call(section, &InventoryBlocksEditData::setInventoryTypeLines));
    setHeight(s, index);
}

} // namespace

// The build function runs each time a row is made from the template, so every row gets its own
// widgets and its own MeshHolderEditParam. It captures nothing, so the template can outlive this
// call. The new root has no parent yet, and placing it is left to whoever builds the row.
shell::ObjectTemplate meshHolderRowTemplate()
{
    shell::ObjectTemplate t;
    t.name = "MeshHolderEditMenu";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject("MeshHolderEditMenu");
        // The height is given twice: the rect's own size counts in a column that leaves heights
        // alone, like the one in buildModel, and the preferred height in a layout that controls
        // them. Both must stay equal to modelRowHeight, from which the section's growth is worked
        // out.
        root->rectTransform()->setSizeDelta({ 0, modelRowHeight });
        root->addComponent<engine::ui::LayoutElement>()->setPreferredHeight(modelRowHeight);
        root->addComponent<engine::ui::Image>()->setColor({ 0.93f, 0.93f, 0.96f, 1 });
        auto* p = root->addComponent<MeshHolderEditParam>();
        // Like row, but with no room for a title, since row 0 carries it here. Index 2 runs from
        // -72 to -104, so three rows fit in the 108 of the root.
        const auto at = [&](const std::string& name, int index) {
            const float top = -rowHeight * static_cast<float>(index);
            return widgets::panel(
                scene, name, root, { 0, 1 }, { 1, 1 }, { 4, top - rowHeight + 4 }, { -4, top });
        };
        engine::SceneObject* head = at("TitleRow", 0);
        auto* title = widgets::text(scene, "meshHolderParamTitle", head, "", 16, TextAnchor::MiddleLeft);
        cell(title->object(), 0, 2);
        p->meshHolderParamTitle = handle(title);
        button(scene, head, "Mesh", "Mesh", 2, 4)
            ->onClick.addListener(call(p, &MeshHolderEditParam::MeshSwap));
        button(scene, head, "Texture", "Texture", 3, 4)
            ->onClick.addListener(call(p, &MeshHolderEditParam::MeshTextureSwap));

        engine::SceneObject* look = at("LookRow", 1);
        label(scene, look, "Render", 0, 4);
        engine::SceneObject* mode = scene.createUiObject("materialDropdow", look);
        cell(mode, 1, 4);
        mode->addComponent<engine::ui::Image>()->setColor({ 1, 1, 1, 1 });
        auto* dropdown = mode->addComponent<engine::ui::Dropdown>();
        auto* caption = widgets::text(scene, "Text", mode, "", 16, TextAnchor::MiddleCenter);
        // The caption lies over the dropdown, so it is kept from taking touches itself and they
        // land on the dropdown's image.
        caption->setRaycastTarget(false);
        dropdown->setCaptionText(caption);
        // The position is the value sent to the listener: 0 for Opaque, 1 for Fade, 2 for
        // Transparent. The options are set before the listener is added, so filling the list
        // cannot change a material.
        dropdown->setOptions({ "Opaque", "Fade", "Transparent" });
        // `call` serves only methods without arguments. The dropdown and scale methods take one,
        // so their listeners check this handle themselves. Despite its name,
        // SwapMaterialRenderingModeOpaque receives all three modes.
        engine::Handle<MeshHolderEditParam> self(p);
        dropdown->onValueChanged.addListener([self](std::int32_t v) {
            if (MeshHolderEditParam* row = self.get())
                row->SwapMaterialRenderingModeOpaque(v);
        });
        p->materialDropdow = handle(dropdown);
        engine::ui::Toggle* tap = toggle(scene, look, "raycastTargetMesh", "Tap target", 2, 4);
        tap->onValueChanged.addListener(
            [run = call(p, &MeshHolderEditParam::RaycastTarget3DMesh)](bool) { run(); });
        p->raycastTargetMesh = handle(tap);

        engine::SceneObject* size = at("ScaleRow", 2);
        label(scene, size, "Scale", 0, 4);
        engine::ui::InputField* scale = field(scene, size, "scaleMeshIF", 1, 4);
        // ChangeMeshScale takes the field and not its text, so the listener holds the field by
        // handle and ignores the string it is given.
        engine::Handle<engine::ui::InputField> scaleHandle(scale);
        scale->onEndEdit.addListener([self, scaleHandle](const std::string&) {
            if (MeshHolderEditParam* row = self.get())
                row->ChangeMeshScale(scaleHandle.get());
        });
        p->scaleMeshIF = scaleHandle;
        return root;
    };
    return t;
}

// Runs once per window, after its sections exist: every builder adds a new component and new rows
// without looking for earlier ones. A section the window lacks is skipped and the rest are still
// built.
void buildClipModelInventorySections(EditTextPanel& window)
{
    engine::Scene& scene = window.scene();
    scene.build([&] {
        if (engine::SceneObject* s = window.videoClipParam.get())
            buildMedia<VideoClipEditData>(scene, *s,
                { { &VideoClipEditData::VideoClipSwapPressed, &VideoClipEditData::VideoClipSwapReleased,
                      &VideoClipEditData::VideoClipSwapActivatedLoop,
                      &VideoClipEditData::VideoClipSwapDeactivatedLoop },
                    { &VideoClipEditData::VideoClipSetColorPressed,
                        &VideoClipEditData::VideoClipSetColorReleased,
                        &VideoClipEditData::VideoClipSetColorActiveLoop,
                        &VideoClipEditData::VideoClipSetColorInactiveLoop },
                    { &VideoClipEditData::VideoPositionLeftToggle,
                        &VideoClipEditData::VideoPositionCenterToggle,
                        &VideoClipEditData::VideoPositionRightToggle,
                        &VideoClipEditData::VideoPositionStrechToggle },
                    &VideoClipEditData::SetColorVideoClip });
        // The same layout with other method names: the active intro fills the Pressed place and
        // the inactive intro the Released one, followed by the two loops. The tints keep that
        // order, so each clip button stands above the tint of its own slot.
        if (engine::SceneObject* s = window.webpClipParam.get())
            buildMedia<WebpEditData>(scene, *s,
                { { &WebpEditData::WebpClipSwapActiveIntro, &WebpEditData::WebpClipSwapInactiveIntro,
                      &WebpEditData::WebpClipSwapActivatedLoop, &WebpEditData::WebpClipSwapInactiveLoop },
                    { &WebpEditData::WebpClipSetColorPressed, &WebpEditData::WebpClipSetColorReleased,
                        &WebpEditData::WebpClipSetColorActiveLoop,
                        &WebpEditData::WebpClipSetColorInactiveLoop },
                    { &WebpEditData::WebpPositionLeftToggle, &WebpEditData::WebpPositionCenterToggle,
                        &WebpEditData::WebpPositionRightToggle, &WebpEditData::WebpPositionStrechToggle },
                    &WebpEditData::SetColorVideoClip });
        if (engine::SceneObject* s = window.MeshRenderer3DParam.get())
            buildModel(scene, *s);
        if (engine::SceneObject* s = window.InventoryBlockParam.get())
            buildInventory(scene, *s);
        return 0;
    });
}

} // namespace editmode
