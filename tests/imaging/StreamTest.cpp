// SPDX-License-Identifier: MIT
// File streams open without waiting for another program: pictures are read from regular files
// only, and a destination that no one reads fails at once.
#include "imaging/Stream.h"
#include "imaging/Exceptions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quarnel {
namespace {

using test::TempDir;

// Opens the FIFO's writing end once a reader opens it, so that an open that waits ends in a
// failed expectation instead of a test that never ends.
class ReleaseWaitingReader {
public:
    explicit ReleaseWaitingReader(std::string fifo)
        : fifo_(std::move(fifo)), thread_([this] {
              const int fd = ::open(fifo_.c_str(), O_WRONLY); // returns once a reader is there
              if (fd >= 0) {
                  ::close(fd);
              }
          }) {}
    ~ReleaseWaitingReader() {
        // A reader of its own ends the writer's wait if no one came; held open until the writer
        // is done, so that the writer cannot miss it.
        const int fd = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        thread_.join();
        if (fd >= 0) {
            ::close(fd);
        }
    }
    ReleaseWaitingReader(const ReleaseWaitingReader&) = delete;
    ReleaseWaitingReader& operator=(const ReleaseWaitingReader&) = delete;

private:
    std::string fifo_;
    std::thread thread_;
};

std::string MakeFifo(const TempDir& dir, const char* name) {
    const std::string path = dir.File(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

TEST(FileStreamTest, ReadingRefusesWhatIsNotARegularFile) {
    const TempDir dir;
    const std::string fifo = MakeFifo(dir, "x.bmp");
    const ReleaseWaitingReader release(fifo);
    const struct {
        std::string name;
        std::string reason;
    } refusals[] = {{fifo, ""}, {dir.Path().string(), ". Is a directory"}, {"/dev/null", ""}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        try {
            TFileStream stream(refusal.name, TFileStream::Mode::OpenRead);
            ADD_FAILURE() << "opened";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + refusal.name + refusal.reason);
        }
    }
}

TEST(FileStreamTest, AFifoThatNoOneReadsCannotBeCreated) {
    const TempDir dir;
    const std::string fifo = MakeFifo(dir, "out.jpg");
    try {
        TFileStream stream(fifo, TFileStream::Mode::Create);
        ADD_FAILURE() << "created";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + fifo + ". No such device or address");
    }
}

TEST(FileStreamTest, APipeOrAFifoWithAReaderIsWrittenInOrder) {
    const TempDir dir;
    const std::string fifo = MakeFifo(dir, "out.jpg");
    const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ASSERT_EQ(::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK), 0);
    // As /dev/stdout names the standard output.
    const std::string pipeName = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    const struct {
        std::string name;
        int reader;
    } destinations[] = {{fifo, fifoReader}, {pipeName, pipeEnds[0]}};
    for (const auto& destination : destinations) {
        SCOPED_TRACE(destination.name);
        {
            TFileStream stream(destination.name, TFileStream::Mode::Create);
            EXPECT_EQ(stream.Write("abc", 3), 3u);
            EXPECT_EQ(stream.Write("de", 2), 2u);
        }
        char got[8] = {};
        EXPECT_EQ(::read(destination.reader, got, sizeof got), 5);
        EXPECT_STREQ(got, "abcde");
    }
    ::close(fifoReader);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST(FileStreamTest, ARegularFileIsReadAndWrittenAtItsPositions) {
    const TempDir dir;
    const std::string name = dir.File("a.bin");
    {
        TFileStream stream(name, TFileStream::Mode::Create);
        EXPECT_EQ(stream.Write("hello", 5), 5u);
        stream.Seek(1);
        EXPECT_EQ(stream.Write("E", 1), 1u);
    }
    TFileStream stream(name, TFileStream::Mode::OpenRead);
    EXPECT_EQ(stream.Size(), 5u);
    stream.Seek(1);
    char got[8] = {};
    EXPECT_EQ(stream.Read(got, sizeof got), 4u);
    EXPECT_STREQ(got, "Ello");
}

} // namespace
} // namespace quarnel
