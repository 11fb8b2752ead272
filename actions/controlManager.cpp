// Builders of input commands, the hand-over paths and the command thread.
#include "actions/controlManager.h"

#include "actions/ISetterTargets.h"
#include "actions/setterQueue.h"
#include "connection/networkLayer.h"
#include "documents/base/ValueForms.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "link/WorkerException.h"

namespace {

using networkLayer::commandData;
using networkLayer::commands::commandType;
namespace text = documents;

// Starts every command built here: it sets the type and the sending control and leaves the other
// fields at their defaults. Each builder then fills only the fields that belong to its type.
commandData make(commandType type, int32_t sendingCtrlID)
{
    commandData command;
    command.CT = type;
    command.sendingCtrlID = sendingCtrlID;
    return command;
}

// Common end of all tag builders. The value travels as text, and `type` tells what that text
// stands for, so each overload only has to format its value.
commandData tag(const std::string& EMTag, std::string value, networkLayer::EMType type, int32_t sendingCtrlID)
{
    commandData command = make(commandType::TARVIC_PUSH_DATA, sendingCtrlID);
    command.EMTag = EMTag;
    command.EMValue = std::move(value);
    command.EMtype = type;
    return command;
}

} // namespace

// The queue exists before the body runs, and both threads start last, after the members they use
// have been constructed.
controlManager::controlManager()
    : setters(std::make_shared<networkLayer::setterQueue>())
{
    controlManagerStatic.publish(this);
    networkLayer::ISetterQueue::instance.install(setters);
    commandThrd = std::thread([this] { commandThread(); });
    setterThrd = std::thread([this] { setterThread(); });
}

// The threads use this object's members, so they must be joined before anything is torn down;
// destroying a std::thread that is still joinable would end the program.
controlManager::~controlManager()
{
    stopThreads();
    // Removes the installed queue only if it is still this object's own, so that one installed
    // since by a newer instance stays in place.
    if (networkLayer::ISetterQueue::instance.load() == setters)
        networkLayer::ISetterQueue::instance.install(nullptr);
    controlManagerStatic.withdraw(this);
}

// Wakes the command thread because its wait condition also tests NL: commands that piled up
// earlier leave as one batch now. Setting null makes the thread hold commands back again.
void controlManager::setNetworkLayer(std::shared_ptr<networkLayer::ICommandSender> nl)
{
    std::lock_guard lock(commandListLock);
    NL = std::move(nl);
    commandListMonitor.notify_all();
}

// Either a missing scene object or a missing component on it leaves NL unset, so cached commands
// keep waiting until setNetworkLayer is called.
void controlManager::start()
{
    engine::SceneObject* holder = scene().find("netWorkLayerGO");
    auto* nl = holder != nullptr ? holder->getComponent<networkLayer::Component>() : nullptr;
    if (nl == nullptr) {
        engine::logError(
            "controlManager: no networkLayer on \"netWorkLayerGO\"; input commands are held back.");
        return;
    }
    setNetworkLayer(nl->commandSender());
}

// May be called repeatedly, as quit, destroy and the destructor all do: after the first join the
// threads are no longer joinable. It must not run on either of the two threads, since a thread
// cannot join itself.
void controlManager::stopThreads()
{
    {
        // Setting the flag under the lock closes the gap between the command thread's test and its
        // sleep; otherwise the wake-up could be missed and the join below would hang.
        std::lock_guard lock(commandListLock);
        quitting = true;
        commandListMonitor.notify_all();
    }
    // Must come before the join of the setter thread, which may be blocked in takeBatch.
    setters->quit();
    if (commandThrd.joinable())
        commandThrd.join();
    if (setterThrd.joinable())
        setterThrd.join();
}

void controlManager::appendCommand(commandData CD)
{
    if (enableCommandCaching) {
        std::lock_guard lock(commandListLock);
        commandList.push_back(std::move(CD));
        commandListMonitor.notify_all();
        return;
    }
    // The explicit vector selects the other overload. That one reads the caching flag again, so if
    // it was switched on in between, the command is simply queued.
    appendCommand(std::vector<commandData> { std::move(CD) });
}

// With caching on, the whole list is added under one lock, so its commands stay together and in
// order even when several threads hand over at once.
void controlManager::appendCommand(std::vector<commandData> CDList)
{
    if (enableCommandCaching) {
        std::lock_guard lock(commandListLock);
        for (commandData& command : CDList)
            commandList.push_back(std::move(command));
        commandListMonitor.notify_all();
        return;
    }
    auto block = std::make_shared<networkLayer::commandDataBlock>(std::move(CDList));
    if (enableCommandFusing) {
        // The function given along makes a separate copy of the block. Its static_cast holds
        // because the only item offered is the commandDataBlock built above.
        networkLayer::offerItemsToServers({ block }, [](const networkLayer::TCPLayer::ISendQueue& item) {
            return std::make_shared<networkLayer::commandDataBlock>(
                static_cast<const networkLayer::commandDataBlock&>(item));
        });
    } else {
        networkLayer::sendBytesToServers(block->GetBytes());
    }
}

