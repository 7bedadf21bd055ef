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

std::vector<std::string> Targets() {
    std::vector<std::string> targets;
    for (const auto& entry : fs::directory_iterator(kRegressions)) {
        if (entry.is_directory()) {
            targets.push_back(entry.path().filename().string());
        }
    }
    std::sort(targets.begin(), targets.end());
    return targets;
}

class FuzzRegressions : public testing::TestWithParam<std::string> {};

TEST_P(FuzzRegressions, EveryInputRunsToItsEnd) {
    const std::string& target = GetParam();
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(kRegressions / target)) {
        inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        const std::vector<std::uint8_t> bytes = test::ReadFile(input.string());
        if (target == "bmp_to_jpeg") {
            EXPECT_NO_THROW(ConvertBmpToJpeg(bytes));
        } else {
            EXPECT_NO_THROW(LoadAndDraw(target, bytes));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, testing::ValuesIn(Targets()),
                         [](const auto& target) { return target.param; });

} // namespace
} // namespace quarnel::fuzz
