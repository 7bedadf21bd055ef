// SPDX-License-Identifier: MIT
#include "pictures/formats/psd/PsdChannels.h"

#include "pictures/formats/UnitFloat.h"

#include <algorithm>
#include <cstring>

namespace quarnel::psd {

namespace {

std::size_t RowBytes(const Header& h) {
    return h.Depth == 1 ? (std::size_t{h.Width} + 7) / 8 : std::size_t{h.Width} * (h.Depth / 8);
}

// One stored row into one byte a pixel.
void Unpack(const Header& h, const std::uint8_t* row, std::uint8_t* out) {
    for (std::size_t x = 0; x < h.Width; ++x) {
        switch (h.Depth) {
        case 1:
            out[x] = (row[x / 8] >> (7 - x % 8)) & 1;
            break;
        case 16: {
            const unsigned value = static_cast<unsigned>(row[2 * x]) << 8 | row[2 * x + 1];
            out[x] = static_cast<std::uint8_t>((value * 255 + 32767) / 65535);
            break;
        }
        case 32: { // a float
            const std::uint8_t* at = row + 4 * x;
            const std::uint32_t bits = std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 |
                                       std::uint32_t{at[2]} << 8 | at[3];
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            out[x] = UnitFloatTo8(value);
            break;
        }
        default:
            out[x] = row[x];
        }
    }
}

// PackBits: a count byte n then n + 1 literal bytes (n < 128), or one byte repeated 257 - n times
// (n > 128). Output beyond the row is dropped; a short row stays zero-filled.
void UnpackBits(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& row) {
    std::fill(row.begin(), row.end(), 0);
    std::size_t i = 0;
    std::size_t done = 0;
    while (i < in.size() && done < row.size()) {
        const std::uint8_t n = in[i++];
        if (n < 128) {
            const std::size_t count =
                std::min<std::size_t>({n + 1u, in.size() - i, row.size() - done});
            std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), count,
                        row.begin() + static_cast<std::ptrdiff_t>(done));
            i += n + 1u;
            done += count;
        } else if (n > 128 && i < in.size()) {
            const std::size_t count = std::min<std::size_t>(257u - n, row.size() - done);
            std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(done), count, in[i++]);
            done += count;
        }
    }
}

} // namespace

// The next count bytes of the file, which must hold them.
std::span<const std::uint8_t> Take(StreamBytes& file, std::uint64_t count) {
    if (count > file.Remaining()) {
        throw EInvalidGraphic(kMessages.Truncated());
    }
    const auto bytes = file.Peek(static_cast<std::size_t>(count)).first(count);
    file.Skip(count);
    return bytes;
}

void ReadChannels(StreamBytes& file, const Header& h, int count, const ChannelRow& row) {
    ByteReader start(Take(file, 2), kMessages.Truncated());
    const std::uint16_t compression = start.U16BE();
    if (compression != kRaw && compression != kPackBits) {
        throw EInvalidGraphic(kMessages.Unsupported("compression"));
    }
    const std::size_t height = h.Height;
    const std::size_t rowBytes = RowBytes(h);

    std::vector<std::uint32_t> rowLengths;
    if (compression == kPackBits) {
        // Every channel's row lengths come first, also for channels that are not read.
        const std::size_t lengthBytes = h.Large() ? 4 : 2;
        const std::uint64_t rows = std::uint64_t{h.Channels} * height;
        if (rows > file.Remaining() / lengthBytes) {
            throw EInvalidGraphic(kMessages.Truncated());
        }
        const std::size_t read = static_cast<std::size_t>(count) * height;
        const auto lengths = Take(file, read * lengthBytes);
        rowLengths.resize(read);
        for (std::size_t r = 0; r < read; ++r) {
            const std::uint8_t* at = &lengths[r * lengthBytes];
            rowLengths[r] = h.Large() ? std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 |
                                            std::uint32_t{at[2]} << 8 | at[3]
                                      : std::uint32_t{at[0]} << 8 | at[1];
        }
        file.Skip((rows - read) * lengthBytes);
    } else if (std::uint64_t{rowBytes} * height * static_cast<unsigned>(count) > file.Remaining()) {
        throw EInvalidGraphic(kMessages.Truncated());
    }

    std::vector<std::uint8_t> packed(compression == kPackBits ? rowBytes : 0);
    std::vector<std::uint8_t> samples(h.Width);
    for (int c = 0; c < count; ++c) {
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t* stored = nullptr;
            if (compression == kPackBits) {
                UnpackBits(Take(file, rowLengths[static_cast<std::size_t>(c) * height + y]),
                           packed);
                stored = packed.data();
            } else {
                stored = Take(file, rowBytes).data();
            }
            Unpack(h, stored, samples.data());
            row(c, static_cast<std::uint32_t>(y), samples.data());
        }
    }
}

} // namespace quarnel::psd
