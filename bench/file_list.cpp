// SPDX-License-Identifier: MIT
// The main window's file list filling from a folder of 100,000 pictures, against `ls -f` on the
// same folder in the same run: the CPU both take (the list's listing thread included), the longest
// time the event loop went without answering while the list filled, and how long the main window
// takes to be shown there and in an empty folder. Medians of 5 runs.
#include "bench/ProcessRuns.h"
#include "ui/Picture.h"
#include "ui/Startup.h"
#include "ui/browser/FileListBox.h"
#include "ui/dialogs/FailureHandler.h"
#include "ui/files/FolderListing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quarnel::ui;

namespace {

constexpr int fileCount = 100000;
constexpr int runs = 5;

// CPU of this process, every thread, in milliseconds.
double processCpu() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::filesystem::path makeFolder(const char* name, int files) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    for (int i = 0; i < files; ++i) {
        std::ofstream(std::filesystem::path(pattern) / ("Picture " + std::to_string(i) + ".bmp"));
    }
    return pattern;
}

// Fills the list from the event loop; the CPU it took and the longest gap between two turns of
// the loop (a turn is due every 5 ms), in milliseconds.
std::pair<double, double> fillThroughTheEventLoop(const QByteArray& folder) {
    TFileListBox list;
    list.resize(145, 73);
    list.setMask(QStringLiteral("*.bmp"));
    list.show();
    QElapsedTimer sinceLastTurn;
    double longestGap = 0;
    QTimer turns;
    // A turn each 5 ms: often enough to see a gap, seldom enough not to cost CPU itself.
    turns.setInterval(5);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, static_cast<double>(sinceLastTurn.nsecsElapsed()) / 1e6);
        sinceLastTurn.restart();
    });
    const double cpuBefore = processCpu();
    sinceLastTurn.start();
    turns.start();
    list.setDirectory(folder);
    // The first turn comes after setDirectory: that is part of the gap too.
    while (list.reading() || list.count() < fileCount) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    list.repaint();
    const double cpu = processCpu() - cpuBefore;
    QApplication::processEvents();
    return {cpu, longestGap};
}

// Milliseconds from creating the main window in folder to its first paint's end.
double mainWindowShown(const std::filesystem::path& folder) {
    std::filesystem::current_path(folder);
    QElapsedTimer shown;
    shown.start();
    TForm_Picture window;
    window.show();
    window.repaint();
    const double elapsed = static_cast<double>(shown.nsecsElapsed()) / 1e6;
    window.FileListBox1->finishReading();
    return elapsed;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication application(argc, argv);
    StartApplication();
    const std::filesystem::path folder = makeFolder("file_list", fileCount);
    const std::filesystem::path empty = makeFolder("file_list-empty", 0);
    const QByteArray folderName = QByteArray::fromStdString(folder.string());

    std::vector<double> shell, listing_, list, gap, windowThere, windowEmpty;
    for (int run = 0; run < runs; ++run) {
        const auto ls = quarnel::bench::TryRun({"ls", "-f", folder.string()});
        if (!ls) {
            std::fputs("ls -f failed\n", stderr);
            return 1;
        }
        shell.push_back(ls->CpuSeconds * 1000);
        const double listingBefore = processCpu();
        quarnel::ui::ListingFilter bitmaps;
        bitmaps.files = quarnel::ui::NamePatterns(QStringLiteral("*.bmp"));
        if (quarnel::ui::ListFolder(folderName, bitmaps).size() != fileCount) {
            std::fputs("listing incomplete\n", stderr);
            return 1;
        }
        listing_.push_back(processCpu() - listingBefore);
        const auto [cpu, longestGap] = fillThroughTheEventLoop(folderName);
        list.push_back(cpu);
        gap.push_back(longestGap);
        windowThere.push_back(mainWindowShown(folder));
        windowEmpty.push_back(mainWindowShown(empty));
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(empty);

    std::printf("folder of %d .bmp files, median of %d runs\n", fileCount, runs);
    std::printf("ls -f, CPU:                              %8.1f ms\n",
                quarnel::bench::Median(shell));
    std::printf("the listing alone, sorted, CPU:          %8.1f ms\n",
                quarnel::bench::Median(listing_));
    std::printf("file list filled, CPU (every thread):    %8.1f ms  (%.2f x ls -f; target 6)\n",
                quarnel::bench::Median(list),
                quarnel::bench::Median(list) / std::max(quarnel::bench::Median(shell), 0.1));
    std::printf("longest the event loop did not answer:   %8.1f ms  (target 100)\n",
                quarnel::bench::Median(gap));
    std::printf("main window shown, in that folder:       %8.1f ms\n",
                quarnel::bench::Median(windowThere));
    std::printf("main window shown, in an empty folder:   %8.1f ms\n",
                quarnel::bench::Median(windowEmpty));
    return 0;
}
