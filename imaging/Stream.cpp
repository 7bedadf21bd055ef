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

TFileStream::TFileStream(const std::string& fileName, Mode mode) {
    if (mode == Mode::OpenRead) {
        fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0) {
            throw OpenError(fileName);
        }
    } else {
        fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            throw CreateError(fileName);
        }
    }
}

TFileStream::~TFileStream() {
    ::close(fd_);
}

namespace {

// Repeats a positioned read or write until count bytes are done, the end is reached or it fails.
template <class Byte, class Transfer>
std::size_t TransferAll(Byte* bytes, std::size_t count, std::uint64_t& position,
                        Transfer transfer) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = transfer(bytes + done, count - done, static_cast<off_t>(position));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
        position += static_cast<std::uint64_t>(n);
    }
    return done;
}

} // namespace

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
    return TransferAll(static_cast<char*>(buffer), count, position_,
                       [this](char* p, std::size_t n, off_t at) { return ::pread(fd_, p, n, at); });
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
    return TransferAll(
        static_cast<const char*>(buffer), count, position_,
        [this](const char* p, std::size_t n, off_t at) { return ::pwrite(fd_, p, n, at); });
}

std::uint64_t TFileStream::Size() const {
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
