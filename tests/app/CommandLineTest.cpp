// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"
#include "app/RunMode.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

struct SplitCase {
    const char* Name;
    const char* Line;
    Parameters Expected;
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheParametersAfterTheProgramName) {
    EXPECT_EQ(SplitCommandLine(GetParam().Line), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsRules, SplitCommandLineTest,
    testing::Values(
        SplitCase{"EmptyLine", "", {}}, SplitCase{"NameOnly", "quarnel.exe", {}},
        SplitCase{"OneParameter", "quarnel.exe a.bmp", {"a.bmp"}},
        SplitCase{"TwoParameters", "quarnel.exe a.bmp b.jpg", {"a.bmp", "b.jpg"}},
        SplitCase{"ThreeParameters", "quarnel.exe a b c", {"a", "b", "c"}},
        SplitCase{"QuotedPathsWithBlanks",
                  R"("C:\Program Files\quarnel.exe" "C:\My Pictures\a b.bmp" "D:\Out Dir\c d.jpg")",
                  {R"(C:\My Pictures\a b.bmp)", R"(D:\Out Dir\c d.jpg)"}},
        SplitCase{"QuotedFolderFollowedByName",
                  R"(quarnel.exe "C:\My Pictures"\photo.bmp)",
                  {R"(C:\My Pictures\photo.bmp)"}},
        SplitCase{"EmptyPairBeforeParameters", R"(quarnel.exe "" a.bmp b.jpg)", {"a.bmp", "b.jpg"}},
        SplitCase{"LoneQuoteLastEndsTheCount", R"(quarnel.exe a.bmp b.jpg ")", {"a.bmp", "b.jpg"}},
        SplitCase{"EmptyPairsRepeatedAndSeparated", R"(quarnel.exe """" a "" "" b)", {"a", "b"}},
        SplitCase{"EmptyPairsAtTheEnd", R"(quarnel.exe a "" "")", {"a"}},
        SplitCase{"EmptyPairJoinedToText", R"(quarnel.exe ""a)", {"a"}},
        SplitCase{"EmptyPairInsideAnItem", R"(quarnel.exe a""b c)", {"ab", "c"}},
        SplitCase{"QuotedAndUnquotedStretches", R"(quarnel.exe "a b"c" d"e f)", {"a bc de", "f"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", R"(quarnel.exe x "a b  c)", {"x", "a b  c"}},
        SplitCase{"QuotedBlankIsAnItem", R"(quarnel.exe " " x)", {" ", "x"}},
        SplitCase{"ControlCharactersSeparate",
                  "quarnel.exe\ta.bmp\x01\x1F\r\nb.jpg\x20",
                  {"a.bmp", "b.jpg"}},
        SplitCase{"LeadingBlanksBeforeTheName", "   quarnel.exe   a", {"a"}},
        SplitCase{"HighBytesAreNotSeparators",
                  "quarnel.exe \xC3\xA9t\xC3\xA9.bmp \xA0x",
                  {"\xC3\xA9t\xC3\xA9.bmp", "\xA0x"}},
        SplitCase{"QuotedProgramNameOnly", R"("C:\a b\quarnel.exe")", {}}),
    [](const testing::TestParamInfo<SplitCase>& row) { return row.param.Name; });

TEST(SplitCommandLine, StopsAtAnEmbeddedNul) {
    using namespace std::string_literals;
    EXPECT_EQ(SplitCommandLine("q a\0b c"s), (Parameters{"a"}));
}

TEST(ParamStr, CountsFromOneAndIsEmptyOutsideTheParameters) {
    const Parameters parameters = SplitCommandLine(R"(quarnel.exe "a b.bmp" c.jpg)");
    EXPECT_EQ(ParamStr(parameters, 1), "a b.bmp");
    EXPECT_EQ(ParamStr(parameters, 2), "c.jpg");
    for (int n : {-1, 0, 3, 100}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ParamStr(parameters, n), "");
    }
}

TEST(ParametersFromArgv, KeepsTheNonEmptyItemsAfterTheNameInOrder) {
    const char* argv[] = {"/usr/bin/quarnel", "", "a b.bmp", "", "c.jpg", ""};
    EXPECT_EQ(ParametersFromArgv(6, argv), (Parameters{"a b.bmp", "c.jpg"}));
    EXPECT_EQ(ParametersFromArgv(1, argv), Parameters{});
    EXPECT_EQ(ParametersFromArgv(0, argv), Parameters{});
}

TEST(ChooseRunMode, ExactlyTwoParametersConvertFromTheCommandLine) {
    const struct {
        Parameters Given;
        RunMode Expected;
    } cases[] = {
        {{}, RunMode::Interactive},
        {{"a.bmp"}, RunMode::Interactive},
        {{"a.bmp", "b.jpg"}, RunMode::CommandLine},
        {{"a.bmp", "b.jpg", "c"}, RunMode::Interactive},
        {{"a", "b", "c", "d"}, RunMode::Interactive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given.size());
        EXPECT_EQ(ChooseRunMode(c.Given), c.Expected);
    }
}

TEST(ChooseRunMode, AppliesToTheSplitCommandLine) {
    EXPECT_EQ(ChooseRunMode(SplitCommandLine(R"(q "" a.bmp b.jpg)")), RunMode::CommandLine);
    EXPECT_EQ(ChooseRunMode(SplitCommandLine(R"(q a.bmp b.jpg ")")), RunMode::CommandLine);
    EXPECT_EQ(ChooseRunMode(SplitCommandLine(R"(q "a.bmp b.jpg")")), RunMode::Interactive);
}

} // namespace
} // namespace quarnel
