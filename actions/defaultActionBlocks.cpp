// actionBlock (actions/model/actionBlock.h), the ready-made block of a new control, and rebuilding a project
// block's setters.
#include "actions/IActionBlockHolder.h"
#include "actions/IJoystickAllocator.h"
#include "actions/ISelectorDialog.h"
#include "actions/model/actionBlock.h"
#include "actions/model/linearValueModifier.h"
#include "engine/Log.h"

namespace networkLayer {

namespace {

using controlBlock = IJoystickAllocator::controlBlock;

// These types share the layout built by buttonLike. createBasic asks twice: once to choose the
// builder and once to decide whether the keyboard picker opens. A type added here therefore
// bypasses the switch in createBasic and gets the picker as well.
bool isButtonLike(ctrlType CT)
{
    switch (CT) {
    case ctrlType::BUTTON:
    case ctrlType::TOGGLE_BUTTON:
    case ctrlType::SAFETY_BUTTON:
    case ctrlType::MESH_HOLDER:
    case ctrlType::MULTI_SWITCH_POSITION:
        return true;
    default:
        return false;
    }
}

// Of the button-like types, only these two also get a setter beside their press and release
// actions. The same test is used when the block is built and when a keyboard kind is chosen later,
// so both ways give a type the same set of parts.
bool followsItsButton(ctrlType CT)
{
    return CT == ctrlType::TOGGLE_BUTTON || CT == ctrlType::MULTI_SWITCH_POSITION;
}

// Building one default block: the block, its first root N1 with action A1, and the helpers
// the table of defaults is written in.
struct builder {
    std::shared_ptr<actionBlock> block = std::make_shared<actionBlock>();
    joyCtrlMode mod;
    // N1 and A1 point into objects that the block owns through unique_ptr. Adding more roots or
    // actions moves the owning pointers but not the objects, so both stay valid while the block
    // keeps them.
    actionNode* N1 = nullptr;
    action* A1 = nullptr;

