// SPDX-License-Identifier: MIT
// Picture files made by other programs, loaded by name through the picture loader as the window
// loads them: each shows the picture its folder's EXPECTED file names by size and digest, or fails
// with the message it gives. A writer and a reader of our own can share a misunderstanding; these
// files cannot.
#include "imaging/Exceptions.h"
#include "imaging/jpeg/JPEGImage.h"
#include "pictures/picture/Picture.h"
#include "tests/data-driven/Expectations.h"
#include "tests/data-driven/Sha256.h"
#include "tests/data-driven/ShownPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quarnel::test {
namespace {

namespace fs = std::filesystem;

const fs::path kData = QUARNEL_TEST_DATA_DIR;

// One folder per reader: each that lists what its files show.
std::vector<std::string> ReaderFolders() {
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(kData)) {
        if (fs::exists(entry.path() / "EXPECTED")) {
            folders.push_back(entry.path().filename().string());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::string Describe(const Expectation& row) {
    switch (row.Kind) {
    case Outcome::Refused:
        return row.File + " refused " + row.Message;
    case Outcome::Undecodable:
        return row.File + " undecodable " + row.Message;
    default:
        return row.File + " " + std::to_string(row.Width) + "x" + std::to_string(row.Height) + " " +
               row.Sha256;
    }
}

// What loading the file gives, in the form of its EXPECTED line.
Expectation Load(const fs::path& file) {
    Expectation got;
    got.File = file.filename().string();
    TPicture picture;
    try {
        picture.LoadFromFile(file.string());
    } catch (const Exception& e) {
        got.Kind = Outcome::Refused;
        got.Message = e.Message();
        return got;
    }
    try {
        const std::optional<ShownPicture> shown = ShownPictureOf(*picture.Graphic());
        if (shown) {
            got.Width = shown->Width;
            got.Height = shown->Height;
            got.Sha256 = Sha256Hex(shown->Pixels);
        }
    } catch (const Exception& e) {
        got.Kind = Outcome::Undecodable;
        got.Message = e.Message();
    }
    return got;
}

std::vector<std::string> PictureFiles(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "EXPECTED" && name != "SOURCES") {
            files.push_back(name);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class ExternalFiles : public testing::TestWithParam<std::string> {};

TEST_P(ExternalFiles, EveryFileIsDescribedAndExpected) {
    const fs::path folder = kData / GetParam();
    const std::set<std::string> described = FilesDescribed(folder / "SOURCES");
    std::vector<std::string> expected;
    for (const Expectation& row : ReadExpectations(folder / "EXPECTED")) {
        expected.push_back(row.File);
    }
    std::sort(expected.begin(), expected.end());
    const std::vector<std::string> files = PictureFiles(folder);
    EXPECT_EQ(expected, files) << "one EXPECTED line for each file";
    EXPECT_EQ(std::vector<std::string>(described.begin(), described.end()), files)
        << "one SOURCES entry for each file";
}

TEST_P(ExternalFiles, EachLoadsAsExpected) {
    const fs::path folder = kData / GetParam();
    for (const Expectation& row : ReadExpectations(folder / "EXPECTED")) {
        SCOPED_TRACE(row.File);
        const Expectation got = Load(folder / row.File);
        EXPECT_EQ(Describe(got), Describe(row));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ExternalFiles, testing::ValuesIn(ReaderFolders()),
                         [](const auto& folder) { return folder.param; });

} // namespace
} // namespace quarnel::test