// Takes everything pending in one swap and sends it with the lock released, so threads that append
// never wait for a send. Commands appended meanwhile form the next batch.
void controlManager::commandThread()
{
    for (;;) {
        std::vector<commandData> batch;
        std::shared_ptr<networkLayer::ICommandSender> sender;
        {
            std::unique_lock lock(commandListLock);
            // Checked under the lock that appenders take, so no hand-over is missed; and
            // nothing is taken before the connection component is known.
            commandListMonitor.wait(lock, [this] { return quitting || (NL && !commandList.empty()); });
            // Tested before the list is taken, so commands still pending at quit are dropped, not
            // sent.
            if (quitting)
                return;
            batch.swap(commandList);
            // A copy of its own keeps the sender alive through the send, even if setNetworkLayer
            // replaces it meanwhile.
            sender = NL;
        }
        try {
            sender->sendCommands(batch);
        } catch (...) {
            // The failed batch is lost, but the loop goes on. An exception that left the thread
            // function would end the program.
            engine::logError(workerExceptionLine(std::current_exception()));
        }
    }
}

void controlManager::enqueueSetters(std::vector<std::shared_ptr<networkLayer::setterCommand>> SCList)
{
    setters->enqueueSetters(std::move(SCList));
}

void controlManager::setLocalAddress(const asio::ip::address& ipa)
{
    setters->setLocalAddress(ipa);
}

void controlManager::setterThread()
{
    // Ends when takeBatch returns no batch, the way out once stopThreads has called quit().
    while (std::optional<networkLayer::setterBatch> batch = setters->takeBatch()) {
        // Read after the batch: the address is handed over ahead of its setters, so it is at least
        // as recent as they are.
        const std::optional<asio::ip::address> localAddress = setters->localAddress();
        try {
            // The shared_ptr keeps the receiver alive during the call. If none is installed, the
            // batch has already been taken and is dropped.
            if (std::shared_ptr<networkLayer::ISetterTargets> targets
                = networkLayer::ISetterTargets::instance.load())
                targets->applySetters(*batch, localAddress);
        } catch (...) {
            engine::logError("Error in setters. Error: " + exceptionMessage(std::current_exception())
                + ". Trace: " + callerStackTrace());
        }
    }
}

// Chosen over the hat overload only by the bool in third place; an int32_t there builds a
// VJOY_SET_HAT command instead.
commandData controlManager::getControlChange(
    int32_t joyid, int32_t buttonid, bool status, int32_t sendingCtrlID)
{
    commandData command = make(commandType::VJOY_SET_BUTTON, sendingCtrlID);
    command.joyid = joyid;
    command.jbutton = buttonid;
    command.status = status;
    return command;
}

commandData controlManager::getControlChange(const commandJoyButton& CJB)
{
    return getControlChange(CJB.joyid, CJB.jbutton, CJB.status, CJB.sendingCtrlID);
}

// Keeps the order of the input, one command per entry; an empty list gives an empty result.
std::vector<commandData> controlManager::getControlChange(const std::vector<commandJoyButton>& CJBList)
{
    std::vector<commandData> list;
    for (const commandJoyButton& CJB : CJBList)
        list.push_back(getControlChange(CJB));
    return list;
}

commandData controlManager::getControlChange(
    int32_t joyid, axis jaxis, float value, float originalValue, int32_t sendingCtrlID)
{
    commandData command = make(commandType::VJOY_SET_AXIS, sendingCtrlID);
    command.joyid = joyid;
    command.jaxis = jaxis;
    command.value = value;
    command.originalValue = originalValue;
    return command;
}

commandData controlManager::getControlChange(const commandJoyAxis& CJA)
{
    return getControlChange(CJA.joyid, CJA.jaxis, CJA.value, CJA.originalValue, CJA.sendingCtrlID);
}

std::vector<commandData> controlManager::getControlChange(const std::vector<commandJoyAxis>& CJAList)
{
    std::vector<commandData> list;
    for (const commandJoyAxis& CJA : CJAList)
        list.push_back(getControlChange(CJA));
    return list;
}

commandData controlManager::getControlChange(int32_t joyid, int32_t povid, int32_t pov, int32_t sendingCtrlID)
{
    commandData command = make(commandType::VJOY_SET_HAT, sendingCtrlID);
    command.joyid = joyid;
    command.povid = povid;
    command.pov = pov;
    return command;
}

commandData controlManager::getControlChange(
    const std::string& EMTag, bool value, EMType type, int32_t sendingCtrlID)
{
    return tag(EMTag, text::formatBool(value), type, sendingCtrlID);
}

commandData controlManager::getControlChange(
    const std::string& EMTag, int32_t value, EMType type, int32_t sendingCtrlID)
{
    return tag(EMTag, text::formatInt(value), type, sendingCtrlID);
}

commandData controlManager::getControlChange(
    const std::string& EMTag, float value, EMType type, int32_t sendingCtrlID)
{
    return tag(EMTag, text::formatFloat(value), type, sendingCtrlID);
}

