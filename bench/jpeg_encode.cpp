// SPDX-License-Identifier: MIT
// Encoding a 6000 x 4000 Bitmap through TJPEGImage into memory, against `cjpeg -quality 90
// -dct float -sample 2x2 -baseline` on the same picture as a BMP file. Medians of several runs.
#include "bench/ProcessRuns.h"
#include "bench/jpeg_decode_timing.h"
#include "imaging/Stream.h"
#include "imaging/jpeg/JPEGImage.h"

#include <cstdio>
#include <filesystem>

using namespace quarnel;

int main() {
    constexpr int kRuns = 7;
    const auto folder = std::filesystem::temp_directory_path() / "quarnel-bench-jpeg-encode";
    std::filesystem::create_directories(folder);
    const std::string bmpPath = (folder / "picture.bmp").string();
    const std::string cjpegPath = (folder / "cjpeg.jpg").string();
    const TBitmap bitmap = bench::PhotoLikeBitmap(6000, 4000);
    {
        // The picture as a bottom-up BMP file for cjpeg.
        TFileStream file(bmpPath, TFileStream::Mode::Create);
        const std::uint32_t rowBytes = 6000 * 3;
        const std::uint32_t pixelBytes = rowBytes * 4000;
        std::uint8_t header[54] = {'B', 'M'};
        const auto put32 = [&](int at, std::uint32_t value) {
            for (int i = 0; i < 4; ++i) {
                header[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
            }
        };
        put32(2, 54 + pixelBytes);
        put32(10, 54);
        put32(14, 40);
        put32(18, 6000);
        put32(22, 4000);
        header[26] = 1;
        header[28] = 24;
        put32(34, pixelBytes);
        file.Write(header, sizeof header);
        for (int y = 3999; y >= 0; --y) {
            file.Write(bitmap.ScanLine(y), rowBytes);
        }
    }
    bool ok = true;
    const double cjpeg = bench::MedianMilliseconds(kRuns, [&] {
        ok &= bench::TryRun({"cjpeg", "-quality", "90", "-dct", "float", "-sample", "2x2",
                             "-baseline", "-outfile", cjpegPath, bmpPath})
                  .has_value();
    });
    std::size_t size = 0;
    const double ours = bench::MedianMilliseconds(kRuns, [&] {
        TJPEGImage jpeg;
        jpeg.AssignBitmap(bitmap);
        TMemoryStream stream;
        jpeg.SaveJpegStream(stream);
        size = stream.Bytes().size();
    });
    ok &= size == std::filesystem::file_size(cjpegPath);
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed or the sizes differ\n");
        return 1;
    }
    std::printf("6000 x 4000, %zu bytes of JPEG, median of %d runs\n", size, kRuns);
    std::printf("cjpeg (whole process, BMP file in): %8.1f ms\n", cjpeg);
    std::printf("TJPEGImage encode (in memory):      %8.1f ms  (%.2f x cjpeg)\n", ours,
                ours / cjpeg);
    return 0;
}
