// SPDX-License-Identifier: MIT
#include "pictures/formats/tiff/TIFFGraphic.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/tiff/TiffMemoryFile.h"

#include <cstdarg>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TTIFFGraphic, &TBitmap::Class);

namespace tiff {
namespace {

constexpr ReaderMessages kMessages("TIFF");

constexpr tmsize_t kMaxLibraryAllocation = tmsize_t{256} << 20;

int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffClose>;

TiffHandle Open(TiffMemoryFile& file) {
    // Messages that reach libtiff's process-wide printers are dropped too.
    static std::once_flag silenced;
    std::call_once(silenced, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, IgnoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreMessage, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibraryAllocation);
    TiffHandle tiff(OpenTiffInMemory(file, options));
    TIFFOpenOptionsFree(options);
    if (!tiff) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    return tiff;
}

// libtiff's RGBA reader for one image, ended in every case.
class RgbaImage {
public:
    explicit RgbaImage(TIFF* tiff) {
        char message[1024] = {};
        if (TIFFRGBAImageOK(tiff, message) == 0) {
            throw EInvalidGraphic(kMessages.Unsupported("image format"));
        }
        if (TIFFRGBAImageBegin(&image_, tiff, 1, message) == 0) {
            throw EInvalidGraphic(kMessages.Invalid());
        }
        // libtiff turns a picture only by flipping rows and columns, which cannot show
        // orientations 5 to 8: the rows come as stored and are turned while they are copied.
        image_.req_orientation = image_.orientation;
    }
    ~RgbaImage() { TIFFRGBAImageEnd(&image_); }
    RgbaImage(const RgbaImage&) = delete;
    RgbaImage& operator=(const RgbaImage&) = delete;

