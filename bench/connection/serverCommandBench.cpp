// Incoming server commands to their hand-over, and the saving of a large project.
#include "bench/documents/BenchProject.h"
#include "connection/ILoadedProject.h"
#include "connection/ISetterQueue.h"
#include "connection/commandDecoder.h"
#include "connection/networkLayer.h"
#include "engine/Log.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/multiThreadManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using clockType = std::chrono::steady_clock;
using networkLayer::TCPLayer::deviceType;

// Notes when each batch reaches the setter queue.
class TimedSetterQueue : public networkLayer::ISetterQueue {
public:
    void setLocalAddress(const asio::ip::address&) override { }
    void enqueueSetters(std::vector<std::shared_ptr<networkLayer::setterCommand>> SCList) override
    {
        // The time is taken before the lock, so a wait for the mutex does not count as part of the
        // hand-over.
        const auto now = clockType::now();
        std::lock_guard lock(mutex);
        lastAt = now;
        lastSize = SCList.size();
        ++batches;
        // Notified while the lock is held. The waiting benchmark thread wakes, takes the mutex and
        // then sees the time, size and count of one and the same batch.
        changed.notify_all();
    }

    // Guards the three values below, which the handing-over thread writes and the benchmark thread
    // reads.
    std::mutex mutex;
    std::condition_variable changed;
    clockType::time_point lastAt;
    std::size_t lastSize = 0;
    // A running total that is not reset between iterations; a waiter compares it with the count it
    // saw last.
    std::size_t batches = 0;
};

// Takes every loaded project and forgets it.
class DiscardingProject : public networkLayer::ILoadedProject {
public:
    void loadSpecifiedTemplate(std::shared_ptr<networkLayer::template_>, bool) override { }
    void clearCurrentTemplate() override { }
    bool isTemplateLoaded() override { return false; }
    std::optional<std::string> getCurrentTemplateName() override { return std::nullopt; }
    void updateCurrentTemplateName(const std::optional<std::string>&) override { }
    void updateCurrentTemplateGameName(const std::optional<std::string>&) override { }
};

// A link that takes every command at once.
class SwallowingLink : public networkLayer::ICommandLink {
public:
    // The function that would build the items is not called, so commands offered this way cost no
    // building and do not show in the byte total.
    size_t offerToServers(const std::function<networkLayer::SendQueueItems()>&) override { return 1; }
    size_t sendBytesToServers(const std::vector<uint8_t>&) override { return 1; }
    // Adds up the size of the bytes and drops them, so a save is measured without any socket work.
    bool sendBytesTo(
        const networkLayer::TCPLayer::sharedBytes& bytes, const networkLayer::commandDestination&) override
    {
        sent += bytes->size();
        return true;
    }
    std::size_t sent = 0;
};

// Builds one command with the given number of setter records. The axis cycles through 1 to 8 and
// the control ID is the record's index: record 9 gets jaxis 1 + 9 % 8 = 2 and sendingCtrlID 9.
std::string settersPush(int records)
{
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><command commandType="65">)";
    for (int i = 0; i < records; ++i)
        xml += R"(<setterCommand type="2" joyid="1" jbutton="0" povid="0" pov="0" jaxis=")"
            + std::to_string(1 + i % 8)
            + R"(" EMTag="" key="0" modifier1="0" modifier2="0" modifier3="0" modifier4="0" inputText="" )"
              R"(inputTextEOL="False" silentUpdate="True" status="False" value="0.4567" originalValue="0.5" )"
              R"(EMValue="" sendingCtrlID=")"
            + std::to_string(i) + R"(" updatedFrom="192.168.1.20"/>)";
    return xml + "</command>";
}

