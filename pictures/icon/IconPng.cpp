// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"
#include "pictures/icon/IconImage.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace quarnel::icon {
namespace {

// libpng's errors jump back to the guarded call; its warnings are dropped.
[[noreturn]] void JumpOut(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

struct PngSource {
    std::span<const std::uint8_t> Data;
    std::size_t Position = 0;
};

void ReadData(png_structp png, png_bytep out, png_size_t length) {
    auto& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source.Data.size() - source.Position) {
        png_error(png, "PNG data cut short");
    }
    std::memcpy(out, source.Data.data() + source.Position, length);
    source.Position += length;
}

// libpng's reading state, freed however the decoding ends.
class PngReader {
public:
    explicit PngReader(PngSource& source)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOut, IgnoreWarning)) {
        if (png_ != nullptr) {
            info_ = png_create_info_struct(png_);
        }
        if (info_ == nullptr) {
            png_destroy_read_struct(&png_, nullptr, nullptr);
            throw EOutOfMemory(messages::kOutOfMemory);
        }
        png_set_read_fn(png_, &source, ReadData);
        png_set_user_limits(png_, kMaxSide, kMaxSide);
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_;
    png_infop info_ = nullptr;
};

// Each holds the jump target for its library calls and owns nothing with a destructor.

// Reads the header and asks for rows of 8-bit blue, green, red, alpha: the stored sample values,
// 16-bit ones by their high byte, with no gamma or colour-space conversion (libpng makes none
// unless asked).
bool ReadHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_expand(png); // palette to colours, grey below 8 bits to 8, transparency to alpha
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

} // namespace

std::shared_ptr<TBitmapImage> DecodeIconPng(std::span<const std::uint8_t> data) {
    PngSource source{data};
    PngReader reader(source);
    if (!ReadHeader(reader.Png(), reader.Info())) {
        Invalid();
    }
    const png_uint_32 width = png_get_image_width(reader.Png(), reader.Info());
    const png_uint_32 height = png_get_image_height(reader.Png(), reader.Info());
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        png_get_rowbytes(reader.Png(), reader.Info()) != 4 * std::size_t{width}) {
        Invalid();
    }
    auto image = NewAlphaImage(static_cast<int>(width), static_cast<int>(height));
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = image->Row(static_cast<int>(y));
    }
    if (!ReadRows(reader.Png(), rows.data())) {
        Invalid();
    }
    return image;
}

} // namespace quarnel::icon
