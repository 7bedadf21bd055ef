#include "imaging/formats/gif/GIFGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TGIFGraphic, &TBitmap::Class);

void TGIFGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid GIF file."); }

} // namespace quarnel
