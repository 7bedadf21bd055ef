// SPDX-License-Identifier: MIT
#include "imaging/Stream.h"

#include "imaging/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnel {

std::uint64_t TStream::Remaining() const {
    const auto size = Size();
    const auto position = Position();
    return position < size ? size - position : 0;
}

void TStream::ReadBuffer(void* buffer, std::size_t count) {
    if (count != 0 && Read(buffer, count) != count) {
        throw EReadError(messages::kStreamRead);
    }
}

std::vector<std::uint8_t> TStream::ReadRest() {
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(Remaining());
    } catch (const std::bad_alloc&) {
        throw EStreamError(messages::kMemoryStreamExpand);
    }
    ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

namespace {

// Opens without waiting for another program: a FIFO's open blocks until its other end is opened.
// The descriptor stays non-blocking, which changes nothing for a regular file. -1 when the file
// cannot be had.
int OpenWithoutWaiting(const std::string& fileName, int flags) {
    return ::open(fileName.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
}

// Repeats a positioned read or write until count bytes are done or the end is reached; the
// system's error code when it fails, 0 otherwise.
template <class Byte, class Transfer>
int TransferAll(Byte* bytes, std::size_t count, std::uint64_t& position, std::size_t& done,
                Transfer transfer) {
    done = 0;
    while (done < count) {
        const ssize_t n = transfer(bytes + done, count - done, static_cast<off_t>(position));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
        position += static_cast<std::uint64_t>(n);
    }
    return 0;
}

} // namespace

int OpenForWriting(const std::string& fileName, int flags, struct stat& info) {
    const int fd = OpenWithoutWaiting(fileName, O_WRONLY | O_CREAT | flags);
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        return -1;
    }
    // Once open, a pipe or device is written as usual, waiting for its reader.
    const int status = S_ISREG(info.st_mode) ? 0 : ::fcntl(fd, F_GETFL);
    if (status < 0 || (status != 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

TFileStream::TFileStream(const std::string& fileName, Mode mode) : fileName_(fileName) {
    if (mode == Mode::OpenRead) {
        fd_ = OpenWithoutWaiting(fileName, O_RDONLY);
        // Pictures are regular files: a FIFO, device or folder could keep a reader waiting or
        // never end.
        const int openError = fd_ < 0 ? errno : 0;
        struct stat info {};
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0) {
            throw OpenError(fileName, S_ISDIR(info.st_mode) ? EISDIR : openError);
        }
        readSize_ = static_cast<std::uint64_t>(info.st_size);
    } else {
        struct stat info {};
        fd_ = OpenForWriting(fileName, O_TRUNC, info);
        if (fd_ >= 0 && !S_ISREG(info.st_mode)) {
            seekable_ = ::lseek(fd_, 0, SEEK_CUR) >= 0;
        }
        if (fd_ < 0) {
            throw CreateError(fileName, errno);
        }
    }
}

TFileStream::~TFileStream() {
    ::close(fd_);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
    std::size_t done = 0;
    // A failing disk is not the end of the file: what follows would be taken for missing rows.
    if (const int error = TransferAll(
            static_cast<char*>(buffer), count, position_, done,
            [this](char* p, std::size_t n, off_t at) { return ::pread(fd_, p, n, at); })) {
        throw ReadError(fileName_, error);
    }
    return done;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
    std::size_t done = 0;
    // A pipe or terminal (/dev/stdout) takes the bytes in order, at no position.
    if (const int error = TransferAll(static_cast<const char*>(buffer), count, position_, done,
                                      [this](const char* p, std::size_t n, off_t at) {
                                          return seekable_ ? ::pwrite(fd_, p, n, at)
                                                           : ::write(fd_, p, n);
                                      })) {
        throw WriteError(fileName_, error);
    }
    return done;
}

std::uint64_t TFileStream::Size() const {
    if (readSize_) {
        return *readSize_;
    }
    struct stat info {};
    return ::fstat(fd_, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    if (count == 0 || position_ >= bytes_.size()) {
        return 0;
    }
    const auto n = std::min<std::uint64_t>(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0) {
        return 0;
    }
    const auto end = position_ + count;
    try {
        if (end > bytes_.size()) {
            bytes_.resize(end);
        }
    } catch (const std::bad_alloc&) {
        throw EStreamError(messages::kMemoryStreamExpand);
    }
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ = end;
    return count;
}

} // namespace quarnel
