// SPDX-License-Identifier: MIT
#include "pictures/formats/tiff/TiffSamples.h"

#include "imaging/Exceptions.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/LabColour.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/UnitFloat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace quarnel::tiff {

namespace {

constexpr ReaderMessages kSampleMessages("TIFF");

struct Layout {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint16_t Photometric = 0;
    std::uint16_t SamplesPerPixel = 1;
    std::uint16_t BitsPerSample = 1;
    std::uint16_t SampleFormat = SAMPLEFORMAT_UINT;
    std::uint16_t Planar = PLANARCONFIG_CONTIG;
    int Colours = 1;
    bool Lab = false;
    bool Cmyk = false;
    bool Alpha = false;
    bool Premultiplied = false;
};

Layout LayoutOf(TIFF* tiff) {
    Layout l;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &l.Width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &l.Height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &l.Photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &l.SamplesPerPixel);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &l.BitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &l.SampleFormat);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &l.Planar);
    l.Lab = l.Photometric == PHOTOMETRIC_CIELAB || l.Photometric == PHOTOMETRIC_ICCLAB;
    std::uint16_t inks = INKSET_CMYK;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inks);
    l.Cmyk =
        l.Photometric == PHOTOMETRIC_SEPARATED && inks == INKSET_CMYK && l.SamplesPerPixel >= 4;
    l.Colours = l.Cmyk ? 4 : l.Photometric == PHOTOMETRIC_RGB || l.Lab ? 3 : 1;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) != 0 && extraCount > 0 &&
        l.SamplesPerPixel > l.Colours) {
        l.Alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
        l.Premultiplied = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    return l;
}

bool SupportedSamples(const Layout& l) {
    switch (l.SampleFormat) {
    case SAMPLEFORMAT_UINT:
    case SAMPLEFORMAT_INT:
        return l.BitsPerSample >= 1 && l.BitsPerSample <= 32;
    case SAMPLEFORMAT_IEEEFP:
        return l.BitsPerSample == 16 || l.BitsPerSample == 32 || l.BitsPerSample == 64;
    default:
        return false;
    }
}

// What libtiff's RGBA routines already show as stored: unsigned 8 and 16 bits, and grey of 1, 2
// or 4 bits without alpha.
bool ReadByRgbaRoutines(const Layout& l) {
    if (l.SampleFormat != SAMPLEFORMAT_UINT) {
        return false;
    }
    const int bits = l.BitsPerSample;
    return bits == 8 || bits == 16 ||
           (l.Colours == 1 && !l.Alpha && (bits == 1 || bits == 2 || bits == 4));
}

