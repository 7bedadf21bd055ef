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

MetafileRecord WmfStretchDib() {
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
        WmfStretchDib(),
        {0x01F0, RecordParams().U16(0), std::nullopt},
    };
    // Without the placeable header, in a Big5 font, with the records of the first Windows
    // versions.
    WmfLayout alone = shapes;
    alone.Placeable = false;
    RecordParams bitmap16;
    bitmap16.U16(0).I16(3).I16(2).U16(2).U8(1).U8(1).Bytes({0x40, 0, 0xA0, 0});
    alone.Records.insert(
        alone.Records.end(),
        {{0x02FB,
          RecordParams()
              .I16(-20)
              .I16(8)
              .I16(0)
              .I16(0)
              .I16(400)
              .U8(0)
              .U8(0)
              .U8(0)
              .U8(136)
              .Zeros(4)
              .Bytes({'P', 'M', 0}),
          std::nullopt},
         {0x012D, RecordParams().U16(3), std::nullopt},
         {0x0521, RecordParams().U16(4).Bytes({0xA4, 0xA4, 0xA4, 0xE5}).I16(40).I16(30),
          std::nullopt},
         {0x041F, RecordParams().Color(1, 2, 3).I16(5).I16(5), std::nullopt},
         {0x0922,
          RecordParams().U32(0xCC0020).I16(0).I16(0).I16(2).I16(3).I16(9).I16(9).Bytes(
              bitmap16.Data()),
          std::nullopt}});
    return {WriteWmf(shapes), WriteWmf(WmfLayout{}), WriteWmf(alone)};
}

} // namespace quarnel::test
