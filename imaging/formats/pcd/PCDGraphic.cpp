#include "imaging/formats/pcd/PCDGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TPCDGraphic, &TBitmap::Class);

void TPCDGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid PCD file."); }

} // namespace quarnel
