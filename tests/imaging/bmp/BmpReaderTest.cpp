// SPDX-License-Identifier: MIT
// How the reader treats short, malformed and unusual files, and how it reads its stream.
#include "tests/imaging/bmp/BmpTesting.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"

#include "imaging/Exceptions.h"
#include "imaging/bmp/BmpReader.h"

#include <gtest/gtest.h>

#include <climits>

namespace quarnel::test {
namespace {

// Gives the palette index of pixel (x, y), 1 + x + 10 * y, so the default 4x2 picture uses 1..4 on
// row 0 and 11..14 on row 1. Index 0 never appears there, so zero bytes left by a short read stand
// apart from bytes that were read.
std::uint32_t Index8(int x, int y) {
    return static_cast<std::uint32_t>(1 + x + 10 * y);
}

// Builds an 8-bit picture with a full 256-entry colour table. The cut offsets below take its
// header to end at byte 54 and its table at 54 + 1024.
BmpLayout Picture8(int width = 4, int height = 2) {
    BmpLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitCount = 8;
    layout.Colors = DistinctColors(256);
    layout.Pixels = PackPixels(width, height, 8, Index8);
    return layout;
}

// Each column gets its own red and each row its own green, with blue fixed, so a swapped or
// shifted row or column shows as a wrong colour. For the largest test picture (x up to 5, y up to
// 7) the values reach 100 and 210, still below 256.
TColor Gradient(int x, int y) {
    return {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 30), 0x77};
}

// An empty stream gives a null image rather than an exception, and loading it leaves the bitmap at
// zero size in device format.
TEST(BmpReaderTest, EmptyStreamGivesNoPicture) {
    EXPECT_EQ(ReadImage({}), nullptr);
    TBitmap bitmap;
    TMemoryStream stream;
    bitmap.LoadFromStream(stream);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pfDevice);
}

// One truncation case: the layout to write and the byte count at which WriteBmp stops writing it.
struct Cut {
    const char* Name;
    BmpLayout Layout;
    std::size_t Size;
};

// The cut points walk through the file in the order it is read: the 14-byte file header, the
// 4-byte header-size field, the info header, the masks and the colour table. Each cut must give a
// read error, never "not valid".
TEST(BmpReaderTest, FilesEndingBeforeTheirPixelsFailWithReadError) {
    // With the 12-byte core header the table starts at byte 26. If each entry takes three bytes,
    // as in the core format, 26 + 767 is one byte short of 256 entries.
    BmpLayout core = Picture8();
    core.HeaderSize = 12;
    // The three 4-byte masks follow the 54 header bytes, so 54 + 11 stops one byte before their
    // end.
    BmpLayout masks;
    masks.BitCount = 16;
    masks.Compression = BI_BITFIELDS;
    masks.Masks = {0xF800, 0x07E0, 0x001F};
    // A 124-byte header ends at byte 14 + 124, so 14 + 123 cuts its last byte.
    BmpLayout v5;
    v5.HeaderSize = 124;
    // The pixel bytes 0, 1 are the run-length end-of-bitmap code. The cut falls inside the table,
    // before they are reached.
    BmpLayout rle = Picture8();
    rle.Compression = BI_RLE8;
    rle.Pixels = {0, 1};

    std::vector<Cut> cuts;
    for (std::size_t size = 1; size <= 13; ++size) {
        cuts.push_back({"inside the file header", Picture8(), size});
    }
    for (std::size_t size = 14; size < 18; ++size) {
        cuts.push_back({"inside the header size", Picture8(), size});
    }
    cuts.push_back({"inside the standard header", Picture8(), 18});
    // 53 is one byte short of the 54 bytes of file and standard header.
    cuts.push_back({"inside the standard header", Picture8(), 53});
    cuts.push_back({"inside the core header", core, 25});
    cuts.push_back({"inside the larger header", v5, 14 + 123});
    cuts.push_back({"inside the masks", masks, 54 + 11});
    // 54 + 4 holds exactly one table entry, and 54 + 1023 is one byte short of the full table.
    cuts.push_back({"inside the colour table", Picture8(), 54 + 4});
    cuts.push_back({"inside the colour table", Picture8(), 54 + 1023});
    cuts.push_back({"inside the core colour table", core, 26 + 767});
    cuts.push_back({"inside the run-length colour table", rle, 54 + 1000});
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(std::string(cut.Name) + ", " + std::to_string(cut.Size) + " bytes");
        BmpLayout layout = cut.Layout;
        // TruncateAt makes WriteBmp drop everything from that byte onward.
        layout.TruncateAt = cut.Size;
        EXPECT_EQ(ReadFailure(WriteBmp(layout)), kReadError);
    }
}

