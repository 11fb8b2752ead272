// The palette's switch to the assignment list, its category toggles, its scroll view and the
// sizing of the shown category.
#include "app/PaletteView.h"

#include "editmode/SectionColumnFitter.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "project/templateGlobalManager.h"
#include "shell/LayoutComponents.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace app {

namespace {

namespace widgets = shell::widgets;
using PanelField = engine::Handle<engine::SceneObject> templateGlobalManager::*;

// Fills the edit menu below its Param button with two switches, a block of category toggles and
// one scroll view that shows either the palette or the assignment list. buildPaletteView makes one
// grid panel per table row and stores its handle in the project manager, which must stand
// beforehand to receive it. A category toggle shows or hides its panel, while the two switches go
// through SwapContentPanels. After that, paletteCategoryFitter follows the shown panel each frame
// and adapts the cells and the scroll height to its entries.
struct Category {
    // The toggle's text, and also the start of its object name: "Buttons" gives "ButtonsCategory".
    const char* label;
    const char* name;
    // The manager's member that receives the handle of the panel built for this row.
    PanelField panel;
};

// The order here is the order of the toggles, and the first row is the category shown at the
// start. The size must match the number of rows: a larger one would add rows with null texts,
// which categoryToggle cannot turn into a string.
constexpr std::array<Category, 13> kCategories { {
    { "Buttons", "templatePanelButtons", &templateGlobalManager::templatePanelButtons },
    { "Sliders", "templatePanelSliders", &templateGlobalManager::templatePanelSliders },
    { "Panels", "templatePanelPanels", &templateGlobalManager::templatePanelPanels },
    { "Hats", "templatePanelPOVs", &templateGlobalManager::templatePanelPOVs },
    { "Images", "templatePanelImages", &templateGlobalManager::templatePanelImages },
    { "Texts", "templatePanelTexts", &templateGlobalManager::templatePanelTexts },
    { "Tilt", "templatePanelAccelero", &templateGlobalManager::templatePanelAccelero },
    { "Gauges", "templatePanelGauges", &templateGlobalManager::templatePanelGauges },
    { "Pads", "templatePanelPad", &templateGlobalManager::templatePanelPad },
    { "Inventories", "templatePanelInventories", &templateGlobalManager::templatePanelInventories },
    { "Mouse", "templatePanelMousePads", &templateGlobalManager::templatePanelMousePads },
    { "3D", "templatePanel3DRenderer", &templateGlobalManager::templatePanel3DRenderer },
    { "Assemblies", "templatePanelAssembly", &templateGlobalManager::templatePanelAssembly },
} };

constexpr int kToggleColumns = 3;
constexpr float kToggleHeight = 30;
constexpr float kGap = 4;
constexpr float kMargin = 8;

// Sizes the cells of the category shown to its entries and the scroll content to that
// category's grid, so the scroll view reaches every entry. Entries are built at the size
// their parts were laid out for, and many parts keep fixed sizes, so the cells take the
// largest such size of the category (no wider than the view) instead of squeezing them;
// that size is read when an entry is first seen, before the grid's layout pass drives it.
class paletteCategoryFitter : public engine::Component {
public:
    // Handles the first active child that has a grid and then stops, as the toggles show one
    // category at a time. When no category is shown, the content keeps its last height.
    void lateUpdate() override
    {
        for (engine::SceneObject* panel : object()->children()) {
            auto* grid = panel->activeSelf() ? panel->getComponent<engine::ui::GridLayoutGroup>() : nullptr;
            if (!grid)
                continue;
            fitCells(*panel, *grid);
            // The grid has to be measured again after fitCells, because a new cell size changes
            // how many rows the entries need and how tall they are.
            grid->calculateLayoutInputVertical();
            engine::RectTransform* rt = object()->rectTransform();
            const float height = grid->layoutSizes(1).preferred;
            // Written only on a change, so a settled palette is not resized every frame.
            if (rt->sizeDelta().y != height)
                rt->setSizeDelta({ rt->sizeDelta().x, height });
            return;
        }
    }

private:
    // Takes the largest built width and the largest built height separately, then caps the width
    // to the panel. Entries of 120 by 60 and 90 by 80 ask for cells of 120 by 80; in a panel 108
    // wide with 4 of padding on each side, the room is 100 and the cells become 100 by 80. The
    // height is not capped, since the content can scroll.
    void fitCells(engine::SceneObject& panel, engine::ui::GridLayoutGroup& grid)
    {
        // Drops the sizes of entries that no longer exist, so the list does not grow with each
        // rebuild of the palette.
        std::erase_if(builtSizes_, [](const auto& entry) { return !entry.first; });
        glm::vec2 cell { kMinCell };
        for (engine::SceneObject* entry : panel.children()) {
            // A hidden entry neither counts for the cell size nor gets its size recorded; that
            // happens once it is active.
            if (!entry->activeSelf())
                continue;
            // The search decides whether the size may be read at all. Once the grid has driven an
            // entry, its rect holds the cell size, and reading it again would feed the grid's own
            // result back in.
            auto known = std::find_if(builtSizes_.begin(), builtSizes_.end(),
                [entry](const auto& e) { return e.first.get() == entry; });
            if (known == builtSizes_.end()) {
                builtSizes_.emplace_back(
                    engine::Handle<engine::SceneObject>(entry), entry->rectTransform()->rect().size);
                // emplace_back may move the vector's storage and invalidates the old end iterator,
                // so the position is taken afresh.
                known = std::prev(builtSizes_.end());
            }
            // A size that is infinite or not a number is left out, as it would spoil the maximum
            // for the whole category.
            if (std::isfinite(known->second.x) && std::isfinite(known->second.y))
                cell = glm::max(cell, known->second);
        }
        const engine::ui::RectOffset pad = grid.padding();
        const float room = panel.rectTransform()->rect().size.x - pad.left - pad.right;
        // A panel without a usable width yet, such as 0 before its first layout, does not cap the
        // cells; otherwise they would drop below the minimum width.
        if (room > kMinCell.x)
            cell.x = std::min(cell.x, room);
        if (grid.cellSize() != cell)
            grid.setCellSize(cell);
    }

