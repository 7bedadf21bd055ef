// SPDX-License-Identifier: MIT
#include "platform/Display.h"

#include "platform/XAuthority.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace quarnel::platform {

namespace {

// Each server's probe: an unreachable host or a server that never answers cannot hold the program
// up.
constexpr auto kProbeTimeout = std::chrono::milliseconds(1000);

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

using SteadyClock = std::chrono::steady_clock;

int MillisecondsLeft(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
            .count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A connected socket, closed when it goes.
class Connection {
public:
    Connection(int family, const sockaddr* address, socklen_t length,
               SteadyClock::time_point deadline)
        : fd_(socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        if (fd_ >= 0 && !Connect(address, length, deadline)) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Connection() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Connected() const { return fd_ >= 0; }

    bool Send(const std::vector<std::uint8_t>& bytes) const {
        return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

    // The first bytes of the server's answer, up to count; empty when none came in time.
    std::vector<std::uint8_t> Receive(std::size_t count, SteadyClock::time_point deadline) const {
        std::vector<std::uint8_t> bytes(count);
        std::size_t received = 0;
        while (received < count) {
            pollfd waiting{fd_, POLLIN, 0};
            if (poll(&waiting, 1, MillisecondsLeft(deadline)) != 1) {
                break;
            }
            const ssize_t n = recv(fd_, bytes.data() + received, count - received, 0);
            if (n <= 0) {
                break;
            }
            received += static_cast<std::size_t>(n);
        }
        bytes.resize(received);
        return bytes;
    }

private:
    bool Connect(const sockaddr* address, socklen_t length,
                 SteadyClock::time_point deadline) const {
        if (connect(fd_, address, length) == 0) {
            return true;
        }
        if (errno != EINPROGRESS) {
            return false;
        }
        pollfd waiting{fd_, POLLOUT, 0};
        int error = 0;
        socklen_t errorLength = sizeof error;
        return poll(&waiting, 1, MillisecondsLeft(deadline)) == 1 &&
               getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0;
    }

    int fd_;
};

// Whether the server behind the connection answers its protocol's greeting as a server that
// takes this client.
using Greeting = std::function<bool(const Connection&, SteadyClock::time_point deadline)>;

// abstract: the name lives in the abstract namespace (a leading NUL byte) instead of on disk.
bool UnixSocketGreets(std::string_view path, const Greeting& greets,
                      SteadyClock::time_point deadline, bool abstract = false) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || offset + path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // A path counts its closing NUL; an abstract name counts its leading one instead.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    const Connection connection(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length,
                                deadline);
    return connection.Connected() && greets(connection, deadline);
}

bool TcpGreets(const std::string& host, int port, const Greeting& greets,
               SteadyClock::time_point deadline) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0) {
        return false;
    }
    bool greeted = false;
    for (const addrinfo* a = addresses; a != nullptr && !greeted; a = a->ai_next) {
        const Connection connection(a->ai_family, a->ai_addr, a->ai_addrlen, deadline);
        greeted = connection.Connected() && greets(connection, deadline);
    }
    freeaddrinfo(addresses);
    return greeted;
}

void AppendU16(std::vector<std::uint8_t>& bytes, std::size_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendPadded(std::vector<std::uint8_t>& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.resize((bytes.size() + 3) / 4 * 4);
}

// The X server's answer to the connection setup: 1 when it accepts this client with the
// authorisation from the user's Xauthority file.
bool X11Greets(const Connection& connection, SteadyClock::time_point deadline,
               const XAuthorization& authorization) {
    std::vector<std::uint8_t> setup{'l', 0};
    AppendU16(setup, 11); // protocol version 11.0
    AppendU16(setup, 0);
    AppendU16(setup, authorization.Name.size());
    AppendU16(setup, authorization.Data.size());
    AppendU16(setup, 0);
    AppendPadded(setup, authorization.Name);
    AppendPadded(setup, authorization.Data);
    const std::vector<std::uint8_t> answer =
        connection.Send(setup) ? connection.Receive(1, deadline) : std::vector<std::uint8_t>{};
    return answer.size() == 1 && answer[0] == 1;
}

// DISPLAY is [host]:number[.screen]; no host (or "unix") means the local socket.
bool X11DisplayAnswers(std::string_view display, SteadyClock::time_point deadline) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string host(display.substr(0, colon));
    std::string_view number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.size() > 5 ||
        number.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    const bool local = host.empty() || host == "unix";
    const XAuthorization authorization = FindXAuthorization(std::string(number), local);
    const Greeting greets = [&authorization](const Connection& connection,
                                             SteadyClock::time_point until) {
        return X11Greets(connection, until, authorization);
    };
    if (local) {
        const std::string socketPath = "/tmp/.X11-unix/X" + std::string(number);
        return UnixSocketGreets(socketPath, greets, deadline) ||
               UnixSocketGreets(socketPath, greets, deadline, true);
    }
    return TcpGreets(host, 6000 + std::stoi(std::string(number)), greets, deadline);
}

// A Wayland compositor answers wl_display.sync with the callback's done event.
bool WaylandGreets(const Connection& connection, SteadyClock::time_point deadline) {
    std::vector<std::uint8_t> sync;
    for (const std::uint32_t word : {1u, (12u << 16) | 0u, 2u}) { // object, size and opcode, id
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&word);
        sync.insert(sync.end(), bytes, bytes + sizeof word);
    }
    return connection.Send(sync) && connection.Receive(8, deadline).size() == 8;
}

bool WaylandDisplayAnswers(std::string_view display, SteadyClock::time_point deadline) {
    if (display.empty()) {
        return false;
    }
    if (display.front() == '/') {
        return UnixSocketGreets(display, WaylandGreets, deadline);
    }
    const std::string_view runtime = Environment("XDG_RUNTIME_DIR");
    return !runtime.empty() && UnixSocketGreets(std::string(runtime) + "/" + std::string(display),
                                                WaylandGreets, deadline);
}

} // namespace

bool DisplayReachable() {
    // The first platform Qt would try, without its arguments.
    std::string_view platform = Environment("QT_QPA_PLATFORM");
    platform = platform.substr(0, platform.find_first_of(";:"));
    const bool anyPlatform = platform.empty();
    if (platform == "offscreen" || platform == "minimal") {
        return false;
    }
    if ((anyPlatform || platform.starts_with("wayland")) &&
        WaylandDisplayAnswers(Environment("WAYLAND_DISPLAY"), SteadyClock::now() + kProbeTimeout)) {
        return true;
    }
    return (anyPlatform || platform == "xcb") &&
           X11DisplayAnswers(Environment("DISPLAY"), SteadyClock::now() + kProbeTimeout);
}

} // namespace quarnel::platform
