// The background wait of a selection window for the name typed into its naming panel.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace shell {

// Holds at most one pending naming operation. start() launches a thread that waits for
// the panel's answer and then runs the operation's work with the confirmed name on that
// thread; the name is handed to the work, never read from shared state later. A Cancel
// answer, cancel(), a new start() and destruction end a pending operation without running
// its work; each of them also joins the thread, so no thread outlives its window or stays
// blocked. Work may call builders directly and must queue scene work to the main thread.
// start, answer and cancel are for the main thread.
class NamingWorker {
public:
    using Work = std::function<void(const std::string& name)>;

    NamingWorker() = default;
    NamingWorker(const NamingWorker&) = delete;
    NamingWorker& operator=(const NamingWorker&) = delete;
    ~NamingWorker();

    void start(Work work);
    // A name confirms, none cancels; nothing when no operation waits.
    void answer(std::optional<std::string> name);
    void cancel();
    bool pending() const;

private:
    struct State {
        std::mutex lock;
        std::condition_variable wake;
        bool answered { false };
        std::optional<std::string> name;
    };
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace shell
