// SPDX-License-Identifier: MIT
#include "pictures/metafile/Dib.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "imaging/bmp/BmpReader.h"
#include "pictures/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace quarnel::metafile {
namespace {

// The 14-byte file header that ReadDib puts in front: the two signature bytes, then three 32-bit
// fields for the file size, a reserved zero and the offset of the bits.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// A compression value whose 40-byte header is followed by four 32-bit masks, 16 bytes in InfoSize,
// where BI_BITFIELDS has three.
constexpr std::uint32_t kBiAlphaBitfields = 6;

// Writes only the low 32 bits, least significant byte first, so 0x0102 becomes 02 01 00 00 and
// anything above bit 31 is dropped.
void PutU32(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Bytes of the info header and colour table at the start of a packed bitmap.
std::uint64_t InfoSize(std::span<const std::uint8_t> dib) {
    // The header's own size field chooses the layout; fields past the end of the span are left to
    // the reader's error, which ReadPackedDib catches.
    ByteReader reader(dib, messages::kInvalidBitmap);
    const std::uint32_t headerSize = reader.U32LE();
    if (headerSize == kCoreHeaderSize) {
        reader.Skip(6); // width, height, planes
        const std::uint16_t bitCount = reader.U16LE();
        // Core headers have three-byte colour entries, so an 8-bit core bitmap gives 12 + 3·256 =
        // 780 bytes; more than 8 bits per pixel means no table.
        return headerSize + (bitCount <= 8 ? 3ull << bitCount : 0);
    }
    reader.Skip(10); // width, height, planes
    const std::uint16_t bitCount = reader.U16LE();
    const std::uint32_t compression = reader.U32LE();
    reader.Skip(12); // image size, resolution
    const std::uint64_t colorsUsed = reader.U32LE();
    // A non-zero colour count wins; otherwise 8 bits gives 256 entries. A 40-byte header at 8 bits
    // with a count of 0 gives 40 + 1024 = 1064 bytes.
    const std::uint64_t colors = colorsUsed != 0 ? colorsUsed
                                 : bitCount <= 8 ? 1ull << bitCount
                                                 : 0;
    std::uint64_t masks = 0;
    if (headerSize == kInfoHeaderSize) {
        // Only a 40-byte header keeps its masks after itself; larger headers hold them inside, so
        // they add nothing here. A 16-bit BI_BITFIELDS bitmap gives 40 + 12 = 52.
        masks = compression == BI_BITFIELDS ? 12 : compression == kBiAlphaBitfields ? 16 : 0;
    }
    return headerSize + masks + 4 * colors;
}

} // namespace

std::optional<TBitmap> ReadDib(std::span<const std::uint8_t> info,
                               std::span<const std::uint8_t> bits) {
    // The reader wants a whole file: put the file header that a packed bitmap lacks in front.
    std::vector<std::uint8_t> file{'B', 'M'};
    // The bits start right after the header and the info block, so a 1064-byte info block with
    // 4000 bytes of bits gives an offset of 1078 and a file size of 5078.
    const std::uint64_t offBits = kFileHeaderSize + info.size();
    PutU32(file, offBits + bits.size());
    PutU32(file, 0);
    PutU32(file, offBits);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), bits.begin(), bits.end());
    TMemoryStream stream(std::move(file));
    try {
        TBitmap bitmap;
        bitmap.SetImage(ReadBmp(stream));
        // A bitmap that reads without error but has no image is treated as a failure too.
        if (bitmap.Empty()) {
            return std::nullopt;
        }
        return bitmap;
    } catch (const Exception&) {
        return std::nullopt; // the record is skipped like any other GDI call that fails
    }
}

