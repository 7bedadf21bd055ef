// SPDX-License-Identifier: MIT
// The records that the players pass over in files from other programs, kept in sight: a record
// newly handled or newly met changes these lists.
#include "imaging/Stream.h"
#include "pictures/metafile/MetafileHeader.h"
#include "pictures/metafile/Players.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quarnel::metafile {
namespace {

struct FixtureCase {
    const char* File;
    TSkippedRecords Skipped; // record type: how often
};

std::vector<std::uint8_t> ReadFixture(const char* name) {
    std::ifstream file(std::string(QUARNEL_METAFILE_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void PrintTo(const FixtureCase& c, std::ostream* out) {
    *out << c.File;
}

class FixtureRecords : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureRecords, OnlyTheListedRecordsArePassedOver) {
    const auto bytes = ReadFixture(GetParam().File);
    ASSERT_FALSE(bytes.empty());
    const TMetafileHeader header = ReadMetafileHeader(bytes);
    test::RecordingCanvas canvas;
    TSkippedRecords skipped;
    if (header.Enhanced) {
        PlayEnhanced(bytes, header, canvas, {0, 0, header.Width, header.Height}, &skipped);
    } else {
        PlayWindows(bytes, header, canvas, {0, 0, header.Width, header.Height}, &skipped);
    }
    EXPECT_EQ(skipped, GetParam().Skipped);
    EXPECT_FALSE(canvas.CallsOf(test::CanvasCall::Kind::Path).empty() &&
                 canvas.CallsOf(test::CanvasCall::Kind::DrawBitmap).empty());
}

// LibreOffice's EMF+ records hand every drawing to the GDI records (GetDC). In the Windows
// metafile, META_SETSTRETCHBLTMODE
// (0x0107) picks how bitmaps shrink, and META_ESCAPE (0x0626) carries comments.
INSTANTIATE_TEST_SUITE_P(
    OtherPrograms, FixtureRecords,
    ::testing::Values(FixtureCase{"libreoffice-shapes.emf", {}},
                      FixtureCase{"libreoffice-shapes.wmf", {{0x0107, 4}, {0x0626, 6}}},
                      FixtureCase{"libreoffice-text.emf", {}},
                      FixtureCase{"libreoffice-bitmap.emf", {}},
                      FixtureCase{"gnuplot-plot.emf", {}}, FixtureCase{"gnuplot-patterns.emf", {}},
                      FixtureCase{"pstoedit-mixed.emf", {}}),
    [](const auto& row) {
        std::string name = row.param.File;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

} // namespace
} // namespace quarnel::metafile
