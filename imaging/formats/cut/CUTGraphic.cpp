#include "imaging/formats/cut/CUTGraphic.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TCUTGraphic, &TBitmap::Class);

void TCUTGraphic::LoadFromStream(TStream&) { throw EInvalidGraphic("Invalid CUT file."); }

} // namespace quarnel
