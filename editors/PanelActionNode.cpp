// One row of the macro editor's chain: the wait, the action rows and their operations.
#include "editors/PanelActionNode.h"

#include "editors/PanelAction.h"
#include "editors/macroEditor.h"
#include "editors/macroEditorLayout.h"
#include "engine/Engine.h"
#include "engine/Rounding.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "shell/InputParsing.h"

#include <cmath>

namespace editors {

using networkLayer::action;

namespace {

// Edits one node of the chain in place, with a row object for each of its actions. loadControl has
// to run first: it stores the node and callbacks, wires the input and buttons, and ends in
// loadActions. Requests about the node itself go out through the stored callbacks; requests about
// an action change AN->actions here and then rebuild the action rows. The handlers that change
// something pass through live(), which also looks for a pending destroy on the row's parents,
// because a row may go together with an object above it.
bool pendingGone(const engine::SceneObject* o)
{
    for (; o; o = o->parent())
        if (o->isDestroyPending())
            return true;
    return false;
}

} // namespace

// The node pointer goes to the editor before anything is read through it, since the node may
// already be freed while the row still stands.
bool PanelActionNode::live() const
{
    macroEditor* e = parentME.get();
    return e && !pendingGone(object()) && e->holds(AN);
}

// Without an engine a tick counts as 0.02 s, so 5 ticks show as 100 ms.
double PanelActionNode::tickSeconds() const
{
    engine::Engine* e = object()->scene().engine();
    return e ? e->time().fixedDeltaTime() : 0.02;
}

void PanelActionNode::loadControl(networkLayer::actionNode* ANArg, networkLayer::ctrlType CTArg,
    NodeCallback addCallbackArg, NodeCallback removeCallbackArg, macroEditor* parentMEArg,
    NodeCallback moveUpCallbackArg, NodeCallback moveDownCallbackArg)
{
    AN = ANArg;
    CT = CTArg;
    addCallback = std::move(addCallbackArg);
    removeCallback = std::move(removeCallbackArg);
    moveUpCallback = std::move(moveUpCallbackArg);
    moveDownCallback = std::move(moveDownCallbackArg);
    parentME = engine::Handle<macroEditor>(parentMEArg);
    PM = shell::PrefabManager::PMStatic;
    engine::SceneObject& root = *object();
    InputFieldWaitTime = engine::Handle<engine::SceneObject>(root.findPart("InputFieldWaitTime"));
    InputFieldWaitTimeInputField = engine::Handle<engine::ui::InputField>(
        InputFieldWaitTime ? InputFieldWaitTime->getComponent<engine::ui::InputField>() : nullptr);
    PanelActionNodeActions = engine::Handle<engine::SceneObject>(root.findPart("PanelActionNodeActions"));
    engine::Handle<PanelActionNode> self(this);
    if (auto* f = InputFieldWaitTimeInputField.get()) {
        // Shown from 64 bits: a stored wait of any size reads back as the ticks it gives.
        const double ms
            = engine::roundHalfEven(tickSeconds() * static_cast<double>(AN ? AN->waitTicks : 0) * 1000.0);
        // At 0.02 s a tick, 2147483647 ticks are 42949672940 ms, more than 32 bits hold. Setting
        // the text without a notice keeps this first display from coming back as an edit.
        f->setTextWithoutNotify(shell::formatD(static_cast<std::int64_t>(ms)));
        f->onEndEdit.addListener([self](const std::string& text) {
            if (auto* r = self.get())
                r->waitTickChanged(text);
        });
    }
    // A part or button the template lacks is skipped, so the row still works with fewer buttons.
    // The listener holds a handle, not the row, and does nothing once the row is gone.
    auto bind = [&](const char* name, void (PanelActionNode::*h)()) {
        engine::SceneObject* part = root.findPart(name);
        if (auto* b = part ? part->getComponent<engine::ui::Button>() : nullptr)
            b->onClick.addListener([self, h] {
                if (auto* r = self.get())
                    macroEditor::guarded("Macro editor row", [&] { (r->*h)(); });
            });
    };
    bind("ButtonAddActionNode", &PanelActionNode::ButtonAddActionNodeClick);
    bind("ButtonRemoveActionNode", &PanelActionNode::ButtonRemoveActionNodeClick);
    bind("ButtonMoveUp", &PanelActionNode::ButtonMoveUpClick);
    bind("ButtonMoveDown", &PanelActionNode::ButtonMoveDownClick);
    bind("ButtonAddActionEmpty", &PanelActionNode::ButtonAddActionEmptyClick);
    // Comes last because it needs CT, PM, parentME and the actions panel set above.
    loadActions();
}

// Stores the typed milliseconds as whole ticks and writes back the time those ticks really give.
// Text that is no number, or a negative one, becomes 0 in the node and in the field.
void PanelActionNode::waitTickChanged(const std::string& text)
{
    if (!live())
        return;
    engine::ui::InputField* f = InputFieldWaitTimeInputField.get();
    const std::optional<std::int32_t> ms = shell::parseInt32(text);
    if (ms && *ms == 0) {
        AN->waitTicks = 0;
        return;
    }
    if (!ms || *ms < 0) {
        AN->waitTicks = 0;
        if (f)
            f->setTextWithoutNotify("0");
        return;
    }
    // Single precision, in this order, as the ticks were always counted.
    const float tick = static_cast<float>(tickSeconds());
    // With a tick of 0.02 s, 50 ms is 2.5 ticks; half goes to the even number, so 2 is stored and
    // the field then shows 40.
    const float ticks = engine::roundHalfEven(static_cast<float>(*ms) / tick / 1000.0f);
    // The float constant rounds to 2147483648, one past the largest 32-bit value, so the cap must
    // come before the cast, which is undefined from there on.
    AN->waitTicks = ticks >= 2147483647.0f ? 2147483647 : static_cast<std::int32_t>(ticks);
    if (f) {
        const double shown
            = engine::roundHalfEven(tickSeconds() * static_cast<double>(AN->waitTicks) * 1000.0);
        f->setTextWithoutNotify(shell::formatD(static_cast<std::int64_t>(shown)));
    }
}

void PanelActionNode::ButtonAddActionNodeClick()
{
    if (live() && addCallback)
        addCallback(AN);
}

void PanelActionNode::ButtonRemoveActionNodeClick()
{
    if (live() && removeCallback)
        removeCallback(AN);
}

void PanelActionNode::ButtonMoveUpClick()
{
    if (live() && moveUpCallback)
        moveUpCallback(AN);
}

void PanelActionNode::ButtonMoveDownClick()
{
    if (live() && moveDownCallback)
        moveDownCallback(AN);
}

void PanelActionNode::ButtonAddActionEmptyClick()
{
    // Null matches no action, so AddAction puts the new one at the front; this also serves a node
    // without actions.
    AddAction(nullptr);
}

// Compares addresses and reads nothing through AC, so a pointer to an action already erased just
// gives -1.
std::int32_t PanelActionNode::indexOf(const action* AC) const
{
    if (!AN || !AC)
        return -1;
    for (std::size_t i = 0; i < AN->actions.size(); ++i)
        if (AN->actions[i].get() == AC)
            return static_cast<std::int32_t>(i);
    return -1;
}

void PanelActionNode::AddAction(action* AC)
{
    if (!live())
        return;
    macroEditor* e = parentME.get();
    std::size_t total = 0;
    if (e && e->AB) {
        std::vector<action*> all;
        e->AB->getAllActions(all);
        total = all.size();
    }
    // The limit counts the actions of the whole block, not of this node, so a short node can be
    // refused too.
    if (total + 1 > networkLayer::actionNode::maxActions) {
        engine::logWarning("Macro editor: a new action refused: the block holds as many actions as it may.");
        return;
    }
    const std::int32_t at = indexOf(AC);
    // A new action goes right after the one that asked: index 2 inserts at 3, and -1 inserts at 0.
    // The vector moves its owning pointers, not the actions, so the addresses of the others stay
    // valid.
    AN->actions.insert(AN->actions.begin() + (at < 0 ? 0 : at + 1), std::make_unique<action>());
    loadActions();
}

void PanelActionNode::removeAction(action* AC)
{
    if (!live())
        return;
    const std::int32_t at = indexOf(AC);
    if (at < 0)
        return;
    // Erasing frees the action, so AC must not be used below this line.
    AN->actions.erase(AN->actions.begin() + at);
    loadActions();
}

void PanelActionNode::moveUpAction(action* AC)
{
    if (!live())
        return;
    const std::int32_t at = indexOf(AC);
    if (at <= 0)
        return;
    // Swaps the owning pointers, so both actions keep their addresses and contents. The first
    // action has nowhere to go and was turned away above.
    std::swap(AN->actions[at], AN->actions[at - 1]);
    loadActions();
}

void PanelActionNode::moveDownAction(action* AC)
{
    if (!live())
        return;
    const std::int32_t at = indexOf(AC);
    if (at < 0 || at + 1 >= static_cast<std::int32_t>(AN->actions.size()))
        return;
    std::swap(AN->actions[at], AN->actions[at + 1]);
    loadActions();
}

// Rebuilds the action rows from AN->actions after a change of the list. Old rows are destroyed and
// new ones made in list order, while the button for adding to the front stays in the panel.
void PanelActionNode::loadActions()
{
    engine::SceneObject* panel = PanelActionNodeActions.get();
    if (!panel || !AN)
        return;
    for (engine::SceneObject* c : panel->children())
        if (c->name() != "ButtonAddActionEmpty")
            c->destroy();
    shell::PrefabManager* prefabs = PM.get();
    if (!prefabs || !prefabs->PanelAction) {
        if (!AN->actions.empty())
            engine::logWarning("Macro editor: no template for the action rows.");
        return;
    }
    engine::Handle<PanelActionNode> self(this);
    // Wraps a member operation for the action rows: the call comes back through a handle, so an
    // action row that outlives this one does nothing, and it runs inside the editor's guard.
    auto op = [self](void (PanelActionNode::*h)(action*)) {
        return [self, h](action* AC) {
            if (auto* r = self.get())
                macroEditor::guarded("Macro editor row", [&] { (r->*h)(AC); });
        };
    };
    for (const auto& a : AN->actions) {
        engine::SceneObject* rowObject = prefabs->PanelAction.instantiate(object()->scene());
        auto* row = rowObject ? rowObject->getComponent<PanelAction>() : nullptr;
        if (!row) {
            if (rowObject)
                rowObject->destroy();
            return;
        }
        row->loadControl(a.get(), CT, op(&PanelActionNode::AddAction), op(&PanelActionNode::removeAction),
            parentME.get(), op(&PanelActionNode::moveUpAction), op(&PanelActionNode::moveDownAction));
        rowObject->setParent(panel, false);
        rowObject->setAsLastSibling();
    }
    macroLayout::stackRows(*panel, 0);
    // The row's height depends on the number of actions, so it is set after the rows are made and
    // before the editor fits its content to it.
    if (auto* le = getComponent<engine::ui::LayoutElement>())
        le->setPreferredHeight(static_cast<float>(macroLayout::nodeRowHeight(AN->actions.size())));
    if (macroEditor* e = parentME.get())
        e->fitContent();
}

} // namespace editors
