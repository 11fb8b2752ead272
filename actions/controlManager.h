// The outgoing input-command queue with its command thread, and the setter queue's thread.
#pragma once

#include "connection/commandData.h"
#include "connection/sendCommands.h"
#include "engine/Component.h"
#include "link/publishedInstance.h"

#include <asio/ip/address.hpp>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace networkLayer {
class setterCommand;
class setterQueue;
} // namespace networkLayer

// Builds every input command of the app and delivers them. Normally each hand-over goes
// into `commandList`, which the command thread drains as one batch and passes to the
// connection component's sendCommands; with caching off each hand-over is sent at once
// as a block of its own. Hand-over is safe from any thread and never waits for the network.
//
// Both threads start in the constructor. The command thread sends nothing before the
// connection component is known: on the first frame it is looked up on "netWorkLayerGO"
// (or given by setNetworkLayer); commands handed over before then wait. stopThreads() (at
// quit, and in the destructor) sets `quitting`, wakes and joins both; what is handed over
// later is never sent.
//
// Server feedback: the constructor installs the setter queue as the dispatcher's
// ISetterQueue. The setter thread waits while nothing is pending, takes every pending
// record as one batch and offers it, with the last local address, to the installed
// ISetterTargets (the project manager); an exception there is logged and drops that batch
// only.
class controlManager : public engine::Component {
public:
    using commandData = networkLayer::commandData;
    using axis = networkLayer::axis;
    using EMType = networkLayer::EMType;
    using Keys = networkLayer::Keys;
    using MouseButtons = networkLayer::MouseButtons;
    using mouseEventType = networkLayer::mouseEventType;

    struct commandJoyButton {
        int32_t joyid = 0;
        int32_t jbutton = 0;
        bool status = false;
        int32_t sendingCtrlID = -1;
    };
    struct commandJoyAxis {
        int32_t joyid = 0;
        axis jaxis = axis::NULL_;
        float value = 0;
        float originalValue = 0;
        int32_t sendingCtrlID = -1;
    };
    struct commandEMAxis {
        std::string EMTag;
        float value = 0;
        float originalValue = 0;
        EMType type = EMType::AXIS;
        int32_t sendingCtrlID = -1;
    };

    // The scene's instance; empty before creation and after destruction.
    static inline publishedInstance<controlManager> controlManagerStatic;

    // Both are read on the command thread while the main thread may switch them.
    std::atomic<bool> enableCommandCaching { true };
    // On the direct path: hand the block over as an item that a pending one may absorb.
    std::atomic<bool> enableCommandFusing { false };

    controlManager();
    ~controlManager() override;
    controlManager(const controlManager&) = delete;
    controlManager& operator=(const controlManager&) = delete;

    // The connection component; the command thread starts draining once it is set.
    void setNetworkLayer(std::shared_ptr<networkLayer::ICommandSender> NL);
    void stopThreads();

    void start() override;
    void onApplicationQuit() override { stopThreads(); }
    void onDestroy() override { stopThreads(); }

    // Feedback hand-over, safe from any thread (the dispatcher calls them on the work
    // queues' sequential setter thread, the address first).
    void enqueueSetters(std::vector<std::shared_ptr<networkLayer::setterCommand>> SCList);
    void setLocalAddress(const asio::ip::address& ipa);

    void appendCommand(commandData CD);
    void appendCommand(std::vector<commandData> CDList);

    // Joystick button, hat and axis.
    static commandData getControlChange(int32_t joyid, int32_t buttonid, bool status, int32_t sendingCtrlID);
    static commandData getControlChange(const commandJoyButton& CJB);
    static std::vector<commandData> getControlChange(const std::vector<commandJoyButton>& CJBList);
    static commandData getControlChange(
        int32_t joyid, axis jaxis, float value, float originalValue, int32_t sendingCtrlID);
    static commandData getControlChange(const commandJoyAxis& CJA);
    static std::vector<commandData> getControlChange(const std::vector<commandJoyAxis>& CJAList);
    static commandData getControlChange(int32_t joyid, int32_t povid, int32_t pov, int32_t sendingCtrlID);
    // Tag values.
    static commandData getControlChange(
        const std::string& EMTag, bool value, EMType type, int32_t sendingCtrlID);
    static commandData getControlChange(
        const std::string& EMTag, int32_t value, EMType type, int32_t sendingCtrlID);
    static commandData getControlChange(
        const std::string& EMTag, float value, EMType type, int32_t sendingCtrlID);
    static commandData getControlChange(
        const std::string& EMTag, float value, float originalValue, EMType type, int32_t sendingCtrlID);
    static commandData getControlChange(const commandEMAxis& CEA);
    static std::vector<commandData> getControlChange(const std::vector<commandEMAxis>& CEAList);
    static commandData getControlChange(
        const std::string& EMTag, const std::string& value, EMType type, int32_t sendingCtrlID);
    // A literal text must not take the boolean overload.
    static commandData getControlChange(
        const std::string& EMTag, const char* value, EMType type, int32_t sendingCtrlID);
    // Keyboard.
    static commandData getControlChange(Keys key, bool status, int32_t sendingCtrlID);
    static commandData getControlChange(Keys key, Keys modifier1, Keys modifier2, Keys modifier3,
        Keys modifier4, bool status, int32_t sendingCtrlID);
    static commandData getControlChange(const std::string& inputText, bool EOL, int32_t sendingCtrlID);
    // Mouse.
    static commandData getControlChange(mouseEventType type, MouseButtons MB, int32_t sendingCtrlID);
    static commandData getControlChange(float mouseX, float mouseY, bool absolute, int32_t sendingCtrlID);
    static commandData getControlChange(int32_t scroll, int32_t sendingCtrlID);
    // Mouse events as tag values.
    static commandData getControlChange(
        const std::string& EMTag, mouseEventType type, MouseButtons MB, int32_t sendingCtrlID);
    static commandData getControlChange(
        const std::string& EMTag, float mouseX, float mouseY, bool absolute, int32_t sendingCtrlID);
    static commandData getControlChange(const std::string& EMTag, int32_t scroll, int32_t sendingCtrlID);

    // Each builds what getControlChange builds with the same arguments and hands it over in
    // one appendCommand call.
    template <typename... Args> void enqueueControlChange(Args&&... args)
    {
        appendCommand(getControlChange(std::forward<Args>(args)...));
    }

private:
    void commandThread();
    void setterThread();

    std::mutex commandListLock;
    std::condition_variable commandListMonitor;
    std::vector<commandData> commandList;
    std::shared_ptr<networkLayer::ICommandSender> NL; // under commandListLock

    std::shared_ptr<networkLayer::setterQueue> setters;

    bool quitting = false; // under commandListLock
    std::thread commandThrd;
    std::thread setterThrd;
};
