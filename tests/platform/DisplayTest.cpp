// SPDX-License-Identifier: MIT
#include "platform/Display.h"

#include "tests/platform/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quarnel::platform {
namespace {

// A socket that listens and never answers: enough for a connection to succeed.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        Listen(reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // On the loopback interface, at the first free port of an X display from 6050 on.
    ListeningSocket() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        for (display_ = 50; display_ < 400; ++display_) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + display_));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                listening_ = listen(fd_, 4) == 0;
                return;
            }
        }
    }
    ~ListeningSocket() { close(fd_); }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    bool Listening() const { return listening_; }
    int Display() const { return display_; }

private:
    void Listen(const sockaddr* address, socklen_t length) {
        listening_ = bind(fd_, address, length) == 0 && listen(fd_, 4) == 0;
    }

    int fd_;
    int display_ = 0;
    bool listening_ = false;
};

class DisplayReachableTest : public testing::Test {
protected:
    DisplayReachableTest() {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment_.Set(name, std::nullopt);
        }
        environment_.Set("XDG_RUNTIME_DIR", runtime_.Path().string());
    }

    test::ScopedEnvironment environment_;
    test::TempDir runtime_;
};

TEST_F(DisplayReachableTest, NeedsADisplayServerThatAnswers) {
    EXPECT_FALSE(DisplayReachable());

    const struct {
        const char* Display;
        const char* Wayland;
    } unanswered[] = {
        {"127.0.0.1:49", nullptr}, // nothing listens at port 6049
        {":4321", nullptr},        // no such local socket
        {"nonsense", nullptr},        {":", nullptr}, {":x", nullptr}, {nullptr, "wayland-none"},
        {nullptr, "/no/such/socket"},
    };
    for (const auto& c : unanswered) {
        SCOPED_TRACE(c.Display != nullptr ? c.Display : c.Wayland);
        environment_.Set("DISPLAY", c.Display != nullptr ? std::optional<std::string>(c.Display)
                                                         : std::nullopt);
        environment_.Set("WAYLAND_DISPLAY", c.Wayland != nullptr
                                                ? std::optional<std::string>(c.Wayland)
                                                : std::nullopt);
        EXPECT_FALSE(DisplayReachable());
    }
}

TEST_F(DisplayReachableTest, ReachesAWaylandCompositorInTheRuntimeFolder) {
    ListeningSocket compositor(runtime_.File("wayland-test"));
    ASSERT_TRUE(compositor.Listening());
    environment_.Set("WAYLAND_DISPLAY", "wayland-test");
    EXPECT_TRUE(DisplayReachable());
    environment_.Set("WAYLAND_DISPLAY", runtime_.File("wayland-test"));
    EXPECT_TRUE(DisplayReachable());
    environment_.Set("XDG_RUNTIME_DIR", std::nullopt);
    environment_.Set("WAYLAND_DISPLAY", "wayland-test");
    EXPECT_FALSE(DisplayReachable());
}

TEST_F(DisplayReachableTest, ReachesAnX11ServerOverTcp) {
    ListeningSocket server;
    ASSERT_TRUE(server.Listening());
    for (const std::string& display : {"127.0.0.1:" + std::to_string(server.Display()),
                                       "localhost:" + std::to_string(server.Display()) + ".0"}) {
        SCOPED_TRACE(display);
        environment_.Set("DISPLAY", display);
        EXPECT_TRUE(DisplayReachable());
    }
}

// The platform Qt would use decides which server counts; the offscreen and minimal ones never
// show a window.
TEST_F(DisplayReachableTest, FollowsTheChosenQtPlatform) {
    ListeningSocket compositor(runtime_.File("wayland-test"));
    ASSERT_TRUE(compositor.Listening());
    environment_.Set("WAYLAND_DISPLAY", "wayland-test");
    const struct {
        const char* Platform;
        bool Reachable;
    } cases[] = {
        {"offscreen", false}, {"minimal", false}, {"minimal:enable_fonts", false},
        {"xcb", false},       {"wayland", true},  {"wayland-egl;xcb", true},
        {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Platform);
        environment_.Set("QT_QPA_PLATFORM", c.Platform);
        EXPECT_EQ(DisplayReachable(), c.Reachable);
    }
}

} // namespace
} // namespace quarnel::platform
