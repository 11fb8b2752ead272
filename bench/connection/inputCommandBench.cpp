// Input commands under load: a burst merged while the link is held, and touch to hand-over.
#include "CountingSender.h"
#include "actions/controlManager.h"
#include "connection/networkLayer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using networkLayer::commandData;
using networkLayer::commandDataBlock;
using clockType = std::chrono::steady_clock;

// One server connection whose send thread is held: items only gather in the pending list.
class HeldLink : public networkLayer::ICommandLink {
public:
    size_t offerToServers(const std::function<networkLayer::SendQueueItems()>& itemsFor) override
    {
        std::lock_guard lock(mutex);
        for (const auto& item : itemsFor())
            if (!item->Fuse(pending))
                pending.push_back(item);
        lastOfferAt = clockType::now();
        ++offers;
        changed.notify_all();
        return 1;
    }
    size_t sendBytesToServers(const std::vector<uint8_t>&) override { return 1; }

    std::mutex mutex;
    std::condition_variable changed;
    networkLayer::TCPLayer::sendQueueList pending;
    clockType::time_point lastOfferAt;
    size_t offers = 0;
};

// 1,000 axis values from 10 controls (two axes each) while the send thread is held; then
// the held connection sends everything that is pending. Reports the blocks and bytes sent
// and checks that each control's block carries its newest values.
void BM_BurstWhileSendHeld(benchmark::State& state)
{
    constexpr int controls = 10;
    constexpr int values = 1000;
    size_t blocks = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        auto link = std::make_shared<HeldLink>();
        networkLayer::setCommandLink(link);
        auto sender = std::make_shared<CountingSender>();
        controlManager manager;
        manager.setNetworkLayer(sender);
        for (int i = 0; i < values; ++i) {
            int control = i % controls;
            auto which = (i / controls) % 2 == 0 ? networkLayer::axis::X : networkLayer::axis::Y;
            manager.enqueueControlChange(1, which, static_cast<float>(i), static_cast<float>(i), control);
        }
        sender->waitFor(values);
        // The send thread is let go: every pending block becomes bytes once.
        std::lock_guard lock(link->mutex);
        blocks = link->pending.size();
        bytes = 0;
        for (const auto& item : link->pending) {
            auto* block = static_cast<commandDataBlock*>(item.get());
            for (const commandData& command : block->CDList) {
                int newest = values - controls + block->sendingCtrlID
                    - (command.jaxis == networkLayer::axis::X ? controls : 0);
                if (command.value != static_cast<float>(newest)) {
                    state.SkipWithError("a block does not carry its control's newest value");
                    break;
                }
            }
            bytes += item->GetBytes().size();
        }
        manager.stopThreads();
        networkLayer::setCommandLink(networkLayer::defaultCommandLink());
    }
    state.counters["blocks_sent"] = static_cast<double>(blocks);
    state.counters["bytes_sent"] = static_cast<double>(bytes);
    state.counters["targets"] = controls * 2;
}
BENCHMARK(BM_BurstWhileSendHeld)->Unit(benchmark::kMillisecond);

// From enqueueControlChange on this thread to the block standing in the connection's
// pending list, offered by the command thread.
void BM_TouchToHandOver(benchmark::State& state)
{
    auto link = std::make_shared<HeldLink>();
    networkLayer::setCommandLink(link);
    controlManager manager;
    networkLayer::Component connection;
    manager.setNetworkLayer(connection.commandSender());
    std::vector<double> samples;
    size_t offers = 0;
    bool pressed = false;
    for (auto _ : state) {
        {
            std::lock_guard lock(link->mutex);
            link->pending.clear(); // the held connection sent what it had
        }
        pressed = !pressed;
        auto touched = clockType::now();
        manager.enqueueControlChange(1, 3, pressed, 7);
        std::unique_lock lock(link->mutex);
        link->changed.wait(lock, [&] { return link->offers > offers; });
        offers = link->offers;
        double seconds = std::chrono::duration<double>(link->lastOfferAt - touched).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_us"] = samples[samples.size() / 2];
        state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
    manager.stopThreads();
    networkLayer::setCommandLink(networkLayer::defaultCommandLink());
}
BENCHMARK(BM_TouchToHandOver)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace
