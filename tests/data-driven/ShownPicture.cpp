// SPDX-License-Identifier: MIT
#include "tests/data-driven/ShownPicture.h"

#include "imaging/Bitmap.h"
#include "imaging/jpeg/JPEGImage.h"
#include "pictures/icon/Icon.h"

namespace quarnel::test {
namespace {

ShownPicture Rows(const TBitmap& bitmap, std::size_t pixelBytes) {
    ShownPicture shown{bitmap.Width(), bitmap.Height(), {}};
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.Width()) * pixelBytes;
    shown.Pixels.reserve(rowBytes * static_cast<std::size_t>(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        shown.Pixels.insert(shown.Pixels.end(), row, row + rowBytes);
    }
    return shown;
}

} // namespace

std::optional<ShownPicture> ShownPictureOf(TGraphic& graphic) {
    if (const auto* icon = dynamic_cast<const TIcon*>(&graphic)) {
        return icon->Empty() ? ShownPicture{} : Rows(icon->Image(), 4);
    }
    TBitmap bitmap;
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(&graphic)) {
        jpeg->CopyToBitmap(bitmap);
    } else if (const auto* held = dynamic_cast<const TBitmap*>(&graphic)) {
        bitmap = *held;
    } else {
        return std::nullopt;
    }
    if (bitmap.Empty()) {
        return ShownPicture{};
    }
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    return Rows(bitmap, 3);
}

} // namespace quarnel::test
