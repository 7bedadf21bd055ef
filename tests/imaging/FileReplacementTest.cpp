// SPDX-License-Identifier: MIT
// Saving over a file: the old content stays whole until the new content is complete, whatever
// stops the save part way.
#include "imaging/FileReplacement.h"
#include "imaging/Exceptions.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quarnel::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kOld{'o', 'l', 'd'};

std::vector<std::uint8_t> NewContent(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    return bytes;
}

void Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    TFileReplacement file(path);
    file.Write(bytes);
}

std::vector<std::string> NamesIn(const TempDir& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct stat Status(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Runs the call in a child process, without root's right to ignore permissions where the test
// runs as root; the child's exit code: 0 when the call returned, 2 after an EFCreateError, 3
// after an EWriteError, -signal when a signal ended it.
template <class Call> int InChild(Call call, bool unprivileged = false) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(9);
        }
        try {
            call();
        } catch (const EFCreateError&) {
            ::_exit(2);
        } catch (const EWriteError&) {
            ::_exit(3);
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(FileReplacement, ANewFileIsCreatedBeforeTheContentIsReady) {
    const TempDir folder;
    const std::string path = folder.File("new.jpg");
    TFileReplacement file(path);
    EXPECT_EQ(fs::file_size(path), 0u) << "a name that can be written is checked first";
    file.Write(NewContent(100));
    EXPECT_EQ(ReadFile(path), NewContent(100));
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"new.jpg"});
}

// Permissions that the umask would cut from a new file, as well as those it leaves.
TEST(FileReplacement, AnExistingFileIsReplacedWithItsPermissionsKept) {
    const mode_t umaskBefore = ::umask(022);
    for (const mode_t permissions : {0604u, 0666u, 0600u, 02755u}) {
        SCOPED_TRACE(testing::Message() << std::oct << permissions);
        const TempDir folder;
        const std::string path = folder.File("old.jpg");
        WriteFile(path, kOld);
        ASSERT_EQ(::chmod(path.c_str(), permissions), 0);
        const ino_t oldInode = Status(path).st_ino;
        Save(path, NewContent(5000));
        EXPECT_EQ(ReadFile(path), NewContent(5000));
        const struct stat info = Status(path);
        EXPECT_NE(info.st_ino, oldInode) << "written in place";
        EXPECT_EQ(info.st_mode & 07777, permissions);
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"old.jpg"});
    }
    ::umask(umaskBefore);
}

TEST(FileReplacement, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
    const TempDir folder;
    fs::create_directory(folder.Path() / "real");
    const std::string target = folder.File("real/photo.jpg");
    WriteFile(target, kOld);
    fs::create_symlink("real/photo.jpg", folder.Path() / "link.jpg");
    Save(folder.File("link.jpg"), NewContent(10));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.jpg"));
    EXPECT_EQ(ReadFile(target), NewContent(10));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "real"), {}), 1);
}

TEST(FileReplacement, AFileWithOtherHardLinksIsWrittenInPlace) {
    const TempDir folder;
    const std::string path = folder.File("a.jpg");
    WriteFile(path, kOld);
    fs::create_hard_link(path, folder.File("b.jpg"));
    Save(path, NewContent(10));
    EXPECT_EQ(ReadFile(folder.File("b.jpg")), NewContent(10));
    EXPECT_EQ(Status(path).st_ino, Status(folder.File("b.jpg")).st_ino);
}

TEST(FileReplacement, AFifoIsWrittenInOrderAndOneWithoutReaderRefusedAtOnce) {
    const TempDir folder;
    const std::string fifo = folder.File("out.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        TFileReplacement refused(fifo);
        ADD_FAILURE() << "opened without a reader";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file " + fifo + ". No such device or address");
    }
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Save(fifo, {'a', 'b', 'c'});
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 3);
    EXPECT_STREQ(got, "abc");
    ::close(reader);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

