// SPDX-License-Identifier: MIT
#include "platform/HelpManager.h"

#include "tests/platform/ScopedEnvironment.h"
#include "tests/support/KeptCurrentFolder.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnel::platform {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

TEST(HelpManager, HandsEveryRequestToTheViewer) {
    HelpManager manager;
    std::vector<HelpRequest> viewed;
    manager.SetViewer([&](const HelpRequest& request) { viewed.push_back(request); });

    manager.SetHelpFile("QUARNEL.HLP");
    manager.HelpCommand(HELP_CONTEXT, 1, 7);
    manager.SetHelpFile("quarnel.hlp");
    manager.HelpCommand(HELP_FINDER, 0, 7);
    manager.WinHelp(7, "other.hlp", HELP_QUIT, 0);

    const std::vector<HelpRequest> expected{{"QUARNEL.HLP", HELP_CONTEXT, 1, 7},
                                            {"quarnel.hlp", HELP_FINDER, 0, 7},
                                            {"other.hlp", HELP_QUIT, 0, 7}};
    EXPECT_EQ(viewed, expected);
}

TEST(HelpManager, TheProgramsOwnIsOneForEveryCaller) {
    EXPECT_EQ(&HelpManager::Instance(), &HelpManager::Instance());
}

class FindHelpFileTest : public testing::Test {
protected:
    std::string Beside() const { return (folders_.Path() / "beside").string(); }
    std::string Current() const { return (folders_.Path() / "current").string(); }

    FindHelpFileTest() {
        fs::create_directories(Beside());
        fs::create_directories(Current());
    }

    TempDir folders_;
};

TEST_F(FindHelpFileTest, LooksBesideTheProgramFirstThenInTheCurrentFolder) {
    WriteFile(Current() + "/quarnel.hlp", {});
    EXPECT_EQ(FindHelpFile("quarnel.hlp", {Beside(), Current()}), Current() + "/quarnel.hlp");
    WriteFile(Beside() + "/quarnel.hlp", {});
    EXPECT_EQ(FindHelpFile("quarnel.hlp", {Beside(), Current()}), Beside() + "/quarnel.hlp");
}

TEST_F(FindHelpFileTest, MatchesTheNameWithoutRegardToCasePreferringTheExactOne) {
    WriteFile(Beside() + "/Quarnel.Hlp", {});
    EXPECT_EQ(FindHelpFile("QUARNEL.HLP", {Beside()}), Beside() + "/Quarnel.Hlp");
    WriteFile(Beside() + "/QUARNEL.HLP", {});
    EXPECT_EQ(FindHelpFile("QUARNEL.HLP", {Beside()}), Beside() + "/QUARNEL.HLP");
}

TEST_F(FindHelpFileTest, FindsNothingThatIsNotAFile) {
    fs::create_directories(Beside() + "/quarnel.hlp");
    const struct {
        const char* Name;
        std::vector<std::string> Folders;
    } cases[] = {
        {"quarnel.hlp", {Beside()}},            // a folder of that name
        {"missing.hlp", {Beside(), Current()}}, // nowhere
        {"", {Beside()}},                       // no name
        {"quarnel.hlp", {"", "/no/such/folder"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FindHelpFile(c.Name, c.Folders), "");
    }
}

TEST_F(FindHelpFileTest, TakesANameWithAFolderAsItIs) {
    WriteFile(Current() + "/guide.hlp", {});
    EXPECT_EQ(FindHelpFile(Current() + "/guide.hlp", {Beside()}), Current() + "/guide.hlp");
    EXPECT_EQ(FindHelpFile(Current() + "/GUIDE.HLP", {Beside()}), "");
}

// The desktop's viewer, with a launcher that notes what it would open.
class DesktopHelpViewerTest : public testing::Test {
protected:
    DesktopHelpViewerTest() {
        WriteFile(folder_.File("Quarnel $(id).hlp"), {});
        fs::current_path(folder_.Path());
    }

    TempDir folder_;
    quarnel::test::KeptCurrentFolder currentFolder_;
    std::vector<std::string> opened_;
    HelpManager::Viewer viewer_ =
        DesktopHelpViewer([this](const std::string& path) { opened_.push_back(path); });
};

TEST_F(DesktopHelpViewerTest, OpensAFoundFileForEveryCommandButQuit) {
    viewer_({"QUARNEL $(ID).HLP", HELP_FINDER, 0, 0});
    viewer_({"quarnel $(id).hlp", HELP_CONTEXT, 1, 0});
    EXPECT_EQ(opened_, std::vector<std::string>(2, "./Quarnel $(id).hlp"));
}

TEST_F(DesktopHelpViewerTest, OpensNothingForAMissingFileOrOnQuit) {
    viewer_({"missing.hlp", HELP_CONTEXT, 1, 0});
    viewer_({"quarnel $(id).hlp", HELP_QUIT, 0, 0});
    EXPECT_TRUE(opened_.empty());
}

// What is written into the FIFO until its writer closes it, or until the time is up.
std::string ReadUntilClosed(int fifo, std::chrono::milliseconds patience) {
    std::string text;
    pollfd ready{fifo, POLLIN, 0};
    while (::poll(&ready, 1, static_cast<int>(patience.count())) > 0) {
        char buffer[256];
        const ssize_t count = ::read(fifo, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// A script on the PATH stands in for the desktop's handler and writes its arguments into a FIFO.
TEST(OpenWithDefaultHandler, HandsTheNameOverAsOneArgumentNeverThroughAShell) {
    const TempDir folder;
    fs::create_directories(folder.Path() / "bin");
    const std::string fifo = folder.File("arguments");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + fifo + "'\n";
    WriteFile(folder.File("bin/xdg-open"), {script.begin(), script.end()});
    fs::permissions(folder.File("bin/xdg-open"), fs::perms::owner_all);
    test::ScopedEnvironment environment;
    environment.Set("PATH", folder.File("bin") + ":" + std::getenv("PATH"));
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    OpenWithDefaultHandler("./Quarnel $(id) 'a';b.hlp");
    EXPECT_EQ(ReadUntilClosed(reader, std::chrono::seconds(30)), "./Quarnel $(id) 'a';b.hlp\n");
    ::close(reader);
}

} // namespace
} // namespace quarnel::platform
