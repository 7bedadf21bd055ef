#include "imaging/jpeg/JPEGImage.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TJPEGImage, &TGraphic::Class);

void TJPEGImage::LoadFromStream(TStream&) { throw JpegError(52); }
void TJPEGImage::Draw(Canvas&, const TRect&) {}
void TJPEGImage::Assign(const TGraphic&) {}
void TJPEGImage::AssignBitmap(const TBitmap&) {}
void TJPEGImage::SaveJpegStream(TStream&) {}
void TJPEGImage::SaveJpegFile(const std::string&) {}

} // namespace quarnel