// The permission cases, as a user without root's rights meets them.
TEST(FileReplacement, PermissionsDecideBetweenRefusingReplacingAndWritingInPlace) {
    struct Case {
        const char* Name;
        fs::perms Folder;
        fs::perms File;
        int Exit;                          // as InChild reports it
        std::vector<std::uint8_t> Content; // the file's afterwards
    };
    const fs::perms all = fs::perms::all;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read |
                               fs::perms::others_read | fs::perms::owner_exec |
                               fs::perms::group_exec | fs::perms::others_exec;
    const Case cases[] = {
        {"writable folder and file: replaced", all, all, 0, NewContent(64)},
        {"read-only folder, writable file: in place", readOnly, all, 0, NewContent(64)},
        {"read-only file: refused, untouched", all, readOnly, 2, kOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempDir base;
        fs::permissions(base.Path(), all);
        const fs::path folder = base.Path() / "pictures";
        fs::create_directory(folder);
        const std::string path = (folder / "photo.jpg").string();
        WriteFile(path, kOld);
        fs::permissions(path, c.File);
        fs::permissions(folder, c.Folder);
        EXPECT_EQ(InChild([&] { Save(path, NewContent(64)); }, true), c.Exit);
        fs::permissions(folder, all);
        EXPECT_EQ(ReadFile(path), c.Content);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
    }
}

// A file size limit stops the write; its signal at the default action does not kill the program
// before it reports the failure.
TEST(FileReplacement, AWriteStoppedPartWayLeavesTheOldFileWhole) {
    const struct {
        const char* Name;
        bool Exists;
        std::vector<std::uint8_t> Left;
    } cases[] = {{"existing file", true, kOld}, {"new file", false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempDir folder;
        const std::string path = folder.File("photo.jpg");
        if (c.Exists) {
            WriteFile(path, kOld);
        }
        const int exit = InChild([&] {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{4096, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                Save(path, NewContent(100000));
            } catch (const EWriteError& error) {
                ::_exit(error.Message() == "Stream write error. " + path + ": File too large" ? 3
                                                                                              : 5);
            }
        });
        EXPECT_EQ(exit, 3);
        EXPECT_EQ(ReadFile(path), c.Left);
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"photo.jpg"});
    }
}

// Signals sent while a large file is saved: afterwards the file holds either its old content or
// the whole new one, and nothing else is left in the folder.
TEST(FileReplacement, ASignalNeverLeavesAPartialFile) {
    const std::vector<std::uint8_t> large = NewContent(32 << 20);
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        for (const int delayMs : {2, 15, 50}) {
            SCOPED_TRACE(testing::Message()
                         << "signal " << signal << " after " << delayMs << " ms");
            const TempDir folder;
            const std::string path = folder.File("photo.jpg");
            WriteFile(path, kOld);
            const pid_t child = ::fork();
            if (child == 0) {
                std::signal(signal, SIG_DFL);
                Save(path, large);
                ::_exit(0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            ::kill(child, signal);
            ::waitpid(child, nullptr, 0);
            const std::vector<std::uint8_t> left = ReadFile(path);
            EXPECT_TRUE(left == kOld || left == large) << left.size() << " bytes";
            EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"photo.jpg"});
        }
    }
}

TEST(FileReplacement, FailuresNameTheFileAndTheReason) {
    const TempDir folder;
    try {
        TFileReplacement file(folder.File("missing/out.jpg"));
        ADD_FAILURE() << "created";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file " + folder.File("missing/out.jpg") +
                                       ". No such file or directory");
    }
    if (fs::exists("/dev/full")) {
        try {
            Save("/dev/full", {1, 2, 3});
            ADD_FAILURE() << "written";
        } catch (const EWriteError& error) {
            EXPECT_EQ(error.Message(), "Stream write error. /dev/full: No space left on device");
        }
    }
}

} // namespace
} // namespace quarnel::test
