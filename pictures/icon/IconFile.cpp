// SPDX-License-Identifier: MIT
#include "pictures/icon/IconFile.h"

#include "imaging/Exceptions.h"
#include "pictures/ByteReader.h"
#include "pictures/icon/IconImage.h"

#include <algorithm>
#include <array>

namespace quarnel::icon {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

int Channels(std::uint8_t pngColorType) {
    switch (pngColorType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        Invalid();
    }
}

void DescribePng(IconEntry& entry) {
    ByteReader reader(entry.Data, messages::kInvalidIcon);
    reader.Skip(kPngSignature.size());
    reader.Skip(4);                     // the header chunk's length
    if (reader.U32BE() != 0x49484452) { // "IHDR"
        Invalid();
    }
    const std::uint32_t width = reader.U32BE();
    const std::uint32_t height = reader.U32BE();
    const std::uint8_t bitDepth = reader.U8();
    const std::uint8_t colorType = reader.U8();
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        Invalid();
    }
    entry.Width = static_cast<int>(width);
    entry.Height = static_cast<int>(height);
    entry.BitDepth = bitDepth * Channels(colorType);
}

void DescribeDib(IconEntry& entry) {
    ByteReader reader(entry.Data, messages::kInvalidIcon);
    const std::uint32_t headerSize = reader.U32LE();
    const auto width = static_cast<std::int32_t>(reader.U32LE());
    const auto doubledHeight = static_cast<std::int32_t>(reader.U32LE());
    reader.Skip(2); // planes
    const std::uint16_t bitCount = reader.U16LE();
    // The height counts the colour rows and the mask rows.
    const std::int32_t height = doubledHeight / 2;
    if (headerSize < 40 || headerSize > entry.Data.size() || width <= 0 || height <= 0 ||
        static_cast<std::uint32_t>(width) > kMaxSide ||
        static_cast<std::uint32_t>(height) > kMaxSide) {
        Invalid();
    }
    entry.Width = width;
    entry.Height = height;
    entry.BitDepth = bitCount;
}

bool Better(const IconEntry& candidate, const IconEntry& best) {
    const long long candidateArea = static_cast<long long>(candidate.Width) * candidate.Height;
    const long long bestArea = static_cast<long long>(best.Width) * best.Height;
    if (candidateArea != bestArea) {
        return candidateArea > bestArea;
    }
    return candidate.BitDepth > best.BitDepth;
}

} // namespace

IconEntry ChooseIconEntry(std::span<const std::uint8_t> file) {
    ByteReader reader(file, messages::kInvalidIcon);
    const std::uint16_t reserved = reader.U16LE();
    const std::uint16_t type = reader.U16LE();
    const std::uint16_t count = reader.U16LE();
    if (reserved != 0 || type > kMaxDirectoryType || count == 0) {
        Invalid();
    }
    IconEntry best;
    for (std::uint16_t i = 0; i < count; ++i) {
        reader.Skip(8); // width, height, colours, reserved, planes, bit count: the data say better
        const std::uint32_t size = reader.U32LE();
        const std::uint32_t offset = reader.U32LE();
        if (offset > file.size() || size > file.size() - offset) {
            Invalid();
        }
        IconEntry entry;
        entry.Data = file.subspan(offset, size);
        entry.Png = entry.Data.size() >= kPngSignature.size() &&
                    std::equal(kPngSignature.begin(), kPngSignature.end(), entry.Data.begin());
        if (entry.Png) {
            DescribePng(entry);
        } else {
            DescribeDib(entry);
        }
        if (i == 0 || Better(entry, best)) {
            best = entry;
        }
    }
    return best;
}

} // namespace quarnel::icon
