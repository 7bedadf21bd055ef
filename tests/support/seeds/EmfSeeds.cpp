// SPDX-License-Identifier: MIT
#include "tests/support/BmpWriter.h"
#include "tests/support/MetafileWriter.h"
#include "tests/support/Seeds.h"

namespace quarnel::test {
namespace {

RecordParams Box(int left, int top, int right, int bottom) {
    return RecordParams().I32(left).I32(top).I32(right).I32(bottom);
}

MetafileRecord Poly(std::uint32_t type, bool small) {
    RecordParams params = Box(0, 0, 50, 50);
    params.U32(4);
    for (const int value : {0, 0, 50, 0, 50, 50, 0, 50}) {
        small ? params.I16(value) : params.I32(value);
    }
    return {type, params, std::nullopt};
}

MetafileRecord PolyPoly(std::uint32_t type, bool small) {
    RecordParams params = Box(0, 0, 50, 50);
    params.U32(2).U32(6).U32(3).U32(3);
    for (const int value : {0, 0, 10, 0, 10, 10, 20, 20, 30, 20, 30, 30}) {
        small ? params.I16(value) : params.I32(value);
    }
    return {type, params, std::nullopt};
}

MetafileRecord EmfStretchDib() {
    const auto file = WriteBmp24(2, 2, [](int x, int y) {
        return TColor{255, std::uint8_t(x * 255), std::uint8_t(y * 255)};
    });
    const std::vector<std::uint8_t> info(file.begin() + 14, file.begin() + 54);
    const std::vector<std::uint8_t> bits(file.begin() + 54, file.end());
    RecordParams params = Box(0, 0, 20, 20);
    params.I32(10).I32(10).I32(0).I32(0).I32(2).I32(2);
    params.U32(80).U32(static_cast<std::uint32_t>(info.size()));
    params.U32(static_cast<std::uint32_t>(80 + info.size()))
        .U32(static_cast<std::uint32_t>(bits.size()));
    params.U32(0).U32(0x00CC0020).I32(20).I32(20).Bytes(info).Bytes(bits);
    return {81, params, std::nullopt};
}

MetafileRecord Text() {
    const auto text = Utf16Le(u"Ol\u00e1");
    RecordParams params = Box(0, 0, 50, 20);
    params.U32(1).F32(1).F32(1);
    params.I32(5).I32(5).U32(3).U32(76).U32(0).Zeros(16).U32(0).Bytes(text).Zeros(2);
    return {84, params, std::nullopt};
}

// EMF+ objects of every kind and the records that draw with them.
std::vector<std::uint8_t> EmfPlusSeed() {
    constexpr std::uint32_t version = 0xDBC01002;
    auto floats = [](RecordParams params, std::initializer_list<float> values) {
        for (const float v : values) {
            params.F32(v);
        }
        return params;
    };
    auto object = [](std::uint16_t type, std::uint16_t id, RecordParams data) {
        return EmfPlusRecord{0x4008, static_cast<std::uint16_t>(type << 8 | id), std::move(data)};
    };
    const RecordParams solid = RecordParams().U32(version).U32(0).U32(0x80FF0000);
    // A gradient with a transform and preset colours.
    RecordParams gradient =
        floats(RecordParams().U32(version).U32(4).U32(0x06).U32(1), {0, 0, 50, 10});
    gradient =
        floats(gradient.U32(0xFF000000).U32(0xFFFFFFFF).U32(0).U32(0), {1, 0.5f, 0, 1, 3, 4});
    gradient =
        floats(gradient.U32(3), {0, 0.5f, 1}).U32(0xFF0000FF).U32(0xFF00FF00).U32(0xFFFF0000);
    const RecordParams hatch =
        RecordParams().U32(version).U32(1).U32(2).U32(0xFF000000).U32(0xFFFFFFFF);
    // A pen with caps, join, miter limit and a custom dash.
    RecordParams pen = RecordParams().U32(version).U32(0).U32(0x13E).U32(0).F32(2);
    pen = floats(pen.I32(1).I32(2).U32(1), {4}).I32(5).I32(0);
    pen = floats(pen.U32(2), {2, 1}).U32(version).U32(0).U32(0xFF000080);
    // Compressed points with run-length types: a Bézier figure, closed.
    RecordParams path = RecordParams().U32(version).U32(4).U32(0x5000);
    path.I16(0).I16(0).I16(10).I16(40).I16(40).I16(40).I16(50).I16(0);
    path.U8(1).U8(0).U8(3).U8(0x83).Zeros(0);
    RecordParams region = RecordParams().U32(version).U32(2).U32(1).U32(0x10000000);
    region = floats(region, {0, 0, 30, 30}).U32(0x10000003);
    const RecordParams font =
        RecordParams().U32(version).F32(12).U32(3).U32(3).U32(0).U32(5).Bytes(Utf16Le(u"Arial"));
    const RecordParams format = RecordParams().U32(version).U32(0).U32(0).U32(1).U32(2).Zeros(40);
    // A 2 x 2 picture of 8-bit indices into a palette.
    RecordParams image =
        RecordParams().U32(version).U32(1).I32(2).I32(2).I32(4).U32(0x00030803).U32(0);
    image.U32(0).U32(2).U32(0xFF00FF00).U32(0x80FF00FF).Bytes({0, 1, 0, 0, 1, 0, 1, 0});
    const auto text = Utf16Le(u"EMF+");
    EmfLayout layout;
    layout.Records = {
        EmfPlusComment({{0x4001, 1, RecordParams().U32(version).U32(1).U32(96).U32(96)},
                        object(1, 0, solid),
                        object(1, 1, gradient),
                        object(1, 2, hatch),
                        object(2, 3, pen),
                        object(3, 4, path),
                        object(4, 5, region),
                        object(6, 6, font),
                        object(7, 7, format),
                        object(5, 8, image)}),
        EmfPlusComment(
            {{0x402A, 0, floats({}, {1, 0, 0, 1, 2, 3})},
             {0x4030, 3, floats({}, {0.5f})},
             {0x4025, 0, RecordParams().U32(1)},
             {0x4032, 1 << 8, floats({}, {0, 0, 80, 80})},
             {0x400A, 1, floats(RecordParams().U32(1).U32(1), {0, 0, 60, 20})},
             {0x4014, 4, RecordParams().U32(2)},
             {0x4015, 4, RecordParams().U32(3)},
             {0x400E, 0x8000, floats(RecordParams().U32(0xFF00FF00), {5, 5, 20, 10})},
             {0x4011, 3, floats({}, {0, 120, 10, 10, 30, 30})},
             {0x400D, 0x2003, floats(RecordParams().U32(3), {0, 0, 9, 9, 0, 9})},
             {0x4034, 5 | 1 << 8},
             {0x4013, 5, RecordParams().U32(0)},
             {0x401C, 6 | 0x8000,
              floats(RecordParams().U32(0xFF000000).U32(7).U32(4), {0, 0, 60, 20}).Bytes(text)},
             {0x4036, 6 | 0x8000,
              floats(RecordParams().U32(0xFF000000).U32(1).U32(0).U32(4).Bytes(text),
                     {1, 9, 8, 9, 15, 9, 22, 9})},
             {0x401A, 8, floats(RecordParams().U32(0).U32(2), {0, 0, 2, 2, 40, 40, 20, 20})},
             {0x4026, 0, RecordParams().U32(1)},
             {0x4031}}),
        EmfPlusComment({{0x4004}}),
        {43, Box(1, 1, 5, 5), std::nullopt},
        EmfPlusComment({{0x4002}}),
    };
    return WriteEmf(layout);
}

} // namespace

Seeds EmfSeeds() {
    RecordParams font;
    font.U32(3).I32(-12).I32(0).I32(0).I32(0).I32(700).Zeros(8).Bytes(Utf16Le(u"Arial")).Zeros(54);
    EmfLayout shapes;
    shapes.Records = {
        {17, RecordParams().U32(8), std::nullopt},           // map mode
        {9, RecordParams().I32(100).I32(100), std::nullopt}, // window extent
        {11, RecordParams().I32(96).I32(96), std::nullopt},  // viewport extent
        {38, RecordParams().U32(1).U32(0).I32(3).I32(0).Color(255, 0, 0), std::nullopt},
        {39, RecordParams().U32(2).U32(0).Color(0, 0, 255).U32(0), std::nullopt},
        {82, font, std::nullopt},
        {37, RecordParams().U32(1), std::nullopt},
        {37, RecordParams().U32(2), std::nullopt},
        {37, RecordParams().U32(3), std::nullopt},
        {27, RecordParams().I32(0).I32(0), std::nullopt},
        {54, RecordParams().I32(100).I32(100), std::nullopt},
        Poly(3, false),
        Poly(4, false),
        Poly(2, false),
        Poly(86, true),
        Poly(87, true),
        PolyPoly(8, false),
        PolyPoly(91, true),
        PolyPoly(90, true),
        {43, Box(10, 10, 90, 90), std::nullopt},
        {42, Box(10, 10, 90, 60), std::nullopt},
        {44, Box(10, 10, 90, 90).I32(20).I32(20), std::nullopt},
        {45, Box(10, 10, 90, 90).I32(90).I32(50).I32(50).I32(10), std::nullopt},
        {46, Box(10, 10, 90, 90).I32(90).I32(50).I32(50).I32(10), std::nullopt},
        {47, Box(10, 10, 90, 90).I32(90).I32(50).I32(50).I32(10), std::nullopt},
        {24, RecordParams().Color(0, 128, 0), std::nullopt},
        {18, RecordParams().U32(1), std::nullopt},
        {33, RecordParams(), std::nullopt},
        {35, RecordParams().F32(1).F32(0).F32(0).F32(1).F32(5).F32(5), std::nullopt},
        Text(),
        {34, RecordParams().I32(-1), std::nullopt},
        EmfStretchDib(),
        {40, RecordParams().U32(1), std::nullopt},
    };
    EmfLayout metric;
    metric.Records = {{17, RecordParams().U32(3), std::nullopt},
                      {43, Box(0, 0, 2540, -2540), std::nullopt}};
    // Pixels, a gradient, small text in a Shift-JIS font, drawn lines of every kind.
    EmfLayout more;
    RecordParams gradient;
    gradient.Zeros(16).U32(2).U32(1).U32(0);
    gradient.I32(0).I32(0).U16(0xFF00).U16(0).U16(0).U16(0);
    gradient.I32(40).I32(20).U16(0).U16(0).U16(0xFF00).U16(0).U32(0).U32(1);
    RecordParams japanese;
    japanese.U32(4).I32(-12).I32(6).I32(0).I32(0).I32(400).Zeros(3).U8(128).Zeros(4);
    japanese.Bytes(Utf16Le(u"MS Gothic")).Zeros(64 - 18);
    RecordParams polyDraw;
    polyDraw.Zeros(16).U32(5).I32(10).I32(0).I32(10).I32(10).I32(20).I32(10).I32(30).I32(30);
    polyDraw.I32(5).I32(5).Bytes({2, 6, 4, 4, 4 | 1}).Zeros(3);
    more.Records = {
        {15, RecordParams().I32(10).I32(20).Color(1, 2, 3), std::nullopt},
        {118, gradient, std::nullopt},
        {82, japanese, std::nullopt},
        {37, RecordParams().U32(4), std::nullopt},
        {108,
         RecordParams().I32(5).I32(6).U32(4).U32(0x300).U32(1).F32(1).F32(1).Bytes(
             {0x93, 0xFA, 0x96, 0x7B}),
         std::nullopt},
        {56, polyDraw, std::nullopt},
        {41, RecordParams().I32(50).I32(50).U32(10).F32(0).F32(90), std::nullopt},
    };
    return {WriteEmf(shapes), WriteEmf(metric), WriteEmf(EmfLayout{}), WriteEmf(more),
            EmfPlusSeed()};
}

} // namespace quarnel::test
