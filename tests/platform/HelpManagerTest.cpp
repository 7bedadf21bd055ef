#include "platform/HelpManager.h"

#include "tests/platform/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace quarnel::platform {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

TEST(HelpManager, RecordsEveryRequestAndHandsItToTheViewer) {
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
    EXPECT_EQ(manager.Requests(), expected);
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

// The desktop's handler is replaced by a script on the PATH that notes what it was asked to open.
class DesktopHelpViewerTest : public testing::Test {
protected:
    DesktopHelpViewerTest() {
        fs::create_directories(folder_.Path() / "bin");
        const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + Log() + "'\n";
        WriteFile(folder_.File("bin/xdg-open"), {script.begin(), script.end()});
        fs::permissions(folder_.File("bin/xdg-open"), fs::perms::owner_all);
        environment_.Set("PATH", folder_.File("bin") + ":" + std::getenv("PATH"));
        WriteFile(folder_.File("Quarnel $(id).hlp"), {});
        previousFolder_ = fs::current_path();
        fs::current_path(folder_.Path());
    }
    ~DesktopHelpViewerTest() override { fs::current_path(previousFolder_); }

    std::string Log() const { return folder_.File("opened.log"); }
    // What the script noted once it has had time to run.
    std::string Opened(std::chrono::milliseconds wait) const {
        std::this_thread::sleep_for(wait);
        const std::vector<std::uint8_t> bytes = test::ReadFile(Log());
        return {bytes.begin(), bytes.end()};
    }

    TempDir folder_;
    test::ScopedEnvironment environment_;
    fs::path previousFolder_;
};

// The name reaches the handler as one argument, never through a shell.
TEST_F(DesktopHelpViewerTest, OpensAFoundFileWithTheDesktopsHandler) {
    DesktopHelpViewer({"QUARNEL $(ID).HLP", HELP_FINDER, 0, 0});
    std::string opened;
    for (int attempt = 0; attempt < 100 && opened.empty(); ++attempt) {
        opened = Opened(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(opened, "./Quarnel $(id).hlp\n");
}

TEST_F(DesktopHelpViewerTest, OpensNothingForAMissingFileOrOnQuit) {
    DesktopHelpViewer({"missing.hlp", HELP_CONTEXT, 1, 0});
    DesktopHelpViewer({"quarnel $(id).hlp", HELP_QUIT, 0, 0});
    EXPECT_EQ(Opened(std::chrono::milliseconds(300)), "");
}

} // namespace
} // namespace quarnel::platform
