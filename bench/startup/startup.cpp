// SPDX-License-Identifier: MIT
// How soon the program's first window (the splash) is mapped, against a minimal Qt Widgets
// program, on an X server of its own (Xvfb): the time from starting each program to the server's
// first MapNotify of a top-level window, in turns, medians of the rounds. Two more yardsticks
// show what text and the picture libraries cost the minimal program.
//   startup [rounds]
#include "bench/ProcessRuns.h"
#include "tests/support/Process.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Xvfb on the first display number that is free, ready once its socket is there.
struct XServer {
    pid_t Pid = -1;
    std::string Display;

    XServer() {
        int number = 90;
        while (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0 ||
               access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) {
            ++number;
        }
        Display = ":" + std::to_string(number);
        Pid = quarnel::test::StartProcess(
            "Xvfb", {Display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int tries = 0; tries < 100 && access(socket.c_str(), F_OK) != 0; ++tries) {
            usleep(50000);
        }
        usleep(200000);
    }
    ~XServer() {
        kill(Pid, SIGTERM);
        waitpid(Pid, nullptr, 0);
    }
};

// Seconds from starting the program to the first top-level window mapped; the program is ended
// then.
double SecondsToFirstMap(xcb_connection_t* connection, const std::vector<std::string>& arguments,
                         const std::string& display) {
    const auto start = Clock::now();
    quarnel::test::ProgramSetting setting;
    setting.Environment = {{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}};
    const pid_t child = quarnel::test::StartProcess(
        arguments[0], std::vector<std::string>(arguments.begin() + 1, arguments.end()), setting);
    double seconds = -1;
    pollfd waiting{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (seconds < 0 && Clock::now() - start < std::chrono::seconds(20)) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (event == nullptr) {
            poll(&waiting, 1, 100);
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::free(event);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    // The windows' unmapping and the next program's start are not measured.
    usleep(200000);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        std::free(event);
    }
    if (seconds < 0) {
        std::fprintf(stderr, "%s mapped no window\n", arguments[0].c_str());
        std::exit(2);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    const XServer server;
    xcb_connection_t* connection = xcb_connect(server.Display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "cannot connect to %s\n", server.Display.c_str());
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const std::vector<std::vector<std::string>> programs = {
        {QUARNEL_WINDOW}, {MINIMAL_WIDGETS}, {MINIMAL_WIDGETS, "text"}, {MINIMAL_WITH_LIBRARIES}};
    std::vector<std::vector<double>> times(programs.size());
    for (const auto& program : programs) {
        SecondsToFirstMap(connection, program, server.Display); // warm-up
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            times[p].push_back(SecondsToFirstMap(connection, programs[p], server.Display));
        }
    }
    const double ours = quarnel::bench::Median(times[0]);
    const double minimal = quarnel::bench::Median(times[1]);
    const double text = quarnel::bench::Median(times[2]);
    const double libraries = quarnel::bench::Median(times[3]);
    std::printf("first window mapped, medians of %d rounds:\n", rounds);
    std::printf("  quarnel (splash)   %7.1f ms\n", ours * 1000);
    std::printf("  minimal Qt Widgets %7.1f ms\n", minimal * 1000);
    std::printf("  the same with text %7.1f ms (%.2f x the minimal)\n", text * 1000,
                text / minimal);
    std::printf("  the same loading the picture libraries %7.1f ms (%.2f x the minimal)\n",
                libraries * 1000, libraries / minimal);
    std::printf("  ratio %.2f x (target <= 1.1 x)\n", ours / minimal);
    xcb_disconnect(connection);
    return ours / minimal <= 1.1 ? 0 : 1;
}