// Sample index of a row, in host order as libtiff gives it; packed samples most significant bit
// first.
std::uint64_t RawSample(const std::uint8_t* row, std::size_t index, int bits) {
    switch (bits) {
    case 8:
        return row[index];
    case 16: {
        std::uint16_t value = 0;
        std::memcpy(&value, row + 2 * index, sizeof value);
        return value;
    }
    case 24: // in host order, as libtiff leaves it: little-endian here
        return row[3 * index] | std::uint64_t{row[3 * index + 1]} << 8 |
               std::uint64_t{row[3 * index + 2]} << 16;
    case 32: {
        std::uint32_t value = 0;
        std::memcpy(&value, row + 4 * index, sizeof value);
        return value;
    }
    case 64: {
        std::uint64_t value = 0;
        std::memcpy(&value, row + 8 * index, sizeof value);
        return value;
    }
    default:
        break;
    }
    std::uint64_t value = 0;
    std::size_t bit = index * static_cast<std::size_t>(bits);
    for (int i = 0; i < bits; ++i, ++bit) {
        value = value << 1 | ((row[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return value;
}

// IEEE half precision: sign, 5 exponent bits, 10 fraction bits.
double HalfFloat(std::uint16_t bits) {
    const int exponent = bits >> 10 & 0x1F;
    const int fraction = bits & 0x3FF;
    double value = 0;
    if (exponent == 0) {
        value = std::ldexp(fraction, -24);
    } else if (exponent == 31) {
        value = fraction == 0 ? HUGE_VAL : std::nan("");
    } else {
        value = std::ldexp(fraction + 1024, exponent - 25);
    }
    return (bits & 0x8000) != 0 ? -value : value;
}

// One sample scaled to 8 bits.
std::uint8_t Scaled(const Layout& l, std::uint64_t raw) {
    const int bits = l.BitsPerSample;
    if (l.SampleFormat == SAMPLEFORMAT_IEEEFP) {
        if (bits == 16) {
            return UnitFloatTo8(HalfFloat(static_cast<std::uint16_t>(raw)));
        }
        if (bits == 32) {
            float value = 0;
            const auto narrow = static_cast<std::uint32_t>(raw);
            std::memcpy(&value, &narrow, sizeof value);
            return UnitFloatTo8(value);
        }
        double value = 0;
        std::memcpy(&value, &raw, sizeof value);
        return UnitFloatTo8(value);
    }
    // Whole samples are 1 to 32 bits wide (the layout is refused otherwise).
    if (bits < 1 || bits > 32) {
        return 0;
    }
    const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
    if (l.SampleFormat == SAMPLEFORMAT_INT) {
        raw = (raw + (std::uint64_t{1} << (bits - 1))) & max; // two's complement, lowest first
    }
    return static_cast<std::uint8_t>((raw * 255 + max / 2) / max);
}

std::uint8_t Unpremultiplied(std::uint8_t channel, std::uint8_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

// Where sample s of a pixel goes: red, green and blue in their places (grey first, spread later),
// alpha last; other extra samples nowhere.
int Slot(const Layout& l, int sample) {
    if (sample < l.Colours) {
        return l.Colours == 3 ? 2 - sample : 0;
    }
    return sample == l.Colours && l.Alpha ? 3 : -1;
}

// Lab of 8 or 16 bits a sample, interleaved: libtiff's RGBA routines take its white for D65's.
bool ReadsAsLab(const Layout& l) {
    return l.Lab && l.SamplesPerPixel >= 3 && l.Planar == PLANARCONFIG_CONTIG &&
           l.SampleFormat == SAMPLEFORMAT_UINT && (l.BitsPerSample == 8 || l.BitsPerSample == 16);
}

LabToSrgb LabConversion(TIFF* tiff) {
    float* white = nullptr;
    if (TIFFGetFieldDefaulted(tiff, TIFFTAG_WHITEPOINT, &white) == 0 || white == nullptr) {
        return LabToSrgb(WhiteXyz{});
    }
    return LabToSrgb(WhiteOfChromaticity(white[0], white[1]));
}

// Each pixel's colour from its colour samples, alpha scaled after them, row by row.
template <typename PixelColour>
void ReadColourPixels(TIFF* tiff, const Layout& l, TBitmap& picture, PixelColour colourAt) {
    picture.NewImage(static_cast<int>(l.Width), static_cast<int>(l.Height),
                     l.Alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
    const std::size_t pixelBytes = l.Alpha ? 4 : 3;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize64(tiff)));
    for (std::uint32_t y = 0; y < l.Height; ++y) {
        if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) {
            throw EInvalidGraphic(kSampleMessages.Damaged());
        }
        std::uint8_t* out = picture.ScanLine(static_cast<int>(y));
        for (std::size_t x = 0; x < l.Width; ++x, out += pixelBytes) {
            const std::size_t first = x * l.SamplesPerPixel;
            const TColor c = colourAt(row.data(), first);
            out[0] = c.Blue;
            out[1] = c.Green;
            out[2] = c.Red;
            if (l.Alpha) {
                out[3] = Scaled(l, RawSample(row.data(), first + l.Colours, l.BitsPerSample));
            }
        }
    }
}

// L* of 0 to 100 over the whole range; a* and b* signed in CIE Lab, offset by 128 in ICC Lab;
// 16-bit a* and b* in 256ths.
void ReadLab(TIFF* tiff, const Layout& l, TBitmap& picture) {
    const LabToSrgb toSrgb = LabConversion(tiff);
    const int bits = l.BitsPerSample;
    const double lScale = 100.0 / ((1 << bits) - 1);
    const double abScale = bits == 16 ? 1.0 / 256 : 1.0;
    const auto chroma = [&](std::uint64_t raw) {
        const auto value = static_cast<double>(raw);
        if (l.Photometric == PHOTOMETRIC_ICCLAB) {
            return value * abScale - 128;
        }
        const double half = bits == 16 ? 32768 : 128;
        return (value >= half ? value - 2 * half : value) * abScale;
    };
    ReadColourPixels(tiff, l, picture, [&](const std::uint8_t* row, std::size_t first) {
        return toSrgb(static_cast<double>(RawSample(row, first, bits)) * lScale,
                      chroma(RawSample(row, first + 1, bits)),
                      chroma(RawSample(row, first + 2, bits)));
    });
}

// Inks of any depth but 8 bits, which the RGBA routines read, interleaved.
bool ReadsAsCmyk(const Layout& l) {
    return l.Cmyk && l.Planar == PLANARCONFIG_CONTIG && SupportedSamples(l) &&
           !(l.SampleFormat == SAMPLEFORMAT_UINT && l.BitsPerSample == 8);
}

// Each ink takes its share of the light that black leaves.
void ReadCmyk(TIFF* tiff, const Layout& l, TBitmap& picture) {
    const int bits = l.BitsPerSample;
    ReadColourPixels(tiff, l, picture, [&](const std::uint8_t* row, std::size_t first) {
        const unsigned light = 255u - Scaled(l, RawSample(row, first + 3, bits));
        const auto lit = [&](std::size_t ink) {
            const unsigned left = 255u - Scaled(l, RawSample(row, first + ink, bits));
            return static_cast<std::uint8_t>((left * light + 127) / 255);
        };
        return TColor{lit(0), lit(1), lit(2)};
    });
}

// Indices of 16 bits into a colour map of 65,536 entries (libtiff refuses the directory where the
// map is shorter), which the RGBA routines do not take.
bool ReadsAsPalette16(const Layout& l) {
    return l.Photometric == PHOTOMETRIC_PALETTE && l.BitsPerSample == 16 &&
           l.SampleFormat == SAMPLEFORMAT_UINT &&
           (l.SamplesPerPixel == 1 || l.Planar == PLANARCONFIG_CONTIG);
}

void ReadPalette16(TIFF* tiff, const Layout& l, TBitmap& picture) {
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) == 0) {
        throw EInvalidGraphic(kSampleMessages.Invalid());
    }
    constexpr std::size_t kEntries = 65536;
    // Some writers put 8-bit colours in the map: where none is above 255, they are taken as such.
    const bool eightBit = std::all_of(red, red + kEntries, [](auto v) { return v < 256; }) &&
                          std::all_of(green, green + kEntries, [](auto v) { return v < 256; }) &&
                          std::all_of(blue, blue + kEntries, [](auto v) { return v < 256; });
    const int shift = eightBit ? 0 : 8;
    ReadColourPixels(tiff, l, picture, [&](const std::uint8_t* row, std::size_t first) {
        const auto i = static_cast<std::size_t>(RawSample(row, first, 16));
        return TColor{static_cast<std::uint8_t>(red[i] >> shift),
                      static_cast<std::uint8_t>(green[i] >> shift),
                      static_cast<std::uint8_t>(blue[i] >> shift)};
    });
}

} // namespace

