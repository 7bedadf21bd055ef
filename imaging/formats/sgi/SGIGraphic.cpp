#include "imaging/formats/sgi/SGIGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TSGIGraphic, &TBitmap::Class);

void TSGIGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid SGI file."); }

} // namespace quarnel
