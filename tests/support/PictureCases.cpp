// SPDX-License-Identifier: MIT
#include "tests/support/PictureCases.h"

#include "imaging/Bitmap.h"
#include "imaging/jpeg/JPEGImage.h"
#include "pictures/icon/Icon.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/IconWriter.h"
#include "tests/support/MetafileWriter.h"
#include "tests/support/PackFixtures.h"
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/ReaderChecks.h"
#include "tests/support/seeds/JpegSeeds.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace quarnel::test {
namespace {

using Outcome = PictureOutcome;

// Colours that change slowly, which a JPEG file keeps closely.
KnownPicture Gradient(int width, int height) {
    return Filled(width, height, [=](int x, int y) {
        return Quad({Byte(x * 255 / std::max(width - 1, 1)),
                     Byte(y * 255 / std::max(height - 1, 1)),
                     Byte(60 + (x + y) * 100 / (width + height))});
    });
}

KnownPicture Greys(KnownPicture picture) {
    for (TRGBQuad& pixel : picture.Pixels) {
        pixel.Blue = pixel.Green = pixel.Red;
    }
    return picture;
}

std::uint32_t Rgb(const TRGBQuad& c) {
    return std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
}

std::vector<std::uint8_t> Encoded(const KnownPicture& picture, bool grayscale, bool progressive) {
    TBitmap bitmap;
    bitmap.NewImage(picture.Width, picture.Height, TPixelFormat::pf24bit);
    for (int y = 0; y < picture.Height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < picture.Width; ++x) {
            const TRGBQuad& c = picture.At(x, y);
            row[3 * x] = c.Blue;
            row[3 * x + 1] = c.Green;
            row[3 * x + 2] = c.Red;
        }
    }
    return EncodeJpeg(bitmap, grayscale, progressive);
}

// Cut three quarters into its scan data: the first rows of blocks stay whole.
std::vector<std::uint8_t> CutShort(std::vector<std::uint8_t> jpeg) {
    std::size_t scan = 0;
    for (std::size_t i = 0; i + 3 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            scan = i + 2 + (std::size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]);
        }
    }
    jpeg.resize(scan + (jpeg.size() - scan) * 3 / 4);
    return jpeg;
}

// A JPEG file whose header reads but whose first Huffman table holds three codes of length 1,
// which no prefix code can.
std::vector<std::uint8_t> Undecodable() {
    std::vector<std::uint8_t> jpeg = Encoded(Gradient(16, 16), false, false);
    for (std::size_t i = 0; i + 5 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
            std::uint8_t* counts = &jpeg[i + 5];
            for (int length = 15; length > 0 && counts[0] < 3; --length) {
                const int take = std::min<int>(counts[length], 3 - counts[0]);
                counts[length] = static_cast<std::uint8_t>(counts[length] - take);
                counts[0] = static_cast<std::uint8_t>(counts[0] + take);
            }
            break;
        }
    }
    return jpeg;
}

// Four-colour samples without black, stored as Adobe's applications store ink, inverted, which is
// the colour itself; a file without Adobe's marker is read the same way.
std::vector<std::uint8_t> FourColour(const KnownPicture& picture, bool adobe) {
    return WriteFourColourJpeg(picture.Width, picture.Height, FourColourSpace::Cmyk, adobe,
                               [&](int x, int y) {
                                   const TRGBQuad& c = picture.At(x, y);
                                   return std::array<std::uint8_t, 4>{c.Red, c.Green, c.Blue, 255};
                               });
}

PictureCase Failing(std::string fileName, std::vector<std::uint8_t> bytes, Outcome outcome,
                    std::string failure) {
    PictureCase row;
    row.FileName = std::move(fileName);
    row.Bytes = std::move(bytes);
    row.Outcome = outcome;
    row.Failure = std::move(failure);
    return row;
}

// Bitmap files -------------------------------------------------------------------------------

PictureCase IndexedBmp(std::string fileName, int bitCount, int width, int height,
                       std::uint32_t compression = 0) {
    const IndexedPicture picture = IndexedPattern(width, height, 1 << bitCount);
    BmpLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitCount = static_cast<std::uint16_t>(bitCount);
    layout.Compression = compression;
    layout.Colors = picture.Palette;
    const auto index = [&](int x, int y) { return picture.Index(x, y); };
    layout.Pixels = compression == 0 ? PackPixels(width, height, bitCount, index)
                                     : PackRle(width, height, bitCount, index);
    return Shown(std::move(fileName), WriteBmp(layout), picture.Colors());
}

