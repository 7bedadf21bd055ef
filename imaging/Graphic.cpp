// SPDX-License-Identifier: MIT
#include "imaging/Graphic.h"

#include "imaging/Stream.h"

namespace quarnel {

constinit const TGraphicClass TGraphic::Class{"TGraphic", nullptr, nullptr};

void TGraphic::LoadFromFile(const std::string& fileName) {
    TFileStream stream(fileName, TFileStream::Mode::OpenRead);
    LoadFromStream(stream);
}

} // namespace quarnel
