// SPDX-License-Identifier: MIT
#include "tests/support/formats/TiffWriter.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace quarnel::test {

namespace {

struct Buffer {
    std::vector<std::uint8_t> Bytes;
    std::uint64_t Position = 0;
};

Buffer& BufferOf(thandle_t handle) {
    return *static_cast<Buffer*>(handle);
}

tmsize_t Read(thandle_t handle, void* data, tmsize_t size) {
    Buffer& buffer = BufferOf(handle);
    if (buffer.Position >= buffer.Bytes.size()) {
        return 0;
    }
    const auto count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size),
                                               buffer.Bytes.size() - buffer.Position);
    std::memcpy(data, buffer.Bytes.data() + buffer.Position, count);
    buffer.Position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t Write(thandle_t handle, void* data, tmsize_t size) {
    Buffer& buffer = BufferOf(handle);
    const auto end = buffer.Position + static_cast<std::uint64_t>(size);
    if (end > buffer.Bytes.size()) {
        buffer.Bytes.resize(end);
    }
    std::memcpy(buffer.Bytes.data() + buffer.Position, data, static_cast<std::size_t>(size));
    buffer.Position = end;
    return size;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    Buffer& buffer = BufferOf(handle);
    const std::uint64_t base = whence == SEEK_CUR   ? buffer.Position
                               : whence == SEEK_END ? buffer.Bytes.size()
                                                    : 0;
    buffer.Position = base + offset;
    return buffer.Position;
}

int Close(thandle_t) {
    return 0;
}
toff_t Size(thandle_t handle) {
    return BufferOf(handle).Bytes.size();
}
int Map(thandle_t, void**, toff_t*) {
    return 0;
}
void Unmap(thandle_t, void*, toff_t) {}

// Packs samples MSB first, 16-bit samples in host order as libtiff expects them.
class BitPacker {
public:
    BitPacker(std::vector<std::uint8_t>& out, int bits) : out_(out), bits_(bits) {}
    void Put(std::uint32_t value) {
        if (bits_ == 16) {
            const auto sample = static_cast<std::uint16_t>(value);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&sample);
            out_.insert(out_.end(), bytes, bytes + 2);
            return;
        }
        for (int bit = bits_ - 1; bit >= 0; --bit) {
            if (used_ == 0) {
                out_.push_back(0);
            }
            out_.back() =
                static_cast<std::uint8_t>(out_.back() | ((value >> bit) & 1) << (7 - used_));
            used_ = (used_ + 1) % 8;
        }
    }
    void EndRow() { used_ = 0; }

private:
    std::vector<std::uint8_t>& out_;
    int bits_;
    int used_ = 0;
};

// One row of x0..x0+count pixels of the given samples (all of them for chunky data, one plane
// otherwise); pixels past the picture's width are zero.
std::vector<std::uint8_t> PackRow(const TiffLayout& layout, int width, int y, int x0, int count,
                                  int firstSample, int sampleCount, const TiffSamples& samples) {
    std::vector<std::uint8_t> row;
    BitPacker packer(row, layout.BitsPerSample);
    for (int x = x0; x < x0 + count; ++x) {
        for (int c = firstSample; c < firstSample + sampleCount; ++c) {
            packer.Put(x < width ? samples(x, y, c) : 0);
        }
    }
    packer.EndRow();
    return row;
}

void CheckTiff(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("TIFF writer: ") + what);
    }
}

} // namespace

std::vector<std::uint8_t> WriteTiff(const TiffLayout& layout, int width, int height,
                                    const TiffSamples& samples) {
    Buffer buffer;
    TIFF* tiff =
        TIFFClientOpen("fixture", "w", &buffer, Read, Write, Seek, Close, Size, Map, Unmap);
    CheckTiff(tiff != nullptr, "open");
    const bool separate = layout.Planar == PLANARCONFIG_SEPARATE;
    const int planes = separate ? layout.SamplesPerPixel : 1;
    const int perPlane = separate ? 1 : layout.SamplesPerPixel;

    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.BitsPerSample);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.SamplesPerPixel);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.Planar);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.Compression);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.Photometric);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, layout.Orientation);
    if (layout.Compression == COMPRESSION_JPEG) {
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 95);
        if (layout.Photometric == PHOTOMETRIC_YCBCR) {
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        }
    }
    if (layout.ExtraSample) {
        const std::uint16_t extra[] = {*layout.ExtraSample};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (layout.WhitePoint.size() == 2) {
        TIFFSetField(tiff, TIFFTAG_WHITEPOINT, layout.WhitePoint.data());
    }
    if (!layout.ColorMap.empty()) {
        const std::size_t n = layout.ColorMap.size() / 3;
        TIFFSetField(tiff, TIFFTAG_COLORMAP, layout.ColorMap.data(), layout.ColorMap.data() + n,
                     layout.ColorMap.data() + 2 * n);
    }

    if (layout.Tile != 0) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, layout.Tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, layout.Tile);
        const int tile = static_cast<int>(layout.Tile);
        for (int plane = 0; plane < planes; ++plane) {
            for (int ty = 0; ty < height; ty += tile) {
                for (int tx = 0; tx < width; tx += tile) {
                    std::vector<std::uint8_t> data;
                    for (int y = ty; y < ty + tile; ++y) {
                        const auto row = y < height
                                             ? PackRow(layout, width, y, tx, tile, plane * perPlane,
                                                       perPlane, samples)
                                             : PackRow(layout, 0, 0, 0, tile, 0, perPlane, samples);
                        data.insert(data.end(), row.begin(), row.end());
                    }
                    CheckTiff(TIFFWriteTile(tiff, data.data(), static_cast<std::uint32_t>(tx),
                                            static_cast<std::uint32_t>(ty), 0,
                                            static_cast<std::uint16_t>(plane)) >= 0,
                              "tile");
                }
            }
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.RowsPerStrip);
        for (int plane = 0; plane < planes; ++plane) {
            for (int y = 0; y < height; ++y) {
                auto row = PackRow(layout, width, y, 0, width, plane * perPlane, perPlane, samples);
                CheckTiff(TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y),
                                            static_cast<std::uint16_t>(plane)) == 1,
                          "scan line");
            }
        }
    }
    CheckTiff(TIFFWriteDirectory(tiff) == 1, "directory");
    if (layout.SecondPage) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2u);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2u);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2u);
        std::uint8_t row[2] = {7, 7};
        for (std::uint32_t y = 0; y < 2; ++y) {
            CheckTiff(TIFFWriteScanline(tiff, row, y, 0) == 1, "second page");
        }
        CheckTiff(TIFFWriteDirectory(tiff) == 1, "second directory");
    }
    TIFFClose(tiff);
    return std::move(buffer.Bytes);
}

} // namespace quarnel::test
