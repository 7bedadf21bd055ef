// SPDX-License-Identifier: MIT
// Every format's preview against the fastest peer on the machine. For each size the picture is
// made once (by Pillow, or ImageMagick for Photoshop files) from the same photograph-like BMP, then
// shown by preview_show and by each peer in turns: Pillow's thumbnail (with draft), vipsthumbnail,
// ImageMagick's convert -thumbnail and QImageReader with a scaled size, where each reads the
// format. The figures are medians: CPU (user and system), wall, peak memory, minor faults, and for
// preview_show's own runs (ours and QImageReader's) the picture's memory: the peak less that of
// the same program showing nothing, run in the same turns. The verdict compares CPU time with the
// best peer's (ratio <= 1) and memory with 4 bytes a pixel + 16 MiB for the whole main preview, or
// with 16 MiB for the picture in the dialogs' pane.
//   preview_formats [rounds] [format ...]   (rounds: at least 3 for each size, more for small ones)
#include "bench/ProcessRuns.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace quarnel::bench;

struct Program {
    std::string Name;
    std::vector<std::string> Arguments; // the picture's path follows
    bool ShowsNothingWithout = false;   // without the path the program runs showing nothing
};

struct Format {
    std::string Name;     // the extension too
    std::string Mode;     // preview_show's mode
    std::string Maker;    // a Pillow save call on picture, or empty for ImageMagick
    bool QtReads = false; // Qt's own plugins, without the image formats package
};

constexpr const char* kPython = "/usr/bin/python3";

const char* const kPillowThumbnail = "import sys\n"
                                     "from PIL import Image\n"
                                     "im = Image.open(sys.argv[1])\n"
                                     "im.thumbnail((200, 150))\n";

// The picture, as the format stores a photograph most often: uncompressed where that is usual,
// run-length coded where the format always is.
std::vector<Format> Formats() {
    return {
        {"bmp", "main", "", true},
        {"tif", "main", "picture.save(out, compression=None)", false},
        {"tga", "main", "picture.save(out)", false},
        {"pcx", "main", "picture.save(out)", false},
        {"psd", "main", "", false},
        {"gif", "main", "picture.quantize(256).save(out)", true},
        {"jpg", "pane", "picture.save(out, quality=90)", true},
    };
}

bool Make(const Format& format, const std::string& bmp, const std::string& out) {
    if (format.Name == "bmp") {
        return std::filesystem::copy_file(bmp, out);
    }
    if (format.Maker.empty()) {
        return TryRun({"/usr/bin/convert", bmp, out}).has_value();
    }
    const std::string script = "import sys\nfrom PIL import Image\nImage.MAX_IMAGE_PIXELS = None\n"
                               "picture = Image.open(sys.argv[1])\nout = sys.argv[2]\n" +
                               format.Maker + "\n";
    return TryRun({kPython, "-c", script, bmp, out}).has_value();
}

std::vector<Program> Peers(const Format& format, const std::string& folder) {
    std::vector<Program> peers = {
        {"Pillow",
         {kPython, "-c",
          std::string("from PIL import Image\n"
                      "Image.MAX_IMAGE_PIXELS = None\n") +
              kPillowThumbnail}},
        {"vipsthumbnail", {"vipsthumbnail", "-s", "200x150", "-o", folder + "/vips.png"}},
        {"convert", {"/usr/bin/convert", "-thumbnail", "200x150"}},
    };
    if (format.QtReads) {
        peers.push_back({"QImageReader", {PREVIEW_SHOW, "qt"}, true});
    }
    return peers;
}

std::vector<std::string> With(std::vector<std::string> arguments, const std::string& picture) {
    arguments.push_back(picture);
    return arguments;
}

struct Medians {
    std::string Name;
    Measure Median;
    std::optional<double> PictureMiB; // the peak less the same program's showing nothing
};

Measure MedianOf(const std::vector<Measure>& runs) {
    const auto median = [&](double Measure::*field) {
        std::vector<double> values;
        for (const Measure& m : runs) {
            values.push_back(m.*field);
        }
        return Median(values);
    };
    return {median(&Measure::Seconds), median(&Measure::CpuSeconds), median(&Measure::PeakMiB),
            median(&Measure::Faults)};
}

