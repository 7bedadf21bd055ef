// SPDX-License-Identifier: MIT
// The table of picture files that the views are tried with: each file loads as the picture the
// row gives, or fails with the row's failure.
#include "tests/support/PictureCases.h"

#include "imaging/Exceptions.h"
#include "imaging/jpeg/JPEGImage.h"
#include "pictures/picture/FileFormats.h"
#include "pictures/picture/Picture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quarnel::test {
namespace {

class PictureCaseFile : public ::testing::TestWithParam<PictureCaseRow> {
protected:
    // Loads the row's file as the window does, decoding a JPEG file; the failure's message.
    std::string Load(TPicture& picture) {
        WriteFile(folder.File(row.FileName), row.Bytes);
        try {
            picture.LoadFromFile(folder.File(row.FileName));
            if (auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic())) {
                jpeg->DecodedBitmap();
            }
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    const PictureCase row = GetParam().Make();
    TempDir folder;
};

testing::AssertionResult Near(const TRGBQuad& got, const TRGBQuad& want, int tolerance,
                              bool alpha) {
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(got.Red, want.Red) && near(got.Green, want.Green) && near(got.Blue, want.Blue) &&
        (!alpha || got.Reserved == want.Reserved)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "RGBA " << int{got.Red} << "," << int{got.Green} << "," << int{got.Blue} << ","
           << int{got.Reserved} << ", expected " << int{want.Red} << "," << int{want.Green} << ","
           << int{want.Blue} << "," << int{want.Reserved};
}

TEST_P(PictureCaseFile, LoadsAsItsPictureOrFailsWithItsMessage) {
    TPicture picture;
    const std::string failure = Load(picture);
    switch (row.Outcome) {
    case PictureOutcome::Shows: {
        ASSERT_EQ(failure, "");
        ASSERT_EQ(picture.Width(), row.Picture.Width);
        ASSERT_EQ(picture.Height(), row.Picture.Height);
        const std::optional<KnownPicture> loaded = PictureOf(*picture.Graphic());
        if (!loaded) {
            return; // a metafile: the views show what it draws
        }
        const int rows = row.RowsHeld < 0 ? row.Picture.Height : row.RowsHeld;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < row.Picture.Width; ++x) {
                ASSERT_TRUE(
                    Near(loaded->At(x, y), row.Picture.At(x, y), row.Tolerance, row.Transparent))
                    << "pixel " << x << "," << y;
            }
        }
        break;
    }
    case PictureOutcome::ShowsNothing:
        EXPECT_EQ(failure, "");
        EXPECT_EQ(picture.Width(), 0);
        break;
    case PictureOutcome::FailsLoading:
    case PictureOutcome::FailsDecoding:
        // The box shows the message with its full stop.
        EXPECT_FALSE(failure.empty());
        EXPECT_EQ(row.Failure.substr(0, failure.size()), failure);
        EXPECT_EQ(picture.Graphic() != nullptr, row.Outcome == PictureOutcome::FailsDecoding);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPictureCase, PictureCaseFile, ::testing::ValuesIn(PictureCaseRows()),
                         [](const auto& row) { return row.param.Name; });

} // namespace
} // namespace quarnel::test
