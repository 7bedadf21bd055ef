// SPDX-License-Identifier: MIT
// Holds at most one graphic of any registered class and passes its changes on.
#pragma once

#include "imaging/Graphic.h"

#include <functional>
#include <memory>
#include <string>

namespace quarnel {

class TBitmap;

class TPicture {
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // Picks the class by the name's extension; on failure the previous graphic stays.
    void LoadFromFile(const std::string& fileName);

    // The held Bitmap (or Bitmap subclass) itself; anything else is replaced by an empty Bitmap.
    TBitmap& Bitmap();
    TGraphic* Graphic() const { return graphic_.get(); }
    // Takes ownership of the graphic (null empties the picture) and signals the change.
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // A new graphic of the source's class filled from it; null empties the picture.
    void Assign(const TGraphic* source);
    void Assign(const TPicture& source) { Assign(source.Graphic()); }

    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    void Changed() const;

    std::unique_ptr<TGraphic> graphic_;
    std::function<void()> onChange_;
};

// The extension by the picture loader's rule: after the last ".", "/" or ":"; empty if that is not
// a dot. On POSIX "/" separates folders.
std::string ExtractPictureExtension(const std::string& fileName);

} // namespace quarnel
