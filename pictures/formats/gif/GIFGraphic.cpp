// SPDX-License-Identifier: MIT
#include "pictures/formats/gif/GIFGraphic.h"

#include "imaging/Bitmap.h"
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/ByteReader.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/gif/GifLzw.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TGIFGraphic, &TBitmap::Class);

namespace gif {
namespace {

constexpr ReaderMessages kMessages("GIF");
// The GIF reader's own wording where a file is not a GIF at all or holds no picture.
constexpr const char* kNotValid = "Not a valid GIF file.";
constexpr const char* kWithoutImage = "GIF file without an image.";

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr std::uint8_t kHasColorTable = 0x80;
constexpr std::uint8_t kInterlaced = 0x40;

// A colour table, present when the flags say so: 2 to 256 entries of red, green, blue.
std::optional<std::vector<TRGBQuad>> ReadColorTable(ByteReader& reader, std::uint8_t flags) {
    if ((flags & kHasColorTable) == 0) {
        return std::nullopt;
    }
    const std::size_t count = std::size_t{2} << (flags & 7);
    const auto bytes = reader.Bytes(count * 3);
    std::vector<TRGBQuad> colors(count);
    for (std::size_t i = 0; i < count; ++i) {
        colors[i] = {bytes[i * 3 + 2], bytes[i * 3 + 1], bytes[i * 3], 0};
    }
    return colors;
}

void SkipSubBlocks(ByteReader& reader) {
    for (std::size_t size = reader.U8(); size != 0; size = reader.U8()) {
        reader.Skip(size);
    }
}

struct Screen {
    int Width = 0;
    int Height = 0;
    std::optional<std::vector<TRGBQuad>> Colors;
};

// The header and logical screen descriptor with the global colour table.
Screen ReadScreen(std::span<const std::uint8_t> bytes, std::size_t& position) {
    ByteReader reader(bytes, kNotValid);
    const auto signature = reader.Bytes(6);
    if (signature[0] != 'G' || signature[1] != 'I' || signature[2] != 'F') {
        reader.Fail();
    }
    Screen screen;
    screen.Width = reader.U16LE();
    screen.Height = reader.U16LE();
    const std::uint8_t flags = reader.U8();
    reader.Skip(2); // background colour, aspect ratio
    screen.Colors = ReadColorTable(reader, flags);
    position = reader.Position();
    return screen;
}

struct FirstImage {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Interlaced = false;
    std::optional<std::vector<TRGBQuad>> Colors;
    int Transparent = -1; // from the last graphic control block before the image
};

// Moves to the first image and reads its descriptor, passing over extensions.
FirstImage ReadFirstImage(ByteReader& reader) {
    FirstImage image;
    for (;;) {
        const std::uint8_t record = reader.U8();
        if (record == kTrailer) {
            throw EInvalidGraphic(kWithoutImage);
        }
        if (record == kImage) {
            break;
        }
        if (record != kExtension) {
            reader.Fail();
        }
        const std::uint8_t label = reader.U8();
        const std::size_t size = reader.U8();
        if (label == kGraphicControl && size >= 4) {
            const auto block = reader.Bytes(size);
            image.Transparent = (block[0] & 1) != 0 ? block[3] : -1;
        } else {
            reader.Skip(size);
        }
        if (size != 0) {
            SkipSubBlocks(reader);
        }
    }
    image.Left = reader.U16LE();
    image.Top = reader.U16LE();
    image.Width = reader.U16LE();
    image.Height = reader.U16LE();
    const std::uint8_t flags = reader.U8();
    image.Interlaced = (flags & kInterlaced) != 0;
    image.Colors = ReadColorTable(reader, flags);
    return image;
}

// Stored row order: every row once, in the four interlace passes when the image has them.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

// Where the image lies in the picture: on its logical screen, or alone when it does not fit there.
struct Placement {
    int Width;
    int Height;
    int Left;
    int Top;
};

Placement Place(const Screen& screen, const FirstImage& image) {
    if (image.Left + image.Width <= screen.Width && image.Top + image.Height <= screen.Height) {
        return {screen.Width, screen.Height, image.Left, image.Top};
    }
    return {image.Width, image.Height, 0, 0};
}

// Fills the picture around the image with value, in pixels that many bytes wide.
void FillAround(TBitmap& bitmap, const FirstImage& image, const Placement& place,
                std::size_t pixelBytes, std::uint8_t value) {
    const auto bytes = [&](int pixels) { return static_cast<std::size_t>(pixels) * pixelBytes; };
    for (int y = 0; y < place.Height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        if (y < place.Top || y >= place.Top + image.Height) {
            std::memset(row, value, bytes(place.Width));
            continue;
        }
        std::memset(row, value, bytes(place.Left));
        const int right = place.Left + image.Width;
        std::memset(row + bytes(right), value, bytes(place.Width - right));
    }
}

constexpr TRGBQuad kWhite{255, 255, 255, 0};

} // namespace
} // namespace gif

