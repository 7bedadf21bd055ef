// SPDX-License-Identifier: MIT
#include "tests/support/FakeDisplayServer.h"

#include <arpa/inet.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace quarnel::test {

namespace {

bool Bind(int fd, const std::string& name, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
    return bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0;
}

bool BindLoopback(int fd, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
           listen(fd, 8) == 0;
}

} // namespace

FakeDisplayServer::FakeDisplayServer(Answer answer, bool tcp, std::string cookie)
    : answer_(answer), wayland_(false), cookie_(std::move(cookie)) {
    for (display_ = 4200; display_ < 4400 && !listening_; ++display_) {
        fd_ = socket(tcp ? AF_INET : AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        listening_ = tcp ? BindLoopback(fd_, 6000 + display_)
                         : Bind(fd_, "/tmp/.X11-unix/X" + std::to_string(display_), true);
        if (!listening_) {
            close(fd_);
        }
    }
    --display_;
    if (listening_ && pipe(stop_) == 0) {
        thread_ = std::thread(&FakeDisplayServer::Serve, this);
    }
}

FakeDisplayServer::FakeDisplayServer(Answer answer, const std::string& socketPath)
    : answer_(answer), wayland_(true), socketPath_(socketPath),
      fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    listening_ = Bind(fd_, socketPath, false);
    if (listening_ && pipe(stop_) == 0) {
        thread_ = std::thread(&FakeDisplayServer::Serve, this);
    }
}

FakeDisplayServer::~FakeDisplayServer() {
    if (thread_.joinable()) {
        const char stop = 0;
        static_cast<void>(write(stop_[1], &stop, 1) == 1);
        thread_.join();
    }
    for (const int fd : {fd_, stop_[0], stop_[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (!socketPath_.empty()) {
        unlink(socketPath_.c_str());
    }
}

// Each client: its greeting read, then the answer; connections stay open until the server stops.
void FakeDisplayServer::Serve() {
    std::vector<int> clients;
    for (;;) {
        pollfd waiting[] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(waiting, 2, -1) < 0 || waiting[1].revents != 0) {
            break;
        }
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        clients.push_back(client);
        ++connections_;
        char received[256];
        const ssize_t length =
            answer_ == Answer::Silent ? 0 : recv(client, received, sizeof received, 0);
        if (length <= 0) {
            continue;
        }
        const std::string greeting(received, static_cast<std::size_t>(length));
        const bool accepts =
            answer_ == Answer::Accepts && greeting.find(cookie_) != std::string::npos;
        // X11: the first byte of the setup reply says success (1) or failure (0); Wayland: the
        // sync callback's done event, 12 bytes.
        const std::vector<char> reply =
            wayland_ ? std::vector<char>(12, 0)
                     : std::vector<char>{accepts ? '\1' : '\0', 0, 11, 0, 0, 0, 0, 0};
        if (!(wayland_ && answer_ == Answer::Refuses)) {
            static_cast<void>(send(client, reply.data(), reply.size(), MSG_NOSIGNAL) > 0);
        }
    }
    for (const int client : clients) {
        close(client);
    }
}

} // namespace quarnel::test
