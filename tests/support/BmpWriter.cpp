#include "tests/support/BmpWriter.h"

#include <algorithm>
#include <cstdlib>

namespace quarnel::test {
namespace {

class ByteWriter {
public:
    void U8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void U16(std::uint32_t v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Bytes(const std::vector<std::uint8_t>& v) {
        bytes_.insert(bytes_.end(), v.begin(), v.end());
    }
    std::vector<std::uint8_t>& Result() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

std::vector<std::uint8_t> InfoHeader(const BmpSpec& spec) {
    ByteWriter header;
    if (spec.HeaderSize == 12) {
        header.U32(12);
        header.U16(static_cast<std::uint32_t>(spec.Width));
        header.U16(static_cast<std::uint32_t>(spec.Height));
        header.U16(spec.Planes);
        header.U16(spec.BitCount);
        return header.Result();
    }
    header.U32(spec.HeaderSize);
    header.U32(static_cast<std::uint32_t>(spec.Width));
    header.U32(static_cast<std::uint32_t>(spec.Height));
    header.U16(spec.Planes);
    header.U16(spec.BitCount);
    header.U32(spec.Compression);
    header.U32(spec.SizeImage.value_or(static_cast<std::uint32_t>(spec.Pixels.size())));
    header.U32(static_cast<std::uint32_t>(spec.XPelsPerMeter));
    header.U32(static_cast<std::uint32_t>(spec.YPelsPerMeter));
    header.U32(spec.ClrUsed.value_or(static_cast<std::uint32_t>(spec.Colors.size())));
    header.U32(spec.ClrImportant);
    if (spec.HeaderSize > 40) {
        for (std::size_t i = 0; i < 3; ++i) {
            header.U32(i < spec.Masks.size() ? spec.Masks[i] : 0);
        }
        header.Bytes(spec.HeaderExtra);
    }
    std::vector<std::uint8_t>& bytes = header.Result();
    bytes.resize(std::max<std::size_t>(spec.HeaderSize, 4), 0);
    return bytes;
}

} // namespace

std::size_t BmpRowBytes(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) &
            ~std::size_t{31}) /
           8;
}

std::vector<std::uint8_t> WriteBmp(const BmpSpec& spec) {
    const std::vector<std::uint8_t> info = InfoHeader(spec);
    ByteWriter body;
    body.Bytes(info);
    if (spec.HeaderSize == 40) {
        for (const std::uint32_t mask : spec.Masks) {
            body.U32(mask);
        }
    }
    for (const TRGBQuad& color : spec.Colors) {
        body.U8(color.Blue);
        body.U8(color.Green);
        body.U8(color.Red);
        if (spec.HeaderSize != 12) {
            body.U8(color.Reserved);
        }
    }
    const auto offBits = static_cast<std::uint32_t>(14 + body.Result().size());
    body.Bytes(spec.Pixels);
    body.Bytes(spec.Trailer);

    ByteWriter file;
    file.U16(spec.Signature);
    file.U32(spec.FileSize.value_or(static_cast<std::uint32_t>(14 + body.Result().size())));
    file.U16(0);
    file.U16(0);
    file.U32(spec.OffBits.value_or(offBits));
    file.Bytes(body.Result());
    std::vector<std::uint8_t>& bytes = file.Result();
    if (spec.TruncateAt) {
        bytes.resize(std::min(*spec.TruncateAt, bytes.size()));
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

std::vector<std::uint8_t> WriteBmp24(int width, int height,
                                     const std::function<TColor(int x, int y)>& pixel) {
    BmpSpec spec;
    spec.Width = width;
    spec.Height = height;
    spec.Pixels = PackPixels(width, height, 24, [&](int x, int y) {
        const TColor c = pixel(x, y);
        return std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
    });
    return WriteBmp(spec);
}

} // namespace quarnel::test
