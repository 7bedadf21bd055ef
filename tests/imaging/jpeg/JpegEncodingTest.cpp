// SPDX-License-Identifier: MIT
// The encoder against cjpeg with the program's fixed settings, its file layout, limits and saves.
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "imaging/jpeg/JPEGImage.h"
#include "tests/imaging/jpeg/JpegTestTools.h"
#include "tests/support/BmpWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quarnel::test {
namespace {

struct PictureCase {
    const char* Name;
    int Width;
    int Height;
    PixelFunction Pixel;
};

std::ostream& operator<<(std::ostream& out, const PictureCase& picture) {
    return out << picture.Name;
}

const PictureCase kPictures[] = {
    {"OnePixel", 1, 1,
     [](int, int) {
         return TColor{200, 30, 90};
     }},
    {"OneRow", 37, 1, Pattern},
    {"OneColumn", 1, 29, Pattern},
    {"OddSize", 17, 13, Pattern},
    {"SeveralMcuRows", 64, 48, Pattern},
    {"WideOdd", 131, 35, Pattern},
    {"Black", 9, 9,
     [](int, int) {
         return TColor{0, 0, 0};
     }},
    {"White", 16, 16,
     [](int, int) {
         return TColor{255, 255, 255};
     }},
    {"Gradient", 50, 40,
     [](int x, int y) {
         return TColor{static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 6),
                       static_cast<std::uint8_t>(255 - x * 5)};
     }},
};

// A 24-bit BMP file of the picture with no density, so cjpeg writes the JFIF default.
std::vector<std::uint8_t> BmpOf(const PictureCase& picture) {
    BmpLayout layout;
    layout.Width = picture.Width;
    layout.Height = picture.Height;
    layout.XPelsPerMeter = 0;
    layout.YPelsPerMeter = 0;
    layout.Pixels = PackPixels(picture.Width, picture.Height, 24, [&](int x, int y) {
        const TColor c = picture.Pixel(x, y);
        return std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
    });
    return WriteBmp(layout);
}

class MatchesCjpeg : public testing::TestWithParam<PictureCase> {};

TEST_P(MatchesCjpeg, ByteForByte) {
    const PictureCase& picture = GetParam();
    TempDir folder;
    const auto expected = ReferenceEncode(folder, BmpOf(picture));
    EXPECT_EQ(Encode(MakeBitmap(picture.Width, picture.Height, picture.Pixel)), expected);
}

TEST_P(MatchesCjpeg, FromTheBmpReader) {
    const PictureCase& picture = GetParam();
    TempDir folder;
    const auto bmp = BmpOf(picture);
    TBitmap bitmap;
    TMemoryStream stream(bmp);
    bitmap.LoadFromStream(stream);
    EXPECT_EQ(Encode(bitmap), ReferenceEncode(folder, bmp));
}

INSTANTIATE_TEST_SUITE_P(Pictures, MatchesCjpeg, testing::ValuesIn(kPictures),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(JpegLayout, StartsWithJfifHeaderOfAspectRatioOneToOne) {
    const auto bytes = Encode(MakeBitmap(5, 5, Pattern));
    const std::vector<std::uint8_t> expected = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',
                                                'F',  'I',  'F',  0x00, 0x01, 0x01, 0x00,
                                                0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 20), expected);
}

// The segments of a JPEG file before its entropy-coded data: marker and body.
std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>
HeaderSegments(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> segments;
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const std::uint8_t marker = bytes[at + 1];
        const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        segments.emplace_back(marker, std::vector<std::uint8_t>(bytes.begin() + at + 4,
                                                                bytes.begin() + at + 2 + length));
        at += 2 + length;
        if (marker == 0xDA) {
            break;
        }
    }
    return segments;
}