// A named edit applied to a fresh Picture8 layout.
struct Malformed {
    const char* Name;
    std::function<void(BmpLayout&)> Change;
};

// Each case turns an otherwise readable picture into one that must raise EInvalidGraphic. The
// cases cover the signature, planes, header sizes outside the accepted set, colour counts above
// 256, bit depths, compression that does not match the bit count, sizes that are zero or negative,
// and pictures far larger than their file.
TEST(BmpReaderTest, MalformedHeadersAreNotValid) {
    const std::vector<Malformed> cases = {
        {"signature of a JPEG file", [](BmpLayout& s) { s.Signature = 0xD8FF; }},
        {"signature MB", [](BmpLayout& s) { s.Signature = 0x424D; }},
        {"planes 0", [](BmpLayout& s) { s.Planes = 0; }},
        {"planes 2", [](BmpLayout& s) { s.Planes = 2; }},
        {"header size 0", [](BmpLayout& s) { s.HeaderSize = 0; }},
        {"header size 39", [](BmpLayout& s) { s.HeaderSize = 39; }},
        {"header size 20", [](BmpLayout& s) { s.HeaderSize = 20; }},
        {"header size 41", [](BmpLayout& s) { s.HeaderSize = 41; }},
        {"header size 60", [](BmpLayout& s) { s.HeaderSize = 60; }},
        {"header size 125", [](BmpLayout& s) { s.HeaderSize = 125; }},
        {"257 colours", [](BmpLayout& s) { s.ClrUsed = 257; }},
        {"4 billion colours", [](BmpLayout& s) { s.ClrUsed = 0xFFFFFFFF; }},
        {"0 bits", [](BmpLayout& s) { s.BitCount = 0; }},
        {"3 bits", [](BmpLayout& s) { s.BitCount = 3; }},
        {"64 bits", [](BmpLayout& s) { s.BitCount = 64; }},
        {"8 bits with bit fields", [](BmpLayout& s) { s.Compression = BI_BITFIELDS; }},
        {"24 bits with bit fields",
         [](BmpLayout& s) {
             // Bit fields are accepted at 16 bits (see the masks cut above) but refused at 24.
             s.BitCount = 24;
             s.Compression = BI_BITFIELDS;
         }},
        {"run-length 8 with 4 bits",
         [](BmpLayout& s) {
             // Each run-length code is tied to its own depth. RLE8 is refused at 4 bits, and RLE4
             // is refused at the default 8 bits in the next case.
             s.BitCount = 4;
             s.Compression = BI_RLE8;
         }},
        {"run-length 4 with 8 bits", [](BmpLayout& s) { s.Compression = BI_RLE4; }},
        {"run-length stored top-down",
         [](BmpLayout& s) {
             // A negative height means top-down rows, which run-length data may not use.
             s.Height = -2;
             s.Compression = BI_RLE8;
         }},
        {"JPEG compression", [](BmpLayout& s) { s.Compression = 4; }},
        {"PNG compression", [](BmpLayout& s) { s.Compression = 5; }},
        {"alpha bit fields with 8 bits", [](BmpLayout& s) { s.Compression = 6; }},
        {"OS/2 Huffman coding",
         [](BmpLayout& s) {
             // With the 64-byte header, code 3 is not taken as bit fields. It is refused at 1 bit
             // and, in the next case, at 16 bits.
             s.HeaderSize = 64;
             s.BitCount = 1;
             s.Compression = 3;
         }},
        {"OS/2 code 3 is no bit fields",
         [](BmpLayout& s) {
             s.HeaderSize = 64;
             s.BitCount = 16;
             s.Compression = 3;
         }},
        {"24-bit run-length in a Windows header",
         [](BmpLayout& s) {
             // Code 4 is refused in a 40-byte header even at 24 bits. In the two cases after this
             // one, with the 64-byte header, it is refused at 8 bits and for top-down rows.
             s.BitCount = 24;
             s.Compression = 4;
         }},
        {"24-bit run-length with 8 bits",
         [](BmpLayout& s) {
             s.HeaderSize = 64;
             s.Compression = 4;
         }},
        {"24-bit run-length stored top-down",
         [](BmpLayout& s) {
             s.HeaderSize = 64;
             s.BitCount = 24;
             s.Height = -2;
             s.Compression = 4;
         }},
        {"compression 1000", [](BmpLayout& s) { s.Compression = 1000; }},
        {"width 0", [](BmpLayout& s) { s.Width = 0; }},
        {"width -1", [](BmpLayout& s) { s.Width = -1; }},
        {"width INT_MIN", [](BmpLayout& s) { s.Width = INT_MIN; }},
        {"height 0", [](BmpLayout& s) { s.Height = 0; }},
        {"height INT_MIN", [](BmpLayout& s) { s.Height = INT_MIN; }},
        {"core header width 0",
         [](BmpLayout& s) {
             // The 12-byte core header gets the same width and planes checks as the larger
             // headers.
             s.HeaderSize = 12;
             s.Width = 0;
         }},
        {"core header planes 3",
         [](BmpLayout& s) {
             s.HeaderSize = 12;
             s.Planes = 3;
         }},
        {"huge picture, small file",
         [](BmpLayout& s) {
             // The table is cleared so the 32-bit file stays small, while 65535 x 65535 is about
             // 4.3 billion pixels.
             s.Width = 65535;
             s.Height = 65535;
             s.BitCount = 32;
             s.Colors.clear();
         }},
        {"huge run-length picture",
         [](BmpLayout& s) {
             // A 2^30 by 2^30 picture whose run-length data is only the end code must be refused
             // on its size alone.
             s.Width = 1 << 30;
             s.Height = 1 << 30;
             s.Compression = BI_RLE8;
             s.Pixels = {0, 1};
         }},
    };
    // Every case starts from a fresh Picture8, so edits never build up across cases.
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.Name);
        BmpLayout layout = Picture8();
        c.Change(layout);
        EXPECT_EQ(ReadFailure(WriteBmp(layout)), kNotValid);
    }
    // The header-size field at bytes 14–17 is overwritten directly with 0xFFFFFFFF after writing.
    SCOPED_TRACE("header size 4 GiB");
    auto bytes = WriteBmp(Picture8());
    std::fill(bytes.begin() + 14, bytes.begin() + 18, 0xFF);
    EXPECT_EQ(ReadFailure(bytes), kNotValid);
}

