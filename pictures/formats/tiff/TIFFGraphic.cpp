// SPDX-License-Identifier: MIT
#include "pictures/formats/tiff/TIFFGraphic.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/tiff/RedBlueSwap.h"
#include "pictures/formats/tiff/TiffSamples.h"
#include "pictures/formats/tiff/TiffStreamFile.h"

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

TiffHandle Open(TiffStreamFile& file) {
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
    TiffHandle tiff(OpenTiffStream(file, options));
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
// beyond what any division restores, grey of 8 or 16 bits, whose tiles cut off at the right edge
// they misplace when a pixel takes more than one byte, and RGB with an extra sample that is not
// alpha.
bool TakesStoredSamples(const TIFFRGBAImage& image) {
    const bool grey =
        image.photometric == PHOTOMETRIC_MINISBLACK || image.photometric == PHOTOMETRIC_MINISWHITE;
    const bool straightRgb =
        image.photometric == PHOTOMETRIC_RGB &&
        (image.alpha == EXTRASAMPLE_UNASSALPHA || (image.alpha == 0 && image.samplesperpixel > 3));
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
std::uint32_t Opacity(const unsigned char* alpha, int bytes) {
    return alpha != nullptr ? Reduced(alpha, bytes) : 255;
}

std::uint32_t StoredPixel(const TIFFRGBAImage& image, const unsigned char* red,
                          const unsigned char* green, const unsigned char* blue,
                          std::uint32_t opacity) {
    const int bytes = image.bitspersample / 8;
    const auto colour = [&](const unsigned char* sample) {
        const std::uint32_t value = Reduced(sample, bytes);
        return image.photometric == PHOTOMETRIC_MINISWHITE ? 255 - value : value;
    };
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
                                 holdsAlpha ? Reduced(in + alpha, bytes) : 255);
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
                                 Opacity(alpha != nullptr ? alpha + at : nullptr, bytes));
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

bool Transposed(std::uint16_t orientation) {
    return orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT;
}

// Where the stored pixels go in the upright picture: the address of the stored top-left pixel and
// the steps to the next stored pixel right and down. The Orientation tag (274) names the sides of
// the picture seen where the 0th row and the 0th column lie.
struct StoredWalk {
    std::uint8_t* Start;
    std::ptrdiff_t Right;
    std::ptrdiff_t Down;
};

StoredWalk UprightPlaces(TBitmap& bitmap, std::uint16_t orientation, std::ptrdiff_t pixelBytes) {
    std::uint8_t* top = bitmap.ScanLine(0);
    const auto rowBytes = static_cast<std::ptrdiff_t>(bitmap.Image()->RowBytes);
    const std::ptrdiff_t lastX = (bitmap.Width() - 1) * pixelBytes;
    const std::ptrdiff_t lastY = (bitmap.Height() - 1) * rowBytes;
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
        return {top + lastX, -pixelBytes, rowBytes};
    case ORIENTATION_BOTRIGHT:
        return {top + lastY + lastX, -pixelBytes, -rowBytes};
    case ORIENTATION_BOTLEFT:
        return {top + lastY, pixelBytes, -rowBytes};
    case ORIENTATION_LEFTTOP:
        return {top, rowBytes, pixelBytes};
    case ORIENTATION_RIGHTTOP:
        return {top + lastX, rowBytes, -pixelBytes};
    case ORIENTATION_RIGHTBOT:
        return {top + lastY + lastX, -rowBytes, -pixelBytes};
    case ORIENTATION_LEFTBOT:
        return {top + lastY, -rowBytes, pixelBytes};
    default:
        return {top, pixelBytes, rowBytes};
    }
}

// The picture for the image: grey and palette images 8-bit with their colours, images with alpha
// 32-bit, the rest 24-bit. Fills the index of each palette colour.
void NewPicture(TBitmap& bitmap, const TIFFRGBAImage& image,
                std::unordered_map<std::uint32_t, std::uint8_t>& paletteIndex) {
    const bool transposed = Transposed(image.orientation);
    const int width = static_cast<int>(transposed ? image.height : image.width);
    const int height = static_cast<int>(transposed ? image.width : image.height);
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
}

