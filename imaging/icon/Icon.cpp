#include "imaging/icon/Icon.h"

#include "imaging/Exceptions.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TIcon, &TGraphic::Class);

void TIcon::LoadFromStream(TStream&) { throw EInvalidGraphic(messages::kInvalidIcon); }
void TIcon::Draw(Canvas&, const TRect&) {}
void TIcon::Assign(const TGraphic&) {}

} // namespace quarnel
