// SPDX-License-Identifier: MIT
// A JPEG picture: compressed bytes in memory, encoded from or decoded into a Bitmap on demand.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Graphic.h"
#include "imaging/jpeg/JpegData.h"
#include "imaging/jpeg/JpegDefaults.h"

#include <memory>
#include <string>

namespace quarnel {

class TJPEGImage : public TGraphic {
    QUARNEL_GRAPHIC_CLASS

public:
    TJPEGImage();

    // Those of the Bitmap when there is one, otherwise the header's at the scale setting.
    int Width() const override;
    int Height() const override;
    void LoadFromStream(TStream& stream) override;
    // The decoded picture stretched onto rect.
    void Draw(Canvas& canvas, const TRect& rect) override;
    // From another JPEG image its data and picture; from a Bitmap as AssignBitmap.
    void Assign(const TGraphic& source) override;

    TJPEGSettings& Settings() { return settings_; }
    const TJPEGSettings& Settings() const { return settings_; }
    // Without bytes while loaded for drawing and not yet needed whole.
    const TJPEGData& Data() const { return data_; }

    // Takes the bitmap's picture (sharing its pixels) and drops any compressed bytes.
    void AssignBitmap(const TBitmap& bitmap);
    // Compresses the Bitmap into the data block; an empty picture gives no bytes.
    void EncodeJpeg();
    // Encodes unless already encoded, then writes the bytes in one write.
    void SaveJpegStream(TStream& stream);
    // Opens the file, creating it where missing, before encoding; the encoded picture then takes
    // the old content's place whole, and any failure leaves that content as it was.
    void SaveJpegFile(const std::string& path);

    // Reads everything from the stream's position and checks the header.
    void LoadJpegStream(TStream& stream);
    // The JPEG image's own way to load a file; the window loads through TPicture and the stream.
    void LoadJpegFile(const std::string& path);
    // Reads only the header, for a picture that is mostly drawn small: drawing then decodes from
    // the file piece by piece at the scale it needs, and the file is read whole only when the
    // picture or its bytes are asked for.
    void LoadJpegFileForDrawing(const std::string& path);
    // Decodes the data block into a new Bitmap; the Bitmap stays, also when decoding fails.
    void DecodeJpeg();
    // The picture, decoded on the first request only.
    const TBitmap& DecodedBitmap();
    void CopyToBitmap(TBitmap& bitmap);

private:
    const std::vector<std::uint8_t>& EncodedBytes();
    // The compressed bytes, read from the file first when loaded for drawing.
    const std::vector<std::uint8_t>& LoadedBytes();
    const TBitmap& DrawnBitmap(const TRect& rect);

    TJPEGSettings settings_;
    TJPEGData data_;
    std::string file_; // loaded for drawing: where the bytes are, until they are read
    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TBitmap> drawn_; // decoded at drawnScale_ for drawing, before bitmap_ exists
    TJPEGScale drawnScale_ = TJPEGScale::jsFullSize;
};

} // namespace quarnel
