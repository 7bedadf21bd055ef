// SPDX-License-Identifier: MIT
#include "tests/imaging/bmp/BmpTesting.h"

#include "imaging/Exceptions.h"
#include "imaging/bmp/BmpReader.h"
#include "imaging/bmp/PixelConversion.h"

#include <algorithm>
#include <cstring>

namespace quarnel {

// The int{} casts make the uint8_t channels print as numbers rather than characters, e.g. rgb(0,
// 30, 119).
std::ostream& operator<<(std::ostream& out, const TColor& color) {
    return out << "rgb(" << int{color.Red} << ", " << int{color.Green} << ", " << int{color.Blue}
               << ")";
}

} // namespace quarnel

namespace quarnel::test {

// Wraps the bytes in a memory stream at position 0, so an empty vector gives the null that ReadBmp
// returns for an empty stream.
std::shared_ptr<TBitmapImage> ReadImage(const std::vector<std::uint8_t>& bytes) {
    TMemoryStream stream(bytes);
    return ReadBmp(stream);
}

// An empty Kind is the value FailureOf returns when nothing was thrown.
std::ostream& operator<<(std::ostream& out, const Failure& failure) {
    if (failure.Kind.empty()) {
        return out << "no failure";
    }
    return out << failure.Kind << " \"" << failure.Message << "\"";
}

// Only Exception-derived throws are caught; anything else propagates. A normal return gives an
// empty Failure, which compares unequal to kReadError and kNotValid.
Failure FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return {e.ClassName(), e.Message()};
    }
    return {};
}

Failure ReadFailure(const std::vector<std::uint8_t>& bytes) {
    return FailureOf([&] { ReadImage(bytes); });
}

// The names follow the order of TPixelFormat's values, from pfDevice to pfCustom, and are indexed
// by the enum's integer value.
const char* FormatName(TPixelFormat format) {
    static const char* const names[] = {"pfDevice", "pf1bit",  "pf4bit",  "pf8bit",  "pf15bit",
                                        "pf16bit",  "pf24bit", "pf32bit", "pfCustom"};
    return names[static_cast<int>(format)];
}

::testing::AssertionResult CheckPixel(const TBitmapImage& picture24, int x, int y, TColor expected,
                                      const std::string& format) {
    // A 24-bit row stores each pixel as blue, green, red, so byte 2 is red.
    const std::uint8_t* pixel = picture24.Row(y) + 3 * static_cast<std::size_t>(x);
    const TColor actual{pixel[2], pixel[1], pixel[0]};
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << format << " pixel (" << x << ", " << y << ") is "
                                         << actual << ", expected " << expected;
}

::testing::AssertionResult CheckPicture(const TBitmapImage& image,
                                        const std::function<TColor(int x, int y)>& expected) {
    // Converting first lets pictures of every format be checked with one routine, and the check
    // stops at the first pixel that differs.
    const auto picture24 = ConvertTo24Bit(image);
    const std::string format = FormatName(image.PixelFormat());
    for (int y = 0; y < image.AbsHeight(); ++y) {
        for (int x = 0; x < image.Width; ++x) {
            auto result = CheckPixel(*picture24, x, y, expected(x, y), format);
            if (!result) {
                return result;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::uint8_t> RowsTopDown(const TBitmapImage& image) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < image.AbsHeight(); ++y) {
        rows.insert(rows.end(), image.Row(y), image.Row(y) + image.RowBytes);
    }
    return rows;
}

// The first byte, 255 - i, differs for every i below 256, so the entries are distinct. It is 0
// only at i = 255, where the third byte is 127 + 10 = 137, so no entry is black.
std::vector<TRGBQuad> DistinctColors(std::size_t count) {
    std::vector<TRGBQuad> colors(count);
    for (std::size_t i = 0; i < count; ++i) {
        colors[i] =
            TRGBQuad{static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7 + 3),
                     static_cast<std::uint8_t>(i / 2 + 10), 0};
    }
    return colors;
}

TColor ColorOf(const TRGBQuad& entry) {
    return {entry.Red, entry.Green, entry.Blue};
}

// Logs the requested count, then copies only what the vector holds from the current position. When
// Size claims extra bytes or a Seek went past the end, the caller sees a short read or 0.
std::size_t RecordingStream::Read(void* buffer, std::size_t count) {
    reads.push_back(count);
    const std::size_t available =
        position_ < bytes_.size() ? bytes_.size() - static_cast<std::size_t>(position_) : 0;
    const std::size_t n = std::min(count, available);
    if (n != 0) {
        std::memcpy(buffer, bytes_.data() + position_, n);
    }
    position_ += n;
    return n;
}

} // namespace quarnel::test
