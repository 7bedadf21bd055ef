// SPDX-License-Identifier: MIT
#include "tests/support/BmpWriter.h"
#include "tests/support/MetafileWriter.h"
#include "tests/support/Seeds.h"

namespace quarnel::test {
namespace {

RecordParams Points(std::initializer_list<int> values) {
    RecordParams params;
    params.U16(static_cast<std::uint32_t>(values.size() / 2));
    for (const int value : values) {
        params.I16(value);
    }
    return params;
}

MetafileRecord StretchDib() {
    const auto file = WriteBmp24(2, 2, [](int x, int) {
        return TColor{std::uint8_t(x * 255), 0, 0};
    });
    RecordParams params;
    params.U32(0x00CC0020).U16(0).I16(2).I16(2).I16(0).I16(0).I16(100).I16(100).I16(0).I16(0);
    params.Bytes(std::vector<std::uint8_t>(file.begin() + 14, file.end()));
    return {0x0F43, params, std::nullopt};
}

} // namespace

Seeds WmfSeeds() {
    RecordParams font;
    font.I16(-20).I16(0).I16(0).I16(0).I16(400).Zeros(8).Bytes({'A', 'r', 'i', 'a', 'l', 0});
    RecordParams text;
    text.U16(5).Bytes({'C', 'a', 'f', 0xE9, '!'}).U16(0).I16(40).I16(30);
    WmfLayout shapes;
    shapes.Records = {
        {0x020B, RecordParams().I16(0).I16(0), std::nullopt},
        {0x020C, RecordParams().I16(500).I16(1000), std::nullopt},
        {0x02FA, RecordParams().U16(0).I16(5).I16(0).Color(255, 0, 0), std::nullopt},
        {0x02FC, RecordParams().U16(0).Color(0, 255, 0).U16(0), std::nullopt},
        {0x02FB, font, std::nullopt},
        {0x012D, RecordParams().U16(0), std::nullopt},
        {0x012D, RecordParams().U16(1), std::nullopt},
        {0x012D, RecordParams().U16(2), std::nullopt},
        {0x0214, RecordParams().I16(0).I16(0), std::nullopt},
        {0x0213, RecordParams().I16(500).I16(1000), std::nullopt},
        {0x0325, Points({0, 0, 100, 0, 100, 100}), std::nullopt},
        {0x0324, Points({0, 0, 100, 0, 100, 100}), std::nullopt},
        {0x0538,
         RecordParams()
             .U16(2)
             .U16(3)
             .U16(3)
             .I16(0)
             .I16(0)
             .I16(9)
             .I16(0)
             .I16(9)
             .I16(9)
             .I16(20)
             .I16(20)
             .I16(29)
             .I16(20)
             .I16(29)
             .I16(29),
         std::nullopt},
        {0x041B, RecordParams().I16(400).I16(900).I16(100).I16(100), std::nullopt},
        {0x0418, RecordParams().I16(400).I16(900).I16(100).I16(100), std::nullopt},
        {0x061C, RecordParams().I16(50).I16(50).I16(400).I16(900).I16(100).I16(100), std::nullopt},
        {0x0817,
         RecordParams().I16(250).I16(100).I16(250).I16(900).I16(400).I16(900).I16(100).I16(100),
         std::nullopt},
        {0x081A,
         RecordParams().I16(250).I16(100).I16(250).I16(900).I16(400).I16(900).I16(100).I16(100),
         std::nullopt},
        {0x0830,
         RecordParams().I16(250).I16(100).I16(250).I16(900).I16(400).I16(900).I16(100).I16(100),
         std::nullopt},
        {0x0209, RecordParams().Color(0, 0, 255), std::nullopt},
        {0x0102, RecordParams().U16(1), std::nullopt},
        {0x0521, text, std::nullopt},
        {0x0A32, RecordParams().I16(10).I16(10).U16(2).U16(0).Bytes({'O', 'K'}), std::nullopt},
        StretchDib(),
        {0x01F0, RecordParams().U16(0), std::nullopt},
    };
    return {WriteWmf(shapes), WriteWmf(WmfLayout{})};
}

} // namespace quarnel::test
