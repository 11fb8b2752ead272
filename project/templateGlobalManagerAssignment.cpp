// templateGlobalManager, the assignment test panel: a test button per output a control drives, pressed on the
// PC for a second.
#include "actions/controlManager.h"
#include "actions/model/action.h"
#include "actions/model/actionNode.h"
#include "connection/keyNames.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "link/multiThreadManager.h"
#include "project/templateGlobalManager.h"
#include "shell/LayoutComponents.h"
#include "shell/UISkin.h"

#include <algorithm>
#include <deque>
#include <string>

using networkLayer::axis;
using networkLayer::Keys;

namespace {

// Fixed ticks between a test press and its release: one second at the engine's tick.
constexpr std::int32_t kReleaseTicks = 50;

using Entry = templateGlobalManager::assignmentDataBlock;

// Appends e unless an equal entry is listed, so several actions that drive the same output give
// one row.
void addUnique(std::vector<Entry>& list, const Entry& e)
{
    for (const Entry& x : list)
        if (x.Equals(e))
            return;
    list.push_back(e);
}

// 64-bit keys: a joystick number from a document times 1000 overflows 32 bits.
void sortBy(std::vector<Entry>& list, std::int32_t Entry::*field)
{
    // The key puts the joystick first and the field second as long as the field stays under 1000:
    // button 128 of joystick 1 gives 1128 and sorts before button 5 of joystick 2 at 2005. A field
    // of 1000 or more would run into the next joystick's keys.
    std::stable_sort(list.begin(), list.end(), [field](const Entry& a, const Entry& b) {
        const auto key
            = [field](const Entry& e) { return std::int64_t { e.joyid } * 1000 + std::int64_t { e.*field }; };
        return key(a) < key(b);
    });
}

// Gives the axis part of a row's caption, or null for a value that has no caption here. The caller
// must test for null before building a string from it, and leaves such an axis out of the panel.
const char* axisName(axis a)
{
    switch (a) {
    case axis::X:
        return "X";
    case axis::Y:
        return "Y";
    case axis::Z:
        return "Z";
    case axis::RX:
        return "RX";
    case axis::RY:
        return "RY";
    case axis::RZ:
        return "RZ";
    case axis::SL0:
        return "Slider";
    case axis::SL1:
        return "Dial";
    default:
        return nullptr;
    }
}

// Runs a command builder on the scene's control manager, when there is one.
template <class... Args> void send(Args&&... args)
{
    if (auto* cm = controlManager::controlManagerStatic.load())
        cm->enqueueControlChange(std::forward<Args>(args)...);
}

// Queues the second half of a test press. The callable runs after the click handler has returned,
// so it must own what it uses: the callers below capture values or a shared pointer, not
// references.
template <class Release> void releaseLater(Release release)
{
    if (auto* queues = multiThreadManager::MTMStatic.load())
        queues->enqueueActionOnFixedUpdate(std::move(release), kReleaseTicks);
}

} // namespace

std::int32_t templateGlobalManager::assignmentDataBlock::GetHashCode() const
{
    // Wrapping 32-bit arithmetic, done unsigned so it is defined.
    std::uint32_t h = 13;
    // The order of the fields matters, since the running value is multiplied by 7 before each
    // addition. For the values 1, 0, 0, 0 it goes 13, 92, 644, 4508, 31556.
    for (std::int32_t v : { joyid, static_cast<std::int32_t>(jaxis), jbutton, povid })
        h = h * 7u + static_cast<std::uint32_t>(v);
    return static_cast<std::int32_t>(h);
}

