// SPDX-License-Identifier: MIT
// The program run from the command line with two parameters, as a user's shell would start it.
#include "quarnel/Version.h"
#include "tests/imaging/jpeg/JpegTestTools.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/FakeDisplayServer.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace quarnel::test {
namespace {

const std::vector<std::uint8_t> kOldContent{'o', 'l', 'd'};

std::vector<std::uint8_t> SmallBmp() {
    return WriteBmp24(37, 21, Pattern);
}

class CommandLineConversion : public testing::Test {
protected:
    std::string File(const std::string& name) const { return folder_.File(name); }
    std::string ConfigHome() const { return folder_.File("config"); }
    std::string Folder() const { return folder_.Path().string(); }

    // In the test's folder, with no display and the settings under the test's folder.
    ProgramRun Convert(const std::vector<std::string>& parameters) const {
        return RunProcess(QUARNEL_PROGRAM, parameters,
                          {Folder(),
                           {{"DISPLAY", std::nullopt},
                            {"WAYLAND_DISPLAY", std::nullopt},
                            {"XDG_CONFIG_HOME", ConfigHome()}}});
    }

    // The encoder's file for the picture: cjpeg's bytes with the density fields read as 1:1.
    std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& bmp) const {
        std::vector<std::uint8_t> jpeg = ReferenceEncode(folder_, bmp);
        const std::uint8_t aspect[] = {0, 0, 1, 0, 1};
        std::copy(std::begin(aspect), std::end(aspect), jpeg.begin() + 13);
        return jpeg;
    }

private:
    TempDir folder_;
};

// The last-chance report on standard error, "Exception <kind> in module quarnel at <8 hex
// digits>.\n<message>\nat <module>+0x<offset>\n", taken apart; nothing when it has another shape.
struct Report {
    std::string Kind;
    unsigned long Offset;
    std::string Message;
    std::string Module;         // where it was raised
    unsigned long ModuleOffset; // the same place, as the location line gives it
};

std::optional<Report> ParseReport(const std::string& text) {
    const std::string start = "Exception ";
    const std::string module = " in module quarnel at ";
    const std::size_t kindEnd = text.find(module);
    const std::size_t offsetAt = kindEnd + module.size();
    const std::size_t locationAt = text.rfind("\nat ");
    const std::size_t plusAt = text.rfind("+0x");
    if (!text.starts_with(start) || kindEnd == std::string::npos || text.size() < offsetAt + 11 ||
        text.compare(offsetAt + 8, 2, ".\n") != 0 || !text.ends_with('\n') ||
        locationAt == std::string::npos || locationAt < offsetAt + 10 ||
        plusAt == std::string::npos || plusAt < locationAt) {
        return std::nullopt;
    }
    const std::string offset = text.substr(offsetAt, 8);
    const std::string moduleOffset = text.substr(plusAt + 3, text.size() - plusAt - 4);
    if (offset.find_first_not_of("0123456789ABCDEF") != std::string::npos || moduleOffset.empty() ||
        moduleOffset.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return std::nullopt;
    }
    return Report{text.substr(start.size(), kindEnd - start.size()),
                  std::stoul(offset, nullptr, 16),
                  text.substr(offsetAt + 10, locationAt - offsetAt - 10),
                  text.substr(locationAt + 4, plusAt - locationAt - 4),
                  std::stoul(moduleOffset, nullptr, 16)};
}

MATCHER(IsJpegFile, "") {
    return arg.size() > 4 && arg[0] == 0xFF && arg[1] == 0xD8;
}

