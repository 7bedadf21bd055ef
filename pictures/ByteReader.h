// SPDX-License-Identifier: MIT
// Bounds-checked reading of a file held in memory: every read past the end throws the format's own
// "truncated" failure, so parsers never index raw buffers.
#pragma once

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quarnel {

class ByteReader {
public:
    // truncatedMessage is the failure reported when a read runs past the end.
    ByteReader(std::span<const std::uint8_t> bytes, std::string truncatedMessage)
        : bytes_(bytes), truncatedMessage_(std::move(truncatedMessage)) {}

    std::size_t Size() const { return bytes_.size(); }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    bool AtEnd() const { return position_ == bytes_.size(); }

    void Seek(std::size_t position) {
        if (position > bytes_.size()) {
            throw EInvalidGraphic(truncatedMessage_);
        }
        position_ = position;
    }
    void Skip(std::size_t count) { Take(count); }

    std::uint8_t U8() { return Take(1)[0]; }
    std::uint16_t U16LE() { return Le16(Take(2)); }
    std::uint16_t U16BE() { return Be16(Take(2)); }
    std::uint32_t U32LE() { return Le32(Take(4)); }
    std::uint32_t U32BE() { return Be32(Take(4)); }

    // Fields of a fixed-size header, at their offsets from the start; the position stays.
    std::uint8_t U8At(std::size_t offset) const { return At(offset, 1)[0]; }
    std::uint16_t U16LEAt(std::size_t offset) const { return Le16(At(offset, 2)); }
    std::uint16_t U16BEAt(std::size_t offset) const { return Be16(At(offset, 2)); }
    std::uint32_t U32BEAt(std::size_t offset) const { return Be32(At(offset, 4)); }
    std::span<const std::uint8_t> BytesAt(std::size_t offset, std::size_t count) const {
        return At(offset, count);
    }

    // The next count bytes, consumed.
    std::span<const std::uint8_t> Bytes(std::size_t count) { return Take(count); }
    // The next count bytes, or as many as are left when fewer.
    std::span<const std::uint8_t> UpTo(std::size_t count) {
        return Take(count < Remaining() ? count : Remaining());
    }

    [[noreturn]] void Fail() const { throw EInvalidGraphic(truncatedMessage_); }

private:
    std::span<const std::uint8_t> Take(std::size_t count) {
        const auto taken = At(position_, count);
        position_ += count;
        return taken;
    }
    std::span<const std::uint8_t> At(std::size_t offset, std::size_t count) const {
        if (offset > bytes_.size() || count > bytes_.size() - offset) {
            Fail();
        }
        return bytes_.subspan(offset, count);
    }

    static std::uint16_t Le16(std::span<const std::uint8_t> b) {
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    static std::uint16_t Be16(std::span<const std::uint8_t> b) {
        return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
    }
    static std::uint32_t Le32(std::span<const std::uint8_t> b) {
        return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    static std::uint32_t Be32(std::span<const std::uint8_t> b) {
        return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
               static_cast<std::uint32_t>(b[2]) << 8 | static_cast<std::uint32_t>(b[3]);
    }

    std::span<const std::uint8_t> bytes_;
    std::string truncatedMessage_;
    std::size_t position_ = 0;
};

// A large file's bytes from the stream's position on, read a window at a time, for decoders that
// walk it once row by row: memory holds the picture and one window, never the whole file.
class StreamBytes {
public:
    explicit StreamBytes(TStream& stream, std::size_t window = std::size_t{1} << 20)
        : stream_(stream), buffer_(window) {}

    // At least count bytes from the position on, or every byte left when the stream ends first.
    // The span stays valid until the next Peek.
    std::span<const std::uint8_t> Peek(std::size_t count) {
        if (end_ - begin_ < count && !ended_) {
            Refill(count);
        }
        return {buffer_.data() + begin_, end_ - begin_};
    }
    // Moves past count bytes; those beyond the window are skipped in the stream, not read.
    void Skip(std::uint64_t count) {
        const std::size_t buffered = end_ - begin_;
        if (count <= buffered) {
            begin_ += static_cast<std::size_t>(count);
            return;
        }
        begin_ = end_ = 0;
        stream_.Seek(stream_.Position() + (count - buffered));
    }
    // The bytes from the position to the stream's end.
    std::uint64_t Remaining() const { return end_ - begin_ + stream_.Remaining(); }

private:
    void Refill(std::size_t count) {
        const std::size_t kept = end_ - begin_;
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
        begin_ = 0;
        end_ = kept;
        if (buffer_.size() < count) {
            buffer_.resize(count);
        }
        while (end_ < buffer_.size()) {
            const std::size_t read = stream_.Read(buffer_.data() + end_, buffer_.size() - end_);
            if (read == 0) {
                ended_ = true;
                return;
            }
            end_ += read;
        }
    }

    TStream& stream_;
    std::vector<std::uint8_t> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

} // namespace quarnel
