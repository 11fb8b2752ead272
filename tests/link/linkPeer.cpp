// Test-only server-role peer: connects to a client-role test on loopback, completes the
// handshake and echoes every data frame back. Exits 0 when its link had opened, 2 otherwise.
//   link_peer <port> <mode 0-3> <crc 0|1> <password or -> [user or -]
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "link/TCPLayer.h"
#include "link/device.h"

using namespace networkLayer::TCPLayer;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: link_peer <port> <mode> <crc> <password|-> [user|-]\n");
    return 64;
  }
  const int port = std::atoi(argv[1]);
  const auto mode = static_cast<securityMode>(std::atoi(argv[2]));
  const bool crc = std::atoi(argv[3]) != 0;
  std::optional<bytes> pass, user;
  if (std::string(argv[4]) != "-") pass = bytes(argv[4], argv[4] + std::strlen(argv[4]));
  if (argc > 5 && std::string(argv[5]) != "-") user = bytes(argv[5], argv[5] + std::strlen(argv[5]));

  localDeviceType = deviceType::SERVER;
  setDefaultSecurityOptions(mode, user, pass, crc);

  std::mutex m;
  std::condition_variable cv;
  bool opened = false, closed = false;
  DataReceived.subscribe([] {
    while (auto block = getFirstDataBlock(deviceType::NULL_)) block->from->enqueueDataToSend(std::move(block->data));
  });
  DirectConnectionEstablished.subscribe([&](std::shared_ptr<deviceList>) {
    std::lock_guard g(m);
    opened = true;
  });
  LastConnectionLost.subscribe([&](std::shared_ptr<deviceList>) {
    std::lock_guard g(m);
    closed = true;
    cv.notify_all();
  });

  auto dev = device::create();
  if (!dev->startAndConnectTo(endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port)),
                              deviceType::CLIENT))
    return 3;
  {
    std::unique_lock g(m);
    cv.wait_for(g, std::chrono::seconds(60), [&] { return closed; });
  }
  dev->Dispose();
  waitForLinkThreads(std::chrono::seconds(5));
  std::lock_guard g(m);
  return opened ? 0 : 2;
}
