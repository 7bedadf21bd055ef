// SPDX-License-Identifier: MIT
// Byte streams: the one way pictures are read and written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quarnel {

class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Reads up to count bytes; returns how many were read (fewer only at the end). A device that
    // fails is a read error, not the end.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Writes count bytes; returns how many were written, or fails naming the reason.
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    virtual std::uint64_t Size() const = 0;
    virtual std::uint64_t Position() const = 0;
    virtual void Seek(std::uint64_t position) = 0;

    std::uint64_t Remaining() const;
    // Reads exactly count bytes or fails with "Stream read error".
    void ReadBuffer(void* buffer, std::size_t count);
    // Reads everything from the position to the end.
    std::vector<std::uint8_t> ReadRest();
};

// A regular file opened read-only (others may read it), or a file created for writing (an
// existing file is emptied; a pipe or device is written in order). Opening never waits for
// another program. Closed when destroyed. Failures name the file and the system's reason.
class TFileStream final : public TStream {
public:
    enum class Mode { OpenRead, Create };
    // Fails with EFOpenError or EFCreateError naming the file as given.
    TFileStream(const std::string& fileName, Mode mode);
    ~TFileStream() override;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::uint64_t Size() const override;
    std::uint64_t Position() const override { return position_; }
    void Seek(std::uint64_t position) override { position_ = position; }

private:
    std::string fileName_;
    int fd_ = -1;
    bool seekable_ = true;
    std::optional<std::uint64_t> readSize_; // a file opened for reading: its size then
    std::uint64_t position_ = 0;
};

// Opens a file for writing with the extra open flags (O_TRUNC), creating it where missing,
// without waiting for another program: a FIFO without a reader fails at once (ENXIO); a pipe or
// device then waits for its reader as usual. Its status in info; -1 with errno when it cannot.
int OpenForWriting(const std::string& fileName, int flags, struct stat& info);

// A growable block of bytes in memory.
class TMemoryStream final : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::uint64_t Size() const override { return bytes_.size(); }
    std::uint64_t Position() const override { return position_; }
    void Seek(std::uint64_t position) override { position_ = position; }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

} // namespace quarnel
