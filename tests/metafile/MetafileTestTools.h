// Loading metafiles built in memory and playing them onto a recording canvas.
#pragma once

#include "imaging/Stream.h"
#include "imaging/metafile/Metafile.h"
#include "tests/support/MetafileWriter.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quarnel::test {

inline std::unique_ptr<TMetafile> LoadMetafile(const std::vector<std::uint8_t>& file) {
    auto metafile = std::make_unique<TMetafile>();
    TMemoryStream stream(file);
    metafile->LoadFromStream(stream);
    return metafile;
}

inline RecordingCanvas Play(const std::vector<std::uint8_t>& file, TRect target) {
    RecordingCanvas canvas;
    LoadMetafile(file)->Draw(canvas, target);
    return canvas;
}

inline MetafileRecord Record(std::uint32_t type, RecordParams params = {}) {
    return {type, std::move(params), std::nullopt};
}

inline testing::AssertionResult Near(TPointF actual, TPointF expected, double tolerance = 1e-6) {
    if (std::abs(actual.X - expected.X) <= tolerance &&
        std::abs(actual.Y - expected.Y) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ") instead of ("
                                       << expected.X << ", " << expected.Y << ")";
}

// The points of every line and polygon drawn, in order.
inline std::vector<std::vector<TPointF>> Shapes(const RecordingCanvas& canvas) {
    std::vector<std::vector<TPointF>> shapes;
    for (const CanvasCall& call : canvas.Calls()) {
        shapes.insert(shapes.end(), call.Points.begin(), call.Points.end());
    }
    return shapes;
}

} // namespace quarnel::test