TEST(BmpReaderTest, ReadErrorsComeBeforeLaterChecks) {
    // The colour table is read before the pixel storage is judged.
    BmpLayout layout = Picture8();
    // The 2-bit depth is paired with a cut 10 bytes into the table. A read error here shows the
    // table read fails before the depth is judged.
    layout.BitCount = 2;
    layout.TruncateAt = 54 + 10;
    EXPECT_EQ(ReadFailure(WriteBmp(layout)), kReadError);
    // Planes are judged before the masks are read.
    BmpLayout masks;
    masks.BitCount = 16;
    masks.Compression = BI_BITFIELDS;
    masks.Planes = 2;
    // The file ends exactly where the masks would start, yet planes 2 gives "not valid". So planes
    // are checked before any mask byte is read.
    masks.TruncateAt = 54;
    EXPECT_EQ(ReadFailure(WriteBmp(masks)), kNotValid);
}

TEST(BmpReaderTest, FullColourTableOf256IsAccepted) {
    BmpLayout layout = Picture8();
    // 256 is the largest count accepted; 257 is refused in the malformed cases.
    layout.ClrUsed = 256;
    const auto image = ReadImage(WriteBmp(layout));
    EXPECT_EQ(image->Colors.size(), 256u);
}

TEST(BmpReaderTest, TruncatedBottomUpPictureKeepsTheRowsItHolds) {
    // In a bottom-up 6x8 file the last four stored rows are the top rows y = 0..3. Dropping four
    // row sizes from the end leaves those rows black, while y = 4..7 keep the gradient, and the
    // height stays 8.
    const auto bytes = WriteBmp24(6, 8, Gradient);
    const std::size_t rowBytes = BmpRowBytes(6, 24);
    std::vector<std::uint8_t> half(bytes.begin(), bytes.end() - static_cast<long>(4 * rowBytes));
    const auto image = ReadImage(half);

    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->AbsHeight(), 8);
    EXPECT_TRUE(
        CheckPicture(*image, [](int x, int y) { return y < 4 ? TColor{} : Gradient(x, y); }));
}