PictureCase TrueColourBmp(std::string fileName, int width, int height, int bitCount,
                          const KnownPicture& picture,
                          const std::function<std::uint32_t(const TRGBQuad&)>& value,
                          std::vector<std::uint32_t> masks = {}, int tolerance = 0) {
    BmpLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitCount = static_cast<std::uint16_t>(bitCount);
    layout.Compression = masks.empty() ? 0 : 3;
    layout.Masks = std::move(masks);
    layout.Pixels =
        PackPixels(width, height, bitCount, [&](int x, int y) { return value(picture.At(x, y)); });
    return Shown(std::move(fileName), WriteBmp(layout), picture, tolerance);
}

std::uint32_t FiveBits(const TRGBQuad& c) {
    return std::uint32_t{c.Red} >> 3 << 10 | std::uint32_t{c.Green} >> 3 << 5 |
           std::uint32_t{c.Blue} >> 3;
}

std::uint32_t SixGreenBits(const TRGBQuad& c) {
    return std::uint32_t{c.Red} >> 3 << 11 | std::uint32_t{c.Green} >> 2 << 5 |
           std::uint32_t{c.Blue} >> 3;
}

std::vector<PictureCaseRow> BitmapRows() {
    return {
        {"Bmp1", [] { return IndexedBmp("bmp1.bmp", 1, 37, 21); }},
        {"Bmp4", [] { return IndexedBmp("bmp4.bmp", 4, 37, 21); }},
        {"Bmp8", [] { return IndexedBmp("bmp8.bmp", 8, 37, 21); }},
        {"Bmp15",
         [] {
             return TrueColourBmp("bmp15.bmp", 40, 30, 16, ColorPattern(40, 30, false, 8), FiveBits,
                                  {}, 7);
         }},
        {"Bmp16",
         [] {
             return TrueColourBmp("bmp16.bmp", 40, 30, 16, ColorPattern(40, 30, false, 8),
                                  SixGreenBits, {0xF800, 0x07E0, 0x001F}, 7);
         }},
        {"Bmp24", [] { return TrueColourBmp("bmp24.bmp", 40, 30, 24, ColorPattern(40, 30), Rgb); }},
        // An odd width, the fourth byte 0 as most programs write it.
        {"Bmp32FourthByteZero",
         [] { return TrueColourBmp("bmp32.bmp", 127, 64, 32, ColorPattern(127, 64), Rgb); }},
        {"Bmp32FourthByteSet",
         [] {
             return TrueColourBmp(
                 "bmp32alpha.bmp", 40, 30, 32, WithAlpha(ColorPattern(40, 30)),
                 [](const TRGBQuad& c) { return std::uint32_t{c.Reserved} << 24 | Rgb(c); });
         }},
        // Red in the lowest byte: the masks, not the usual order, place the components.
        {"BmpBitFields",
         [] {
             return TrueColourBmp("bitfields.bmp", 40, 30, 32, WithAlpha(ColorPattern(40, 30)),
                                  [](const TRGBQuad& c) {
                                      return std::uint32_t{c.Reserved} << 24 |
                                             std::uint32_t{c.Blue} << 16 |
                                             std::uint32_t{c.Green} << 8 | c.Red;
                                  },
                                  {0x000000FF, 0x0000FF00, 0x00FF0000});
         }},
        {"BmpRle4", [] { return IndexedBmp("rle4.bmp", 4, 37, 21, 2); }},
        {"BmpRle8", [] { return IndexedBmp("rle8.bmp", 8, 37, 21, 1); }},
        {"BmpTopDown",
         [] { return TrueColourBmp("topdown.bmp", 40, -30, 24, ColorPattern(40, 30), Rgb); }},
        {"Dib", [] { return TrueColourBmp("picture.dib", 40, 30, 24, ColorPattern(40, 30), Rgb); }},
        {"Rle", [] { return IndexedBmp("picture.rle", 8, 37, 21, 1); }},
    };
}

// JPEG files ---------------------------------------------------------------------------------