// Sorts the caller's samples in place and reads the percentiles by index: with 5,000 samples the
// median is element 2500 and p99 is element 4950.
void reportPercentiles(benchmark::State& state, std::vector<double>& samples)
{
    std::sort(samples.begin(), samples.end());
    // With no samples there is no element to read, and size() - 1 would wrap round to a huge
    // index.
    if (samples.empty())
        return;
    state.counters["p50_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// A 20-record SETTERS_PUSH from the moment its block is appended to the received list (and
// DataReceived is raised) to the batch reaching the setter queue: decode thread, reading,
// the work queues' setter thread.
void BM_SettersPushToHandOver(benchmark::State& state)
{
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    multiThreadManager queues;
    // The setter thread must be running before the first block arrives; without it no batch would
    // be handed over, and the wait in the loop has no time limit.
    queues.startThreads();
    auto setterQueue = std::make_shared<TimedSetterQueue>();
    // Installed process-wide before any data is raised, so that the first batch already lands in
    // the timed queue.
    networkLayer::ISetterQueue::instance.install(setterQueue);
    networkLayer::Component connection;
    // Connects the two halves of the road: each raise of DataReceived tells the decoder that there
    // is something to read. The handle is kept so that the subscription can be ended below.
    const auto subscription
        = networkLayer::TCPLayer::DataReceived.subscribe([] { networkLayer::commands::newDataToDecode(); });
    auto server = networkLayer::TCPLayer::device::create();
    // No socket is opened for this device; its type is set by hand so that it stands as the server
    // the blocks come from.
    server->type = deviceType::SERVER;
    const std::string xml = settersPush(20);
    const networkLayer::TCPLayer::bytes block(xml.begin(), xml.end());
    std::vector<double> samples;
    std::size_t batches = 0;
    for (auto _ : state) {
        // The clock starts before the block is appended, so the cost of enqueueing it is part of
        // the sample.
        const auto raised = clockType::now();
        networkLayer::TCPLayer::enqueueReceivedData(block, server);
        std::unique_lock lock(setterQueue->mutex);
        // The predicate also covers a batch that arrived before this thread began to wait. One
        // block is under way at a time: the next is sent only after this one's batch has been
        // counted.
        setterQueue->changed.wait(lock, [&] { return setterQueue->batches > batches; });
        batches = setterQueue->batches;
        if (setterQueue->lastSize != 20)
            state.SkipWithError("the batch lost records");
        // Uses the time noted by the handing-over thread, so the delay in waking this thread stays
        // out of the sample. A steady clock can be compared across threads.
        const double seconds = std::chrono::duration<double>(setterQueue->lastAt - raised).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    reportPercentiles(state, samples);
    // Every block sent has been waited for by now. The subscription and the installed queue are
    // process-wide, so both are taken back before the locals they work with go away.
    networkLayer::TCPLayer::DataReceived.unsubscribe(subscription);
    networkLayer::ISetterQueue::instance.install(nullptr);
    server->Dispose();
    queues.stopThreads();
    engine::setLogSink({});
}
// Manual time makes the benchmark report the values passed to SetIterationTime instead of the
// loop's own duration, which would include the wake-up.
BENCHMARK(BM_SettersPushToHandOver)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

// The 1.6 MB project as PROJECT_UPLOAD: from the block's bytes to the read project queued
// for the main thread (parse, recognition, the project reader).
void BM_ProjectUploadToMainThreadStep(benchmark::State& state)
{
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    multiThreadManager queues; // not started: every main-thread step waits for a pass
    // The main-thread steps run in this benchmark too, so a project target is installed for them;
    // this one keeps nothing from one iteration to the next.
    networkLayer::ILoadedProject::instance.install(std::make_shared<DiscardingProject>());
    networkLayer::Component connection;
    auto server = networkLayer::TCPLayer::device::create();
    server->type = deviceType::SERVER;
    const std::string project = benchProject::makeProject().ToXmlText();
    // The project's text is cut at its first "<template", so its own XML declaration is dropped
    // and the finished command has just one. The text must contain that tag: otherwise find gives
    // npos and substr throws.
    const std::string xml
        = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><command commandType=\"18\">"
        + project.substr(project.find("<template")) + "</command>";
    // Built once outside the loop, so copying the large text into bytes is not timed.
    const networkLayer::TCPLayer::dataBlock block { networkLayer::TCPLayer::bytes(xml.begin(), xml.end()),
        server };
    for (auto _ : state) {
        // Called directly on this thread, past the received list and its event, so thread
        // hand-over is not in the figure.
        connection.decoder().externDecode(block);
        state.PauseTiming();
        // Runs the queued steps off the clock; otherwise the read projects would pile up in the
        // queue from one iteration to the next.
        queues.runMainThreadPass();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(xml.size());
    networkLayer::ILoadedProject::instance.install(nullptr);
    server->Dispose();
    engine::setLogSink({});
}
BENCHMARK(BM_ProjectUploadToMainThreadStep)->Unit(benchmark::kMillisecond);

// sendSaveProject of the same project: the command written straight to text and queued.
void BM_SaveProject(benchmark::State& state)
{
    auto link = std::make_shared<SwallowingLink>();
    // The command link is process-wide, so the default one is put back at the end for the
    // benchmarks that follow.
    networkLayer::setCommandLink(link);
    networkLayer::Component connection;
    const networkLayer::template_ project = benchProject::makeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(connection.sendSaveProject(project));
    // The link's total covers all iterations of this run, so dividing by them gives the bytes of
    // one save: 3 saves of 1,600,000 bytes give 1,600,000. The lower bound of 1 rules out a
    // division by zero.
    state.counters["bytes"] = static_cast<double>(link->sent / std::max<std::size_t>(1, state.iterations()));
    networkLayer::setCommandLink(networkLayer::defaultCommandLink());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

} // namespace
