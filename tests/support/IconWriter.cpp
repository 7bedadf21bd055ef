// SPDX-License-Identifier: MIT
#include "tests/support/IconWriter.h"

#include "tests/support/BmpWriter.h"
#include "tests/support/formats/ByteWriter.h"

#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace quarnel::test {
namespace {

void PngChunk(ByteWriter& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    ByteWriter body;
    body.Text(type);
    body.Append(data);
    out.U32BE(static_cast<std::uint32_t>(data.size()));
    out.Append(body.Bytes);
    out.U32BE(static_cast<std::uint32_t>(
        crc32(0, body.Bytes.data(), static_cast<uInt>(body.Bytes.size()))));
}

int PngChannels(int colorType) {
    switch (colorType) {
    case 0:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    default:
        return 4;
    }
}

} // namespace

std::vector<std::uint8_t> WriteIconDib(const IconDibLayout& layout) {
    const auto colors = PackPixels(layout.Width, layout.Height, layout.BitCount, layout.Value);
    const auto mask = PackPixels(layout.Width, layout.Height, 1,
                                 [&](int x, int y) { return layout.Transparent(x, y) ? 1u : 0u; });
    ByteWriter out;
    out.U32LE(40);
    out.U32LE(static_cast<std::uint32_t>(layout.Width));
    out.U32LE(static_cast<std::uint32_t>(layout.HeaderHeight.value_or(2 * layout.Height)));
    out.U16LE(1);
    out.U16LE(static_cast<unsigned>(layout.BitCount));
    out.U32LE(layout.Compression);
    out.U32LE(static_cast<std::uint32_t>(colors.size() + (layout.WithMask ? mask.size() : 0)));
    out.U32LE(0);
    out.U32LE(0);
    out.U32LE(static_cast<std::uint32_t>(layout.Palette.size()));
    out.U32LE(0);
    for (const std::uint32_t color : layout.Palette) {
        out.U32LE(color);
    }
    out.Append(colors);
    if (layout.WithMask) {
        out.Append(mask);
    }
    return out.Bytes;
}

std::vector<std::uint8_t> WriteIconPng(int width, int height,
                                       const std::function<Argb(int x, int y)>& pixel) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Argb c = pixel(x, y);
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                         static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)});
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error("libpng cannot size the PNG fixture");
    }
    std::vector<std::uint8_t> png(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error("libpng cannot write the PNG fixture");
    }
    png.resize(size);
    return png;
}

std::vector<std::uint8_t>
WriteIconPng16(int width, int height, int colorType,
               const std::function<std::uint16_t(int x, int y, int c)>& sample) {
    ByteWriter header;
    header.U32BE(static_cast<std::uint32_t>(width));
    header.U32BE(static_cast<std::uint32_t>(height));
    header.Append(std::vector<std::uint8_t>{16, static_cast<std::uint8_t>(colorType), 0, 0, 0});
    ByteWriter
        rows; // each row after its filter type, 0 (none); samples most significant byte first
    for (int y = 0; y < height; ++y) {
        rows.U8(0);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < PngChannels(colorType); ++c) {
                rows.U16BE(sample(x, y, c));
            }
        }
    }
    std::vector<std::uint8_t> compressed(compressBound(static_cast<uLong>(rows.Bytes.size())));
    uLongf size = static_cast<uLongf>(compressed.size());
    if (compress(compressed.data(), &size, rows.Bytes.data(),
                 static_cast<uLong>(rows.Bytes.size())) != Z_OK) {
        throw std::runtime_error("zlib cannot compress the PNG fixture");
    }
    compressed.resize(size);

    ByteWriter out;
    out.Append(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    PngChunk(out, "IHDR", header.Bytes);
    PngChunk(out, "IDAT", compressed);
    PngChunk(out, "IEND", {});
    return out.Bytes;
}

std::vector<std::uint8_t> WriteIcon(const IconFileLayout& layout) {
    ByteWriter out;
    out.U16LE(layout.Reserved);
    out.U16LE(layout.Type);
    out.U16LE(layout.Count.value_or(static_cast<std::uint16_t>(layout.Entries.size())));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * layout.Entries.size());
    for (const IconEntryLayout& entry : layout.Entries) {
        // Width, height, colours, reserved, planes, bit count: the reader takes them from the data.
        out.Zeros(4);
        out.U16LE(1);
        out.U16LE(32);
        out.U32LE(entry.Size.value_or(static_cast<std::uint32_t>(entry.Data.size())));
        out.U32LE(entry.Offset.value_or(offset));
        offset += static_cast<std::uint32_t>(entry.Data.size());
    }
    for (const IconEntryLayout& entry : layout.Entries) {
        out.Append(entry.Data);
    }
    return out.Bytes;
}

std::vector<std::uint8_t> WriteIcon(const std::vector<std::vector<std::uint8_t>>& images) {
    IconFileLayout layout;
    for (const auto& image : images) {
        IconEntryLayout entry;
        entry.Data = image;
        layout.Entries.push_back(entry);
    }
    return WriteIcon(layout);
}

IconDibLayout DibImage(int width, int height, int bitCount,
                       std::function<std::uint32_t(int x, int y)> value,
                       std::function<bool(int x, int y)> transparent) {
    IconDibLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitCount = bitCount;
    layout.Value = std::move(value);
    layout.Transparent = std::move(transparent);
    return layout;
}

} // namespace quarnel::test