// Builds the button used for both group headers and test rows, with the caption on a child object.
// The click action is left to the caller, which adds a listener to the returned button.
engine::ui::Button* templateGlobalManager::makePanelButton(
    engine::SceneObject* parent, const std::string& namePostfix, const std::string& buttonCaption)
{
    engine::SceneObject* header = scene().createUiObject("button" + namePostfix, parent);
    header->rectTransform()->setPivot({ 0.5f, 0.5f });
    auto* image = header->addComponent<engine::ui::Image>();
    image->setSprite(spriteSelector("UISprite"));
    image->setColor({ 1, 1, 1, 1 });
    if (auto material = materialSelector("UI UnLit"))
        image->setMaterial(*material);
    image->setType(engine::ui::Image::Type::Sliced);
    image->setFillCenter(true);
    auto* button = header->addComponent<engine::ui::Button>();
    button->setTargetGraphic(image);
    engine::ui::ColorBlock colors = button->colors();
    colors.fadeDuration = 0;
    button->setColors(colors);
    // The vertical lists of addDropPanel control the height of their children without stretching
    // them, so this value is what gives a row its height.
    header->addComponent<engine::ui::LayoutElement>()->setPreferredHeight(50);
    header->addComponent<shell::UISkin>()->type = shell::UISkin::skinType::TEMPLATE_PANEL_BUTTON_CONTROL_TYPE;

    engine::SceneObject* labelGO = scene().createUiObject("Text" + namePostfix, header);
    auto* rt = labelGO->rectTransform();
    // Anchors at opposite corners make the label stretch with the button, and the offsets leave 2
    // units free on each side: on a button 50 high the label is 46 high.
    rt->setAnchors({ 0, 0 }, { 1, 1 });
    rt->setPivot({ 0, 1 });
    rt->setOffsetMin({ 2, 2 });
    rt->setOffsetMax({ -2, -2 });
    auto* label = labelGO->addComponent<engine::ui::Text>();
    if (auto font = fontSelector("Arial"))
        label->setFont(*font);
    label->setText(buttonCaption);
    label->setResizeTextForBestFit(true);
    label->setColor({ 0, 0, 0, 1 });
    label->setAlignment(engine::ui::TextAnchor::MiddleCenter);
    return button;
}

// Builds a group with a header button whose click toggles the rows object below it. It returns the
// rows object, not the group, so callers add their buttons straight under it. For
// "AssignAxisGroup" the header is named "buttonAssignAxisGroup" and the rows object
// "dropPanelAssignAxisGroup".
engine::SceneObject* templateGlobalManager::addDropPanel(
    engine::SceneObject* parentGO, const std::string& namePostfix, const std::string& buttonCaption)
{
    auto verticalList = [](engine::SceneObject* o) {
        auto* layout = o->addComponent<engine::ui::VerticalLayoutGroup>();
        layout->setChildControlWidth(true);
        layout->setChildControlHeight(true);
        layout->setChildForceExpandWidth(true);
        layout->setChildForceExpandHeight(false);
        layout->setSpacing(5);
        return layout;
    };
    engine::SceneObject* group = scene().createUiObject(namePostfix, nullptr);
    group->setParent(parentGO, false);
    group->rectTransform()->setPivot({ 0.5f, 0.5f });
    verticalList(group);
    engine::ui::Button* header = makePanelButton(group, namePostfix, buttonCaption);

    engine::SceneObject* rows = scene().createUiObject("dropPanel" + namePostfix, group);
    rows->rectTransform()->setPivot({ 0.5f, 0.5f });
    auto* layout = verticalList(rows);
    layout->setPadding({ .left = 50 });
    layout->setChildAlignment(engine::ui::TextAnchor::UpperLeft);
    auto* toggle = rows->addComponent<shell::ToggleActive>();
    // The listener holds a handle instead of the raw pointer, so a click that arrives after the
    // rows object is gone is ignored.
    header->onClick.addListener([toggle = engine::Handle<shell::ToggleActive>(toggle)] {
        if (toggle)
            toggle->ToggleActivePanel();
    });
    return rows;
}

engine::ui::Button* templateGlobalManager::addButtonToDropPanel(
    engine::SceneObject* dropPanelGO, const std::string& namePostfix, const std::string& buttonCaption)
{
    return makePanelButton(dropPanelGO, namePostfix, buttonCaption);
}

