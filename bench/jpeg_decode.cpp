// SPDX-License-Identifier: MIT
// Decoding a 6000 x 4000 baseline JPEG into a Bitmap through TJPEGImage, against
// `djpeg -dct float -bmp` on the same file. Prints the medians of several runs.
#include "bench/ProcessRuns.h"
#include "bench/jpeg_decode_timing.h"
#include "imaging/Stream.h"
#include "imaging/jpeg/JPEGImage.h"

#include <cstdio>
#include <filesystem>

using namespace quarnel;

int main() {
    constexpr int kRuns = 7;
    const auto folder = std::filesystem::temp_directory_path() / "quarnel-bench-jpeg-decode";
    std::filesystem::create_directories(folder);
    const std::string jpegPath = (folder / "picture.jpg").string();
    const std::string bmpPath = (folder / "djpeg.bmp").string();
    {
        TJPEGImage jpeg;
        jpeg.AssignBitmap(bench::PhotoLikeBitmap(6000, 4000));
        jpeg.SaveJpegFile(jpegPath);
    }
    std::printf("6000 x 4000 baseline JPEG, %ju bytes, median of %d runs\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(jpegPath)), kRuns);

    bool ok = true;
    const double djpeg = bench::MedianMilliseconds(kRuns, [&] {
        ok &= bench::TryRun({"djpeg", "-dct", "float", "-bmp", "-outfile", bmpPath, jpegPath})
                  .has_value();
    });
    const double ours = bench::MedianMilliseconds(kRuns, [&] {
        TJPEGImage jpeg;
        jpeg.LoadJpegFile(jpegPath);
        ok &= jpeg.DecodedBitmap().Width() == 6000;
    });
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("djpeg -dct float -bmp: %8.1f ms\n", djpeg);
    std::printf("TJPEGImage decode:     %8.1f ms  (%.2f x djpeg, target <= 1.10)\n", ours,
                ours / djpeg);
    return 0;
}