TEST(JpegLayout, SegmentsQuantTablesFrameAndScanAreBaseline) {
    const auto segments = HeaderSegments(Encode(MakeBitmap(20, 10, Pattern)));
    std::vector<std::uint8_t> markers;
    for (const auto& segment : segments) {
        markers.push_back(segment.first);
    }
    EXPECT_EQ(markers,
              (std::vector<std::uint8_t>{0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA}));
    // The first row of each table in natural order, read from the zigzag order of the file.
    const int firstRowInZigzag[] = {0, 1, 5, 6, 14, 15, 27, 28};
    const std::vector<std::vector<int>> firstRows = {{3, 2, 2, 3, 5, 8, 10, 12},
                                                     {3, 4, 5, 9, 20, 20, 20, 20}};
    for (int table = 0; table < 2; ++table) {
        SCOPED_TRACE(table);
        const auto& body = segments[1 + table].second;
        ASSERT_EQ(body.size(), 65u);
        EXPECT_EQ(body[0], table); // 8-bit entries, table number
        std::vector<int> row;
        for (int index : firstRowInZigzag) {
            row.push_back(body[1 + index]);
        }
        EXPECT_EQ(row, firstRows[table]);
    }
    // Frame: 8 bits, height 10, width 20, Y 2x2 table 0, Cb and Cr 1x1 table 1.
    EXPECT_EQ(segments[3].second,
              (std::vector<std::uint8_t>{8, 0, 10, 0, 20, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));
    EXPECT_EQ(segments[8].second,
              (std::vector<std::uint8_t>{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));
}

TEST(JpegLayout, PaletteBitmapsAreWrittenInColourEvenWhenGrey) {
    for (const int bitCount : {1, 4, 8}) {
        SCOPED_TRACE(bitCount);
        BmpLayout layout;
        layout.Width = 9;
        layout.Height = 3;
        layout.BitCount = static_cast<std::uint16_t>(bitCount);
        layout.Colors = {TRGBQuad{0, 0, 0, 0}, TRGBQuad{128, 128, 128, 0}};
        layout.Pixels = PackPixels(9, 3, bitCount, [](int x, int y) { return (x + y) % 2; });
        TMemoryStream stream(WriteBmp(layout));
        TBitmap bitmap;
        bitmap.LoadFromStream(stream);
        const auto segments = HeaderSegments(Encode(bitmap));
        ASSERT_EQ(segments[3].first, 0xC0);
        EXPECT_EQ(segments[3].second[5], 3) << "components";
        EXPECT_EQ(Encode(bitmap), Encode(MakeBitmap(9, 3, [](int x, int y) {
                      const std::uint8_t v = (x + y) % 2 == 0 ? 0 : 128;
                      return TColor{v, v, v};
                  })));
    }
}

TEST(JpegLayout, FourthByteOfThirtyTwoBitPixelsHasNoInfluence) {
    std::vector<std::vector<std::uint8_t>> files;
    for (const std::uint32_t fourth : {0x00u, 0xFFu, 0x5Au}) {
        BmpLayout layout;
        layout.Width = 11;
        layout.Height = 7;
        layout.BitCount = 32;
        layout.Pixels = PackPixels(11, 7, 32, [&](int x, int y) {
            const TColor c = Pattern(x, y);
            return fourth << 24 | std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
        });
        TMemoryStream stream(WriteBmp(layout));
        TBitmap bitmap;
        bitmap.LoadFromStream(stream);
        files.push_back(Encode(bitmap));
    }
    EXPECT_EQ(files[0], Encode(MakeBitmap(11, 7, Pattern)));
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);
}

TEST(JpegLayout, RowsStoredBottomUpGiveTheSameFileAsTopDown) {
    const TBitmap topDown = MakeBitmap(21, 19, Pattern);
    auto image = std::make_shared<TBitmapImage>();
    image->Width = 21;
    image->Height = 19; // bottom row stored first
    image->RowBytes = topDown.Image()->RowBytes;
    image->Pixels = TPixelBuffer::Zeroed(image->RowBytes * 19);
    for (int y = 0; y < 19; ++y) {
        std::copy_n(topDown.ScanLine(y), image->RowBytes, image->Row(y));
    }
    TBitmap bottomUp;
    bottomUp.SetImage(image);
    ASSERT_NE(image->Row(0), image->Pixels.Data.get());
    EXPECT_EQ(Encode(bottomUp), Encode(topDown));
}

TEST(JpegLayout, GreyscaleAndProgressiveSettingsChangeTheFileAsAsked) {
    TJPEGSettings grey;
    grey.Grayscale = true;
    auto segments = HeaderSegments(Encode(MakeBitmap(8, 8, Pattern), grey));
    ASSERT_EQ(segments[2].first, 0xC0); // APP0, one DQT, then the frame
    EXPECT_EQ(segments[2].second[5], 1);
    TJPEGSettings progressive;
    progressive.ProgressiveEncoding = true;
    segments = HeaderSegments(Encode(MakeBitmap(8, 8, Pattern), progressive));
    EXPECT_EQ(segments[3].first, 0xC2);
}

struct LimitCase {
    int Width;
    int Height;
    bool Fails;
};

TEST(JpegLimits, DimensionsUpTo65500PassAndOneMoreFailsWithCode40) {
    const LimitCase cases[] = {
        {65500, 1, false}, {65501, 1, true}, {1, 65500, false}, {1, 65501, true}};
    for (const LimitCase& limit : cases) {
        SCOPED_TRACE(testing::Message() << limit.Width << " x " << limit.Height);
        TempDir folder;
        const std::string path = folder.File("out.jpg");
        WriteFile(path, {1, 2, 3}); // replaced, or kept by the failure
        TJPEGImage jpeg;
        jpeg.AssignBitmap(MakeBitmap(limit.Width, limit.Height, Pattern));
        if (limit.Fails) {
            try {
                jpeg.SaveJpegFile(path);
                ADD_FAILURE() << "saved";
            } catch (const EJPEG& error) {
                EXPECT_EQ(error.Message(), "JPEG error #40");
            }
            EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{1, 2, 3}));
        } else {
            jpeg.SaveJpegFile(path);
            const auto bytes = ReadFile(path);
            ASSERT_GT(bytes.size(), 200u);
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);
        }
    }
}

