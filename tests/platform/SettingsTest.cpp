// SPDX-License-Identifier: MIT
#include "platform/Settings.h"

#include "tests/platform/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quarnel::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

class SettingsKey : public testing::Test {
protected:
    SettingsKey() {
        environment_.Set("HOME", home_.Path().string());
        environment_.Set("XDG_CONFIG_HOME", std::nullopt);
    }

    test::ScopedEnvironment environment_;
    test::TempDir home_;
};

TEST_F(SettingsKey, LivesUnderTheConfigFolderOfTheBaseDirectoryRules) {
    const fs::path home = home_.Path();
    const struct {
        std::optional<std::string> ConfigHome;
        fs::path Expected;
    } cases[] = {
        {std::nullopt, home / ".config/Tovask/Quarnel.conf"},
        {"", home / ".config/Tovask/Quarnel.conf"},
        {"relative/config", home / ".config/Tovask/Quarnel.conf"},
        {"/elsewhere/config", "/elsewhere/config/Tovask/Quarnel.conf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ConfigHome.value_or("(unset)"));
        environment_.Set("XDG_CONFIG_HOME", c.ConfigHome);
        EXPECT_EQ(SettingsFilePath(), c.Expected);
    }
}

TEST_F(SettingsKey, IsCreatedEmptyWithPrivateFolders) {
    CreateSettingsKey();
    const fs::path file = home_.Path() / ".config/Tovask/Quarnel.conf";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    for (const fs::path& folder : {file.parent_path(), file.parent_path().parent_path()}) {
        SCOPED_TRACE(folder);
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

TEST_F(SettingsKey, LeavesAnExistingFileAsItIs) {
    const fs::path file = home_.Path() / ".config/Tovask/Quarnel.conf";
    fs::create_directories(file.parent_path());
    WriteFile(file.string(), {'k', 'e', 'p', 't'});
    CreateSettingsKey();
    EXPECT_EQ(ReadFile(file.string()), (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}));
}

TEST_F(SettingsKey, IgnoresWhatCannotBeCreated) {
    // A file where a folder should be, and a FIFO where the file should be: neither may fail nor
    // hang.
    WriteFile((home_.Path() / ".config").string(), {'x'});
    EXPECT_NO_THROW(CreateSettingsKey());

    environment_.Set("XDG_CONFIG_HOME", (home_.Path() / "other").string());
    fs::create_directories(home_.Path() / "other/Tovask");
    ASSERT_EQ(mkfifo((home_.Path() / "other/Tovask/Quarnel.conf").c_str(), 0600), 0);
    EXPECT_NO_THROW(CreateSettingsKey());
    EXPECT_TRUE(fs::is_fifo(home_.Path() / "other/Tovask/Quarnel.conf"));
}

} // namespace
} // namespace quarnel::platform