// A band of stored rows from the RGBA raster (packed R, G, B, A, red lowest) into their upright
// places.
void PutBand(const StoredWalk& walk, const TIFFRGBAImage& image, std::uint32_t firstRow,
             std::uint32_t rows, const std::uint32_t* raster,
             const std::unordered_map<std::uint32_t, std::uint8_t>& paletteIndex, int pixelBytes) {
    // Associated alpha comes premultiplied, as stored; the picture keeps straight alpha.
    const bool premultiplied = image.alpha == EXTRASAMPLE_ASSOCALPHA;
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::uint8_t* out = walk.Start + (firstRow + r) * walk.Down;
        const std::uint32_t* source = raster + std::size_t{r} * image.width;
        for (std::uint32_t c = 0; c < image.width; ++c, out += walk.Right) {
            const std::uint32_t pixel = source[c];
            const auto red = static_cast<std::uint8_t>(TIFFGetR(pixel));
            const auto green = static_cast<std::uint8_t>(TIFFGetG(pixel));
            const auto blue = static_cast<std::uint8_t>(TIFFGetB(pixel));
            if (pixelBytes == 4) {
                const std::uint32_t alpha = TIFFGetA(pixel);
                out[0] = premultiplied ? Unpremultiply(blue, alpha) : blue;
                out[1] = premultiplied ? Unpremultiply(green, alpha) : green;
                out[2] = premultiplied ? Unpremultiply(red, alpha) : red;
                out[3] = static_cast<std::uint8_t>(alpha);
            } else if (pixelBytes == 3) {
                out[0] = blue;
                out[1] = green;
                out[2] = red;
            } else if (paletteIndex.empty()) {
                out[0] = red; // grey
            } else {
                const auto found = paletteIndex.find(Packed(red, green, blue));
                out[0] = found == paletteIndex.end() ? 0 : found->second;
            }
        }
    }
}

// The rows a strip or a row of tiles holds: libtiff's RGBA routines decode a band of them at a
// time into a raster of that many rows.
std::uint32_t BandRows(TIFF* tiff, std::uint32_t height) {
    std::uint32_t rows = 0;
    if (TIFFIsTiled(tiff) != 0) {
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    }
    return rows == 0 || rows > height ? height : rows;
}

// Any layout libtiff turns into RGBA, a band of rows at a time.
void ReadThroughRgba(TIFF* tiff, RgbaImage& image, TBitmap& picture) {
    std::unordered_map<std::uint32_t, std::uint8_t> paletteIndex;
    NewPicture(picture, *image, paletteIndex);
    const int pixelBytes = picture.Image()->BitCount / 8;
    const StoredWalk walk = UprightPlaces(picture, image->orientation, pixelBytes);
    const std::uint32_t bandRows = BandRows(tiff, image->height);
    TPixelBuffer raster =
        TPixelBuffer::Zeroed(std::size_t{image->width} * bandRows * sizeof(std::uint32_t));
    auto* band = reinterpret_cast<std::uint32_t*>(raster.Data.get());
    for (std::uint32_t row = 0; row < image->height; row += bandRows) {
        const std::uint32_t rows = std::min(bandRows, image->height - row);
        image->row_offset = static_cast<int>(row);
        if (TIFFRGBAImageGet(&*image, band, image->width, rows) == 0) {
            throw EInvalidGraphic(kMessages.Damaged());
        }
        PutBand(walk, *image, row, rows, band, paletteIndex, pixelBytes);
    }
}

// Eight-bit RGB or black-is-zero grey in strips, stored upright: each row decoded by libtiff's
// scanline interface straight into the picture's row.
bool ReadsRowByRow(TIFF* tiff, const TIFFRGBAImage& image) {
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const bool rgb = image.photometric == PHOTOMETRIC_RGB && image.samplesperpixel == 3;
    const bool grey = image.photometric == PHOTOMETRIC_MINISBLACK && image.samplesperpixel == 1;
    return TIFFIsTiled(tiff) == 0 && image.isContig != 0 && image.bitspersample == 8 &&
           image.orientation == ORIENTATION_TOPLEFT && (rgb || grey) &&
           compression != COMPRESSION_JPEG && compression != COMPRESSION_OJPEG;
}