    TIFFRGBAImage& operator*() { return image_; }
    TIFFRGBAImage* operator->() { return &image_; }

private:
    TIFFRGBAImage image_{};
};

// The layouts whose samples these routines put into the raster as stored, instead of libtiff's
// own routines: unassociated alpha, which those premultiply into 8 bits (or drop, for 16-bit grey)
// beyond what any division restores, and grey of 8 or 16 bits, whose tiles cut off at the right
// edge they misplace when a pixel takes more than one byte.
bool TakesStoredSamples(const TIFFRGBAImage& image) {
    const bool grey =
        image.photometric == PHOTOMETRIC_MINISBLACK || image.photometric == PHOTOMETRIC_MINISWHITE;
    const bool straightRgb =
        image.photometric == PHOTOMETRIC_RGB && image.alpha == EXTRASAMPLE_UNASSALPHA;
    return (image.bitspersample == 8 || image.bitspersample == 16) && (grey || straightRgb);
}

int ColourSamples(const TIFFRGBAImage& image) {
    return image.photometric == PHOTOMETRIC_RGB ? 3 : 1;
}

// The alpha sample follows the colour ones; a file may name it without holding it.
bool HoldsAlpha(const TIFFRGBAImage& image) {
    return image.alpha != 0 && image.samplesperpixel > ColourSamples(image);
}

std::uint32_t Reduced(const unsigned char* sample, int bytes) {
    if (bytes == 1) {
        return *sample;
    }
    std::uint16_t value = 0; // in host order after decoding
    std::memcpy(&value, sample, sizeof value);
    return (value + 128u) / 257u; // as libtiff reduces 16-bit colours
}

// Without an alpha sample the pixel is opaque.
std::uint32_t StoredPixel(const TIFFRGBAImage& image, const unsigned char* red,
                          const unsigned char* green, const unsigned char* blue,
                          const unsigned char* alpha) {
    const int bytes = image.bitspersample / 8;
    const auto colour = [&](const unsigned char* sample) {
        const std::uint32_t value = Reduced(sample, bytes);
        return image.photometric == PHOTOMETRIC_MINISWHITE ? 255 - value : value;
    };
    const std::uint32_t opacity = alpha != nullptr ? Reduced(alpha, bytes) : 255;
    return colour(red) | colour(green) << 8 | colour(blue) << 16 | opacity << 24;
}

// The skews follow libtiff's own put routines: fromSkew counts pixels, toSkew raster entries.
void PutStoredContig(TIFFRGBAImage* image, std::uint32_t* out, std::uint32_t, std::uint32_t,
                     std::uint32_t width, std::uint32_t rows, std::int32_t fromSkew,
                     std::int32_t toSkew, unsigned char* in) {
    const int bytes = image->bitspersample / 8;
    const std::ptrdiff_t pixelBytes = std::ptrdiff_t{image->samplesperpixel} * bytes;
    const std::ptrdiff_t green = ColourSamples(*image) == 3 ? bytes : 0;
    const std::ptrdiff_t alpha = std::ptrdiff_t{ColourSamples(*image)} * bytes;
    const bool holdsAlpha = HoldsAlpha(*image);
    for (; rows > 0; --rows) {
        for (std::uint32_t x = 0; x < width; ++x, in += pixelBytes) {
            *out++ = StoredPixel(*image, in, in + green, in + 2 * green,
                                 holdsAlpha ? in + alpha : nullptr);
        }
        in += fromSkew * pixelBytes;
        out += toSkew;
    }
}

// Grey comes as the same plane three times; alpha is null without an alpha plane.
void PutStoredSeparate(TIFFRGBAImage* image, std::uint32_t* out, std::uint32_t, std::uint32_t,
                       std::uint32_t width, std::uint32_t rows, std::int32_t fromSkew,
                       std::int32_t toSkew, unsigned char* red, unsigned char* green,
                       unsigned char* blue, unsigned char* alpha) {
    const int bytes = image->bitspersample / 8;
    std::ptrdiff_t at = 0;
    for (; rows > 0; --rows) {
        for (std::uint32_t x = 0; x < width; ++x, at += bytes) {
            *out++ = StoredPixel(*image, red + at, green + at, blue + at,
                                 alpha != nullptr ? alpha + at : nullptr);
        }
        at += std::ptrdiff_t{fromSkew} * bytes;
        out += toSkew;
    }
}

std::uint8_t Unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    const std::uint32_t value = (channel * 255 + alpha / 2) / alpha;
    return static_cast<std::uint8_t>(value > 255 ? 255 : value);
}

std::uint32_t Packed(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return std::uint32_t{red} | std::uint32_t{green} << 8 | std::uint32_t{blue} << 16;
}

// How the raster, rows as stored, is walked to show the picture upright: the raster index of the
// top-left pixel shown and the steps to the next pixel right and down. The Orientation tag (274)
// names the sides of the picture seen where the 0th row and the 0th column lie.
struct RasterWalk {
    std::int64_t Start;
    std::int64_t Right;
    std::int64_t Down;
};

bool Transposed(std::uint16_t orientation) {
    return orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT;
}

RasterWalk UprightWalk(std::uint16_t orientation, std::int64_t width, std::int64_t height) {
    const std::int64_t lastColumn = width - 1;
    const std::int64_t lastRow = (height - 1) * width;
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
        return {lastColumn, -1, width};
    case ORIENTATION_BOTRIGHT:
        return {lastRow + lastColumn, -1, -width};
    case ORIENTATION_BOTLEFT:
        return {lastRow, 1, -width};
    case ORIENTATION_LEFTTOP:
        return {0, width, 1};
    case ORIENTATION_RIGHTTOP:
        return {lastRow, -width, 1};
    case ORIENTATION_RIGHTBOT:
        return {lastRow + lastColumn, -width, -1};
    case ORIENTATION_LEFTBOT:
        return {lastColumn, width, -1};
    default:
        return {0, 1, width};
    }
}

