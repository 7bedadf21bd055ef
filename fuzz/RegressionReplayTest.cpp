// SPDX-License-Identifier: MIT
// Every input that once made a fuzz target crash, hang or leak, fed again to what that target
// does: regressions/<target>/ for the target fuzz_<target>. Under the sanitizer build a read out
// of bounds or a leak fails the test as it failed the target; elsewhere a crash or a failure other
// than the program's own does.
#include "fuzz/FuzzInputs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quarnel::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kRegressions = QUARNEL_FUZZ_REGRESSIONS;

std::vector<fs::path> Sorted(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// One test for every target, so that a folder added later needs no new test.
TEST(FuzzRegressions, EveryInputRunsToItsEnd) {
    for (const fs::path& folder : Sorted(kRegressions)) {
        if (!fs::is_directory(folder)) {
            continue;
        }
        const std::string target = folder.filename().string();
        for (const fs::path& input : Sorted(folder)) {
            SCOPED_TRACE(target + "/" + input.filename().string());
            const std::vector<std::uint8_t> bytes = test::ReadFile(input.string());
            if (target == "bmp_to_jpeg") {
                EXPECT_NO_THROW(ConvertBmpToJpeg(bytes));
            } else {
                EXPECT_NO_THROW(LoadAndDraw(target, bytes));
            }
        }
    }
}

} // namespace
} // namespace quarnel::fuzz