// Sends both numbers in one text, value first, separated by a semicolon; the overload above sends
// a single number without one.
commandData controlManager::getControlChange(
    const std::string& EMTag, float value, float originalValue, EMType type, int32_t sendingCtrlID)
{
    return tag(EMTag, text::formatFloat(value) + ";" + text::formatFloat(originalValue), type, sendingCtrlID);
}

commandData controlManager::getControlChange(const commandEMAxis& CEA)
{
    return getControlChange(CEA.EMTag, CEA.value, CEA.originalValue, CEA.type, CEA.sendingCtrlID);
}

std::vector<commandData> controlManager::getControlChange(const std::vector<commandEMAxis>& CEAList)
{
    std::vector<commandData> list;
    for (const commandEMAxis& CEA : CEAList)
        list.push_back(getControlChange(CEA));
    return list;
}

commandData controlManager::getControlChange(
    const std::string& EMTag, const std::string& value, EMType type, int32_t sendingCtrlID)
{
    return tag(EMTag, value, type, sendingCtrlID);
}

// Without this overload a literal would become a bool, because C++ prefers the built-in
// pointer-to-bool conversion to building a std::string. A null pointer is sent as empty text.
commandData controlManager::getControlChange(
    const std::string& EMTag, const char* value, EMType type, int32_t sendingCtrlID)
{
    return tag(EMTag, value == nullptr ? std::string() : std::string(value), type, sendingCtrlID);
}

commandData controlManager::getControlChange(Keys key, bool status, int32_t sendingCtrlID)
{
    commandData command = make(commandType::VIRTUAL_KEYBOARD_SIMULATE_KEY, sendingCtrlID);
    command.key = key;
    command.status = status;
    return command;
}

commandData controlManager::getControlChange(Keys key, Keys modifier1, Keys modifier2, Keys modifier3,
    Keys modifier4, bool status, int32_t sendingCtrlID)
{
    commandData command = make(commandType::VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY, sendingCtrlID);
    command.key = key;
    command.modifier1 = modifier1;
    command.modifier2 = modifier2;
    command.modifier3 = modifier3;
    command.modifier4 = modifier4;
    command.status = status;
    return command;
}

// Differs from the tag scroll overload only in the second argument: a bool means typed text, an
// int32_t means a scroll on a tag.
commandData controlManager::getControlChange(const std::string& inputText, bool EOL, int32_t sendingCtrlID)
{
    commandData command = make(commandType::VIRTUAL_KEYBOARD_SIMULATE_TEXT_INPUT, sendingCtrlID);
    command.inputText = inputText;
    command.inputTextEOL = EOL;
    return command;
}

commandData controlManager::getControlChange(mouseEventType type, MouseButtons MB, int32_t sendingCtrlID)
{
    commandData command = make(commandType::VIRTUAL_MOUSE_SIMULATE_EVENT, sendingCtrlID);
    command.mouseType = type;
    command.mouseBtn = MB;
    return command;
}

// The coordinates must be floats. Two int32_t values followed by a bool and an ID match the
// joystick button overload exactly and would press a button instead.
commandData controlManager::getControlChange(float mouseX, float mouseY, bool absolute, int32_t sendingCtrlID)
{
    commandData command = make(commandType::VIRTUAL_MOUSE_SIMULATE_EVENT, sendingCtrlID);
    command.mouseType = mouseEventType::MOVE;
    command.mouseX = mouseX;
    command.mouseY = mouseY;
    command.absolute = absolute;
    return command;
}

commandData controlManager::getControlChange(int32_t scroll, int32_t sendingCtrlID)
{
    commandData command = make(commandType::VIRTUAL_MOUSE_SIMULATE_EVENT, sendingCtrlID);
    command.mouseType = mouseEventType::WHEEL;
    command.scroll = scroll;
    return command;
}

// Both enums go out as their numeric values, event type first, so renumbering either one changes
// what is sent.
commandData controlManager::getControlChange(
    const std::string& EMTag, mouseEventType type, MouseButtons MB, int32_t sendingCtrlID)
{
    return tag(EMTag,
        text::formatInt(static_cast<int32_t>(type)) + ";" + text::formatInt(static_cast<int32_t>(MB)),
        EMType::MOUSE_BUTTON, sendingCtrlID);
}

// The text holds x, y and the absolute flag in that order, separated by semicolons.
commandData controlManager::getControlChange(
    const std::string& EMTag, float mouseX, float mouseY, bool absolute, int32_t sendingCtrlID)
{
    return tag(EMTag,
        text::formatFloat(mouseX) + ";" + text::formatFloat(mouseY) + ";" + text::formatBool(absolute),
        EMType::MOUSE_COORDINATES, sendingCtrlID);
}

commandData controlManager::getControlChange(const std::string& EMTag, int32_t scroll, int32_t sendingCtrlID)
{
    return tag(EMTag, text::formatInt(scroll), EMType::MOUSE_SCROLL, sendingCtrlID);
}
