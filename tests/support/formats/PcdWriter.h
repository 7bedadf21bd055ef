// Writes Kodak Photo CD image packs in memory: the signature and the base image; the smaller
// images before it are left zero.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quarnel::test {

// luma(x, y) for 768 × 512 pixels; chroma1 and chroma2 (x, y) for 384 × 256 samples.
using PcdPlane = std::function<std::uint8_t(int x, int y)>;

std::vector<std::uint8_t> WritePcd(const PcdPlane& luma, const PcdPlane& chroma1,
                                   const PcdPlane& chroma2);

} // namespace quarnel::test
