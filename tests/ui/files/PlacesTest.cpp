// SPDX-License-Identifier: MIT
#include "ui/files/Places.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarnel::ui {
namespace {

TEST(Places, EachFolderOnceInItsOrderWithTheBookmarksLabels) {
    const test::TempDir temp;
    const auto folder = [&](const char* name) {
        std::filesystem::create_directories(temp.Path() / name);
        return QByteArray::fromStdString((temp.Path() / name).string());
    };
    const QByteArray home = folder("home");
    const QByteArray pictures = folder("home/Pictures");
    const QByteArray spaced = folder("home/my work");
    PlaceSources sources;
    sources.home = home;
    sources.desktop = home; // a desktop that is the home folder shows once
    sources.pictures = pictures;
    sources.volumes = {"/", folder("media/usb")};
    sources.bookmarks = "file://" + spaced.toPercentEncoding("/") + " Work\n" + "file://" +
                        pictures + "\n" + "sftp://host/share Remote\n" + "file://" + home +
                        "/missing Gone\n";
    std::vector<std::pair<QString, QByteArray>> shown;
    for (const Place& place : Places(sources)) {
        shown.emplace_back(place.label, place.path);
    }
    const std::vector<std::pair<QString, QByteArray>> expected = {
        {QStringLiteral("Home"), home},       {QStringLiteral("Pictures"), pictures},
        {QStringLiteral("File System"), "/"}, {QStringLiteral("usb"), folder("media/usb")},
        {QStringLiteral("Work"), spaced},
    };
    EXPECT_EQ(shown, expected);
}

} // namespace
} // namespace quarnel::ui
