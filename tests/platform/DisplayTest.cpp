// SPDX-License-Identifier: MIT
#include "platform/Display.h"

#include "tests/platform/ScopedEnvironment.h"
#include "tests/support/FakeDisplayServer.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quarnel::platform {
namespace {

// Clears every variable that could point DisplayReachable at a real display, and gives it an empty
// runtime folder to look for Wayland sockets in.
class DisplayReachableTest : public testing::Test {
protected:
    DisplayReachableTest() {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"}) {
            // nullopt means the variable is unset rather than set to an empty value.
            environment_.Set(name, std::nullopt);
        }
        environment_.Set("XDG_RUNTIME_DIR", runtime_.Path().string());
    }

    test::ScopedEnvironment environment_;
    test::TempDir runtime_;
};

// With no variables set there is no display. Each case below sets both DISPLAY and
// WAYLAND_DISPLAY, so nothing carries over from the previous case.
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
        // A null pointer in the table unsets the variable.
        environment_.Set("DISPLAY", c.Display != nullptr ? std::optional<std::string>(c.Display)
                                                         : std::nullopt);
        environment_.Set("WAYLAND_DISPLAY", c.Wayland != nullptr
                                                ? std::optional<std::string>(c.Wayland)
                                                : std::nullopt);
        EXPECT_FALSE(DisplayReachable());
    }
}

// A bare socket name is looked up in XDG_RUNTIME_DIR, and an absolute path is used as given.
// Without XDG_RUNTIME_DIR the bare name cannot be found, so the result is false.
TEST_F(DisplayReachableTest, ReachesAWaylandCompositorInTheRuntimeFolder) {
    test::FakeDisplayServer compositor(test::FakeDisplayServer::Answer::Accepts,
                                       runtime_.File("wayland-test"));
    ASSERT_TRUE(compositor.Listening());
    environment_.Set("WAYLAND_DISPLAY", "wayland-test");
    EXPECT_TRUE(DisplayReachable());
    environment_.Set("WAYLAND_DISPLAY", runtime_.File("wayland-test"));
    EXPECT_TRUE(DisplayReachable());
    environment_.Set("XDG_RUNTIME_DIR", std::nullopt);
    environment_.Set("WAYLAND_DISPLAY", "wayland-test");
    EXPECT_FALSE(DisplayReachable());
}

TEST_F(DisplayReachableTest, ReachesAnX11ServerThatAcceptsLocallyOrOverTcp) {
    test::FakeDisplayServer local(test::FakeDisplayServer::Answer::Accepts);
    test::FakeDisplayServer remote(test::FakeDisplayServer::Answer::Accepts, true);
    ASSERT_TRUE(local.Listening());
    ASSERT_TRUE(remote.Listening());
    const std::string number = std::to_string(remote.DisplayNumber());
    for (const std::string& display : {":" + std::to_string(local.DisplayNumber()),
                                       "unix:" + std::to_string(local.DisplayNumber()) + ".0",
                                       "127.0.0.1:" + number, "localhost:" + number + ".0"}) {
        SCOPED_TRACE(display);
        environment_.Set("DISPLAY", display);
        EXPECT_TRUE(DisplayReachable());
    }
}

// A server that accepts the connection but refuses the client, or never answers, shows no window:
// the program must know before it asks for one, and must not wait long to find out.
TEST_F(DisplayReachableTest, AServerThatRefusesOrNeverAnswersIsNoDisplay) {
    using Answer = test::FakeDisplayServer::Answer;
    // Both X11 and Wayland are offered and neither may count. The three-second limit bounds how
    // long the check waits on a silent server. The X server must have been connected to at least
    // once, the compositor exactly once.
    for (const Answer answer : {Answer::Refuses, Answer::Silent}) {
        SCOPED_TRACE(answer == Answer::Refuses ? "refuses" : "silent");
        test::FakeDisplayServer server(answer);
        test::FakeDisplayServer compositor(answer, runtime_.File("wayland-test"));
        ASSERT_TRUE(server.Listening());
        ASSERT_TRUE(compositor.Listening());
        const auto started = std::chrono::steady_clock::now();
        environment_.Set("DISPLAY", ":" + std::to_string(server.DisplayNumber()));
        environment_.Set("WAYLAND_DISPLAY", "wayland-test");
        EXPECT_FALSE(DisplayReachable());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        EXPECT_GE(server.Connections(), 1);
        EXPECT_EQ(compositor.Connections(), 1);
    }
}

// The X server's cookie comes from the user's Xauthority file: the entry for this host and
// display, or one for any host.
TEST_F(DisplayReachableTest, BringsTheCookieOfTheXauthorityFile) {
    // A 16-character cookie the fake server demands; the last case sends a different one of the
    // same length.
    const std::string cookie = "0123456789abcdef";
    test::FakeDisplayServer server(test::FakeDisplayServer::Answer::Accepts, false, cookie);
    ASSERT_TRUE(server.Listening());
    const std::string number = std::to_string(server.DisplayNumber());
    environment_.Set("DISPLAY", ":" + number);
    char host[256] = {};
    // Passes one byte less than the buffer, and the buffer starts zeroed, so the host name always
    // ends with a zero byte.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const struct {
        const char* Name;
        std::uint16_t Family;
        std::string Address, Number, Cookie;
        bool Reachable;
    } cases[] = {
        {"this host", 256, host, number, cookie, true},
        {"any host", 65535, "", number, cookie, true},
        {"another display", 256, host, "1" + number, cookie, false},
        {"another host", 256, "elsewhere", number, cookie, false},
        {"a wrong cookie", 256, host, number, "fedcba9876543210", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // An Xauthority entry: a 16-bit family, most significant byte first (256 gives 0x01,0x00),
        // then four fields, each preceded by its length in the same two-byte form.
        std::vector<std::uint8_t> entry{static_cast<std::uint8_t>(c.Family >> 8),
                                        static_cast<std::uint8_t>(c.Family & 0xFF)};
        for (const std::string& field :
             {c.Address, c.Number, std::string("MIT-MAGIC-COOKIE-1"), c.Cookie}) {
            entry.push_back(static_cast<std::uint8_t>(field.size() >> 8));
            // The cookie's length of 16 is written as 0x00,0x10.
            entry.push_back(static_cast<std::uint8_t>(field.size() & 0xFF));
            entry.insert(entry.end(), field.begin(), field.end());
        }
        // Each case rewrites the file with its single entry, so only that entry can supply the
        // cookie.
        test::WriteFile(runtime_.File("Xauthority"), entry);
        environment_.Set("XAUTHORITY", runtime_.File("Xauthority"));
        EXPECT_EQ(DisplayReachable(), c.Reachable);
    }
}

// The platform Qt would use decides which server counts; the offscreen and minimal ones never
// show a window.
TEST_F(DisplayReachableTest, FollowsTheChosenQtPlatform) {
    // Only a Wayland compositor runs and DISPLAY stays unset, so "xcb" finds no server. The
    // platforms that name wayland, and the empty value, reach it; the offscreen and minimal ones
    // never do, even with an option after a colon.
    test::FakeDisplayServer compositor(test::FakeDisplayServer::Answer::Accepts,
                                       runtime_.File("wayland-test"));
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