    static constexpr glm::vec2 kMinCell { 48, 32 };
    // Built size of each entry seen so far, across all categories, so returning to a category
    // finds its original sizes again.
    std::vector<std::pair<engine::Handle<engine::SceneObject>, glm::vec2>> builtSizes_;
};

engine::ui::Toggle* categoryToggle(engine::Scene& scene, engine::SceneObject* parent, const char* label)
{
    engine::SceneObject* o = scene.createUiObject(std::string(label) + "Category", parent);
    auto* background = o->addComponent<engine::ui::Image>();
    auto* toggle = o->addComponent<engine::ui::Toggle>();
    toggle->setTargetGraphic(background);
    // The chosen category is marked by a bar along the toggle's foot.
    engine::SceneObject* check = widgets::panel(scene, "Checkmark", o, { 0, 0 }, { 1, 0.15f });
    auto* mark = check->addComponent<engine::ui::Image>();
    mark->setColor({ 0.3f, 0.6f, 1, 1 });
    // The bar and the label let touches pass, so the toggle's own background receives them.
    mark->setRaycastTarget(false);
    toggle->setGraphic(mark);
    auto* text = widgets::text(scene, "Text", o, label, 14, engine::ui::TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);
    // Narrow menus shrink the cells; the longer names shrink with them instead of being cut.
    text->setResizeTextForBestFit(true);
    text->setResizeTextMinSize(10);
    text->setResizeTextMaxSize(14);
    text->object()->rectTransform()->setOffsetMin({ 4, 0 });
    text->object()->rectTransform()->setOffsetMax({ -4, 0 });
    o->addComponent<shell::UISkin>()->type = shell::UISkin::skinType::TEMPLATE_PANEL_BUTTON_CONTROL_TYPE;
    return toggle;
}

engine::SceneObject* categoryPanel(engine::Scene& scene, engine::SceneObject* content, const char* name)
{
    engine::SceneObject* panel = widgets::panel(scene, name, content, glm::vec2(0), glm::vec2(1));
    auto* grid = panel->addComponent<engine::ui::GridLayoutGroup>();
    // Only a starting size; the fitter replaces it when the category is shown.
    grid->setCellSize({ 96, 72 });
    grid->setSpacing(glm::vec2(kGap));
    grid->setPadding({ 4, 4, 4, 4 });
    return panel;
}

// One of the two switches between the palette and the assignment list.
engine::ui::Toggle* contentSwitch(engine::Scene& scene, engine::SceneObject* parent, const char* name,
    const char* label, float from, float to)
{
    engine::SceneObject* o = widgets::panel(scene, name, parent, { from, 0 }, { to, 1 });
    auto* background = o->addComponent<engine::ui::Image>();
    auto* toggle = o->addComponent<engine::ui::Toggle>();
    toggle->setTargetGraphic(background);
    engine::SceneObject* check = widgets::panel(scene, "Checkmark", o, { 0, 0 }, { 1, 0.15f });
    auto* mark = check->addComponent<engine::ui::Image>();
    mark->setColor({ 0.3f, 0.6f, 1, 1 });
    mark->setRaycastTarget(false);
    toggle->setGraphic(mark);
    auto* text = widgets::text(scene, "Text", o, label, 14, engine::ui::TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);
    o->addComponent<shell::UISkin>()->type = shell::UISkin::skinType::TEMPLATE_PANEL_BUTTON_ASSIGNMENT_SWITCH;
    return toggle;
}

} // namespace

