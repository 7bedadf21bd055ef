// SPDX-License-Identifier: MIT
// Writes Kodak Photo CD image packs in memory: the signature, the attributes byte and the base
// image; the rest of the header and the smaller images before the base are left zero.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quarnel::test {

// luma(x, y) for 768 × 512 pixels; chroma1 and chroma2 (x, y) for 384 × 256 samples.
using PcdPlane = std::function<std::uint8_t(int x, int y)>;

// attributes is the image pack's attributes byte; its low two bits say how far the stored picture
// is to be turned counter-clockwise, in quarter turns.
std::vector<std::uint8_t> WritePcd(const PcdPlane& luma, const PcdPlane& chroma1,
                                   const PcdPlane& chroma2, std::uint8_t attributes = 0);

} // namespace quarnel::test
