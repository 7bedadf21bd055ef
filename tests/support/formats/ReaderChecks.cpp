// SPDX-License-Identifier: MIT
#include "tests/support/formats/ReaderChecks.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "tests/support/Refusal.h"

#include <algorithm>

namespace quarnel::test {

void LoadBytes(TGraphic& graphic, const std::vector<std::uint8_t>& bytes) {
    TMemoryStream stream(bytes);
    graphic.LoadFromStream(stream);
}

testing::AssertionResult RefusedKeepingPicture(TBitmap& graphic,
                                               const std::vector<std::uint8_t>& good,
                                               const std::vector<std::uint8_t>& bad,
                                               const std::string& message) {
    LoadBytes(graphic, good);
    const TBitmap before(graphic);
    auto refused = Refused<EInvalidGraphic>([&] { LoadBytes(graphic, bad); }, message);
    if (refused && graphic.Image() != before.Image()) {
        return testing::AssertionFailure()
               << "refused as expected, but the previous picture was replaced by a "
               << graphic.Width() << "x" << graphic.Height() << " one";
    }
    return refused;
}

testing::AssertionResult EveryCutRefusedKeepingPicture(TBitmap& graphic,
                                                       const std::vector<std::uint8_t>& file) {
    LoadBytes(graphic, file);
    const TBitmap before(graphic);
    for (std::size_t size = 0; size < file.size(); ++size) {
        try {
            LoadBytes(graphic, Truncated(file, size));
            return testing::AssertionFailure() << "the first " << size << " bytes loaded";
        } catch (const EInvalidGraphic&) {
        }
        if (graphic.Image() != before.Image()) {
            return testing::AssertionFailure()
                   << "the first " << size << " bytes were refused, but the picture was replaced";
        }
    }
    return testing::AssertionSuccess();
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> file, std::size_t count) {
    file.resize(std::min(count, file.size()));
    return file;
}

} // namespace quarnel::test
