#include "tests/support/formats/ReaderChecks.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"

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
    try {
        LoadBytes(graphic, bad);
        return testing::AssertionFailure()
               << "the file loaded as " << graphic.Width() << "x" << graphic.Height();
    } catch (const EInvalidGraphic& e) {
        if (e.Message() != message) {
            return testing::AssertionFailure() << "failed with \"" << e.Message() << "\"";
        }
    }
    if (graphic.Image() != before.Image()) {
        return testing::AssertionFailure() << "the previous picture was replaced";
    }
    return testing::AssertionSuccess();
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> file, std::size_t count) {
    file.resize(std::min(count, file.size()));
    return file;
}

} // namespace quarnel::test