// Reads a 1-bit bitmap with its colours forced to black for 0 and white for 1, whatever table the
// record carries.
std::optional<TBitmap> ReadMonochromeDib(std::span<const std::uint8_t> info,
                                         std::span<const std::uint8_t> bits) {
    constexpr std::size_t kColorsUsedAt = 32;
    if (info.size() < kInfoHeaderSize) {
        return std::nullopt;
    }
    ByteReader reader(info, messages::kInvalidBitmap);
    const std::uint32_t headerSize = reader.U32LE();
    reader.Skip(10); // width, height, planes
    // The checks short-circuit, so the bit count at offset 14 is read only once the header size is
    // known to fit in the span.
    if (headerSize < kInfoHeaderSize || headerSize > info.size() || reader.U16LE() != 1) {
        return std::nullopt;
    }
    // Only the header is kept; the record's own colour table and anything after the header are
    // dropped.
    std::vector<std::uint8_t> header(info.begin(), info.begin() + headerSize);
    // The colour count sits at byte 32, after size, width, height, planes, bit count, compression,
    // image size and the two resolutions.
    std::fill_n(header.begin() + kColorsUsedAt, 4, 0); // two colours, the default for 1 bit
    // Two table entries in blue, green, red, reserved order: black, then white.
    header.insert(header.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    return ReadDib(header, bits);
}

// Turns an old-style bitmap (type, width, height, bytes per row, planes, bits per pixel, then the
// rows) into an info header and rows and reads it through ReadDib. Only one plane of 1, 24 or 32
// bits is accepted.
std::optional<TBitmap> ReadBitmap16(std::span<const std::uint8_t> bitmap) {
    try {
        ByteReader reader(bitmap, messages::kInvalidBitmap);
        reader.Skip(2); // type
        const std::int16_t width = static_cast<std::int16_t>(reader.U16LE());
        const std::int16_t height = static_cast<std::int16_t>(reader.U16LE());
        const std::uint16_t widthBytes = reader.U16LE();
        const std::uint8_t planes = reader.U8();
        const std::uint8_t bitCount = reader.U8();
        // Computed before the width is checked, so it is clamped to zero to keep a negative width
        // from reaching the stride calculation.
        const std::size_t rowBytes = TBitmapImage::RowBytesFor(std::max<int>(width, 0), bitCount);
        // The row length must hold every pixel, and every row must be present; the product is
        // taken in 64 bits so a large height cannot wrap.
        if (width <= 0 || height <= 0 || planes != 1 ||
            (bitCount != 1 && bitCount != 24 && bitCount != 32) ||
            widthBytes < (static_cast<std::size_t>(width) * bitCount + 7) / 8 ||
            static_cast<std::uint64_t>(widthBytes) * height > reader.Remaining()) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> info;
        PutU32(info, kInfoHeaderSize);
        PutU32(info, static_cast<std::uint32_t>(width));
        // A negative height tells the reader the rows run top to bottom, as they are stored here.
        PutU32(info, static_cast<std::uint32_t>(-height)); // top row first
        // One plane and the bit count, each as a 16-bit field.
        info.insert(info.end(), {1, 0, bitCount, 0});
        // Zero-filling the rest of the 40 bytes leaves compression at BI_RGB and the colour count
        // at 0.
        info.resize(kInfoHeaderSize);
        if (bitCount == 1) {
            info.insert(info.end(), {0, 0, 0, 0, 255, 255, 255, 0});
        }
        std::vector<std::uint8_t> bits(rowBytes * static_cast<std::size_t>(height));
        // Each row keeps its pixels at the reader's stride; bytes of the stride beyond the source
        // row stay zero, and extra source bytes are skipped.
        const std::size_t copied = std::min<std::size_t>(widthBytes, rowBytes);
        for (int row = 0; row < height; ++row) {
            const auto from = reader.Bytes(widthBytes);
            std::copy_n(from.begin(), copied,
                        bits.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
        }
        return ReadDib(info, bits);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

std::optional<TBitmap> ReadPackedDib(std::span<const std::uint8_t> dib) {
    std::uint64_t infoSize = 0;
    try {
        infoSize = InfoSize(dib);
    } catch (const Exception&) {
        return std::nullopt;
    }
    // A declared table or header larger than the data gives no bitmap rather than a partial one.
    if (infoSize > dib.size()) {
        return std::nullopt;
    }
    return ReadDib(dib.first(static_cast<std::size_t>(infoSize)),
                   dib.subspan(static_cast<std::size_t>(infoSize)));
}

std::optional<TBitmap> SourcePart(const TBitmap& whole, const TSourceRect& source) {
    const double width = whole.Width();
    const double height = whole.Height();
    const double x = std::min(source.X, source.X + source.Width);
    double y = std::min(source.Y, source.Y + source.Height);
    const double w = std::abs(source.Width);
    const double h = std::abs(source.Height);
    // Coordinates counted from the bottom flip only for a bottom-up image: height 100, y 10, h 20
    // gives y 70.
    if (source.FromBottom && whole.Image()->Height > 0) {
        y = height - y - h;
    }
    // Clipped to the bitmap; NaN and infinite values clip to nothing.
    const double left = std::clamp(std::round(x), 0.0, width);
    const double top = std::clamp(std::round(y), 0.0, height);
    // Rounding happens before clamping, so x 2.4 and width 3.3 give columns 2 to 6, four pixels;
    // clamping to left keeps the width from going negative.
    const double right = std::clamp(std::round(x + w), left, width);
    const double bottom = std::clamp(std::round(y + h), top, height);
    if (!(right > left && bottom > top)) {
        return std::nullopt;
    }
    // Covering the whole bitmap returns it unchanged, format and alpha included.
    if (left == 0 && top == 0 && right == width && bottom == height) {
        return whole;
    }
    TBitmap rows = whole;
    // Any other part is copied from a 24-bit version, so alpha is not kept and each pixel is three
    // bytes.
    rows.SetPixelFormat(TPixelFormat::pf24bit);
    TBitmap part;
    part.NewImage(static_cast<int>(right - left), static_cast<int>(bottom - top),
                  TPixelFormat::pf24bit);
    const auto firstByte = static_cast<std::size_t>(left) * 3;
    const auto rowBytes = static_cast<std::size_t>(right - left) * 3;
    for (int row = 0; row < part.Height(); ++row) {
        std::memcpy(part.ScanLine(row), rows.ScanLine(static_cast<int>(top) + row) + firstByte,
                    rowBytes);
    }
    return part;
}

TBitmap WithAlpha(const TBitmap& source, bool ownAlpha, std::uint8_t constantAlpha) {
    // Only an uncompressed 32-bit source keeps its fourth byte; every other source becomes 24-bit
    // and fully opaque.
    const bool hasAlpha =
        ownAlpha && source.Image()->BitCount == 32 && source.Image()->Compression == BI_RGB;
    TBitmap rgb = source;
    if (!hasAlpha) {
        rgb.SetPixelFormat(TPixelFormat::pf24bit);
    }
    TBitmap out;
    out.NewImage(source.Width(), source.Height(), TPixelFormat::pf32bit);
    // The step must match the pixel size of rgb, which stays 32-bit only when hasAlpha.
    const std::size_t step = hasAlpha ? 4 : 3;
    for (int y = 0; y < out.Height(); ++y) {
        const std::uint8_t* from = std::as_const(rgb).ScanLine(y);
        std::uint8_t* to = out.ScanLine(y);
        for (int x = 0; x < out.Width(); ++x, from += step, to += 4) {
            const unsigned alpha = hasAlpha ? from[3] : 255;
            for (int c = 0; c < 3; ++c) {
                // Premultiplied colours are divided back out; a colour above its alpha is kept.
                to[c] = hasAlpha && alpha != 0
                            ? static_cast<std::uint8_t>(std::min(255u, from[c] * 255u / alpha))
                            : from[c];
            }
            // The constant alpha scales the pixel's own, so 128 under a constant of 128 gives 64.
            to[3] = static_cast<std::uint8_t>(alpha * constantAlpha / 255);
        }
    }
    return out;
}

TBitmap WithTransparentColor(const TBitmap& source, TColor transparent) {
    TBitmap rgb = source;
    rgb.SetPixelFormat(TPixelFormat::pf24bit);
    TBitmap out;
    out.NewImage(source.Width(), source.Height(), TPixelFormat::pf32bit);
    for (int y = 0; y < out.Height(); ++y) {
        const std::uint8_t* from = std::as_const(rgb).ScanLine(y);
        std::uint8_t* to = out.ScanLine(y);
        for (int x = 0; x < out.Width(); ++x, from += 3, to += 4) {
            std::copy_n(from, 3, to);
            // The scan line is in blue, green, red order; only an exact match of all three becomes
            // fully transparent.
            const bool clear = from[0] == transparent.Blue && from[1] == transparent.Green &&
                               from[2] == transparent.Red;
            to[3] = clear ? 0 : 255;
        }
    }
    return out;
}

TBitmap Masked(const TBitmap& source, const TBitmap& mask) {
    TBitmap rgb = source;
    rgb.SetPixelFormat(TPixelFormat::pf24bit);
    TBitmap cut = mask;
    cut.SetPixelFormat(TPixelFormat::pf24bit);
    TBitmap out;
    out.NewImage(rgb.Width(), rgb.Height(), TPixelFormat::pf32bit);
    for (int y = 0; y < out.Height(); ++y) {
        const std::uint8_t* in = rgb.ScanLine(y);
        const std::uint8_t* bits = y < cut.Height() ? cut.ScanLine(y) : nullptr;
        std::uint8_t* pixel = out.ScanLine(y);
        for (int x = 0; x < out.Width(); ++x, in += 3, pixel += 4) {
            const bool shown =
                bits == nullptr || x >= cut.Width() || bits[static_cast<std::size_t>(x) * 3] >= 128;
            std::copy(in, in + 3, pixel);
            pixel[3] = shown ? 255 : 0;
        }
    }
    return out;
}

TBitmap ShadedTriangle(const std::array<TPointF, 3>& corners, const std::array<TColor, 3>& colors,
                       int width, int height) {
    TBitmap out;
    out.NewImage(width, height, TPixelFormat::pf32bit);
    const auto [a, b, c] = corners;
    // Twice the signed area; dividing by it keeps the weights positive inside whichever way the
    // corners turn.
    const double area = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
    if (area == 0) {
        return out;
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* pixel = out.ScanLine(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            // Each corner's weight: the share of the area of the triangle facing it.
            const TPointF p{x + 0.5, y + 0.5};
            const double wb = ((p.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (p.Y - a.Y)) / area;
            const double wc = ((b.X - a.X) * (p.Y - a.Y) - (p.X - a.X) * (b.Y - a.Y)) / area;
            const double wa = 1 - wb - wc;
            // Pixels outside the triangle are left as NewImage made them; a weight of exactly zero
            // on an edge still paints.
            if (wa < 0 || wb < 0 || wc < 0) {
                continue;
            }
            auto mix = [&](std::uint8_t TColor::*channel) {
                return static_cast<std::uint8_t>(std::lround(
                    wa * colors[0].*channel + wb * colors[1].*channel + wc * colors[2].*channel));
            };
            pixel[0] = mix(&TColor::Blue);
            pixel[1] = mix(&TColor::Green);
            pixel[2] = mix(&TColor::Red);
            pixel[3] = 255;
        }
    }
    return out;
}

TBitmap Gradient(TColor from, TColor to, bool vertical) {
    // A 256-pixel strip from one colour to the other, one pixel thick.
    constexpr int kSteps = 256;
    TBitmap out;
    out.NewImage(vertical ? 1 : kSteps, vertical ? kSteps : 1, TPixelFormat::pf24bit);
    auto mix = [](std::uint8_t a, std::uint8_t b, int i) {
        // The ends are exact: i = 0 gives a and i = 255 gives b; from 0 to 255, i = 128 gives 128.
        return static_cast<std::uint8_t>((a * (kSteps - 1 - i) + b * i) / (kSteps - 1));
    };
    for (int i = 0; i < kSteps; ++i) {
        std::uint8_t* pixel =
            vertical ? out.ScanLine(i) : out.ScanLine(0) + 3 * static_cast<std::ptrdiff_t>(i);
        pixel[0] = mix(from.Blue, to.Blue, i);
        pixel[1] = mix(from.Green, to.Green, i);
        pixel[2] = mix(from.Red, to.Red, i);
    }
    return out;
}

} // namespace quarnel::metafile