std::vector<PictureCaseRow> JpegRows() {
    return {
        {"Jpg",
         [] {
             const KnownPicture gradient = Gradient(48, 32);
             return Shown("baseline.jpg", Encoded(gradient, false, false), gradient, 12);
         }},
        {"JpegProgressive",
         [] {
             const KnownPicture gradient = Gradient(48, 32);
             return Shown("progressive.jpeg", Encoded(gradient, false, true), gradient, 12);
         }},
        {"JpegGrayscale",
         [] {
             const KnownPicture greys = Greys(Gradient(48, 32));
             return Shown("grey.jpg", Encoded(greys, true, false), greys, 4);
         }},
        {"JpegCmyk",
         [] {
             const KnownPicture gradient = Gradient(48, 32);
             return Shown("cmyk.jpg", FourColour(gradient, false), gradient, 4);
         }},
        {"JpegCmykAdobeInverted",
         [] {
             const KnownPicture gradient = Gradient(48, 32);
             return Shown("adobe.jpg", FourColour(gradient, true), gradient, 4);
         }},
        {"JpegRestartMarkers",
         [] {
             const KnownPicture gradient = Gradient(48, 32);
             return Shown("restart.jpg",
                          WriteRestartJpeg(gradient.Width, gradient.Height, 1,
                                           [&](int x, int y) {
                                               const TRGBQuad& c = gradient.At(x, y);
                                               return TColor{c.Red, c.Green, c.Blue};
                                           }),
                          gradient, 12);
         }},
        {"JpegTruncated",
         [] {
             const KnownPicture gradient = Gradient(48, 32);
             PictureCase truncated =
                 Shown("truncated.jpg", CutShort(Encoded(gradient, false, false)), gradient, 12);
             truncated.RowsHeld = 12;
             return truncated;
         }},
        {"Jpeg1x1",
         [] {
             const KnownPicture single = Filled(1, 1, [](int, int) { return Quad({200, 40, 90}); });
             return Shown("single.jpg", Encoded(single, false, false), single, 12);
         }},
        {"Jpeg16000x16",
         [] {
             const KnownPicture gradient = Gradient(16000, 16);
             return Shown("long.jpg", Encoded(gradient, false, false), gradient, 12);
         }},
    };
}

// The other registered extensions --------------------------------------------------------------

PictureCase Icon() {
    const auto corner = [](int x, int y) { return x + y < 5; };
    const KnownPicture colours = ColorPattern(16, 16);
    KnownPicture shown = colours;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            shown.At(x, y).Reserved = corner(x, y) ? 0 : 255;
        }
    }
    PictureCase row =
        Shown("picture.ico",
              WriteIcon({WriteIconDib(DibImage(
                  16, 16, 24, [&](int x, int y) { return Rgb(colours.At(x, y)); }, corner))}),
              shown);
    row.Transparent = true;
    return row;
}

const TRGBQuad kLeft = Quad({200, 30, 40});
const TRGBQuad kRight = Quad({30, 60, 200});

// The left half of the picture in one colour, the right half in another.
KnownPicture Halves(int width, int height) {
    return Filled(width, height, [=](int x, int) { return x < width / 2 ? kLeft : kRight; });
}

RecordParams Colour(RecordParams params, const TRGBQuad& c) {
    return params.Color(c.Red, c.Green, c.Blue);
}

// Two rectangles without outline that overlap the frame, one for each half.
PictureCase Wmf() {
    WmfLayout layout; // 1000 x 500 units at 1000 per inch: 96 x 48 pixels
    layout.Records = {
        {0x020B, RecordParams().I16(0).I16(0), std::nullopt},
        {0x020C, RecordParams().I16(500).I16(1000), std::nullopt},
        {0x02FA, RecordParams().U16(5).I16(0).I16(0).Color(0, 0, 0), std::nullopt},
        {0x012D, RecordParams().U16(0), std::nullopt},
        {0x02FC, Colour(RecordParams().U16(0), kLeft).U16(0), std::nullopt},
        {0x012D, RecordParams().U16(1), std::nullopt},
        {0x041B, RecordParams().I16(550).I16(500).I16(-50).I16(-50), std::nullopt},
        {0x02FC, Colour(RecordParams().U16(0), kRight).U16(0), std::nullopt},
        {0x012D, RecordParams().U16(2), std::nullopt},
        {0x041B, RecordParams().I16(550).I16(1050).I16(-50).I16(500), std::nullopt},
    };
    return Shown("picture.wmf", WriteWmf(layout), Halves(96, 48));
}

