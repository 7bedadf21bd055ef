// SPDX-License-Identifier: MIT
#include "platform/Display.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quarnel::platform {

namespace {

constexpr int kConnectTimeoutMs = 1000;

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Connects with a bounded wait, so an unreachable remote host cannot hold the program up.
bool Connects(int fd, const sockaddr* address, socklen_t length) {
    if (connect(fd, address, length) == 0) {
        return true;
    }
    if (errno != EINPROGRESS) {
        return false;
    }
    pollfd waiting{fd, POLLOUT, 0};
    int error = 0;
    socklen_t errorLength = sizeof error;
    return poll(&waiting, 1, kConnectTimeoutMs) == 1 &&
           getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0;
}

bool ConnectsTo(int family, const sockaddr* address, socklen_t length) {
    const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected = Connects(fd, address, length);
    close(fd);
    return connected;
}

// abstract: the name lives in the abstract namespace (a leading NUL byte) instead of on disk.
bool UnixSocketAnswers(std::string_view path, bool abstract = false) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || offset + path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // A path counts its closing NUL; an abstract name counts its leading one instead.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return ConnectsTo(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

bool TcpAnswers(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0) {
        return false;
    }
    bool connected = false;
    for (const addrinfo* a = addresses; a != nullptr && !connected; a = a->ai_next) {
        connected = ConnectsTo(a->ai_family, a->ai_addr, a->ai_addrlen);
    }
    freeaddrinfo(addresses);
    return connected;
}

// DISPLAY is [host]:number[.screen]; no host (or "unix") means the local socket.
bool X11DisplayAnswers(std::string_view display) {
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
    const int displayNumber = std::stoi(std::string(number));
    if (host.empty() || host == "unix") {
        const std::string socketPath = "/tmp/.X11-unix/X" + std::string(number);
        return UnixSocketAnswers(socketPath) || UnixSocketAnswers(socketPath, true);
    }
    return TcpAnswers(host, 6000 + displayNumber);
}

bool WaylandDisplayAnswers(std::string_view display) {
    if (display.empty()) {
        return false;
    }
    if (display.front() == '/') {
        return UnixSocketAnswers(display);
    }
    const std::string_view runtime = Environment("XDG_RUNTIME_DIR");
    return !runtime.empty() && UnixSocketAnswers(std::string(runtime) + "/" + std::string(display));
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
        WaylandDisplayAnswers(Environment("WAYLAND_DISPLAY"))) {
        return true;
    }
    return (anyPlatform || platform == "xcb") && X11DisplayAnswers(Environment("DISPLAY"));
}

} // namespace quarnel::platform
