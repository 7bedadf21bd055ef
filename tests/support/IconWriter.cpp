#include "tests/support/IconWriter.h"

#include "tests/support/BmpWriter.h"
#include "tests/support/formats/ByteWriter.h"

#include <png.h>

#include <cstdlib>
#include <stdexcept>

namespace quarnel::test {
namespace {

void U32LE(ByteWriter& out, std::uint32_t value) {
    out.U16LE(value & 0xFFFF);
    out.U16LE(value >> 16);
}

} // namespace

std::vector<std::uint8_t> WriteIconDib(const IconDibSpec& spec) {
    const auto colors = PackPixels(spec.Width, spec.Height, spec.BitCount, spec.Value);
    const auto mask = PackPixels(spec.Width, spec.Height, 1,
                                 [&](int x, int y) { return spec.Transparent(x, y) ? 1u : 0u; });
    ByteWriter out;
    U32LE(out, 40);
    U32LE(out, static_cast<std::uint32_t>(spec.Width));
    U32LE(out, static_cast<std::uint32_t>(spec.HeaderHeight.value_or(2 * spec.Height)));
    out.U16LE(1);
    out.U16LE(static_cast<unsigned>(spec.BitCount));
    U32LE(out, spec.Compression);
    U32LE(out, static_cast<std::uint32_t>(colors.size() + (spec.WithMask ? mask.size() : 0)));
    U32LE(out, 0);
    U32LE(out, 0);
    U32LE(out, static_cast<std::uint32_t>(spec.Palette.size()));
    U32LE(out, 0);
    for (const std::uint32_t color : spec.Palette) {
        U32LE(out, color);
    }
    out.Append(colors);
    if (spec.WithMask) {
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

std::vector<std::uint8_t> WriteIcon(const IconFileSpec& spec) {
    ByteWriter out;
    out.U16LE(spec.Reserved);
    out.U16LE(spec.Type);
    out.U16LE(spec.Count.value_or(static_cast<std::uint16_t>(spec.Entries.size())));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * spec.Entries.size());
    for (const IconEntrySpec& entry : spec.Entries) {
        // Width, height, colours, reserved, planes, bit count: the reader takes them from the data.
        out.Zeros(4);
        out.U16LE(1);
        out.U16LE(32);
        U32LE(out, entry.Size.value_or(static_cast<std::uint32_t>(entry.Data.size())));
        U32LE(out, entry.Offset.value_or(offset));
        offset += static_cast<std::uint32_t>(entry.Data.size());
    }
    for (const IconEntrySpec& entry : spec.Entries) {
        out.Append(entry.Data);
    }
    return out.Bytes;
}

std::vector<std::uint8_t> WriteIcon(const std::vector<std::vector<std::uint8_t>>& images) {
    IconFileSpec spec;
    for (const auto& image : images) {
        IconEntrySpec entry;
        entry.Data = image;
        spec.Entries.push_back(entry);
    }
    return WriteIcon(spec);
}

IconDibSpec DibImage(int width, int height, int bitCount,
                     std::function<std::uint32_t(int x, int y)> value,
                     std::function<bool(int x, int y)> transparent) {
    IconDibSpec spec;
    spec.Width = width;
    spec.Height = height;
    spec.BitCount = bitCount;
    spec.Value = std::move(value);
    spec.Transparent = std::move(transparent);
    return spec;
}

} // namespace quarnel::test
