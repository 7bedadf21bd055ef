// SPDX-License-Identifier: MIT
// Reading a folder of 20,000 pictures into the file list and showing it, against listing the
// folder and sorting the names; then one arrow-key move in the filled list. Medians of 7 runs.
#include "ui/controls/browser/FileListBox.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int fileCount = 20000;
constexpr int runs = 7;

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::filesystem::path makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "file_list-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    for (int i = 0; i < fileCount; ++i) {
        std::ofstream(std::filesystem::path(pattern) / ("Picture " + std::to_string(i) + ".bmp"));
    }
    return pattern;
}

void readAndSort(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(dir)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const std::filesystem::path folder = makeFolder();
    const QByteArray folderName = QByteArray::fromStdString(folder.string());
    const std::string shellListing = "ls -f '" + folder.string() + "' | sort > /dev/null";

    std::vector<double> inProcess, shell, fileList, arrow;
    for (int run = 0; run < runs; ++run) {
        inProcess.push_back(millisecondsOf([&] { readAndSort(folder); }));
        shell.push_back(millisecondsOf([&] {
            if (std::system(shellListing.c_str()) != 0) {
                std::fputs("ls | sort failed\n", stderr);
            }
        }));
        TFileListBox list;
        list.resize(145, 73);
        fileList.push_back(millisecondsOf([&] {
            list.setMask(QStringLiteral("*.bmp"));
            list.setDirectory(folderName);
            list.show();
            list.repaint();
        }));
        list.setCurrentRow(fileCount / 2);
        arrow.push_back(millisecondsOf([&] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&list, &down);
            list.repaint();
        }));
    }
    std::filesystem::remove_all(folder);

    const double listed = median(inProcess);
    std::printf("folder of %d .bmp files, median of %d runs\n", fileCount, runs);
    std::printf("readdir + sort in process:   %8.2f ms\n", listed);
    std::printf("ls -f | sort (shell):         %8.2f ms\n", median(shell));
    std::printf("file list read + show:        %8.2f ms  (%.2f x readdir + sort)\n",
                median(fileList), median(fileList) / listed);
    std::printf("arrow key in the filled list: %8.3f ms\n", median(arrow));
    return 0;
}
