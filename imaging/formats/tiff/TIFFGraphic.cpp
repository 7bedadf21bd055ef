#include "imaging/formats/tiff/TIFFGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TTIFFGraphic, &TBitmap::Class);

void TTIFFGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid TIFF file."); }

} // namespace quarnel