// The value top is the distance from the menu's upper edge to the next free row, and it grows as
// rows are placed. Called with 112, the switches take 112 to 142, the category toggles 146 to 312,
// and the scroll view starts at 320 and fills the rest. Offsets are negative because they count
// down from the top anchors.
void buildPaletteView(engine::Scene& scene, engine::SceneObject* menu, float top)
{
    // The palette or, while a layout is edited, the test buttons of the touched control's outputs.
    engine::SceneObject* switches = widgets::panel(scene, "ContentSwitch", menu, { 0, 1 }, { 1, 1 },
        { kMargin, -top - kToggleHeight }, { -kMargin, -top });
    // The two switches leave a hundredth of the width between them: at a width of 300 each is
    // 148.5 wide with a gap of 3.
    engine::ui::Toggle* templatesSwitch
        = contentSwitch(scene, switches, "TemplatesSwitch", "Templates", 0, 0.495f);
    engine::ui::Toggle* assignmentSwitch
        = contentSwitch(scene, switches, "AssignmentSwitch", "Assignment", 0.505f, 1);
    auto* switchGroup = switches->addComponent<engine::ui::ToggleGroup>();
    templatesSwitch->setGroup(switchGroup);
    assignmentSwitch->setGroup(switchGroup);
    // Set without a notification because the parts built below already start in this state: the
    // palette content is active and the assignment list is hidden.
    templatesSwitch->setIsOnWithoutNotify(true);
    top += kToggleHeight + kGap;

    // Division rounded up: 13 categories in 3 columns give (13 + 2) / 3 = 5 rows.
    const int toggleRows = (static_cast<int>(kCategories.size()) + kToggleColumns - 1) / kToggleColumns;
    // Gaps lie only between rows, so the last one is taken off: 5 * 34 - 4 = 166.
    const float togglesHeight = toggleRows * (kToggleHeight + kGap) - kGap;
    engine::SceneObject* toggles = widgets::panel(scene, "ControlTypes", menu, { 0, 1 }, { 1, 1 },
        { kMargin, -top - togglesHeight }, { -kMargin, -top });
    auto* toggleGrid = toggles->addComponent<engine::ui::GridLayoutGroup>();
    toggleGrid->setConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    toggleGrid->setConstraintCount(kToggleColumns);
    toggleGrid->setCellSize({ 106, kToggleHeight });
    // A narrow window narrows the menu; its category buttons stay inside it.
    toggleGrid->setShrinkCellsToWidth(true);
    toggleGrid->setSpacing(glm::vec2(kGap));
    auto* group = toggles->addComponent<engine::ui::ToggleGroup>();

    engine::SceneObject* scroll = widgets::panel(scene, "TemplateScroll", menu, glm::vec2(0), glm::vec2(1),
        glm::vec2(kMargin), { -kMargin, -top - togglesHeight - kMargin });
    scroll->addComponent<engine::ui::Image>();
    scroll->addComponent<shell::UISkin>()->type = shell::UISkin::skinType::TEMPLATE_PANEL_SCROLL;
    auto* scrollRect = scroll->addComponent<engine::ui::ScrollRect>();
    engine::SceneObject* viewport = widgets::panel(scene, "Viewport", scroll, glm::vec2(0), glm::vec2(1));
    engine::SceneObject* content = widgets::panel(scene, "Content", viewport, { 0, 1 }, { 1, 1 });
    // Anchor and pivot sit at the top, so when the fitter changes the height the content grows
    // downwards and its first entries stay in place.
    content->rectTransform()->setPivot({ 0, 1 });
    content->rectTransform()->setSizeDelta({ 0, 0 });
    content->addComponent<paletteCategoryFitter>();
    scrollRect->setViewport(viewport->rectTransform());
    scrollRect->setContent(content->rectTransform());

    // A sibling of the palette content under the same viewport; both serve the one scroll view in
    // turn.
    engine::SceneObject* assignment
        = widgets::panel(scene, "AssignmentContentPanel", viewport, { 0, 1 }, { 1, 1 });
    assignment->rectTransform()->setPivot({ 0, 1 });
    assignment->rectTransform()->setSizeDelta({ 0, 0 });
    auto* list = assignment->addComponent<engine::ui::VerticalLayoutGroup>();
    list->setChildControlWidth(true);
    list->setChildControlHeight(true);
    // Rows keep their own heights instead of being stretched over spare room.
    list->setChildForceExpandHeight(false);
    assignment->addComponent<SectionColumnFitter>();
    assignment->setActive(false);
    auto* swap = menu->addComponent<shell::SwapContentPanels>();
    swap->scrollRect = engine::Handle<engine::ui::ScrollRect>(scrollRect);
    swap->templateContentPanel = engine::Handle<engine::SceneObject>(content);
    swap->assignmentContentPanel = engine::Handle<engine::SceneObject>(assignment);
    engine::Handle<shell::SwapContentPanels> swapper(swap);
    // The listener ignores the new state and passes the toggle itself, so it runs for switching
    // off as well as on. The handles cover the case that the menu or the toggle is gone by then.
    templatesSwitch->onValueChanged.addListener(
        [swapper, t = engine::Handle<engine::ui::Toggle>(templatesSwitch)](bool) {
            if (auto* s = swapper.get())
                if (auto* toggle = t.get())
                    s->ActivateTemplateContent(*toggle);
        });
    assignmentSwitch->onValueChanged.addListener(
        [swapper, t = engine::Handle<engine::ui::Toggle>(assignmentSwitch)](bool) {
            if (auto* s = swapper.get())
                if (auto* toggle = t.get())
                    s->ActivateAssignmentContent(*toggle);
        });

    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    // Without a manager the palette still switches its categories, but nobody is told where its
    // panels are.
    if (manager)
        manager->AssignmentContentPanel = engine::Handle<engine::SceneObject>(assignment);
    for (const Category& c : kCategories) {
        engine::SceneObject* panel = categoryPanel(scene, content, c.name);
        // The comparison is by address, which works because c refers to the table row itself; a
        // copied row would never match and no category would start shown.
        panel->setActive(&c == &kCategories.front());
        if (manager)
            manager->*(c.panel) = engine::Handle<engine::SceneObject>(panel);
        engine::ui::Toggle* toggle = categoryToggle(scene, toggles, c.label);
        // The group turns the previous category off when another is chosen, and that toggle's own
        // listener then hides its panel.
        toggle->setGroup(group);
        toggle->setIsOnWithoutNotify(&c == &kCategories.front());
        // Captured by value as handles, because the listener outlives this loop and perhaps the
        // panel too.
        engine::Handle<engine::SceneObject> shown(panel);
        engine::Handle<engine::ui::ScrollRect> view(scrollRect);
        toggle->onValueChanged.addListener([shown, view](bool on) {
            if (engine::SceneObject* p = shown.get())
                p->setActive(on);
            // A new category starts at its first entries.
            if (on)
                if (auto* v = view.get())
                    v->setVerticalNormalizedPosition(1);
        });
    }
}

} // namespace app
