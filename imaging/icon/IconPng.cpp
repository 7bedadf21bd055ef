#include "imaging/Exceptions.h"
#include "imaging/icon/IconImage.h"

#include <png.h>

namespace quarnel::icon {
namespace {

// Frees libpng's reading state however the decoding ends.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

constexpr png_uint_32 kMaxSide = 4096;

} // namespace

// libpng's simplified interface keeps its error jumps inside the library: every failure comes
// back as a zero result.
std::shared_ptr<TBitmapImage> DecodeIconPng(std::span<const std::uint8_t> data) {
    PngImage png;
    if (png_image_begin_read_from_memory(&png.image, data.data(), data.size()) == 0 ||
        png.image.width == 0 || png.image.height == 0 || png.image.width > kMaxSide ||
        png.image.height > kMaxSide) {
        throw EInvalidGraphic(messages::kInvalidIcon);
    }
    png.image.format = PNG_FORMAT_BGRA;
    auto image =
        NewAlphaImage(static_cast<int>(png.image.width), static_cast<int>(png.image.height));
    if (png_image_finish_read(&png.image, nullptr, image->Pixels.Data.get(),
                              static_cast<png_int_32>(image->RowBytes), nullptr) == 0) {
        throw EInvalidGraphic(messages::kInvalidIcon);
    }
    return image;
}

} // namespace quarnel::icon