void TGIFGraphic::LoadFromStream(TStream& stream) {
    using namespace gif;
    const TPixelBuffer file = TPixelBuffer::ReadRest(stream);
    const std::span<const std::uint8_t> bytes = file.Bytes();
    std::size_t position = 0;
    const Screen screen = ReadScreen(bytes, position);
    ByteReader reader(bytes, kMessages.Damaged());
    reader.Seek(position);
    const FirstImage image = ReadFirstImage(reader);
    if (image.Width <= 0 || image.Height <= 0) {
        throw EInvalidGraphic(kNotValid);
    }
    const int minimumCodeSize = reader.U8();
    if (minimumCodeSize < 1 || minimumCodeSize > LzwDecoder::kMaxMinimumCodeSize) {
        reader.Fail();
    }
    const Placement place = Place(screen, image);
    CheckPictureSize(static_cast<std::uint32_t>(place.Width),
                     static_cast<std::uint32_t>(place.Height), 8, reader.Remaining(),
                     kMessages.TooLarge());

    TBitmap result;
    result.NewImage(place.Width, place.Height, TPixelFormat::pf8bit);
    LzwDecoder decoder(reader, minimumCodeSize);
    std::uint8_t highest = 0;
    for (const int y : RowOrder(image.Height, image.Interlaced)) {
        std::uint8_t* row = result.ScanLine(place.Top + y) + place.Left;
        if (!decoder.ReadPixels(row, static_cast<std::size_t>(image.Width))) {
            reader.Fail();
        }
        highest = std::max(highest, *std::max_element(row, row + image.Width));
    }
    decoder.Finish();

    std::vector<TRGBQuad> colors = image.Colors    ? *image.Colors
                                   : screen.Colors ? *screen.Colors
                                                   : GreyPalette(256);
    // Codes past the colour table are black rather than outside the table.
    if (colors.size() <= highest) {
        colors.resize(std::size_t{highest} + 1);
    }
    // Transparent pixels and the screen around the image show white, as on a page.
    int white = -1;
    if (image.Transparent >= 0) {
        white = image.Transparent;
        colors.resize(std::max(colors.size(), std::size_t(image.Transparent) + 1));
        colors[static_cast<std::size_t>(image.Transparent)] = kWhite;
    }
    const bool covered = place.Width == image.Width && place.Height == image.Height;
    if (!covered && white < 0 && colors.size() < 256) {
        white = static_cast<int>(colors.size());
        colors.push_back(kWhite);
    }
    result.SetColors(std::move(colors));
    if (!covered && white >= 0) {
        FillAround(result, image, place, 1, static_cast<std::uint8_t>(white));
    } else if (!covered) {
        // Every index is taken: the picture becomes true colour to show white around the image.
        result.SetPixelFormat(TPixelFormat::pf24bit);
        FillAround(result, image, place, 3, 255);
    }
    TBitmap::operator=(result);
}

} // namespace quarnel
