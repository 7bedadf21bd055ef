// SPDX-License-Identifier: MIT
// What each format of the pack has, found from the list of formats (QUARNEL_FORMATS): adding a
// format is its reader folder, its test folder, its fixture writer and fixtures, its folder of
// other programs' files, and its line in the list. A format that lacks one fails here, by name.
#include "pictures/picture/FileFormats.h"
#include "tests/support/PackFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quarnel::test {
namespace {

namespace fs = std::filesystem;

struct PackFormat {
    std::string Folder;
    std::string FuzzExtension;
};

void PrintTo(const PackFormat& format, std::ostream* out) {
    *out << format.Folder;
}

// "folder:extension,…" as the build gives it.
std::vector<PackFormat> PackFormats() {
    std::vector<PackFormat> formats;
    std::istringstream list(QUARNEL_FORMATS);
    for (std::string entry; std::getline(list, entry, ',');) {
        const std::size_t colon = entry.find(':');
        formats.push_back({entry.substr(0, colon), entry.substr(colon + 1)});
    }
    return formats;
}

// The folder's name as its files in tests/support/formats/ begin: targa gives Targa.
std::string FileStem(std::string folder) {
    folder[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
    return folder;
}

std::string Extension(const std::string& fileName) {
    std::string extension = fileName.substr(fileName.rfind('.') + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

class FormatFolder : public testing::TestWithParam<PackFormat> {};

TEST_P(FormatFolder, HoldsEverythingAFormatNeeds) {
    const std::string& folder = GetParam().Folder;
    const std::string stem = FileStem(folder);
    const fs::path root = QUARNEL_SOURCE_DIR;
    for (const std::string& path : {
             "pictures/formats/" + folder + "/CMakeLists.txt",
             "pictures/formats/" + folder + "/Format.cpp",
             "tests/pictures/formats/" + folder + "/CMakeLists.txt",
             "tests/support/formats/" + stem + "Writer.h",
             "tests/support/formats/" + stem + "Writer.cpp",
             "tests/support/formats/" + stem + "Fixtures.cpp",
             "tests/data/" + folder + "/SOURCES",
             "tests/data/" + folder + "/EXPECTED",
         }) {
        EXPECT_TRUE(fs::exists(root / path)) << path;
    }
}

// Every view that shows pictures is tested with a file of each registered extension.
TEST_P(FormatFolder, ItsFixturesCoverEveryExtensionItRegisters) {
    const std::string& fuzzExtension = GetParam().FuzzExtension;
    const auto fixtures = std::ranges::find_if(
        kPackFixtures, [&](const PackFixtures& f) { return f.FuzzTarget == fuzzExtension; });
    ASSERT_NE(fixtures, std::end(kPackFixtures));
    const TFileFormatsList& list = TFileFormatsList::Instance();
    const TGraphicClass* graphicClass = list.FindExt(fuzzExtension);
    ASSERT_NE(graphicClass, nullptr) << "its fuzz target's extension is registered";

    std::set<std::string> registered;
    for (const TFileFormat& row : list.Rows()) {
        if (row.GraphicClass == graphicClass) {
            registered.insert(row.Extension);
        }
    }
    std::set<std::string> cases;
    for (const PictureCaseRow& row : fixtures->Cases()) {
        cases.insert(Extension(row.Make().FileName));
    }
    EXPECT_EQ(cases, registered);
    EXPECT_FALSE(fixtures->FuzzSeeds().empty());
}

INSTANTIATE_TEST_SUITE_P(Pack, FormatFolder, testing::ValuesIn(PackFormats()),
                         [](const auto& format) { return format.param.Folder; });

} // namespace
} // namespace quarnel::test
