#include "imaging/formats/psd/PSDGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TPSDGraphic, &TBitmap::Class);

void TPSDGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid PSD file."); }

} // namespace quarnel
