#include "imaging/formats/rla/RLAGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TRLAGraphic, &TBitmap::Class);

void TRLAGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid RLA file."); }

} // namespace quarnel