    // The block starts with one root of trigger NONE holding one action of type NONE. Builders
    // that never call first() leave this placeholder in place, and keyboardActionKindChosen relies
    // on it as children[0] with actions[0].
    explicit builder(joyCtrlMode modArg)
        : mod(modArg)
    {
        N1 = root(actionTrigger::NONE);
        A1 = add(*N1, actionType::NONE);
    }
    actionNode* root(actionTrigger trigger)
    {
        block->children.push_back(std::make_unique<actionNode>());
        block->children.back()->trigger = trigger;
        return block->children.back().get();
    }
    // Only ownership is set here. The child's parentAN is filled by resetActionNodeParentHood,
    // which createBasic calls once the whole tree exists.
    actionNode* child(actionNode& parent, actionTrigger trigger)
    {
        parent.children.push_back(std::make_unique<actionNode>());
        parent.children.back()->trigger = trigger;
        return parent.children.back().get();
    }
    action* add(actionNode& node, actionType type)
    {
        node.actions.push_back(std::make_unique<action>());
        action* a = node.actions.back().get();
        a->type = type;
        // Each action made through the builder takes the mode of the block, so the layouts below
        // set only types and targets.
        a->jctrlMode = mod;
        return a;
    }
    // N1 takes the trigger and A1 the type.
    void first(actionTrigger trigger, actionType type)
    {
        N1->trigger = trigger;
        A1->type = type;
    }
    // The setters are stored by value, so the returned reference is good only until the next
    // addSetter call, which may reallocate the vector. Fill one setter completely before adding
    // another.
    setter& addSetter(setterType type, bool enabled)
    {
        block->setters.emplace_back();
        block->setters.back().type = type;
        block->setters.back().enableSetter = enabled;
        return block->setters.back();
    }
    void linearModifier(std::vector<std::unique_ptr<IValueModifier>>& list)
    {
        list.push_back(std::make_unique<linearValueModifier>());
    }
    // The result is empty when no allocator is registered, and the layouts also allow for a
    // shorter list than they asked for. Check the size before indexing it.
    static std::vector<controlBlock> reserve(std::int32_t buttons, std::int32_t axes, std::int32_t hats)
    {
        std::shared_ptr<IJoystickAllocator> allocator = IJoystickAllocator::instance.load();
        if (!allocator)
            return {};
        return allocator->getAndUseFirstUnusedJoyCtrl(buttons, axes, hats);
    }
};

void setButton(action& a, const controlBlock& B)
{
    a.jctrlType = joyCtrlType::BUTTON;
    a.joyid1 = B.joyid;
    a.jbutton = B.jbutton;
}

// The press goes into the placeholder root and the release into a second root. The silent flag
// matters for KEYBOARD only; a mode without a case keeps the placeholder unchanged.
void buttonLike(builder& b, ctrlType CT, bool silent)
{
    switch (b.mod) {
    case joyCtrlMode::VJOY: {
        const std::vector<controlBlock> r = builder::reserve(1, 0, 0);
        b.first(actionTrigger::PRESSED, actionType::SEND_PRESSED);
        b.A1->jctrlType = joyCtrlType::BUTTON;
        action* A2 = b.add(*b.root(actionTrigger::RELEASED), actionType::SEND_RELEASED);
        A2->jctrlType = joyCtrlType::BUTTON;
        // Without a reserved button the press and release nodes remain, with joyid1 and jbutton at
        // their default of 0, and no setter is added. With one, both actions must get the same
        // record, or the release would address another button than the press.
        if (!r.empty()) {
            setButton(*b.A1, r[0]);
            setButton(*A2, r[0]);
            // The setter watches the very button that the two actions drive.
            if (followsItsButton(CT)) {
                setter& s = b.addSetter(setterType::SET_VALUE_BUTTON, true);
                s.joyid1 = r[0].joyid;
                s.jbutton = r[0].jbutton;
            }
        }
        break;
    }
    case joyCtrlMode::TARVIC:
        b.first(actionTrigger::PRESSED, actionType::SEND_PRESSED);
        b.add(*b.root(actionTrigger::RELEASED), actionType::SEND_RELEASED);
        // No button is reserved in this mode, so the setter has no target yet and starts with
        // enableSetter false, unlike the VJOY one.
        if (followsItsButton(CT))
            b.addSetter(setterType::TARVIC_SET_VALUE_BUTTON, false);
        break;
    case joyCtrlMode::KEYBOARD:
        if (!silent)
            break; // the keyboard-kind picker fills it later
        b.first(actionTrigger::PRESSED, actionType::SEND_PRESSED);
        b.add(*b.root(actionTrigger::RELEASED), actionType::SEND_RELEASED);
        if (followsItsButton(CT))
            b.addSetter(setterType::KEYBOARD_KEY, false);
        break;
    default:
        break;
    }
}

// The curve on axis 1 is added in every mode, before the mode is looked at. In VJOY mode the
// action and its setter share one reserved axis, and the setter is left out when none came back.
void slider1D(builder& b)
{
    b.first(actionTrigger::VALUE_CHANGED, actionType::SEND_VALUE);
    b.linearModifier(b.block->modifiersAxis1);
    if (b.mod == joyCtrlMode::VJOY) {
        const std::vector<controlBlock> r = builder::reserve(0, 1, 0);
        if (!r.empty()) {
            b.A1->jctrlType = joyCtrlType::AXIS;
            b.A1->joyid1 = r[0].joyid;
            b.A1->jaxis1 = r[0].jaxis;
            setter& s = b.addSetter(setterType::SET_VALUE_AXIS, true);
            s.joyid1 = r[0].joyid;
            s.jaxis1 = r[0].jaxis;
        }
    } else if (b.mod == joyCtrlMode::TARVIC) {
        b.addSetter(setterType::TARVIC_SET_VALUE_AXIS, false);
    }
}

// Axes 1 to n of A1 from the reserved records; false when fewer came back.
bool takeAxes(action& a, const std::vector<controlBlock>& r, std::size_t n)
{
    // The size is tested before anything is written, so a short list leaves the action as it was.
    // With n = 3 and two records, neither of the two is used and the caller adds no setter.
    if (r.size() < n)
        return false;
    a.jctrlType = joyCtrlType::AXIS;
    // The tables turn the numbered fields into something the loop can index: k = 0 fills joyid1
    // and jaxis1, k = 2 fills joyid3 and jaxis3. n must not exceed 3.
    std::int32_t* joyids[3] = { &a.joyid1, &a.joyid2, &a.joyid3 };
    axis* axes[3] = { &a.jaxis1, &a.jaxis2, &a.jaxis3 };
    for (std::size_t k = 0; k < n; ++k) {
        *joyids[k] = r[k].joyid;
        *axes[k] = r[k].jaxis;
    }
    return true;
}

// All three pairs are copied whatever number was taken. After a two-axis reservation the third
// pair is still the action's default, joyid3 0 and axis::NULL_, so the setter names the same axes
// as the action and no more.
void axisSetterLike(setter& s, const action& a)
{
    s.joyid1 = a.joyid1;
    s.joyid2 = a.joyid2;
    s.joyid3 = a.joyid3;
    s.jaxis1 = a.jaxis1;
    s.jaxis2 = a.jaxis2;
    s.jaxis3 = a.jaxis3;
}

void slider2D(builder& b)
{
    b.first(actionTrigger::VALUE_CHANGED, actionType::SEND_VALUE);
    if (b.mod == joyCtrlMode::VJOY) {
        // Here the curves belong to VJOY mode only, whereas slider1D and tilt add theirs in every
        // mode.
        b.linearModifier(b.block->modifiersAxis1);
        b.linearModifier(b.block->modifiersAxis2);
        b.A1->jctrlMode = joyCtrlMode::VJOY;
        // The setter is added only after takeAxes has filled A1, because axisSetterLike copies its
        // axes from there.
        if (takeAxes(*b.A1, builder::reserve(0, 2, 0), 2))
            axisSetterLike(b.addSetter(setterType::SET_VALUE_AXIS, true), *b.A1);
    } else if (b.mod == joyCtrlMode::TARVIC) {
        b.addSetter(setterType::TARVIC_SET_VALUE_AXIS, false);
    }
}

// In VJOY mode this can reserve one hat and two separate buttons: one stored with the hat's own
// action, the other for the centre click. Each reservation is checked by itself, so a missing one
// drops only the parts that need it.
void hat(builder& b)
{
    if (b.mod != joyCtrlMode::VJOY && b.mod != joyCtrlMode::TARVIC)
        return;
    const bool joystick = b.mod == joyCtrlMode::VJOY;
    if (joystick) {
        const std::vector<controlBlock> h = builder::reserve(0, 0, 1);
        if (!h.empty()) {
            setter& S1 = b.addSetter(setterType::SET_VALUE_POV, true);
            S1.joyid1 = h[0].joyid;
            S1.povid = h[0].povid;
            b.A1->jctrlType = joyCtrlType::POV;
            b.A1->joyid1 = h[0].joyid;
            b.A1->povid = h[0].povid;
            // This button is asked for only once a hat is held. Its joystick goes into joyid2,
            // since joyid1 already names the hat's joystick and the two may differ.
            const std::vector<controlBlock> c1 = builder::reserve(1, 0, 0);
            if (!c1.empty()) {
                b.A1->joyid2 = S1.joyid2 = c1[0].joyid;
                b.A1->jbutton = S1.jbutton = c1[0].jbutton;
            }
        }
    }
    // first() changes only the trigger and the type, so the hat and button stored in A1 above
    // survive this call.
    b.first(actionTrigger::VALUE_CHANGED, actionType::SEND_VALUE);
    actionNode* N2 = b.root(actionTrigger::POV_CENTER_CLICK);
    N2->waitTicks = 12;
    action* A2 = b.add(*N2, actionType::SEND_PRESSED);
    // The release hangs below the press node as an ALWAYS child, instead of being a root with its
    // own RELEASED trigger as in buttonLike.
    action* A3 = b.add(*b.child(*N2, actionTrigger::ALWAYS), actionType::SEND_RELEASED);
    if (joystick) {
        const std::vector<controlBlock> c2 = builder::reserve(1, 0, 0);
        if (!c2.empty()) {
            // The press, the release and the setter all take this one record, which is reserved
            // apart from the button kept with the hat.
            setButton(*A2, c2[0]);
            setButton(*A3, c2[0]);
            setter& s = b.addSetter(setterType::SET_VALUE_BUTTON, true);
            s.joyid1 = c2[0].joyid;
            s.jbutton = c2[0].jbutton;
        }
    } else {
        b.addSetter(setterType::SET_VALUE_POV, true);
        b.addSetter(setterType::SET_VALUE_BUTTON, true);
    }
}

// Three axes are taken together or not at all, and no curves are added in any mode.
void multiAxis(builder& b)
{
    b.first(actionTrigger::VALUE_CHANGED, actionType::SEND_VALUE);
    if (b.mod == joyCtrlMode::VJOY) {
        if (takeAxes(*b.A1, builder::reserve(0, 3, 0), 3))
            axisSetterLike(b.addSetter(setterType::SET_VALUE_AXIS, true), *b.A1);
    } else if (b.mod == joyCtrlMode::TARVIC) {
        b.addSetter(setterType::TARVIC_SET_VALUE_AXIS, false);
    }
}

void tilt(builder& b)
{
    b.first(actionTrigger::VALUE_CHANGED, actionType::SEND_VALUE);
    b.linearModifier(b.block->modifiersAxis1);
    b.linearModifier(b.block->modifiersAxis2);
    // The result of takeAxes is not needed, because this layout has no setter that would depend on
    // it.
    if (b.mod == joyCtrlMode::VJOY)
        takeAxes(*b.A1, builder::reserve(0, 2, 0), 2);
}

// The placeholder root stays as it is, and eight roots follow it. The values 1 to 4 press and 11
// to 14 release, so a release value is its press value plus 10.
void pad8(builder& b)
{
    std::vector<action*> pressed, released;
    for (std::int32_t k = 1; k <= 4; ++k) {
        actionNode* n = b.root(actionTrigger::VALUE_EQUALS_INT);
        n->compareValue1 = true;
        n->equalsValue1 = k;
        pressed.push_back(b.add(*n, actionType::SEND_PRESSED));
    }
    for (std::int32_t k = 11; k <= 14; ++k) {
        actionNode* n = b.root(actionTrigger::VALUE_EQUALS_INT);
        n->compareValue1 = true;
        n->equalsValue1 = k;
        released.push_back(b.add(*n, actionType::SEND_RELEASED));
    }
    // In the other modes the eight nodes are complete but name no button.
    if (b.mod != joyCtrlMode::VJOY)
        return;
    const std::vector<controlBlock> r = builder::reserve(4, 0, 0);
    // Four buttons are needed together; with fewer, none of the actions gets one.
    if (r.size() < 4)
        return;
    for (std::size_t k = 0; k < 4; ++k) {
        // Both lists were filled in the same order, so index k pairs a press with its release: k =
        // 2 joins value 3 with value 13 on the button in r[2]. jctrlType needs no write, as BUTTON
        // is its default.
        pressed[k]->joyid1 = released[k]->joyid1 = r[k].joyid;
        pressed[k]->jbutton = released[k]->jbutton = r[k].jbutton;
    }
}

// The four events get a root each. Nothing is reserved and no setter is added, whatever the mode.
void mousePad(builder& b)
{
    b.first(actionTrigger::VALUE_CHANGED, actionType::SEND_VALUE);
    b.add(*b.root(actionTrigger::PRESSED), actionType::SEND_PRESSED);
    b.add(*b.root(actionTrigger::RELEASED), actionType::SEND_RELEASED);
    b.add(*b.root(actionTrigger::MOUSE_SCROLL_CHANGED), actionType::SEND_VALUE);
}

} // namespace

// Builds the block and returns it without adding it to the holder. For a keyboard button that is
// not silent, the returned block may still be the bare placeholder, since its content depends on
// the choice made in the picker.
std::shared_ptr<actionBlock> actionBlock::createBasic(
    ctrlType CT, joyCtrlMode mod, bool silent, std::function<void()> reload)
{
    builder b(mod);
    // The ID has to be set before the picker opens, because the callback finds the block again
    // through it.
    if (std::shared_ptr<IActionBlockHolder> holder = IActionBlockHolder::instance.load())
        b.block->ID = holder->getNewActionBlockID();
    else
        engine::logWarning("New action block: no project holds blocks; it keeps ID -1.");

    if (isButtonLike(CT)) {
        buttonLike(b, CT, silent);
    } else {
        switch (CT) {
        case ctrlType::SLIDER_1D:
            slider1D(b);
            break;
        case ctrlType::SLIDER_2D:
            slider2D(b);
            break;
        case ctrlType::POV:
            hat(b);
            break;
        case ctrlType::MULTI_AXIS_SLIDER:
            multiAxis(b);
            break;
        case ctrlType::ACCELERO:
            tilt(b);
            break;
        case ctrlType::GAUGE:
            // A gauge only shows a value, so it gets a setter alone and its root stays the
            // placeholder.
            if (mod == joyCtrlMode::VJOY)
                b.addSetter(setterType::SET_VALUE_AXIS, true);
            else if (mod == joyCtrlMode::TARVIC)
                b.addSetter(setterType::TARVIC_SET_VALUE_AXIS, true);
            break;
        case ctrlType::PAD8:
            pad8(b);
            break;
        case ctrlType::INVENTORY_BLOCKS:
            if (mod == joyCtrlMode::TARVIC)
                b.addSetter(setterType::INVENTORY_BLOCKS, true).EMTag1 = "Inventory";
            break;
        case ctrlType::MOUSE_PAD:
            mousePad(b);
            break;
        default:
            break;
        }
    }
    // This must come after the last node is added, since builder::child leaves the parent link
    // unset.
    b.block->resetActionNodeParentHood();

    // This condition has to match the KEYBOARD case in buttonLike that leaves the block empty. If
    // they drifted apart, a block would stay empty without a picker or be filled twice.
    if (isButtonLike(CT) && mod == joyCtrlMode::KEYBOARD && !silent) {
        std::shared_ptr<ISelectorDialog> picker = ISelectorDialog::instance.load();
        if (!picker) {
            engine::logWarning(
                "New keyboard control: no selector to choose its kind; its block stays empty.");
            return b.block;
        }
        // A weak pointer keeps a waiting picker from holding a removed block alive. It also lets
        // the callback compare object identity and not just the ID.
        std::weak_ptr<actionBlock> made = b.block;
        const std::int32_t ID = b.block->ID;
        picker->loadSelector(
            "Control type", { "Key", "Modified Key", "Text" },
            [made, ID, CT, reload = std::move(reload)](const std::vector<std::string>& chosen) {
                // The block may have left the project since (a reload, a removal, another
                // project under the same ID): then the choice has nowhere to go.
                std::shared_ptr<IActionBlockHolder> holder = IActionBlockHolder::instance.load();
                std::shared_ptr<actionBlock> current = holder ? holder->getActionBlock(ID) : nullptr;
                // An expired pointer locks to null, which cannot equal a non-null current, so a
                // vanished block and a replaced one are both caught by this comparison.
                if (!current || current != made.lock())
                    return;
                // The setter thread may be reading the project's block: fill a copy and swap it in.
                std::shared_ptr<actionBlock> filled = current->copy();
                keyboardActionKindChosen(*filled, CT, chosen);
                // An empty or unknown choice leaves the copy equal to the original, and the
                // project is then not updated. reload still runs in that case.
                if (!filled->sameBlock(*current))
                    holder->updateActionBlock(filled);
                if (reload)
                    reload();
            },
            ISelectorDialog::selectionMode::SINGLE);
    }
    return b.block;
}

// Turns the placeholder into the chosen kind by changing the given block directly, so callers
// should pass one that no other thread reads. A kind other than the three names below changes
// nothing.
void actionBlock::keyboardActionKindChosen(
    actionBlock& block, ctrlType CT, const std::vector<std::string>& chosen)
{
    // The references below need a first root with a first action, so anything less ends here.
    if (chosen.empty() || block.children.empty() || !block.children[0] || block.children[0]->actions.empty())
        return;
    actionNode& N1 = *block.children[0];
    action& A1 = *N1.actions[0];
    const std::string& kind = chosen[0];
    // Both key kinds have the same shape, a press root and a release root; this flag only selects
    // the plain or the modified pair of action types.
    const bool plain = kind == "Key";
    if (plain || kind == "Modified Key") {
        N1.trigger = actionTrigger::PRESSED;
        A1.type = plain ? actionType::SEND_PRESSED : actionType::SEND_MODIFIED_KEY_PRESSED;
        A1.jctrlMode = joyCtrlMode::KEYBOARD;
        auto N2 = std::make_unique<actionNode>();
        N2->trigger = actionTrigger::RELEASED;
        N2->actions.push_back(std::make_unique<action>());
        N2->actions.back()->type = plain ? actionType::SEND_RELEASED : actionType::SEND_MODIFIED_KEY_RELEASED;
        N2->actions.back()->jctrlMode = joyCtrlMode::KEYBOARD;
        // The release becomes a new root, so running this twice on one block would add a second
        // one.
        block.children.push_back(std::move(N2));
        if (followsItsButton(CT)) {
            block.setters.emplace_back();
            block.setters.back().type = setterType::KEYBOARD_KEY;
        }
    } else if (kind == "Text") {
        // Text is sent once on the press, so it needs no release node and gets no setter even for
        // a toggle button.
        N1.trigger = actionTrigger::PRESSED;
        A1.type = actionType::SEND_TEXT_INPUT;
        A1.jctrlMode = joyCtrlMode::KEYBOARD;
    }
}

// Returns false when no project is held or the ID is unknown, and true once the rebuilt block has
// been handed to the holder. There is no comparison first, so the update happens even if the
// setters come out the same.
bool actionBlock::resetBasicSettersInProject(std::int32_t ID, ctrlType CT)
{
    std::shared_ptr<IActionBlockHolder> holder = IActionBlockHolder::instance.load();
    std::shared_ptr<actionBlock> current = holder ? holder->getActionBlock(ID) : nullptr;
    if (!current)
        return false;
    // The work is done on a copy, so whoever reads the project's block meanwhile never sees its
    // setters half rebuilt.
    std::shared_ptr<actionBlock> rebuilt = current->copy();
    rebuilt->resetBasicSetters(CT);
    holder->updateActionBlock(rebuilt);
    return true;
}

} // namespace networkLayer
