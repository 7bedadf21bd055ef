// SPDX-License-Identifier: MIT
// A disk that fails part way through a picture is a read failure, never the end of the picture:
// what follows would otherwise be taken for missing rows and converted as black.
#include "imaging/Bitmap.h"
#include "imaging/Conversion.h"
#include "imaging/Exceptions.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The file whose reads fail from an offset on, as on a failing disk.
struct FailingFile {
    dev_t Device;
    ino_t Inode;
    off_t From;
};
std::optional<FailingFile> failing;

} // namespace

// Takes the place of the C library's pread in this test program only.
extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    struct stat info {};
    if (failing && fstat(fd, &info) == 0 && info.st_dev == failing->Device &&
        info.st_ino == failing->Inode) {
        if (offset >= failing->From) {
            errno = EIO;
            return -1;
        }
        count = std::min(count, static_cast<size_t>(failing->From - offset));
    }
    return syscall(SYS_pread64, fd, buffer, count, offset);
}

namespace quarnel::test {
namespace {

class ReadErrorTest : public testing::Test {
protected:
    // A picture whose reads fail half way through its pixels.
    std::string FailingPicture() {
        const std::string path = folder_.File("photo.bmp");
        const std::vector<std::uint8_t> bmp = WriteBmp24(64, 64, [](int x, int y) {
            return TColor{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90};
        });
        WriteFile(path, bmp);
        struct stat info {};
        EXPECT_EQ(stat(path.c_str(), &info), 0);
        failing = FailingFile{info.st_dev, info.st_ino, static_cast<off_t>(bmp.size() / 2)};
        return path;
    }
    ~ReadErrorTest() override { failing.reset(); }

    TempDir folder_;
};

TEST_F(ReadErrorTest, LoadingFailsNamingTheFileAndTheReason) {
    const std::string path = FailingPicture();
    TBitmap bitmap;
    try {
        bitmap.LoadFromFile(path);
        ADD_FAILURE() << "loaded";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Message(), "Stream read error. " + path + ": Input/output error");
    }
    EXPECT_TRUE(bitmap.Empty());
}

TEST_F(ReadErrorTest, AConversionLeavesTheDestinationAsItWas) {
    const std::string source = FailingPicture();
    const std::string destination = folder_.File("photo.jpg");
    WriteFile(destination, {'o', 'l', 'd'});
    EXPECT_THROW(ConvertBmpToJpeg(source, destination), EReadError);
    EXPECT_EQ(ReadFile(destination), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

} // namespace
} // namespace quarnel::test
