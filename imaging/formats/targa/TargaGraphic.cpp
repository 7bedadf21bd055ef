#include "imaging/formats/targa/TargaGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TTargaGraphic, &TBitmap::Class);

void TTargaGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid Targa file."); }

} // namespace quarnel
