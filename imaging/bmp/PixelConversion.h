// SPDX-License-Identifier: MIT
// The change of any stored pixel format to 24-bit blue, green, red rows.
#pragma once

#include "imaging/Bitmap.h"

#include <array>
#include <memory>

namespace quarnel {

// Gives the picture's rows as 24-bit blue, green, red rows, one at a time, so that a reader of
// rows needs no converted copy of the whole picture. Throws EInvalidGraphic for a format it
// does not know.
class TRowConverter {
public:
    explicit TRowConverter(const TBitmapImage& image);

    // Row y counted from the top: the picture's own row when it is stored so, otherwise the row
    // converted into out, which holds Width * 3 bytes.
    const std::uint8_t* Row(int y, std::uint8_t* out) const;
    // Whether rows are converted, that is, whether Row writes to out.
    bool Converts() const { return kind_ != Kind::Stored; }

private:
    // One colour channel of a bit-field pixel, widened to 8 bits.
    struct Channel {
        std::uint32_t Mask = 0;
        int Shift = 0;
        std::uint64_t Max = 0;
        explicit Channel(std::uint32_t mask);
        std::uint8_t operator()(std::uint32_t pixel) const;
    };
    enum class Kind { Stored, Indexed, BitFields, Quads };

    void ConvertIndexed(const std::uint8_t* in, std::uint8_t* out) const;
    void ConvertBitFields(const std::uint8_t* in, std::uint8_t* out) const;
    void ConvertQuads(const std::uint8_t* in, std::uint8_t* out) const;

    const TBitmapImage& image_;
    Kind kind_ = Kind::Stored;
    std::array<TRGBQuad, 256> lookup_{};
    Channel red_{0}, green_{0}, blue_{0};
};

std::shared_ptr<TBitmapImage> ConvertTo24Bit(const TBitmapImage& image);

} // namespace quarnel
