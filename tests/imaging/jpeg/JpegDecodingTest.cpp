// SPDX-License-Identifier: MIT
// Loading and decoding JPEG files: the header check and its failures, what each kind of file
// becomes, colours against djpeg, cut and damaged files, and the decoded picture's caching.
#include "imaging/Canvas.h"
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "imaging/jpeg/JPEGImage.h"
#include "tests/imaging/jpeg/JpegTestTools.h"
#include "tests/support/Refusal.h"
#include "tests/support/seeds/JpegSeeds.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace quarnel::test {
namespace {

// Tests TJPEGImage with files made by the test encoder, some patched or cut using FindMarker,
// WithSize, ScanData and Cut. Loaded sets the wanted pixel format, reads the bytes from a memory
// stream and returns the image undecoded. The tests show that size and kind come from the header
// at load, while decoding waits for the first DecodedBitmap call, whose result or failure is kept
// for later calls. Refused loads must give their error number and still keep the bytes. Other
// tests compare colours with djpeg through ReferenceDecode and check palettes, damaged, cut and
// four-colour files, drawing, scaled previews, Assign and the default settings.
std::unique_ptr<TJPEGImage> Loaded(const std::vector<std::uint8_t>& bytes,
                                   TJPEGPixelFormat format = TJPEGPixelFormat::jf24Bit) {
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Settings().PixelFormat = format;
    TMemoryStream stream(bytes);
    jpeg->LoadJpegStream(stream);
    return jpeg;
}

// Where a marker's segment begins in a file written by the encoder.
std::size_t FindMarker(const std::vector<std::uint8_t>& bytes, std::uint8_t marker) {
    // Returns the first 0xFF byte that is followed by the marker; the bound at + 1 < size keeps
    // the pair inside the data, so empty or one-byte input finds nothing.
    for (std::size_t at = 0; at + 1 < bytes.size(); ++at) {
        if (bytes[at] == 0xFF && bytes[at + 1] == marker) {
            return at;
        }
    }
    ADD_FAILURE() << "no marker " << int{marker};
    // After recording the failure, the end of the data stands for not found.
    return bytes.size();
}

std::vector<std::uint8_t> Cut(const std::vector<std::uint8_t>& bytes, std::size_t size) {
    // size must not exceed the data's length.
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + size);
}

std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> bytes, int width, int height) {
    const std::size_t frame = FindMarker(bytes, 0xC0);
    // A frame header holds the marker, two length bytes and a precision byte, then height and
    // width as big-endian 16-bit numbers at offsets 5 to 8. Width 65501, 0xFFDD, is written as
    // 0xFF then 0xDD.
    bytes[frame + 5] = static_cast<std::uint8_t>(height >> 8);
    bytes[frame + 6] = static_cast<std::uint8_t>(height);
    bytes[frame + 7] = static_cast<std::uint8_t>(width >> 8);
    bytes[frame + 8] = static_cast<std::uint8_t>(width);
    return bytes;
}

// Where the entropy-coded data begin.
std::size_t ScanData(const std::vector<std::uint8_t>& bytes) {
    const std::size_t scan = FindMarker(bytes, 0xDA);
    // The scan header's length counts its own two bytes but not the marker, so marker position + 2
    // + length is the first coded byte: a scan at 600 with length 12 gives 614.
    return scan + 2 + (std::size_t{bytes[scan + 2]} << 8 | bytes[scan + 3]);
}

const std::vector<std::uint8_t>& SmallFile() {
    // Encoded once, on first use, and shared by every test that reads it.
    static const auto bytes = Encode(MakeBitmap(24, 18, Pattern));
    return bytes;
}

struct LoadFailure {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    // The number expected in the refusal's "JPEG error #N" message.
    int Code;
};