// How many bytes of whole strips are read with one read of the file: each read is a system call,
// dear on virtual machines, and a MiB of rows still lies in the cache for the colour swap.
constexpr std::uint64_t kReadTogether = std::uint64_t{1} << 20;

// Reads the whole uncompressed strips from strip on that follow one another in the file, up to
// kReadTogether bytes and the end of the file, into rows; returns how many. None when the first is
// short or lies past the end of the file: libtiff reads that one, and says what is wrong.
std::uint32_t ReadAdjoiningStrips(TIFF* tiff, std::uint32_t strip, std::uint32_t wholeStrips,
                                  std::uint64_t stripBytes, std::uint8_t* rows) {
    const TiffStreamFile& file = *static_cast<TiffStreamFile*>(TIFFClientdata(tiff));
    const std::uint64_t fileBytes = file.Stream.Size() - file.Start;
    const std::uint64_t offset = TIFFGetStrileOffset(tiff, strip);
    const std::uint64_t most = std::max(kReadTogether, stripBytes);
    std::uint32_t count = 0;
    while (strip + count < wholeStrips && (count + 1) * stripBytes <= most && offset <= fileBytes &&
           (count + 1) * stripBytes <= fileBytes - offset &&
           TIFFGetStrileOffset(tiff, strip + count) == offset + count * stripBytes &&
           TIFFGetStrileByteCount(tiff, strip + count) >= stripBytes) {
        ++count;
    }
    if (count != 0) {
        file.Stream.Seek(file.Start + offset);
        file.Stream.ReadBuffer(rows, static_cast<std::size_t>(count * stripBytes));
    }
    return count;
}

// Uncompressed strips are read from the file straight into the picture's rows where those lie end
// to end as in the file, without padding, several strips at a time where they follow one another.
// The rest go row by row: libtiff then reads a long compressed strip a piece at a time instead of
// holding it whole.
void ReadRowByRow(TIFF* tiff, const TIFFRGBAImage& image, TBitmap& picture) {
    const bool rgb = image.samplesperpixel == 3;
    picture.NewImage(static_cast<int>(image.width), static_cast<int>(image.height),
                     rgb ? TPixelFormat::pf24bit : TPixelFormat::pf8bit);
    if (!rgb) {
        picture.SetColors(GreyPalette(256));
    }
    const std::size_t rowBytes = std::size_t{image.width} * image.samplesperpixel;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &fillOrder);
    const bool stripsInRows =
        compression == COMPRESSION_NONE && rowBytes == picture.Image()->RowBytes;
    const std::uint32_t bandRows = stripsInRows ? BandRows(tiff, image.height) : 1;
    // Samples stored with their bits reversed libtiff turns around.
    const std::uint32_t readTogether =
        stripsInRows && fillOrder == FILLORDER_MSB2LSB ? image.height / bandRows : 0;
    for (std::uint32_t y = 0; y < image.height;) {
        std::uint8_t* first = picture.ScanLine(static_cast<int>(y));
        const std::uint32_t strip = y / bandRows;
        std::uint32_t rows =
            bandRows * ReadAdjoiningStrips(tiff, strip, readTogether, bandRows * rowBytes, first);
        if (rows == 0) {
            rows = std::min(bandRows, image.height - y);
            const auto bytes = static_cast<tmsize_t>(rows * rowBytes);
            const bool read = stripsInRows
                                  ? TIFFReadEncodedStrip(tiff, strip, first, bytes) == bytes
                                  : TIFFReadScanline(tiff, first, y, 0) >= 0;
            if (!read) {
                throw EInvalidGraphic(kMessages.Damaged());
            }
        }
        if (rgb) {
            SwapRedAndBlue(first, std::size_t{rows} * image.width);
        }
        y += rows;
    }
}

