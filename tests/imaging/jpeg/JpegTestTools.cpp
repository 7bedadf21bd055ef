// SPDX-License-Identifier: MIT
#include "tests/imaging/jpeg/JpegTestTools.h"

#include "imaging/Stream.h"
#include "imaging/jpeg/JPEGImage.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <sstream>

namespace quarnel::test {

TBitmap MakeBitmap(int width, int height, const PixelFunction& pixel) {
    TBitmap bitmap;
    bitmap.NewImage(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const TColor color = pixel(x, y);
            row[x * 3] = color.Blue;
            row[x * 3 + 1] = color.Green;
            row[x * 3 + 2] = color.Red;
        }
    }
    return bitmap;
}

TColor Pattern(int x, int y) {
    return TColor{static_cast<std::uint8_t>(x * 37 + y * 3), static_cast<std::uint8_t>(y * 23),
                  static_cast<std::uint8_t>((x / 4 + y / 4) % 2 == 0 ? 240 : x * y)};
}

std::vector<std::uint8_t> Encode(const TBitmap& bitmap, const TJPEGSettings& settings) {
    TJPEGImage jpeg;
    jpeg.Settings() = settings;
    jpeg.AssignBitmap(bitmap);
    TMemoryStream stream;
    jpeg.SaveJpegStream(stream);
    return stream.Bytes();
}

TColor ColourAt(const TBitmap& bitmap, int x, int y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    if (bitmap.PixelFormat() == TPixelFormat::pf8bit) {
        const TRGBQuad entry = bitmap.Colors().at(row[x]);
        return TColor{entry.Red, entry.Green, entry.Blue};
    }
    return TColor{row[x * 3 + 2], row[x * 3 + 1], row[x * 3]};
}

std::vector<std::uint8_t> ReferenceEncode(const TempDir& folder,
                                          const std::vector<std::uint8_t>& bmp) {
    const std::string input = folder.File("reference.bmp");
    const std::string output = folder.File("reference.jpg");
    WriteFile(input, bmp);
    EXPECT_EQ(RunProcess("cjpeg", {"-quality", "90", "-dct", "float", "-sample", "2x2", "-baseline",
                                   "-outfile", output, input})
                  .ExitCode,
              0);
    return ReadFile(output);
}

TColor RgbPicture::At(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * Width + x) * 3;
    return TColor{Samples[at], Samples[at + 1], Samples[at + 2]};
}

RgbPicture ReferenceDecode(const TempDir& folder, const std::vector<std::uint8_t>& jpeg) {
    const std::string input = folder.File("reference-in.jpg");
    const std::string output = folder.File("reference.ppm");
    WriteFile(input, jpeg);
    EXPECT_EQ(
        RunProcess("djpeg", {"-dct", "float", "-rgb", "-ppm", "-outfile", output, input}).ExitCode,
        0);
    const std::vector<std::uint8_t> ppm = ReadFile(output);
    // "P6", width, height and maximum as text, one whitespace byte, then the samples.
    std::istringstream header(
        std::string(ppm.begin(), ppm.begin() + std::min<std::size_t>(ppm.size(), 64)));
    std::string magic;
    int maximum = 0;
    RgbPicture picture;
    header >> magic >> picture.Width >> picture.Height >> maximum;
    EXPECT_EQ(magic, "P6");
    const auto start = static_cast<std::size_t>(header.tellg()) + 1;
    picture.Samples.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start), ppm.end());
    EXPECT_EQ(picture.Samples.size(), static_cast<std::size_t>(picture.Width) * picture.Height * 3);
    return picture;
}

} // namespace quarnel::test