std::vector<LoadFailure> LoadFailures() {
    const auto& file = SmallFile();
    const std::size_t frame = FindMarker(file, 0xC0);
    // The same arithmetic as ScanData, here giving the end of the frame header.
    const std::size_t frameEnd = frame + 2 + (std::size_t{file[frame + 2]} << 8 | file[frame + 3]);
    // Everything before the frame header, closed with an end-of-image marker, so the file has
    // tables but no frame.
    std::vector<std::uint8_t> tablesOnly = Cut(file, FindMarker(file, 0xC0));
    tablesOnly.insert(tablesOnly.end(), {0xFF, 0xD9});
    return {
        {"TextFile", {'h', 'e', 'l', 'l', 'o', ' ', 'j', 'p', 'g', '\n'}, 52},
        {"OneByte", {0xFF}, 52},
        {"PngSignature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 52},
        {"TablesOnly", tablesOnly, 50},
        {"CutBeforeFrameHeader", Cut(file, frame), 50},
        {"JustTheStartMarker", {0xFF, 0xD8}, 50},
        {"CutBetweenFrameAndScan", Cut(file, frameEnd), 58},
        {"Width65501", WithSize(file, 65501, 1), 40},
        {"Height65501", WithSize(file, 1, 65501), 40},
        // A header with its scan but no data cannot describe 16000 x 16000 pixels: refused
        // before anything is allocated.
        {"HeaderClaimingTooManyPixels", Cut(WithSize(file, 16000, 16000), ScanData(file)), 40},
    };
}

// Lets test output name a case instead of printing its bytes.
void PrintTo(const LoadFailure& failure, std::ostream* out) {
    *out << failure.Name;
}

class LoadingFails : public testing::TestWithParam<LoadFailure> {};

TEST_P(LoadingFails, WithItsCodeAndKeepsTheBytes) {
    const LoadFailure& failure = GetParam();
    TJPEGImage jpeg;
    TMemoryStream stream(failure.Bytes);
    EXPECT_TRUE(Refused<EJPEG>([&] { jpeg.LoadJpegStream(stream); },
                               "JPEG error #" + std::to_string(failure.Code)));
    // A refused load still leaves every byte it read in Data().Bytes.
    ASSERT_TRUE(jpeg.Data().Bytes.has_value());
    EXPECT_EQ(*jpeg.Data().Bytes, failure.Bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadingFails, testing::ValuesIn(LoadFailures()),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(JpegLoading, PixelsBeyondWhatTheFileCanDescribeAreRefused) {
    // 1024 pixels per byte of the file and 2^20 more pass; one more column fails.
    const auto header = Cut(SmallFile(), ScanData(SmallFile()));
    // WithSize keeps the header's length. For a 600-byte header, width 1624 gives 1624 × 1024 =
    // 1,662,976 = 600 × 1024 + 2^20 pixels, which loads; width 1625 adds 1024 more pixels and is
    // refused.
    const int width = static_cast<int>(header.size()) + 1024;
    const auto limit = Loaded(WithSize(header, width, 1024));
    EXPECT_EQ(limit->Width(), width);
    TJPEGImage jpeg;
    TMemoryStream stream(WithSize(header, width + 1, 1024));
    EXPECT_TRUE(Refused<EJPEG>([&] { jpeg.LoadJpegStream(stream); }, "JPEG error #40"));
}

TEST(JpegLoading, Width65500PassesTheHeaderCheck) {
    // The largest accepted width, one below the 65501 that the failure table refuses.
    const auto jpeg = Loaded(Encode(MakeBitmap(65500, 1, Pattern)));
    EXPECT_EQ(jpeg->Width(), 65500);
    EXPECT_EQ(jpeg->Height(), 1);
}

TEST(JpegLoading, ReportsTheHeaderSizeAndKindBeforeDecoding) {
    TJPEGSettings progressive;
    progressive.ProgressiveEncoding = true;
    TJPEGSettings grey;
    grey.Grayscale = true;
    const struct {
        TJPEGSettings Settings;
        bool Grayscale;
    } cases[] = {{TJPEGSettings{}, false}, {progressive, false}, {grey, true}};
    for (const auto& kind : cases) {
        const auto jpeg = Loaded(Encode(MakeBitmap(41, 17, Pattern), kind.Settings));
        EXPECT_EQ(jpeg->Width(), 41);
        EXPECT_EQ(jpeg->Height(), 17);
        // Grayscale and the progressive flag are both read from the header at load.
        EXPECT_EQ(jpeg->Data().Grayscale, kind.Grayscale);
        EXPECT_EQ(jpeg->Settings().ProgressiveEncoding, kind.Settings.ProgressiveEncoding);
    }
    const auto halved = Loaded(Encode(MakeBitmap(41, 17, Pattern)));
    // Width and Height follow the scale setting and round up: half of 41 gives 21, and half of 17
    // gives 9.
    halved->Settings().Scale = TJPEGScale::jsHalf;
    EXPECT_EQ(halved->Width(), 21);
    EXPECT_EQ(halved->Height(), 9);
    EXPECT_EQ(halved->DecodedBitmap().Width(), 21);
}

TEST(JpegLoading, ReadsFromTheStreamPositionToTheEndAndNotifies) {
    const auto& file = SmallFile();
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    bytes.insert(bytes.end(), file.begin(), file.end());
    TMemoryStream stream(bytes);
    // Loading starts at position 3, so the three leading bytes are not kept.
    stream.Seek(3);
    TJPEGImage jpeg;
    int changes = 0;
    jpeg.SetOnChange([&] { ++changes; });
    jpeg.LoadJpegStream(stream);
    EXPECT_EQ(*jpeg.Data().Bytes, file);
    EXPECT_EQ(changes, 1);
}

TEST(JpegLoading, MissingFileFailsToOpen) {
    TempDir folder;
    const std::string path = folder.File("none.jpg");
    TJPEGImage jpeg;
    // The refusal's message includes the path.
    EXPECT_TRUE(Refused<EFOpenError>([&] { jpeg.LoadJpegFile(path); },
                                     "Cannot open file " + path + ". No such file or directory"));
    WriteFile(path, SmallFile());
    // The same object loads once the file exists.
    jpeg.LoadJpegFile(path);
    EXPECT_EQ(jpeg.Width(), 24);
}

TEST(JpegDecoding, EmptyFileLoadsButFailsOnceWithCode41) {
    // Empty input loads without error; the failure is deferred to decoding.
    const auto jpeg = Loaded({});
    EXPECT_EQ(jpeg->Width(), 0);
    EXPECT_EQ(jpeg->Height(), 0);
    try {
        jpeg->DecodedBitmap();
        ADD_FAILURE() << "decoded";
    } catch (const EJPEG& error) {
        EXPECT_EQ(error.Message(), "JPEG error #41");
    }
    // The second call does not throw again and returns the empty picture kept from the failed
    // decode.
    EXPECT_TRUE(jpeg->DecodedBitmap().Empty());
    EXPECT_TRUE(jpeg->Empty());
}

TEST(JpegDecoding, FailureAfterTheRowsKeepsTheFullPictureAndRaisesNoSecondError) {
    // A broken Huffman table after the image data is read only when decoding finishes.
    std::vector<std::uint8_t> bytes = SmallFile();
    // Inserted before the closing FF D9 is a Huffman table segment of length 0x13, or 19: two
    // length bytes, a class byte and sixteen count bytes. Each count is 255, so together they
    // claim far more codes than the segment holds.
    bytes.insert(bytes.end() - 2, {0xFF, 0xC4, 0x00, 0x13, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    const auto jpeg = Loaded(bytes);
    EXPECT_THROW(jpeg->DecodedBitmap(), EJPEG);
    // After the first call throws, the same call returns the picture it decoded, at full size.
    const TBitmap& partial = jpeg->DecodedBitmap();
    EXPECT_EQ(partial.Width(), 24);
    EXPECT_EQ(partial.Height(), 18);
    const TBitmap complete = Loaded(SmallFile())->DecodedBitmap();
    for (int y = 0; y < 18; ++y) {
        // Each row's 24 pixels of three bytes must equal those of a clean decode.
        ASSERT_TRUE(
            std::equal(partial.ScanLine(y), partial.ScanLine(y) + 24 * 3, complete.ScanLine(y)))
            << "row " << y;
    }
}

TEST(JpegDecoding, ColourFilesMatchDjpegExactly) {
    TJPEGSettings progressive;
    progressive.ProgressiveEncoding = true;
    const struct {
        const char* Name;
        int Width;
        int Height;
        TJPEGSettings Settings;
    } cases[] = {{"OddSize", 37, 23, {}},
                 {"OnePixelHigh", 50, 1, {}},
                 {"OnePixel", 1, 1, {}},
                 {"OneColumn", 1, 19, {}},
                 {"Large", 160, 120, {}},
                 {"Progressive", 45, 33, progressive},
                 {"ProgressiveBig", 130, 70, progressive}};
    for (const auto& file : cases) {
        SCOPED_TRACE(file.Name);
        TempDir folder;
        const auto bytes = Encode(MakeBitmap(file.Width, file.Height, Pattern), file.Settings);
        // djpeg's output for the same bytes; pixels are compared with no tolerance.
        const RgbPicture expected = ReferenceDecode(folder, bytes);
        const auto jpeg = Loaded(bytes);
        const TBitmap& bitmap = jpeg->DecodedBitmap();
        ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
        ASSERT_EQ(bitmap.Width(), expected.Width);
        ASSERT_EQ(bitmap.Height(), expected.Height);
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                ASSERT_EQ(ColourAt(bitmap, x, y), expected.At(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(JpegDecoding, RedDecodesRed) {
    const auto jpeg = Loaded(Encode(MakeBitmap(8, 8, [](int, int) { return TColor{255, 0, 0}; })));
    // Row 4 lies inside the 8 × 8 block, and bytes 12 to 14 are pixel 4 in blue, green, red order.
    const std::uint8_t* row = jpeg->DecodedBitmap().ScanLine(4);
    EXPECT_LE(row[12], 5);
    EXPECT_LE(row[13], 5);
    EXPECT_GE(row[14], 250);
}

TEST(JpegDecoding, GrayscaleFilesGiveEightBitsWith236EvenGreys) {
    TJPEGSettings grey;
    grey.Grayscale = true;
    const auto bytes = Encode(MakeBitmap(33, 9, Pattern), grey);
    // Grey files give 8 bits whichever pixel format is set.
    for (const auto format : {TJPEGPixelFormat::jf24Bit, TJPEGPixelFormat::jf8Bit}) {
        const auto jpeg = Loaded(bytes, format);
        int changes = 0;
        jpeg->SetOnChange([&] { ++changes; });
        const TBitmap& bitmap = jpeg->DecodedBitmap();
        EXPECT_EQ(changes, 1) << "palette change not signalled";
        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf8bit);
        const auto& colors = bitmap.Colors();
        ASSERT_EQ(colors.size(), 236u);
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // 236 levels spread over 0 to 255 with rounding: i 1 gives 372 / 235 = 1, i 100 gives
            // 25617 / 235 = 109, and i 235 gives 255.
            const auto level = static_cast<std::uint8_t>((i * 255 + 117) / 235);
            ASSERT_EQ(colors[i], (TRGBQuad{level, level, level, 0})) << i;
        }
    }
}

TEST(JpegDecoding, EightBitSettingGivesAPaletteOfAtMost236ChosenColours) {
    const auto bytes = Encode(MakeBitmap(64, 64, [](int x, int y) {
        // Red grows with x and green with y, while blue falls with both, from 255 down to 3 at
        // (63, 63).
        return TColor{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                      static_cast<std::uint8_t>(255 - x * 2 - y * 2)};
    }));
    const auto jpeg = Loaded(bytes, TJPEGPixelFormat::jf8Bit);
    const TBitmap& bitmap = jpeg->DecodedBitmap();
    ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::pf8bit);
    const auto& colors = bitmap.Colors();
    EXPECT_LE(colors.size(), 236u);
    EXPECT_GT(colors.size(), 16u);
    std::set<int> used;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            used.insert(bitmap.ScanLine(y)[x]);
        }
    }
    // The largest index used must lie inside the palette.
    EXPECT_LT(*used.rbegin(), static_cast<int>(colors.size()));
    // Close to the picture on average: the palette is the picture's, not a fixed one.
    TempDir folder;
    const RgbPicture reference = ReferenceDecode(folder, bytes);
    long difference = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const TColor a = ColourAt(bitmap, x, y);
            const TColor b = reference.At(x, y);
            difference +=
                std::abs(a.Red - b.Red) + std::abs(a.Green - b.Green) + std::abs(a.Blue - b.Blue);
        }
    }
    // The mean, over 4096 pixels, of the summed absolute channel differences.
    EXPECT_LT(difference / (64 * 64), 24);
}

TEST(JpegDecoding, ColourFilesAtTwentyFourBitsSignalNoPaletteChange) {
    const auto jpeg = Loaded(SmallFile());
    int changes = 0;
    jpeg->SetOnChange([&] { ++changes; });
    jpeg->DecodedBitmap();
    // A 24-bit colour decode gives no change signal.
    EXPECT_EQ(changes, 0);
}

TEST(JpegDecoding, CutFilesDecodeAsFarAsTheyGoWithoutError) {
    const auto whole = Encode(MakeBitmap(64, 64, Pattern));
    TJPEGSettings progressive;
    progressive.ProgressiveEncoding = true;
    const auto wholeProgressive = Encode(MakeBitmap(64, 64, Pattern), progressive);
    const TBitmap complete = Loaded(whole)->DecodedBitmap();
    for (const auto* file : {&whole, &wholeProgressive}) {
        const std::size_t scan = FindMarker(*file, 0xDA);
        // Cuts 20 bytes into the scan, halfway between the scan marker and the end, and just
        // before the final two bytes.
        for (const std::size_t size : {scan + 20, (scan + file->size()) / 2, file->size() - 2}) {
            SCOPED_TRACE(size);
            const auto jpeg = Loaded(Cut(*file, size));
            const TBitmap* bitmap = nullptr;
            ASSERT_NO_THROW(bitmap = &jpeg->DecodedBitmap());
            EXPECT_EQ(bitmap->Width(), 64);
            // A cut file still decodes to the full 64 × 64 size.
            EXPECT_EQ(bitmap->Height(), 64);
        }
    }
    // The rows before the cut are the picture's own.
    const TBitmap half =
        Loaded(Cut(whole, (FindMarker(whole, 0xDA) + whole.size()) / 2))->DecodedBitmap();
    // Row 0 of the halfway cut must match the whole file's row 0.
    EXPECT_TRUE(std::equal(half.ScanLine(0), half.ScanLine(0) + 64 * 3, complete.ScanLine(0)));
}

TEST(JpegDecoding, DamagedDataDecodesWithoutError) {
    std::vector<std::uint8_t> bytes = Encode(MakeBitmap(64, 64, Pattern));
    // Flipped bits that make no marker: a marker in the data is a structural error of its own.
    for (std::size_t at = ScanData(bytes) + 10; at + 10 < bytes.size(); at += 37) {
        // From 10 bytes into the coded data to 10 before the end, every 37th byte is XORed with
        // 0x24. A byte is left as it is when it or the byte before it is 0xFF, or when the result
        // would be 0xFF; 0xDB, for one, would become 0xFF and is left.
        const auto damaged = static_cast<std::uint8_t>(bytes[at] ^ 0x24);
        if (bytes[at - 1] != 0xFF && bytes[at] != 0xFF && damaged != 0xFF) {
            bytes[at] = damaged;
        }
    }
    const auto jpeg = Loaded(bytes);
    EXPECT_NO_THROW(jpeg->DecodedBitmap());
    // The picture keeps its 64-pixel width.
    EXPECT_EQ(jpeg->DecodedBitmap().Width(), 64);
}

TEST(JpegDecoding, FourColourFilesBecomeTheirRgbColours) {
    // Red, green, blue, black and white as ink amounts: cyan, magenta, yellow, black.
    const std::array<std::array<std::uint8_t, 4>, 5> inks = {
        {{0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 255}, {0, 0, 0, 0}}};
    // In the same order as inks, whose four entries per colour are cyan, magenta, yellow and black
    // amounts.
    const std::array<TColor, 5> colours = {TColor{255, 0, 0}, TColor{0, 255, 0}, TColor{0, 0, 255},
                                           TColor{0, 0, 0}, TColor{255, 255, 255}};
    const struct {
        const char* Name;
        FourColourSpace Space;
        bool Adobe;
    } files[] = {{"CmykWithoutMarker", FourColourSpace::Cmyk, false},
                 {"AdobeCmyk", FourColourSpace::Cmyk, true},
                 {"AdobeYcck", FourColourSpace::Ycck, true}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.Name);
        // Stripes of 16 pixels, so each sampled block holds one colour.
        // Stored inverted, as Adobe's applications write them; files without the marker are
        // read the same way, as libjpeg-based viewers read them.
        const auto bytes = WriteFourColourJpeg(80, 16, file.Space, file.Adobe, [&](int x, int) {
            // x / 16 picks one of the stripes 0 to 4 across 80 pixels. Each amount a is stored as
            // 255 - a, so red's {0, 255, 255, 0} is written as {255, 0, 0, 255}.
            auto samples = inks[static_cast<std::size_t>(x / 16)];
            for (auto& sample : samples) {
                sample = static_cast<std::uint8_t>(255 - sample);
            }
            return samples;
        });
        const auto jpeg = Loaded(bytes);
        const TBitmap& bitmap = jpeg->DecodedBitmap();
        ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // The centre of stripe i, at x = i × 16 + 8 and row 8, away from the stripe edges.
            const TColor got = ColourAt(bitmap, static_cast<int>(i) * 16 + 8, 8);
            // Each channel may be within 3 of the wanted value.
            EXPECT_NEAR(got.Red, colours[i].Red, 3) << i;
            EXPECT_NEAR(got.Green, colours[i].Green, 3) << i;
            EXPECT_NEAR(got.Blue, colours[i].Blue, 3) << i;
        }
    }
}

