// SPDX-License-Identifier: MIT
// Loading a fixture through the picture loader, by file name, as the program does.
#pragma once

#include "imaging/Bitmap.h"
#include "pictures/picture/FileFormats.h"
#include "pictures/picture/Picture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quarnel::test {

// Each name's extension must pick class T, which loads the file and is the picture's bitmap view.
template <class T>
void ExpectLoadsAsBitmapSubclass(const std::vector<std::uint8_t>& file,
                                 const std::vector<std::string>& names) {
    TempDir dir;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        WriteFile(dir.File(name), file);
        TPicture picture;
        picture.LoadFromFile(dir.File(name));
        ASSERT_NE(dynamic_cast<T*>(picture.Graphic()), nullptr);
        EXPECT_GT(picture.Width(), 0);
        EXPECT_EQ(&picture.Bitmap(), picture.Graphic());
    }
}

} // namespace quarnel::test
