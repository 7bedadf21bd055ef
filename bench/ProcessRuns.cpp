// SPDX-License-Identifier: MIT
#include "bench/ProcessRuns.h"

#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quarnel::bench {

namespace {

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

TColor PhotoLike(int x, int y, int width, int height) {
    const double u = static_cast<double>(x) / width;
    const double v = static_cast<double>(y) / height;
    unsigned grain = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
    grain = (grain ^ (grain >> 13)) * 0x5bd1e995u;
    const double noise = static_cast<double>(grain >> 28) - 7.5;
    const auto channel = [&](double value) {
        return static_cast<std::uint8_t>(std::clamp(value + noise, 0.0, 255.0));
    };
    const double waves = 40 * std::sin(u * 23 + std::cos(v * 17) * 3) * std::cos(v * 11);
    return {channel(200 * u + waves + 20), channel(160 * v + waves * 0.7 + 40),
            channel(220 * (1 - u) * v + 30 - waves * 0.5)};
}

} // namespace

std::optional<Measure> TryRun(const std::vector<std::string>& arguments) {
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return Measure{elapsed.count(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
                   static_cast<double>(usage.ru_maxrss) / 1024.0,
                   static_cast<double>(usage.ru_minflt)};
}

Measure Run(const std::vector<std::string>& arguments) {
    const auto measure = TryRun(arguments);
    if (!measure) {
        std::fprintf(stderr, "%s failed\n", arguments.front().c_str());
        std::exit(2);
    }
    return *measure;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void WritePhotoLikeBmp(const std::string& path, int width, int height) {
    const pid_t child = fork();
    if (child == 0) {
        test::WriteFile(path, test::WriteBmp24(width, height, [&](int x, int y) {
                            return PhotoLike(x, y, width, height);
                        }));
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

} // namespace quarnel::bench