TEST(JpegDecoding, TwoComponentFilesAreRefusedInBothPixelFormats) {
    // Three or four components without a marker are taken for YCbCr or CMYK; two mean nothing.
    const auto bytes = WriteUnknownSpaceJpeg(
        16, 16, 2, [](int x, int y, int c) { return static_cast<std::uint8_t>(x * 10 + y * c); });
    for (const auto format : {TJPEGPixelFormat::jf24Bit, TJPEGPixelFormat::jf8Bit}) {
        SCOPED_TRACE(format == TJPEGPixelFormat::jf8Bit ? "8-bit" : "24-bit");
        const auto jpeg = Loaded(bytes, format);
        EXPECT_THROW(jpeg->DecodedBitmap(), EJPEG);
        // After the refusal, the kept result is an empty picture and no second exception is
        // raised.
        EXPECT_TRUE(jpeg->DecodedBitmap().Empty());
    }
}

TEST(JpegDecoding, DecodesOnceAndCopiesShareThePicture) {
    const auto jpeg = Loaded(SmallFile());
    const TBitmap* first = &jpeg->DecodedBitmap();
    // The same object is returned on the second call, so the file is decoded only once.
    EXPECT_EQ(&jpeg->DecodedBitmap(), first);
    TBitmap copy;
    jpeg->CopyToBitmap(copy);
    // The copy shares the decoded image rather than holding its own.
    EXPECT_EQ(copy.Image(), first->Image());
    EXPECT_EQ(jpeg->Width(), 24);
}