TEST(BmpReaderTest, PictureCutInsideARowKeepsItsFirstBytes) {
    auto bytes = WriteBmp24(2, 1, Gradient);
    // 54 + 4 keeps pixel 0's three bytes and the first byte of pixel 1. Pixels are stored blue
    // first, so pixel 1 keeps only its blue, with red and green zero.
    bytes.resize(54 + 4);
    const auto image = ReadImage(bytes);
    EXPECT_TRUE(CheckPicture(*image, [](int x, int) {
        return x == 0 ? Gradient(0, 0) : TColor{0, 0, Gradient(1, 0).Blue};
    }));
}

TEST(BmpReaderTest, FileEndingAfterTheHeaderGivesABlackPicture) {
    BmpLayout layout = Picture8();
    // A 24-bit layout with no table and no pixels ends right after its header, and reading it
    // gives an all-black picture instead of failing.
    layout.Colors.clear();
    layout.ClrUsed = 0;
    layout.BitCount = 24;
    layout.Pixels.clear();
    const auto image = ReadImage(WriteBmp(layout));
    EXPECT_TRUE(CheckPicture(*image, [](int, int) { return TColor{}; }));
}

TEST(BmpReaderTest, DataSizeFieldDecidesHowManyBytesAreRead) {
    // The two 4-byte rows make 8 pixel bytes. Trailer bytes of 99 follow them and must never show
    // up in the picture.
    const BmpLayout base = Picture8(4, 2);
    struct Case {
        const char* Name;
        std::optional<std::uint32_t> SizeImage;
        std::vector<std::uint8_t> Trailer;
        std::vector<std::uint8_t> ExpectedRows; // top row first
    };
    // With size 5, the bottom row (stored first: 11..14) is read whole, plus the first byte of the
    // top row (1), and the rest stays zero. An oversized value is capped at the 8-byte buffer.
    // 0x80000000 must not be read as negative.
    const std::vector<Case> cases = {
        {"size 0 means the rows' size", 0, {99, 99}, {1, 2, 3, 4, 11, 12, 13, 14}},
        {"exact size", 8, {99, 99}, {1, 2, 3, 4, 11, 12, 13, 14}},
        {"smaller size leaves pixels zero", 5, {}, {1, 0, 0, 0, 11, 12, 13, 14}},
        {"larger size fills the buffer only",
         0xFFFFFFFF,
         {99, 99, 99, 99},
         {1, 2, 3, 4, 11, 12, 13, 14}},
        {"size above 2^31 counts as unsigned", 0x80000000, {}, {1, 2, 3, 4, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BmpLayout layout = base;
        layout.SizeImage = c.SizeImage;
        layout.Trailer = c.Trailer;
        const auto image = ReadImage(WriteBmp(layout));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(RowsTopDown(*image), c.ExpectedRows);
    }
}

// OffBits is followed only when it points at or past the table end (54 + 1024) and before the
// file's end. Otherwise the pixels are read right after the table. Every case is run both
// uncompressed and run-length.
TEST(BmpReaderTest, PixelOffsetIsFollowedOnlyPastTheColourTableAndInsideTheFile) {
    const std::vector<std::uint8_t> gap = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    const std::uint32_t tableEnd = 54 + 1024;
    BmpLayout plain = Picture8();
    const auto expected = RowsTopDown(*ReadImage(WriteBmp(plain)));
    constexpr std::uint32_t kFileEnd = 1; // stands for the file's own size
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Gap;
        std::optional<std::uint32_t> OffBits;
    };
    const std::vector<Case> cases = {
        {"bytes between the table and the pixels are skipped", gap, std::nullopt},
        {"an offset of 0 is passed over", {}, 0},
        {"an offset inside the header is passed over", {}, 30},
        {"an offset inside the colour table is passed over", {}, tableEnd - 4},
        {"an offset at the end of the file is passed over", {}, kFileEnd},
        {"an offset past the file is passed over", {}, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Running run-length data through the same cases shows the offset rule applies to both
        // storage kinds.
        for (const std::uint32_t compression : {BI_RGB, BI_RLE8}) {
            SCOPED_TRACE(compression == BI_RGB ? "uncompressed" : "run-length");
            BmpLayout layout = plain;
            layout.Gap = c.Gap;
            if (compression == BI_RLE8) {
                layout.Compression = BI_RLE8;
                layout.Pixels = PackRle(
                    4, 2, 8, [](int x, int y) { return static_cast<std::uint8_t>(Index8(x, y)); });
            }
            // For the kFileEnd case, the offset is set to the length WriteBmp gives for this
            // layout.
            layout.OffBits = c.OffBits == kFileEnd
                                 ? static_cast<std::uint32_t>(WriteBmp(layout).size())
                                 : c.OffBits;
            const auto image = ReadImage(WriteBmp(layout));
            ASSERT_NE(image, nullptr);
            EXPECT_TRUE(CheckPicture(
                *image, [&](int x, int y) { return ColorOf(layout.Colors[Index8(x, y)]); }));
        }
    }
    // The file sits after 4 junk bytes, with the stream at position 4. The offset must be counted
    // from that start for the gap to be skipped and the rows to match the plain picture.
    SCOPED_TRACE("the offset counts from the file's first byte, not the stream's");
    BmpLayout layout = plain;
    layout.Gap = gap;
    std::vector<std::uint8_t> bytes = {'j', 'u', 'n', 'k'};
    const auto file = WriteBmp(layout);
    bytes.insert(bytes.end(), file.begin(), file.end());
    TMemoryStream stream(bytes);
    stream.Seek(4);
    EXPECT_EQ(RowsTopDown(*ReadBmp(stream)), expected);
}

// A negative height stores rows top-down. Both orders must decode to the same rows, and the bitmap
// reports a positive height of 4.
TEST(BmpReaderTest, TopDownAndBottomUpGiveTheSamePicture) {
    const auto bottomUp = ReadImage(WriteBmp24(5, 4, Gradient));
    const auto topDown = ReadImage(WriteBmp24(5, -4, Gradient));
    TBitmap bitmap;
    bitmap.SetImage(topDown);
    EXPECT_EQ(bitmap.Height(), 4);
    EXPECT_TRUE(CheckPicture(*bottomUp, Gradient));
    EXPECT_TRUE(CheckPicture(*topDown, Gradient));
    EXPECT_EQ(RowsTopDown(*bottomUp), RowsTopDown(*topDown));
}

TEST(BmpReaderTest, ReadsSequentiallyWithOneReadForThePixels) {
    // A width of 33 gives rows that need padding. The 7 trailer bytes let the test see that
    // reading stops at the pixels' end.
    BmpLayout layout = Picture8(33, 21);
    layout.Trailer = {1, 2, 3, 4, 5, 6, 7};
    RecordingStream stream(WriteBmp(layout));
    const auto image = ReadBmp(stream);

    // Reading must be strictly forward with no seeks, the pixels must come in one read of exactly
    // their size, and the stream must end right after them. The expected rows are packed with
    // height -21, top row first.
    const std::size_t pixelBytes = BmpRowBytes(33, 8) * 21;
    EXPECT_EQ(stream.seeks, 0);
    ASSERT_FALSE(stream.reads.empty());
    EXPECT_EQ(stream.reads.back(), pixelBytes);
    EXPECT_EQ(stream.Position(), 54 + 1024 + pixelBytes) << "bytes after the pixels are not read";
    EXPECT_EQ(RowsTopDown(*image), PackPixels(33, -21, 8, Index8));
}

// Reading starts wherever the stream stands. At the stream's end it gives null, as for an empty
// stream.
TEST(BmpReaderTest, ReadsFromTheStreamsPosition) {
    std::vector<std::uint8_t> bytes = {'j', 'u', 'n', 'k'};
    const auto file = WriteBmp24(3, 2, Gradient);
    bytes.insert(bytes.end(), file.begin(), file.end());
    TMemoryStream stream(bytes);
    stream.Seek(4);
    EXPECT_TRUE(CheckPicture(*ReadBmp(stream), Gradient));

    stream.Seek(bytes.size());
    EXPECT_EQ(ReadBmp(stream), nullptr);
}

TEST(BmpReaderTest, StreamHoldingLessThanItsSizeSays) {
    // Uncompressed pixels may fall short; a run-length copy may not.
    auto plain = WriteBmp(Picture8());
    plain.resize(plain.size() - 4);
    RecordingStream plainStream(plain, 4);
    const auto image = ReadBmp(plainStream);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(RowsTopDown(*image), (std::vector<std::uint8_t>{0, 0, 0, 0, 11, 12, 13, 14}));

    // Data {2, 1, 0, 1} is a run of two pixels of index 1, then the end code. The stream claims
    // one byte it lacks, and for run-length data that short read must raise a read error.
    BmpLayout rle = Picture8();
    rle.Compression = BI_RLE8;
    rle.Pixels = {2, 1, 0, 1};
    RecordingStream rleStream(WriteBmp(rle), 1);
    EXPECT_EQ(FailureOf([&] { ReadBmp(rleStream); }), kReadError);
}

// A failed load must not fire OnChange or replace the image: the count stays 1, the image pointer
// and the width of 3 remain.
TEST(BmpReaderTest, FailedLoadKeepsThePreviousPicture) {
    TBitmap bitmap;
    int changes = 0;
    bitmap.SetOnChange([&] { ++changes; });
    TMemoryStream good(WriteBmp24(3, 2, Gradient));
    bitmap.LoadFromStream(good);
    EXPECT_EQ(changes, 1);
    const TBitmapImage* before = bitmap.Image();

    BmpLayout layout = Picture8();
    layout.Planes = 2;
    TMemoryStream bad(WriteBmp(layout));
    EXPECT_THROW(bitmap.LoadFromStream(bad), EInvalidGraphic);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bitmap.Image(), before);
    EXPECT_EQ(bitmap.Width(), 3);
}

// A file with a JPEG signature but a .bmp name is refused on its contents, and the bitmap stays
// empty.
TEST(BmpReaderTest, JpegFileNamedBmpIsNotValid) {
    TempDir dir;
    const std::string path = dir.File("photo.bmp");
    WriteFile(path,
              {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1});
    TBitmap bitmap;
    try {
        bitmap.LoadFromFile(path);
        FAIL() << "loaded a JPEG file as a bitmap";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
    EXPECT_TRUE(bitmap.Empty());
}

} // namespace
} // namespace quarnel::test
