// Loopback helpers for the link tests: raw sockets that speak units by hand, child processes
// for the server role, and bounded waits.
#pragma once

#include "link/linkWire.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace linkTest {

using namespace std::chrono_literals;
using networkLayer::TCPLayer::bytes;
namespace wire = networkLayer::TCPLayer::wire;

// Polls `pred` until it holds or the time-out passes.
inline bool eventually(const std::function<bool()>& pred, std::chrono::milliseconds timeout = 5000ms)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

inline bytes text(const std::string& s)
{
    return bytes(s.begin(), s.end());
}

// A TCP listener on 127.0.0.1 at an ephemeral port.
struct loopbackListener {
    int fd = -1;
    int port = 0;
    loopbackListener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0)
            throw std::runtime_error("listen failed");
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~loopbackListener() { ::close(fd); }
    // -1 when nothing connects in time.
    int accept(std::chrono::milliseconds timeout = 5000ms) const
    {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1)
            return -1;
        return ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    }
};

inline int connectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<unsigned short>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("connect failed");
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

struct timedOut : std::runtime_error {
    timedOut()
        : std::runtime_error("timed out")
    { }
};

// A socket source whose reads give up after a time-out.
class timedSource : public wire::byteSource {
public:
    timedSource(int fd, std::chrono::milliseconds timeout)
        : fd(fd)
        , timeout(timeout)
    { }
    std::size_t readSome(std::uint8_t* out, std::size_t max) override
    {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1)
            throw timedOut();
        const ssize_t n = ::recv(fd, out, max, 0);
        if (n < 0)
            return 0; // a reset counts as the end of the stream
        return static_cast<std::size_t>(n);
    }
    int fd;
    std::chrono::milliseconds timeout;
};

struct rawUnit {
    std::int32_t header = 0;
    std::int32_t code = 0, value = 0;
    bytes body; // proof, data-frame body, or the 256/16-byte field
};

// One end of a link driven by hand.
class rawPeer {
public:
    explicit rawPeer(int fd, std::chrono::milliseconds timeout = 5000ms)
        : fd(fd)
        , source(fd, timeout)
        , reader(source)
    { }
    ~rawPeer() { close(); }
    rawPeer(const rawPeer&) = delete;

    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    void send(const bytes& b) const
    {
        std::size_t done = 0;
        while (done < b.size()) {
            const ssize_t n = ::send(fd, b.data() + done, b.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
    }
    // The next unit; nullopt when the stream ended.
    std::optional<rawUnit> next()
    {
        rawUnit u;
        try {
            u.header = reader.readHeader();
            wire::unitReader::unitBody body;
            reader.readBody(u.header, body);
            u.code = body.code;
            u.value = body.value;
            if (u.header == wire::nameHeader || u.header == wire::userNameHeader)
                u.body.assign(body.field, body.field + 256);
            else if (u.header == wire::guidHeader)
                u.body.assign(body.field, body.field + 16);
            else
                u.body = std::move(body.body);
        } catch (const wire::linkError&) {
            return std::nullopt;
        }
        return u;
    }
    // Reads until a unit matches; pings are answered on the way unless told otherwise. Gives up
    // after `limit`, since a live link sends pings for ever.
    std::optional<rawUnit> until(const std::function<bool(const rawUnit&)>& match, bool answerPings = true,
        std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            auto u = next();
            if (!u)
                break;
            if (answerPings && u->header == wire::pingHeader)
                send(wire::pingAnswerUnit());
            if (match(*u))
                return u;
        }
        return std::nullopt;
    }
    // True when the stream ends (a SHUTDOWN may come first) within the time-out.
    bool closesWithin(std::chrono::milliseconds timeout, bool* sawShutdown = nullptr)
    {
        source.timeout = timeout;
        try {
            while (auto u = next())
                if (sawShutdown && u->header == wire::protocolHeader && u->code == 1)
                    *sawShutdown = true;
        } catch (const timedOut&) {
            return false;
        }
        return true;
    }

    int fd;
    timedSource source;
    wire::unitReader reader;
};

// A child process with a bounded wait for its exit.
class child {
public:
    // With `captureOutput`, the child's standard output can be read with readLine.
    explicit child(const std::vector<std::string>& args, bool captureOutput = false)
    {
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int pipeFds[2] = { -1, -1 };
        if (captureOutput) {
            if (::pipe2(pipeFds, O_CLOEXEC) != 0)
                throw std::runtime_error("pipe failed");
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        }
        const int r = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (captureOutput) {
            ::close(pipeFds[1]);
            out = pipeFds[0];
        }
        if (r != 0)
            throw std::runtime_error("spawn failed");
    }
    // One line of the child's output without its newline; nullopt on time-out or end.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout)
    {
        std::string line;
        for (;;) {
            pollfd p { out, POLLIN, 0 };
            if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1)
                return std::nullopt;
            char c;
            if (::read(out, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return line;
            line += c;
        }
    }
    ~child()
    {
        if (out >= 0)
            ::close(out);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Exit code, or nullopt when it did not end in time.
    std::optional<int> wait(std::chrono::milliseconds timeout)
    {
        const int pfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (pfd >= 0) {
            pollfd p { pfd, POLLIN, 0 };
            const int r = ::poll(&p, 1, static_cast<int>(timeout.count()));
            ::close(pfd);
            if (r != 1)
                return std::nullopt;
        }
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid)
            return std::nullopt;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid = -1;
    int out = -1;
};

inline long maxRssKiB()
{
    rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace linkTest