// Records each stretched draw with its target rectangle and the image drawn, and does nothing for
// any other call; StretchDrawAlpha is recorded as a plain stretch.
class DrawRecorder : public Canvas {
public:
    void StretchDraw(const TRect& dest, const TBitmap& bitmap) override {
        Drawn.emplace_back(dest, bitmap.Image());
    }
    void StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) override {
        StretchDraw(dest, bitmap);
    }
    void DrawBitmap(TPointF, TPointF, TPointF, const TBitmap&) override {}
    void SetPen(const TPen&) override {}
    void SetBrush(const TBrush&) override {}
    void SetFont(const TFont&) override {}
    void SetTextColor(TColor) override {}
    void SetBackground(bool, TColor) override {}
    void SetMix(TMix) override {}
    void DrawPath(const TPath&, bool, bool) override {}
    double TextOut(TPointF, const std::string&, std::span<const double>, TTextAlign) override {
        return 0;
    }
    void Clip(const TPath&, TClipMode) override {}
    void ResetClip() override {}
    void Save() override {}
    void Restore() override {}

    // The image pointer lets tests tell the decoded picture from a smaller preview.
    std::vector<std::pair<TRect, const TBitmapImage*>> Drawn;
};

TEST(JpegGraphic, DrawsTheDecodedPictureStretched) {
    const auto jpeg = Loaded(SmallFile());
    DrawRecorder canvas;
    const TRect rect{5, 6, 205, 156};
    jpeg->Draw(canvas, rect);
    ASSERT_EQ(canvas.Drawn.size(), 1u);
    EXPECT_EQ(canvas.Drawn[0].first, rect);
    // The drawn image is the decoded picture itself.
    EXPECT_EQ(canvas.Drawn[0].second, jpeg->DecodedBitmap().Image());
}

