// Scripted server-role peers on loopback for connection tests: each sends its frames once its link is open
// and reports what it receives.
#pragma once

#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"
#include "tests/support/ShellScene.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace connectiontest {

inline const std::string envelope = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

struct scriptedServer {
    std::unique_ptr<linkTest::child> process;
    networkLayer::TCPLayer::devicePtr link;
    std::filesystem::path script;
    // "serve": each frame line is "<command number> <frame>", an answer to that request
    // ("open": sent once the link is open); see link_peer.
    std::string mode = "script";

    // The next frame it received, envelope cut off; empty when none came in time. The
    // scene keeps running meanwhile, since some answers are sent from the main thread. Each
    // line is written whole, so a wait that ends between lines loses nothing.
    std::string nextFrame(
        uitest::ShellScene& shell, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        std::optional<std::string> line;
        while (!(line = process->readLine(std::chrono::milliseconds(5)))
            && std::chrono::steady_clock::now() < end)
            shell.step();
        if (!line || line->rfind("frame ", 0) != 0)
            return "";
        std::string bytes;
        for (std::size_t i = 6; i + 1 < line->size(); i += 2)
            bytes += static_cast<char>(std::stoi(line->substr(i, 2), nullptr, 16));
        return bytes.rfind(envelope, 0) == 0 ? bytes.substr(envelope.size()) : "no envelope: " + bytes;
    }

    // Starts a server-role peer (PASS_SHA1 with "secret", CRC checked when asked) that
    // connects to this process, announces `name` (the host's when empty) and sends `frames`
    // once its link is open. The accepted connection joins this process's registry as a
    // client-role link.
    void start(
        const std::vector<std::string>& frames, int index, const std::string& name = "", bool crc = true)
    {
        script = std::filesystem::temp_directory_path()
            / ("tarvic-script-" + std::to_string(::getpid()) + "-" + std::to_string(index));
        {
            std::ofstream out(script);
            for (const std::string& frame : frames)
                out << frame << "\n";
        }
        linkTest::loopbackListener listener;
        std::vector<std::string> args { LINK_PEER_PATH, mode, std::to_string(listener.port), "1",
            crc ? "1" : "0", "secret", "Anonymous", script.string() };
        if (!name.empty())
            args.push_back(name);
        process = std::make_unique<linkTest::child>(args, true);
        const int fd = listener.accept(std::chrono::milliseconds(10000));
        ASSERT_GE(fd, 0);
        link = networkLayer::TCPLayer::device::create();
        ASSERT_TRUE(link->startWithSocket(fd, networkLayer::TCPLayer::deviceType::NULL_));
        ASSERT_TRUE(linkTest::eventually([&] { return link->passwordChecked && link->remoteGuid(); }));
        EXPECT_EQ(link->type.load(), networkLayer::TCPLayer::deviceType::SERVER);
    }

    // Closes its link if still open and waits for the peer to end.
    void stop()
    {
        if (link)
            link->Dispose();
        if (process) {
            EXPECT_EQ(process->wait(std::chrono::milliseconds(10000)), 0);
        }
        std::filesystem::remove(script);
    }
};

// Whether a peer may announce a name of its own: it needs a host-name namespace.
inline bool peersCanBeNamed()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(::unshare(CLONE_NEWUTS) == 0 ? 0 : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace connectiontest
