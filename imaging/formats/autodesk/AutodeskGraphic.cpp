#include "imaging/formats/autodesk/AutodeskGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TAutodeskGraphic, &TBitmap::Class);

void TAutodeskGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid Autodesk file."); }

} // namespace quarnel