// Every program in turns, so all see the same machine; a peer that cannot read the file is left
// out. The first row is ours.
std::vector<Medians> MeasureInTurns(const std::vector<Program>& programs,
                                    const std::string& picture, int rounds) {
    constexpr std::chrono::seconds kRoundsTime{3};
    std::vector<Program> running;
    for (const Program& program : programs) {
        std::vector<std::string> arguments = With(program.Arguments, picture);
        if (program.Name == "convert") {
            arguments.push_back(std::filesystem::path(picture).parent_path() / "convert.png");
        }
        if (TryRun(arguments)) { // warm-up: the file in the page cache, the programs' pages loaded
            running.push_back({program.Name, arguments, program.ShowsNothingWithout});
        } else if (running.empty()) {
            std::fprintf(stderr, "%s cannot show %s\n", program.Name.c_str(), picture.c_str());
            std::exit(2);
        }
    }
    std::vector<std::vector<Measure>> runs(running.size());
    std::vector<std::vector<Measure>> nothingRuns(running.size());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds || std::chrono::steady_clock::now() - start < kRoundsTime; ++i) {
        for (std::size_t p = 0; p < running.size(); ++p) {
            const std::vector<std::string>& arguments = running[p].Arguments;
            runs[p].push_back(Run(arguments));
            if (running[p].ShowsNothingWithout) {
                nothingRuns[p].push_back(Run({arguments.begin(), arguments.end() - 1}));
            }
        }
    }
    std::vector<Medians> result;
    for (std::size_t p = 0; p < running.size(); ++p) {
        const Measure median = MedianOf(runs[p]);
        std::optional<double> pictureMiB;
        if (!nothingRuns[p].empty()) {
            pictureMiB = median.PeakMiB - MedianOf(nothingRuns[p]).PeakMiB;
        }
        result.push_back({running[p].Name, median, pictureMiB});
    }
    return result;
}

void PrintRow(const Medians& row) {
    std::printf("  %-13s CPU %8.1f ms  wall %8.1f ms  peak %7.1f MiB  %8.0f faults",
                row.Name.c_str(), row.Median.CpuSeconds * 1000, row.Median.Seconds * 1000,
                row.Median.PeakMiB, row.Median.Faults);
    if (row.PictureMiB) {
        std::printf("  picture %6.1f MiB", *row.PictureMiB);
    }
    std::printf("\n");
}

struct Size {
    int Width;
    int Height;
    bool Targets; // the speed and memory targets apply
};

bool Benchmark(const quarnel::test::TempDir& folder, const Format& format, const Size& size,
               const std::string& bmp, int rounds) {
    const std::string picture = folder.File("picture." + format.Name);
    if (!Make(format, bmp, picture)) {
        std::printf("%s %d x %d: cannot be made here\n", format.Name.c_str(), size.Width,
                    size.Height);
        return false;
    }
    std::vector<Program> programs = {{"quarnel", {PREVIEW_SHOW, format.Mode}, true}};
    for (Program& peer : Peers(format, folder.Path().string())) {
        programs.push_back(std::move(peer));
    }
    const std::vector<Medians> rows = MeasureInTurns(programs, picture, rounds);
    const double pixels = static_cast<double>(size.Width) * size.Height;
    std::printf("%s %d x %d (%.1f MiB, %s preview)\n", format.Name.c_str(), size.Width, size.Height,
                static_cast<double>(std::filesystem::file_size(picture)) / 1048576.0,
                format.Mode.c_str());
    for (const Medians& row : rows) {
        PrintRow(row);
    }
    std::filesystem::remove(picture);
    const auto best = std::min_element(rows.begin() + 1, rows.end(), [](auto& a, auto& b) {
        return a.Median.CpuSeconds < b.Median.CpuSeconds;
    });
    if (best == rows.end()) {
        std::printf("  no peer reads it\n");
        return true;
    }
    const double ratio = rows[0].Median.CpuSeconds / best->Median.CpuSeconds;
    const double bytesAPixel = rows[0].Median.PeakMiB * 1048576.0 / pixels;
    std::printf("  CPU %.2f x %s; peak %.1f bytes a pixel\n", ratio, best->Name.c_str(),
                bytesAPixel);
    if (!size.Targets) {
        return true;
    }
    // The pane holds a picture reduced for it; the main preview the whole picture.
    const bool pane = format.Mode == "pane";
    const double budgetMiB = pane ? 16 : 4 * pixels / 1048576.0 + 16;
    const double usedMiB = pane ? rows[0].PictureMiB.value_or(0) : rows[0].Median.PeakMiB;
    const bool met = ratio <= 1.0 && usedMiB <= budgetMiB;
    std::printf("  targets (CPU <= 1.0 x, %s <= %.1f MiB): %s\n", pane ? "picture" : "peak",
                budgetMiB, met ? "met" : "OVER");
    return met;
}

std::string HugePageSetting() {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string setting;
    std::getline(file, setting);
    return setting;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<std::string> only(argv + std::min(argc, 2), argv + argc);
    const quarnel::test::TempDir folder;
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    std::printf("transparent huge pages: %s\n", HugePageSetting().c_str());
    const Size sizes[] = {
        {640, 480, false}, {1920, 1080, false}, {6000, 4000, true}, {12000, 8000, true}};
    bool met = true;
    for (const Size& size : sizes) {
        const std::string bmp = folder.File("source.bmp");
        WritePhotoLikeBmp(bmp, size.Width, size.Height);
        for (const Format& format : Formats()) {
            if (only.empty() || std::find(only.begin(), only.end(), format.Name) != only.end()) {
                met = Benchmark(folder, format, size, bmp, rounds) && met;
            }
        }
        std::filesystem::remove(bmp);
    }
    std::printf("every target %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
