// SPDX-License-Identifier: MIT
#include "pictures/formats/cut/CUTGraphic.h"

#include "imaging/Stream.h"
#include "pictures/ByteReader.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/cut/CutFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TCUTGraphic, &TBitmap::Class);

namespace cut {
namespace {

constexpr ReaderMessages kMessages("CUT");

// Decodes one row's codes. False when the row's bytes were cut short by the end of the file.
bool UnpackRow(std::span<const std::uint8_t> codes, bool complete, std::uint8_t* row,
               std::size_t width) {
    std::size_t at = 0;
    std::size_t x = 0;
    while (at < codes.size()) {
        const std::uint8_t code = codes[at++];
        if (code == 0) {
            return true;
        }
        const std::size_t count = code & 0x7Fu;
        if (x + count > width) {
            throw EInvalidGraphic(kMessages.Invalid());
        }
        if (code & 0x80) {
            if (at == codes.size()) {
                break;
            }
            std::fill_n(row + x, count, codes[at++]);
            x += count;
        } else {
            const std::size_t copied = std::min(count, codes.size() - at);
            std::copy_n(codes.begin() + static_cast<std::ptrdiff_t>(at), copied, row + x);
            at += copied;
            x += copied;
        }
    }
    if (complete) {
        throw EInvalidGraphic(kMessages.Invalid()); // a row must end with its zero code
    }
    return false;
}

TBitmap DecodeCut(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes, kMessages.Truncated());
    in.Seek(kHeaderSize);
    const std::uint16_t width = in.U16LEAt(kWidthOffset);
    const std::uint16_t height = in.U16LEAt(kHeightOffset);
    if (width == 0 || height == 0) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    CheckPictureSize(width, height, 8, in.Remaining(), kMessages.TooLarge());

    TBitmap picture;
    picture.NewImage(width, height, TPixelFormat::pf8bit);
    // A short file leaves the missing rows zero.
    for (int y = 0; y < height && in.Remaining() >= 2; ++y) {
        const std::size_t count = in.U16LE();
        const auto codes = in.UpTo(count);
        if (!UnpackRow(codes, codes.size() == count, picture.ScanLine(y), width)) {
            break;
        }
    }
    return picture;
}

// The colours of a Dr. Halo palette file, or nothing when it is not one.
std::optional<std::vector<TRGBQuad>> ParsePalette(std::span<const std::uint8_t> file) {
    ByteReader in(file, kMessages.Truncated());
    try {
        in.Seek(kPaletteHeaderSize);
        if (in.U8At(kPaletteSignatureOffset) != 'A' ||
            in.U8At(kPaletteSignatureOffset + 1) != 'H') {
            return std::nullopt;
        }
        const std::uint8_t type = in.U8At(kPaletteTypeOffset);
        const std::size_t maxIndex = in.U16LEAt(kPaletteMaxIndexOffset);
        const std::uint16_t maxima[3] = {in.U16LEAt(kPaletteMaximaOffset),
                                         in.U16LEAt(kPaletteMaximaOffset + 2),
                                         in.U16LEAt(kPaletteMaximaOffset + 4)};
        if (type != kPaletteType || maxIndex > 255 || maxima[0] == 0 || maxima[1] == 0 ||
            maxima[2] == 0) {
            return std::nullopt;
        }
        std::vector<TRGBQuad> colors(maxIndex + 1);
        for (auto& color : colors) {
            if (in.Position() % kPaletteBlockSize + kPaletteEntrySize > kPaletteBlockSize) {
                in.Seek((in.Position() / kPaletteBlockSize + 1) * kPaletteBlockSize);
            }
            std::uint8_t rgb[3];
            for (int c = 0; c < 3; ++c) {
                const unsigned value = std::min<unsigned>(in.U16LE(), maxima[c]);
                rgb[c] = static_cast<std::uint8_t>((value * 255u + maxima[c] / 2u) / maxima[c]);
            }
            color = TRGBQuad{rgb[2], rgb[1], rgb[0], 0};
        }
        return colors;
    } catch (const EInvalidGraphic&) {
        return std::nullopt; // cut short
    }
}

// The palette file beside the cut: the same name with ".pal", or ".PAL" as DOS wrote it.
std::optional<std::vector<TRGBQuad>> ReadPaletteBeside(const std::string& cutFileName) {
    for (const char* extension : {".pal", ".PAL"}) {
        const auto name = std::filesystem::path(cutFileName).replace_extension(extension).string();
        std::error_code error;
        if (!std::filesystem::is_regular_file(name, error)) {
            continue;
        }
        try {
            TFileStream stream(name, TFileStream::Mode::OpenRead);
            std::vector<std::uint8_t> bytes(kPaletteFileLimit);
            bytes.resize(stream.Read(bytes.data(), bytes.size()));
            return ParsePalette(bytes);
        } catch (const EStreamError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Greys from black at 0 to white at the highest index the picture uses.
std::vector<TRGBQuad> GreysFor(const TBitmap& picture) {
    std::uint8_t highest = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* row = picture.ScanLine(y);
        highest = std::max(highest, *std::max_element(row, row + picture.Width()));
    }
    return GreyPalette(highest + 1);
}

} // namespace
} // namespace cut

void TCUTGraphic::LoadFromFile(const std::string& fileName) {
    fileName_ = fileName;
    try {
        TBitmap::LoadFromFile(fileName);
    } catch (...) {
        fileName_.clear();
        throw;
    }
    fileName_.clear();
}

void TCUTGraphic::LoadFromStream(TStream& stream) {
    using namespace cut;
    TBitmap picture = DecodeCut(TPixelBuffer::ReadRest(stream).Bytes());
    auto colors = fileName_.empty() ? std::nullopt : ReadPaletteBeside(fileName_);
    picture.SetColors(colors ? std::move(*colors) : GreysFor(picture));
    TBitmap::operator=(picture);
}

} // namespace quarnel
