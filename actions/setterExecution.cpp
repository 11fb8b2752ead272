// setter (actions/model/setter.h) and actionBlock, applying server feedback: a setter gathers a batch and
// queues one main-thread step per control.
#include "actions/IActionControls.h"
#include "actions/IUpdatable.h"
#include "actions/actionServices.h"
#include "actions/model/actionBlock.h"
#include "actions/model/setter.h"
#include "actions/model/setterBatchIndex.h"
#include "connection/MarkupCount.h"
#include "documents/UpdatableArgs.h"
#include "documents/UpdateInventory.h"
#include "documents/base/ValueForms.h"
#include "engine/Log.h"
#include "link/multiThreadManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_map>

namespace networkLayer {

namespace {

// Room for an update of 100,000 items in the short form, or some 40,000 written in full.
constexpr std::size_t maxInventoryUpdateNodes = 1'000'000;

// Gives none for NaN or infinity where the setterCommand reader gives 0, so the caller can skip
// the value and leave the axis unfilled. It is needed because EMValue stays raw text when a
// command is decoded, and its numbers are not checked until here.
std::optional<float> finiteFloat(std::string_view text)
{
    std::optional<float> v = documents::parseFloat(text);
    if (v && !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// One update of one control, resolved when it runs on the main thread.
struct applySetterOnMainThread {
    // The step holds a handle and its own copy of the arguments, because it runs later than the
    // code that queued it and must not refer to that code's locals.
    engine::Handle<engine::SceneObject> GO;
    updatableComponent component;
    UpdatableArgs U;
    bool silent;
    bool multiSwitchPosition;

    void operator()()
    {
        // The control may have gone since the batch was gathered (removed, or a project
        // reloaded): its handle then reads empty and nothing is updated.
        engine::SceneObject* object = GO.get();
        if (!object)
            return;
        // Looked up when the step runs, not when it is queued; the shared pointer keeps the
        // controls alive for the length of the update.
        std::shared_ptr<IActionControls> controls = actionServices::controls();
        if (!controls)
            return;
        try {
            // The position comes from the scene as it is now, so a change of order since queuing
            // is respected. It counts from 1: a sibling index of 0 gives position 1.
            if (multiSwitchPosition)
                U.updateInt1 = object->siblingIndex() + 1;
            IUpdatable* target = controls->updatableIn(*object, component);
            if (!target)
                return;
            if (silent)
                target->SilentUpdate(U);
            else
                target->NoisyUpdate(U);
        } catch (const std::exception& e) {
            // The exception ends here, so one failing control costs a log line and does not escape
            // into whatever runs the queued steps.
            engine::logError(std::string("Setter update of a control failed: ") + e.what());
        }
    }
};

} // namespace

// Passing no candidate list means that every command from `from` on is examined.
bool setter::gather(
    const setterBatch& SCList, std::size_t from, const actionBlock& parentAB, setterArgs& A) const
{
    return gather(SCList, from, parentAB, A, nullptr);
}

// Rebuilds A from the commands that match this setter and tells whether there were any. Later
// matches overwrite earlier ones: a button sent as on at position 0 and off at position 3 leaves
// status false and countedAt {0, 3}. sendingCtrlIDs and countedAt grow together, so equal indexes
// describe the same command.
bool setter::gather(const setterBatch& SCList, std::size_t from, const actionBlock& parentAB, setterArgs& A,
    const std::vector<std::uint32_t>* positions) const
{
    // Every position from `from` on, or only the given candidates among them, in batch order.
    auto forEach = [&](auto&& visit) {
        // A null list and an empty list differ: null visits the whole rest of the batch, empty
        // visits nothing.
        if (!positions) {
            for (std::size_t i = from; i < SCList.size(); ++i)
                visit(i);
            return;
        }
        // The binary search needs the candidates in ascending order. With candidates {2, 5, 9} and
        // from = 6, only position 9 is visited.
        for (auto it = std::lower_bound(positions->begin(), positions->end(), from); it != positions->end();
             ++it)
            if (*it < SCList.size())
                visit(static_cast<std::size_t>(*it));
    };
    // A starts fresh so that nothing from an earlier call remains. The flag starts as silent
    // because it is a conjunction: a single counted noisy command makes the whole result noisy,
    // and count() never sets it back.
    A = setterArgs();
    A.silentUpdate = true;
    bool matched = false;
    auto count = [&](const setterCommand& C, std::size_t at) {
        if (!C.silentUpdate)
            A.silentUpdate = false;
        A.sendingCtrlIDs.push_back(C.sendingCtrlID);
        A.countedAt.push_back(at);
        matched = true;
    };
    // A hat setter also takes its centre button from the batch, once, when a hat command of
    // its own was found.
    bool hatSeen = false;

    // First pass, over the commands of the setter's own type; null entries are skipped. A `break`
    // in the switch ends the work on one command only, and the pass goes on with the next.
    forEach([&](std::size_t i) {
        if (!SCList[i] || SCList[i]->type != type)
            return;
        const setterCommand& C = *SCList[i];
        A.type = type;
        switch (type) {
        case setterType::SET_VALUE_BUTTON:
            if (C.joyid == joyid1 && C.jbutton == jbutton) {
                A.joyid1 = joyid1;
                A.jbutton = jbutton;
                A.status = C.status;
                count(C, i);
            }
            break;
        case setterType::SET_VALUE_AXIS: {
            // The arrays line up the three axis slots by index k. Slots are tested independently,
            // so a command that matches two of them fills both and is counted twice. A slot that
            // nothing matches keeps the values of a fresh setterArgs.
            const std::int32_t joyids[3] = { joyid1, joyid2, joyid3 };
            const axis axes[3] = { jaxis1, jaxis2, jaxis3 };
            const bool original[3] = { useOriginalValue1, useOriginalValue2, useOriginalValue3 };
            std::int32_t* Ajoy[3] = { &A.joyid1, &A.joyid2, &A.joyid3 };
            axis* Aaxis[3] = { &A.jaxis1, &A.jaxis2, &A.jaxis3 };
            float* Avalue[3] = { &A.floatValue1, &A.floatValue2, &A.floatValue3 };
            for (int k = 0; k < 3; ++k)
                if (C.joyid == joyids[k] && C.jaxis == axes[k]) {
                    *Ajoy[k] = joyids[k];
                    *Aaxis[k] = axes[k];
                    *Avalue[k] = original[k] ? C.originalValue : C.value;
                    count(C, i);
                }
            break;
        }
        case setterType::SET_VALUE_POV:
            if (C.joyid == joyid1 && C.povid == povid) {
                A.joyid1 = joyid1;
                A.povid = povid;
                A.pov = C.pov;
                count(C, i);
                hatSeen = true;
            }
            break;
        case setterType::TARVIC_SET_VALUE_BUTTON:
            if (C.EMTag == EMTag1)
                if (std::optional<bool> on = documents::parseBool(C.EMValue)) {
                    A.status = *on;
                    A.EMTag1 = EMTag1;
                    count(C, i);
                }
            break;
        case setterType::TARVIC_SET_VALUE_AXIS: {
            const std::string* tags[3] = { &EMTag1, &EMTag2, &EMTag3 };
            const bool original[3] = { useOriginalValue1, useOriginalValue2, useOriginalValue3 };
            std::string* Atag[3] = { &A.EMTag1, &A.EMTag2, &A.EMTag3 };
            float* Avalue[3] = { &A.floatValue1, &A.floatValue2, &A.floatValue3 };
            for (int k = 0; k < 3; ++k) {
                if (C.EMTag != *tags[k])
                    continue;
                // Two parts are required even if only one is used. A slot with its
                // useOriginalValue flag set takes the second part as it stands; otherwise the
                // first part is taken and converted below.
                const std::vector<std::string_view> parts = documents::splitDropEmpty(C.EMValue, ';');
                if (parts.size() < 2)
                    continue;
                std::optional<float> v = finiteFloat(original[k] ? parts[1] : parts[0]);
                // Goes on to the next slot instead of leaving, because another slot with the same
                // tag may use the other part, which can still be good.
                if (!v)
                    continue;
                if (!original[k]) {
                    // The block does the conversion separately for each axis, so the slot number
                    // picks the function. The joystick case above has no such step: it takes value
                    // or originalValue directly from the command.
                    v = k == 0   ? parentAB.estimateOriginalValueOnAxis1(*v)
                        : k == 1 ? parentAB.estimateOriginalValueOnAxis2(*v)
                                 : parentAB.estimateOriginalValueOnAxis3(*v);
                }
                *Avalue[k] = *v;
                *Atag[k] = *tags[k];
                count(C, i);
            }
            break;
        }
        case setterType::TARVIC_SET_VALUE_POV:
            if (C.EMTag == EMTag1) {
                if (std::optional<std::int32_t> hat = documents::parseInt(C.EMValue)) {
                    A.pov = *hat;
                    A.EMTag1 = EMTag1;
                    count(C, i);
                }
                // Set even when the hat number did not parse, so the centre button is still looked
                // for; the setter then matches only if that button does.
                hatSeen = true;
            }
            break;
        case setterType::KEYBOARD_KEY:
            if (C.key == key) {
                A.key = key;
                A.status = C.status;
                count(C, i);
            }
            break;
        case setterType::KEYBOARD_TEXT:
            if (C.inputText == inputText) {
                A.inputText = inputText;
                A.inputTextEOL = inputTextEOL;
                count(C, i);
            }
            break;
        case setterType::KEYBOARD_MODIFIED_KEY:
            if (C.key == key && C.modifier1 == modifier1) {
                A.key = key;
                A.modifier1 = modifier1;
                A.status = C.status;
                count(C, i);
            }
            break;
        case setterType::INVENTORY_BLOCKS: {
            if (C.EMTag != EMTag1)
                break;
            // An attribute may carry a document of any length, so its tree is bounded before
            // it is built, as a received block's is.
            if (commands::countNodes(C.EMValue, maxInventoryUpdateNodes) > maxInventoryUpdateNodes) {
                // Only this one command is given up; updates gathered before it stay, and later
                // ones are still examined.
                engine::logWarning("An inventory update was dropped: it holds more than "
                    + std::to_string(maxInventoryUpdateNodes) + " XML nodes.");
                break;
            }
            pugi::xml_document document;
            if (!document.load_string(C.EMValue.c_str()))
                break;
            std::unique_ptr<UpdateInventory> update = UpdateInventory::FromXml(&document);
            if (!update) {
                engine::logWarning("Decode failed!");
                break;
            }
            // A.ui ends up as the last update, while the list keeps all of them in batch order.
            // Unlike a button or axis value, an earlier inventory update is not replaced by a
            // later one.
            A.ui = std::move(update);
            A.inventoryUpdates.push_back(A.ui);
            A.EMTag1 = EMTag1;
            // The silent flag is left alone: an inventory always shows its update silently.
            A.sendingCtrlIDs.push_back(C.sendingCtrlID);
            A.countedAt.push_back(i);
            matched = true;
            break;
        }
        default:
            // NEVER, and a type we do not know, which no command can serve.
            break;
        }
    });

    // A second pass finds the button whether it came before or after the hat: with the button at 0
    // and the hat at 1, both are used. A button command alone does not wake a hat setter. If
    // candidates are given, the button's position must be among them, as this pass visits no
    // others.
    if (hatSeen) {
        const bool joystick = type == setterType::SET_VALUE_POV;
        const setterType button
            = joystick ? setterType::SET_VALUE_BUTTON : setterType::TARVIC_SET_VALUE_BUTTON;
        forEach([&](std::size_t i) {
            if (!SCList[i] || SCList[i]->type != button)
                return;
            const setterCommand& B = *SCList[i];
            if (joystick) {
                // The button has its own device field, joyid2, next to the hat's joyid1, so the
                // two may sit on different devices. The tag variant likewise uses EMTag2 beside
                // EMTag1.
                if (B.joyid == joyid2 && B.jbutton == jbutton) {
                    A.jbutton = jbutton;
                    A.status = B.status;
                    count(B, i);
                }
            } else if (B.EMTag == EMTag2) {
                if (std::optional<bool> on = documents::parseBool(B.EMValue)) {
                    A.status = *on;
                    A.EMTag2 = EMTag2;
                    count(B, i);
                }
            }
        });
    }
    return matched;
}

// Gathers the batch once for all controls of this setter, then looks for commands that a control
// on this device caused itself. Controls without such an echo share the first result; each of the
// others gets a second gathering that starts behind its last echo.
void setter::checkAndExecute(const setterBatch& SCList,
    const std::vector<setterControl>& listOfControlUsingAC, const actionBlock& parentAB,
    const std::optional<asio::ip::address>& localAddress, const setterBatchIndex* index) const
{
    if (!enableSetter || listOfControlUsingAC.empty())
        return;
    std::vector<std::uint32_t> candidates;
    if (index)
        candidates = index->candidates(*this);
    // Points at the local vector, which must outlive both uses of gather below. An index that
    // finds nothing gives an empty list and so no match, not a search of the whole batch.
    const std::vector<std::uint32_t>* positions = index ? &candidates : nullptr;
    setterArgs A;
    if (!gather(SCList, 0, parentAB, A, positions))
        return;

    // A control's own echoes among the commands counted: the last one per control. What a
    // control sent itself is older than what it shows, but a later command from anyone is news.
    std::unordered_map<std::int32_t, std::size_t> lastOwnEcho;
    // Without a local address no command can be recognised as an echo, and every control receives
    // the full result.
    if (localAddress)
        for (std::size_t at : A.countedAt) {
            const setterCommand& C = *SCList[at];
            // The address is present at this point, so a command whose origin is unknown compares
            // unequal and is treated as news.
            if (C.updatedFrom == localAddress) {
                auto [it, fresh] = lastOwnEcho.try_emplace(C.sendingCtrlID, at);
                // The maximum is needed because countedAt is not always ascending: a hat setter
                // adds its button positions after the hat positions, for instance {4, 1}.
                if (!fresh && at > it->second)
                    it->second = at;
            }
        }

    // Suppose control 7 caused the command at position 2 and others caused those at 0 and 3.
    // Control 7 is then given only what position 3 says, while a control without an echo gets all
    // three combined. Had position 2 been the last match, control 7 would be left alone.
    for (const setterControl& ctrl : listOfControlUsingAC) {
        auto echo = lastOwnEcho.find(ctrl.ID);
        if (echo == lastOwnEcho.end()) {
            execute(ctrl, A);
            continue;
        }
        // A separate object, since A must stay intact for the controls still to come.
        setterArgs after;
        if (gather(SCList, echo->second + 1, parentAB, after, positions))
            execute(ctrl, after);
    }
}

// Turns the gathered values into update arguments for one control. The setter type and the control
// type together choose the component to update; a pair that is not served leaves it empty and
// nothing is queued.
void setter::execute(const setterControl& ctrl, const setterArgs& A) const
{
    if (!enableSetter)
        return;
    UpdatableArgs U;
    std::optional<updatableComponent> component;
    bool multiSwitch = false;
    const ctrlType CT = ctrl.type;
    const bool toggleOrPosition = CT == ctrlType::TOGGLE_BUTTON || CT == ctrlType::MULTI_SWITCH_POSITION;
    // Shared by the on/off cases. For a multi-switch position only the flag is set here; its
    // number is filled in when the step runs.
    auto buttonTarget = [&] {
        U.updateBool1 = A.status;
        multiSwitch = CT == ctrlType::MULTI_SWITCH_POSITION;
        component = multiSwitch ? updatableComponent::MultiSwitchRenderer
                                : updatableComponent::toggleButtonExtendedFunctions;
    };
    // gather writes a target field only for a slot that a command matched, so comparing A with the
    // setter's own fields tells which slots carry a value. An unfilled slot compares equal only if
    // the setter's field holds the same as a fresh setterArgs.
    const bool axis1 = A.joyid1 == joyid1 && A.jaxis1 == jaxis1;
    const bool axis2 = A.joyid2 == joyid2 && A.jaxis2 == jaxis2;
    const bool axis3 = A.joyid3 == joyid3 && A.jaxis3 == jaxis3;
    const bool tag1 = A.EMTag1 == EMTag1;
    const bool tag2 = A.EMTag2 == EMTag2;
    const bool tag3 = A.EMTag3 == EMTag3;
    auto hat = [&] {
        U.updateInt1 = A.pov;
        // The division is done in integers before the cast, so the remainder is dropped: 4500
        // gives 45 and 9050 gives 90. Every negative position becomes exactly -1, while updateInt1
        // keeps the original number.
        U.updateFloat1 = A.pov < 0 ? -1.0f : static_cast<float>(A.pov / 100);
        U.updateBool1 = A.status;
        component = updatableComponent::POV;
    };

    switch (type) {
    case setterType::SET_VALUE_BUTTON:
        if (toggleOrPosition && A.joyid1 == joyid1 && A.jbutton == jbutton)
            buttonTarget();
        break;
    case setterType::TARVIC_SET_VALUE_BUTTON:
        if (toggleOrPosition && tag1)
            buttonTarget();
        break;
    case setterType::KEYBOARD_KEY:
        if (toggleOrPosition && A.key == key)
            buttonTarget();
        break;
    case setterType::KEYBOARD_MODIFIED_KEY:
        if (toggleOrPosition && A.key == key && A.modifier1 == modifier1)
            buttonTarget();
        break;
    case setterType::KEYBOARD_TEXT:
        // Text feedback reaches toggle buttons only; a multi-switch position is not served here.
        if (CT == ctrlType::TOGGLE_BUTTON && A.inputText == inputText && A.inputTextEOL == inputTextEOL)
            buttonTarget();
        break;
    case setterType::SET_VALUE_AXIS:
    case setterType::TARVIC_SET_VALUE_AXIS: {
        const bool joystick = type == setterType::SET_VALUE_AXIS;
        const bool m1 = joystick ? axis1 : tag1;
        const bool m2 = joystick ? axis2 : tag2;
        const bool m3 = joystick ? axis3 : tag3;
        if (CT == ctrlType::SLIDER_1D && m1) {
            U.updateFloat1 = A.floatValue1;
            component = updatableComponent::sliderExtendedFunctions;
        } else if (CT == ctrlType::SLIDER_2D) {
            // Each axis is copied on its own, so an update of one leaves the other argument as
            // UpdatableArgs created it.
            if (m1)
                U.updateFloat1 = A.floatValue1;
            if (m2)
                U.updateFloat2 = A.floatValue2;
            component = updatableComponent::Slider2D;
        } else if (CT == ctrlType::MULTI_AXIS_SLIDER && (joystick ? (m1 || m2 || m3) : (m1 && m2 && m3))) {
            // With joystick axes one matching slot is enough to get here; with tags all three must
            // compare equal.
            if (m1)
                U.updateFloat1 = A.floatValue1;
            if (m2)
                U.updateFloat2 = A.floatValue2;
            if (m3)
                U.updateFloat3 = A.floatValue3;
            component = updatableComponent::MultiAxisSlider;
        } else if (CT == ctrlType::GAUGE && m1) {
            U.updateFloat1 = A.floatValue1;
            component = updatableComponent::GaugesExtendedFunc;
        }
        break;
    }
    case setterType::SET_VALUE_POV:
        if (CT == ctrlType::POV && A.joyid1 == joyid1 && A.povid == povid)
            hat();
        break;
    case setterType::TARVIC_SET_VALUE_POV:
        if (CT == ctrlType::POV && tag1)
            hat();
        break;
    case setterType::INVENTORY_BLOCKS:
        // Any control may hold an inventory widget; the step skips one that holds none.
        if (tag1) {
            U.updateInventory = A.ui;
            component = updatableComponent::inventoryBlock;
        }
        break;
    default:
        break;
    }
    // Reached without a component when the pair does not fit, such as an axis setter on a toggle
    // button.
    if (!component)
        return;
    multiThreadManager* queues = actionServices::workQueues();
    if (!queues)
        return;
    if (type == setterType::INVENTORY_BLOCKS) {
        // One step per update, queued in batch order, so the main thread applies them as
        // they arrived. An inventory always shows its updates silently.
        std::vector<std::shared_ptr<UpdateInventory>> updates = A.inventoryUpdates;
        // A caller may pass arguments that have only `ui` filled; that single update is then
        // queued in the same way. The list is a copy because A is const and shared between
        // controls, and the loop below moves the pointers out.
        if (updates.empty())
            updates.push_back(A.ui);
        for (std::shared_ptr<UpdateInventory>& update : updates) {
            // U is reused for each update and copied into the step, so steps already queued keep
            // their own pointer.
            U.updateInventory = std::move(update);
            queues->enqueueActionOnMainThread(
                applySetterOnMainThread { ctrl.GO, *component, U, true, false });
        }
        return;
    }
    // Here one step carries the combined result of all matching commands, and it is silent only if
    // every one of them was. U may be moved because this is its last use.
    queues->enqueueActionOnMainThread(
        applySetterOnMainThread { ctrl.GO, *component, std::move(U), A.silentUpdate, multiSwitch });
}

void actionBlock::checkAndExecuteSetters(const setterBatch& SCList,
    const std::vector<setterControl>& controls, const std::optional<asio::ip::address>& localAddress,
    const setterBatchIndex* index) const
{
    // The setters work independently on the same batch, so one command can serve several of them.
    // Their steps are queued in the order of `setters`.
    for (const setter& s : setters)
        s.checkAndExecute(SCList, controls, *this, localAddress, index);
}

} // namespace networkLayer