TEST(JpegSave, EmptyPicturesGiveEmptyFilesWithoutError) {
    TBitmap zeroHeight;
    zeroHeight.NewImage(5, 0, TPixelFormat::pf24bit);
    const TBitmap empties[] = {TBitmap(), zeroHeight};
    for (const TBitmap& empty : empties) {
        TempDir folder;
        const std::string path = folder.File("empty.jpg");
        WriteFile(path, {1, 2, 3});
        TJPEGImage jpeg;
        jpeg.AssignBitmap(empty);
        jpeg.SaveJpegFile(path);
        EXPECT_TRUE(ReadFile(path).empty());
    }
    TJPEGImage neverFilled;
    TMemoryStream stream;
    neverFilled.SaveJpegStream(stream);
    EXPECT_EQ(stream.Size(), 0u);
}

TEST(JpegSave, SecondSaveWritesTheSameBytesWithoutEncodingAgain) {
    TJPEGImage jpeg;
    jpeg.AssignBitmap(MakeBitmap(30, 20, Pattern));
    TMemoryStream first;
    jpeg.SaveJpegStream(first);
    const std::uint8_t* encoded = jpeg.Data().Bytes->data();
    TMemoryStream second;
    jpeg.SaveJpegStream(second);
    EXPECT_EQ(second.Bytes(), first.Bytes());
    EXPECT_EQ(jpeg.Data().Bytes->data(), encoded) << "encoded again";
}

TEST(JpegSave, WritesAtTheStreamPositionInOneWrite) {
    TMemoryStream stream(std::vector<std::uint8_t>{9, 9, 9});
    stream.Seek(3);
    TJPEGImage jpeg;
    jpeg.AssignBitmap(MakeBitmap(4, 4, Pattern));
    jpeg.SaveJpegStream(stream);
    EXPECT_EQ(stream.Bytes()[2], 9);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.Bytes().begin() + 3, stream.Bytes().end()),
              *jpeg.Data().Bytes);
}

TEST(JpegSave, LaterChangesOfTheCallersBitmapDoNotReachTheImage) {
    TBitmap bitmap = MakeBitmap(12, 12, Pattern);
    const auto original = Encode(bitmap);
    TJPEGImage jpeg;
    jpeg.AssignBitmap(bitmap);
    bitmap.ScanLine(5)[7] ^= 0xFF;
    TMemoryStream stream;
    jpeg.SaveJpegStream(stream);
    EXPECT_EQ(stream.Bytes(), original);
    EXPECT_NE(Encode(bitmap), original);
}

TEST(JpegSave, FolderThatDoesNotExistFailsToCreateAndCreatesNothing) {
    TempDir folder;
    const std::string path = folder.File("missing/out.jpg");
    TJPEGImage jpeg;
    jpeg.AssignBitmap(MakeBitmap(4, 4, Pattern));
    try {
        jpeg.SaveJpegFile(path);
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file " + path + ". No such file or directory");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
    EXPECT_FALSE(jpeg.Data().Bytes.has_value()) << "encoded before the file existed";
}

TEST(JpegSave, AFullDiskIsReportedNotIgnored) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    TJPEGImage jpeg;
    jpeg.AssignBitmap(MakeBitmap(4, 4, Pattern));
    try {
        jpeg.SaveJpegFile("/dev/full");
        ADD_FAILURE() << "saved";
    } catch (const EWriteError& error) {
        EXPECT_EQ(error.Message(), "Stream write error. /dev/full: No space left on device");
    }
}

// A write that stops part way, as on a full disk, leaves a file that did not exist before empty,
// never a partial picture: the window's save and the command line both save this way. The size
// limit holds in a child process only.
TEST(JpegSave, AWriteThatStopsPartWayLeavesANewFileEmpty) {
    TempDir folder;
    const std::string path = folder.File("partial.jpg");
    TJPEGImage jpeg;
    jpeg.AssignBitmap(MakeBitmap(300, 200, [](int x, int y) {
        const auto noise = static_cast<std::uint8_t>((x * 7919 + y * 104729) >> 3);
        return TColor{noise, static_cast<std::uint8_t>(noise * 3), 40};
    }));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            jpeg.SaveJpegFile(path);
        } catch (const EWriteError&) {
            _exit(0);
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no write failure reported";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(JpegSave, RedStaysRed) {
    TempDir folder;
    const auto bytes = Encode(MakeBitmap(16, 16, [](int, int) { return TColor{255, 0, 0}; }));
    const RgbPicture decoded = ReferenceDecode(folder, bytes);
    const TColor color = decoded.At(8, 8);
    EXPECT_GE(color.Red, 250);
    EXPECT_LE(color.Green, 5);
    EXPECT_LE(color.Blue, 5);
}

} // namespace
} // namespace quarnel::test