// A preview far smaller than the picture gets libjpeg's smallest scale that still covers it; the
// picture keeps its size and decodes in full when asked for.
TEST(JpegGraphic, DrawsSmallAtTheSmallestScaleThatCoversTheRectangle) {
    const auto jpeg = Loaded(Encode(MakeBitmap(64, 48, Pattern)));
    struct Case {
        TRect Rect;
        int DecodedWidth;
        int DecodedHeight;
    };
    // From 64 × 48 the scales give 8 × 6, 16 × 12, 32 × 24 and 64 × 48, and the smallest one at
    // least as wide and as high as the rectangle is chosen. So 9 × 6 needs 16 × 12, because 8 is
    // narrower than 9, and 17 × 12 needs 32 × 24.
    const Case cases[] = {
        {{0, 0, 8, 6}, 8, 6},       {{0, 0, 9, 6}, 16, 12},   {{0, 0, 8, 7}, 16, 12},
        {{0, 0, 16, 12}, 16, 12},   {{0, 0, 17, 12}, 32, 24}, {{0, 0, 33, 24}, 64, 48},
        {{3, 4, 200, 150}, 64, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rect.Width() << " x " << c.Rect.Height());
        DrawRecorder canvas;
        jpeg->Draw(canvas, c.Rect);
        ASSERT_EQ(canvas.Drawn.size(), 1u);
        EXPECT_EQ(canvas.Drawn[0].first, c.Rect);
        EXPECT_EQ(canvas.Drawn[0].second->Width, c.DecodedWidth);
        EXPECT_EQ(std::abs(canvas.Drawn[0].second->Height), c.DecodedHeight);
        // A preview leaves the reported size at the file's 64 × 48.
        EXPECT_EQ(jpeg->Width(), 64);
        EXPECT_EQ(jpeg->Height(), 48);
    }
    EXPECT_EQ(jpeg->DecodedBitmap().Width(), 64);
    // Once decoded in full, the picture itself is drawn at every size.
    DrawRecorder canvas;
    jpeg->Draw(canvas, {0, 0, 8, 6});
    // After the full decode, even an 8 × 6 rectangle is drawn from the full picture.
    EXPECT_EQ(canvas.Drawn.at(0).second, jpeg->DecodedBitmap().Image());
}