TEST_F(CommandLineConversion, ConvertsInTheCurrentFolderWithoutAWord) {
    const std::vector<std::uint8_t> bmp = SmallBmp();
    WriteFile(File("a.bmp"), bmp);
    const ProgramRun run = Convert({"a.bmp", "b.jpg"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(run.Errors, "");
    EXPECT_EQ(ReadFile(File("b.jpg")), Expected(bmp));
    EXPECT_EQ(ReadFile(File("a.bmp")), bmp);
}

// The dynamic loader lists every library it opens: the program holds the project's core and the
// C++ runtime in itself and loads libjpeg and the C library, nothing of the window side (Qt, the
// picture formats' libraries) nor the project's shared libraries.
TEST_F(CommandLineConversion, LoadsOnlyLibjpegAndTheCLibrary) {
    WriteFile(File("a.bmp"), SmallBmp());
    const ProgramRun run = RunProcess(QUARNEL_PROGRAM, {"a.bmp", "b.jpg"},
                                      {Folder(),
                                       {{"DISPLAY", std::nullopt},
                                        {"WAYLAND_DISPLAY", std::nullopt},
                                        {"XDG_CONFIG_HOME", ConfigHome()},
                                        {"LD_DEBUG", "files"}}});
    EXPECT_EQ(run.ExitCode, 0);
    std::set<std::string> allowed{"libjpeg", "libc"};
    if (QUARNEL_SANITIZED) {
        // What the sanitizers' own runtime loads.
        allowed.insert({"libm", "libdl", "libpthread", "librt", "libgcc_s", "libstdc++"});
    }
    std::set<std::string> libraries;
    for (std::size_t at = run.Errors.find("file="); at != std::string::npos;
         at = run.Errors.find("file=", at + 1)) {
        const std::string path = run.Errors.substr(at + 5, run.Errors.find(' ', at) - at - 5);
        libraries.insert(std::filesystem::path(path).filename().string());
    }
    EXPECT_TRUE(libraries.contains("libjpeg.so.62")) << "the loader said nothing";
    for (const std::string& library : libraries) {
        EXPECT_TRUE(allowed.contains(library.substr(0, library.find(".so")))) << library;
    }
}

// Files in the current folder named like the libraries it needs are none of the program's: the
// loader looks only in the program's own library folder and the system's.
TEST_F(CommandLineConversion, NeverLoadsLibrariesFromTheCurrentFolder) {
    for (const char* library : {"libstdc++.so.6", "libc.so.6", "libgcc_s.so.1", "libm.so.6",
                                "libjpeg.so.62", "libquarnel_imaging.so"}) {
        WriteFile(File(library), kOldContent);
    }
    WriteFile(File("a.bmp"), SmallBmp());
    const ProgramRun run = Convert({"a.bmp", "b.jpg"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_THAT(ReadFile(File("b.jpg")), IsJpegFile());
}

TEST_F(CommandLineConversion, WritesTheNameExactlyAsGiven) {
    WriteFile(File("a b.bmp"), SmallBmp());
    WriteFile(File("out"), kOldContent);
    const ProgramRun run = Convert({"", File("a b.bmp"), "", "out"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_THAT(ReadFile(File("out")), IsJpegFile());
    EXPECT_FALSE(std::filesystem::exists(File("out.jpg")));
}

TEST_F(CommandLineConversion, ReplacesTheSourceWhenBothNameTheSameFile) {
    const std::vector<std::uint8_t> bmp = SmallBmp();
    WriteFile(File("same.bmp"), bmp);
    const ProgramRun run = Convert({"same.bmp", "same.bmp"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(ReadFile(File("same.bmp")), Expected(bmp));
}

TEST_F(CommandLineConversion, AnEmptySourceGivesAnEmptyDestination) {
    WriteFile(File("empty.bmp"), {});
    WriteFile(File("b.jpg"), kOldContent);
    const ProgramRun run = Convert({"empty.bmp", "b.jpg"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Errors, "");
    EXPECT_TRUE(std::filesystem::exists(File("b.jpg")));
    EXPECT_EQ(std::filesystem::file_size(File("b.jpg")), 0u);
}

TEST_F(CommandLineConversion, CreatesTheSettingsFileAndNeverWritesIt) {
    WriteFile(File("a.bmp"), SmallBmp());
    const std::string settings = ConfigHome() + "/Tovask/Quarnel.conf";
    ASSERT_EQ(Convert({"a.bmp", "b.jpg"}).ExitCode, 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(settings));
    EXPECT_EQ(std::filesystem::file_size(settings), 0u);

    WriteFile(settings, kOldContent);
    ASSERT_EQ(Convert({"a.bmp", "b.jpg"}).ExitCode, 0);
    EXPECT_EQ(ReadFile(settings), kOldContent);
}

TEST_F(CommandLineConversion, ASettingsFolderThatCannotBeMadeDoesNotStopTheConversion) {
    WriteFile(File("a.bmp"), SmallBmp());
    WriteFile(ConfigHome(), kOldContent); // a file where the folder should be
    const ProgramRun run = Convert({"a.bmp", "b.jpg"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_THAT(ReadFile(File("b.jpg")), IsJpegFile());
}

TEST_F(CommandLineConversion, WritesToItsStandardOutputThroughDevStdout) {
    const std::vector<std::uint8_t> bmp = SmallBmp();
    WriteFile(File("a.bmp"), bmp);
    const ProgramRun run = Convert({"a.bmp", "/dev/stdout"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    const std::vector<std::uint8_t> expected = Expected(bmp);
    EXPECT_EQ(run.Output, std::string(expected.begin(), expected.end()));
}

// Nothing reads the FIFO: the conversion fails at once instead of waiting for a reader.
TEST_F(CommandLineConversion, AFifoThatNoOneReadsCannotBeTheDestination) {
    WriteFile(File("a.bmp"), SmallBmp());
    ASSERT_EQ(::mkfifo(File("b.jpg").c_str(), 0600), 0);
    const ProgramRun run = Convert({"a.bmp", "b.jpg"});
    EXPECT_EQ(run.ExitCode, 1);
    const std::optional<Report> report = ParseReport(run.Errors);
    ASSERT_TRUE(report) << run.Errors;
    EXPECT_EQ(report->Kind, "EFCreateError");
    EXPECT_EQ(report->Message, "Cannot create file b.jpg. No such device or address.");
}

// Any other count of parameters asks for the main window; with no display at all that ends in the
// report instead of a crash, and the parameters are never used.
TEST_F(CommandLineConversion, OtherCountsOpenTheWindowAndNeverConvert) {
    WriteFile(File("a.bmp"), SmallBmp());
    const std::vector<std::vector<std::string>> counts{
        {}, {"a.bmp"}, {"a.bmp", "b.jpg", "c.jpg"}, {"", "a.bmp", ""}};
    for (const auto& parameters : counts) {
        SCOPED_TRACE(parameters.size());
        const ProgramRun run = RunProcess(QUARNEL_PROGRAM, parameters,
                                          {Folder(),
                                           {{"DISPLAY", std::nullopt},
                                            {"WAYLAND_DISPLAY", std::nullopt},
                                            {"QT_QPA_PLATFORM", std::nullopt},
                                            {"XDG_CONFIG_HOME", ConfigHome()}}});
        EXPECT_EQ(run.ExitCode, 1);
        const std::optional<Report> report = ParseReport(run.Errors);
        ASSERT_TRUE(report) << run.Errors;
        EXPECT_EQ(report->Kind, "ENoDisplay");
        EXPECT_EQ(report->Message, "No display to open the window on; to convert without a window: "
                                   "quarnel SOURCE.bmp DEST.jpg.");
        EXPECT_FALSE(std::filesystem::exists(File("b.jpg")));
    }
}

// Started from a terminal, the report on standard error is all there is: no box waits for a
// click, so a shell loop over many files runs to its end. Launched from a desktop, the program
// first asks whether a display would show a box.
TEST_F(CommandLineConversion, FromATerminalTheReportIsNeverABox) {
    FakeDisplayServer server(FakeDisplayServer::Answer::Refuses);
    ASSERT_TRUE(server.Listening());
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "desktop");
        ProgramSetting setting{Folder(),
                               {{"DISPLAY", ":" + std::to_string(server.DisplayNumber())},
                                {"WAYLAND_DISPLAY", std::nullopt},
                                {"QT_QPA_PLATFORM", std::nullopt},
                                {"XDG_CONFIG_HOME", ConfigHome()}}};
        setting.ErrorsOnTerminal = terminal;
        const int before = server.Connections();
        const ProgramRun run = RunProcess(QUARNEL_PROGRAM, {"missing.bmp", "b.jpg"}, setting);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_THAT(run.Errors, testing::HasSubstr("Cannot open file missing.bmp."));
        EXPECT_EQ(server.Connections() - before, terminal ? 0 : 1);
    }
}

// Without its window program beside its libraries, the program says which file is missing.
TEST_F(CommandLineConversion, AMissingWindowProgramIsNamed) {
    std::filesystem::create_directories(File("bin"));
    std::filesystem::copy_file(QUARNEL_PROGRAM, File("bin/quarnel"));
    const ProgramRun run = RunProcess(File("bin/quarnel"), {},
                                      {Folder(),
                                       {{"DISPLAY", std::nullopt},
                                        {"WAYLAND_DISPLAY", std::nullopt},
                                        {"QT_QPA_PLATFORM", std::nullopt}}});
    EXPECT_EQ(run.ExitCode, 1);
    const std::optional<Report> report = ParseReport(run.Errors);
    ASSERT_TRUE(report) << run.Errors;
    EXPECT_EQ(report->Kind, "EOSError");
    EXPECT_THAT(report->Message, testing::HasSubstr("/quarnel-window: No such file or directory."));
}

// The report of a failure in the window program still names the program the user started.
TEST_F(CommandLineConversion, TheWindowProgramReportsAsTheProgram) {
    const ProgramRun run = RunProcess(QUARNEL_PROGRAM, {},
                                      {Folder(),
                                       {{"DISPLAY", std::nullopt},
                                        {"WAYLAND_DISPLAY", std::nullopt},
                                        {"QT_QPA_PLATFORM", std::nullopt}}});
    const std::optional<Report> report = ParseReport(run.Errors);
    ASSERT_TRUE(report) << run.Errors;
    EXPECT_EQ(report->Module, "quarnel-window");
    EXPECT_EQ(report->ModuleOffset, report->Offset);
}

// The window program takes the process over: same process, same parameters.
TEST_F(CommandLineConversion, TheWindowProgramReplacesTheProgram) {
    const std::vector<std::string> parameters{"one", "", "two words", "three"};
    ProgramSetting setting;
    setting.Environment = {{"QT_QPA_PLATFORM", "offscreen"}, {"HOME", Folder()}};
    const pid_t child = StartProcess(QUARNEL_PROGRAM, parameters, setting);

    const std::string proc = "/proc/" + std::to_string(child);
    std::error_code error;
    std::filesystem::path program;
    std::vector<std::uint8_t> commandLine;
    // The new program's parameters show a moment after its file does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((program.filename() != "quarnel-window" || commandLine.empty()) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        program = std::filesystem::read_symlink(proc + "/exe", error);
        commandLine = ReadFile(proc + "/cmdline");
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    EXPECT_EQ(program.filename(), "quarnel-window");
    std::string expected = std::filesystem::canonical(QUARNEL_PROGRAM).string();
    for (const std::string& parameter : parameters) {
        expected += '\0' + parameter;
    }
    expected += '\0';
    EXPECT_EQ(std::string(commandLine.begin(), commandLine.end()), expected);
}

// "--help", "-h" and "--version" alone answer on standard output, without a display or a window;
// anywhere else they are file names.
TEST_F(CommandLineConversion, AnswersHelpAndVersionAlone) {
    struct Case {
        std::vector<std::string> Parameters;
        std::string OutputStart;
    };
    const Case cases[] = {{{"--help"}, "Usage: quarnel SOURCE.bmp DEST.jpg\n"},
                          {{"-h"}, "Usage: quarnel SOURCE.bmp DEST.jpg\n"},
                          {{"", "--version"}, std::string("quarnel ") + kProgramVersion + "\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Parameters.back());
        const ProgramRun run = Convert(c.Parameters);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_TRUE(run.Output.starts_with(c.OutputStart)) << run.Output;
        EXPECT_EQ(run.Errors, "");
    }
    const ProgramRun conversion = Convert({"--help", "b.jpg"});
    EXPECT_EQ(conversion.ExitCode, 1);
    const std::optional<Report> report = ParseReport(conversion.Errors);
    ASSERT_TRUE(report) << conversion.Errors;
    EXPECT_EQ(report->Message, "Cannot open file --help. No such file or directory.");
}

// A write stopped part way by a file size limit (its signal at the default action, as in any
// shell) is reported; an existing destination keeps its content, a new one stays empty, and no
// partial picture is left anywhere.
TEST_F(CommandLineConversion, AFailedWriteLeavesNoPartialPicture) {
    WriteFile(File("a.bmp"), WriteBmp24(300, 200, [](int x, int y) {
                  const auto noise = static_cast<std::uint8_t>((x * 7919 + y * 104729) >> 3);
                  return TColor{noise, static_cast<std::uint8_t>(noise * 3), 40};
              }));
    const struct {
        bool Exists;
        std::vector<std::uint8_t> Left;
    } cases[] = {{true, kOldContent}, {false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Exists ? "existing" : "new");
        std::filesystem::remove(File("b.jpg"));
        if (c.Exists) {
            WriteFile(File("b.jpg"), kOldContent);
        }
        ProgramSetting setting{Folder(),
                               {{"DISPLAY", std::nullopt},
                                {"WAYLAND_DISPLAY", std::nullopt},
                                {"XDG_CONFIG_HOME", ConfigHome()}},
                               8192};
        const ProgramRun run = RunProcess(QUARNEL_PROGRAM, {"a.bmp", "b.jpg"}, setting);
        EXPECT_EQ(run.ExitCode, 1);
        const std::optional<Report> report = ParseReport(run.Errors);
        ASSERT_TRUE(report) << run.Errors;
        EXPECT_EQ(report->Kind, "EWriteError");
        EXPECT_EQ(report->Message, "Stream write error. b.jpg: File too large.");
        EXPECT_EQ(ReadFile(File("b.jpg")), c.Left);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 3)
            << "a.bmp, b.jpg and the settings folder only";
    }
}

// Where the kernel gives no huge pages, the pictures' memory is made of small ones: same bytes.
TEST_F(CommandLineConversion, ConvertsWithoutHugePages) {
    const std::vector<std::uint8_t> bmp = WriteBmp24(400, 300, Pattern);
    WriteFile(File("a.bmp"), bmp);
    ASSERT_EQ(prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0), 0); // the child inherits it
    const ProgramRun run = Convert({"a.bmp", "b.jpg"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(ReadFile(File("b.jpg")), Expected(bmp));
}

// Memory the system will not give ends the conversion with its failure before the destination is
// touched; a picture that fits converts without reserving much more than it needs, as it must
// where the system commits every page it hands out.
TEST_F(CommandLineConversion, StaysWithinTheMemoryTheSystemGives) {
    if (QUARNEL_SANITIZED) {
        GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
    }
    const std::vector<std::uint8_t> bmp = WriteBmp24(3000, 2000, Pattern);
    WriteFile(File("a.bmp"), bmp);
    WriteFile(File("b.jpg"), kOldContent);
    const auto convertWithin = [&](std::uint64_t bytes) {
        return RunProcess("/usr/bin/prlimit",
                          {"--as=" + std::to_string(bytes), QUARNEL_PROGRAM, "a.bmp", "b.jpg"},
                          {Folder(),
                           {{"DISPLAY", std::nullopt},
                            {"WAYLAND_DISPLAY", std::nullopt},
                            {"XDG_CONFIG_HOME", ConfigHome()}}});
    };
    const ProgramRun refused = convertWithin(bmp.size() / 2);
    EXPECT_EQ(refused.ExitCode, 1);
    const std::optional<Report> report = ParseReport(refused.Errors);
    ASSERT_TRUE(report) << refused.Errors;
    EXPECT_EQ(report->Message, "Out of memory.");
    EXPECT_EQ(ReadFile(File("b.jpg")), kOldContent);

    const ProgramRun converted = convertWithin(bmp.size() * 3 / 2 + (std::uint64_t{24} << 20));
    EXPECT_EQ(converted.ExitCode, 0) << converted.Errors;
    EXPECT_EQ(ReadFile(File("b.jpg")), Expected(bmp));
}

enum class Left { Untouched, Empty, Missing };

struct FailureCase {
    const char* Name;
    std::vector<std::uint8_t> Source; // written as in.bmp unless empty
    const char* Destination;
    const char* Report; // the report's second line
    const char* Kind;
    bool DestinationExists;
    Left Outcome;
};

class CommandLineFailure : public CommandLineConversion,
                           public testing::WithParamInterface<FailureCase> {};

std::vector<std::uint8_t> TooWideForTheEncoder() {
    return WriteBmp24(65501, 1, [](int, int) { return TColor{}; });
}

// 126 bytes claiming a 1-bit picture 2^27 pixels wide: refused before anything is allocated.
std::vector<std::uint8_t> TinyFileClaimingAVastPicture() {
    BmpLayout layout;
    layout.Width = 1 << 27;
    layout.BitCount = 1;
    layout.Colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    layout.Pixels.assign(64, 0xA5);
    return WriteBmp(layout);
}

// The start of a JFIF file, long enough for a bitmap file header.
std::vector<std::uint8_t> JpegFile() {
    std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1};
    jpeg.resize(64);
    return jpeg;
}

TEST_P(CommandLineFailure, ReportsOnStandardErrorAndExitsWithOne) {
    const FailureCase& c = GetParam();
    if (!c.Source.empty()) {
        WriteFile(File("in.bmp"), c.Source);
    }
    if (c.DestinationExists) {
        WriteFile(File(c.Destination), kOldContent);
    }
    const ProgramRun run = Convert({"in.bmp", c.Destination});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Output, "");
    switch (c.Outcome) {
    case Left::Untouched:
        EXPECT_EQ(ReadFile(File(c.Destination)), kOldContent);
        break;
    case Left::Empty:
        EXPECT_TRUE(std::filesystem::exists(File(c.Destination)));
        EXPECT_EQ(ReadFile(File(c.Destination)), std::vector<std::uint8_t>{});
        break;
    case Left::Missing:
        EXPECT_FALSE(std::filesystem::exists(File(c.Destination)));
        break;
    }
    const std::optional<Report> report = ParseReport(run.Errors);
    ASSERT_TRUE(report) << run.Errors;
    EXPECT_EQ(report->Kind, c.Kind);
    EXPECT_EQ(report->Message, c.Report);
    // An offset into the program, which holds the conversion, not an absolute address.
    EXPECT_GT(report->Offset, 0u);
    EXPECT_LT(report->Offset, std::filesystem::file_size(QUARNEL_PROGRAM));
    EXPECT_EQ(report->Module, "quarnel");
    EXPECT_EQ(report->ModuleOffset, report->Offset);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFailure, CommandLineFailure,
    testing::Values(FailureCase{"MissingSource",
                                {},
                                "b.jpg",
                                "Cannot open file in.bmp. No such file or directory.",
                                "EFOpenError",
                                true,
                                Left::Untouched},
                    FailureCase{"JpegAsSource", JpegFile(), "b.jpg", "Bitmap image is not valid.",
                                "EInvalidGraphic", true, Left::Untouched},
                    FailureCase{"SourceShorterThanItsHeader",
                                {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0},
                                "b.jpg",
                                "Stream read error.",
                                "EReadError",
                                true,
                                Left::Untouched},
                    FailureCase{"TinyFileClaimingAVastPicture", TinyFileClaimingAVastPicture(),
                                "b.jpg", "Bitmap image is not valid.", "EInvalidGraphic", true,
                                Left::Untouched},
                    FailureCase{"DestinationFolderMissing", SmallBmp(), "nowhere/b.jpg",
                                "Cannot create file nowhere/b.jpg. No such file or directory.",
                                "EFCreateError", false, Left::Missing},
                    FailureCase{"EncoderRefusesTheWidth", TooWideForTheEncoder(), "b.jpg",
                                "JPEG error #40.", "EJPEG", false, Left::Empty},
                    FailureCase{"EncoderFailureLeavesAnExistingFileAsItWas", TooWideForTheEncoder(),
                                "b.jpg", "JPEG error #40.", "EJPEG", true, Left::Untouched}),
    [](const testing::TestParamInfo<FailureCase>& row) { return row.param.Name; });

} // namespace
} // namespace quarnel::test
