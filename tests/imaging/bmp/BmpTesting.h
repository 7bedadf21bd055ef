// SPDX-License-Identifier: MIT
// Helpers shared by the bitmap tests: reading fixtures, naming failures, comparing pixels.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quarnel {
std::ostream& operator<<(std::ostream& out, const TColor& color);
} // namespace quarnel

namespace quarnel::test {

std::shared_ptr<TBitmapImage> ReadImage(const std::vector<std::uint8_t>& bytes);

// What a failed read raised; empty when the read succeeded.
struct Failure {
    std::string Kind;
    std::string Message;
    bool operator==(const Failure&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Failure& failure);
Failure FailureOf(const std::function<void()>& action);
Failure ReadFailure(const std::vector<std::uint8_t>& bytes);

inline const Failure kReadError{"EReadError", "Stream read error"};
inline const Failure kNotValid{"EInvalidGraphic", "Bitmap image is not valid"};

const char* FormatName(TPixelFormat format);

// Compares one pixel of a 24-bit picture; the message names the pixel and the source's format.
::testing::AssertionResult CheckPixel(const TBitmapImage& picture24, int x, int y, TColor expected,
                                      const std::string& format);
// Converts image to 24 bits and compares every pixel with expected(x, y).
::testing::AssertionResult CheckPicture(const TBitmapImage& image,
                                        const std::function<TColor(int x, int y)>& expected);

// The stored rows of a picture, top row first, without padding beyond the row bytes.
std::vector<std::uint8_t> RowsTopDown(const TBitmapImage& image);

// A colour table whose entries are all different and none black.
std::vector<TRGBQuad> DistinctColors(std::size_t count);
TColor ColorOf(const TRGBQuad& entry);

// A memory stream that logs each read and may claim more bytes than it holds.
class RecordingStream final : public TStream {
public:
    explicit RecordingStream(std::vector<std::uint8_t> bytes, std::uint64_t claimedExtra = 0)
        : bytes_(std::move(bytes)), claimedExtra_(claimedExtra) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void*, std::size_t) override { return 0; }
    std::uint64_t Size() const override { return bytes_.size() + claimedExtra_; }
    std::uint64_t Position() const override { return position_; }
    void Seek(std::uint64_t position) override {
        ++seeks;
        position_ = position;
    }

    std::vector<std::size_t> reads;
    int seeks = 0;

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t claimedExtra_;
    std::uint64_t position_ = 0;
};

} // namespace quarnel::test
