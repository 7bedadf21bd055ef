// SPDX-License-Identifier: MIT
// A JPEG file loaded for drawing only: its header at once, drawings decoded from the file piece
// by piece, the whole file read only when the picture or its bytes are asked for.
#include "imaging/Canvas.h"
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "imaging/jpeg/JPEGImage.h"
#include "tests/imaging/jpeg/JpegTestTools.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/Refusal.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

TBitmap DrawnInto(TJPEGImage& jpeg, const TRect& rect) {
    RecordingCanvas canvas;
    jpeg.Draw(canvas, rect);
    return canvas.Calls().empty() ? TBitmap() : *canvas.Calls().front().Bitmap;
}

TBitmap FullDecode(const std::vector<std::uint8_t>& file) {
    TJPEGImage jpeg;
    TMemoryStream stream(file);
    jpeg.LoadJpegStream(stream);
    return jpeg.DecodedBitmap();
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (ColourAt(a, x, y) != ColourAt(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

class JpegDrawingOnly : public ::testing::Test {
protected:
    std::string Written(const std::vector<std::uint8_t>& bytes) {
        const std::string path = folder.File("picture.jpg");
        WriteFile(path, bytes);
        return path;
    }

    TempDir folder;
    const std::vector<std::uint8_t> file = Encode(MakeBitmap(64, 48, Pattern));
};

TEST_F(JpegDrawingOnly, DrawsFromTheFileAndReadsItWholeOnlyForThePicture) {
    TJPEGImage jpeg;
    jpeg.LoadJpegFileForDrawing(Written(file));
    EXPECT_EQ(jpeg.Width(), 64);
    EXPECT_EQ(jpeg.Height(), 48);
    EXPECT_FALSE(jpeg.Data().Bytes.has_value());
    const TBitmap small = DrawnInto(jpeg, {0, 0, 16, 12});
    EXPECT_EQ(small.Width(), 16);
    EXPECT_EQ(small.Height(), 12);
    // At full size too the drawing comes from the file, and it is the picture itself.
    const TBitmap full = FullDecode(file);
    EXPECT_TRUE(SamePixels(DrawnInto(jpeg, {0, 0, 200, 150}), full));
    EXPECT_FALSE(jpeg.Data().Bytes.has_value());

    EXPECT_TRUE(SamePixels(jpeg.DecodedBitmap(), full));
    EXPECT_EQ(*jpeg.Data().Bytes, file);
}

TEST_F(JpegDrawingOnly, CopiesDecodeTheSameFile) {
    TJPEGImage jpeg;
    jpeg.LoadJpegFileForDrawing(Written(file));
    TJPEGImage copy;
    copy.Assign(jpeg);
    EXPECT_EQ(copy.Width(), 64);
    EXPECT_TRUE(SamePixels(copy.DecodedBitmap(), FullDecode(file)));
    TMemoryStream saved;
    copy.SaveJpegStream(saved);
    EXPECT_EQ(saved.Bytes(), file);
}

// Whatever the file, loading it for drawing gives what loading it whole gives.
TEST_F(JpegDrawingOnly, ReadsAsTheWholeFileWouldBeRead) {
    const std::size_t frame = 2; // right after the start-of-image marker
    std::vector<std::uint8_t> longComment = file;
    // A comment longer than a piece read from the file, skipped past what was read.
    std::vector<std::uint8_t> comment = {0xFF, 0xFE, 0xFF, 0xF0};
    comment.resize(0xFFF0 + 2, 'c');
    for (int i = 0; i < 3; ++i) {
        longComment.insert(longComment.begin() + frame, comment.begin(), comment.end());
    }
    const std::vector<std::uint8_t> cut(file.begin(), file.begin() + file.size() / 2);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"long comments", longComment}, {"cut", cut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJPEGImage jpeg;
        jpeg.LoadJpegFileForDrawing(Written(c.bytes));
        EXPECT_EQ(jpeg.Width(), 64);
        EXPECT_TRUE(SamePixels(DrawnInto(jpeg, {0, 0, 64, 48}), FullDecode(c.bytes)));
    }
}

TEST_F(JpegDrawingOnly, EmptyMissingAndBrokenFilesFailAsWhenReadWhole) {
    TJPEGImage empty;
    empty.LoadJpegFileForDrawing(Written({}));
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_THROW(empty.DecodedBitmap(), EJPEG);

    const std::string missing = folder.File("none.jpg");
    TJPEGImage jpeg;
    EXPECT_TRUE(
        Refused<EFOpenError>([&] { jpeg.LoadJpegFileForDrawing(missing); },
                             "Cannot open file " + missing + ". No such file or directory"));
    EXPECT_THROW(jpeg.LoadJpegFileForDrawing(Written({0xFF, 0xD8, 0xFF})), EJPEG);

    // Gone after its header was read: drawing it fails, and so does the picture.
    jpeg.LoadJpegFileForDrawing(Written(file));
    std::filesystem::remove(folder.File("picture.jpg"));
    EXPECT_THROW(DrawnInto(jpeg, {0, 0, 16, 12}), EFOpenError);
    EXPECT_THROW(jpeg.DecodedBitmap(), EFOpenError);
}

} // namespace
} // namespace quarnel::test