TEST(JpegGraphic, AssignTakesAnotherImagesDataOrABitmap) {
    const auto source = Loaded(SmallFile());
    TJPEGImage copy;
    // Assigning another image copies its file bytes and its header's size.
    copy.Assign(*source);
    EXPECT_EQ(*copy.Data().Bytes, SmallFile());
    EXPECT_EQ(copy.Width(), 24);

    const TBitmap bitmap = MakeBitmap(7, 3, Pattern);
    TJPEGImage fromBitmap;
    fromBitmap.Assign(bitmap);
    EXPECT_EQ(fromBitmap.Width(), 7);
    TMemoryStream stream;
    fromBitmap.SaveJpegStream(stream);
    // Assigning a bitmap encodes it byte for byte as Encode does with default settings.
    EXPECT_EQ(stream.Bytes(), Encode(bitmap));
}

TEST(JpegGraphic, NewImagesTakeTheDefaultSettings) {
    const TJPEGImage jpeg;
    EXPECT_EQ(jpeg.Settings().CompressionQuality, 90);
    EXPECT_EQ(jpeg.Settings().PixelFormat, JpegDefaultSettings.PixelFormat);
    EXPECT_TRUE(jpeg.Settings().Smoothing);
    // The default is global and applies to images made after the call; the test ends on 32, which
    // leaves jf24Bit for later tests.
    SetJpegDefaultPixelFormat(8);
    EXPECT_EQ(TJPEGImage().Settings().PixelFormat, TJPEGPixelFormat::jf8Bit);
    SetJpegDefaultPixelFormat(32);
    EXPECT_EQ(TJPEGImage().Settings().PixelFormat, TJPEGPixelFormat::jf24Bit);
}

} // namespace
} // namespace quarnel::test
