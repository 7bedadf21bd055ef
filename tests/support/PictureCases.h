// SPDX-License-Identifier: MIT
// One table of picture files for every view that shows pictures: a file of each registered
// extension, each kind of JPEG file, each stored format of a bitmap file, and files that fail.
// Listing the rows makes nothing: only the test that uses a row has the fixture writers make its
// file and what a view must show of it.
#pragma once

#include "imaging/Graphic.h"
#include "tests/support/formats/KnownPicture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quarnel::test {

enum class PictureOutcome {
    Shows,         // the picture, in the colours given
    ShowsNothing,  // an empty picture, and no failure
    FailsLoading,  // the failure box; the picture loaded before stays
    FailsDecoding, // the failure box once the JPEG's header has loaded; it shows as far as decoded
};

struct PictureCase {
    std::string FileName;
    std::vector<std::uint8_t> Bytes;
    PictureOutcome Outcome = PictureOutcome::Shows;
    // What shows, top row first: the colours, and in Reserved the alpha, which only icons draw
    // with (every other picture is opaque whatever its fourth byte holds).
    KnownPicture Picture{0, 0};
    // Rows of Picture the file holds: fewer when it is cut short.
    int RowsHeld = -1;
    // Per component: JPEG files are lossy.
    int Tolerance = 0;
    bool Transparent = false;
    // The text of the failure box.
    std::string Failure;
};

// A row of the table: its name, and how to make its file and what shows of it, run only by the
// test that uses it.
struct PictureCaseRow {
    std::string Name; // letters and digits, for the test's name
    std::function<PictureCase()> Make;
};

// Readable rows in test failures.
inline void PrintTo(const PictureCaseRow& row, std::ostream* out) {
    *out << row.Name;
}

std::vector<PictureCaseRow> PictureCaseRows();

// The picture a loaded graphic holds, as its reader gave it; none for a metafile, which holds
// drawing records.
std::optional<KnownPicture> PictureOf(TGraphic& graphic);

} // namespace quarnel::test
