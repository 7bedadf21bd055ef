// SPDX-License-Identifier: MIT
#include "tests/support/RenderComparison.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace quarnel::test {

namespace {

constexpr int kBlurRadius = 2;

// A box blur, each channel alone, through running sums along rows and then columns.
QImage Blurred(const QImage& image) {
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const int w = source.width();
    const int h = source.height();
    std::vector<int> channels(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int* sum = &channels[(static_cast<std::size_t>(y) * w + x) * 3];
            sum[0] = qRed(row[x]);
            sum[1] = qGreen(row[x]);
            sum[2] = qBlue(row[x]);
        }
    }
    auto blurLine = [&](int count, auto at) {
        std::vector<int> line(static_cast<std::size_t>(count) * 3);
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int d = -kBlurRadius; d <= kBlurRadius; ++d) {
                    sum += at(std::clamp(i + d, 0, count - 1))[c];
                }
                line[i * 3 + c] = sum / (2 * kBlurRadius + 1);
            }
        }
        for (int i = 0; i < count; ++i) {
            std::copy_n(&line[i * 3], 3, at(i));
        }
    };
    for (int y = 0; y < h; ++y) {
        blurLine(w, [&](int x) { return &channels[(static_cast<std::size_t>(y) * w + x) * 3]; });
    }
    for (int x = 0; x < w; ++x) {
        blurLine(h, [&](int y) { return &channels[(static_cast<std::size_t>(y) * w + x) * 3]; });
    }
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int* c = &channels[(static_cast<std::size_t>(y) * w + x) * 3];
            row[x] = qRgb(c[0], c[1], c[2]);
        }
    }
    return out;
}

} // namespace

RenderDifference CompareRenders(const QImage& drawn, const QImage& reference) {
    const QImage a = Blurred(drawn);
    const QImage b = Blurred(reference);
    double total = 0;
    long far = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d[3] = {std::abs(qRed(p[x]) - qRed(q[x])),
                              std::abs(qGreen(p[x]) - qGreen(q[x])),
                              std::abs(qBlue(p[x]) - qBlue(q[x]))};
            total += d[0] + d[1] + d[2];
            far += std::max({d[0], d[1], d[2]}) > kFarApart ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(a.width()) * a.height();
    return {total / (3 * pixels), static_cast<double>(far) / pixels};
}

} // namespace quarnel::test
