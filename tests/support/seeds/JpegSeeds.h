// JPEG fixtures that the program's encoder cannot make: four-colour files written with libjpeg.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace quarnel::test {

enum class FourColourSpace { Cmyk, Ycck };

// pixel(x, y) gives the four samples as stored (inverted ink when adobeMarker is on, as Adobe
// applications write them). Quality 100.
std::vector<std::uint8_t>
WriteFourColourJpeg(int width, int height, FourColourSpace space, bool adobeMarker,
                    const std::function<std::array<std::uint8_t, 4>(int x, int y)>& pixel);

} // namespace quarnel::test
