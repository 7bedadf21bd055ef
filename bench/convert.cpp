// The whole command-line conversion, process start included, against libjpeg-turbo's cjpeg with
// the same settings: median wall time and peak memory of each, and the ratios to the targets.
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using quarnel::TColor;

constexpr int kRuns = 15;

struct Measure {
    double Seconds = 0;
    long PeakKiB = 0;
};

// One run of the program, started without a shell and with its output discarded.
Measure Run(const std::vector<std::string>& arguments) {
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
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(2);
    }
    return {elapsed.count(), usage.ru_maxrss};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of several runs of each program, taken in turns so both see the same machine load.
std::pair<Measure, Measure> Compare(const std::vector<std::string>& ours,
                                    const std::vector<std::string>& reference) {
    std::vector<double> ourTimes, referenceTimes, ourPeaks, referencePeaks;
    for (int i = 0; i < kRuns; ++i) {
        const Measure a = Run(ours);
        const Measure b = Run(reference);
        ourTimes.push_back(a.Seconds);
        ourPeaks.push_back(static_cast<double>(a.PeakKiB));
        referenceTimes.push_back(b.Seconds);
        referencePeaks.push_back(static_cast<double>(b.PeakKiB));
    }
    return {{Median(ourTimes), static_cast<long>(Median(ourPeaks))},
            {Median(referenceTimes), static_cast<long>(Median(referencePeaks))}};
}

// Smooth shading, soft edges and a little grain, so the encoder works as hard as on a photograph.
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

// A child writes the picture, so this process stays small: each program it starts later would
// report this one's peak memory if it were higher than its own.
void WriteInAChild(const std::string& path, int width, int height) {
    const pid_t child = fork();
    if (child == 0) {
        quarnel::test::WriteFile(path, quarnel::test::WriteBmp24(width, height, [&](int x, int y) {
                                     return PhotoLike(x, y, width, height);
                                 }));
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

void Benchmark(const quarnel::test::TempDir& folder, int width, int height, bool checkMemory) {
    const std::string bmp = folder.File("in.bmp");
    WriteInAChild(bmp, width, height);
    const auto [ours, cjpeg] =
        Compare({QUARNEL_PROGRAM, bmp, folder.File("ours.jpg")},
                {"cjpeg", "-quality", "90", "-dct", "float", "-sample", "2x2", "-baseline",
                 "-outfile", folder.File("cjpeg.jpg"), bmp});
    const double bmpMiB = static_cast<double>(std::filesystem::file_size(bmp)) / 1048576.0;
    const double timeRatio = ours.Seconds / cjpeg.Seconds;
    const double timeTarget = checkMemory ? 0.9 : 1.1;

    std::printf("%d x %d 24-bit BMP (%.1f MiB), median of %d runs\n", width, height, bmpMiB, kRuns);
    std::printf("  quarnel  %8.2f ms  peak %8.1f MiB\n", ours.Seconds * 1000,
                ours.PeakKiB / 1024.0);
    std::printf("  cjpeg    %8.2f ms  peak %8.1f MiB\n", cjpeg.Seconds * 1000,
                cjpeg.PeakKiB / 1024.0);
    std::printf("  time     %.2f x cjpeg (target <= %.1f x): %s\n", timeRatio, timeTarget,
                timeRatio <= timeTarget ? "met" : "OVER");
    if (checkMemory) {
        const double budgetMiB = 1.2 * bmpMiB + 16;
        const double peakMiB = ours.PeakKiB / 1024.0;
        std::printf("  memory   %.1f MiB of %.1f MiB (1.2 x BMP + 16 MiB), %.2f of budget: %s\n",
                    peakMiB, budgetMiB, peakMiB / budgetMiB, peakMiB <= budgetMiB ? "met" : "OVER");
    }
}

} // namespace

int main() {
    const quarnel::test::TempDir folder;
    // The program's settings file goes to the scratch folder, not the user's.
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Benchmark(folder, 6000, 4000, true);
    Benchmark(folder, 640, 480, false);
}
