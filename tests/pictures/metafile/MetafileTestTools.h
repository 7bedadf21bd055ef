// SPDX-License-Identifier: MIT
// Loading metafiles built in memory and playing them onto a recording canvas.
#pragma once

#include "imaging/Stream.h"
#include "pictures/metafile/Metafile.h"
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

inline testing::AssertionResult Near(const std::vector<double>& actual,
                                     const std::vector<double>& expected, double tolerance = 1e-6) {
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) {
        same = std::abs(actual[i] - expected[i]) <= tolerance;
    }
    if (same) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << testing::PrintToString(actual) << " instead of " << testing::PrintToString(expected);
}

// Where a placed bitmap's corners went, as a rectangle: left and top from its top left corner,
// right from its top right one, bottom from its bottom left one.
inline TRect Placed(const CanvasCall& call) {
    auto pixel = [](double v) { return static_cast<int>(std::lround(v)); };
    return {pixel(call.Corners[0].X), pixel(call.Corners[0].Y), pixel(call.Corners[1].X),
            pixel(call.Corners[2].Y)};
}

// The calls that draw something, without the saving and restoring around them.
inline std::vector<CanvasCall> Drawing(const RecordingCanvas& canvas) {
    std::vector<CanvasCall> drawing;
    for (const CanvasCall& call : canvas.Calls()) {
        if (call.What != CanvasCall::Kind::Save && call.What != CanvasCall::Kind::Restore) {
            drawing.push_back(call);
        }
    }
    return drawing;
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
