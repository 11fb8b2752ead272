// Link costs on loopback against the server-role peer process: round trip of a 200-byte frame
// next to the bare socket's, throughput of 1 KiB frames per mode, CPU of an idle link.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"

using namespace networkLayer::TCPLayer;
using namespace linkTest;

namespace {

std::string passwordFor(securityMode m) {
  if (m == securityMode::AES_ENCRYPTION) return "0123456789abcdef";
  if (m == securityMode::AES_256KEY_ENCRYPTION) return "0123456789abcdef0123456789abcdef";
  return "secret";
}

// One client-role link to an echoing peer process, and a counter of echoes received.
struct echoLink {
  explicit echoLink(securityMode mode) {
    localDeviceType = deviceType::CLIENT;
    setDefaultSecurityOptions(mode, text("Anonymous"), text(passwordFor(mode)), false);
    subscription = DataReceived.subscribe([this] {
      while (getFirstDataBlock(deviceType::NULL_)) {
        std::lock_guard g(m);
        ++echoes;
        cv.notify_all();
      }
    });
    loopbackListener listener;
    peer = std::make_unique<child>(std::vector<std::string>{LINK_PEER_PATH, std::to_string(listener.port),
                                                            std::to_string(int(mode)), "0", passwordFor(mode),
                                                            "Anonymous"});
    const int fd = listener.accept(std::chrono::milliseconds(10000));
    dev = device::create();
    ok = fd >= 0 && dev->startWithSocket(fd, deviceType::NULL_) &&
         eventually([&] { return dev->passwordChecked && dev->remoteGuid(); });
  }
  ~echoLink() {
    DataReceived.unsubscribe(subscription);
    if (dev) dev->Dispose();
    peer->wait(std::chrono::milliseconds(5000));
    waitForLinkThreads(std::chrono::milliseconds(5000));
  }
  void waitFor(long count) {
    std::unique_lock g(m);
    cv.wait_for(g, std::chrono::seconds(10), [&] { return echoes >= count; });
  }
  std::unique_ptr<child> peer;
  devicePtr dev;
  bool ok = false;
  std::mutex m;
  std::condition_variable cv;
  long echoes = 0;
  linkEvent<>::handlerId subscription = 0;
};

void reportPercentiles(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_BareSocketRoundTrip(benchmark::State& state) {
  loopbackListener listener;
  const int client = connectLoopback(listener.port);
  const int server = listener.accept();
  const int one = 1;
  ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::thread echo([server] {
    std::uint8_t buf[4096];
    for (;;) {
      const ssize_t n = ::recv(server, buf, sizeof buf, 0);
      if (n <= 0) return;
      ::send(server, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL);
    }
  });
  std::vector<std::uint8_t> frame(200, 7), back(200);
  std::vector<double> us;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ::send(client, frame.data(), frame.size(), MSG_NOSIGNAL);
    std::size_t got = 0;
    while (got < back.size()) {
      const ssize_t n = ::recv(client, back.data() + got, back.size() - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  ::shutdown(client, SHUT_RDWR);
  echo.join();
  ::close(client);
  ::close(server);
  reportPercentiles(state, us);
}
BENCHMARK(BM_BareSocketRoundTrip)->Iterations(5000);

void BM_LinkRoundTrip(benchmark::State& state) {
  echoLink link(static_cast<securityMode>(state.range(0)));
  if (!link.ok) {
    state.SkipWithError("link did not open");
    return;
  }
  const auto frame = std::make_shared<const bytes>(bytes(200, 7));
  std::vector<double> us;
  long expected = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    link.dev->enqueueDataToSend(frame);
    link.waitFor(++expected);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  reportPercentiles(state, us);
}
BENCHMARK(BM_LinkRoundTrip)->Arg(int(securityMode::PASS_SHA1))->Arg(int(securityMode::AES_ENCRYPTION))->Iterations(5000);

void BM_LinkThroughput1KiB(benchmark::State& state) {
  echoLink link(static_cast<securityMode>(state.range(0)));
  if (!link.ok) {
    state.SkipWithError("link did not open");
    return;
  }
  const auto frame = std::make_shared<const bytes>(bytes(1024, 7));
  constexpr int batch = 1000;
  long expected = 0;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) link.dev->enqueueDataToSend(frame);
    expected += batch;
    link.waitFor(expected);
  }
  // Frames echoed back, so each one crosses the link twice.
  state.SetItemsProcessed(state.iterations() * batch);
  state.SetBytesProcessed(state.iterations() * batch * 1024);
}
BENCHMARK(BM_LinkThroughput1KiB)->DenseRange(0, 3)->UseRealTime();

double cpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// An open link that carries nothing but pings; the share of one core this process spends.
void BM_IdleLinkCpu(benchmark::State& state) {
  echoLink link(securityMode::PASS_SHA1);
  if (!link.ok) {
    state.SkipWithError("link did not open");
    return;
  }
  const char* env = std::getenv("LINK_BENCH_IDLE_SECONDS");
  const int seconds = env ? std::max(1, std::atoi(env)) : 10;
  for (auto _ : state) {
    const double c0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["cpu_percent_of_core"] = 100.0 * (cpuSeconds() - c0) / wall;
  }
}
BENCHMARK(BM_IdleLinkCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
