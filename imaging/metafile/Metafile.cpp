/*
 * Registers TMetafile as a graphic class; loading always throws the invalid-metafile error,
 * drawing and assigning do nothing.
 */
#include "imaging/metafile/Metafile.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TMetafile, &TGraphic::Class);

void TMetafile::LoadFromStream(TStream&) { throw EInvalidGraphic(messages::kInvalidMetafile); }
void TMetafile::Draw(Canvas&, const TRect&) {}
void TMetafile::Assign(const TGraphic&) {}

} // namespace quarnel