PictureCase Emf() {
    const auto box = [](int left, int top, int right, int bottom) {
        return RecordParams().I32(left).I32(top).I32(right).I32(bottom);
    };
    EmfLayout layout; // one inch square: 96 x 96 pixels
    layout.Records = {
        {38, RecordParams().U32(1).U32(5).I32(0).I32(0).Color(0, 0, 0), std::nullopt},
        {39, Colour(RecordParams().U32(2).U32(0), kLeft).U32(0), std::nullopt},
        {37, RecordParams().U32(1), std::nullopt},
        {37, RecordParams().U32(2), std::nullopt},
        {43, box(-5, -5, 48, 101), std::nullopt},
        {39, Colour(RecordParams().U32(3).U32(0), kRight).U32(0), std::nullopt},
        {37, RecordParams().U32(3), std::nullopt},
        {43, box(48, -5, 101, 101), std::nullopt},
    };
    return Shown("picture.emf", WriteEmf(layout), Halves(96, 96));
}

// Files that fail ------------------------------------------------------------------------------

std::vector<std::uint8_t> NotAPicture() {
    return {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
}

std::vector<PictureCaseRow> FailingRows() {
    return {
        {"BrokenBmp",
         [] {
             BmpLayout sevenBits;
             sevenBits.BitCount = 7;
             sevenBits.Pixels.resize(4);
             return Failing("broken.bmp", WriteBmp(sevenBits), Outcome::FailsLoading,
                            "Bitmap image is not valid.");
         }},
        {"ZeroByteBmp", [] { return Failing("empty.bmp", {}, Outcome::ShowsNothing, {}); }},
        {"TextAsJpeg",
         [] {
             return Failing("text.jpg", NotAPicture(), Outcome::FailsLoading, "JPEG error #52.");
         }},
        {"ZeroByteJpeg",
         [] { return Failing("empty.jpg", {}, Outcome::FailsDecoding, "JPEG error #41."); }},
        {"UndecodableJpeg",
         [] {
             return Failing("undecodable.jpg", Undecodable(), Outcome::FailsDecoding,
                            "JPEG error #8.");
         }},
        {"BrokenIcon",
         [] {
             return Failing("broken.ico", NotAPicture(), Outcome::FailsLoading,
                            "Icon image is not valid.");
         }},
        {"BrokenWmf",
         [] {
             WmfLayout badKey;
             badKey.Key = 0x12345678;
             return Failing("broken.wmf", WriteWmf(badKey), Outcome::FailsLoading,
                            "Metafile is not valid.");
         }},
        {"ZeroByteTga",
         [] { return Failing("empty.tga", {}, Outcome::FailsLoading, "Truncated Targa file."); }},
        {"TruncatedGif",
         [] {
             return Failing("truncated.gif", Truncated(GifCases().front().Make().Bytes, 30),
                            Outcome::FailsLoading, "Not a valid GIF file.");
         }},
        {"UnknownExtension",
         [] {
             return Failing("notes.txt", NotAPicture(), Outcome::FailsLoading,
                            "Unknown picture file extension (.txt)");
         }},
    };
}

} // namespace

std::vector<PictureCaseRow> PictureCaseRows() {
    std::vector<PictureCaseRow> rows;
    const auto add = [&rows](std::vector<PictureCaseRow> more) {
        std::move(more.begin(), more.end(), std::back_inserter(rows));
    };
    add(BitmapRows());
    add(JpegRows());
    add({{"Ico", Icon}, {"Wmf", Wmf}, {"Emf", Emf}});
    for (const PackFixtures& format : kPackFixtures) {
        add(format.Cases());
    }
    add(FailingRows());
    return rows;
}

std::optional<KnownPicture> PictureOf(TGraphic& graphic) {
    const TBitmap* held = dynamic_cast<const TBitmap*>(&graphic);
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(&graphic)) {
        held = &jpeg->DecodedBitmap();
    } else if (const auto* icon = dynamic_cast<const TIcon*>(&graphic)) {
        held = &icon->Image();
    }
    if (held == nullptr) {
        return std::nullopt;
    }
    TBitmap readable(*held);
    const TPixelFormat format = readable.PixelFormat();
    if (format != TPixelFormat::pf8bit && format != TPixelFormat::pf24bit &&
        format != TPixelFormat::pf32bit) {
        readable.SetPixelFormat(TPixelFormat::pf24bit);
    }
    KnownPicture picture(readable.Width(), readable.Height());
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            picture.At(x, y) = PixelAt(readable, x, y);
        }
    }
    return picture;
}

} // namespace quarnel::test