bool ReadsAnySamples(TIFF* tiff) {
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    const Layout l = LayoutOf(tiff);
    const bool colours = l.Photometric == PHOTOMETRIC_MINISBLACK ||
                         l.Photometric == PHOTOMETRIC_MINISWHITE ||
                         (l.Photometric == PHOTOMETRIC_RGB && l.SamplesPerPixel >= 3);
    return TIFFIsTiled(tiff) == 0 && orientation == ORIENTATION_TOPLEFT && l.Width > 0 &&
           l.Height > 0 &&
           (ReadsAsLab(l) || ReadsAsPalette16(l) || ReadsAsCmyk(l) ||
            (colours && SupportedSamples(l) && !ReadByRgbaRoutines(l)));
}

void ReadAnySamples(TIFF* tiff, TBitmap& picture) {
    const Layout l = LayoutOf(tiff);
    if (ReadsAsLab(l)) {
        ReadLab(tiff, l, picture);
        return;
    }
    if (ReadsAsPalette16(l)) {
        ReadPalette16(tiff, l, picture);
        return;
    }
    if (ReadsAsCmyk(l)) {
        ReadCmyk(tiff, l, picture);
        return;
    }
    const bool grey = l.Colours == 1;
    picture.NewImage(static_cast<int>(l.Width), static_cast<int>(l.Height),
                     l.Alpha ? TPixelFormat::pf32bit
                     : grey  ? TPixelFormat::pf8bit
                             : TPixelFormat::pf24bit);
    const std::size_t pixelBytes = l.Alpha ? 4 : grey ? 1 : 3;
    const bool contig = l.Planar == PLANARCONFIG_CONTIG;
    const int planes = contig ? 1 : l.SamplesPerPixel;
    const int samplesInRow = contig ? l.SamplesPerPixel : 1;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize64(tiff)));
    // Plane by plane: libtiff decodes each plane's strips in order.
    for (int plane = 0; plane < planes; ++plane) {
        for (std::uint32_t y = 0; y < l.Height; ++y) {
            if (TIFFReadScanline(tiff, row.data(), y, static_cast<std::uint16_t>(plane)) < 0) {
                throw EInvalidGraphic(kSampleMessages.Damaged());
            }
            std::uint8_t* out = picture.ScanLine(static_cast<int>(y));
            for (int s = 0; s < samplesInRow; ++s) {
                const int slot = Slot(l, contig ? s : plane);
                if (slot < 0) {
                    continue;
                }
                for (std::size_t x = 0; x < l.Width; ++x) {
                    std::uint8_t value =
                        Scaled(l, RawSample(row.data(), x * samplesInRow + s, l.BitsPerSample));
                    if (slot != 3 && l.Photometric == PHOTOMETRIC_MINISWHITE) {
                        value = static_cast<std::uint8_t>(255 - value);
                    }
                    out[x * pixelBytes + slot] = value;
                }
            }
        }
    }
    if ((grey && l.Alpha) || l.Premultiplied) {
        for (std::uint32_t y = 0; y < l.Height; ++y) {
            std::uint8_t* pixel = picture.ScanLine(static_cast<int>(y));
            for (std::size_t x = 0; x < l.Width; ++x, pixel += 4) {
                if (grey) {
                    pixel[1] = pixel[2] = pixel[0];
                }
                if (l.Premultiplied) {
                    for (int c = 0; c < 3; ++c) {
                        pixel[c] = Unpremultiplied(pixel[c], pixel[3]);
                    }
                }
            }
        }
    }
    if (grey && !l.Alpha) {
        picture.SetColors(GreyPalette(256));
    }
}

} // namespace quarnel::tiff
