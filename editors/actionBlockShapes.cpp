// Recognising the default shapes of each control type's block.
#include "editors/actionBlockShapes.h"

namespace editors {

namespace {

using networkLayer::action;
using networkLayer::actionBlock;
using networkLayer::actionNode;
using networkLayer::actionTrigger;
using networkLayer::actionType;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;

// Gives null both for an index past the end and for an empty slot, so callers need just one check
// before using the node.
const actionNode* rootAt(const actionBlock& block, std::size_t i)
{
    return i < block.children.size() ? block.children[i].get() : nullptr;
}

// A leaf has no child slots at all; even an empty slot counts as a child here.
bool isLeaf(const actionNode& node)
{
    return node.children.empty();
}

// Null when the node has no action, has more than one, or has a single slot that is empty. The
// recognisers rely on this to turn down nodes that carry more than a simple row could show.
const action* onlyAction(const actionNode& node)
{
    return node.actions.size() == 1 ? node.actions[0].get() : nullptr;
}

// The first root of each of two triggers, walking the roots in order; a second root of
// either trigger spoils the match. Other triggers are passed over.
bool findTwoRoots(const actionBlock& block, actionTrigger firstTrigger, actionTrigger secondTrigger,
    int& first, int& second)
{
    // -1 marks a trigger not yet found and makes repeats detectable. The results are positions
    // among the roots, in whatever order they are stored: a release at 0 and a press at 1 give
    // first = 1 and second = 0 when the press is asked for first. After a failure, one of them may
    // already be set, so use them only when the result is true.
    first = second = -1;
    for (std::size_t i = 0; i < block.children.size(); ++i) {
        const actionNode* n = block.children[i].get();
        if (!n)
            return false;
        if (n->trigger == firstTrigger) {
            if (first >= 0)
                return false;
            first = static_cast<int>(i);
        } else if (n->trigger == secondTrigger) {
            if (second >= 0)
                return false;
            second = static_cast<int>(i);
        }
    }
    return first >= 0 && second >= 0;
}

RowEntry entry(std::string label, unsigned widgets)
{
    return { std::move(label), widgets };
}

// Ties a row to the actions it stands for. A place reads as root, child, action, with child -1
// meaning the root node itself, so { 0, -1, 0 } is the first action of the first root. An entry
// passed as {} stays at its default for that mode.
RowBlock row(std::vector<ActionPlace> actions, int level, RowEntry vjoy, RowEntry keyboard, RowEntry tarvic)
{
    RowBlock b;
    b.actions = std::move(actions);
    b.level = level;
    b.vjoy = std::move(vjoy);
    b.keyboard = std::move(keyboard);
    b.tarvic = std::move(tarvic);
    return b;
}

constexpr unsigned joyButton = JoystickWidget | ButtonWidget;
constexpr unsigned joyAxis = JoystickWidget | AxisWidget;

// Accepts three shapes: a lone press that sends text, a press and release pair for a key with
// modifiers, and a plain press and release pair. Each yields a single row, and anything else gives
// no layout.
std::optional<RecognisedLayout> buttonLike(const actionBlock& block)
{
    RecognisedLayout layout;
    if (block.children.size() == 1) {
        const actionNode* n = rootAt(block, 0);
        const action* a = n ? onlyAction(*n) : nullptr;
        if (!a || n->trigger != actionTrigger::PRESSED || !isLeaf(*n)
            || a->type != actionType::SEND_TEXT_INPUT
            || (a->jctrlMode != joyCtrlMode::KEYBOARD && a->jctrlMode != joyCtrlMode::TARVIC))
            return std::nullopt;
        // The two modes that can send text get different widgets: an end-of-line choice for the
        // keyboard, a tag for TARVIC. The joystick entry is left empty.
        layout.blocks.push_back(row({ { 0, -1, 0 } }, 1, {}, entry("Send Text", TextWidget | EOLWidget),
            entry("Send Text", TagWidget | TextWidget)));
        return layout;
    }
    if (block.children.size() != 2)
        return std::nullopt;
    int p = -1, r = -1;
    if (!findTwoRoots(block, actionTrigger::PRESSED, actionTrigger::RELEASED, p, r))
        return std::nullopt;
    // Dereferencing is fine without another null check, because findTwoRoots fails on an empty
    // root and returns true only when both positions are set.
    const actionNode& pn = *block.children[static_cast<std::size_t>(p)];
    const actionNode& rn = *block.children[static_cast<std::size_t>(r)];
    const action* P = onlyAction(pn);
    const action* R = onlyAction(rn);
    if (!P || !R || !isLeaf(pn) || !isLeaf(rn))
        return std::nullopt;
    // The press comes first in the row even if the block stores the release first; p = 1 and r = 0
    // give { 1, -1, 0 } and then { 0, -1, 0 }.
    const std::vector<ActionPlace> places { { p, -1, 0 }, { r, -1, 0 } };
    if (P->type == actionType::SEND_MODIFIED_KEY_PRESSED
        && R->type == actionType::SEND_MODIFIED_KEY_RELEASED) {
        // One row edits both actions, so they must agree on the key and all four modifiers;
        // otherwise the row could show only one of two differing settings.
        if (P->jctrlMode != joyCtrlMode::KEYBOARD || R->jctrlMode != joyCtrlMode::KEYBOARD || P->key != R->key
            || P->modifier1 != R->modifier1 || P->modifier2 != R->modifier2 || P->modifier3 != R->modifier3
            || P->modifier4 != R->modifier4)
            return std::nullopt;
        layout.blocks.push_back(
            row(places, 1, {}, entry("Key with modifiers", KeyWidget | ModifierWidget), {}));
        return layout;
    }
    if (P->type != actionType::SEND_PRESSED || R->type != actionType::SEND_RELEASED
        || P->jctrlMode != R->jctrlMode)
        return std::nullopt;
    // Only the fields that the shared mode uses are compared, so two joystick actions with
    // different keys still match. A mode outside these three leaves the flag false and is turned
    // down.
    bool same = false;
    switch (P->jctrlMode) {
    case joyCtrlMode::VJOY:
        same = P->joyid1 == R->joyid1 && P->jbutton == R->jbutton;
        break;
    case joyCtrlMode::KEYBOARD:
        same = P->key == R->key;
        break;
    case joyCtrlMode::TARVIC:
        same = P->EMTag1 == R->EMTag1;
        break;
    default:
        break;
    }
    if (!same)
        return std::nullopt;
    layout.blocks.push_back(row(
        places, 1, entry("Joy Button", joyButton), entry("Key", KeyWidget), entry("EM Button", TagWidget)));
    return layout;
}

// Builds one row per axis, yet each row points at the same action; the level from 1 to count tells
// them apart. A count of 1 gives plain "Joy Axis", a count of 3 gives "Joy Axis 1" to "Joy Axis
// 3". There is no keyboard entry.
std::optional<RecognisedLayout> axes(const actionBlock& block, int count)
{
    if (block.children.size() != 1)
        return std::nullopt;
    const actionNode* n = rootAt(block, 0);
    const action* a = n ? onlyAction(*n) : nullptr;
    if (!a || n->trigger != actionTrigger::VALUE_CHANGED || a->type != actionType::SEND_VALUE)
        return std::nullopt;
    RecognisedLayout layout;
    for (int level = 1; level <= count; ++level) {
        const std::string suffix = count == 1 ? "" : " " + std::to_string(level);
        layout.blocks.push_back(row({ { 0, -1, 0 } }, level, entry("Joy Axis" + suffix, joyAxis), {},
            entry("EM Axis" + suffix, TagWidget)));
    }
    return layout;
}

std::optional<RecognisedLayout> hat(const actionBlock& block)
{
    if (block.children.size() != 2)
        return std::nullopt;
    int v = -1, c = -1;
    if (!findTwoRoots(block, actionTrigger::VALUE_CHANGED, actionTrigger::POV_CENTER_CLICK, v, c))
        return std::nullopt;
    const actionNode& vn = *block.children[static_cast<std::size_t>(v)];
    const actionNode& cn = *block.children[static_cast<std::size_t>(c)];
    const action* V = onlyAction(vn);
    const action* C = onlyAction(cn);
    // The centre click must be a press with exactly one child node, which sends the release. The
    // child slot is checked here because it is dereferenced just below.
    if (!V || !isLeaf(vn) || V->type != actionType::SEND_VALUE || !C || C->type != actionType::SEND_PRESSED
        || cn.children.size() != 1 || !cn.children[0])
        return std::nullopt;
    const actionNode& c2n = *cn.children[0];
    const action* C2 = onlyAction(c2n);
    if (!C2 || !isLeaf(c2n) || c2n.trigger != actionTrigger::ALWAYS || C2->type != actionType::SEND_RELEASED)
        return std::nullopt;
    RecognisedLayout layout;
    // The first two rows share the value action and differ by level, 1 for the hat and 2 for high
    // speed. The centre row covers two actions at different depths: with c = 1 these are { 1, -1,
    // 0 } on the root and { 1, 0, 0 } on its child.
    layout.blocks.push_back(row(
        { { v, -1, 0 } }, 1, entry("Joy POV", JoystickWidget | POVWidget), {}, entry("EM POV", TagWidget)));
    layout.blocks.push_back(row({ { v, -1, 0 } }, 2, entry("Joy POV High speed", joyButton),
        entry("Key POV High speed", KeyWidget), entry("EM POV High speed", TagWidget)));
    layout.blocks.push_back(row({ { c, -1, 0 }, { c, 0, 0 } }, 1, entry("Joy POV Center", joyButton),
        entry("Key POV Center", KeyWidget), entry("EM POV Center", TagWidget)));
    return layout;
}

std::optional<RecognisedLayout> pad8(const actionBlock& block)
{
    if (block.children.size() != 9)
        return std::nullopt;
    // Root i must compare against equals[i - 1], so stored order matters here, unlike in the
    // shapes found by trigger. Roots 1 to 4 send presses and roots 5 to 8 the matching releases;
    // root 0 is counted but not examined.
    static constexpr std::int32_t equals[8] = { 1, 2, 3, 4, 11, 12, 13, 14 };
    for (std::size_t i = 1; i < 9; ++i) {
        const actionNode* n = rootAt(block, i);
        const action* a = n ? onlyAction(*n) : nullptr;
        if (!a || n->trigger != actionTrigger::VALUE_EQUALS_INT || n->equalsValue1 != equals[i - 1]
            || a->type != (i <= 4 ? actionType::SEND_PRESSED : actionType::SEND_RELEASED))
            return std::nullopt;
    }
    static const char* const directions[4] = { "Forward", "Left", "Backward", "Right" };
    RecognisedLayout layout;
    for (int d = 0; d < 4; ++d) {
        const std::string name = directions[d];
        // Pairs each press with the release four roots further on. Forward, d = 0, takes roots 1
        // and 5 with values 1 and 11; Right, d = 3, takes roots 4 and 8 with values 4 and 14.
        layout.blocks.push_back(
            row({ { d + 1, -1, 0 }, { d + 5, -1, 0 } }, 1, entry("Joy Button " + name, joyButton),
                entry("Key Button " + name, KeyWidget), entry("EM Button " + name, TagWidget)));
    }
    return layout;
}

std::optional<RecognisedLayout> mousePad(const actionBlock& block)
{
    if (block.children.size() != 4)
        return std::nullopt;
    int move = -1, press = -1, release = -1, scroll = -1;
    for (std::size_t i = 0; i < 4; ++i) {
        const actionNode* n = rootAt(block, i);
        if (!n)
            return std::nullopt;
        const int at = static_cast<int>(i);
        // Roots may come in any order. There are exactly four roots and four triggers to find, so
        // a repeated or foreign trigger leaves at least one position at -1, and the check after
        // the loop turns the block down.
        switch (n->trigger) {
        case actionTrigger::VALUE_CHANGED:
            move = at;
            break;
        case actionTrigger::PRESSED:
            press = at;
            break;
        case actionTrigger::RELEASED:
            release = at;
            break;
        case actionTrigger::MOUSE_SCROLL_CHANGED:
            scroll = at;
            break;
        default:
            break;
        }
    }
    if (move < 0 || press < 0 || release < 0 || scroll < 0)
        return std::nullopt;
    const action* M = onlyAction(*block.children[static_cast<std::size_t>(move)]);
    const action* P = onlyAction(*block.children[static_cast<std::size_t>(press)]);
    const action* S = onlyAction(*block.children[static_cast<std::size_t>(scroll)]);
    // The release node may hold several actions, and only the first is looked at; the other three
    // nodes must have exactly one.
    const auto& releaseActions = block.children[static_cast<std::size_t>(release)]->actions;
    const action* R = releaseActions.empty() ? nullptr : releaseActions[0].get();
    for (const action* a : { M, P, R, S })
        if (!a || a->jctrlMode != joyCtrlMode::TARVIC)
            return std::nullopt;
    RecognisedLayout layout;
    layout.blocks.push_back(row({ { move, -1, 0 } }, 1, {}, {}, entry("EM Mouse Move", TagWidget)));
    layout.blocks.push_back(
        row({ { press, -1, 0 }, { release, -1, 0 } }, 1, {}, {}, entry("EM Button Click", TagWidget)));
    layout.blocks.push_back(row({ { scroll, -1, 0 } }, 1, {}, {}, entry("EM Mouse Scroll", TagWidget)));
    return layout;
}

} // namespace

// Gives null when the mode is none of the three or when the row has nothing to offer for it. The
// pointer refers to a member of this block, so it must not outlive it.
const RowEntry* RowBlock::entryFor(joyCtrlMode mode) const
{
    const RowEntry* e = nullptr;
    switch (mode) {
    case joyCtrlMode::VJOY:
        e = &vjoy;
        break;
    case joyCtrlMode::KEYBOARD:
        e = &keyboard;
        break;
    case joyCtrlMode::TARVIC:
        e = &tarvic;
        break;
    default:
        break;
    }
    return e && e->has() ? e : nullptr;
}

action* actionAt(actionBlock& block, const ActionPlace& place)
{
    // Shares the bounds checks of the const overload. Casting const away is allowed because the
    // caller handed in a block it may change.
    return const_cast<action*>(actionAt(static_cast<const actionBlock&>(block), place));
}

// Follows a place to its action and gives null if any step leads outside the block or to an empty
// slot. Places are plain indexes, so after the block is edited they may lead to nothing or to a
// different action.
const action* actionAt(const actionBlock& block, const ActionPlace& place)
{
    if (place.root < 0 || static_cast<std::size_t>(place.root) >= block.children.size())
        return nullptr;
    const actionNode* node = block.children[static_cast<std::size_t>(place.root)].get();
    // A negative child keeps the root node itself. A child index past the end makes the node null,
    // which the next check catches.
    if (node && place.child >= 0)
        node = static_cast<std::size_t>(place.child) < node->children.size()
            ? node->children[static_cast<std::size_t>(place.child)].get()
            : nullptr;
    if (!node || place.action < 0 || static_cast<std::size_t>(place.action) >= node->actions.size())
        return nullptr;
    return node->actions[static_cast<std::size_t>(place.action)].get();
}

// Picks the recogniser by control type, so the same block can match for one type and not for
// another. No layout comes back for an unlisted type or for a block that departs from its type's
// shape.
std::optional<RecognisedLayout> recogniseShape(const actionBlock& block, ctrlType type)
{
    switch (type) {
    case ctrlType::BUTTON:
    case ctrlType::TOGGLE_BUTTON:
    case ctrlType::SAFETY_BUTTON:
    case ctrlType::MESH_HOLDER:
    case ctrlType::MULTI_SWITCH_POSITION:
        return buttonLike(block);
    case ctrlType::SLIDER_1D:
        return axes(block, 1);
    case ctrlType::SLIDER_2D:
    case ctrlType::ACCELERO:
        return axes(block, 2);
    case ctrlType::MULTI_AXIS_SLIDER:
        return axes(block, 3);
    case ctrlType::POV:
        return hat(block);
    case ctrlType::PAD8:
        return pad8(block);
    case ctrlType::MOUSE_PAD:
        return mousePad(block);
    default:
        return std::nullopt;
    }
}

} // namespace editors
