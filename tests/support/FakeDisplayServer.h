// SPDX-License-Identifier: MIT
// A display server that only greets: it answers an X11 connection setup or a Wayland sync the way
// the test asks, and counts the clients that connected.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace quarnel::test {

class FakeDisplayServer {
public:
    enum class Answer {
        Accepts, // an X server that takes the client; a compositor that answers
        Refuses, // an X server that refuses the client's authorisation
        Silent,  // accepts the connection and never says a word
    };

    // An X server on a free display number: local (its socket in the abstract namespace) or on
    // the loopback interface. Given a cookie, it accepts only a client that brings it.
    explicit FakeDisplayServer(Answer answer, bool tcp = false, std::string cookie = {});
    // A Wayland compositor at the socket path.
    FakeDisplayServer(Answer answer, const std::string& socketPath);
    ~FakeDisplayServer();
    FakeDisplayServer(const FakeDisplayServer&) = delete;
    FakeDisplayServer& operator=(const FakeDisplayServer&) = delete;

    bool Listening() const { return listening_; }
    int DisplayNumber() const { return display_; }
    int Connections() const { return connections_; }

private:
    void Serve();

    Answer answer_;
    bool wayland_;
    std::string cookie_;
    std::string socketPath_; // the compositor's, removed when it stops
    int fd_ = -1;
    int stop_[2] = {-1, -1};
    int display_ = 0;
    bool listening_ = false;
    std::atomic<int> connections_ = 0;
    std::thread thread_;
};

} // namespace quarnel::test
