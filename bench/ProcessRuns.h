// SPDX-License-Identifier: MIT
// What the benchmarks that start programs share: one measured run of a program, medians, and a
// photograph-like test picture written by a child process.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quarnel::bench {

struct Measure {
    double Seconds = 0;    // wall time
    double CpuSeconds = 0; // user and system time
    double PeakMiB = 0;
    double Faults = 0; // minor page faults
};

// One run of a program, started without a shell and with its output discarded; nothing when it
// cannot start or does not exit with 0.
std::optional<Measure> TryRun(const std::vector<std::string>& arguments);
// The same, ending this process when the program fails.
Measure Run(const std::vector<std::string>& arguments);

double Median(std::vector<double> values);

// A width x height 24-bit BMP of smooth shading, soft edges and a little grain, so coders work as
// hard as on a photograph. A child writes it, so this process stays small: each program it starts
// later would report this one's peak memory if it were higher than its own.
void WritePhotoLikeBmp(const std::string& path, int width, int height);

} // namespace quarnel::bench
