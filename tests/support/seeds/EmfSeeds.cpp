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
    return {WriteEmf(shapes), WriteEmf(metric), WriteEmf(EmfLayout{}), WriteEmf(more)};
}

} // namespace quarnel::test