// The raster holds rows of packed R, G, B, A (red lowest) as stored, top row first.
void FillBitmap(TBitmap& bitmap, TIFFRGBAImage& image, const std::uint32_t* raster) {
    const bool transposed = Transposed(image.orientation);
    const int width = static_cast<int>(transposed ? image.height : image.width);
    const int height = static_cast<int>(transposed ? image.width : image.height);
    const RasterWalk walk = UprightWalk(image.orientation, image.width, image.height);
    const bool grey = (image.photometric == PHOTOMETRIC_MINISBLACK ||
                       image.photometric == PHOTOMETRIC_MINISWHITE) &&
                      image.samplesperpixel == 1;
    const bool palette = image.photometric == PHOTOMETRIC_PALETTE && image.samplesperpixel == 1;

    if (image.alpha != 0) {
        bitmap.NewImage(width, height, TPixelFormat::pf32bit);
    } else if (grey || palette) {
        bitmap.NewImage(width, height, TPixelFormat::pf8bit);
    } else {
        bitmap.NewImage(width, height, TPixelFormat::pf24bit);
    }

    std::unordered_map<std::uint32_t, std::uint8_t> paletteIndex;
    if (grey) {
        bitmap.SetColors(GreyPalette(256));
    } else if (palette) {
        // After TIFFRGBAImageBegin the colour map holds 8-bit values.
        const int count = 1 << image.bitspersample;
        std::vector<TRGBQuad> colors(static_cast<std::size_t>(count));
        for (int i = count - 1; i >= 0; --i) {
            const auto red = static_cast<std::uint8_t>(image.redcmap[i]);
            const auto green = static_cast<std::uint8_t>(image.greencmap[i]);
            const auto blue = static_cast<std::uint8_t>(image.bluecmap[i]);
            colors[static_cast<std::size_t>(i)] = {blue, green, red, 0};
            paletteIndex[Packed(red, green, blue)] = static_cast<std::uint8_t>(i);
        }
        bitmap.SetColors(std::move(colors));
    }

    // Associated alpha comes premultiplied, as stored; the picture keeps straight alpha.
    const bool premultiplied = image.alpha == EXTRASAMPLE_ASSOCALPHA;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* source = raster + walk.Start + y * walk.Down;
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = source[x * walk.Right];
            const auto red = static_cast<std::uint8_t>(TIFFGetR(pixel));
            const auto green = static_cast<std::uint8_t>(TIFFGetG(pixel));
            const auto blue = static_cast<std::uint8_t>(TIFFGetB(pixel));
            if (image.alpha != 0) {
                const std::uint32_t alpha = TIFFGetA(pixel);
                std::uint8_t* out = row + std::size_t{4} * x;
                out[0] = premultiplied ? Unpremultiply(blue, alpha) : blue;
                out[1] = premultiplied ? Unpremultiply(green, alpha) : green;
                out[2] = premultiplied ? Unpremultiply(red, alpha) : red;
                out[3] = static_cast<std::uint8_t>(alpha);
            } else if (grey) {
                row[x] = red;
            } else if (palette) {
                const auto found = paletteIndex.find(Packed(red, green, blue));
                row[x] = found == paletteIndex.end() ? 0 : found->second;
            } else {
                std::uint8_t* out = row + std::size_t{3} * x;
                out[0] = blue;
                out[1] = green;
                out[2] = red;
            }
        }
    }
}

} // namespace
} // namespace tiff

void TTIFFGraphic::LoadFromStream(TStream& stream) {
    using namespace tiff;
    const std::vector<std::uint8_t> bytes = stream.ReadRest();
    TiffMemoryFile file{bytes, 0};
    const TiffHandle tiff = Open(file);
    RgbaImage image(tiff.get());
    if (TakesStoredSamples(*image)) {
        if (image->isContig != 0) {
            image->put.contig = PutStoredContig;
        } else {
            image->put.separate = PutStoredSeparate;
        }
    }

    if (image->width == 0 || image->height == 0) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    // The RGBA raster is the largest block this reader allocates.
    CheckPictureSize(image->width, image->height, 32, bytes.size(), kMessages.TooLarge());
    const std::uint64_t pixels = std::uint64_t{image->width} * image->height;

    TPixelBuffer raster = TPixelBuffer::Zeroed(pixels * sizeof(std::uint32_t));
    auto* pixelsOut = reinterpret_cast<std::uint32_t*>(raster.Data.get());
    if (TIFFRGBAImageGet(&*image, pixelsOut, image->width, image->height) == 0) {
        throw EInvalidGraphic(kMessages.Damaged());
    }

    TBitmap result;
    FillBitmap(result, *image, pixelsOut);
    TBitmap::operator=(result);
}

} // namespace quarnel
