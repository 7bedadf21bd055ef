#include "imaging/formats/ppm/PPMGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TPPMGraphic, &TBitmap::Class);

void TPPMGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid PPM file."); }

} // namespace quarnel
