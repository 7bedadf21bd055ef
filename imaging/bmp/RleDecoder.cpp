// SPDX-License-Identifier: MIT
#include "imaging/bmp/RleDecoder.h"

#include "imaging/bmp/BmpFormat.h"

#include <algorithm>
#include <cstring>

namespace quarnel::bmp {
namespace {

// Meanings of the second byte when a code's count byte is 0; any larger value starts an absolute
// run of that many pixels.
enum Escape : std::uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

class RlePainter {
public:
    RlePainter(std::span<const std::uint8_t> data, int bits, const std::vector<TRGBQuad>& colors,
               TBitmapImage& target)
        : data_(data), bits_(bits), lookup_(IndexLookup(colors)), target_(target) {}

    void Run() {
        if (bits_ != 24) {
            PaintSkipped();
        }
        // Each pass takes one two-byte code. Ending when line_ reaches Height keeps every Put
        // inside the buffer, since Put checks only the column and never the line.
        while (pos_ + 2 <= data_.size() && line_ < target_.Height) {
            const std::uint8_t count = data_[pos_];
            const std::uint8_t value = data_[pos_ + 1];
            // In the 24-bit scheme a run is a count followed by three colour bytes, copied as
            // blue, green, red, so a code spans four bytes; a code cut off by the end stops
            // decoding.
            if (count != 0 && bits_ == 24) {
                if (pos_ + 4 > data_.size()) {
                    return;
                }
                RepeatColor(count, &data_[pos_ + 1]);
                pos_ += 4;
                continue;
            }
            pos_ += 2;
            if (count != 0) {
                Repeat(count, value);
                continue;
            }
            switch (value) {
            case kEndOfLine:
                x_ = 0;
                ++line_;
                break;
            case kEndOfBitmap:
                return;
            // A delta moves right by its first byte, clamped to the width, and up by its second; a
            // move past the top ends the loop at its next check.
            case kDelta:
                if (pos_ + 2 > data_.size()) {
                    return;
                }
                x_ = std::min(x_ + data_[pos_], target_.Width);
                line_ += data_[pos_ + 1];
                pos_ += 2;
                break;
            default:
                Absolute(value);
                break;
            }
        }
    }

private:
    // Pixels the codes never reach show colour-table entry 0, as in a palette picture whose storage
    // starts with all bits zero; the zeroed target already shows a black entry.
    void PaintSkipped() {
        const TRGBQuad& color = lookup_[0];
        if (color.Blue == 0 && color.Green == 0 && color.Red == 0) {
            return;
        }
        const std::uint8_t bgr[3] = {color.Blue, color.Green, color.Red};
        for (int y = 0; y < target_.AbsHeight(); ++y) {
            std::uint8_t* row = target_.Row(y);
            for (int x = 0; x < target_.Width; ++x) {
                std::memcpy(row + static_cast<std::size_t>(x) * 3, bgr, 3);
            }
        }
    }

    // x_ never passes the width: pixels past the row's end are dropped, not wrapped.
    void Put(const std::uint8_t* bgr) {
        if (x_ < target_.Width) {
            std::memcpy(target_.Pixels.Data.get() +
                            static_cast<std::size_t>(line_) * target_.RowBytes +
                            static_cast<std::size_t>(x_) * 3,
                        bgr, 3);
            ++x_;
        }
    }

    void PutIndex(std::uint8_t index) {
        const TRGBQuad& color = lookup_[index];
        const std::uint8_t bgr[3] = {color.Blue, color.Green, color.Red};
        Put(bgr);
    }

    void Repeat(int count, std::uint8_t value) {
        // Clamping the count stops the loop as soon as the row is full; with x_ already at Width
        // it runs zero times.
        count = std::min(count, target_.Width - x_);
        for (int i = 0; i < count; ++i) {
            // In 4-bit runs the value's two nibbles alternate, high first: value 0x12 with count 3
            // paints indices 1, 2, 1.
            PutIndex(bits_ == 4 ? Nibble(value, i) : value);
        }
    }

    void RepeatColor(int count, const std::uint8_t* bgr) {
        count = std::min(count, target_.Width - x_);
        for (int i = 0; i < count; ++i) {
            Put(bgr);
        }
    }

    // count pixels stored as they are, padded to a whole number of 16-bit words.
    void Absolute(int count) {
        const auto n = static_cast<std::size_t>(count);
        // Examples of the padding: 5 four-bit pixels take 3 bytes and advance 4; 3 eight-bit
        // pixels advance 4; 3 twenty-four-bit pixels take 9 and advance 10. pos_ advances by the
        // full count even when the data ends early, and the loop in Run then stops.
        const std::size_t bytes =
            bits_ == 4 ? (n + 1) / 2 : n * static_cast<std::size_t>(bits_) / 8;
        for (std::size_t i = 0; i < n; ++i) {
            if (bits_ == 24) {
                if (pos_ + 3 * i + 3 > data_.size()) {
                    break;
                }
                Put(&data_[pos_ + 3 * i]);
                continue;
            }
            const std::size_t at = pos_ + (bits_ == 4 ? i / 2 : i);
            if (at >= data_.size()) {
                break;
            }
            PutIndex(bits_ == 4 ? Nibble(data_[at], static_cast<int>(i)) : data_[at]);
        }
        pos_ += bytes + (bytes & 1);
    }

    static std::uint8_t Nibble(std::uint8_t byte, int i) {
        return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    }

    std::span<const std::uint8_t> data_;
    int bits_; // bits per pixel: 4, 8 or 24
    // Indexed by any byte value, so indices past the colour table read as black entries.
    std::array<TRGBQuad, kMaxColors> lookup_;
    TBitmapImage& target_;
    std::size_t pos_ = 0;
    int x_ = 0;
    int line_ = 0; // counted from the bottom row, as stored
};

} // namespace

void DecodeRle(std::span<const std::uint8_t> data, std::uint32_t compression,
               const std::vector<TRGBQuad>& colors, TBitmapImage& target) {
    // Any compression other than BI_RLE4 and the OS/2 24-bit code is decoded as 8-bit runs.
    const int bits = compression == BI_RLE4 ? 4 : compression == kOs2Rle24 ? 24 : 8;
    RlePainter(data, bits, colors, target).Run();
}

} // namespace quarnel::bmp
