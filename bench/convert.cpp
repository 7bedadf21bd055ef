// SPDX-License-Identifier: MIT
// The whole command-line conversion, process start included, against libjpeg-turbo's cjpeg with
// the same settings, for pictures from a thumbnail to 96 megapixels and for a batch of small ones
// converted in a shell loop. Each pair runs in turns, so both see the same machine; the figures are
// medians: wall time, peak memory and minor page faults, and the ratios to the targets.
//   convert [pairs]   (at least 11 for each size, more for small ones)
#include "bench/ProcessRuns.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace quarnel::bench;

struct Comparison {
    Measure Ours;
    Measure Reference;
    double Ratio = 0; // the median of the pairs' time ratios
    int Pairs = 0;
};

// At least the given number of pairs, and more while they take little time: a run of a few
// milliseconds varies by more than the difference it is to show.
Comparison Compare(const std::vector<std::string>& ours, const std::vector<std::string>& reference,
                   int runs) {
    constexpr int kMostPairs = 401;
    constexpr std::chrono::seconds kPairingTime{3};
    Run(ours); // warm-up: the files in the page cache, the programs' pages loaded
    Run(reference);
    std::vector<double> times[2], peaks[2], faults[2], ratios;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0;
         i < runs || (i < kMostPairs && std::chrono::steady_clock::now() - start < kPairingTime);
         ++i) {
        const Measure a = Run(ours);
        const Measure b = Run(reference);
        for (const auto& [side, m] : {std::pair{0, a}, std::pair{1, b}}) {
            times[side].push_back(m.Seconds);
            peaks[side].push_back(m.PeakMiB);
            faults[side].push_back(m.Faults);
        }
        ratios.push_back(a.Seconds / b.Seconds);
    }
    const auto median = [&](int side) {
        return Measure{.Seconds = Median(times[side]),
                       .PeakMiB = Median(peaks[side]),
                       .Faults = Median(faults[side])};
    };
    return {median(0), median(1), Median(ratios), static_cast<int>(ratios.size())};
}

std::vector<std::string> Cjpeg(const std::string& bmp, const std::string& jpeg) {
    return {"cjpeg", "-quality",  "90",       "-dct", "float", "-sample",
            "2x2",   "-baseline", "-outfile", jpeg,   bmp};
}

void PrintRow(const char* name, const Measure& m) {
    std::printf("  %-8s %9.2f ms  peak %7.1f MiB  %8.0f page faults\n", name, m.Seconds * 1000,
                m.PeakMiB, m.Faults);
}

bool PrintVerdict(const char* what, double value, double target) {
    const bool met = value <= target;
    std::printf("  %-8s %.2f (target <= %.2f): %s\n", what, value, target, met ? "met" : "OVER");
    return met;
}

struct Size {
    int Width;
    int Height;
    double TimeTarget;
    bool CheckMemory;
};

bool Benchmark(const quarnel::test::TempDir& folder, const Size& size, int runs) {
    const std::string bmp = folder.File("in.bmp");
    WritePhotoLikeBmp(bmp, size.Width, size.Height);
    const Comparison c = Compare({QUARNEL_PROGRAM, bmp, folder.File("ours.jpg")},
                                 Cjpeg(bmp, folder.File("cjpeg.jpg")), runs);
    const double bmpMiB = static_cast<double>(std::filesystem::file_size(bmp)) / 1048576.0;
    std::printf("%d x %d 24-bit BMP (%.1f MiB), medians of %d pairs\n", size.Width, size.Height,
                bmpMiB, c.Pairs);
    PrintRow("quarnel", c.Ours);
    PrintRow("cjpeg", c.Reference);
    std::printf("  (JPEG: %.3f bytes a pixel)\n",
                static_cast<double>(std::filesystem::file_size(folder.File("ours.jpg"))) /
                    (static_cast<double>(size.Width) * size.Height));
    bool met = PrintVerdict("time", c.Ratio, size.TimeTarget);
    if (size.CheckMemory) {
        const double budgetMiB = 1.1 * bmpMiB + 16;
        std::printf("  (memory budget: 1.1 x BMP + 16 MiB = %.1f MiB)\n", budgetMiB);
        met = PrintVerdict("memory", c.Ours.PeakMiB / budgetMiB, 1.0) && met;
    }
    std::filesystem::remove(bmp);
    return met;
}

// Many small conversions, one after another from a shell, as a batch script would run them.
bool BenchmarkBatch(const quarnel::test::TempDir& folder, int conversions, int runs) {
    constexpr int kFiles = 20;
    for (int i = 0; i < kFiles; ++i) {
        WritePhotoLikeBmp(folder.File("batch" + std::to_string(i) + ".bmp"), 640 + i, 480);
    }
    const std::string loop = "cd '" + folder.Path().string() + "' && i=0; while [ $i -lt " +
                             std::to_string(conversions) + " ]; do ";
    const std::string next = "i=$((i+1)); done";
    const std::string file = "batch$((i % " + std::to_string(kFiles) + ")).bmp";
    const Comparison c =
        Compare({"sh", "-c", loop + "'" QUARNEL_PROGRAM "' " + file + " ours.jpg; " + next},
                {"sh", "-c",
                 loop + "cjpeg -quality 90 -dct float -sample 2x2 -baseline -outfile cjpeg.jpg " +
                     file + "; " + next},
                runs);
    std::printf("%d conversions of 640 x 480 pictures in a shell loop, medians of %d pairs\n",
                conversions, c.Pairs);
    PrintRow("quarnel", c.Ours);
    PrintRow("cjpeg", c.Reference);
    return PrintVerdict("time", c.Ratio, 1.0);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const quarnel::test::TempDir folder;
    // The program's settings file goes to the scratch folder, not the user's.
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const Size sizes[] = {{100, 100, 1.0, false},
                          {640, 480, 0.95, false},
                          {1920, 1080, 0.95, false},
                          {6000, 4000, 0.5, true},
                          {12000, 8000, 0.6, true}};
    bool met = true;
    for (const Size& size : sizes) {
        met = Benchmark(folder, size, runs) && met;
    }
    met = BenchmarkBatch(folder, 1000, 3) && met;
    std::printf("every target %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
