#include "imaging/formats/pcx/PCXGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TPCXGraphic, &TBitmap::Class);

void TPCXGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid PCX file."); }

} // namespace quarnel