// Rebuilds the panel for one control: empties it, gathers the outputs named by the control's
// action block into one list per kind, then adds a drop panel for each kind that has rows. Without
// a panel set it does nothing.
void templateGlobalManager::getAssignmentOfControl(engine::SceneObject* GO)
{
    engine::SceneObject* panel = AssignmentContentPanel.get();
    if (!panel)
        return;
    for (engine::SceneObject* child : panel->children())
        child->destroy();

    // An unregistered object yields a default record, not null, so ctrl can be dereferenced. The
    // block may be null; the lists then stay empty and the text at the end is shown.
    const CtrlPtr ctrl = getControlData(GO);
    const BlockPtr block = getActionBlock(ctrl->actionBlockID);
    std::vector<Entry> axes, buttons, hats;
    std::vector<Keys> keys;
    std::vector<std::shared_ptr<networkLayer::action>> modified, texts;
    if (block && !block->children.empty()) {
        // Breadth first over the node lists, as the rows are listed.
        std::deque<const std::vector<std::unique_ptr<networkLayer::actionNode>>*> queue { &block->children };
        // The queue holds pointers to lists inside the block, which the local block pointer keeps
        // alive. Shallower actions are met first, and that decides the order of the keys, modified
        // keys and texts, which are not sorted later.
        while (!queue.empty()) {
            const auto* list = queue.front();
            queue.pop_front();
            for (const auto& node : *list) {
                if (!node)
                    continue;
                if (!node->children.empty())
                    queue.push_back(&node->children);
                for (const auto& a : node->actions) {
                    if (!a)
                        continue;
                    using networkLayer::joyCtrlMode;
                    using networkLayer::joyCtrlType;
                    if (a->jctrlMode == joyCtrlMode::VJOY) {
                        if (a->jctrlType == joyCtrlType::BUTTON) {
                            if (a->jbutton >= 1)
                                addUnique(buttons, { .joyid = a->joyid1, .jbutton = a->jbutton });
                        } else if (a->jctrlType == joyCtrlType::POV) {
                            // A POV action can carry a button as well. That button sits on joyid2
                            // while the POV uses joyid1, and it is taken up only when the POV
                            // number is at least 1.
                            if (a->povid >= 1) {
                                addUnique(hats, { .joyid = a->joyid1, .povid = a->povid });
                                if (a->jbutton >= 1)
                                    addUnique(buttons, { .joyid = a->joyid2, .jbutton = a->jbutton });
                            }
                        } else if (a->jctrlType == joyCtrlType::AXIS) {
                            // One axis action names up to three axes, each with its own joystick.
                            // With two different axes set and the third NULL_, two entries are
                            // added, which later become four rows.
                            for (auto [j, x] : { std::pair { a->joyid1, a->jaxis1 },
                                     std::pair { a->joyid2, a->jaxis2 }, std::pair { a->joyid3, a->jaxis3 } })
                                if (x != axis::NULL_)
                                    addUnique(axes, { .joyid = j, .jaxis = x });
                        }
                    } else if (a->jctrlMode == joyCtrlMode::KEYBOARD) {
                        // Rows keep their own copy: a later edit of the block swaps in a new one.
                        if (a->modifier1 != Keys::None)
                            modified.push_back(std::make_shared<networkLayer::action>(*a));
                        else if (a->key != Keys::None) {
                            // A plain key is listed once however many actions press it. Modified
                            // keys and texts are not compared, so a repeated one gets a row for
                            // each action.
                            if (std::find(keys.begin(), keys.end(), a->key) == keys.end())
                                keys.push_back(a->key);
                        } else if (!a->inputText.empty())
                            texts.push_back(std::make_shared<networkLayer::action>(*a));
                    }
                }
            }
        }
    }
    // The axis is an enumeration; sort through a plain copy of its number.
    std::stable_sort(axes.begin(), axes.end(), [](const Entry& a, const Entry& b) {
        return std::int64_t { a.joyid } * 1000 + static_cast<std::int64_t>(a.jaxis)
            < std::int64_t { b.joyid } * 1000 + static_cast<std::int64_t>(b.jaxis);
    });
    sortBy(buttons, &Entry::jbutton);
    sortBy(hats, &Entry::povid);

    const std::int32_t sender = ctrl->ID;
    bool any = false;
    std::int32_t row = 0;
    // Captures by reference, so it must not be kept beyond this call; the click action itself is
    // moved into the button. The row counter runs on across the groups, giving AssignRow0,
    // AssignRow1 and so on without repeats.
    auto addRow = [&](engine::SceneObject* rows, const std::string& caption, std::function<void()> click) {
        engine::ui::Button* b = addButtonToDropPanel(rows, "AssignRow" + std::to_string(row++), caption);
        b->onClick.addListener(std::move(click));
    };
    if (!axes.empty()) {
        engine::SceneObject* rows = nullptr;
        for (const Entry& e : axes) {
            const char* name = axisName(e.jaxis);
            if (!name)
                continue;
            // The group is made at the first axis that has a caption, so a list without captions
            // leaves no empty header, and any stays false.
            if (!rows)
                rows = addDropPanel(panel, "AssignAxisGroup", "Axis");
            const std::string base = "Joystick " + std::to_string(e.joyid) + " | Axis " + name;
            // An axis gets a plus and a minus row, which send 1 or 0 and then 0.5 on release. For
            // X on joystick 1 the captions are "Joystick 1 | Axis X+" and "Joystick 1 | Axis X-".
            for (float pressed : { 1.0f, 0.0f })
                addRow(rows, base + (pressed == 1.0f ? "+" : "-"), [e, pressed, sender] {
                    send(e.joyid, e.jaxis, pressed, pressed, sender);
                    releaseLater([e, sender] { send(e.joyid, e.jaxis, 0.5f, 0.5f, sender); });
                });
        }
        any = any || rows;
    }
    if (!buttons.empty()) {
        engine::SceneObject* rows = addDropPanel(panel, "AssignButtonGroup", "Buttons");
        for (const Entry& e : buttons)
            addRow(rows, "Joystick " + std::to_string(e.joyid) + " | Button " + std::to_string(e.jbutton),
                [e, sender] {
                    send(e.joyid, e.jbutton, true, sender);
                    releaseLater([e, sender] { send(e.joyid, e.jbutton, false, sender); });
                });
        any = true;
    }
    if (!hats.empty()) {
        engine::SceneObject* rows = addDropPanel(panel, "AssignButtonGroup", "POVs");
        for (const Entry& e : hats)
            addRow(rows, "Joystick " + std::to_string(e.joyid) + " | POV " + std::to_string(e.povid),
                [e, sender] {
                    // The explicit 32-bit integers matter: apart from the third argument this call
                    // has the same argument types as the button call above, and an integer in
                    // place of a bool is what sets the two apart.
                    send(e.joyid, e.povid, std::int32_t { 0 }, sender);
                    releaseLater([e, sender] { send(e.joyid, e.povid, std::int32_t { -1 }, sender); });
                });
        any = true;
    }
    if (!keys.empty()) {
        engine::SceneObject* rows = addDropPanel(panel, "AssignButtonGroup", "Keys");
        for (Keys k : keys)
            addRow(rows, networkLayer::keyToString(k), [k, sender] {
                send(k, true, sender);
                releaseLater([k, sender] { send(k, false, sender); });
            });
        any = true;
    }
    if (!modified.empty()) {
        engine::SceneObject* rows = addDropPanel(panel, "AssignButtonGroup", "Modified Keys");
        for (const auto& a : modified) {
            std::string caption
                = networkLayer::keyToString(a->key) + " + " + networkLayer::keyToString(a->modifier1);
            for (Keys m : { a->modifier2, a->modifier3, a->modifier4 })
                if (m != Keys::None)
                    caption += " + " + networkLayer::keyToString(m);
            // Press and release share one copy of the action through the pointer, so it lives
            // until the queued release has run, even if the panel is rebuilt in between.
            addRow(rows, caption, [a, sender] {
                send(a->key, a->modifier1, a->modifier2, a->modifier3, a->modifier4, true, sender);
                releaseLater([a, sender] {
                    send(a->key, a->modifier1, a->modifier2, a->modifier3, a->modifier4, false, sender);
                });
            });
        }
        any = true;
    }
    if (!texts.empty()) {
        engine::SceneObject* rows = addDropPanel(panel, "AssignButtonGroup", "Text");
        // A text goes out whole in one command, so there is no release to queue.
        for (const auto& a : texts)
            addRow(rows, a->inputText, [a, sender] { send(a->inputText, a->inputTextEOL, sender); });
        any = true;
    }
    if (any)
        return;

    engine::SceneObject* nothing = scene().createUiObject("AssignNothing", panel);
    nothing->rectTransform()->setPivot({ 0, 1 });
    nothing->addComponent<engine::ui::LayoutElement>()->setPreferredHeight(50);
    engine::SceneObject* textGO = scene().createUiObject("Text", nothing);
    auto* rt = textGO->rectTransform();
    rt->setAnchors({ 0, 0 }, { 1, 1 });
    rt->setPivot({ 0, 1 });
    rt->setOffsetMin({ 5, 0 });
    rt->setOffsetMax({ -5, 0 });
    auto* text = textGO->addComponent<engine::ui::Text>();
    if (auto font = fontSelector("Arial"))
        text->setFont(*font);
    text->setText("Nothing To Assign");
    text->setResizeTextForBestFit(true);
    text->setColor({ 0, 0, 0, 1 });
    textGO->addComponent<shell::UISkin>()->type = shell::UISkin::skinType::TEMPLATE_PANEL_TEXT;
}