// The most bytes of decoded samples one byte of the file can hold under the compression: a
// PackBits run gives 128 bytes for 2, an LZW code of 9 bits or more at most 4,096 bytes, and a
// fax code of one bit may end a whole line of pixels.
std::uint64_t MostBytesPerFileByte(TIFF* tiff, std::uint32_t width) {
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        return 64;
    case COMPRESSION_LZW:
        return 4096 * 8 / 9 + 1;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        return 8 * ((std::uint64_t{width} + 7) / 8);
    default:
        return kMaxBytesPerFileByte;
    }
}

// A picture the file could not describe is refused before anything is allocated: its decoded
// samples must fit what the file's bytes expand to under its compression.
void CheckDescribable(TIFF* tiff, std::uint64_t fileBytes) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t samples = 1;
    std::uint16_t bits = 1;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    if (width == 0 || height == 0) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const std::uint64_t decoded = (std::uint64_t{width} * samples * bits + 7) / 8 * height;
    const std::uint64_t expansion = MostBytesPerFileByte(tiff, width);
    const bool fewPixels = height <= kMaxPicturePixels / width;
    const bool describable =
        decoded <= kPixelBytesAllowance || (decoded - kPixelBytesAllowance) / expansion < fileBytes;
    if (!fewPixels || !describable) {
        throw EInvalidGraphic(kMessages.TooLarge());
    }
}

} // namespace
} // namespace tiff

namespace tiff {
namespace {

// libtiff takes an unspecified extra sample after RGB for associated alpha; it is other data, and
// the picture shows opaque, as stored.
bool ExtraSampleUnspecified(TIFF* tiff) {
    std::uint16_t count = 0;
    std::uint16_t* kinds = nullptr;
    return TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) != 0 && count > 0 &&
           kinds[0] == EXTRASAMPLE_UNSPECIFIED;
}

// The first image's layout, checked, from an open file.
void Prepare(RgbaImage& image) {
    if (ExtraSampleUnspecified(image->tif) && image->alpha != 0) {
        const std::uint16_t taken = image->alpha;
        image->alpha = 0;
        // libtiff's routines for separate planes, chosen for alpha, would then be handed no alpha
        // plane: unless these routines take the samples, the extra one stays alpha.
        if (image->isContig == 0 && !TakesStoredSamples(*image)) {
            image->alpha = taken;
        }
    }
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
}

} // namespace
} // namespace tiff

void TTIFFGraphic::LoadFromStream(TStream& stream) {
    using namespace tiff;
    const std::uint64_t start = stream.Position();
    const std::uint64_t fileBytes = stream.Remaining();
    TBitmap result;
    {
        TiffStreamFile file{stream, start, {}};
        const TiffHandle tiff = Open(file);
        CheckDescribable(tiff.get(), fileBytes);
        if (ReadsAnySamples(tiff.get())) {
            ReadAnySamples(tiff.get(), result);
            TBitmap::operator=(result);
            return;
        }
        RgbaImage image(tiff.get());
        Prepare(image);
        if (ReadsRowByRow(tiff.get(), *image)) {
            ReadRowByRow(tiff.get(), *image, result);
            TBitmap::operator=(result);
            return;
        }
    }
    // libtiff's RGBA routines read the other layouts, from the file in memory: they read strips
    // and tiles whose stored sizes are off (as some writers give them) only through a mapping.
    stream.Seek(start);
    TPixelBuffer bytes = TPixelBuffer::Zeroed(static_cast<std::size_t>(fileBytes));
    stream.ReadBuffer(bytes.Data.get(), bytes.Size);
    TiffStreamFile file{stream, start, {bytes.Data.get(), bytes.Size}};
    const TiffHandle tiff = Open(file);
    RgbaImage image(tiff.get());
    Prepare(image);
    ReadThroughRgba(tiff.get(), image, result);
    TBitmap::operator=(result);
}

} // namespace quarnel
