// SPDX-License-Identifier: MIT
#include "tests/support/BmpWriter.h"

#include "tests/support/formats/ByteWriter.h"

#include <algorithm>
#include <cstdlib>

namespace quarnel::test {
namespace {

std::vector<std::uint8_t> InfoHeader(const BmpLayout& layout) {
    ByteWriter header;
    if (layout.HeaderSize == 12) {
        header.U32LE(12);
        header.U16LE(static_cast<std::uint32_t>(layout.Width));
        header.U16LE(static_cast<std::uint32_t>(layout.Height));
        header.U16LE(layout.Planes);
        header.U16LE(layout.BitCount);
        return header.Bytes;
    }
    header.U32LE(layout.HeaderSize);
    header.U32LE(static_cast<std::uint32_t>(layout.Width));
    header.U32LE(static_cast<std::uint32_t>(layout.Height));
    header.U16LE(layout.Planes);
    header.U16LE(layout.BitCount);
    header.U32LE(layout.Compression);
    header.U32LE(layout.SizeImage.value_or(static_cast<std::uint32_t>(layout.Pixels.size())));
    header.U32LE(static_cast<std::uint32_t>(layout.XPelsPerMeter));
    header.U32LE(static_cast<std::uint32_t>(layout.YPelsPerMeter));
    header.U32LE(layout.ClrUsed.value_or(static_cast<std::uint32_t>(layout.Colors.size())));
    header.U32LE(layout.ClrImportant);
    if (layout.HeaderSize > 40) {
        for (std::size_t i = 0; i < 3; ++i) {
            header.U32LE(i < layout.Masks.size() ? layout.Masks[i] : 0);
        }
        header.Append(layout.HeaderExtra);
    }
    std::vector<std::uint8_t>& bytes = header.Bytes;
    bytes.resize(std::max<std::size_t>(layout.HeaderSize, 4), 0);
    return bytes;
}

} // namespace

std::size_t BmpRowBytes(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) &
            ~std::size_t{31}) /
           8;
}

std::vector<std::uint8_t> WriteBmp(const BmpLayout& layout) {
    const std::vector<std::uint8_t> info = InfoHeader(layout);
    ByteWriter body;
    body.Append(info);
    if (layout.HeaderSize == 40) {
        for (const std::uint32_t mask : layout.Masks) {
            body.U32LE(mask);
        }
    }
    for (const TRGBQuad& color : layout.Colors) {
        body.U8(color.Blue);
        body.U8(color.Green);
        body.U8(color.Red);
        if (layout.HeaderSize != 12) {
            body.U8(color.Reserved);
        }
    }
    body.Append(layout.Gap);
    const auto offBits = static_cast<std::uint32_t>(14 + body.Bytes.size());
    body.Append(layout.Pixels);
    body.Append(layout.Trailer);

    ByteWriter file;
    file.U16LE(layout.Signature);
    file.U32LE(layout.FileSize.value_or(static_cast<std::uint32_t>(14 + body.Bytes.size())));
    file.U16LE(0);
    file.U16LE(0);
    file.U32LE(layout.OffBits.value_or(offBits));
    file.Append(body.Bytes);
    std::vector<std::uint8_t>& bytes = file.Bytes;
    if (layout.TruncateAt) {
        bytes.resize(std::min(*layout.TruncateAt, bytes.size()));
    }
    return bytes;
}

std::vector<std::uint8_t> PackPixels(int width, int height, int bitCount,
                                     const std::function<std::uint32_t(int x, int y)>& value) {
    const std::size_t rowBytes = BmpRowBytes(width, bitCount);
    const int rows = std::abs(height);
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rows), 0);
    for (int fileRow = 0; fileRow < rows; ++fileRow) {
        const int y = height < 0 ? fileRow : rows - 1 - fileRow;
        std::uint8_t* row = pixels.data() + static_cast<std::size_t>(fileRow) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = value(x, y);
            const auto ux = static_cast<std::size_t>(x);
            switch (bitCount) {
            case 1:
            case 2:
            case 4: {
                const std::size_t bit = ux * static_cast<std::size_t>(bitCount);
                const int shift = 8 - bitCount - static_cast<int>(bit % 8);
                row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] |
                                                         ((v & ((1u << bitCount) - 1)) << shift));
                break;
            }
            case 8:
                row[ux] = static_cast<std::uint8_t>(v);
                break;
            case 16:
                row[ux * 2] = static_cast<std::uint8_t>(v);
                row[ux * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            case 24:
                row[ux * 3] = static_cast<std::uint8_t>(v);
                row[ux * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
                row[ux * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
                break;
            case 32:
                for (std::size_t i = 0; i < 4; ++i) {
                    row[ux * 4 + i] = static_cast<std::uint8_t>(v >> (8 * i));
                }
                break;
            default:
                std::abort();
            }
        }
    }
    return pixels;
}

std::vector<std::uint8_t> PackRle(int width, int height, int bitCount,
                                  const std::function<std::uint8_t(int x, int y)>& index) {
    std::vector<std::uint8_t> codes;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width;) {
            const std::uint8_t value = index(x, y);
            int run = 1;
            while (x + run < width && run < 255 && index(x + run, y) == value) {
                ++run;
            }
            codes.push_back(static_cast<std::uint8_t>(run));
            codes.push_back(bitCount == 4 ? static_cast<std::uint8_t>(value << 4 | value) : value);
            x += run;
        }
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    return codes;
}

std::vector<std::uint8_t> WriteBmp24(int width, int height,
                                     const std::function<TColor(int x, int y)>& pixel) {
    BmpLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.Pixels = PackPixels(width, height, 24, [&](int x, int y) {
        const TColor c = pixel(x, y);
        return std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
    });
    return WriteBmp(layout);
}

} // namespace quarnel::test
